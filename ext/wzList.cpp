// wzList.cpp -- wzList and its cursor.
#include "ext/wzList.h"

#include "console/console.h"
#include "math/random.h"

#include <cstring>
#include <vector>

namespace Ferrowyn
{
   // Keeps a doubly linked list of words, which the text methods fill with pointers to their own
   // copies, and walks it with a cursor that notices removals. The removals here, by end, text,
   // clear or cursor, go through removeNode, which frees the value and raises mRemovals. A cursor
   // remembers that number and searches the list for its nodes only when it has changed. shuffle
   // relinks the same nodes, so the pointers a cursor holds stay good.
   IMPLEMENT_CONOBJECT(wzList);

   // The copy comes from new[] and must be released with delete[], as freeValue does. Null is
   // copied as an empty text, so the result is never null; "abc" takes 4 bytes with its
   // terminator.
   char* wzCopyText(const char* text)
   {
      if (!text)
         text = "";
      const size_t length = std::strlen(text);
      char* copy = new char[length + 1];
      std::memcpy(copy, text, length + 1);
      return copy;
   }

   wzList::~wzList()
   {
      clear();
   }

   void wzList::freeValue(wzWord value)
   {
      // When mOwnsTexts is false the word is dropped without a delete, as it need not be a pointer
      // the list may free.
      if (mOwnsTexts)
         delete[] reinterpret_cast<char*>(value);
   }

   void wzList::addTailText(const char* text)
   {
      addTail(reinterpret_cast<wzWord>(wzCopyText(text)));
   }

   void wzList::addHeadText(const char* text)
   {
      addHead(reinterpret_cast<wzWord>(wzCopyText(text)));
   }

   void wzList::addTail(wzWord value)
   {
      wzListNode* node = new wzListNode;
      node->value = value;
      node->prev = mTail;
      // An empty list has no tail, so the new node becomes the head too; both ends are null
      // together or set together.
      if (mTail)
         mTail->next = node;
      else
         mHead = node;
      mTail = node;
      ++mCount;
   }

   void wzList::addHead(wzWord value)
   {
      wzListNode* node = new wzListNode;
      node->value = value;
      node->next = mHead;
      if (mHead)
         mHead->prev = node;
      else
         mTail = node;
      mHead = node;
      ++mCount;
   }

   bool wzList::removeHead()
   {
      if (!mHead)
         return false;
      removeNode(mHead);
      return true;
   }

   bool wzList::removeTail()
   {
      if (!mTail)
         return false;
      removeNode(mTail);
      return true;
   }

   // The node must belong to this list, which is not checked; null is ignored.
   void wzList::removeNode(wzListNode* node)
   {
      if (!node)
         return;
      // A node without a prev is the head and one without a next is the tail. Removing the only
      // node takes both else branches and leaves both ends null.
      if (node->prev)
         node->prev->next = node->next;
      else
         mHead = node->next;
      if (node->next)
         node->next->prev = node->prev;
      else
         mTail = node->prev;
      freeValue(node->value);
      delete node;
      --mCount;
      // Cursors compare this number before they use their node pointers; a deletion that did not
      // raise it would let them read a freed node.
      ++mRemovals;
   }

   void wzList::removeElem(const char* text)
   {
      for (wzListNode* node = mHead; node;)
      {
         // Read before the removal, which deletes node and its links.
         wzListNode* following = node->next;
         if (std::strcmp(textOf(node->value), text) == 0)
            removeNode(node);
         node = following;
      }
   }

   void wzList::clear()
   {
      while (mHead)
         removeNode(mHead);
   }

   // Compares addresses without reading through node, so a cursor can ask about a node that may
   // already be deleted.
   bool wzList::contains(const wzListNode* node) const
   {
      for (const wzListNode* walk = mHead; walk; walk = walk->next)
         if (walk == node)
            return true;
      return false;
   }

   wzWord wzList::getElement(S32 index) const
   {
      if (index >= mCount || mCount == 0)
      {
         Con::warnf("wzList::getElement - index %d out of range (count %d).", index, mCount);
         return 0;
      }
      const wzListNode* node = mHead;
      for (S32 i = 0; i < index; ++i)
         node = node->next;
      return node->value;
   }

   void wzList::shuffle(MRandomGenerator& random)
   {
      if (mCount < 2)
         return;
      std::vector<wzListNode*> table;
      table.reserve(mCount);
      for (wzListNode* node = mHead; node; node = node->next)
         table.push_back(node);
      const U32 count = U32(table.size());
      for (U32 i = 0; i < count; ++i)
      {
         const U32 r = random.randI() % count;
         if (r != i)
            std::swap(table[i], table[r]);
      }
      // The old links describe the former order, so both are rewritten in every node. For the
      // table C, A, B: C gets null and A, A gets C and B, B gets A and null.
      for (U32 i = 0; i < count; ++i)
      {
         table[i]->prev = i > 0 ? table[i - 1] : nullptr;
         table[i]->next = i + 1 < count ? table[i + 1] : nullptr;
      }
      mHead = table.front();
      mTail = table.back();
   }

   // ---- The cursor -------------------------------------------------------------------

   wzListIterator::wzListIterator(wzList* list) : mList(list)
   {
      if (list)
      {
         mNext = list->getHeadNode();
         mRemovals = list->getRemovalCount();
      }
   }

   bool wzListIterator::stillValid()
   {
      wzList* list = mList;
      if (!list)
      {
         // A cursor that never had an element ends silently, and mWarned keeps the message to one
         // per cursor.
         if (!mWarned && (mNext || mCurrent))
            Con::warnf("wzIterator - the list it walked was deleted; it has no further element.");
         mWarned = true;
         mNext = mCurrent = nullptr;
         return false;
      }
      if (list->getRemovalCount() == mRemovals)
         return true;
      // Something else removed nodes: keep going only when ours are still there.
      if (mCurrent && !list->contains(mCurrent))
         mCurrent = nullptr;
      // Losing mCurrent only leaves remove with nothing to act on, but without mNext the place in
      // the list is lost, so the walk ends.
      if (mNext && !list->contains(mNext))
      {
         Con::warnf("wzIterator - its next element was removed from the list; it has no further element.");
         mNext = nullptr;
      }
      mRemovals = list->getRemovalCount();
      return true;
   }

   bool wzListIterator::hasNext()
   {
      return stillValid() && mNext != nullptr;
   }

   wzWord wzListIterator::next()
   {
      if (!stillValid() || !mNext)
         return 0;
      mCurrent = mNext;
      // The successor is fixed now: a node added at the tail after the last element was handed out
      // is not visited.
      mNext = mCurrent->next;
      return mCurrent->value;
   }

   void wzListIterator::remove()
   {
      if (!stillValid() || !mCurrent)
         return;
      mList->removeNode(mCurrent);
      mCurrent = nullptr;
      // Taking over the new number marks this removal as the cursor's own, so the next call skips
      // the search; mNext already points past the deleted node.
      mRemovals = mList->getRemovalCount();
   }
}
