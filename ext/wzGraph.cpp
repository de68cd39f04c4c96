// wzGraph.cpp -- wzGraph and its parent and child cursors.
#include "ext/wzGraph.h"

#include "console/console.h"

namespace Ferrowyn
{
   // Stores a directed graph as one flat square matrix of weights beside a vector of labels, both
   // sized by capacity rather than by node count. createNode grows the two together and never
   // renumbers a node. Edges are written through setWeight and read through getWeight. The cursors
   // keep no copy of the edges but scan the live matrix, so a change ahead of their position is
   // seen.
   IMPLEMENT_CONOBJECT(wzGraph);

   wzGraph::wzGraph() : mLabels(10), mWeights(100, wzNoEdge), mCapacity(10)
   {
   }

   S32 wzGraph::createNode(const char* label)
   {
      if (mCount == mCapacity)
      {
         // Doubling from 10 reaches 2560 after eight steps, so the limit always falls on a full
         // table.
         if (mCount >= MaxNodes)
         {
            Con::warnf("wzGraph::createNode - the graph is full (%d nodes).", MaxNodes);
            return -1;
         }
         const S32 capacity = mCapacity * 2;
         std::vector<S32> weights(size_t(capacity) * size_t(capacity), wzNoEdge);
         // An entry's offset depends on the capacity, so each one has to move. Going from 10 to
         // 20, the edge 3 -> 2 moves from 3 + 2*10 = 23 to 3 + 2*20 = 43; left at 23 it would read
         // as the edge 3 -> 1.
         for (S32 b = 0; b < mCount; ++b)
            for (S32 a = 0; a < mCount; ++a)
               weights[size_t(a) + size_t(b) * capacity] = mWeights[size_t(a) + size_t(b) * mCapacity];
         mWeights.swap(weights);
         mLabels.resize(size_t(capacity));
         mCapacity = capacity;
      }
      mLabels[size_t(mCount)] = label ? label : "";
      return mCount++;
   }

   bool wzGraph::checkNode(S32 node, const char* method) const
   {
      if (isNode(node))
         return true;
      Con::warnf("%s::%s - no node %d (the graph has %d).", getClassName(), method, node, mCount);
      return false;
   }

   void wzGraph::setWeight(S32 from, S32 to, S32 weight, const char* method)
   {
      if (checkNode(from, method) && checkNode(to, method))
         mWeights[size_t(from) + size_t(to) * mCapacity] = weight;
   }

   S32 wzGraph::getWeight(S32 from, S32 to) const
   {
      // The bound is the capacity, not the count, because cursors probe unused positions too.
      // Those hold wzNoEdge, as setWeight refuses them.
      if (from < 0 || from >= mCapacity || to < 0 || to >= mCapacity)
         return wzNoEdge;
      return mWeights[size_t(from) + size_t(to) * mCapacity];
   }

   bool wzGraph::isConnected(S32 from, S32 to) const
   {
      const S32 weight = getWeight(from, to);
      return weight > 0 || weight == wzPlainEdge;
   }

   const char* wzGraph::getElem(S32 index) const
   {
      return checkNode(index, "getElem") ? mLabels[size_t(index)].c_str() : "";
   }

   wzIteratorInterface* wzGraph::makeParentsIterator(S32 node, S32 weight)
   {
      return checkNode(node, "getParentsIterator") ? new wzGraphEdgeIterator(this, node, weight, true) : nullptr;
   }

   wzIteratorInterface* wzGraph::makeChildrenIterator(S32 node, S32 weight)
   {
      return checkNode(node, "getChildrenIterator") ? new wzGraphEdgeIterator(this, node, weight, false) : nullptr;
   }

   // ---- The cursors ------------------------------------------------------------------

   S32 wzGraphEdgeIterator::weightAt(S32 position) const
   {
      // A parent is the source of an edge into mNode, so the position stands for the source; for
      // children it stands for the target.
      return mParents ? mGraph->getWeight(position, mNode) : mGraph->getWeight(mNode, position);
   }

   bool wzGraphEdgeIterator::hasNext()
   {
      if (!mGraph)
         return false;
      // The search for a match happens here and stops on it, so repeated calls do not skip
      // anything. next does not search, so call hasNext before each next.
      while (mPosition < mGraph->getCapacity() && weightAt(mPosition) != mWeight)
         ++mPosition;
      return mPosition < mGraph->getCapacity();
   }

   wzWord wzGraphEdgeIterator::next()
   {
      if (!mGraph || mPosition >= mGraph->getCapacity())
         return 0;
      mLast = mPosition++;
      return mLast;
   }

   void wzGraphEdgeIterator::remove()
   {
      // mLast is -1 before the first next and after a removal, so a second remove in a row does
      // nothing and gives no warning.
      if (!mGraph || !mGraph->isNode(mLast))
         return;
      if (mParents)
         mGraph->disconnect(mLast, mNode);
      else
         mGraph->disconnect(mNode, mLast);
      mLast = -1;
   }
}
