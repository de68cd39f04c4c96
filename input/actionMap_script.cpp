// actionMap_script.cpp -- script methods of ActionMap.
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"
#include "input/actionMap.h"

// Lets scripts edit, save, activate and query an action map by handing console arguments to the
// ActionMap member functions. The numbers after the return type bound argc, which counts two
// leading entries, so the script's own arguments start at argv[2]. Bindings take effect in
// dispatch once push puts the map into the active set. The binding calls discard the bool result,
// so a script gets no return value telling it that a bind failed.
ConsoleMethod(ActionMap, bind, void, 5, 10, "(device, action, [modifiers, mod...], command)")
{
   object->processBind(argc, argv, nullptr);
}

ConsoleMethod(ActionMap, bindObj, void, 6, 11, "(device, action, [modifiers, mod...], command, object)")
{
   // An object that does not resolve gives a plain binding.
   SimObject* target = Sim::findObject(argv[argc - 1]);
   // Dropping the last argument leaves the command at the end, where processBind expects it: six
   // entries become five, the minimum of bind.
   if (target)
      object->processBind(argc, argv, target);
   else
      object->processBind(argc - 1, argv, nullptr);
}

ConsoleMethod(ActionMap, bindCmd, void, 6, 6, "(device, action, makeCmd, breakCmd)")
{
   object->processBindCmd(argv[2], argv[3], argv[4], argv[5]);
}

ConsoleMethod(ActionMap, unbind, void, 4, 4, "(device, action)")
{
   object->processUnbind(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, unbindObj, void, 5, 5, "(device, action, object)")
{
   // An unresolved object yields null, which makes this the same call as unbind, matching the
   // plain binding that bindObj falls back to.
   object->processUnbind(argv[2], argv[3], Sim::findObject(argv[4]));
}

ConsoleMethod(ActionMap, save, void, 2, 4, "([fileName], [append])")
{
   // Without a file name the null path sends the lines to the console; append stays false unless a
   // fourth entry is given.
   object->writeMap(argc > 2 ? argv[2] : nullptr, argc > 3 && Platform::atob(argv[3]));
}

ConsoleMethod(ActionMap, push, void, 2, 2, "()")
{
   // Order in the set is priority: handleEvent asks the last map first and stops at the one that
   // uses the event.
   if (SimSet* set = Sim::getActiveActionMapSet())
      set->pushObject(object);
}

ConsoleMethod(ActionMap, pop, void, 2, 2, "()")
{
   // Removes this map itself, wherever it stands in the set, not whichever was pushed last.
   if (SimSet* set = Sim::getActiveActionMapSet())
      set->removeObject(object);
}

ConsoleMethod(ActionMap, getBinding, const char*, 3, 3, "(command)")
{
   return object->getBinding(argv[2]);
}

ConsoleMethod(ActionMap, getCommand, const char*, 4, 4, "(device, action)")
{
   return object->getCommand(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, isInverted, bool, 4, 4, "(device, action)")
{
   return object->isInverted(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, getScale, F32, 4, 4, "(device, action)")
{
   return object->getScale(argv[2], argv[3]);
}

ConsoleMethod(ActionMap, getDeadZone, const char*, 4, 4, "(device, action)")
{
   return object->getDeadZone(argv[2], argv[3]);
}
