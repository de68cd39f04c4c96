// guiScrollCtrl_script.cpp -- the scroll control's script methods; every position is clamped to the scroll range.
#include "gui/controls/guiScrollCtrl.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <climits>

// Gives script the scroll offset: the setters go through scrollTo, and the getters read one axis
// each of getScrollOffset.
ConsoleMethod(GuiScrollCtrl, scrollToTop, void, 2, 2, "()")
{
   object->scrollTo(0, 0);
}

ConsoleMethod(GuiScrollCtrl, scrollToBottom, void, 2, 2, "(): also scrolls back to the left edge")
{
   // INT_MAX lies beyond any scroll range, so the clamp turns it into the lowest position.
   object->scrollTo(0, INT_MAX);
}

ConsoleMethod(GuiScrollCtrl, setScrollPosition, void, 4, 4, "(x, y)")
{
   object->scrollTo(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(GuiScrollCtrl, getScrollPositionX, S32, 2, 2, "()")
{
   return object->getScrollOffset().x;
}

ConsoleMethod(GuiScrollCtrl, getScrollPositionY, S32, 2, 2, "()")
{
   return object->getScrollOffset().y;
}
