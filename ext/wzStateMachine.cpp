// wzStateMachine.cpp -- the single and multi state machines.
#include "ext/wzStateMachine.h"

namespace Ferrowyn
{
   // Two ways of tracking active nodes on a graph. The single machine follows weighted edges from
   // its one active node; the multi machine keeps separate starting and active lists, and reset
   // rebuilds the second from the first. Nodes are checked before being stored.
   IMPLEMENT_CONOBJECT(wzSingleStateMachine);
   IMPLEMENT_CONOBJECT(wzMultiStateMachine);

   void wzSingleStateMachine::setStartingNode(S32 node)
   {
      if (!checkNode(node, "setStartingNode"))
         return;
      mStarting = node;
      mActive = node;
   }

   void wzSingleStateMachine::activateChildNode(S32 weight)
   {
      if (mActive == -1)
         return;
      const S32 from = mActive;
      // Cleared up front, so finding no match leaves no active node. If edges to 2 and 5 both
      // weigh 7, event 7 picks 2.
      mActive = -1;
      for (S32 p = 0; p < getCapacity(); ++p)
         if (getWeight(from, p) == weight)
         {
            mActive = p;
            return;
         }
   }

   // Passing false makes the lists hold plain integers, so removing a node never frees an index as
   // text.
   wzMultiStateMachine::wzMultiStateMachine() : mStarting(new wzList(false)), mActive(new wzList(false))
   {
   }

   wzMultiStateMachine::~wzMultiStateMachine()
   {
      delete mStarting;
      delete mActive;
   }

   void wzMultiStateMachine::setStartingNode(S32 node)
   {
      if (!checkNode(node, "setStartingNode"))
         return;
      mStarting->addTail(node);
      mActive->addTail(node);
   }

   void wzMultiStateMachine::activateNode(S32 node)
   {
      if (checkNode(node, "activateNode"))
         mActive->addTail(node);
   }

   void wzMultiStateMachine::deactivateNode(S32 node)
   {
      for (wzListNode* entry = mActive->getHeadNode(); entry; entry = entry->next)
         if (entry->value == node)
         {
            // Frees entry, so the loop must not go on to read entry->next.
            mActive->removeNode(entry);
            return;
         }
   }

   void wzMultiStateMachine::reset()
   {
      delete mActive;
      mActive = new wzList(false);
      for (wzListNode* entry = mStarting->getHeadNode(); entry; entry = entry->next)
         mActive->addTail(entry->value);
   }
}
