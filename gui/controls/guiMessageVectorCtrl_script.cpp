// guiMessageVectorCtrl_script.cpp -- the script methods of the message vector view.
#include "gui/controls/guiMessageVectorCtrl.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"

// Lets script attach a view to a MessageVector and detach it again; a failed lookup gives an error
// and false, otherwise the result is that of the control's own attach.
ConsoleMethod(GuiMessageVectorCtrl, attach, bool, 3, 3, "(messageVector)")
{
   MessageVector* vector = nullptr;
   if (!Sim::findObject(argv[2], vector))
   {
      Con::errorf("Could not find MessageVector: %s", argv[2]);
      return false;
   }
   return object->attach(vector);
}

ConsoleMethod(GuiMessageVectorCtrl, detach, void, 2, 2, "()")
{
   // Detaching twice only warns.
   if (!object->isAttached())
   {
      Con::warnf("GuiMessageVectorCtrl: double detach");
      return;
   }
   object->detach();
}
