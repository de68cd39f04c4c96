// consoleFunctions.cpp -- the console's built-in script functions: text, words and fields, output, evaluation, variables, packages, tracing, class lists.
//
// exec and compile live in consoleExec.cpp, the file and path functions in
// fileFunctions.cpp, the documentation dumps in consoleDump.cpp.
#include "console/console.h"
#include "console/scriptRuntime.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/language/scriptEval.h"
#include "console/language/scriptScanner.h"
#include "console/language/textLoans.h"
#include "console/textUnits.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platformInput.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Con
{
   // Compacts the line in place: the write position advances only for bytes that are kept, so it
   // never passes the read position and no second buffer is needed. The caller's memory must be
   // writable.
   void stripColorCodes(char* line)
   {
      char* out = line;
      for (const char* in = line; *in; in++)
      {
         // The unsigned cast matters: where plain char is signed, bytes from 128 up would be
         // negative and the last test below would miss them.
         U8 c = U8(*in);
         // Codes 8, 9 (tab), 10 (newline) and 13 (carriage return) are left out of these ranges
         // and so survive. Every byte from 128 up is dropped, which removes all bytes of a
         // multi-byte UTF-8 character.
         bool colour = (c >= 1 && c <= 7) || c == 11 || c == 12 || (c >= 14 && c <= 17) || c >= 128;
         if (!colour)
            *out++ = char(c);
      }
      *out = 0;
   }
}

namespace
{
   /// A text result: a copy of length bytes from part in a return buffer.
   const char* returnPart(const char* part, std::size_t length)
   {
      return Con::copyToReturnBuffer(part, length);
   }

   // Lets a function hand back a string built in a local: the bytes are copied to a return buffer
   // before the local is destroyed.
   const char* returnText(const std::string& text)
   {
      return returnPart(text.data(), text.size());
   }

   // The terminator is not in this set, so a forward loop over text stops at its end without a
   // separate check. Carriage return is not in it either: trimming "a\r\n" leaves "a\r".
   bool isTrimmed(char c)
   {
      return c == ' ' || c == '\t' || c == '\n';
   }

   /// Every argument from argv[1] on, joined.
   std::string joinArguments(S32 argc, const char** argv)
   {
      // No separator goes between the arguments: "a" and "b" give "ab". Index 0 is skipped because
      // it holds the function's name.
      std::string text;
      for (S32 i = 1; i < argc; i++)
         text += argv[i];
      return text;
   }

   /// A tagged string's first byte (a net string id follows it).
   const char TagPrefixByte = 1;

   using Con::numberArgument;
   using Con::NumberAt2;
   using Con::NumberAt3;
}

// ---- Comparing and searching ----------------------------------------------------

ConsoleFunction(strcmp, S32, 3, 3, "(text1, text2)")
{
   return Platform::strcmp(argv[1], argv[2]);
}

ConsoleFunction(stricmp, S32, 3, 3, "(text1, text2)")
{
   return Platform::stricmp(argv[1], argv[2]);
}

ConsoleFunction(strlen, S32, 2, 2, "(text)")
{
   return S32(TextLoans::lengthOf(argv[1]));
}
// The views form gets the script's arguments without the function name in front, so args[0] here
// is what argv[1] is in the text form. The same shift by one holds for the other views forms.
ConsoleViewsForm(strlen)
{
   U32 length;
   ViewCall::textOf(args[0], length);
   ViewCall::setNumber(result, S32(length));
}

ConsoleFunction(strstr, S32, 3, 3, "(text, part)")
{
   const char* found = Platform::strstr(argv[1], argv[2]);
   // The offset counts bytes from 0, and -1 stands for no match, since 0 is a valid position.
   return found ? S32(found - argv[1]) : -1;
}

ConsoleNumberArgumentsFunction(strpos, S32, 3, 4, NumberAt3, "(text, part [, start])")
{
   S32 start = argc > 3 ? numberArgument(argv, 3) : 0;
   S32 length = S32(TextLoans::lengthOf(argv[1]));
   // A start equal to the length is allowed and searches the empty rest. Anything larger would
   // make the search begin beyond the terminator.
   if (start < 0 || start > length)
      return -1;
   const char* found = Platform::strstr(argv[1] + start, argv[2]);
   // The position is measured from the start of the whole text, not from where the search began:
   // for "banana", "an" and start 2, the match is 1 byte into "nana" and the result is 3.
   return found ? S32(found - argv[1]) : -1;
}
ConsoleViewsForm(strpos)
{
   U32 length, partLength;
   const char* text = ViewCall::textOf(args[0], length);
   const char* part = ViewCall::textOf(args[1], partLength);
   const S32 start = count > 2 ? ViewCall::numberOf(args[2]) : 0;
   // The same range test as the text form's, folded into a null match so that both failures give
   // -1 below. The two forms must keep agreeing on it.
   const char* found = start < 0 || start > S32(length) ? nullptr : Platform::strstr(text + start, part);
   ViewCall::setNumber(result, found ? S32(found - text) : -1);
}

ConsoleFunction(strchr, const char*, 3, 3, "(text, char)")
{
   // Only the first byte of the second argument is searched for. The result is the rest of the
   // text from the match on, the matched byte included, and points into the argument without a
   // copy.
   const char* found = Platform::strchr(argv[1], argv[2][0]);
   return found ? found : "";
}

ConsoleFunction(strrchr, const char*, 3, 3, "(text, char)")
{
   // As strchr, but from the last match: "a/b/c" with "/" gives "/c".
   const char* found = Platform::strrchr(argv[1], argv[2][0]);
   return found ? found : "";
}

// ---- Trimming and changing ----------------------------------------------------------

ConsoleFunction(ltrim, const char*, 2, 2, "(text)")
{
   // Dropping leading bytes needs no copy, because the tail of the argument is already a
   // terminated string.
   const char* text = argv[1];
   while (isTrimmed(*text))
      text++;
   return text;
}

ConsoleFunction(rtrim, const char*, 2, 2, "(text)")
{
   // Works on a copy, since cutting the end means moving the terminator. The empty check keeps
   // back() valid when the text is nothing but blanks.
   std::string text = argv[1];
   while (!text.empty() && isTrimmed(text.back()))
      text.pop_back();
   return returnText(text);
}

ConsoleFunction(trim, const char*, 2, 2, "(text)")
{
   const char* start = argv[1];
   while (isTrimmed(*start))
      start++;
   // The front is skipped before copying, so text made only of blanks arrives here empty and the
   // loop below does nothing.
   std::string text = start;
   while (!text.empty() && isTrimmed(text.back()))
      text.pop_back();
   return returnText(text);
}

ConsoleFunction(stripChars, const char*, 3, 3, "(text, chars)")
{
   std::string text;
   // The loop ends before the terminator is tested. That matters because strchr also finds a zero
   // byte, at the end of the set it searches.
   for (const char* p = argv[1]; *p; p++)
      if (!std::strchr(argv[2], *p))
         text += *p;
   return returnText(text);
}

ConsoleFunction(stripColorCodes, const char*, 2, 2, "(text)")
{
   // The stripping writes in place, so it is given a copy and the caller's argument stays as it
   // was.
   char* buffer = Con::copyToReturnBuffer(argv[1]);
   Con::stripColorCodes(buffer);
   return buffer;
}

ConsoleFunction(strlwr, const char*, 2, 2, "(text)")
{
   return Platform::strlwr(Con::copyToReturnBuffer(argv[1]));
}

ConsoleFunction(strupr, const char*, 2, 2, "(text)")
{
   return Platform::strupr(Con::copyToReturnBuffer(argv[1]));
}

namespace
{
   /// strreplace's result length: text (length bytes) with every from
   /// (fromLength bytes, not empty) replaced by toLength bytes.
   U64 replacedLength(const char* text, U64 length, const char* from, std::size_t fromLength, std::size_t toLength)
   {
      // Resuming at found + fromLength makes matches non-overlapping, and an empty from would
      // never advance. For "aXbXc" with "X" replaced by "--", the length goes 5, 6, 7. Subtracting
      // before adding cannot wrap, as every match lies within the text.
      for (const char* found = Platform::strstr(text, from); found; found = Platform::strstr(found + fromLength, from))
         length = length - fromLength + toLength;
      return length;
   }

   /// Writes text with every from replaced by to, and a terminator, into out.
   void writeReplaced(char* out, const char* text, const char* from, std::size_t fromLength, const char* to,
                      std::size_t toLength)
   {
      // Has to walk the matches exactly as replacedLength does, because out is sized from that
      // count and nothing here checks the space left. If one scan changes, the other must too.
      const char* scan = text;
      while (const char* found = Platform::strstr(scan, from))
      {
         std::memcpy(out, scan, std::size_t(found - scan));
         out += found - scan;
         std::memcpy(out, to, toLength);
         out += toLength;
         scan = found + fromLength;
      }
      // Copies what follows the last match together with the terminator. With no match at all,
      // this is the whole text.
      std::strcpy(out, scan);
   }
}

ConsoleFunction(strreplace, const char*, 4, 4, "(text, from, to)")
{
   const char* from = argv[2];
   std::size_t fromLength = Platform::strlen(from);
   // An empty from would match at the same place forever in both helpers, so the text is returned
   // unchanged.
   if (!fromLength)
      return argv[1];
   // The result's length first: a result too long for the string stack is
   // refused before anything is allocated for it.
   const char* to = argv[3];
   const std::size_t toLength = Platform::strlen(to);
   const char* text = argv[1];
   char* result = Con::allocTextResult(replacedLength(text, std::strlen(text), from, fromLength, toLength));
   // Null means the length was refused, and the script then gets an empty string.
   if (!result)
      return "";
   writeReplaced(result, text, from, fromLength, to, toLength);
   return result;
}
ConsoleViewsForm(strreplace)
{
   U32 length, fromLength, toLength;
   const char* text = ViewCall::textOf(args[0], length);
   const char* from = ViewCall::textOf(args[1], fromLength);
   if (!fromLength)
   {
      // The same answer as the text form's for an empty from: the text itself, unchanged.
      ViewCall::setText(result, text, length);
      return;
   }
   const char* to = ViewCall::textOf(args[2], toLength);
   const U64 replaced = replacedLength(text, length, from, fromLength, toLength);
   // Tested on the computed length before the buffer grows, so a refused result costs only the
   // counting scan.
   if (Con::refusesTextResult(replaced))
   {
      ViewCall::leaveToTextForm(result);
      return;
   }
   // Built apart from the string stack, which delivering the result may move.
   static std::vector<char> built;
   // One byte more than the length, for the terminator writeReplaced adds. Being static, the
   // vector keeps its capacity from call to call, and its contents last only until the next one.
   built.resize(std::size_t(replaced) + 1);
   writeReplaced(built.data(), text, from, fromLength, to, toLength);
   ViewCall::setText(result, built.data(), U32(replaced));
}

namespace
{
   /// getSubStr's part of text (length bytes): where it starts, and its
   /// length in partLength; null for none (an error said for a start or a
   /// count below 0).
   const char* subTextOf(const char* text, std::size_t length, S32 start, S32 count, std::size_t& partLength)
   {
      // Negative numbers have to be caught before the casts to std::size_t below, which would turn
      // them into huge values.
      if (start < 0 || count < 0)
      {
         Con::errorfType(Con::LogTypeScriptError,
                         "getSubStr(...): error, starting position and desired length must be >= 0: (%d, %d)", start,
                         count);
         return nullptr;
      }
      // Besides answering a start at or past the end, this keeps the unsigned subtraction below
      // from wrapping.
      if (std::size_t(start) >= length)
         return nullptr;
      // The count is cut to what is left: for "hello", start 3 and count 10, it is min(5 - 3, 10)
      // = 2, giving "lo". A count of 0 is not an error and gives a non-null part of length 0.
      partLength = std::min(length - std::size_t(start), std::size_t(count));
      return text + start;
   }
}

ConsoleNumberArgumentsFunction(getSubStr, const char*, 4, 4, NumberAt2 | NumberAt3, "(text, start, count)")
{
   // subTextOf leaves this untouched when it returns null, so it needs its own starting value.
   std::size_t partLength = 0;
   const char* part = subTextOf(argv[1], TextLoans::lengthOf(argv[1]), numberArgument(argv, 2), numberArgument(argv, 3),
                                partLength);
   return part ? returnPart(part, partLength) : "";
}
ConsoleViewsForm(getSubStr)
{
   // (The numbers first, as the text form reads them.)
   const S32 start = ViewCall::numberOf(args[1]);
   const S32 partCount = ViewCall::numberOf(args[2]);
   U32 length;
   const char* text = ViewCall::textOf(args[0], length);
   std::size_t partLength = 0;
   const char* part = subTextOf(text, length, start, partCount, partLength);
   // For a null part, partLength is still the 0 set above, which matches the empty text passed in
   // its place.
   ViewCall::setText(result, part ? part : "", U32(partLength));
}

ConsoleFunction(stripTrailingSpaces, const char*, 2, 2, "(text)")
{
   std::string text = argv[1];
   // Strips underscores as well as spaces, in any mixture, but not tabs or newlines, which rtrim
   // does take.
   while (!text.empty() && (text.back() == ' ' || text.back() == '_'))
      text.pop_back();
   return returnText(text);
}

// ---- Words, fields and records ------------------------------------------------------

namespace
{
   /// Whether a set function (setWord, ...) leaves its text unchanged for an
   /// index past the last unit it builds, saying so.
   bool setIndexRefused(const char* function, S32 index)
   {
      // Only the upper bound is tested; a negative index passes and is left to TextUnits::set.
      // MaxIndex itself is accepted.
      if (index <= TextUnits::MaxIndex)
         return false;
      Con::warnf("%s() - index %d is past the last unit, %d; the text is unchanged.", function, index,
                 TextUnits::MaxIndex);
      return true;
   }
}

// Defines the five script functions for one kind of unit; unitSet is what tells TextUnits how the
// text is divided. Only get, set and the count also have a views form, so a change to one of these
// must be made in both of its bodies. The set functions check the index before building anything,
// and the views form also checks the length of the built text, leaving a refused one to the text
// form. An omitted last index in the range function means MaxIndex.
#define TEXT_UNIT_FUNCTIONS(Unit, unitSet)                                                   \
   ConsoleNumberArgumentsFunction(get##Unit, const char*, 3, 3, NumberAt2, "(text, index)") \
   {                                                                                      \
      U32 length;                                                                         \
      const char* unit = TextUnits::find(argv[1], numberArgument(argv, 2), unitSet, length); \
      return unit ? returnPart(unit, length) : "";                                        \
   }                                                                                      \
   ConsoleViewsForm(get##Unit)                                                            \
   {                                                                                      \
      TextUnits::findView(args, unitSet, result);                                         \
   }                                                                                      \
   ConsoleNumberArgumentsFunction(get##Unit##s, const char*, 3, 4, NumberAt2 | NumberAt3, "(text, first [, last])") \
   {                                                                                      \
      S32 last = argc > 3 ? numberArgument(argv, 3) : TextUnits::MaxIndex;                \
      return Con::copyToReturnBuffer(TextUnits::getRange(argv[1], numberArgument(argv, 2), last, unitSet)); \
   }                                                                                      \
   ConsoleFunction(set##Unit, const char*, 4, 4, "(text, index, replacement)")          \
   {                                                                                      \
      const S32 index = Platform::atoi(argv[2]);                                          \
      if (setIndexRefused("set" #Unit, index))                                            \
         return argv[1];                                                                  \
      return Con::copyToReturnBuffer(TextUnits::set(argv[1], index, argv[3], unitSet));   \
   }                                                                                      \
   ConsoleViewsForm(set##Unit)                                                            \
   {                                                                                      \
      const S32 index = ViewCall::numberOf(args[1]);                                      \
      U32 length;                                                                         \
      const char* text = ViewCall::textOf(args[0], length);                               \
      if (setIndexRefused("set" #Unit, index))                                            \
      {                                                                                   \
         ViewCall::setText(result, text, length);                                         \
         return;                                                                          \
      }                                                                                   \
      U32 unitLength;                                                                     \
      const char* set = TextUnits::set(text, index, ViewCall::textOf(args[2], unitLength), unitSet); \
      const std::size_t setLength = std::strlen(set);                                     \
      if (Con::refusesTextResult(setLength))                                              \
         ViewCall::leaveToTextForm(result);                                               \
      else                                                                                \
         ViewCall::setText(result, set, U32(setLength));                                  \
   }                                                                                      \
   ConsoleFunction(remove##Unit, const char*, 3, 3, "(text, index)")                    \
   {                                                                                      \
      return Con::copyToReturnBuffer(TextUnits::remove(argv[1], Platform::atoi(argv[2]), unitSet)); \
   }                                                                                      \
   ConsoleFunction(get##Unit##Count, S32, 2, 2, "(text)")                               \
   {                                                                                      \
      return S32(TextUnits::count(argv[1], unitSet));                                         \
   }                                                                                      \
   ConsoleViewsForm(get##Unit##Count)                                                     \
   {                                                                                      \
      TextUnits::countView(args, unitSet, result);                                        \
   }

// Each line produces one family: this one gives getWord, getWords, setWord, removeWord and
// getWordCount. Searching the source for those names will not find their definitions.
TEXT_UNIT_FUNCTIONS(Word, TextUnits::WordSet)
TEXT_UNIT_FUNCTIONS(Field, TextUnits::FieldSet)
TEXT_UNIT_FUNCTIONS(Record, TextUnits::RecordSet)

#undef TEXT_UNIT_FUNCTIONS

ConsoleFunction(firstWord, const char*, 2, 2, "(text)")
{
   // Only a space ends the word; tabs and newlines count as part of it. Text that begins with a
   // space gives an empty first word, since leading blanks are not skipped.
   const char* blank = Platform::strchr(argv[1], ' ');
   if (!blank)
      return argv[1];
   return returnText(std::string(argv[1], std::size_t(blank - argv[1])));
}

ConsoleFunction(restWords, const char*, 2, 2, "(text)")
{
   const char* blank = Platform::strchr(argv[1], ' ');
   // Drops exactly one space, so further ones stay at the front of the result. A text with no
   // space has no rest and gives an empty string.
   return blank ? blank + 1 : "";
}

ConsoleFunction(NextToken, const char*, 4, 4, "(text, variableName, delimiters)")
{
   const char* delimiters = argv[3];
   const char* scan = argv[1];
   // The test for the terminator comes first because strchr would find a zero byte in any
   // delimiter set, and the scan would run off the end of the text.
   while (*scan && std::strchr(delimiters, *scan))
      scan++;
   const char* tokenEnd = scan;
   while (*tokenEnd && !std::strchr(delimiters, *tokenEnd))
      tokenEnd++;
   // For ",,a,b" with "," as delimiter, the token is "a" and the rest "b". If only delimiters are
   // left, the token is empty and the variable is still set, to an empty string.
   std::string token(scan, std::size_t(tokenEnd - scan));
   const char* rest = tokenEnd;
   // The delimiters after the token are skipped too, so trailing ones leave an empty rest, and a
   // script can loop until the result is empty.
   while (*rest && std::strchr(delimiters, *rest))
      rest++;

   // Copy the rest first: setting the variable may run a bound type that
   // makes a script call and reuses the return buffers.
   char* result = Con::copyToReturnBuffer(rest);
   // Inside a running script function the token goes to a local variable of that name; with no
   // call or no current frame, it goes through setVariable instead.
   if (ScriptEval::getCallDepth() > 0 && Script::runtime()->eval.getCurrentFrame())
      Con::setLocalVariable(argv[2], token.c_str());
   else
      Con::setVariable(argv[2], token.c_str());
   return result;
}

ConsoleFunction(detag, const char*, 2, 2, "(text)")
{
   // Text without the tag byte, empty text included, comes back whole. For a tagged text, the
   // result is what follows the first space: tag byte, "42 Hello" gives "Hello".
   if (argv[1][0] != TagPrefixByte)
      return argv[1];
   const char* blank = Platform::strchr(argv[1], ' ');
   return blank ? blank + 1 : "";
}

ConsoleFunction(getTag, const char*, 2, 2, "(text)")
{
   // The counterpart of detag: from tag byte, "42 Hello" this gives "42". Untagged text is
   // returned whole here as well, so the result alone does not show whether there was a tag.
   if (argv[1][0] != TagPrefixByte)
      return argv[1];
   const char* start = argv[1] + 1;
   const char* blank = Platform::strchr(start, ' ');
   // With no space, everything after the tag byte is the id, and the argument's own tail can be
   // returned.
   if (!blank)
      return start;
   return returnText(std::string(start, std::size_t(blank - start)));
}

ConsoleFunction(expandEscape, const char*, 2, 2, "(text)")
{
   // Room for the longest form: four bytes for each.
   char* buffer = Con::allocTextResult(U64(std::strlen(argv[1])) * 4);
   if (!buffer)
      return "";
   Con::expandEscape(buffer, argv[1]);
   return buffer;
}

ConsoleFunction(collapseEscape, const char*, 2, 2, "(text)")
{
   char* buffer = Con::copyToReturnBuffer(argv[1]);
   Con::collapseEscape(buffer);
   return buffer;
}

// ---- Output and control ------------------------------------------------------------

ConsoleFunction(echo, void, 2, 0, "(text, ...)")
{
   // The text is passed as an argument to "%s" and not as the format, so a percent sign in a
   // script's text prints as it is.
   Con::printf("%s", joinArguments(argc, argv).c_str());
}

ConsoleFunction(warn, void, 2, 0, "(text, ...)")
{
   Con::warnf("%s", joinArguments(argc, argv).c_str());
}

ConsoleFunction(error, void, 2, 0, "(text, ...)")
{
   Con::errorf("%s", joinArguments(argc, argv).c_str());
}

ConsoleFunction(cls, void, 1, 1, "()")
{
   Con::clearLog();
}

ConsoleFunction(setLogMode, void, 2, 2, "(mode)")
{
   const S32 mode = Platform::atoi(argv[1]);
   // Mode 0 is set without asking for write access; every other value is ignored unless
   // console.log may be written.
   if (mode != 0 && !ResourceManager::checkWrite("setLogMode", "console.log"))
      return;
   Con::setLogMode(mode);
}

ConsoleFunction(trace, void, 2, 2, "(on)")
{
   Script::runtime()->setTrace(Platform::atob(argv[1]));
   // Reads the state back after setting it, so the message reports what is in effect and not what
   // was asked for.
   Con::printf("Console trace is %s", Script::runtime()->eval.traceOn ? "on." : "off.");
}

ConsoleFunction(backtrace, void, 1, 1, "()")
{
   std::string text;
   // Lists the frames in the stack's own order, for example "->A::f->g". A frame without a scope
   // name still adds its arrow, so the number of arrows equals the number of frames.
   for (Dictionary* frame : Script::runtime()->eval.stack)
   {
      text += "->";
      if (frame->scopeNamespace && frame->scopeNamespace->mName)
      {
         text += frame->scopeNamespace->mName;
         text += "::";
      }
      if (frame->scopeName)
         text += frame->scopeName;
   }
   Con::printf("BackTrace: %s", text.c_str());
}

ConsoleFunction(quit, void, 1, 1, "()")
{
   Platform::requestQuit(0);
}

ConsoleFunction(quitWithErrorMessage, void, 2, 2, "(message)")
{
   // The condition is always false, so each call raises the assertion with the script's message.
   AssertISV(false, argv[1]);
}

ConsoleFunction(gotoWebPage, void, 2, 2, "(address)")
{
   const char* address = argv[1];
   std::string url;
   // The order decides: an address with a scheme is used as it stands, then an existing file or
   // directory becomes a file address, and the rest is taken as a web host. A local file therefore
   // wins over a host of the same name.
   if (Platform::strstr(address, "://"))
      url = address;
   else if (Platform::pathIsFile(address) || Platform::pathIsDirectory(address))
   {
      // "file://" and the absolute path, which begins with its own '/'.
      char absolute[2048];
      Platform::absolutePath(address, absolute, sizeof(absolute));
      url = std::string("file://") + absolute;
   }
   else
      url = std::string("http://") + address;
   // Caps the address at 2047 bytes; a longer one is cut, not refused.
   if (url.size() > 2047)
      url.resize(2047);
   Platform::openWebBrowser(url.c_str());
}

ConsoleFunction(setEchoFileLoads, void, 2, 2, "(on)")
{
   // Without a resource manager, the call does nothing.
   if (ResourceManager* manager = ResourceManager::get())
      manager->setLogFileAccess(Platform::atob(argv[1]));
}

ConsoleFunction(activateDirectInput, void, 1, 1, "()")
{
   if (!Platform::isDirectInputActive())
      Platform::activateDirectInput();
}

ConsoleFunction(deactivateDirectInput, void, 1, 1, "()")
{
   if (Platform::isDirectInputActive())
      Platform::deactivateDirectInput();
}

// ---- Evaluation, variables and namespaces -------------------------------------------

ConsoleFunction(eval, const char*, 2, 2, "(script)")
{
   return Con::evaluate(argv[1], false, nullptr);
}

ConsoleFunction(call, const char*, 2, 0, "(functionName, args...)")
{
   // Shifting by one puts the called function's name at index 0, where script functions expect it,
   // with its arguments from index 1. For call("echo", "hi"), argc goes from 3 to 2.
   return Con::executeFunction(argc - 1, argv + 1);
}

ConsoleFunction(getVariable, const char*, 2, 2, "(name)")
{
   return Con::getVariable(argv[1]);
}

ConsoleFunction(isFunction, bool, 2, 2, "(name)")
{
   return Con::isFunction(argv[1]);
}

ConsoleFunction(isMethod, bool, 3, 3, "(namespace, method)")
{
   Namespace* ns = Con::lookupNamespace(argv[1]);
   // Looks the name up without inserting it, unlike the package functions below. A null entry
   // means no such name is known, and the answer is false.
   StringTableEntry name = StringTable::lookup(argv[2]);
   return ns && name && ns->lookup(name) != nullptr;
}

ConsoleFunction(export, void, 2, 4, "(pattern [, file [, append]])")
{
   // argc counts the function name, so below 3 means no file was given. An empty file name is
   // treated the same way, and the append argument is then ignored.
   if (argc < 3 || !argv[2][0])
   {
      Script::runtime()->eval.globalVars.exportVariables(argv[1], nullptr, false);
      return;
   }
   // Exports always land in the preferences folder.
   char expanded[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), argv[2]))
      return;
   // The path is mapped into the preferences folder before the write check, so the check sees the
   // path that will really be written.
   StringTableEntry path = getPrefsPath(expanded);
   if (!path || !ResourceManager::checkWrite("export", path))
      return;
   // Comes after the check, so a refused export leaves no new directories behind.
   Platform::makeDirectories(path);
   Script::runtime()->eval.globalVars.exportVariables(argv[1], path, argc > 3 && Platform::atob(argv[3]));
}

ConsoleFunction(deleteVariables, void, 2, 2, "(pattern)")
{
   // Works on the global variables only; locals of running functions are not touched.
   Script::runtime()->eval.globalVars.deleteVariables(argv[1]);
}

ConsoleFunction(activatePackage, void, 2, 2, "(package)")
{
   Namespace::activatePackage(StringTable::insert(argv[1]));
}

ConsoleFunction(deactivatePackage, void, 2, 2, "(package)")
{
   Namespace::deactivatePackage(StringTable::insert(argv[1]));
}

ConsoleFunction(isPackage, bool, 2, 2, "(package)")
{
   return Namespace::isPackage(StringTable::insert(argv[1]));
}

ConsoleFunction(isToolBuild, bool, 1, 1, "()")
{
   return false;
}

ConsoleFunction(isDebugBuild, bool, 1, 1, "()")
{
   return false;
}

ConsoleFunction(isCurrentScriptToolScript, bool, 1, 1, "()")
{
   return false;
}

ConsoleFunction(enumerateConsoleClasses, const char*, 1, 2, "([baseClass])")
{
   AbstractClassRep* base = nullptr;
   if (argc > 1)
   {
      // An unknown class name gives an empty result, not the full list that a call without an
      // argument returns.
      base = AbstractClassRep::findByName(argv[1]);
      if (!base)
         return "";
   }
   Vector<AbstractClassRep*> classes;
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
      if (!base || rep->isSubclassOf(base))
         classes.pushBack(rep);
   // Orders by net class type first and by name within one type, so the result does not depend on
   // the order of the class list.
   std::sort(classes.begin(), classes.end(), [](const AbstractClassRep* a, const AbstractClassRep* b) {
      if (a->getNetClassType() != b->getNetClassType())
         return a->getNetClassType() < b->getNetClassType();
      return Platform::strcmp(a->getClassName(), b->getClassName()) < 0;
   });
   std::string text;
   for (AbstractClassRep* rep : classes)
   {
      // The tab goes in front of every name but the first, so the list has no tab at either end.
      if (!text.empty())
         text += '\t';
      text += rep->getClassName();
   }
   return returnText(text);
}
