// guiConsoleEditCtrl.h -- GuiConsoleEditCtrl: the console's entry line, with Tab completion and page keys for the log view beside it.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "gui/controls/guiTextEditCtrl.h"

#include "gui/controls/guiScrollCtrl.h"

/// Tab completes the word before the cursor (`Con::tabComplete`; Shift
/// cycles backwards).  While "useSiblingScroller" is set, Page Up and Page
/// Down go to the first GuiScrollCtrl among the parent's members (searched
/// depth-first once and kept); when there is none the flag clears for good.
class GuiConsoleEditCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   enum
   {
      CompletionBufferSize = 1024,
   };

   DECLARE_CONOBJECT(GuiConsoleEditCtrl);
   GuiConsoleEditCtrl();
   static void initPersistFields();

   bool onKeyDown(const GuiEvent& event) override;
   bool usesSiblingScroller() const { return mUseSiblingScroller; }

protected:
   bool mUseSiblingScroller = true;
   SimObjectPtr<GuiScrollCtrl> mSiblingScroller;   ///< cleared when the scroller is deleted
};
