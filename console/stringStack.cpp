// stringStack.cpp -- the interpreter's text and value stacks and the defined forms of undefined number conversions.
#include "console/stringStack.h"

#include "console/compiler.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cmath>
#include <cfloat>
#include <cstdlib>

// Keeps script texts end to end in one growing buffer, and integers and floats in two arrays of
// their own. The current text begins at mStart and is mLen long; advancing saves its start and
// opens an empty text behind it, and rewinding joins, cuts or compares the two. Frames mark where
// a call's arguments begin in the saved starts, and entry marks put the state back after a nested
// run. mStartNumbers runs parallel to mStartStack, so both must be pushed, popped and cut
// together.
StringStack gStringStack;
ValueStacks gValueStacks;

namespace
{
   constexpr U32 InitialTextBuffer = 8192 + 2048;
   constexpr U32 GrowMargin = 2048;
}

StringStack::StringStack()
{
   mBufferSize = InitialTextBuffer;
   mBuffer = static_cast<char*>(std::malloc(mBufferSize));
   mBuffer[0] = 0;
   mStartStack.reserve(1024);
   mStartNumbers.reserve(1024);
   mFrames.reserve(1024);
}

StringStack::~StringStack()
{
   releaseRetired();
   std::free(mBuffer);
}

void StringStack::grow(U64 size)
{
   // From 10240 bytes, a request for 10241 becomes 12289 with the margin and then 20480, since the
   // doubled size is larger.
   U64 newSize = size + GrowMargin;
   if (newSize < U64(mBufferSize) * 2)
      newSize = U64(mBufferSize) * 2;
   if (newSize > 0xFFFFFFF0u)
      newSize = 0xFFFFFFF0u;   // beyond this the process is out of memory anyway
   char* bigger = static_cast<char*>(std::malloc(newSize));
   if (!bigger)
      std::abort();
   std::memcpy(bigger, mBuffer, mBufferSize);
   // Texts in the old buffer may still be in use (arguments of a running
   // callback): keep it until no script runs.
   mRetired.push_back(mBuffer);
   mBuffer = bigger;
   mBufferSize = U32(newSize);
}

// Call this only when no argument or return pointer into an older buffer is still used.
void StringStack::releaseRetired()
{
   for (char* b : mRetired)
      std::free(b);
   mRetired.clear();
}

void StringStack::setText(const char* text, U32 length)
{
   if (!text)
   {
      text = "";
      length = 0;
   }
   // The text may lie in the buffer: find it again after a move.
   const char* oldBase = mBuffer;
   bool inside = text >= mBuffer && text < mBuffer + mBufferSize;
   U64 offset = inside ? U64(text - mBuffer) : 0;
   ensure(U64(mStart) + length + 1);
   if (inside)
      text = mBuffer + offset;
   (void)oldBase;
   std::memmove(mBuffer + mStart, text, length);
   mBuffer[mStart + length] = 0;
   mLen = length;
   mNumber = NoNumber;
}

void StringStack::setText(const char* text)
{
   setText(text, text ? U32(std::strlen(text)) : 0);
}

void StringStack::setIntText(S64 value)
{
   ensure(U64(mStart) + 16);
   mLen = scriptFormatInt(mBuffer + mStart, 16, S32(value));
   mNumber = S32(value);
}

void StringStack::setFloatText(F64 value)
{
   ensure(U64(mStart) + 40);
   // Whole numbers below 1e6 print in full: the text reads back as them.
   if (value > -1e6 && value < 1e6)
   {
      S32 whole = S32(value);
      // 5.0 becomes "5" and keeps its number. -0.0 also compares equal to 0 but would lose its
      // sign, so it goes to the float format.
      if (F64(whole) == value && !(whole == 0 && std::signbit(value)))
      {
         setIntText(whole);
         return;
      }
   }
   scriptFormatFloat(mBuffer + mStart, 40, value);
   mLen = U32(std::strlen(mBuffer + mStart));
   mNumber = NoNumber;
}

// Leaves no terminator between the texts: from start 10 and length 3 the new text starts at 13,
// and its first byte takes the place of the old terminator. A later rewind therefore joins them
// without a copy.
void StringStack::advance()
{
   mStartStack.push_back(mStart);
   mStartNumbers.push_back(mNumber);
   mNumber = NoNumber;
   mStart += mLen;
   mLen = 0;
   ensure(U64(mStart) + 1);
   mBuffer[mStart] = 0;
}

void StringStack::advanceChar(char c)
{
   ensure(U64(mStart) + mLen + 2);
   mBuffer[mStart + mLen] = c;
   mStartStack.push_back(mStart);
   // A nul leaves the older text unchanged, so its number still holds; any other character becomes
   // part of that text and the number is dropped.
   mStartNumbers.push_back(c ? NoNumber : mNumber);
   mNumber = NoNumber;
   mStart += mLen + 1;
   mLen = 0;
   mBuffer[mStart] = 0;
}

void StringStack::rewind()
{
   if (mStartStack.empty())
      return;
   U32 end = mStart + mLen;
   mStart = mStartStack.back();
   mStartStack.pop_back();
   mStartNumbers.pop_back();
   mLen = end - mStart;
   mNumber = NoNumber;
}

void StringStack::rewindTerminate()
{
   if (mStartStack.empty())
      return;
   // The newer text is dropped by ending the older one where it began; an older text closed with a
   // nul ends earlier still.
   mBuffer[mStart] = 0;
   U32 newer = mStart;
   mStart = mStartStack.back();
   mStartStack.pop_back();
   mNumber = mStartNumbers.back();
   mStartNumbers.pop_back();
   mLen = U32(std::strlen(mBuffer + mStart));
   if (mLen > newer - mStart)
   {
      mLen = newer - mStart;
      mNumber = NoNumber;
   }
}

bool StringStack::compare()
{
   if (mStartStack.empty())
      return false;
   U32 saved = mStartStack.back();
   mStartStack.pop_back();
   mStartNumbers.pop_back();
   mNumber = NoNumber;
   // Ignores case and reads up to a nul, so the older text must have been closed with
   // advanceChar(0).
   bool equal = !Platform::stricmp(mBuffer + saved, mBuffer + mStart);
   mStart = saved;
   mLen = 0;
   mBuffer[mStart] = 0;
   return equal;
}

void StringStack::pushFrame()
{
   mFrames.push_back(U32(mStartStack.size()));
   mStartStack.push_back(mStart);
   mStartNumbers.push_back(NoNumber);
   mNumber = NoNumber;
   mStart += ReturnReserve;
   mLen = 0;
   ensure(U64(mStart) + 1);
   mBuffer[mStart] = 0;
}

void StringStack::popFrame()
{
   if (mFrames.empty())
      return;
   U32 depth = mFrames.back();
   mFrames.pop_back();
   if (depth < mStartStack.size())
   {
      mStart = mStartStack[depth];
      mStartStack.resize(depth);
      mStartNumbers.resize(depth);
   }
   mLen = 0;
   mNumber = NoNumber;
   mBuffer[mStart] = 0;
}

U32 StringStack::getArgs(StringTableEntry name, const char* argv[MaxArgs + 1], S64* numbers)
{
   argv[0] = name ? name : "";
   if (numbers)
      numbers[0] = NoNumber;
   // With 3 as the frame's mark, entry 3 is the base and entries 4 and 5 are two arguments, giving
   // argc 3 with the name.
   U32 argc = 1;
   if (mFrames.empty())
      return argc;
   // The frame's first saved start is its base; the argument texts follow.
   for (std::size_t i = mFrames.back() + 1; i < mStartStack.size() && argc <= MaxArgs; i++)
   {
      if (numbers)
         numbers[argc] = mStartNumbers[i];
      argv[argc++] = mBuffer + mStartStack[i];
   }
   return argc;
}

StringTableEntry StringStack::internCurrent() const
{
   return StringTable::insert(mBuffer + mStart);
}

char* StringStack::allocReturnBuffer(U32 size)
{
   // Return buffers queue behind the current text: with start 100 and length 5, 20 bytes are given
   // at 106 and the next request lands at 127.
   U64 at = U64(mStart) + mLen + 1 + mFunctionOffset;
   ensure(at + size + 1);
   mFunctionOffset += size + 1;
   return mBuffer + at;
}

char* StringStack::getArgBuffer(U32 size)
{
   return allocReturnBuffer(size);
}

StringStack::EntryMark StringStack::protectForEntry()
{
   // The mark holds offsets and depths, not pointers, so it stays valid when the buffer grows.
   EntryMark mark{ mStart, mLen, mFunctionOffset, mNumber, mStartStack.size(), mFrames.size() };
   // Skips the current text, its terminator and the buffers handed out, so the nested run does not
   // write over them.
   mStart += mLen + 1 + mFunctionOffset;
   mLen = 0;
   mNumber = NoNumber;
   mFunctionOffset = 0;
   ensure(U64(mStart) + 1);
   mBuffer[mStart] = 0;
   return mark;
}

void StringStack::restoreEntry(const EntryMark& mark)
{
   // The result of the nested run stays above the restored start.
   cutBack(mark.startDepth, mark.frameDepth);
   mStart = mark.start;
   mLen = mark.length;
   mNumber = mark.number;
   mFunctionOffset = mark.functionOffset;
}

void StringStack::cutBack(std::size_t startDepth, std::size_t frameDepth)
{
   if (mStartStack.size() > startDepth)
   {
      mStartStack.resize(startDepth);
      mStartNumbers.resize(startDepth);
   }
   if (mFrames.size() > frameDepth)
      mFrames.resize(frameDepth);
}

// ---- Value stacks -------------------------------------------------------------------

ValueStacks::ValueStacks()
{
   mIntCap = 1024;
   mFloatCap = 1024;
   mInts = static_cast<S64*>(std::malloc(sizeof(S64) * mIntCap));
   mFloats = static_cast<F64*>(std::malloc(sizeof(F64) * mFloatCap));
   mInts[0] = 0;
   mFloats[0] = 0;
}

ValueStacks::~ValueStacks()
{
   std::free(mInts);
   std::free(mFloats);
}

void ValueStacks::growInt()
{
   mIntCap *= 2;
   // The array may move, so pointers into it must be fetched again after growth.
   S64* bigger = static_cast<S64*>(std::realloc(mInts, sizeof(S64) * mIntCap));
   if (!bigger)
      std::abort();
   mInts = bigger;
}

void ValueStacks::growFloat()
{
   mFloatCap *= 2;
   F64* bigger = static_cast<F64*>(std::realloc(mFloats, sizeof(F64) * mFloatCap));
   if (!bigger)
      std::abort();
   mFloats = bigger;
}
