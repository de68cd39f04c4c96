// guiTickCtrl.cpp -- the tick control's class record.
#include "gui/controls/guiTickCtrl.h"

IMPLEMENT_CONOBJECT(GuiTickCtrl);
