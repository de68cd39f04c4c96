// guiRolloutCtrl_script.cpp -- the rollout's script methods.
#include "gui/controls/guiRolloutCtrl.h"

#include "console/consoleRegistration.h"

// Exposes the rollout to script: each method takes no arguments and forwards to the object. The
// two animated ones share animateTo and differ only in whether the target height comes from the
// header or the expanded rectangle.
ConsoleMethod(GuiRolloutCtrl, isExpanded, bool, 2, 2, "()")
{
   return object->isExpanded();
}

ConsoleMethod(GuiRolloutCtrl, collapse, void, 2, 2, "(): animates down to the header")
{
   object->animateTo(object->getHeader().extent.y);
}

ConsoleMethod(GuiRolloutCtrl, expand, void, 2, 2, "(): animates up to the expanded height")
{
   object->animateTo(object->getExpanded().extent.y);
}

ConsoleMethod(GuiRolloutCtrl, instantCollapse, void, 2, 2, "()")
{
   object->instantCollapse();
}

ConsoleMethod(GuiRolloutCtrl, instantExpand, void, 2, 2, "()")
{
   object->instantExpand();
}

ConsoleMethod(GuiRolloutCtrl, sizeToContents, void, 2, 2, "()")
{
   object->sizeToContents();
}
