// wzAStar.h -- A* search over the numbered places of a node kind (a grid's cells, a map's points).
#pragma once

#include "platform/types.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace Ferrowyn
{
   /// One search.  A node kind numbers its places 0 to placeCount() - 1 and
   /// hands each place's successors to a visitor, in the kind's order, with
   /// the step cost and the estimate h to the goal:
   ///
   ///    S32 placeCount() const;
   ///    template <class Visit> void forEachSuccessor(S32 place, Visit&& visit) const;
   ///       // visit(S32 place, F32 stepCost, F32 estimate)
   ///
   /// Every node made holds a place, its parent, g (cost from the start) and
   /// f = g + h; the start node has g = f = 0.  The open list is ordered by
   /// f, equal f leaving in the order the nodes were made; the first node of
   /// a place to leave it closes the place, and one for the goal ends the
   /// search.  A successor of a closed place with a lower g moves that
   /// node's parent and g (the place is not reopened and the change does
   /// not spread).  A successor whose f is not below that of an open node
   /// of its place would leave after it and count for nothing, so it is
   /// not made.
   class wzAStar
   {
   public:
      wzAStar() = default;
      wzAStar(const wzAStar&) = delete;
      wzAStar& operator=(const wzAStar&) = delete;

      /// The places from start to goal, start first; empty when the open
      /// list runs out.
      template <class Kind>
      std::vector<S32> search(const Kind& kind, S32 start, S32 goal);

   private:
      struct Node
      {
         S32 place;
         S32 parent; ///< -1 for the start node
         F32 g;
         F32 f;
      };
      /// The nodes of one f, in the order they were made; those before head have left.
      struct Bucket
      {
         F32 f = 0.0f;
         std::vector<S32> nodes;
         size_t head = 0;
      };

      void begin(S32 placeCount);
      /// Makes a node and adds it to the open list.
      S32 makeNode(S32 place, S32 parent, F32 g, F32 f);
      S32 bucketOf(F32 f);
      /// The next node to leave the open list, -1 when it is empty.
      S32 takeOpen();
      /// The places from found back along the parents, start first; bounded
      /// by the number of nodes made, so a damaged parent chain cannot loop.
      std::vector<S32> pathTo(S32 found) const;

      std::vector<Node> mNodes;
      struct Place
      {
         /// 0 when no node has the place, n + 1 while node n is its best
         /// open node, -(n + 1) once node n has closed it.
         S32 node;
         F32 f; ///< the best open node's
      };
      std::unique_ptr<Place[], void (*)(void*)> mPlaces{nullptr, std::free};
      /// The open list: f to its bucket, buckets reused once empty.
      std::map<F32, S32> mOpen;
      std::vector<Bucket> mBuckets;
      std::vector<S32> mFreeBuckets;
      /// The bucket the last node went to, -1 when none or freed since.
      S32 mLastBucket = -1;
   };

   template <class Kind>
   std::vector<S32> wzAStar::search(const Kind& kind, S32 start, S32 goal)
   {
      begin(kind.placeCount());
      mPlaces[start] = {makeNode(start, -1, 0.0f, 0.0f) + 1, 0.0f};
      for (S32 cur = takeOpen(); cur >= 0; cur = takeOpen())
      {
         const Node node = mNodes[size_t(cur)];
         if (node.place == goal)
            return pathTo(cur);
         S32& state = mPlaces[node.place].node;
         if (state < 0)
            continue;
         state = -(cur + 1);
         kind.forEachSuccessor(node.place, [&](S32 place, F32 stepCost, F32 estimate) {
            const F32 g = node.g + stepCost;
            Place& known = mPlaces[place];
            if (known.node < 0)
            {
               Node& closed = mNodes[size_t(-known.node - 1)];
               if (g < closed.g)
               {
                  closed.parent = cur;
                  closed.g = g;
               }
               return;
            }
            const F32 f = g + estimate;
            if (known.node > 0 && !(f < known.f))
               return;
            known = {makeNode(place, cur, g, f) + 1, f};
         });
      }
      return {};
   }
}
