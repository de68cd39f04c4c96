// guiControlListPopUp.cpp -- filling the control class pop-up from the class records.
#include "gui/editor/guiControlListPopUp.h"

#include "gui/controls/guiInputCtrl.h"
#include "gui/core/guiCanvas.h"

// Fills the pop-up during registration by walking the linked list of class records and adding the
// name of each one that passes the subclass tests.
IMPLEMENT_CONOBJECT(GuiControlListPopUp);

bool GuiControlListPopUp::onAdd()
{
   if (!Parent::onAdd())
      return false;
   clear();
   const AbstractClassRep* control = GuiControl::getStaticClassRep();
   const AbstractClassRep* canvas = GuiCanvas::getStaticClassRep();
   const AbstractClassRep* input = GuiInputCtrl::getStaticClassRep();
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
      if (rep->isSubclassOf(control) && !rep->isSubclassOf(canvas) && !rep->isSubclassOf(input))
         addEntry(rep->getClassName(), 0);
   // Records arrive in class list order, so sorting waits until the last name is in.
   sort();
   return true;
}
