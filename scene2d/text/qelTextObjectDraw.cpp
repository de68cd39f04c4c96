// qelTextObjectDraw.cpp -- text objects drawn: the font size for the drawing window, glyph quads clipped to the box.
#include "scene2d/text/qelTextObject.h"

#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "dgl/textureManager.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneViewer.h"

#include <vector>

// Draws the text as textured quads, one for each visible glyph. The draw call chooses a listed
// font size from the height a line has on screen, turns the matrix about the centre of the box and
// passes the font to renderText, which joins layout records with glyph metrics, clips and batches
// by sheet texture. Pivot and glyph positions both come from the same blended centre, so text and
// rotation stay together between ticks. Whether a character is drawable is judged by the first
// listed font, even when another size is drawn.
Point2F qelTextObject::drawnCentre() const
{
   // The world quad follows the blended position between ticks.
   const Point2F* quad = getWorldQuad();
   return (quad[0] + quad[2]) * 0.5f;
}

bool qelTextObject::isDrawable(U32 index) const
{
   const UTF16 c = mText.getChar(index);
   // The test for an empty list has to come first, as it guards mFonts[0]. Tabs and line breaks
   // have no picture of their own.
   if (mFonts.empty() || c == '\t' || c == '\n' || !mFonts[0].font->hasGlyph(c))
      return false;
   const GlyphBitmap& glyph = mFonts[0].font->getCharInfo(c);
   return glyph.width != 0 && glyph.height != 0;
}

void qelTextObject::draw(const RectF& viewArea, const RectF& visibleArea)
{
   if (mFonts.empty())
   {
      Parent::draw(viewArea, visibleArea);
      return;
   }
   // The size whose pixels match one line's height on the drawing window's screen.
   S32 wanted = 0;
   // Without a rendering window the wanted size stays 0, and findFont then gives the first listed
   // size.
   if (qelSceneViewer* window = mSceneGraph ? mSceneGraph->getRenderingWindow() : nullptr)
   {
      // Subtracting two mapped points cancels the window's offset, and the absolute value serves
      // either direction of the y axis. A line height of 2 at 12.3 pixels per unit gives 24.6, and
      // the added half makes it 25.1 before the conversion to an integer.
      const F32 pixelsPerUnit = mathFabs(window->sceneToWindow(Point2F(0.0f, 1.0f)).y -
                                         window->sceneToWindow(Point2F(0.0f, 0.0f)).y);
      wanted = Platform::saturateS32FromFloat(getEffectiveLineHeight() * pixelsPerUnit + 0.5f);
   }
   GFont* font = findFont(wanted);
   dglFlush();
   applyBlendState();
   const Point2F position = drawnCentre();
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPushMatrix();
   // Vertices meet these steps in reverse: moved to the origin, turned, moved back. The centre
   // itself therefore stays where it is.
   dglTranslate(position.x, position.y);
   dglRotateZ(getRotation());
   dglTranslate(-position.x, -position.y);
   if (font && mText.length() > 0)
      renderText(*font);
   dglPopMatrix();
   // Called after the pop, so the parent draws without the rotation set up here.
   Parent::draw(viewArea, visibleArea);
}

void qelTextObject::renderText(GFont& font)
{
   const U32 length = mText.length();
   // Glyphs the font has are first asked for here and not while a run of quads is being collected.
   for (U32 i = 0; i < length; i++)
      if (font.hasGlyph(mText.getChar(i)))
         font.getCharInfo(mText.getChar(i));
   const Point2F scale = getScale(font);
   const Point2F position = drawnCentre();
   const RectF& clip = getWorldClipRect();
   dglDisable(DglCapability::Lighting);
   dglEnable(DglCapability::Texture2D);
   dglSetTextureEnv(DglTextureEnv::Modulate);
   // Glyph quads on one sheet texture go to GL as one list.
   const TextureObject* bound = nullptr;
   // The two lists run in parallel, four entries per glyph.
   std::vector<Point2F> corners, coords;
   const auto drawRun = [&corners, &coords]() {
      dglDrawPrimitive(DglPrimitive::Quads, corners.data(), coords.data(), corners.size());
      corners.clear();
      coords.clear();
   };
   for (U32 i = 0; i < length; i++)
   {
      if (!isDrawable(i))
         continue;
      const CharacterLayout& record = getCharacterLayout(i);
      const GlyphBitmap& glyph = font.getCharInfo(mText.getChar(i));
      // Tested again because isDrawable looked at the first listed font and this one may be
      // another size.
      if (glyph.width == 0 || glyph.height == 0 || glyph.bitmapIndex == GlyphBitmap::NoBitmap)
         continue;
      const TextureHandle* sheet = static_cast<const TextureHandle*>(font.getTextureSheet(glyph.bitmapIndex));
      // A sheet of zero width or height is skipped, as the texture coordinates are divided by
      // both.
      const TextureObject* texture = sheet ? sheet->getTextureObject() : nullptr;
      if (!texture || !texture->texWidth || !texture->texHeight)
         continue;
      // Glyph offsets are in font pixels and are scaled to world units. With a baseline of 20, a
      // yOrigin of 15 and a scale of 0.5, the quad starts 2.5 units past the record's y.
      F32 left = position.x + record.x + F32(glyph.xOrigin) * scale.x;
      F32 top = position.y + record.y + F32(font.getBaseline() - glyph.yOrigin) * scale.y;
      const F32 width = F32(glyph.width) * scale.x, height = F32(glyph.height) * scale.y;
      F32 right = left + width, bottom = top + height;
      F32 startShare = 0.0f, endShare = 1.0f, heightShare = 1.0f;
      if (mHideOverflow)
      {
         const F32 clipRight = clip.point.x + clip.extent.x, clipBottom = clip.point.y + clip.extent.y;
         const F32 keptLeft = mathMax(left, clip.point.x), keptRight = mathMin(right, clipRight);
         const F32 keptTop = mathMax(top, clip.point.y), keptBottom = mathMin(bottom, clipBottom);
         // Glyphs wholly outside the clip rectangle add no quad.
         if (keptRight <= keptLeft || keptBottom <= keptTop)
            continue;
         const F32 widthShare = (keptRight - keptLeft) / width;
         heightShare = (keptBottom - keptTop) / height;
         // If a glyph 10 wide loses 4 on the left, widthShare is 0.6 and the picture is read from
         // 0.4 to 1. If it loses 4 on the right, it is read from 0 to 0.6.
         if (keptLeft > left)
            startShare = 1.0f - widthShare;   // the left part is cut: keep the glyph's right end
         else
            endShare = widthShare;
         left = keptLeft;
         right = keptRight;
         top = keptTop;
         bottom = keptBottom;
      }
      // The collected quads belong to the texture still bound, so they have to be drawn before the
      // next one is bound.
      if (texture != bound)
      {
         if (bound)
            drawRun();
         dglBindTexture(texture->texGLName);
         bound = texture;
      }
      const F32 sheetW = F32(texture->texWidth), sheetH = F32(texture->texHeight);
      // Turns sheet pixels into the range 0 to 1: an uncut glyph at xOffset 32, 8 wide on a sheet
      // of 256, spans 0.125 to 0.15625.
      const F32 u0 = (F32(glyph.xOffset) + startShare * F32(glyph.width)) / sheetW;
      const F32 u1 = (F32(glyph.xOffset) + endShare * F32(glyph.width)) / sheetW;
      const F32 v0 = F32(glyph.yOffset) / sheetH;
      const F32 v1 = (F32(glyph.yOffset) + heightShare * F32(glyph.height)) / sheetH;
      corners.push_back(Point2F(left, top));
      corners.push_back(Point2F(right, top));
      corners.push_back(Point2F(right, bottom));
      corners.push_back(Point2F(left, bottom));
      coords.push_back(Point2F(u0, v0));
      coords.push_back(Point2F(u1, v0));
      coords.push_back(Point2F(u1, v1));
      coords.push_back(Point2F(u0, v1));
   }
   // Draws the last run, which no change of texture has ended. A null pointer here means that no
   // quad was collected.
   if (bound)
      drawRun();
   dglDisable(DglCapability::Blend);
   dglDisable(DglCapability::Texture2D);
}
