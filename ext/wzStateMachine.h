// wzStateMachine.h -- state machines on a wzGraph: one active node, or a list of them.
#pragma once

#include "ext/wzGraph.h"
#include "ext/wzList.h"

namespace Ferrowyn
{
   /// One active node that moves along the edge whose weight names an event.
   class wzSingleStateMachine : public wzGraph
   {
      typedef wzGraph Parent;

   public:
      DECLARE_CONOBJECT(wzSingleStateMachine);

      /// Starting and active node become node (a bad node is refused).
      void setStartingNode(S32 node);
      /// -1 when none.
      S32 getActiveNode() const { return mActive; }
      /// The active node becomes the lowest position p with an edge
      /// (active, p) of that weight, -1 when there is none; -1 stays -1.
      void activateChildNode(S32 weight);
      void reset() { mActive = mStarting; }

   private:
      S32 mStarting = -1;
      S32 mActive = -1;
   };

   /// A list of active nodes the script switches on and off; duplicates count.
   /// Both lists hold node indexes and are not registered.
   class wzMultiStateMachine : public wzGraph
   {
      typedef wzGraph Parent;

   public:
      DECLARE_CONOBJECT(wzMultiStateMachine);

      wzMultiStateMachine();
      ~wzMultiStateMachine() override;

      /// Appends node to the starting and the active list.
      void setStartingNode(S32 node);
      void activateNode(S32 node);
      /// Removes the first occurrence; nothing when absent.
      void deactivateNode(S32 node);
      /// A new active list holding the starting nodes in order.  Iterators
      /// over the old list find it gone and end.
      void reset();
      S32 getActiveNodesCount() const { return mActive->getCount(); }
      wzList* getActiveList() const { return mActive; }

   private:
      wzList* mStarting;
      wzList* mActive;
   };
}
