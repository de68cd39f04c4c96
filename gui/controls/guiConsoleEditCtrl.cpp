// guiConsoleEditCtrl.cpp -- the console entry line: completion and page keys.
#include "gui/controls/guiConsoleEditCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simSet.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/inputCodes.h"

// Catches Tab and the page keys before the text edit sees them and hands other keys to the parent
// class. Tab rewrites the text through the console's completion; page keys are forwarded to a
// scroller found in the control's group and remembered.
IMPLEMENT_CONOBJECT(GuiConsoleEditCtrl);

GuiConsoleEditCtrl::GuiConsoleEditCtrl()
{
   mSinkAllKeyEvents = true;
   mUseSiblingScroller = true;
}

void GuiConsoleEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiConsoleEditCtrl");
   addField("useSiblingScroller", TypeBool, Offset(mUseSiblingScroller, GuiConsoleEditCtrl));
   endGroup("GuiConsoleEditCtrl");
}

bool GuiConsoleEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   if (event.keyCode == KEY_TAB)
   {
      char buffer[CompletionBufferSize];
      getText(buffer, sizeof(buffer));
      const U32 cursor = Con::tabComplete(buffer, U32(getCursorPos()), sizeof(buffer), (event.modifier & 3) == 0);
      // Guarantees a terminated string for setText even if the completion fills the buffer.
      buffer[sizeof(buffer) - 1] = 0;
      setText(buffer);
      // Follows setText because the returned position refers to the completed text.
      setCursorPos(S32(cursor));
      return true;
   }
   if ((event.keyCode == KEY_PAGE_DOWN || event.keyCode == KEY_PAGE_UP) && mUseSiblingScroller)
   {
      // A deleted scroller leaves this pointer null, so the next page key searches again.
      if (mSiblingScroller)
         return mSiblingScroller->onKeyDown(event);
      if (SimGroup* group = getGroup())
         for (SimSetTreeIterator walk(group); walk.current(); walk.next())
            if (auto* scroll = dynamic_cast<GuiScrollCtrl*>(walk.current()))
            {
               mSiblingScroller = scroll;
               return scroll->onKeyDown(event);
            }
      // Reached when the search finds nothing; later page keys then go straight to the parent
      // class.
      mUseSiblingScroller = false;
   }
   return Parent::onKeyDown(event);
}
