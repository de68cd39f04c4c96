// guiBackgroundCtrl.cpp -- the class record of the plain background container.
#include "gui/controls/guiBackgroundCtrl.h"

IMPLEMENT_CONOBJECT(GuiBackgroundCtrl);
