// dbgFileView_script.cpp -- the debugger source view's script methods.
#include "gui/editor/dbgFileView.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Forwards script calls to the view's C++ methods, turning the text arguments into numbers and
// flags; the script's own first argument is argv[2], so the declared counts are two higher than
// the number of arguments in the usage text.
ConsoleMethod(DbgFileView, open, bool, 3, 3, "(fileName)")
{
   return object->openFile(argv[2]);
}

ConsoleMethod(DbgFileView, setCurrentLine, void, 4, 4, "(line, selected)")
{
   object->setCurrentLine(Platform::atoi(argv[2]), Platform::atob(argv[3]));
}

ConsoleMethod(DbgFileView, getCurrentLine, const char*, 2, 2, "(): \"<file>\\t<line>\" of the stop position")
{
   // Static so that the returned pointer outlives the call; the next call overwrites the text.
   static std::string text;
   text = object->getCurrentLine();
   return text.c_str();
}

ConsoleMethod(DbgFileView, clearBreakPositions, void, 2, 2, "()")
{
   object->clearBreakPositions();
}

ConsoleMethod(DbgFileView, setBreakPosition, void, 3, 3, "(line): a breakpoint may be set there")
{
   object->setBreakPosition(Platform::atoi(argv[2]));
}

ConsoleMethod(DbgFileView, setBreak, void, 3, 3, "(line)")
{
   object->setBreak(Platform::atoi(argv[2]), true);
}

ConsoleMethod(DbgFileView, removeBreak, void, 3, 3, "(line)")
{
   object->setBreak(Platform::atoi(argv[2]), false);
}

ConsoleMethod(DbgFileView, findString, bool, 3, 3, "(text): the next match")
{
   return object->findString(argv[2]);
}
