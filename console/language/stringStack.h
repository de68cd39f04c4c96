// stringStack.h -- the interpreter's text stack with its argument frames, and the int and float value stacks.
//
// Layout of the text buffer during a call, low to high:
//
//   ... caller's saved texts | frame base: 512 bytes reserved | arg1\0 arg2\0 ... | current text ...
//
// The current text is the zero-terminated text at the current start.
// Advancing saves the current start and begins a new text right behind the
// current one (optionally after one character); rewinding drops back so that
// the saved text runs on through the newer one.
//
// Number marks: a text written from a number (setIntText, or setFloatText of
// a whole number that "%g" prints in full) remembers that number, and so does
// an argument pushed from it, so that reading it back as a number, or binding
// it to a parameter, needs no parsing.  A mark always equals what reading the
// text would give; every other change of a text drops its mark.  A fraction
// (setFloatText) is kept as its float, its digits written when first read;
// storing it into a variable hands the variable the float
// (currentFloatSource), not the text.
//
// Lent arguments: an argument may be a variable's long text itself, on loan
// (textLoans.h) while its entry lives; the entry then holds an empty text in
// this buffer, at the start of the room a copy would take, and its loan's
// place.
//
// Invariant: texts handed out (arguments, results, return buffers) stay at
// their address while they are in use.  The buffer grows by moving to a
// bigger one, but the old buffers are only freed when the outermost script
// run has returned, so pointers taken earlier never dangle.
//
// Return buffers lie above the current text, past the function offset of
// those handed out before; a frame keeps the offset it was pushed with and
// popping it gives that offset back.  So a callback's buffers live until its
// argument frame is popped and the caller has copied its result, and a loop
// of calls reuses the same bytes instead of piling results up.
//
// The buffer never grows past its size limit (far below what the U32
// offsets hold): a text or return buffer that would need more is refused,
// with one console message, and the running scripts are stopped.
#pragma once

#include "console/language/compiler.h"
#include "console/language/textLoans.h"
#include "core/vector.h"
#include "platform/platformString.h"
#include "platform/types.h"

#include <cmath>
#include <cstring>
#include <vector>

class StringStack
{
public:
   /// Argument vectors hold the function name and at most this many arguments.
   static constexpr U32 MaxArgs = 20;
   /// Bytes reserved at the base of each argument frame for the call's result.
   static constexpr U32 ReturnReserve = 512;
   /// The most the text buffer holds unless setSizeLimit says otherwise.
   static constexpr U32 DefaultSizeLimit = 1u << 30;

   StringStack();
   ~StringStack();

   const char* getStringValue()
   {
      if (mUnwritten)
         writeNumber();
      return mBuffer + mStart;
   }
   U32 getLength()
   {
      if (mUnwritten)
         writeNumber();
      return mLen;
   }
   /// Where the current text starts, whether its digits are written yet or
   /// not: for telling whether a returned text is the current one.
   /// (A fraction's digits are written first: they are read through it.)
   const char* currentAddress()
   {
      if (mUnwritten && mFloatUnwritten)
         writeNumber();
      return mBuffer + mStart;
   }

   /// When the current text is the last fraction setFloatText wrote (the
   /// same characters, however they got there), that float: a store can
   /// take the text's numbers from it instead of reading the text.
   bool currentFloatSource(F64& value)
   {
      if (mUnwritten && mFloatUnwritten)
      {
         value = mFloatTextValue;
         return true;
      }
      if (mUnwritten || mLen != mFloatTextLength || !mFloatTextLength ||
          std::memcmp(mBuffer + mStart, mFloatText, mLen) != 0)
         return false;
      value = mFloatTextValue;
      return true;
   }

   /// True when the size limit leaves room for the current text with more
   /// bytes before it (a text that a plain run would have built whole here).
   bool roomBefore(U64 more) const { return U64(mStart) + more + mLen + 1 <= mSizeLimit; }
   /// True when the size limit leaves room for a text of length bytes as
   /// the current one (setText would take it).
   bool roomFor(U64 length) const { return U64(mStart) + length + 1 <= mSizeLimit; }

   /// The bytes a rewind would put before the current text: the text the
   /// last advance saved, with the character an advanceChar put after it.
   /// False when no text is saved or the saved one is on loan.
   bool textBelow(const char*& text, U32& length) const
   {
      if (mSaved.empty() || mSaved.last().loan)
         return false;
      text = mBuffer + mSaved.last().start;
      length = mStart - mSaved.last().start;
      return true;
   }

   /// Marks: NoNumber, or the S32 that the text is the "%d" form of.
   static constexpr S64 NoNumber = INT64_MIN;
   /// The mark of the current text.
   S64 getNumber() const { return mNumber; }
   /// True when the current text is a number (getNumber) whose digits are
   /// not written yet.
   bool numberUnwritten() const { return mUnwritten && !mFloatUnwritten; }

   /// Copies text to the current start (null gives "").  The text may lie
   /// anywhere, inside this buffer included.
   void setText(const char* text);
   void setText(const char* text, U32 length);
   /// "%d" of the low 32 bits.  The digits are written when the text is
   /// first read; a caller that only wants the number (getNumber) never
   /// pays for them (nor for their room, taken then).
   void setIntText(S64 value)
   {
      mLen = 0;
      mNumber = S32(value);
      mUnwritten = true;
      mFloatUnwritten = false;
   }
   /// "%g".
   void setFloatText(F64 value)
   {
      // Whole numbers below 1e6 print in full: the text reads back as them.
      S32 whole;
      if (scriptPrintsAsWhole(value, whole))
         setIntText(whole);
      else
      {
         mLen = 0;
         mNumber = NoNumber;
         mUnwritten = true;
         mFloatUnwritten = true;
         mFloatTextValue = value;
         mFloatTextLength = 0;
      }
   }

   void advance();
   /// Appends c (0 ends the saved text) and advances.
   void advanceChar(char c);
   void rewind();
   void rewindTerminate();
   /// Pops, compares the saved and current texts ignoring case, cuts the
   /// saved text to nothing; true when equal.
   bool compare();
   /// Compares the current text with text (lying outside this buffer)
   /// ignoring case and cuts it to nothing, as advanceChar(0), setText(text)
   /// and compare() would; true when equal.
   bool compareCurrentWith(const char* text)
   {
      if (mUnwritten)
         writeNumber();
      bool equal = !Platform::stricmp(mBuffer + mStart, text);
      mNumber = NoNumber;
      mLen = 0;
      mBuffer[mStart] = 0;
      return equal;
   }
   /// compareCurrentWith of a text of length bytes: texts of two lengths
   /// differ without a look at their bytes (ignoring case keeps lengths).
   bool compareCurrentWith(const char* text, U32 length)
   {
      if (mUnwritten)
         writeNumber();
      bool equal = mLen == length && !Platform::stricmp(mBuffer + mStart, text);
      mNumber = NoNumber;
      mLen = 0;
      mBuffer[mStart] = 0;
      return equal;
   }

   void pushFrame();
   void popFrame();
   /// Pushes an argument that is the "%d" text of value, as setIntText and
   /// advanceChar(0) would, but leaves the digits unwritten until getArgs
   /// asks for texts (a script function binds the number itself).
   void pushNumberArgument(S32 value);
   /// Pushes the current text as an argument, as advanceChar(0) does; a
   /// number's digits not written yet stay so (pushNumberArgument).
   void pushCurrentArgument()
   {
      if (numberUnwritten())
         pushNumberArgument(S32(mNumber));
      else
         advanceChar(0);
   }
   /// Pushes an argument that is text (length bytes and a terminator, lying
   /// outside this buffer), as setText and advanceChar(0) would.
   void pushTextArgument(const char* text, U32 length);
   /// Pushes a variable's text (length bytes and a terminator, with its
   /// stamp) as an argument without copying it: lent until the argument's
   /// entry is popped.  False, with nothing pushed, when no loan is to be had.
   /// The loan takes the room a copy would (unwritten), so that what the
   /// stack needs, and what its limit refuses, does not depend on which
   /// arguments went on loan.
   bool pushLentArgument(const char* text, U32 length, U64 stamp)
   {
      if (!ensureText(U64(mStart) + length + 2))
         return false;   // the copy is refused as well
      U32 owner = U32(mSaved.size());
      U32 loan = mLoans.lend(text, length, stamp, owner);
      if (!loan)
         return false;
      mBuffer[mStart] = 0;
      mSaved.pushBack({ mStart, loan, NoNumber });
      beginEmptyText(mStart + length + 1);
      return true;
   }
   /// Fills argv with the function name and the texts of the top frame (at
   /// most MaxArgs; further ones are dropped); returns argc.  With numbers,
   /// also their marks (numbers[0] is NoNumber).  Arguments pushed by
   /// pushNumberArgument at the argv positions of the bits of keep (bit i
   /// for argv[i]; AllUnwritten for every one) keep their digits unwritten
   /// and their argv entries must not be read: only their marks count.
   static constexpr U32 AllUnwritten = ~0u;
   U32 getArgs(StringTableEntry name, const char* argv[MaxArgs + 1], S64* numbers = nullptr, U32 keep = 0);
   /// The variable texts lent to argument frames.
   TextLoans::Table& loans() { return mLoans; }
   /// How many arguments the top frame holds (getArgs takes at most MaxArgs).
   U32 topFrameArgCount() const { return mFrames.empty() ? 0 : U32(mSaved.size() - mFrames.last().depth - 1); }
   /// The top frame's arguments one by one, without a list: the saved index
   /// of the first (valid while topFrameArgCount is not 0), and the text
   /// (its digits may be unwritten: read the mark first) and mark of the
   /// argument at a saved index.
   U32 topFrameFirstArg() const { return mFrames.last().depth + 1; }
   const char* savedText(U32 index) const
   {
      U32 loan = mSaved[index].loan;
      return loan ? mLoans.at(loan - 1).text : mBuffer + mSaved[index].start;
   }
   S64 savedNumber(U32 index) const
   {
      S64 mark = mSaved[index].number;
      return isUnwrittenMark(mark) ? mark - UnwrittenBias : mark;
   }
   /// The bytes from the text at a saved index to the next text (or the
   /// current one): its length plus one for an argument pushed whole.
   U32 savedSpan(U32 index) const
   {
      if (U32 loan = mSaved[index].loan)
         return mLoans.at(loan - 1).length + 1;
      U32 next = index + 1 < mSaved.size() ? mSaved[index + 1].start : mStart;
      return next - mSaved[index].start;
   }
   /// Writes the digits of the top frame's arguments that getArgs left
   /// unwritten: their argv entries become their texts.  Those at the argv
   /// positions of the bits of keep (as getArgs takes them) stay unwritten.
   void writeUnwrittenArgs(U32 keep = 0);
   /// argv[i] of the engine call running on the top frame read as a whole
   /// number, as Platform::atoi reads it: a number argument's mark when
   /// text is that argument's argv entry (its digits may be unwritten,
   /// see NamespaceEntry::mNumberArguments), else the text parsed.
   S32 argumentNumber(U32 i, const char* text) const
   {
      std::size_t index = mFrames.empty() ? 0 : std::size_t(mFrames.last().depth) + i;
      if (i && index && index < mSaved.size() && !mSaved[index].loan && mBuffer + mSaved[index].start == text)
      {
         S64 mark = savedNumber(index);
         if (mark != NoNumber)
            return S32(mark);
      }
      return Platform::atoi(text);
   }

   /// Interns the current text ignoring case.
   StringTableEntry internCurrent();

   /// Room for a callback's result or scratch arguments, above everything in
   /// use: valid until the next script call, and reused once the argument
   /// frame that was on top when it was taken is popped.  Past the size
   /// limit, a block apart that lives until no script runs.
   char* allocReturnBuffer(U32 size);
   char* getArgBuffer(U32 size);
   /// Room for a text result of length bytes and its terminator, as
   /// allocReturnBuffer gives it; null when the text alone would take the
   /// stack past its size limit: then nothing is allocated, the limit is
   /// reported and the scripts stop.
   char* allocTextResult(U64 length);
   /// Whether allocTextResult refuses a text result of length bytes.
   bool refusesTextResult(U64 length) const { return length >= mSizeLimit; }
   void clearFunctionOffset() { mFunctionOffset = 0; }

   /// Moves the current start past every text in use (the current text and
   /// the buffers handed to a callback) so that a nested script run started
   /// from engine code writes nothing over them.  Returns what restoreEntry
   /// needs.
   struct EntryMark
   {
      U32 start, length, functionOffset;
      S64 number;
      std::size_t startDepth, frameDepth;
   };
   EntryMark protectForEntry();
   void restoreEntry(const EntryMark& mark);

   /// Depths of the saved-start and frame stacks, and a way back to them
   /// (a run that stops early leaves nothing of its own behind).
   std::size_t startDepth() const { return mSaved.size(); }
   std::size_t frameDepth() const { return mFrames.size(); }
   void cutBack(std::size_t startDepth, std::size_t frameDepth)
   {
      if (mSaved.size() > startDepth)
      {
         mSaved.decrement(U32(mSaved.size() - startDepth));
         mLoans.endAbove(U32(startDepth));
      }
      if (mFrames.size() > frameDepth)
      {
         mFunctionOffset = mFrames[U32(frameDepth)].functionOffset;
         mFrames.decrement(U32(mFrames.size() - frameDepth));
      }
   }

   /// Gives back the texts saved from depth on (the arguments a views call
   /// took from here, see viewCalls.h) and makes text (length bytes, which
   /// may lie among them) the current one, where the first of them began.
   void dropTextsFor(std::size_t depth, const char* text, U32 length)
   {
      const U32 start = mSaved[U32(depth)].start;
      cutBack(depth, mFrames.size());
      mStart = start;
      setText(text, length);
   }

   /// Frees retired buffers, and gives back the room the runs grew the
   /// buffer to; called when no script runs any more.
   void releaseRetired();

   /// The size of the text buffer: the peak of the runs since no script ran.
   U32 bufferSize() const { return mBufferSize; }
   /// Texts and return buffers that would take the buffer past limit
   /// (at most DefaultSizeLimit) are refused from now on.
   void setSizeLimit(U32 limit) { mSizeLimit = limit < DefaultSizeLimit ? limit : DefaultSizeLimit; }

private:
   /// Room for size bytes, for the fixed small writes (numbers, frames,
   /// separators): granted even past the size limit, which only stops the
   /// scripts then, since they never pile up to more than a run's frames.
   void ensure(U64 size)
   {
      if (size > mBufferSize)
         grow(size, false);
   }
   /// Room for size bytes for a text or return buffer of any length; false
   /// (the limit reported) when that would pass the size limit.
   bool ensureText(U64 size) { return size <= mBufferSize || grow(size, true); }
   bool grow(U64 size, bool mayRefuse);
   /// Says once per outermost run that the stack is full, and stops the scripts.
   void reportFull(U64 size);
   void writeNumber();
   /// Makes an empty current text at start (room for it ensured), with no
   /// mark: how every push and pop leaves the current text.
   void beginEmptyText(U32 start)
   {
      mStart = start;
      mLen = 0;
      mNumber = NoNumber;
      mUnwritten = false;
      mBuffer[start] = 0;
   }
   /// Writes the digits of the argument at a saved index, left unwritten.
   void writeArgumentDigits(std::size_t index);
   /// The length of "%d" of value.
   /// (From the bit length: 1233 / 4096 is just above log10(2), so the
   /// guess is the digits less one, or the digits when the number lies
   /// below that power of ten; every power of ten above 1 is even, so
   /// magnitude | 1 compares alike and gives 0 its digit.)
   __attribute__((always_inline)) static U32 numberTextLength(S32 value)
   {
      static constexpr U32 kPowersOfTen[10] = { 1,      10,      100,      1000,      10000,
                                                100000, 1000000, 10000000, 100000000, 1000000000 };
      const U32 magnitude = (value < 0 ? 0u - U32(value) : U32(value)) | 1;
      const U32 guess = (U32(32 - __builtin_clz(magnitude)) * 1233) >> 12;
      return guess + 1 - (magnitude < kPowersOfTen[guess]) + (value < 0);
   }
   /// A saved mark of an argument whose digits are not written yet.
   static bool isUnwrittenMark(S64 mark) { return mark > S64(INT32_MAX); }
   /// setFloatText of a number that does not print as a whole number.
   void setFractionText(F64 value);

   char* mBuffer = nullptr;
   U32 mBufferSize = 0;
   U32 mStart = 0;
   U32 mLen = 0;
   U32 mFunctionOffset = 0;
   U32 mSizeLimit = DefaultSizeLimit;
   bool mReportedFull = false;
   S64 mNumber = NoNumber;
   /// The current text is "%d" of mNumber with its digits not yet written
   /// (mLen is 0 until they are), or with mFloatUnwritten the "%g" of
   /// mFloatTextValue.
   bool mUnwritten = false;
   bool mFloatUnwritten = false;
   /// The saved starts, innermost last, each with the mark of its text
   /// (NoNumber once it was extended).  An argument whose digits are not
   /// written yet has its mark plus UnwrittenBias (marks lie within the S32
   /// range, these far above it).
   struct Saved
   {
      U32 start;
      /// 1 + the place of the argument's loan (TextLoans::Table::at), 0 for a
      /// text in this buffer.
      U32 loan;
      S64 number;
   };
   Vector<Saved> mSaved;
   static constexpr S64 UnwrittenBias = S64(1) << 33;
   /// Room for "%d" of any S32 and its terminator.  A number's text takes
   /// only its own bytes on the stack, as the same text set whole would.
   static constexpr U32 NumberTextRoom = 12;
   /// The open argument frames, innermost last: the saved-start depth of
   /// each frame's base, and the function offset it was pushed with.
   struct Frame
   {
      U32 depth;
      U32 functionOffset;
   };
   Vector<Frame> mFrames;
   std::vector<char*> mRetired;
   TextLoans::Table mLoans;
   /// The last fraction setFloatText kept: its value, and once written (when
   /// shorter than the buffer) its characters (currentFloatSource).
   char mFloatText[16] = {};
   U32 mFloatTextLength = 0;
   F64 mFloatTextValue = 0;
};

// Called for every script call: kept inline.

inline void StringStack::pushFrame()
{
   mFrames.pushBack({ U32(mSaved.size()), mFunctionOffset });
   mSaved.pushBack({ mStart, 0, NoNumber });
   ensure(U64(mStart) + ReturnReserve + 1);
   beginEmptyText(mStart + ReturnReserve);
}

inline void StringStack::popFrame()
{
   if (mFrames.empty())
      return;
   U32 depth = mFrames.last().depth;
   mFunctionOffset = mFrames.last().functionOffset;
   mFrames.decrement();
   U32 start = mStart;
   if (depth < mSaved.size())
   {
      start = mSaved[depth].start;
      mSaved.decrement(U32(mSaved.size() - (depth)));
      mLoans.endAbove(depth);
   }
   beginEmptyText(start);
}

// (Forced: the interpreter's loop pushes number arguments in many steps,
// and the compiler would otherwise call it out of line from all of them.)
__attribute__((always_inline)) inline void StringStack::pushNumberArgument(S32 value)
{
   const U32 room = numberTextLength(value) + 1;
   ensure(U64(mStart) + room + 1);
   mBuffer[mStart] = 0;
   mSaved.pushBack({ mStart, 0, S64(value) + UnwrittenBias });
   beginEmptyText(mStart + room);
}

inline void StringStack::pushTextArgument(const char* text, U32 length)
{
   if (!ensureText(U64(mStart) + length + 2))
   {
      text = "";
      length = 0;
      ensure(U64(mStart) + 2);
   }
   std::memcpy(mBuffer + mStart, text, length + 1);
   mSaved.pushBack({ mStart, 0, NoNumber });
   beginEmptyText(mStart + length + 1);
}

inline U32 StringStack::getArgs(StringTableEntry name, const char* argv[MaxArgs + 1], S64* numbers, U32 keep)
{
   argv[0] = name ? name : "";
   if (numbers)
      numbers[0] = NoNumber;
   U32 argc = 1;
   if (mFrames.empty())
      return argc;
   // The frame's first saved start is its base; the argument texts follow.
   std::size_t end = mSaved.size();
   // The loop writes the digits of the arguments it lists and does not
   // keep; those of arguments past MaxArgs are written here.
   if (!keep && end - mFrames.last().depth - 1 > MaxArgs)
      writeUnwrittenArgs();
   for (std::size_t i = mFrames.last().depth + 1; i < end && argc <= MaxArgs; i++)
   {
      S64 mark = mSaved[i].number;
      if (isUnwrittenMark(mark))
      {
         mark -= UnwrittenBias;
         if (!(keep >> argc & 1))
            writeArgumentDigits(i);
      }
      if (numbers)
         numbers[argc] = mark;
      U32 loan = mSaved[i].loan;
      argv[argc++] = loan ? mLoans.at(loan - 1).text : mBuffer + mSaved[i].start;
   }
   return argc;
}


/// The int and float value stacks.  Entry 0 is never used; popping an empty
/// stack yields 0 and leaves it empty (compiled code is balanced, a damaged
/// file must not reach outside the stack).  Both grow on demand.
class ValueStacks
{
public:
   ValueStacks();
   ~ValueStacks();

   inline void pushInt(S64 v)
   {
      if (++mIntTop >= mIntCap)
         growInt();
      mInts[mIntTop] = v;
   }
   inline S64 popInt()
   {
      if (!mIntTop)
         return 0;
      return mInts[mIntTop--];
   }
   inline S64& topInt()
   {
      if (!mIntTop)
      {
         mInts[0] = 0;
         return mInts[0];
      }
      return mInts[mIntTop];
   }
   inline void pushFloat(F64 v)
   {
      if (++mFloatTop >= mFloatCap)
         growFloat();
      mFloats[mFloatTop] = v;
   }
   inline F64 popFloat()
   {
      if (!mFloatTop)
         return 0;
      return mFloats[mFloatTop--];
   }
   inline F64& topFloat()
   {
      if (!mFloatTop)
      {
         mFloats[0] = 0;
         return mFloats[0];
      }
      return mFloats[mFloatTop];
   }
   U32 intDepth() const { return mIntTop; }
   U32 floatDepth() const { return mFloatTop; }

   // The interpreter keeps the tops in locals while it runs and writes them
   // back before anything that may run script.
   void growInt();
   void growFloat();

   S64* mInts;
   F64* mFloats;
   U32 mIntTop = 0, mIntCap = 0;
   U32 mFloatTop = 0, mFloatCap = 0;
};


// ---- Defined number conversions ------------------------------------------------
// The C++ conversions are undefined for these inputs; scripts get these
// results instead.

/// Float to 64-bit integer, truncated toward zero: NaN gives 0, values past
/// the range saturate at INT64_MIN / INT64_MAX.
inline S64 scriptFloatToInt(F64 value)
{
   if (value >= -9223372036854775808.0 && value < 9223372036854775808.0)
      return S64(value);
   if (value != value)
      return 0;
   return value > 0 ? INT64_MAX : INT64_MIN;
}

/// F64 to F32 for storing: values past the F32 range become +-infinity.
inline F32 scriptFloatToF32(F64 value)
{
   constexpr F64 largest = 3.40282346638528859811704183484516925e+38;
   if (value > largest)
      return __builtin_huge_valf();
   if (value < -largest)
      return -__builtin_huge_valf();
   return F32(value);
}

/// Remainder: 0 when the divisor is 0, and for INT64_MIN % -1.
inline S64 scriptIntRemainder(S64 a, S64 b)
{
   if (b == 0 || b == -1)
      return 0;
   return a % b;
}

/// Shifts by counts outside 0..63: left gives 0, right gives the sign fill
/// (0 or -1).  Left shifts work on the bits (no overflow trap).
inline S64 scriptShiftLeft(S64 value, S64 count)
{
   if (count < 0 || count > 63)
      return 0;
   return S64(U64(value) << count);
}

inline S64 scriptShiftRight(S64 value, S64 count)
{
   if (count < 0 || count > 63)
      return value < 0 ? -1 : 0;
   return value >> count;
}
