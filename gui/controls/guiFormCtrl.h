// guiFormCtrl.h -- a captioned frame that holds one content control; the header can drag it.
#pragma once

#include "gui/core/guiControl.h"

/// The header shows a bar (bitmap pieces 2-4; pieces 0 and 1 size the
/// header) and the caption, shortened with "..." when it does not fit.
/// "[none]" is shown while there is no content.  With HasMenu a menu bar
/// ("GuiMenuBar", when that class exists) is the first child and the
/// content the second.  Script callback "onResize" after a resize of an
/// awake form with a bitmap array.
class GuiFormCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiFormCtrl);
   GuiFormCtrl();
   ~GuiFormCtrl() override;
   static void initPersistFields();

   bool onAdd() override;
   /// A child past the one content control (two with a menu) goes to the
   /// parent control, or to "GuiGroup" without one.
   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

   void setCaption(const char* caption);
   /// The caption as drawn: shortened when it does not fit.
   const char* getShownCaption() const { return mUseSmallCaption ? mSmallCaption : mCaption; }
   GuiControl* getMenuBar() const { return mMenuBar; }

   StringTableEntry mCaption;
   StringTableEntry mContentLibrary;
   StringTableEntry mContent;
   bool mCanMove = false;
   bool mHasMenu = false;

private:
   bool piece(S32 index, RectI& rect) const;
   void shortenCaption();

   Resource<GFont> mFont;
   bool mUseSmallCaption = false;
   StringTableEntry mSmallCaption;
   Point2I mThumbSize;
   SimObjectPtr<GuiControl> mMenuBar;
   bool mMouseMovingWin = false;
   Point2I mMouseDownPosition;
   RectI mOrigBounds;
   bool mMouseOver = false;
};
