// stringStack.cpp -- the interpreter's text and value stacks and the defined forms of undefined number conversions.
#include "console/language/stringStack.h"

#include "console/consoleOutput.h"
#include "console/language/compiler.h"
#include "console/scriptRuntime.h"
#include "core/outOfMemory.h"
#include "core/shortTextKeys.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

#include <cmath>
#include <cfloat>
#include <cstdlib>


namespace
{
   constexpr U32 InitialTextBuffer = 8192 + 2048;
   constexpr U32 GrowMargin = 2048;
   /// A buffer up to this size is kept as it grew: most games never reach it.
   constexpr U32 ShrinkAbove = 1 << 20;
}

StringStack::StringStack()
{
   mBufferSize = InitialTextBuffer;
   mBuffer = static_cast<char*>(std::malloc(mBufferSize));
   mBuffer[0] = 0;
   mSaved.reserve(1024);
   mFrames.reserve(1024);
}

StringStack::~StringStack()
{
   releaseRetired();
   std::free(mBuffer);
}

bool StringStack::grow(U64 size, bool mayRefuse)
{
   // The fixed small writes granted past the limit stay far below the U32
   // range: they come one statement's worth at a time while the scripts stop.
   constexpr U64 Largest = 0xFFFFFFFFu - GrowMargin;
   U64 ceiling = mSizeLimit;
   if (size > mSizeLimit)
   {
      reportFull(size);
      if (mayRefuse)
         return false;
      if (size > Largest)
         outOfMemory("StringStack", size);
      ceiling = size + GrowMargin;
   }
   U64 newSize = size + GrowMargin;
   if (newSize < U64(mBufferSize) * 2)
      newSize = U64(mBufferSize) * 2;
   if (newSize > ceiling)
      newSize = ceiling;
   char* bigger = static_cast<char*>(std::malloc(newSize));
   if (!bigger)
      outOfMemory("StringStack", newSize);
   std::memcpy(bigger, mBuffer, mBufferSize);
   // Texts in the old buffer may still be in use (arguments of a running
   // callback): keep it until no script runs.
   mRetired.push_back(mBuffer);
   mBuffer = bigger;
   mBufferSize = U32(newSize);
   return true;
}

void StringStack::reportFull(U64 size)
{
   if (!mReportedFull)
      Con::errorf("Script stopped: the string stack would need %llu bytes, more than its limit of %u.",
                  static_cast<unsigned long long>(size), mSizeLimit);
   mReportedFull = true;
   // A run is stopped; with none running there is nothing to stop (the
   // flag would refuse the next run).
   InterpreterState& interpreter = Script::runtime()->interpreter;
   if (interpreter.execDepth)
      interpreter.stopRuns();
}

void StringStack::releaseRetired()
{
   const bool grew = !mRetired.empty();
   for (char* b : mRetired)
      std::free(b);
   mRetired.clear();
   mReportedFull = false;
   // What a run grew the buffer to goes back once no run needs it: all
   // that stays is the last run's result (and any number not yet written).
   const U64 inUse = U64(mStart) + mLen + 1 + mFunctionOffset + NumberTextRoom;
   if (!grew || mBufferSize <= ShrinkAbove || inUse + GrowMargin > mBufferSize / 2)
      return;
   const U64 smaller = inUse + GrowMargin > InitialTextBuffer ? inUse + GrowMargin : InitialTextBuffer;
   if (char* kept = static_cast<char*>(std::realloc(mBuffer, smaller)))
   {
      mBuffer = kept;
      mBufferSize = U32(smaller);
   }
}

namespace
{
   // Copies length bytes (fewer than 16) from text to at, which may overlap
   // it as memmove allows: every byte is read before any is written.  (The
   // short texts of names, words and numbers, without the library call.)
   inline void copyShortText(char* at, const char* text, U32 length)
   {
      using ShortTextKeys::load;
      if (length >= 8)
      {
         const U64 first = load<U64>(text), last = load<U64>(text + length - 8);
         std::memcpy(at, &first, 8);
         std::memcpy(at + length - 8, &last, 8);
      }
      else if (length >= 4)
      {
         const U32 first = load<U32>(text), last = load<U32>(text + length - 4);
         std::memcpy(at, &first, 4);
         std::memcpy(at + length - 4, &last, 4);
      }
      else if (length >= 2)
      {
         const U16 first = load<U16>(text), last = load<U16>(text + length - 2);
         std::memcpy(at, &first, 2);
         std::memcpy(at + length - 2, &last, 2);
      }
      else if (length)
         at[0] = text[0];
   }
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
   if (!ensureText(U64(mStart) + length + 1))
   {
      // Refused: no partial text; the scripts stop.
      text = "";
      length = 0;
      inside = false;
   }
   if (inside)
      text = mBuffer + offset;
   (void)oldBase;
   if (length < 16)
      copyShortText(mBuffer + mStart, text, length);
   else
      std::memmove(mBuffer + mStart, text, length);
   mBuffer[mStart + length] = 0;
   mLen = length;
   mNumber = NoNumber;
   mUnwritten = false;
}

void StringStack::setText(const char* text)
{
   setText(text, text ? U32(std::strlen(text)) : 0);
}

void StringStack::writeNumber()
{
   if (mFloatUnwritten)
   {
      setFractionText(mFloatTextValue);
      return;
   }
   char digits[NumberTextRoom];
   mLen = U32(scriptFormatInt(digits, NumberTextRoom, mNumber));
   ensure(U64(mStart) + mLen + 1);
   std::memcpy(mBuffer + mStart, digits, mLen + 1);
   mUnwritten = false;
}

void StringStack::setFractionText(F64 value)
{
   char digits[40];
   scriptFormatFloat(digits, sizeof(digits), value);
   mLen = U32(std::strlen(digits));
   ensure(U64(mStart) + mLen + 1);
   std::memcpy(mBuffer + mStart, digits, mLen + 1);
   mFloatTextLength = mLen < sizeof(mFloatText) ? mLen : 0;
   std::memcpy(mFloatText, mBuffer + mStart, mFloatTextLength);
   mFloatTextValue = value;
   mNumber = NoNumber;
   mUnwritten = false;
   mFloatUnwritten = false;
}

void StringStack::advance()
{
   if (mUnwritten)
      writeNumber();
   mSaved.pushBack({ mStart, 0, mNumber });
   ensure(U64(mStart) + mLen + 1);
   beginEmptyText(mStart + mLen);
}

void StringStack::advanceChar(char c)
{
   if (mUnwritten)
      writeNumber();
   ensure(U64(mStart) + mLen + 2);
   mBuffer[mStart + mLen] = c;
   mSaved.pushBack({ mStart, 0, c ? NoNumber : mNumber });
   beginEmptyText(mStart + mLen + 1);
}

void StringStack::rewind()
{
   if (mSaved.empty())
      return;
   if (mUnwritten)
      writeNumber();
   U32 end = mStart + mLen;
   mStart = mSaved.last().start;
   mSaved.decrement();
   mLoans.endAbove(U32(mSaved.size()));
   mLen = end - mStart;
   mNumber = NoNumber;
}

void StringStack::rewindTerminate()
{
   if (mSaved.empty())
      return;
   mUnwritten = false;
   mBuffer[mStart] = 0;
   U32 newer = mStart;
   mStart = mSaved.last().start;
   mNumber = isUnwrittenMark(mSaved.last().number) ? NoNumber : mSaved.last().number;
   mSaved.decrement();
   mLoans.endAbove(U32(mSaved.size()));
   mLen = U32(std::strlen(mBuffer + mStart));
   if (mLen > newer - mStart)
   {
      mLen = newer - mStart;
      mNumber = NoNumber;
   }
}

bool StringStack::compare()
{
   if (mSaved.empty())
      return false;
   if (mUnwritten)
      writeNumber();
   U32 saved = mSaved.last().start;
   mSaved.decrement();
   mLoans.endAbove(U32(mSaved.size()));
   mNumber = NoNumber;
   bool equal = !Platform::stricmp(mBuffer + saved, mBuffer + mStart);
   mStart = saved;
   mLen = 0;
   mBuffer[mStart] = 0;
   return equal;
}

void StringStack::writeUnwrittenArgs(U32 keep)
{
   if (mFrames.empty())
      return;
   std::size_t base = mFrames.last().depth;
   for (std::size_t i = base + 1; i < mSaved.size(); i++)
      if (isUnwrittenMark(mSaved[i].number) && !(i - base < 32 && (keep >> (i - base) & 1)))
         writeArgumentDigits(i);
}

void StringStack::writeArgumentDigits(std::size_t index)
{
   mSaved[index].number -= UnwrittenBias;
   scriptFormatInt(mBuffer + mSaved[index].start, NumberTextRoom, mSaved[index].number);
}

StringTableEntry StringStack::internCurrent()
{
   return StringTable::insert(getStringValue());
}

char* StringStack::allocReturnBuffer(U32 size)
{
   if (mUnwritten)
      writeNumber();
   U64 at = U64(mStart) + mLen + 1 + mFunctionOffset;
   if (!ensureText(at + U64(size) + 1))
   {
      // Refused: the caller still gets its bytes, apart, until no script runs.
      char* apart = static_cast<char*>(std::malloc(U64(size) + 1));
      if (!apart)
         outOfMemory("StringStack", U64(size) + 1);
      apart[0] = 0;
      mRetired.push_back(apart);
      return apart;
   }
   mFunctionOffset += size + 1;
   return mBuffer + at;
}

char* StringStack::allocTextResult(U64 length)
{
   if (refusesTextResult(length))
   {
      if (mUnwritten)
         writeNumber();
      reportFull(U64(mStart) + mLen + 1 + mFunctionOffset + length + 1);
      return nullptr;
   }
   return allocReturnBuffer(U32(length + 1));
}

char* StringStack::getArgBuffer(U32 size)
{
   return allocReturnBuffer(size);
}

StringStack::EntryMark StringStack::protectForEntry()
{
   if (mUnwritten)
      writeNumber();
   EntryMark mark{ mStart, mLen, mFunctionOffset, mNumber, mSaved.size(), mFrames.size() };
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
   mUnwritten = false;
   mNumber = mark.number;
   mFunctionOffset = mark.functionOffset;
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
