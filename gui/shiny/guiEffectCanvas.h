// guiEffectCanvas.h -- a canvas that can capture its finished frame and draw it again warped and tinted, for a timed stretch of ticks.
#pragma once

#include "dgl/dynamicTexture.h"
#include "gui/core/guiCanvas.h"
#include "platform/tickable.h"

#include <memory>

/// Renders exactly as a GuiCanvas until a capture is requested
/// (`requestCapture`, script "startEffect"): from the next frame on, for 101
/// fixed ticks, the frame is captured and drawn again through a vector field
/// with the screen multiplied by the blend colour.  The capture texture and
/// the field follow the window's size.
class GuiEffectCanvas : public GuiCanvas, public virtual ITickable
{
   typedef GuiCanvas Parent;

public:
   DECLARE_CONOBJECT(GuiEffectCanvas);
   GuiEffectCanvas();
   ~GuiEffectCanvas() override;

   enum { EffectTicks = 100 };

   void renderFrame(bool preRenderOnly, bool bufferSwap = true) override;
   void setContent(GuiControl* control) override;
   /// The capture rectangle becomes the canvas's bounds; the field's
   /// coordinates are built again for the texture's used share.
   virtual void updateCaptureTexture();

   void stepFixedTick() override;
   void blendBetweenTicks(F32) override {}
   void advanceFrameTime(F32) override {}

   void requestCapture() { mCaptureRequested = true; }
   void setVisualize(bool on) { mVisualize = on; }
   bool isEffectActive() const { return mEffectActive; }
   U32 getTickCount() const { return mTickCount; }
   const VectorField* getField() const { return mField.get(); }
   const DynamicTexture& getCaptureTexture() const { return mCapture; }

private:
   void drawCapture();

   bool mEffectActive = false;
   bool mVisualize = false;
   bool mUpdateCapture = false;
   bool mCaptureRequested = false;
   U32 mTickCount = 0;
   std::unique_ptr<VectorField> mField;
   DynamicTexture mCapture;
   ColorF mBlendColor;
   Point2I mLastWindowSize;
};
