// wzList.h -- wzList: a doubly linked list of texts (or, inside the library, of plain words).
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "ext/wzIterator.h"

class MRandomGenerator;

namespace Ferrowyn
{
   struct wzListNode
   {
      wzWord value = 0;
      wzListNode* next = nullptr;
      wzListNode* prev = nullptr;
   };

   /// Invariants: head and tail are both null exactly when count is 0; a list
   /// that owns texts holds heap copies (or null) in its values and frees a
   /// value with its node.  The removal count grows by one for every node
   /// removed, so cursors can tell that a node they hold may be gone.
   class wzList : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzList);

      /// Script lists own texts; the library's internal lists hold integers.
      explicit wzList(bool ownsTexts = true) : mOwnsTexts(ownsTexts) {}
      ~wzList() override;

      /// Copies of text, for lists that own texts.
      void addTailText(const char* text);
      void addHeadText(const char* text);
      void addTail(wzWord value);
      void addHead(wzWord value);

      wzListNode* getHeadNode() const { return mHead; }
      wzListNode* getTailNode() const { return mTail; }
      /// The value of the first or last node, 0 for an empty list.
      wzWord getHead() const { return mHead ? mHead->value : 0; }
      wzWord getTail() const { return mTail ? mTail->value : 0; }
      S32 getCount() const { return mCount; }
      bool isEmpty() const { return mHead == nullptr; }

      /// False for an empty list.
      bool removeHead();
      bool removeTail();
      /// Unlinks and frees a node of this list (its text too).
      void removeNode(wzListNode* node);
      /// Removes every element whose text equals text byte for byte.
      void removeElem(const char* text);
      void clear();
      bool contains(const wzListNode* node) const;

      /// The value at position index (0 or less: the head); 0 with a warning
      /// for a position at or past the count.
      wzWord getElement(S32 index) const;

      /// Permutes the list with random: for each position i, r = next mod
      /// count; positions i and r swap unless they are equal.
      void shuffle(MRandomGenerator& random);

      U32 getRemovalCount() const { return mRemovals; }
      bool ownsTexts() const { return mOwnsTexts; }

      /// A text value as script text: "" for null.
      static const char* textOf(wzWord value) { return value ? reinterpret_cast<const char*>(value) : ""; }

   private:
      void freeValue(wzWord value);

      wzListNode* mHead = nullptr;
      wzListNode* mTail = nullptr;
      S32 mCount = 0;
      U32 mRemovals = 0;
      bool mOwnsTexts;
   };

   /// Walks a list from its head.  Survives additions at either end and its
   /// own remove; after a removal made elsewhere it checks that the nodes it
   /// holds are still in the list and stops (with a warning) when they are not.
   class wzListIterator : public wzIteratorInterface
   {
   public:
      explicit wzListIterator(wzList* list);
      bool hasNext() override;
      wzWord next() override;
      void remove() override;

   private:
      bool stillValid();

      SimObjectPtr<wzList> mList;
      wzListNode* mCurrent = nullptr;
      wzListNode* mNext = nullptr;
      U32 mRemovals = 0;
      bool mWarned = false;
   };

   /// A heap copy of text (length plus one bytes), freed with delete[].
   char* wzCopyText(const char* text);
}
