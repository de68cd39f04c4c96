// wzAStar.h -- A* search over abstract nodes: the search itself and the node interface the path finders implement.
#pragma once

#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

namespace Ferrowyn
{
   /// One node of a search: a place, the parent it was reached from, and
   /// g (cost from the start), h (estimate to the goal), f = g + h.
   class wzGenericNode
   {
   public:
      /// g = parent's g + step cost with a parent, else 0; f and h come from estimateTo.
      wzGenericNode(wzGenericNode* parent, F32 stepCost) : parent(parent), g(parent ? parent->g + stepCost : 0.0f) {}
      virtual ~wzGenericNode() = default;

      /// Sets h and f (with a parent; without one all three are 0).  Does
      /// nothing for a goal of another kind.
      virtual void estimateTo(const wzGenericNode& goal) = 0;
      /// The two denote the same place.
      virtual bool isSameAs(const wzGenericNode& other) const = 0;
      /// Appends new nodes, each with this node as parent, in the kind's order.
      virtual void getSuccessors(std::vector<wzGenericNode*>& successors) = 0;
      /// A number naming the place: equal exactly when isSameAs.
      virtual S64 placeKey() const = 0;
      /// The place as path text.
      virtual std::string describe() const = 0;

      wzGenericNode* parent;
      F32 f = 0.0f;
      F32 g;
      F32 h = 0.0f;
   };

   /// One search.  The open list is ordered by f, equal f leaving in
   /// insertion order; the closed list holds one node per place.  The
   /// search owns every node given to it or made during it, and frees them
   /// with itself.
   class wzAStar
   {
   public:
      wzAStar() = default;
      wzAStar(const wzAStar&) = delete;
      wzAStar& operator=(const wzAStar&) = delete;

      /// The node found for goal (follow its parents back to start), null
      /// when the open list runs out.  Takes start and goal.
      wzGenericNode* search(wzGenericNode* start, wzGenericNode* goal);

      /// The places from start to found, start first; bounded by the number
      /// of nodes the search made, so a damaged parent chain cannot loop.
      std::vector<std::string> pathTo(const wzGenericNode* found) const;

   private:
      wzGenericNode* own(wzGenericNode* node);

      std::vector<std::unique_ptr<wzGenericNode>> mNodes;
   };
}
