// messageVector_script.cpp -- the script methods of MessageVector.
#include "gui/controls/messageVector.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

namespace
{
   /// Positions from scripts compare without sign, so negatives are out of range.
   U32 position(const char* text) { return U32(Platform::atoi(text)); }
}

// The two numbers after the return type bound argc, which is two more than the count of script
// arguments. Those arguments start at argv[2].
ConsoleMethod(MessageVector, clear, void, 2, 2, "()")
{
   object->clear();
}

ConsoleMethod(MessageVector, pushBackLine, void, 4, 4, "(text, tag)")
{
   object->pushBackLine(argv[2], Platform::atoi(argv[3]));
}

ConsoleMethod(MessageVector, popBackLine, bool, 2, 2, "()")
{
   if (object->popBackLine())
      return true;
   Con::errorf("MessageVector::popBackLine(): underflow");
   return false;
}

// The tag may be left out here and becomes 0, whereas pushBackLine requires one.
ConsoleMethod(MessageVector, pushFrontLine, void, 3, 4, "(text [, tag])")
{
   object->pushFrontLine(argv[2], argc > 3 ? Platform::atoi(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popFrontLine, bool, 2, 2, "()")
{
   if (object->popFrontLine())
      return true;
   Con::errorf("MessageVector::popFrontLine(): underflow");
   return false;
}

ConsoleMethod(MessageVector, insertLine, bool, 4, 5, "(position, text [, tag])")
{
   const U32 at = position(argv[2]);
   // MessageVector::insertLine returns nothing and ignores a bad index, so the range is checked
   // here to give the script a result. A position of -1 becomes 4294967295 and fails; the count
   // itself passes and appends.
   if (at > object->getNumLines())
      return false;
   object->insertLine(at, argv[3], argc > 4 ? Platform::atoi(argv[4]) : 0);
   return true;
}

ConsoleMethod(MessageVector, deleteLine, bool, 3, 3, "(position)")
{
   const U32 at = position(argv[2]);
   if (at >= object->getNumLines())
      return false;
   object->deleteLine(at);
   return true;
}

ConsoleMethod(MessageVector, dump, void, 3, 4, "(fileName [, header])")
{
   // Without a fourth argument the header is null and no header line is written. The bool result
   // is not passed on, so a script learns of a failure only from the console.
   object->dump(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(MessageVector, getNumLines, S32, 2, 2, "()")
{
   return S32(object->getNumLines());
}

ConsoleMethod(MessageVector, getLineTextByTag, const char*, 3, 3, "(tag)")
{
   const S32 index = object->findLineByTag(Platform::atoi(argv[2]));
   // An unknown tag gives the same empty string as a line with no text; getLineIndexByTag tells
   // them apart by returning -1.
   return index < 0 ? "" : Con::copyToReturnBuffer(object->getLine(U32(index)).text.c_str());
}

ConsoleMethod(MessageVector, getLineIndexByTag, S32, 3, 3, "(tag)")
{
   return object->findLineByTag(Platform::atoi(argv[2]));
}

ConsoleMethod(MessageVector, getLineText, const char*, 3, 3, "(index)")
{
   const U32 at = position(argv[2]);
   // getLine indexes mLines without a check, so the bound must be tested before it is called.
   if (at >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineText(con): out of bounds line");
      return "";
   }
   return Con::copyToReturnBuffer(object->getLine(at).text.c_str());
}

ConsoleMethod(MessageVector, getLineTag, S32, 3, 3, "(index)")
{
   const U32 at = position(argv[2]);
   if (at >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineTag(con): out of bounds line");
      // 0 is also a valid tag, so only the console error marks this case.
      return 0;
   }
   return object->getLine(at).tag;
}
