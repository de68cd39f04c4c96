// guiCheckBoxCtrl_script.cpp -- the check box's three-state setStateOn.
#include "gui/controls/guiCheckBoxCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <strings.h>

// Accepts true and false in any letter case as 1 and 0, reads other text as a number, and leaves
// the meaning of the sign to setStateValue.
ConsoleMethod(GuiCheckBoxCtrl, setStateOn, void, 3, 3, "(value): true, false or a number (negative: inactive)")
{
   S32 value;
   if (strcasecmp(argv[2], "true") == 0)
      value = 1;
   else if (strcasecmp(argv[2], "false") == 0)
      value = 0;
   else
      value = Platform::atoi(argv[2]);
   object->setStateValue(value);
}
