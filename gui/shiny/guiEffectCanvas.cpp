// guiEffectCanvas.cpp -- the effect canvas: capture, warped redraw and the tick timeline.
#include "gui/shiny/guiEffectCanvas.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformWindow.h"

// Draws the normal canvas frame and, while an effect runs, paints a copy of it back through a
// warped grid with a tint. A request only raises a flag; the next full renderFrame takes the first
// copy, zeroes the tick count and starts the effect. From then on stepFixedTick either asks for a
// fresh copy or ends the effect, and renderFrame carries the copy out, so both work through shared
// flags and one counter.
IMPLEMENT_CONOBJECT(GuiEffectCanvas);

namespace
{
   constexpr GLenum kBlendColor = 0x8005;           // GL_BLEND_COLOR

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
   // Without a sized texture the old field stays in place, so mField is never null and the
   // divisions below never divide by zero.
   if (!texture || !texture->texWidth || !texture->texHeight)
      return;
   mField = std::make_unique<VectorField>(Point2I(16, 12), F32(texture->bitmapWidth) / F32(texture->texWidth),
                                          F32(texture->bitmapHeight) / F32(texture->texHeight), VectorField::FlipNone,
                                          &nudge);
}

void GuiEffectCanvas::drawCapture()
{
   const TextureHandle handle = mCapture.getTextureHandle();
   dglFlush();
   glDisable(GL_SCISSOR_TEST);
   glEnable(GL_TEXTURE_2D);
   glEnable(GL_BLEND);
   glBindTexture(GL_TEXTURE_2D, handle.getGLName());
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE_EXT);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE_EXT);
   const GLfloat border[4] = {mBlendColor.red, mBlendColor.green, mBlendColor.blue, mBlendColor.alpha};
   glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
   glBlendColorEXT(mBlendColor.red, mBlendColor.green, mBlendColor.blue, mBlendColor.alpha);
   // The result is the source times the constant colour, with nothing kept from the screen; the
   // initial 1, 0, 0 lets only red through.
   glBlendFunc(GL_CONSTANT_COLOR_EXT, GL_ZERO);
   GLfloat readBack[4] = {0, 0, 0, 0};
   glGetFloatv(kBlendColor, readBack);
   mField->renderField(true);
   glDisable(GL_TEXTURE_2D);
}

void GuiEffectCanvas::renderFrame(bool preRenderOnly, bool bufferSwap)
{
   if (mEffectActive)
      resetUpdateRegions();
   Parent::renderFrame(preRenderOnly, false);
   // A pending capture request survives a pre-render call and waits for the next full frame.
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
      // This copy is taken after drawCapture, so during the effect it holds the warped picture and
      // the next frame warps that again.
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
   // Counts 0 to 100 pass, which makes 101 ticks; the next tick sees 101 and ends the effect.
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
