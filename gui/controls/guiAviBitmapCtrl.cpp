// guiAviBitmapCtrl.cpp -- the placeholder control's field.
#include "gui/controls/guiAviBitmapCtrl.h"

#include "console/objects/consoleTypes.h"

// Registers the control's class and exposes its flag to scripts as the field "done", in a field
// group of its own.
IMPLEMENT_CONOBJECT(GuiAviBitmapCtrl);

void GuiAviBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiAviBitmapCtrl");
   addField("done", TypeBool, Offset(mDone, GuiAviBitmapCtrl));
   endGroup("GuiAviBitmapCtrl");
}
