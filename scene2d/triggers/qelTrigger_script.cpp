// qelTrigger_script.cpp -- script methods of triggers: the enter, stay and leave switches.
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/triggers/qelTrigger.h"

// Gives scripts a set and a get method for each of the trigger's three callback flags, all from
// one macro. The setter turns its flag on when the argument is missing; the argc test comes first
// so that argv[2] is read only when it was passed.
#define QEL_TRIGGER_SWITCH(name)                                                                                       \
   ConsoleMethod(qelTrigger, set##name, void, 2, 3, "([on]) - on when missing")                                        \
   {                                                                                                                   \
      object->set##name(argc < 3 || Platform::atob(argv[2]));                                                          \
   }                                                                                                                   \
   ConsoleMethod(qelTrigger, get##name, bool, 2, 2, "()") { return object->get##name(); }

QEL_TRIGGER_SWITCH(EnterCallback)
QEL_TRIGGER_SWITCH(StayCallback)
QEL_TRIGGER_SWITCH(LeaveCallback)
#undef QEL_TRIGGER_SWITCH
