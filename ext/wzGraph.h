// wzGraph.h -- wzGraph: a directed graph of labelled nodes with integer edge weights, and its cursors.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "ext/wzIterator.h"

#include <string>
#include <vector>

namespace Ferrowyn
{
   /// Weight entries: wzNoEdge, wzPlainEdge, or any other value as the weight
   /// of a weighted edge (0 and other negatives included).
   const S32 wzNoEdge = -1;
   const S32 wzPlainEdge = -2;

   /// Nodes 0..count-1 in creation order, never removed.  The weight matrix
   /// has capacity x capacity entries, the edge a -> b at a + b*capacity;
   /// capacity starts at 10 and doubles on a full table, up to
   /// wzGraph::MaxNodes nodes.  Methods refuse node indexes outside
   /// 0..count-1 with a warning.
   class wzGraph : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzGraph);

      /// The node limit: its matrix is already 6.5 million entries.
      static constexpr S32 MaxNodes = 2560;

      wzGraph();

      S32 getCapacity() const { return mCapacity; }
      /// The new node's index; -1 with a warning when the graph is full.
      S32 createNode(const char* label);
      S32 getNodeCount() const { return mCount; }
      bool isNode(S32 node) const { return node >= 0 && node < mCount; }

      /// method names the caller in the warning for a bad node.
      void setWeight(S32 from, S32 to, S32 weight, const char* method = "weightedConnect");
      void connect(S32 from, S32 to) { setWeight(from, to, wzPlainEdge, "connect"); }
      void disconnect(S32 from, S32 to) { setWeight(from, to, wzNoEdge, "disconnect"); }
      /// The entry; wzNoEdge for a position outside the capacity.
      S32 getWeight(S32 from, S32 to) const;
      bool hasWeight(S32 from, S32 to, S32 weight) const { return getWeight(from, to) == weight; }
      /// An edge of positive weight or a plain edge.
      bool isConnected(S32 from, S32 to) const;
      /// The label, "" for a bad index.
      const char* getElem(S32 index) const;

      /// New cursors over node positions 0..capacity-1 matching the weight;
      /// null with a warning for a bad node.
      wzIteratorInterface* makeParentsIterator(S32 node, S32 weight);
      wzIteratorInterface* makeChildrenIterator(S32 node, S32 weight);

      /// Refuses an index outside 0..count-1 with a warning naming method.
      bool checkNode(S32 node, const char* method) const;

   private:
      std::vector<std::string> mLabels;
      std::vector<S32> mWeights;
      S32 mCapacity;
      S32 mCount = 0;
   };

   /// Walks positions p = 0..capacity-1 of one node's parents or children
   /// whose entry equals the weight; remove disconnects the edge of the
   /// index last returned.
   class wzGraphEdgeIterator : public wzIteratorInterface
   {
   public:
      wzGraphEdgeIterator(wzGraph* graph, S32 node, S32 weight, bool parents)
         : mGraph(graph), mNode(node), mWeight(weight), mParents(parents)
      {
      }
      bool hasNext() override;
      wzWord next() override;
      void remove() override;

   private:
      S32 weightAt(S32 position) const;

      SimObjectPtr<wzGraph> mGraph;
      S32 mNode;
      S32 mWeight;
      bool mParents;
      S32 mPosition = 0;
      S32 mLast = -1; ///< the index last returned, -1 once removed or before any
   };
}
