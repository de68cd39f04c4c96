// consoleDictionary.cpp -- variable tables, their values and export, and the frame stack of the evaluation state.
#include "console/language/consoleDictionary.h"
#include "console/scriptRuntime.h"

#include "console/language/compiler.h"
#include "console/console.h"
#include "console/consoleInternal.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleTypes.h"
#include "console/language/scriptEval.h"
#include "console/language/scriptScanner.h"
#include "console/language/computedCalls.h"
#include "console/language/viewCalls.h"
#include "core/asciiCase.h"
#include "core/fileStream.h"
#include "core/freeListPool.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Keeps script variables in chained hash tables keyed by the address of their interned name,
   // and turns their values between ints, floats, text and bound program data. A frame may hold
   // entries in its slots that are not yet in the table; by-name work links them in first through
   // linkSlots, so a call that uses just its slots leaves the table alone. Entries freed with a
   // frame go back to its slot store or to a bounded spare list that add draws from. The Con
   // functions put the sigil before a name, intern or look it up, and then work on the global
   // table or the current frame.
   std::vector<Dictionary::Entry*>& spareEntries() { return Script::runtime()->spareEntries.entries; }
}

DictionarySpares::~DictionarySpares()
{
   // The list owns its entries. Each delete goes through Entry's own operator delete to the entry
   // pool, which has to exist still when the spares go at exit.
   for (Dictionary::Entry* e : entries)
      delete e;
}

bool gWarnUndefinedVariables = false;

namespace
{
   // The one empty text every unset variable points at; never written.
   char gEmptyText[1] = {0};

   // Texts longer than this cache 0 for their numbers.
   const U32 MaxNumericTextLength = 255;
}

// ---- Dictionary::Entry --------------------------------------------------------------

namespace
{
   // Never destroyed: entries may outlive any other static (the runtime's
   // spare entries go at exit).  Freeing the last entry releases its blocks.
   using EntryPool = FreeListPool<sizeof(Dictionary::Entry)>;
   EntryPool& entryPool()
   {
      static EntryPool* pool = new EntryPool(256);
      return *pool;
   }
}

void* Dictionary::Entry::operator new(std::size_t size)
{
   (void)size;   // sizeof(Entry): the class is final
   return entryPool().alloc();
}

void Dictionary::Entry::operator delete(void* entry)
{
   entryPool().free(entry);
}

// Hot fields first, and small: a long global array streams its entries.
static_assert(sizeof(Dictionary::Entry) <= 64, "a variable entry grew out of a cache line");

Dictionary::Entry::Entry(StringTableEntry entryName) : sval(gEmptyText), name(entryName)
{
}

Dictionary::Entry::~Entry()
{
   freeString();
}

char* Dictionary::Entry::emptyText()
{
   return gEmptyText;
}

// Leaves the entry pointing at the shared empty text. A bufferLen of 0 marks a text the entry does
// not own, and that test is what keeps gEmptyText from being deleted.
void Dictionary::Entry::freeString()
{
   keepLentText();
   if (bufferLen)
      delete[] sval;
   sval = gEmptyText;
   bufferLen = 0;
   textLength = 0;
   textStamp = 0;
}

S32 Dictionary::Entry::getBoundInt()
{
   // The value travels through the bound type's text form, so the result is whatever atoi reads at
   // the start of that text.
   return Platform::atoi(Con::formatTypedValue(type, dataPtr, 0, nullptr, 0));
}

F32 Dictionary::Entry::getBoundFloat()
{
   return Platform::atof(Con::formatTypedValue(type, dataPtr, 0, nullptr, 0));
}

void Dictionary::Entry::readNumbers()
{
   // (A count's text is told by the reader's own pass over its digits, by
   // scriptCountText's rule.)
   numbers = Platform::atoiAndAtof(sval, ival, fval) ? CountKnown : NumbersKnown;
}

// Text is returned from the entry's own buffer, and a float kept for its text is written out on
// the first read, after which the entry is a plain text one. Ints and floats keep their type and
// are formatted again at each call.
const char* Dictionary::Entry::getStringValue()
{
   if (type == TypeInternalString)
      return sval;
   if (type == TypeInternalFloatText)
   {
      writeFloatText();
      return sval;
   }
   if (type == TypeInternalFloat)
      return Con::formatTypedValue(TypeF32, &fval, 0, nullptr, 0);
   if (type == TypeInternalInt)
      return Con::formatTypedValue(TypeS32, &ival, 0, nullptr, 0);
   return Con::formatTypedValue(type, dataPtr, 0, nullptr, 0);
}

namespace
{
   // setFloatText's text written out: kept apart so that the common case
   // (a number kept as it is) sets up no frame for the copy.
   __attribute__((noinline)) void storeFloatTextWritten(Dictionary::Entry& entry, F64 value)
   {
      char text[40];
      scriptFormatFloat(text, sizeof(text), value);
      entry.setStringValue(text);
   }
}

// A fraction whose numbers can be worked out directly is kept without writing its text. A bound
// variable, with a type of 0 or more, has to take the written path because its type parses text.
void Dictionary::Entry::setFloatTextOtherwise(F64 value)
{
   // The numbers go straight to their fields (a store in a loop waits for
   // them): they are only written when they are worked out.
   if (type < 0 && scriptFractionTextNumbers(value, ival, fval))
      return keepFloatText(value);
   storeFloatTextWritten(*this, value);
}

// The int and float already belong to this text, but setStringValue marks the numbers as pending.
// They are saved, put back and marked known, which spares a parse of the text just written. The
// type becomes plain text.
void Dictionary::Entry::writeFloatText()
{
   char text[40];
   scriptFormatFloat(text, sizeof(text), textSource);
   S32 intValue = ival;
   F32 floatValue = fval;
   setStringValue(text);
   ival = intValue;
   fval = floatValue;
   numbers = NumbersKnown;
}

void Dictionary::Entry::setBoundInt(S32 value)
{
   char text[32];
   Platform::sprintf(text, sizeof(text), "%d", value);
   setStringValue(text);   // parsed by the bound type
}

void Dictionary::Entry::setBoundFloat(F32 value)
{
   char text[32];
   scriptFormatFloat(text, sizeof(text), F64(value));
   setStringValue(text);   // parsed by the bound type
}

void Dictionary::Entry::setStringValue(const char* value)
{
   if (!value)
      value = "";
   namedObject = nullptr;
   // A bound variable stores nothing in the entry's own buffer: the type parses the text straight
   // into the data at dataPtr.
   if (type >= 0)
   {
      const char* argv[1] = {value};
      Con::parseTypedValue(type, dataPtr, 0, 1, argv, nullptr, 0);
      return;
   }
   storeOwnText(value, U32(Platform::strlen(value)));
}

// An unbound variable's text made the len bytes at value (which may lie in
// its own buffer), the terminator written apart.
inline void Dictionary::Entry::storeOwnText(const char* value, U32 len)
{
   type = TypeInternalString;
   keepLentText();
   numbersOfTextLength(len);
   // Room is rounded up to a multiple of 16 with the terminator counted: 15 characters take 16
   // bytes and 16 take 32. Where the buffer is big enough the copy is a memmove, since value may
   // overlap sval.
   if (len + 1 > bufferLen)
      replaceBuffer(((len + 16) / 16) * 16, value, len);
   else
      std::memmove(sval, value, len);
   // Written after the copy, because a value inside this buffer could lose a byte to the
   // terminator. The length is also set only now, as replaceBuffer clears it through freeString.
   sval[len] = 0;
   textLength = len;
   textStamp = 0;
}

void Dictionary::Entry::setTextOtherwise(const char* value, U32 len)
{
   if (type >= 0)
   {
      // The len bytes need not be followed by a terminator, and the type's parser takes a
      // terminated text, so a copy is made.
      const std::string text(value, len);
      setStringValue(text.c_str());
      return;
   }
   namedObject = nullptr;
   storeOwnText(value, len);
}

// Extends sval in place and leaves the type as it is, so the entry must already hold plain text.
// The added bytes must not lie in this entry's buffer, which may be freed before they are copied.
void Dictionary::Entry::appendText(const char* more, U32 length)
{
   namedObject = nullptr;
   // Kept in a local because replaceBuffer clears textLength before the new bytes are placed.
   const U32 old = textLength;
   const U32 len = old + length;
   // A lent buffer's bytes never change: the text moves to a new one.
   if (len + 1 > bufferLen || bufferLent())
   {
      // Doubling keeps a text built by many small appends from being copied at each one. With a
      // buffer of 32 bytes and 30 characters in it, adding 5 needs 36 bytes and gets 64. If
      // doubling would pass the limit below, just the needed size is taken.
      U64 room = U64(len) + 1 > U64(bufferLen) * 2 ? U64(len) + 1 : U64(bufferLen) * 2;
      if (room > 0xFFFFFF00u)
         room = U64(len) + 1;
      replaceBuffer(U32((room + 15) / 16 * 16), sval, old);
   }
   std::memcpy(sval + old, more, length);
   sval[len] = 0;
   textLength = len;
   textStamp = 0;
   numbersOfTextLength(len);
}

void Dictionary::Entry::numbersOfTextLength(U32 len)
{
   // (The state from the comparison itself: a text built by appends pays
   // no more for it than a flag.)
   static_assert(NumbersKnown == 0 && NumbersPending == 1, "false and true");
   // The comparison yields the state itself: 255 characters give true, which is NumbersPending,
   // and 256 give false, which is NumbersKnown with both numbers set to 0 below.
   numbers = NumberState(len < MaxNumericTextLength + 1);
   if (numbers == NumbersKnown)
   {
      ival = 0;
      fval = 0;
   }
}

// Copies only keepBytes and writes no terminator. freeString resets the length and the stamp on
// the way, so the caller has to set the terminator and textLength afterwards.
void Dictionary::Entry::replaceBuffer(U32 newLen, const char* keep, U32 keepBytes)
{
   // keep may lie in the old buffer: copy before freeing.
   char* buffer = new char[newLen];
   if (newLen > MaxIdleBuffer)
      sLargeBuffers++;
   std::memcpy(buffer, keep, keepBytes);
   freeString();
   sval = buffer;
   bufferLen = newLen;
}

// ---- Dictionary -----------------------------------------------------------------------

void Dictionary::recycleEntry(Entry* entry)
{
   if (spareEntries().size() >= DictionarySpares::Max)
   {
      delete entry;
      return;
   }
   // A small buffer stays with the spare entry for its next variable. A larger one is freed here,
   // so that a full spare list cannot hold on to long texts.
   if (entry->bufferLen > DictionarySpares::MaxKeptBuffer)
      entry->freeString();
   entry->clearValue();
   spareEntries().push_back(entry);
}

Dictionary::Dictionary(ScriptEvalState* state) : exprState(state)
{
   hashTable = new HashTableData;
   hashTable->owner = this;
   hashTable->size = InitialBucketCount;
   hashTable->count = 0;
   hashTable->data = new Entry*[InitialBucketCount]();
}

// Shares the other frame's table itself, so a variable set through either frame is seen by both.
// The table still belongs to its first owner, which must outlive this frame.
Dictionary::Dictionary(ScriptEvalState* state, Dictionary* ref) : hashTable(ref->hashTable), exprState(state)
{
   scopeName = ref->scopeName;
   scopeNamespace = ref->scopeNamespace;
   code = ref->code;
   ip = ref->ip;
}

Dictionary::~Dictionary()
{
   // Even a frame sharing another's table: a new frame may take its address.
   if (isGlobals())
      sGlobalRemovals++;
   else
      sFrameRemovals++;
   // Entries are retired before the arrays go, because chains in the table may run through entries
   // that lie in mSlotStore. A frame that shares a table leaves it untouched and drops only its
   // own slots.
   if (ownsTable())
   {
      freeEntries();
      delete[] hashTable->data;
      delete hashTable;
   }
   delete[] slots;
   delete[] mSlotStore;
}

// Doubles from 16, or from the present capacity, until count fits: 40 slots from a fresh frame
// give 64. Old slots and store entries are deleted, not carried over, so nothing may refer to them
// by then. The new slot pointers start unset and must be filled before slotCount covers them.
void Dictionary::growSlots(U32 count)
{
   U32 capacity = mSlotCapacity ? mSlotCapacity : 16;
   while (capacity < count)
      capacity *= 2;
   delete[] slots;
   delete[] mSlotStore;
   slots = new Entry*[capacity];
   mSlotStore = new Entry[capacity];
   mSlotCapacity = capacity;
   mSlotStoreBytes = sizeof(Entry) * std::uintptr_t(capacity);
}

// Does not look for an entry of the same name; the caller must know there is none. The count goes
// up first, so the table grows before the bucket is worked out: with 15 buckets, the 31st entry
// makes it grow to 59 and is then placed by the new size.
void Dictionary::linkEntry(Entry* entry)
{
   hashTable->count++;
   if (hashTable->count > hashTable->size * 2)
      grow();
   U32 index = Con::hashPointer(entry->name) % U32(hashTable->size);
   entry->nextEntry = hashTable->data[index];
   hashTable->data[index] = entry;
   // One bit for each of the first 64 buckets; a shift by 64 or more would be undefined. Removing
   // an entry leaves its bit set, which costs no more than a look at an empty bucket in
   // freeEntries.
   if (index < 64)
      hashTable->usedBuckets |= U64(1) << index;
}

// Works on the table's owner, since that frame's slots hold the waiting entries even when a
// sharing frame asks. Clearing each entry's unlinked flag means that an entry held by two slots is
// linked once.
void Dictionary::linkSlots() const
{
   Dictionary* owner = hashTable->owner;
   if (!owner->mUnlinkedSlots)
      return;
   owner->mUnlinkedSlots = false;
   for (U32 i = 0; i < owner->slotCount; i++)
   {
      Entry* entry = owner->slots[i];
      if (entry && entry->unlinked)
      {
         entry->unlinked = false;
         owner->linkEntry(entry);
      }
   }
}

S32 Dictionary::getCount() const
{
   linkSlots();
   return hashTable->count;
}

U32 Dictionary::sGlobalRemovals = 0;
U32 Dictionary::sFrameRemovals = 0;
U64 Dictionary::Entry::sLargeBuffers = 0;

bool Dictionary::isGlobals() const
{
   return exprState && this == &exprState->globalVars;
}

void Dictionary::freeEntries()
{
   if (isGlobals())
      sGlobalRemovals++;
   // Slot store entries stay where they are.
   auto retire = [this](Entry* entry) {
      // The evaluation state may still point at this entry, which is about to be emptied or
      // deleted.
      if (exprState && exprState->currentVariable == entry)
         exprState->currentVariable = nullptr;
      if (isInSlotStore(entry))
         idleSlotEntry(entry);
      else
         recycleEntry(entry);
   };
   // These entries are in no chain, so the walk over the buckets below would miss them.
   if (mUnlinkedSlots)
      releaseUnlinkedSlots();
   slotCount = 0;
   if (!hashTable->count)
      return;   // nothing in the table: a call that used only its slots
   if (!isGlobals())
      sFrameRemovals++;
   auto freeBucket = [this, &retire](S32 i) {
      Entry* walk = hashTable->data[i];
      while (walk)
      {
         // Read before retire, which may delete the entry.
         Entry* next = walk->nextEntry;
         retire(walk);
         walk = next;
      }
      hashTable->data[i] = nullptr;
   };
   if (hashTable->size <= 64)
   {
      // Visits only buckets that were used, lowest first: with bits 3 and 10 set, it frees bucket
      // 3, clears that bit, then frees bucket 10. The mask covers just 64 buckets, so a larger
      // table is scanned whole.
      for (U64 used = hashTable->usedBuckets; used; used &= used - 1)
         freeBucket(S32(__builtin_ctzll(used)));
   }
   else
   {
      for (S32 i = 0; i < hashTable->size; ++i)
         freeBucket(i);
   }
   hashTable->usedBuckets = 0;
   hashTable->count = 0;
}

void Dictionary::reset()
{
   // Must come first: it walks the old buckets by the old size. It also leaves count and
   // usedBuckets at 0, so that only the array and its size remain to be replaced.
   freeEntries();
   if (hashTable->size != InitialBucketCount)
   {
      delete[] hashTable->data;
      hashTable->size = InitialBucketCount;
      hashTable->data = new Entry*[InitialBucketCount]();
   }
}

Dictionary::Entry* Dictionary::lookup(StringTableEntry name)
{
   // Most look-ups come from frames with no slot entries waiting: no call.
   if (hashTable->owner->mUnlinkedSlots)
      linkSlots();
   return lookupInTable(name);
}

Dictionary::Entry* Dictionary::lookupInTable(StringTableEntry name)
{
   // Names are compared by address, so the caller must pass an interned name; an equal text at
   // another address is not found.
   Entry* walk = hashTable->data[Con::hashPointer(name) % U32(hashTable->size)];
   for (; walk; walk = walk->nextEntry)
      if (walk->name == name)
         return walk;
   return nullptr;
}

void Dictionary::grow()
{
   // For example, 59 buckets become 235. Entries are relinked and not copied, so pointers to them
   // stay good across a grow.
   S32 newSize = hashTable->size * 4 - 1;
   Entry** newData = new Entry*[newSize]();
   U64 used = 0;
   for (S32 i = 0; i < hashTable->size; ++i)
   {
      Entry* walk = hashTable->data[i];
      while (walk)
      {
         // Saved because nextEntry is overwritten when the entry joins its new chain.
         Entry* next = walk->nextEntry;
         U32 index = Con::hashPointer(walk->name) % U32(newSize);
         walk->nextEntry = newData[index];
         newData[index] = walk;
         if (index < 64)
            used |= U64(1) << index;
         walk = next;
      }
   }
   hashTable->usedBuckets = used;
   delete[] hashTable->data;
   hashTable->data = newData;
   hashTable->size = newSize;
}

Dictionary::Entry* Dictionary::add(StringTableEntry name)
{
   if (Entry* found = lookup(name))
      return found;

   Entry* entry;
   // A spare entry was cleared by recycleEntry when it was put aside, so it needs only its new
   // name.
   if (!spareEntries().empty())
   {
      entry = spareEntries().back();
      spareEntries().pop_back();
      entry->name = name;
   }
   else
      entry = new Entry(name);
   linkEntry(entry);
   return entry;
}

void Dictionary::remove(Entry* entry)
{
   if (isGlobals())
      sGlobalRemovals++;
   else
      sFrameRemovals++;
   // An entry that waits in a slot is in no chain yet; without this the search below would not
   // find it and would return.
   linkSlots();
   // Walks the links and not the entries, so that the first entry of a bucket is unlinked the same
   // way as a later one.
   Entry** walk = &hashTable->data[Con::hashPointer(entry->name) % U32(hashTable->size)];
   while (*walk && *walk != entry)
      walk = &(*walk)->nextEntry;
   if (!*walk)
      return;
   *walk = entry->nextEntry;
   if (exprState && exprState->currentVariable == entry)
      exprState->currentVariable = nullptr;
   Dictionary* owner = hashTable->owner;
   auto forgetInSlots = [entry](Dictionary* frame) {
      for (U32 i = 0; i < frame->slotCount; i++)
         if (frame->slots[i] == entry)
            frame->slots[i] = nullptr;
   };
   forgetInSlots(owner);
   // Text run in this frame from elsewhere (eval, exec) may hold the entry
   // in the slots of its reference frame.
   if (exprState)
      for (Dictionary* frame : exprState->stack)
         if (frame != owner && frame->hashTable == hashTable)
            forgetInSlots(frame);
   hashTable->count--;
   // A slot store entry is part of an array and cannot be deleted by itself; its text is freed and
   // its place stays.
   if (owner->isInSlotStore(entry))
   {
      entry->nextEntry = nullptr;
      entry->freeString();
      return;
   }
   delete entry;
}

// Reading does not create the variable. With valid given, the caller can tell an unset variable
// from one that holds an empty text.
const char* Dictionary::getVariable(StringTableEntry name, bool* valid)
{
   if (Entry* entry = lookup(name))
   {
      if (valid)
         *valid = true;
      return entry->getStringValue();
   }
   if (valid)
      *valid = false;
   if (gWarnUndefinedVariables)
      Con::warnf(" *** Accessed undefined variable '%s'", name);
   return "";
}

void Dictionary::setVariable(StringTableEntry name, const char* value)
{
   add(name)->setStringValue(value ? value : "");
}

Dictionary::Entry* Dictionary::addVariable(const char* name, S32 type, void* dataPtr)
{
   const char* full = name;
   if (name[0] != '$')
      full = Con::prependDollar(name);
   AssertISV(type >= 0 && type < Entry::MaxBoundType, "Dictionary::addVariable: console type id out of range");
   Entry* entry = add(StringTable::insert(full));
   // A binding made again keeps its flags.
   U32 flags = entry->type >= 0 ? entry->bindingFlags : 0;
   // An earlier script value is dropped here and not handed to the bound data, which keeps the
   // value it has.
   entry->freeString();
   entry->bindingFlags = flags;
   entry->type = S16(type);
   entry->dataPtr = dataPtr;
   return entry;
}

void Dictionary::getEntries(Vector<Entry*>& out) const
{
   linkSlots();
   for (S32 i = 0; i < hashTable->size; ++i)
      for (Entry* walk = hashTable->data[i]; walk; walk = walk->nextEntry)
         out.pushBack(walk);
}

void Dictionary::deleteVariables(const char* pattern)
{
   // Gathered first, because remove unlinks and may delete entries, which would break a walk along
   // the chains.
   Vector<Entry*> all;
   getEntries(all);
   for (Entry* entry : all)
      if (WildcardMatch::matches(pattern, entry->name, false))
         remove(entry);
}

void Dictionary::exportVariables(const char* pattern, const char* fileName, bool append)
{
   Vector<Entry*> sorted;
   {
      Vector<Entry*> all;
      getEntries(all);
      for (Entry* entry : all)
         if (!entry->isSecret() && !(entry->isOptional() && !*entry->getStringValue()) &&
             WildcardMatch::matches(pattern, entry->name, false))
            sorted.pushBack(entry);
   }
   // Sorted by name ignoring case, so the output does not follow the layout of the buckets.
   std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
      return Platform::stricmp(a->name, b->name) < 0;
   });

   FileStream stream;
   if (fileName)
   {
      // Through the resource tree, so that the file is found (exec, isFile)
      // in the same run, and as a save that a failure cannot cut.
      if (!ResourceManager::openSave(stream, fileName, append ? FileStream::WriteAppend : FileStream::Write))
      {
         Con::errorf("Unable to open file '%s for writing.", fileName);
         return;
      }
   }
   const char* lineEnd = fileName ? "\r\n" : "";

   // Lines are sized to their values: a long text is written whole.
   Vector<char> line;
   Vector<char> escaped;
   for (Entry* entry : sorted)
   {
      // Ints and floats are written bare, as in $a = 5; while other kinds, bound ones included,
      // are written quoted and escaped, as in $a = "5";
      if (entry->type == Entry::TypeInternalInt)
      {
         // The 48 bytes beyond the name are ample: 3 for the equals sign and its spaces, up to 11
         // for -2147483648, 1 for the semicolon, 2 for the line end and 1 for the terminator make
         // 18.
         line.setSize(U32(Platform::strlen(entry->name)) + 48);
         Platform::sprintf(line.address(), line.size(), "%s = %d;%s", entry->name, entry->ival, lineEnd);
      }
      else if (entry->type == Entry::TypeInternalFloat)
      {
         char number[16];
         scriptFormatFloat(number, sizeof(number), entry->fval);
         line.setSize(U32(Platform::strlen(entry->name)) + 48);
         Platform::sprintf(line.address(), line.size(), "%s = %s;%s", entry->name, number, lineEnd);
      }
      else
      {
         const char* value = entry->getStringValue();
         // Lets each character grow to four when escaped, plus a terminator: a value of 10
         // characters gets 41 bytes.
         escaped.setSize(U32(Platform::strlen(value)) * 4 + 1);
         Con::expandEscape(escaped.address(), value);
         line.setSize(U32(Platform::strlen(entry->name)) + U32(Platform::strlen(escaped.address())) + 16);
         Platform::sprintf(line.address(), line.size(), "%s = \"%s\";%s", entry->name, escaped.address(), lineEnd);
      }
      if (fileName)
         stream.write(U32(Platform::strlen(line.address())), line.address());
      else
         Con::printf("%s", line.address());
   }
   if (fileName)
      stream.finish();
}

const char* Dictionary::tabComplete(const char* prevText, S32 baseLen, bool forward)
{
   const char* best = nullptr;
   linkSlots();
   for (S32 i = 0; i < hashTable->size; ++i)
      for (Entry* walk = hashTable->data[i]; walk; walk = walk->nextEntry)
         if (Con::isBetterCompletion(walk->name, best, prevText, baseLen, forward))
            best = walk->name;
   return best;
}

namespace Con
{
   // Tells whether candidate beats the best so far, so that one pass in any order finds the next
   // name. With $ab, $ac and $ad and the prefix $a, going forward from $ab picks $ac, going
   // backward from $ac picks $ab, and going backward from $a alone picks $ad.
   bool isBetterCompletion(const char* candidate, const char* best, const char* prevText, S32 baseLen, bool forward)
   {
      if (Platform::strnicmp(candidate, prevText, dsize_t(baseLen)) != 0)
         return false;
      if (forward)
      {
         // The smallest candidate greater than the current word.
         if (Platform::stricmp(candidate, prevText) <= 0)
            return false;
         return !best || Platform::stricmp(candidate, best) < 0;
      }
      // Backward: the greatest candidate smaller than the current word; while
      // the word is no longer than the prefix, the greatest one overall.
      if (S32(Platform::strlen(prevText)) > baseLen && Platform::stricmp(candidate, prevText) >= 0)
         return false;
      return !best || Platform::stricmp(candidate, best) > 0;
   }
}

// ---- ScriptEvalState --------------------------------------------------------------------

ScriptEvalState::ScriptEvalState() : globalVars(this)
{
}

ScriptEvalState::~ScriptEvalState()
{
   // Goes from the top down, so a frame that shares a table is popped before the frame below it
   // that owns the table.
   while (!stack.empty())
   {
      // Call frames still in use are deleted with the others below.
      Dictionary* frame = stack.last();
      bool callFrame = false;
      for (U32 i = 0; i < callFrames.size() && !callFrame; ++i)
         callFrame = callFrames[i] == frame;
      if (callFrame)
         stack.decrement();
      else
         popFrame();
   }
   for (U32 i = 0; i < framePool.size(); ++i)
      delete framePool[i];
   for (U32 i = 0; i < callFrames.size(); ++i)
      delete callFrames[i];
}

void ScriptEvalState::addCallFrames(U32 count)
{
   // Frames are held by pointer, so their addresses stay the same when the list grows. A smaller
   // count than before removes none.
   while (callFrames.size() < count)
      callFrames.pushBack(new Dictionary(this));
}

void ScriptEvalState::pushFrameRef(S32 index)
{
   // An index outside the stack pushes nothing and reports nothing, so the caller must not pop a
   // frame for it.
   if (index < 0 || U32(index) >= stack.size())
      return;
   stack.pushBack(new Dictionary(this, stack[U32(index)]));
}

// ---- The Con:: variable interface ---------------------------------------------------------

namespace
{
   /// "sigil + name" unless the name already starts with the sigil.
   const char* prependSigil(char sigil, const char* name)
   {
      if (!name)
         name = "";
      if (name[0] == sigil)
         return name;
      // The text built here lasts until the next name is built on the same thread; callers intern
      // it or use it at once. A name that already has its sigil is returned as it came.
      thread_local Vector<char> buffer;
      U32 len = U32(Platform::strlen(name));
      buffer.setSize(len + 2);
      buffer[0] = sigil;
      std::memcpy(buffer.address() + 1, name, len + 1);
      return buffer.address();
   }
}

namespace Con
{
   const char* getObjectFieldPath(const char* path)
   {
      // Split at '.'; a path of one part names no field.
      Vector<char> copy;
      U32 len = U32(Platform::strlen(path));
      copy.setSize(len + 1);
      std::memcpy(copy.address(), path, len + 1);
      char* part = copy.address();
      char* dot = Platform::strchr(part, '.');
      if (!dot)
         return "";
      *dot = 0;
      SimObject* object = ScriptEval::findObject(part);
      std::string value;
      // For "unit.target.name" it finds unit, reads its field target, takes that text as the next
      // object and returns that object's field name. If an object on the way is not found, the
      // loop ends and the result is empty.
      for (part = dot + 1; object; part = dot + 1)
      {
         dot = Platform::strchr(part, '.');
         if (dot)
            *dot = 0;
         value = ScriptEval::getObjectField(object, StringTable::insert(part), nullptr);
         // value is a local string, so its text is copied to the return buffer before it goes.
         if (!dot)
            return copyToReturnBuffer(value.c_str());
         object = ScriptEval::findObject(value.c_str());
      }
      return "";
   }

   const char* prependDollar(const char* name)
   {
      return prependSigil('$', name);
   }

   const char* prependPercent(const char* name)
   {
      return prependSigil('%', name);
   }

   void setVariable(const char* name, const char* value)
   {
      Script::runtime()->eval.globalVars.setVariable(StringTable::insert(prependDollar(name)), value);
   }

   void setBoolVariable(const char* name, bool value)
   {
      setVariable(name, value ? "1" : "0");
   }

   void setIntVariable(const char* name, S32 value)
   {
      char text[32];
      Platform::sprintf(text, sizeof(text), "%d", value);
      setVariable(name, text);
   }

   void setFloatVariable(const char* name, F32 value)
   {
      char text[32];
      scriptFormatFloat(text, sizeof(text), F64(value));
      setVariable(name, text);
   }

   const char* getVariable(const char* name)
   {
      if (!name)
         return "";
      // A dotted name is read as an object's field unless it starts with $ or is the name of a
      // function; the rest are global variables.
      if (name[0] == '$' || !Platform::strchr(name, '.') || isFunction(name))
      {
         const char* full = prependDollar(name);
         // Looked up, not interned: a variable that was never set has no name yet.
         StringTableEntry interned = StringTable::lookup(full);
         if (!interned)
         {
            if (gWarnUndefinedVariables)
               Con::warnf(" *** Accessed undefined variable '%s'", full);
            return "";
         }
         return Script::runtime()->eval.globalVars.getVariable(interned);
      }
      return getObjectFieldPath(name);
   }

   bool getBoolVariable(const char* name, bool def)
   {
      const char* value = getVariable(name);
      // An empty text counts as unset and gives def, whereas "0" is a value and is parsed. The int
      // and float versions follow the same rule.
      return *value ? Platform::atob(value) : def;
   }

   S32 getIntVariable(const char* name, S32 def)
   {
      const char* value = getVariable(name);
      return *value ? Platform::atoi(value) : def;
   }

   F32 getFloatVariable(const char* name, F32 def)
   {
      const char* value = getVariable(name);
      return *value ? Platform::atof(value) : def;
   }

   void setLocalVariable(const char* name, const char* value)
   {
      // With no frame there is nowhere to put a local, and the call does nothing.
      Dictionary* frame = Script::runtime()->eval.getCurrentFrame();
      if (!frame)
         return;
      // (The local may be one a waiting views frame shows, or one a call
      // waiting for its int reads.)
      ViewCalls::keepWaitingTexts();
      // Has to run before the set, since copies made after it would hold the new value.
      ComputedCalls::keepWaitingLocals();
      frame->setVariable(StringTable::insert(prependPercent(name)), value);
   }

   bool addVariable(const char* name, S32 type, void* dataPtr)
   {
      Script::runtime()->eval.globalVars.addVariable(name, type, dataPtr);
      return true;
   }

   bool addSecretVariable(const char* name, S32 type, void* dataPtr)
   {
      // The flag is added to those already there, as addVariable keeps the flags of an earlier
      // binding.
      Script::runtime()->eval.globalVars.addVariable(name, type, dataPtr)->bindingFlags |= Dictionary::Entry::Secret;
      return true;
   }

   bool addOptionalVariable(const char* name, S32 type, void* dataPtr)
   {
      // An optional variable is left out of an export while its text is empty.
      Script::runtime()->eval.globalVars.addVariable(name, type, dataPtr)->bindingFlags |= Dictionary::Entry::Optional;
      return true;
   }

   bool removeVariable(const char* name)
   {
      // Looked up and not inserted, so that trying to remove an unknown name adds nothing to the
      // string table.
      StringTableEntry interned = StringTable::lookup(prependDollar(name));
      Dictionary::Entry* entry = interned ? Script::runtime()->eval.globalVars.lookup(interned) : nullptr;
      if (!entry)
         return false;
      // Only the entry goes: data that a bound variable points at belongs to the program and is
      // not freed.
      Script::runtime()->eval.globalVars.remove(entry);
      return true;
   }
}
