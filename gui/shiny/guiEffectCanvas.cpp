// guiEffectCanvas.cpp -- the effect canvas: capture, warped redraw and the tick timeline.
#include "gui/shiny/guiEffectCanvas.h"

#include "dgl/dgl.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "platform/platformWindow.h"

IMPLEMENT_CONOBJECT(GuiEffectCanvas);

namespace
{
   void nudge(S32, S32, VectorField*, F32, F32, Point2F* point)
   {
      point->x += 0.01f;
   }
}

GuiEffectCanvas::GuiEffectCanvas()
   : mField(std::make_unique<VectorField>(Point2I(16, 12), 1.0f, 1.0f)), mBlendColor(1, 0, 0, 1),
     mLastWindowSize(mBounds.extent)
{
}

GuiEffectCanvas::~GuiEffectCanvas() = default;

void GuiEffectCanvas::updateCaptureTexture()
{
   mCapture.update(mBounds);
   const TextureHandle handle = mCapture.getTextureHandle();
   const TextureObject* texture = handle.getTextureObject();
   if (!texture || !texture->texWidth || !texture->texHeight)
      return;
   mField = std::make_unique<VectorField>(Point2I(16, 12), F32(texture->bitmapWidth) / F32(texture->texWidth),
                                          F32(texture->bitmapHeight) / F32(texture->texHeight), VectorField::FlipNone,
                                          &nudge);
}

void GuiEffectCanvas::drawCapture()
{
   const TextureHandle handle = mCapture.getTextureHandle();
   dglDisable(DglCapability::ScissorTest);
   dglEnable(DglCapability::Texture2D);
   dglEnable(DglCapability::Blend);
   dglBindTexture(handle.getGLName());
   dglSetTextureEnv(DglTextureEnv::Modulate);
   dglSetTextureWrap(DglTextureWrap::ClampToEdge, DglTextureWrap::ClampToEdge);
   dglSetTextureBorderColor(mBlendColor);
   dglSetBlendColor(mBlendColor);
   dglSetBlendFunc(DglBlendFactor::ConstantColor, DglBlendFactor::Zero);
   mField->renderField(true);
   dglDisable(DglCapability::Texture2D);
}

void GuiEffectCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   if (mEffectActive)
      resetUpdateRegions();
   Parent::renderFrame(preRenderOnly, false);
   if (preRenderOnly)
      return;

   S32 width = 0, height = 0;
   Platform::windowExtent(width, height);
   if (Point2I(width, height) != mLastWindowSize)
   {
      updateCaptureTexture();
      mLastWindowSize.set(width, height);
   }
   // The field spans the whole window, whatever control drew last.
   dglSetViewport(RectI(0, 0, width, height));
   if (mCaptureRequested)
   {
      mCaptureRequested = false;
      mTickCount = 0;
      if (!mCapture.isCaptured())
         updateCaptureTexture();
      mCapture.updateFromScreen();
      mEffectActive = true;
   }
   if (mEffectActive)
      drawCapture();
   if (mUpdateCapture)
   {
      mCapture.updateFromScreen();
      mUpdateCapture = false;
   }
   if (mVisualize)
      mField->visualizeField(1.0f);
   if (bufferSwap)
      swapBuffers();
}

void GuiEffectCanvas::stepFixedTick()
{
   if (!mEffectActive)
      return;
   if (mTickCount++ <= EffectTicks)
      mUpdateCapture = true;
   else
      mEffectActive = false;
}

void GuiEffectCanvas::setContent(GuiControl* control)
{
   Parent::setContent(control);
   mTickCount = 0;
}
