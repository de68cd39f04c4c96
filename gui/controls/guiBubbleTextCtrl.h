// guiBubbleTextCtrl.h -- a label that opens a pop-up bubble with its text where it is clicked.
#pragma once

#include "gui/controls/guiTextCtrl.h"

/// A click opens a modeless dialog on layer 0 holding a popup at the mouse
/// with the label's text in a tagged text control; while it is open the
/// mouse is locked to the label, so the next click anywhere closes it.  The
/// three controls are made and deleted each time.
class GuiBubbleTextCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBubbleTextCtrl);

   bool isPopped() const { return mPopped; }
   GuiControl* getPopup() const { return mPopup; }
   void onMouseDown(const GuiEvent& event) override;

private:
   void closeBubble();
   void openBubble(const Point2I& at);

   bool mPopped = false;
   SimObjectPtr<GuiControl> mDialog;
   SimObjectPtr<GuiControl> mPopup;
   SimObjectPtr<GuiControl> mBubbleText;
};
