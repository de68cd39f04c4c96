// consoleDictionary.h -- script variable tables ("$" globals, "%" locals per call frame) and the evaluation state.
#pragma once

#include "platform/types.h"
#include "core/vector.h"
#include "platform/platformString.h"
#include "console/language/compiler.h"
#include "console/language/textLoans.h"

#include <cstdint>
#include <cstring>
#include <vector>

class Namespace;
class CodeBlock;
class SimObject;
class ScriptEvalState;

/// One table of script variables.  Names are interned case-insensitively
/// (with their leading '$' or '%') and compared by pointer, so names that
/// differ only in case are one variable.
///
/// Hash table: a new table has 15 buckets; the bucket of a name is
/// `Con::hashPointer(name) % size`; new entries go to the head of their
/// bucket.  When an insert makes the count greater than twice the bucket count
/// the table is rebuilt with 4 x size - 1 buckets (15, 59, 235, ...).  A frame
/// reference (`ScriptEvalState::pushFrameRef`) shares another dictionary's
/// table and never frees it.
///
/// Main thread only.
class Dictionary
{
public:
   /// One variable.
   struct Entry final
   {
      /// Kinds below 0; 0 and up is the console type id of bound memory.
      enum
      {
         TypeInternalString = -1,
         TypeInternalFloat = -2,
         TypeInternalInt = -3,
         /// A text that is the "%g" form of textSource, its characters not
         /// written yet (getStringValue writes them and makes the kind
         /// text); its numbers are known, as reading the text gives them.
         TypeInternalFloatText = -4,
      };

      // Declared hottest first, in one cache line: reading a number touches
      // the kind, the flags, ival and fval; storing one also namedObject and
      // textSource; a look-up by name only name and nextEntry.  A long
      // array walked in order streams every byte of its entries.
      /// (Console type ids are below MaxBoundType.)
      S16 type = TypeInternalString;
      /// What ival and fval say of a text: NumbersPending, not read from
      /// it yet (they are read on first use: most texts are never used as
      /// numbers); NumbersKnown; or CountKnown, known and the text a count
      /// as "%d" writes it (scriptCountText), so that an element's index
      /// is taken from ival without reading the text again.
      enum NumberState : U8
      {
         NumbersKnown,
         NumbersPending,
         CountKnown,
      };
      NumberState numbers = NumbersKnown;
      /// A frame's slot entry that is not in its table yet (see slots).
      bool unlinked = false;
      U32 namedObjectGeneration = 0;
      S32 ival = 0;
      F32 fval = 0;
      /// The object the text named when the interpreter last used it as an
      /// object name, with the name generation it holds for
      /// (ScriptEval::keptObjectValid); every change of the value drops it.
      SimObject* namedObject = nullptr;
      /// One word for what only one group of kinds uses.
      union
      {
         /// The number whose "%g" form is the text (kind FloatText).
         F64 textSource = 0;
         /// Bound program memory (kinds 0 and up).
         void* dataPtr;
         /// The text's stamp while it is unchanged since it was first lent
         /// (TextLoans); 0 before that.  Read as a stamp only for the kinds
         /// that are not FloatText nor bound: a buffer on loan always has a
         /// nonzero stamp, and keepFloatText lets go of the loan before it
         /// writes textSource over it (for an int or float kind the word may
         /// still hold an old textSource: keepLentText then merely asks
         /// whether the buffer is lent).
         U64 textStamp;
      };
      /// Owned text buffer, or the shared empty text (bufferLen 0).
      char* sval;
      /// Capacity of sval in bytes, a multiple of 16.
      U32 bufferLen = 0;
      union
      {
         /// The length of the text in sval (kind text).
         U32 textLength = 0;
         /// A bound variable's BindingFlags.
         U32 bindingFlags;
      };
      StringTableEntry name;
      Entry* nextEntry = nullptr;
      static constexpr S32 MaxBoundType = 1 << 15;
      enum BindingFlags : U32
      {
         /// A secret (a password): export never prints or writes it.
         Secret = 1,
         /// A binding that stands for an unset global while it reads "":
         /// export leaves it out then.
         Optional = 2,
      };
      bool isSecret() const { return type >= 0 && (bindingFlags & Secret); }
      bool isOptional() const { return type >= 0 && (bindingFlags & Optional); }
      /// A slot entry going unused keeps a text buffer of at most this many
      /// bytes for its next value.
      static constexpr U32 MaxIdleBuffer = 64;
      /// Counts the buffers of more than MaxIdleBuffer bytes given to any
      /// variable so far: while it stands still, no entry made in a frame's
      /// slots since it was counted has one to give back.
      static U64 sLargeBuffers;

      explicit Entry(StringTableEntry name);
      Entry() : Entry(nullptr) {}
      ~Entry();
      Entry(const Entry&) = delete;
      Entry& operator=(const Entry&) = delete;

      /// Single entries (a table's variables) come from one pool of
      /// entry-sized pieces in large blocks: a program making thousands of
      /// globals asks the heap once per block, not once per variable, and
      /// the blocks go back together when the last entry is deleted.
      /// Arrays of entries (a frame's slot store) use the heap.
      static void* operator new(std::size_t size);
      static void operator delete(void* entry);

      /// Texts of at most 255 bytes cache their integer and float values
      /// (our decimal reader: "inf", "nan" and hex read as 0); longer ones
      /// cache 0.  Bound kinds format the memory through their console type
      /// and read the text.
      S32 getIntValue()
      {
         if (type >= 0)
            return getBoundInt();
         if (type == TypeInternalFloat)
            return floatKindInt();
         if (numbers == NumbersPending)
            readNumbers();
         return ival;
      }
      F32 getFloatValue()
      {
         if (type >= 0)
            return getBoundFloat();
         if (numbers == NumbersPending)
            readNumbers();
         return fval;
      }
      S32 getBoundInt();
      F32 getBoundFloat();
      void readNumbers();
      /// Writes a FloatText's characters: it becomes a text, numbers kept.
      void writeFloatText();
      /// Own text; int and float kinds formatted "%d" / "%g" into a return
      /// buffer; bound kinds through their type.  Never null.
      const char* getStringValue();

      /// Unbound: kind int, float = value (a text buffer is kept for later
      /// texts).  Bound: "%d" through the type.
      void setIntValue(S32 value)
      {
         if (type >= 0)
         {
            setBoundInt(value);
            return;
         }
         namedObject = nullptr;
         type = TypeInternalInt;
         ival = value;
         fval = F32(value);
         numbers = NumbersKnown;
      }
      /// Unbound: kind float, int = value truncated (NaN gives 0, values
      /// past the range saturate), worked out when read (ival is not kept
      /// for this kind: getIntValue).  Bound: "%g" through the type.
      void setFloatValue(F32 value)
      {
         if (type >= 0)
         {
            setBoundFloat(value);
            return;
         }
         namedObject = nullptr;
         type = TypeInternalFloat;
         fval = value;
         numbers = NumbersKnown;
      }
      S32 floatKindInt() const
      {
         // Inside the S32 range the cast truncates as the saturating
         // conversion does (which also handles NaN and the ends).
         return F64(fval) > -2147483649.0 && F64(fval) < 2147483648.0 ? S32(fval)
                                                                     : Platform::saturateS32FromFloat(fval);
      }
      void setBoundInt(S32 value);
      void setBoundFloat(F32 value);
      /// Kind FloatText: value's text unwritten, its numbers as given.
      void keepFloatText(F64 value, S32 intValue, F32 floatValue)
      {
         ival = intValue;
         fval = floatValue;
         keepFloatText(value);
      }
      /// keepFloatText with the numbers already in ival and fval.
      void keepFloatText(F64 value)
      {
         // textSource goes where a loan's stamp is kept: only a buffer
         // longer than a loan's shortest text can be on loan.
         if (bufferLen > TextLoans::MinLength && type != TypeInternalFloatText)
            keepLentText();
         namedObject = nullptr;
         type = TypeInternalFloatText;
         textSource = value;
         numbers = NumbersKnown;
      }
      /// Unbound: kind text, the text copied (null stores the empty text).
      /// Bound: parsed by the type.
      void setStringValue(const char* value);
      /// setStringValue of the length bytes at value (which need no
      /// terminator and may lie in this variable's own text).
      void setText(const char* value, U32 length)
      {
         // A short text from elsewhere into a text variable's own buffer,
         // not on loan: copied in place.
         if (type == TypeInternalString && length < bufferLen && length <= 32 &&
             (value + length <= sval || value >= sval + bufferLen) && !bufferLent())
         {
            namedObject = nullptr;
            std::memcpy(sval, value, length);
            sval[length] = 0;
            textLength = length;
            textStamp = 0;
            numbers = NumbersPending;
            return;
         }
         setTextOtherwise(value, length);
      }
      void setTextOtherwise(const char* value, U32 length);
      /// The unbound part of setStringValue and setText.
      void storeOwnText(const char* value, U32 len);
      /// Kind text, unbound: more (length bytes, lying outside sval) goes
      /// onto the end of the text, as setStringValue of the two joined
      /// would leave it.  The buffer grows to twice its room when it must
      /// grow at all, so a text built by appends is copied a few times in
      /// all, not once per append.
      void appendText(const char* more, U32 length);
      /// setStringValue of a text that is exactly the "%d" of number (or
      /// not a number: StringStack::NoNumber): a small number is kept as
      /// the text's int and float values, as reading the text gives them.
      void setStringValue(const char* value, S64 number)
      {
         setStringValue(value);
         // Below 2^24 in size the int is its float exactly, as the decimal
         // reader finds it.
         constexpr S64 Exact = S64(1) << 24;
         if (number > -Exact && number < Exact && type == TypeInternalString && numbers == NumbersPending)
         {
            ival = S32(number);
            fval = F32(number);
            numbers = number >= 0 ? CountKnown : NumbersKnown;
         }
      }

      /// setStringValue of the "%g" form of value (scriptFormatFloat): its
      /// numbers are worked out from value's digits where that is exact
      /// (scriptFloatTextNumbers), and the text is written when first asked
      /// for (kind FloatText); elsewhere the text is written and read.
      void setFloatText(F64 value)
      {
         // A whole number's digits read back as it: the common case, kept
         // without a call.
         S32 whole;
         if (type < 0 && scriptPrintsAsWhole(value, whole))
            keepFloatText(value, whole, F32(whole));
         else
            setFloatTextOtherwise(value);
      }
      /// setFloatText of a fraction, a large number, or for a bound variable.
      void setFloatTextOtherwise(F64 value);

      /// Drops the own text back to the shared empty text.
      void freeString();
      /// Lets go of a buffer on loan to a call before its bytes change: the
      /// loan frees it, and the entry goes on with the shared empty text.
      void keepLentText()
      {
         if (bufferLent())
         {
            TextLoans::orphan(sval);
            sval = emptyText();
            bufferLen = 0;
         }
      }
      /// True when the buffer is on loan to a call.
      bool bufferLent() const { return mayBeLent() && TextLoans::isLent(sval); }
      /// False when the buffer cannot be on loan, told without asking the
      /// loans: only a text stamped for a loan, in a buffer longer than a
      /// loan's shortest text, can be.
      bool mayBeLent() const { return bufferLen > TextLoans::MinLength && textStamp; }
      /// A new buffer of newLen bytes (a multiple of 16) holding the first
      /// keepBytes of keep (which may lie in the old buffer); the old one is freed.
      void replaceBuffer(U32 newLen, const char* keep, U32 keepBytes);
      /// The numbers of a text of len bytes just stored: texts of up to 255
      /// bytes read as numbers when first asked, longer ones read as 0.
      void numbersOfTextLength(U32 len);
      static char* emptyText();
      /// An unbound empty text again, out of any table (a small text buffer
      /// is kept for the next value).
      void clearValue()
      {
         type = TypeInternalString;
         keepLentText();
         if (bufferLen)
            sval[0] = 0;
         textLength = 0;
         textStamp = 0;
         ival = 0;
         fval = 0;
         numbers = NumbersKnown;
         dataPtr = nullptr;
         nextEntry = nullptr;
         namedObject = nullptr;
      }
   };

   struct HashTableData
   {
      Dictionary* owner;
      S32 size;
      S32 count;
      Entry** data;
      /// Bit i set: bucket i may hold entries (tables of up to 64 buckets;
      /// lets a frame be emptied without visiting every bucket).
      U64 usedBuckets = 0;
   };

   enum { InitialBucketCount = 15 };

   /// A dictionary with its own 15-bucket table.
   explicit Dictionary(ScriptEvalState* state);
   /// A frame reference: shares `ref`'s table.
   Dictionary(ScriptEvalState* state, Dictionary* ref);
   ~Dictionary();
   Dictionary(const Dictionary&) = delete;
   Dictionary& operator=(const Dictionary&) = delete;

   /// Finds or inserts the variable (name interned here).
   Entry* add(StringTableEntry name);
   /// The variable, null when missing (name looked up, never interned).
   Entry* lookup(StringTableEntry name);
   /// The text of the variable; "" when missing (then `valid` is false, and
   /// with `$Con::warnUndefinedVariables` a warning is printed).
   const char* getVariable(StringTableEntry name, bool* valid = nullptr);
   /// Sets the variable from text (null stores the empty text).
   void setVariable(StringTableEntry name, const char* value);
   /// Binds the variable to program memory of console type `type`.
   Entry* addVariable(const char* name, S32 type, void* dataPtr);
   /// Removes and deletes the entry.
   void remove(Entry* entry);
   /// Deletes every entry; the table goes back to 15 buckets.
   void reset();
   /// reset for a frame going back to the pool: quick when the call used
   /// only its slots.
   __attribute__((always_inline)) void resetForReuse()
   {
      if (!hashTable->count && hashTable->size == InitialBucketCount)
      {
         if (mUnlinkedSlots)
            releaseUnlinkedSlots();
         slotCount = 0;
         return;
      }
      reset();
   }

   /// Removes every variable whose full name matches the pattern ('*', '?',
   /// ignoring case).
   void deleteVariables(const char* pattern);
   /// Writes the variables whose full name matches the pattern, sorted by name
   /// ignoring case: "%s = %d;" for ints, "%s = %g;" for floats and
   /// "%s = \"%s\";" with the escaped text for all others, each line ending
   /// "\r\n".  Without a file name each line is printed instead.  Values are
   /// written whole, however long.
   void exportVariables(const char* pattern, const char* fileName, bool append);

   /// Completion over this table's names: the next candidate after `prevText`
   /// (forward) or before it (backward) that starts with the first `baseLen`
   /// characters of prevText, ignoring case; null when none.
   const char* tabComplete(const char* prevText, S32 baseLen, bool forward);

   /// Every entry of the table (in bucket order).
   void getEntries(Vector<Entry*>& out) const;
   S32 getCount() const;
   S32 getBucketCount() const { return hashTable->size; }
   /// Counts the global variables removed so far (entries deleted or
   /// recycled): a pointer to a global entry stays valid while it is equal.
   static U32 globalRemovals() { return sGlobalRemovals; }
   /// Counts the variables any call frame's table gave up so far (a frame
   /// emptied, deleted or a variable removed): a pointer to a frame's
   /// variable found by name stays valid, and that name's, while it is equal.
   static U32 frameRemovals() { return sFrameRemovals; }

   HashTableData* hashTable;
   ScriptEvalState* exprState;

   /// The locals of the script function running in this frame by slot
   /// number (the code block numbers each function's locals, see
   /// fusedOps.h): an entry is found once per call and reached directly
   /// after that; a null slot is looked up again.  A local the interpreter
   /// creates through its slot lives in this frame's own slot store and
   /// joins the table only when something asks for the frame's variables by
   /// name (every by-name access links such entries first), so a call that
   /// only uses its locals through slots never touches the table.
   Entry** slots = nullptr;
   U32 slotCount = 0;
   /// Starts count empty slots named by names (the caller keeps the names
   /// while the frame runs).  Only for a frame with no variables yet.
   /// (This and the other steps of a script call's frame, from here to the
   /// call frames' push and pop, are always inlined: the interpreter runs
   /// them on every call, where an out-of-line call costs more than they do.)
   __attribute__((always_inline)) void beginSlots(U32 count, const StringTableEntry* names)
   {
      // Most functions have a handful of locals: four stores (a grown store
      // holds at least 16) beat a memset call or a jump on the count.
      if (count <= 4 && mSlotCapacity)
      {
         Entry** const list = slots;
         list[0] = list[1] = list[2] = list[3] = nullptr;
      }
      else if (count)
      {
         if (count > mSlotCapacity)
            growSlots(count);
         std::memset(slots, 0, sizeof(Entry*) * count);
      }
      slotCount = count;
      mSlotNames = names;
      mLargeBuffersAtBegin = Entry::sLargeBuffers;
   }
   /// The variable of an empty slot, new in the slot store (text empty).
   Entry* createInSlot(U32 slot)
   {
      Entry* entry = &mSlotStore[slot];
      entry->name = mSlotNames[slot];
      entry->clearValue();
      entry->unlinked = true;
      mUnlinkedSlots = true;
      slots[slot] = entry;
      return entry;
   }
   /// createInSlot of a slot whose store entry's buffer cannot be on loan
   /// (the common case, told without asking the loans); null, with nothing
   /// done, for one that may be.
   Entry* createUnlentInSlot(U32 slot)
   {
      if (mSlotStore[slot].mayBeLent())
         return nullptr;
      return createInSlot(slot);
   }
   /// createInSlot then setStringValue(text), where text[length] ends it: a
   /// short text is copied straight into the slot entry's buffer.
   Entry* createTextInSlot(U32 slot, const char* text, U32 length)
   {
      Entry* entry = createInSlot(slot);
      // Every text shorter than 255 bytes is read as a number when asked.
      if (length < entry->bufferLen && length < 255 && !text[length])
      {
         U32 size = length + 1;
         if (size >= 8 && size <= 16)
         {
            // A name's length: two overlapping words beat a copy loop.
            U64 head, tail;
            std::memcpy(&head, text, 8);
            std::memcpy(&tail, text + size - 8, 8);
            std::memcpy(entry->sval, &head, 8);
            std::memcpy(entry->sval + size - 8, &tail, 8);
         }
         else
            std::memcpy(entry->sval, text, size);
         entry->textLength = length;
         entry->numbers = Entry::NumbersPending;
      }
      else
         entry->setStringValue(text);
      return entry;
   }
   /// createInSlot then setIntValue, in one step (a number argument).
   /// Only what an int reads is stored: a slot store entry is never bound
   /// nor secret, an int's kept text buffer is never read (as after
   /// setIntValue), and linking sets the next entry.
   void createIntInSlot(U32 slot, S32 value) { slotFill().intInSlot(slot, value); }
   /// The slot store, the slots' names and the slots, for filling several
   /// slots in a row (a call's parameters) without reading the frame again
   /// after each entry's stores; the frame counts them as unlinked from here.
   struct SlotFill
   {
      Entry* store;
      const StringTableEntry* names;
      Entry** slots;
      /// createIntInSlot through the fill.
      __attribute__((always_inline)) void intInSlot(U32 slot, S32 value) const
      {
         Entry* entry = &store[slot];
         entry->name = names[slot];
         entry->type = Entry::TypeInternalInt;
         entry->ival = value;
         entry->fval = F32(value);
         entry->numbers = Entry::NumbersKnown;
         entry->namedObject = nullptr;
         entry->unlinked = true;
         slots[slot] = entry;
      }
   };
   __attribute__((always_inline)) SlotFill slotFill()
   {
      mUnlinkedSlots = true;
      return { mSlotStore, mSlotNames, slots };
   }
   /// False for a reference to another frame's variables (its slots, when
   /// it has any, only point at that frame's entries).
   bool ownsTable() const { return hashTable->owner == this; }
   /// True for an entry of this frame's slot store.
   bool isInSlotStore(const Entry* entry) const
   {
      // One unsigned compare: an entry below the store wraps to a large offset
      // (and no store has capacity 0).
      std::uintptr_t at = reinterpret_cast<std::uintptr_t>(entry);
      std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mSlotStore);
      return at - first < mSlotStoreBytes;
   }
   bool isGlobals() const;
   static U32 sGlobalRemovals;
   static U32 sFrameRemovals;
   /// The variable as the table alone knows it (slot entries not linked
   /// yet are not seen): for a slot that is still empty.
   Entry* lookupInTable(StringTableEntry name);

   /// Function name of the frame; null for the globals.
   StringTableEntry scopeName = nullptr;
   Namespace* scopeNamespace = nullptr;
   /// Kept by the interpreter for the debugger's call stack.
   CodeBlock* code = nullptr;
   U32 ip = 0;

private:
   void grow();
   void growSlots(U32 count);
   /// Puts the slot entries that are not in the table yet into it (of the
   /// table's owner: references share its table).
   void linkSlots() const;
   /// The slot entries that never joined the table go back to unused.
   void releaseUnlinkedSlots();
   /// A slot store entry going unused: out of any table, keeping a small
   /// text buffer for the next call (its next entry is never read before
   /// linking sets it).
   static void idleSlotEntry(Entry* entry)
   {
      entry->unlinked = false;
      if (entry->bufferLen > Entry::MaxIdleBuffer)
         entry->freeString();
   }
   /// Links an entry into the table (no look-up; the count may grow it).
   void linkEntry(Entry* entry);
   U32 mSlotCapacity = 0;
   Entry* mSlotStore = nullptr;
   std::uintptr_t mSlotStoreBytes = 0;   ///< sizeof(Entry) * mSlotCapacity
   const StringTableEntry* mSlotNames = nullptr;
   bool mUnlinkedSlots = false;
   /// Entry::sLargeBuffers when the slots began.
   U64 mLargeBuffersAtBegin = 0;
   /// Keeps an entry taken out of a table for reuse by add (or deletes it).
   static void recycleEntry(Entry* entry);
   /// Deletes every entry (clearing the selected variable when it is one of
   /// them) and empties the buckets.
   void freeEntries();
};

/// The interpreter's one evaluation state: the running method's object, the
/// trace flag, the global variables and the stack of call frames.
class ScriptEvalState
{
public:
   ScriptEvalState();
   ~ScriptEvalState();

   /// The object of the running method, null at top level.
   SimObject* thisObject = nullptr;
   /// The variable the interpreter selected last.
   Dictionary::Entry* currentVariable = nullptr;
   bool traceOn = false;

   Dictionary globalVars;
   /// Innermost frame last; its count is the call depth.
   Vector<Dictionary*> stack;

   /// A new frame with its own 15-bucket table.
   /// Emptied frames kept for reuse by pushFrame (at most MaxPooledFrames).
   Vector<Dictionary*> framePool;
   enum { MaxPooledFrames = 64 };

   void pushFrame(StringTableEntry frameName, Namespace* ns)
   {
      // Frames come and go with every script call: reuse emptied ones.
      Dictionary* frame;
      if (!framePool.empty())
      {
         frame = framePool.last();
         framePool.decrement();
      }
      else
         frame = new Dictionary(this);
      pushCallFrame(frame, frameName, ns);
   }
   /// A new frame that shares the variables of the frame at stack index `index`.
   void pushFrameRef(S32 index);
   /// Removes the innermost frame (emptied into the pool, or deleted).
   void popFrame()
   {
      if (stack.empty())
         return;
      Dictionary* frame = stack.last();
      stack.decrement();
      // Emptying an owned table drops the selected variable when it lived there.
      if (frame->hashTable->owner == frame && framePool.size() < MaxPooledFrames)
      {
         frame->resetForReuse();
         framePool.pushBack(frame);
      }
      else
         delete frame;
   }

   /// The frames of calls the interpreter runs in its own loop, one per
   /// nesting depth of such calls (callFrame: made on first use, kept at
   /// its address while this state lives): pushCallFrame pushes depth's
   /// frame (pushFrame pushes its pooled ones the same way), and
   /// popCallFrame empties it for the next call at that depth, with no
   /// pool traffic.
   Dictionary* callFrame(U32 depth)
   {
      if (depth >= callFrames.size())
         addCallFrames(depth + 1);
      return callFrames[depth];
   }
   __attribute__((always_inline)) void pushCallFrame(Dictionary* frame, StringTableEntry frameName, Namespace* ns)
   {
      frame->code = nullptr;
      frame->ip = 0;
      frame->scopeName = frameName;
      frame->scopeNamespace = ns;
      stack.pushBack(frame);
   }
   /// Removes the innermost frame, which pushCallFrame pushed.
   __attribute__((always_inline)) void popCallFrame()
   {
      Dictionary* frame = stack.last();
      stack.decrement();
      frame->resetForReuse();
   }

   U32 getStackDepth() const { return stack.size(); }
   /// The innermost frame; null at top level.
   Dictionary* getCurrentFrame() { return stack.empty() ? nullptr : stack.last(); }

private:
   Vector<Dictionary*> callFrames;
   void addCallFrames(U32 count);
};

/// Entries of emptied tables kept for reuse (frames come and go with every
/// script call).  A kept entry holds the empty text, in a small buffer of its
/// own when it had one.  The runtime keeps them longer than the frames that
/// feed them.
struct DictionarySpares
{
   static constexpr std::size_t Max = 1024;
   static constexpr U32 MaxKeptBuffer = 64;
   std::vector<Dictionary::Entry*> entries;
   DictionarySpares() = default;
   DictionarySpares(const DictionarySpares&) = delete;
   DictionarySpares& operator=(const DictionarySpares&) = delete;
   ~DictionarySpares();
};

__attribute__((always_inline)) inline void Dictionary::releaseUnlinkedSlots()
{
   // Only a large buffer needs giving back: when none was made since the
   // slots began, the entries stay as they are (an entry's unlinked flag is
   // read only while a slot points at it, and beginSlots empties the slots).
   if (Entry::sLargeBuffers != mLargeBuffersAtBegin)
   {
      // (In locals: the entries' stores could otherwise change them, as far
      // as the compiler knows.)
      Entry** const list = slots;
      const U32 count = slotCount;
      for (U32 i = 0; i < count; i++)
      {
         Entry* entry = list[i];
         if (entry && entry->unlinked)
            idleSlotEntry(entry);
      }
   }
   // (No selected variable, null, is outside the store.)
   if (exprState && isInSlotStore(exprState->currentVariable))
      exprState->currentVariable = nullptr;
   mUnlinkedSlots = false;
}

/// `$Con::warnUndefinedVariables`: warn when a script reads a variable that does not exist.
extern bool gWarnUndefinedVariables;

namespace Con
{
   /// The bucket hash of interned names: the pointer shifted right by 2.
   inline U32 hashPointer(const void* ptr) { return U32(uintptr_t(ptr) >> 2); }

   /// Next completion candidate `c` for `prevText`: true when `candidate`
   /// starts with the first baseLen characters of prevText (ignoring case) and
   /// is a better next step than `best` in the given direction.  Shared by the
   /// variable and the function completions.
   bool isBetterCompletion(const char* candidate, const char* best, const char* prevText, S32 baseLen, bool forward);
}
