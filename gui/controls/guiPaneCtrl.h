// guiPaneCtrl.h -- a container with a header (toggle bitmap, caption, bar) that collapses or restores at once.
#pragma once

#include "gui/core/guiControl.h"

/// Bitmap pieces: 0 collapsed toggle, 1 expanded toggle, 2-4 the header
/// bar (left end, middle, right end).  Collapsing remembers the extent to
/// return to.
class GuiPaneControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiPaneControl);
   GuiPaneControl();
   ~GuiPaneControl() override;
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

   /// The named global holds a string id of the language table; -1 or empty does nothing.
   virtual void setCaptionID(const char* variableName);
   virtual void setCaptionID(S32 id);
   /// Nothing without children or when not collapsable.
   void setCollapsed(bool value);
   bool isCollapsed() const { return mCollapsed; }
   const Point2I& getThumbSize() const { return mThumbSize; }

   bool mCollapsable = true;
   bool mBarBehindText = true;
   StringTableEntry mCaption;
   StringTableEntry mCaptionID;

private:
   bool piece(S32 index, RectI& rect) const;

   Resource<GFont> mFont;
   bool mCollapsed = false;
   Point2I mOriginalExtents;
   Point2I mThumbSize;
   bool mMouseOver = false;
   bool mDepressed = false;
};
