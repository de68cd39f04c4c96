// guiWindowCtrl.h -- a movable, resizable frame with a title bar and close, maximise and minimise buttons.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiTextCtrl.h"

/// Drawn from the profile's bitmap array (at least 23 pieces; a profile
/// with fewer fails the wake):
///
///   0, 1     close button: normal, pressed
///   3, 4     maximise button: normal, pressed
///   6, 7     restore button (maximised / minimised): normal, pressed
///   9, 10    minimise button: normal, pressed
///   2, 5, 8, 11  not drawn
///   12-14    active frame: top-left corner, top-right corner, title bar
///   15-17    inactive frame: the same
///   18, 19   left edge, right edge
///   20-22    bottom-left corner, bottom edge, bottom-right corner
///
/// Windows are siblings under one parent: a click brings a window to the
/// front and gives back its remembered focus, Ctrl+Tab cycles through the
/// windows that hold focusable controls, Tab stays inside the window.
class GuiWindowCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   enum
   {
      FramePieces = 23,
      MinimizedSlots = 32,
   };

   DECLARE_CONOBJECT(GuiWindowCtrl);
   GuiWindowCtrl();
   ~GuiWindowCtrl() override;
   static void initPersistFields();

   void updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   /// A minimised window answers itself: its children are not hit.
   GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   GuiControl* prevTabStop(GuiControl* curResponder, bool firstCall = true) override;
   GuiControl* nextTabStop(GuiControl* curResponder, bool firstCall = true) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// Brings the window to the front of its siblings and gives its
   /// remembered focus back.
   void selectWindow();
   void positionButtons();
   /// slot := the minimise slot; true when minimised and visible.
   bool isMinimized(S32& slot) const;
   bool isMaximized() const { return mMaximized; }
   S32 getTabIndex() const { return mTabIndex; }

   bool mResizeWidth = true;
   bool mResizeHeight = true;
   bool mCanMove = true;
   bool mCanClose = true;
   bool mCanMinimize = true;
   bool mCanMaximize = true;
   Point2I mMinSize;
   StringTableEntry mCloseCommand;

private:
   /// Back to the standard bounds, pulled inside the parent.
   void restore();
   void minimize();
   void maximize();
   bool piece(S32 index, RectI& rect) const;
   void drawPiece(S32 index, Point2I at);
   void drawStretched(S32 index, const RectI& destination, bool trimSides, bool trimEnds);
   void renderButton(bool enabled, const RectI& button, S32 pieceIndex, bool pressed, Point2I offset, Point2I cursor);

   bool mCloseButtonPressed = false;
   bool mMinimizeButtonPressed = false;
   bool mMaximizeButtonPressed = false;
   S32 mTitleHeight = 20;
   S32 mResizeRightWidth = 10;
   S32 mResizeBottomHeight = 10;
   bool mMouseMovingWin = false;
   bool mMouseResizeWidth = false;
   bool mMouseResizeHeight = false;
   bool mMinimized = false;
   bool mMaximized = false;
   Point2I mMouseDownPosition;
   RectI mOrigBounds;
   RectI mStandardBounds;
   RectI mCloseButton;
   RectI mMinimizeButton;
   RectI mMaximizeButton;
   S32 mMinimizeIndex = -1;
   S32 mTabIndex = -1;
   TextureHandle mTextureHandle;
};
