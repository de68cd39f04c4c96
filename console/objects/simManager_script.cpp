// simManager_script.cpp -- script functions of the Sim manager: look-ups and timed calls.
#include "console/objects/simManager.h"

#include "console/consoleRegistration.h"
#include "console/language/scriptEval.h"
#include "console/objects/simEvent.h"
#include "console/objects/simGroup.h"
#include "console/objects/simObject.h"
#include "platform/platform.h"

#include <cstring>
#include <vector>

ConsoleFunction(nameToID, S32, 2, 2, "(objectName)")
{
   SimObject* object = Sim::findObject(argv[1]);
   return object ? S32(object->getId()) : -1;
}

namespace
{
   // Whether text (length bytes, its nul after them) names an object, as
   // Sim::findObject finds one ("" and "0" name none): through the names
   // the interpreter keeps (`isObject("Recipe_" @ %part)`), which finds
   // what Sim::findObject finds for any text without a blank.
   bool namesObject(const char* text, U32 length)
   {
      if (!length || (length == 1 && text[0] == '0'))
         return false;
      if (std::memchr(text, ' ', length))
         return Sim::findObject(text) != nullptr;
      return ScriptEval::findObject(text, length, nullptr, nullptr) != nullptr;
   }
}

ConsoleFunction(isObject, bool, 2, 2, "(object)")
{
   return namesObject(argv[1], U32(std::strlen(argv[1])));
}
ConsoleViewsForm(isObject)
{
   U32 length;
   const char* text = ViewCall::textOf(args[0], length);
   ViewCall::setNumber(result, namesObject(text, length) ? 1 : 0);
}

ConsoleNumberArgumentsFunction(cancel, void, 2, 2, Con::NumberAt1, "(eventId)")
{
   Sim::cancelEvent(U32(Con::numberArgument(argv, 1)));
}

ConsoleNumberArgumentsFunction(isEventPending, bool, 2, 2, Con::NumberAt1, "(eventId)")
{
   return Sim::isEventPending(U32(Con::numberArgument(argv, 1)));
}

ConsoleNumberArgumentsFunction(getEventTimeLeft, S32, 2, 2, Con::NumberAt1, "(eventId)")
{
   return Sim::getEventTimeLeft(U32(Con::numberArgument(argv, 1)));
}

ConsoleNumberArgumentsFunction(getScheduleDuration, S32, 2, 2, Con::NumberAt1, "(eventId)")
{
   return Sim::getScheduleDuration(U32(Con::numberArgument(argv, 1)));
}

ConsoleNumberArgumentsFunction(getTimeSinceStart, S32, 2, 2, Con::NumberAt1, "(eventId)")
{
   return Sim::getTimeSinceStart(U32(Con::numberArgument(argv, 1)));
}

ConsoleFunction(schedule, S32, 4, 0, "(time, refObject, functionName, [args]*)")
{
   SimObject* reference = Sim::findObject(argv[2]);
   if (!reference)
   {
      if (argv[2][0] != '0')
         return 0;
      reference = Sim::getRootGroup();
   }
   SimConsoleEvent* event = new SimConsoleEvent(argc - 3, argv + 3, false);
   return S32(Sim::postEvent(reference, event, Sim::getCurrentTime() + Sim::clampDelay(argv[1])));
}

ConsoleMethod(SimObject, schedule, S32, 4, 0, "(time, methodName, [args]*)")
{
   // (method name, object id, arguments...); the usual few without a heap block.
   const char* few[16];
   std::vector<const char*> many;
   const char** args = few;
   if (argc - 2 > 16)
   {
      many.resize(argc - 2);
      args = many.data();
   }
   args[0] = argv[3];
   args[1] = argv[1];
   for (S32 i = 4; i < argc; ++i)
      args[i - 2] = argv[i];
   SimConsoleEvent* event = new SimConsoleEvent(argc - 2, args, true);
   return S32(Sim::postEvent(object, event, Sim::getCurrentTime() + Sim::clampDelay(argv[2])));
}
