// guiCheckBoxCtrl.h -- the check box (optionally three-state) and the radio button drawn as a box picture beside a caption.
#pragma once

#include "gui/controls/guiButtonCtrl.h"

/// A toggle button drawn as a box from the profile's bitmap array (piece 0
/// off, 1 on, 2 off and pressed, also the inactive picture, 3 on and
/// pressed) at the left edge, then the caption.  With useInactiveState a
/// click cycles inactive -> on -> off -> inactive, and an inactive box still
/// takes clicks.  A profile with fewer than four pieces draws no box.
class GuiCheckBoxCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiCheckBoxCtrl);
   GuiCheckBoxCtrl();
   static void initPersistFields();

   /// Without useInactiveState: on for any non-zero value.  With it: a
   /// negative value makes the box inactive (its state stays), 0 active and
   /// off, a positive value active and on.
   void setStateValue(S32 value);
   /// Where the caption starts, in pixels from the left edge: the box's
   /// width + 2, or 0 without a box (known while awake).
   S32 getBoxIndent() const;

   bool onWake() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   /// "-1" for an inactive three-state box, else "1" or "0".
   const char* getValue() override;
   void onAction() override;

protected:
   bool hasBox() const;

   bool mUseInactiveState = false;
};

/// A check box that is a radio button: the boxes of one group are alternatives.
class GuiRadioCtrl : public GuiCheckBoxCtrl
{
   typedef GuiCheckBoxCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiRadioCtrl);
   GuiRadioCtrl();
};
