// guiTabPageCtrl.h -- one page of a tab book; its text is the caption of its tab.
#pragma once

#include "gui/controls/guiTextCtrl.h"

/// Draws like a plain control (its text only shows on the book's tab),
/// forwards presses to the child under the mouse and keeps Tab inside itself.
class GuiTabPageCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiTabPageCtrl);
   GuiTabPageCtrl();

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onSleep() override;
   GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1) override;
   void onMouseDown(const GuiEvent& event) override;
   GuiControl* prevTabStop(GuiControl* curResponder, bool firstCall = true) override;
   GuiControl* nextTabStop(GuiControl* curResponder, bool firstCall = true) override;
   /// Also redraws the book, so its tab shows the new caption.
   void setText(const char* text = nullptr) override;
};

/// Tab order that never leaves container: nothing unless current lies
/// inside it; the first child's answer becomes its first responder, else
/// the search wraps to its own first (next) or last (previous) tab stop.
/// Shared by windows and tab pages.
GuiControl* guiContainedTabStop(GuiControl* container, GuiControl* current, bool firstCall, bool forward);
