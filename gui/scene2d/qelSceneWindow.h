// qelSceneWindow.h -- the GUI control that shows a 2D scene through a camera and turns mouse events into scene callbacks.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "core/resourceManager.h"
#include "dgl/gFont.h"
#include "gui/core/guiControl.h"
#include "platform/tickable.h"
#include "scene2d/qelSceneViewer.h"

class qelSceneGraph;
class qelSceneObject;

/// A camera: the world area it looks at and its zoom, and what follows
/// from them (calculateCameraView).
struct qelCameraView
{
   RectF area = RectF(0.0f, 0.0f, 10.0f, 10.0f);   ///< world units; its centre is the camera position
   F32 zoom = 1.0f;
   RectF viewArea = RectF(0.0f, 0.0f, 10.0f, 10.0f);   ///< the area shown: area scaled by 1/zoom, then limited
   Point2F viewMin = Point2F(0.0f, 0.0f);
   Point2F viewMax = Point2F(10.0f, 10.0f);
   Point2F windowToSceneScale = Point2F(1.0f, 1.0f);   ///< world units per pixel
};

/// Invariants: the window is attached to its scene graph exactly while
/// `mSceneGraph` is set; the camera is mounted only while `mMountObject` is
/// set, and the object then names this window as its camera window and
/// holds a link point for it; moving and mounted exclude each other.
/// Conversions use the current camera's view calculated afresh.
class qelSceneWindow : public GuiControl, public virtual ITickable, public qelSceneViewer
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(qelSceneWindow);
   static void initPersistFields();

   enum InterpolationMode : S32
   {
      Linear = 0,
      Sigmoid = 1,
   };
   static constexpr S32 MaxUndoDepth = 64;

   qelSceneWindow();
   ~qelSceneWindow() override;

   bool onAdd() override;
   void onRemove() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void onRightMouseDragged(const GuiEvent& event) override;

   // ---- Scene ------------------------------------------------------------------------------
   virtual void setSceneGraph(qelSceneGraph* graph);
   void resetSceneGraph() override;
   qelSceneGraph* getSceneGraph() const { return mSceneGraph; }

   // ---- Views and coordinates ----------------------------------------------------------------
   /// Fills viewArea, viewMin, viewMax and the scale from area and zoom; a
   /// zoom <= 0 or a zero-size control still gives finite values.
   void calculateCameraView(qelCameraView& camera) const;
   const qelCameraView& getCurrentCamera() const { return mCurrentCamera; }
   const qelCameraView& getTargetCamera() const { return mTargetCamera; }
   Point2F windowToScene(const Point2F& window);
   Point2F sceneToWindow(const Point2F& world) override;
   Point2F getCameraPosition() const;
   void setDebugFont(const char* fontName, S32 size, const ColorF& textColour, const ColorF& bannerColour);
   /// Moves the cursor to the world point (needs a canvas).
   void setMousePosition(const Point2F& world);
   Point2F getMousePosition();

   // ---- Camera (qelSceneWindowCamera.cpp) -----------------------------------------------------
   virtual void setCurrentCameraArea(const RectF& area);
   virtual void setCurrentCameraPosition(F32 x, F32 y, F32 width, F32 height);
   void setCurrentCameraZoom(F32 zoom);
   virtual void setTargetCameraArea(const RectF& area);
   virtual void setTargetCameraPosition(F32 x, F32 y, F32 width, F32 height);
   void setTargetCameraZoom(F32 zoom);
   void setCameraInterpolationTime(F32 seconds) { mCameraInterpolationTime = seconds; }
   F32 getCameraInterpolationTime() const { return mCameraInterpolationTime; }
   void setCameraInterpolationMode(S32 mode) { mCameraInterpolationMode = mode; }
   /// "LINEAR" 0, anything else 1 ("SIGMOID"; another name also warns, listing the two).
   static S32 interpolationModeFromName(const char* name);
   /// A time <= 0.0001 completes the move at once.
   void startCameraMove(F32 seconds);
   void stopCameraMove();
   void completeCameraMove();
   void undoCameraMove(F32 seconds);
   bool isCameraMoving() const { return mCameraMoving; }
   U32 getUndoDepth() const { return mCameraUndoStack.size(); }
   void startCameraShake(F32 magnitude, F32 seconds);
   void stopCameraShake();
   bool isCameraShaking() const { return mCameraShaking; }
   F32 getShakeMagnitude() const { return mShakeMagnitude; }
   const Point2F& getShakeOffset() const { return mShakeOffset; }
   /// Follows the object's link point at `offset`; force 0 keeps the camera on it.
   void mount(qelSceneObject* object, const Point2F& offset, F32 force, bool sendToMount);
   void dismount();
   void dismountMe(qelSceneObject* object) override;
   bool isCameraMounted() const { return mCameraMounted; }
   void updateMountedCamera(F32 elapsed) override;
   void setViewLimitOn(const Point2F& cornerA, const Point2F& cornerB);
   void setViewLimitOff() { mViewLimitActive = false; }

   void stepFixedTick() override;
   void blendBetweenTicks(F32 fraction) override;
   void advanceFrameTime(F32 seconds) override {}

   // ---- Rendering and mouse settings ------------------------------------------------------------
   void setRenderMasks(U32 layers, U32 groups)
   {
      mRenderLayerMask = layers;
      mRenderGroupMask = groups;
   }
   U32 getRenderLayerMask() const { return mRenderLayerMask; }
   U32 getRenderGroupMask() const { return mRenderGroupMask; }
   void setDontRenderObject(qelSceneObject* object);
   qelSceneObject* getDontRenderObject() const;
   void setUseWindowMouseEvents(bool on) { mUseWindowMouseEvents = on; }
   bool getUseWindowMouseEvents() const { return mUseWindowMouseEvents; }
   void setUseObjectMouseEvents(bool on) { mUseObjectMouseEvents = on; }
   bool getUseObjectMouseEvents() const { return mUseObjectMouseEvents; }
   void setObjectMouseFilter(U32 groups, U32 layers, bool invisible)
   {
      mObjectMouseGroupFilter = groups;
      mObjectMouseLayerFilter = layers;
      mObjectMouseInvisibleFilter = invisible;
   }
   U32 getObjectMouseGroupFilter() const { return mObjectMouseGroupFilter; }
   U32 getObjectMouseLayerFilter() const { return mObjectMouseLayerFilter; }
   bool getObjectMouseInvisibleFilter() const { return mObjectMouseInvisibleFilter; }
   void setLockMouse(bool on) { mLockMouse = on; }
   bool getLockMouse() const { return mLockMouse; }
   const Point2I& getLastRenderOffset() const { return mLastRenderOffset; }
   const RectI& getLastUpdateRect() const { return mLastUpdateRect; }

   // ---- qelSceneViewer -----------------------------------------------------------------------
   SimObject* getViewerObject() override { return this; }
   qelSceneGraph* getViewedSceneGraph() const override { return mSceneGraph; }
   void adoptControl(SimObject* control) override;
   void placeControl(SimObject* control, const RectI& bounds) override;
   Point2I getControlExtent(SimObject* control) override;

private:
   /// The move at moveTimeRender: interpolated or completed.
   void evaluateCameraMove();
   F32 interpolate(F32 from, F32 to, F32 t) const;
   void dispatchMouse(const char* name, const GuiEvent& event);
   void sendWindowMouseEvent(const char* name, const GuiEvent& event);
   void sendObjectMouseEvent(const char* name, const GuiEvent& event);
   void renderDebugBanner(const RectI& updateRect);

   qelCameraView mCurrentCamera;
   qelCameraView mSourceCamera;
   qelCameraView mTargetCamera;
   Vector<qelCameraView> mCameraUndoStack;
   F32 mCameraInterpolationTime = 2.0f;
   F32 mMoveTimePrevious = 0.0f;
   F32 mMoveTimeLast = 0.0f;
   F32 mMoveTimeRender = 0.0f;
   F32 mMoveTimeNow = 0.0f;
   bool mCameraMoving = false;

   Point2F mMountPositionPrevious;
   Point2F mMountPositionCurrent;
   bool mCameraMounted = false;
   SimObjectPtr<qelSceneObject> mMountObject;
   Point2F mMountOffset;
   S32 mMountLinkPointId = 0;
   F32 mMountForce = 0.0f;

   bool mViewLimitActive = false;
   Point2F mViewLimitMin;
   Point2F mViewLimitMax;
   Point2F mViewLimitExtent;

   bool mCameraShaking = false;
   F32 mShakeTimeRemaining = 0.0f;
   F32 mShakeMagnitude = 0.0f;
   F32 mShakeDecay = 0.0f;
   Point2F mShakeOffset;

   qelSceneGraph* mSceneGraph = nullptr;
   bool mLockMouse = false;
   bool mUseWindowMouseEvents = true;
   bool mUseObjectMouseEvents = false;
   U32 mObjectMouseGroupFilter = 0xFFFFFFFF;
   U32 mObjectMouseLayerFilter = 0xFFFFFFFF;
   bool mObjectMouseInvisibleFilter = false;
   Vector<SimObjectPtr<qelSceneObject>> mObjectsUnderMouse;
   U32 mRenderLayerMask = 0xFFFFFFFF;
   U32 mRenderGroupMask = 0xFFFFFFFF;
   SimObjectPtr<SimObject> mDontRenderObject;

   Resource<GFont> mDebugFont;
   StringTableEntry mDebugFontName = nullptr;   ///< loaded at the first banner
   S32 mDebugFontSize = 12;
   ColorF mDebugTextColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF mDebugBannerColour = ColorF(0.0f, 0.0f, 1.0f, 0.5f);
   S32 mCameraInterpolationMode = Sigmoid;

   Point2I mLastRenderOffset;
   RectI mLastUpdateRect;
};
