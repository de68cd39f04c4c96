// guiDragAndDropCtrl.h -- a carrier that follows the mouse with a dragged payload and tells the controls under it.
#pragma once

#include "gui/core/guiControl.h"

/// The payload is the first child.  Targets hear, through script methods
/// with (payload id, "x y" centre in the parent's coordinates):
/// "onControlDragEnter", "onControlDragExit", "onControlDragged" and
/// "onControlDropped"; a control that defines none passes them to the
/// nearest ancestor that does.
class GuiDragAndDropControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiDragAndDropControl);
   static void initPersistFields();

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;

   /// Takes the mouse from whoever holds it; nothing without a canvas.
   void startDragging(Point2I offset = Point2I(0, 0));

   bool mDeleteOnMouseUp = false;

private:
   GuiControl* findDragTarget(Point2I point, const char* method);
   void sendDragEvent(GuiControl* target, const char* method);

   Point2I mOffset;
   SimObjectPtr<GuiControl> mLastTarget;   ///< cleared when the target is deleted mid-drag
};
