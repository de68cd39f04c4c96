// dgl.cpp -- the drawing library: colour state, lines, rectangles, blits, clip rectangle, viewport, projection and matrices.
#include "dgl/dgl.h"

#include "core/frameAllocator.h"
#include "core/unicode.h"
#include "dgl/dglBatch.h"
#include "dgl/dglContext.h"
#include "dgl/gFont.h"
#include "dgl/gl/glEntryPoints.h"
#include "dgl/textureManager.h"
#include "math/mathRoutines.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"

#include <new>
#include <utility>

namespace
{
   /// Blending on, texturing off: the state every outline and fill draws in.
   void beginFlat(const ColorI& color)
   {
      // Sets every piece of state it depends on, since earlier drawing may have left blending off
      // or a texture enabled. The result is the plain colour weighted by its alpha.
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_TEXTURE_2D);
      glColor4ub(color.red, color.green, color.blue, color.alpha);
   }

   void endFlat()
   {
      // Only blending is undone. Texturing stays off and the blend function stays set, so later
      // textured drawing has to enable what it needs, as dglDrawBitmapRegionStretched does.
      glDisable(GL_BLEND);
   }

   /// A z rotation of angle radians.
   MatrixF zRotation(F32 angle)
   {
      MatrixF rotation(true);
      mathEulerToMatrix(Point3F(0.0f, 0.0f, angle), rotation);
      return rotation;
   }

   Point2F rotate(const MatrixF& rotation, F32 x, F32 y)
   {
      // The point is turned in the plane z = 0 about the origin; callers add their own centre or
      // pen position afterwards.
      Point3F out;
      rotation.transformPoint(Point3F(x, y, 0.0f), out);
      return Point2F(out.x, out.y);
   }
}

// ---- Capabilities ---------------------------------------------------------------------

bool dglIsMultitextureSupported() { return gGLState.suppARBMultitexture; }
// These queries read flags kept in gGLState and make no GL call. dglResetGLState asks two of them
// before using tokens and entry points that exist only with the extension.
bool dglIsFogCoordSupported() { return gGLState.suppFogCoord; }
bool dglIsCompiledVertexArraySupported() { return gGLState.suppLockedArrays; }
bool dglIsPalettedTextureSupported() { return gGLState.suppPalettedTexture; }
bool dglIsTextureCompressionSupported() { return gGLState.suppTextureCompression; }

// ---- Colour state -----------------------------------------------------------------------

void dglSetBitmapModulation(const ColorF& color)
{
   // Clamped before the conversion, so a component such as 1.5 becomes full intensity instead of
   // exceeding the range of a byte.
   ColorF clamped = color;
   clamped.clamp();
   DglContext& context = dglContext();
   context.bitmapModulation = clamped.toColorI();
   // The anchor follows the modulation, so text control code 15 returns to the colour last set
   // here. To have a different anchor, call dglSetTextAnchorColor after this function.
   context.textAnchorColor = context.bitmapModulation;
}

void dglGetBitmapModulationF(ColorF* color)
{
   *color = dglContext().bitmapModulation.toColorF();
}

void dglGetBitmapModulation(ColorI* color)
{
   *color = dglContext().bitmapModulation;
}

void dglClearBitmapModulation()
{
   // Opaque white leaves texture colours unchanged when they are modulated. The text anchor colour
   // is not touched here.
   dglContext().bitmapModulation.set(255, 255, 255, 255);
}

void dglSetTextAnchorColor(const ColorF& color)
{
   ColorF clamped = color;
   clamped.clamp();
   dglContext().textAnchorColor = clamped.toColorI();
}

// ---- Lines and rectangles ---------------------------------------------------------------

namespace
{
   /// What a line between the centres of pixels a and b covers by the
   /// diamond-exit rule when it is level or upright: a up to, not including, b.
   void flatEdge(S32 ax, S32 ay, S32 bx, S32 by, const ColorI& color)
   {
      // The end pixel is excluded in either direction. From x = 2 to 6 the pixels are 2 to 5; from
      // 6 to 2 they are 6 down to 3, which is the rectangle from 3 up to 7. Equal end points match
      // no branch and draw nothing.
      if (ax < bx)
         dglBatch::flatRect(ax, ay, bx, ay + 1, color);
      else if (ax > bx)
         dglBatch::flatRect(bx + 1, ay, ax + 1, ay + 1, color);
      else if (ay < by)
         dglBatch::flatRect(ax, ay, ax + 1, by, color);
      else if (ay > by)
         dglBatch::flatRect(ax, by + 1, ax + 1, ay + 1, color);
   }
}

// Level and upright lines and outlines are drawn as the rectangles of pixels
// the diamond-exit rule gives them.  GL lines would give the same pixels only
// where the projection maps pixel centres exactly: with a clip rectangle whose
// size is not a power of two, rounding drops or adds their end pixels.

void dglDrawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color)
{
   // A level line from (2, 5) to (6, 5) becomes the rectangle from (2, 5) to (7, 6), five pixels.
   // Taking the smaller and larger coordinate makes the order of the end points irrelevant.
   if (x1 == x2 || y1 == y2)
   {
      // Both end pixels: callers draw frames, carets and ticks that need them.
      dglBatch::flatRect(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 > x2 ? x1 : x2) + 1, (y1 > y2 ? y1 : y2) + 1,
                         color);
      dglBatch::submitUnqueued();
      return;
   }
   // Slanted lines bypass the quad queue and go to GL directly. beginImmediate has to run first,
   // before beginFlat changes the GL state.
   dglBatch::beginImmediate();
   beginFlat(color);
   glBegin(GL_LINES);
   // The added half moves each end from the pixel's corner to its centre, where rasterisation of
   // the line is well defined.
   glVertex2f(F32(x1) + 0.5f, F32(y1) + 0.5f);
   glVertex2f(F32(x2) + 0.5f, F32(y2) + 0.5f);
   glEnd();
   // A GL line between pixel centres leaves its last pixel out.
   glBegin(GL_POINTS);
   glVertex2f(F32(x2) + 0.5f, F32(y2) + 0.5f);
   glEnd();
   endFlat();
}

void dglDrawLinePoints(const Point2I& start, const Point2I& end, const ColorI& color)
{
   dglDrawLine(start.x, start.y, end.x, end.y, color);
}

void dglDrawRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   const S32 x1 = upperLeft.x, y1 = upperLeft.y, x2 = lowerRight.x, y2 = lowerRight.y;
   if (upperLeft == lowerRight)
   {
      // A loop of zero-length edges covers no pixel; the outline is the one pixel.
      dglBatch::flatRect(x1, y1, x1 + 1, y1 + 1, color);
   }
   else
   {
      // The loop through the four corners: each edge from its corner up to
      // the next one (a pixel a one-pixel-wide outline passes twice is drawn twice).
      flatEdge(x1, y1, x2, y1, color);
      flatEdge(x2, y1, x2, y2, color);
      flatEdge(x2, y2, x1, y2, color);
      flatEdge(x1, y2, x1, y1, color);
   }
   dglBatch::submitUnqueued();
}

void dglDrawRect(const RectI& rect, const ColorI& color)
{
   // The corner version includes its lower right pixel, hence the minus one: a rectangle at (10,
   // 20) of 30 x 5 ends at (39, 24).
   Point2I lowerRight(rect.point.x + rect.extent.x - 1, rect.point.y + rect.extent.y - 1);
   dglDrawRectCorners(rect.point, lowerRight, color);
}

void dglDrawRectFillCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   dglBatch::flatRect(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y, color);
   dglBatch::submitUnqueued();
}

void dglDrawRectFill(const RectI& rect, const ColorI& color)
{
   // No minus one here, unlike dglDrawRect: the fill stops before its lower right corner, so (10,
   // 20) with 30 x 5 passes (40, 25) and covers columns 10 to 39.
   Point2I lowerRight(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y);
   dglDrawRectFillCorners(rect.point, lowerRight, color);
}

// ---- Bitmaps ----------------------------------------------------------------------------

namespace
{
   /// The blit's corners in drawing order: lower left, lower right, upper
   /// right, upper left (a fan, or one quad).
   void blitCorners(const TextureObject* texture, const RectI& destination, const RectI& source, S32 flip,
                    F32 rotation, dglBatch::Vertex (&corners)[4])
   {
      // Coordinates are fractions of the texture's size, not the bitmap's. A source 32 wide
      // starting at 32 in a texture 128 wide runs from 0.25 to 0.5.
      const F32 texWidth = F32(texture->texWidth);
      const F32 texHeight = F32(texture->texHeight);
      F32 uLeft = F32(source.point.x) / texWidth;
      F32 uRight = F32(source.point.x + source.extent.x) / texWidth;
      F32 vTop = F32(source.point.y) / texHeight;
      F32 vBottom = F32(source.point.y + source.extent.y) / texHeight;

      const F32 x = F32(destination.point.x);
      const F32 y = F32(destination.point.y);
      const F32 w = F32(destination.extent.x);
      const F32 h = F32(destination.extent.y);
      Point2F upperLeft(x, y), upperRight(x + w, y), lowerLeft(x, y + h), lowerRight(x + w, y + h);
      if (rotation != 0.0f)
      {
         // The angle arrives in degrees, while zRotation wants radians. The corners are turned as
         // offsets from the destination's centre, so the blit spins in place.
         MatrixF rotationMatrix = zRotation(rotation * MathPiF / 180.0f);
         Point2F centre(x + w / 2.0f, y + h / 2.0f);
         auto corner = [&](F32 dx, F32 dy) {
            Point2F p = rotate(rotationMatrix, dx, dy);
            return Point2F(centre.x + p.x, centre.y + p.y);
         };
         upperLeft = corner(-w / 2.0f, -h / 2.0f);
         upperRight = corner(w / 2.0f, -h / 2.0f);
         lowerLeft = corner(-w / 2.0f, h / 2.0f);
         lowerRight = corner(w / 2.0f, h / 2.0f);
      }

      // Flipping exchanges texture coordinates and leaves the corners where they are, so it works
      // alike for turned and unturned blits and never changes the covered area.
      if (flip & GFlip_X)
         std::swap(uLeft, uRight);
      if (flip & GFlip_Y)
         std::swap(vTop, vBottom);

      corners[0] = {lowerLeft.x, lowerLeft.y, uLeft, vBottom, {}};
      corners[1] = {lowerRight.x, lowerRight.y, uRight, vBottom, {}};
      corners[2] = {upperRight.x, upperRight.y, uRight, vTop, {}};
      corners[3] = {upperLeft.x, upperLeft.y, uLeft, vTop, {}};
      const ColorI& modulation = dglContext().bitmapModulation;
      for (dglBatch::Vertex& corner : corners)
         dglBatch::setColor(corner, modulation);
   }

   /// The bounding box of four corners: routed as one.
   dglBatch::Route routeCorners(const dglBatch::Vertex (&corners)[4])
   {
      // For a turned quad the box is larger than the quad itself, so the route is chosen from the
      // area the quad could touch, not from its exact shape.
      F32 left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
      for (const dglBatch::Vertex& corner : corners)
      {
         left = corner.x < left ? corner.x : left;
         right = corner.x > right ? corner.x : right;
         top = corner.y < top ? corner.y : top;
         bottom = corner.y > bottom ? corner.y : bottom;
      }
      return dglBatch::route(left, top, right, bottom);
   }
}

void dglDrawBitmapRegionStretched(TextureObject* texture, const RectI& destination, const RectI& source, S32 flip,
                                  F32 rotation, bool useEnvColor)
{
   // Beyond rejecting empty destinations, this keeps blitCorners from dividing by a zero texture
   // size.
   if (destination.extent.x < 1 || destination.extent.y < 1 || !texture || !texture->texWidth ||
       !texture->texHeight)
      return;

   dglBatch::Vertex corners[4];
   blitCorners(texture, destination, source, flip, rotation, corners);
   // Queued quads carry position, texture coordinates and colour but no texture environment, so a
   // blit with the environment colour cannot join them. A texture without a GL name is also drawn
   // directly.
   if (!useEnvColor && texture->texGLName)
   {
      const dglBatch::Route route = routeCorners(corners);
      if (route == dglBatch::Route::Skip)
         return;
      if (route == dglBatch::Route::Queue)
      {
         dglBatch::addQuad(texture->texGLName, corners, true);
         return;
      }
      // A true result means the blit has been dealt with; otherwise it falls through to the direct
      // path below.
      if (dglBatch::queueCut(texture->texGLName, corners))
         return;
   }
   // The clip rectangle cuts it, or it needs its own texture environment:
   // drawn now, through the clip viewport.
   dglBatch::beginImmediate();

   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture->texGLName);
   if (useEnvColor)
   {
      // GL_BLEND mixes the primary and environment colours by the texture's colour. Both are the
      // modulation colour here, so an RGBA texture contributes only its alpha and the shape comes
      // out in one flat colour.
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
      ColorF env = dglContext().bitmapModulation.toColorF();
      GLfloat envColor[4] = {env.red, env.green, env.blue, env.alpha};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor);
   }
   else
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

   const ColorI& modulation = dglContext().bitmapModulation;
   glColor4ub(modulation.red, modulation.green, modulation.blue, modulation.alpha);
   glBegin(GL_TRIANGLE_FAN);
   for (const dglBatch::Vertex& corner : corners)
   {
      glTexCoord2f(corner.u, corner.v);
      glVertex2f(corner.x, corner.y);
   }
   glEnd();

   if (useEnvColor)
   {
      // Puts the environment colour back to GL's default of zero, so this blit's colour does not
      // linger in later texturing.
      GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, clear);
   }
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

void dglDrawBitmap(TextureObject* texture, const Point2I& point, S32 flip)
{
   if (!texture)
      return;
   // The source is the bitmap's own size, which can be smaller than its texture: 100 pixels in a
   // texture 128 wide use u from 0 to 0.78125, and the padding is left out.
   RectI whole(0, 0, S32(texture->bitmapWidth), S32(texture->bitmapHeight));
   dglDrawBitmapRegionStretched(texture, RectI(point, whole.extent), whole, flip);
}

void dglDrawBitmapStretch(TextureObject* texture, const RectI& destination, S32 flip, F32 rotation, bool useEnvColor)
{
   if (!texture)
      return;
   RectI whole(0, 0, S32(texture->bitmapWidth), S32(texture->bitmapHeight));
   dglDrawBitmapRegionStretched(texture, destination, whole, flip, rotation, useEnvColor);
}

void dglDrawBitmapRegion(TextureObject* texture, const Point2I& point, const RectI& source, S32 flip)
{
   // The source extent serves as the destination extent too, so the region is drawn at one texel
   // per pixel.
   dglDrawBitmapRegionStretched(texture, RectI(point, source.extent), source, flip);
}

void dglDrawRotatedQuad(const Point2F& centre, F32 size, F32 angle)
{
   // Texture, colour and blending are the caller's: only vertices and coordinates are issued
   // below. Note that angle is in radians here, whereas the blits and text take degrees.
   dglBatch::beginImmediate();
   const F32 a = size / 2.0f;
   MatrixF rotation = zRotation(angle);
   const F32 corners[4][2] = {{-a, -a}, {-a, a}, {a, a}, {a, -a}};
   const F32 uv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
   glBegin(GL_TRIANGLE_FAN);
   for (U32 i = 0; i < 4; ++i)
   {
      Point2F p = rotate(rotation, corners[i][0], corners[i][1]);
      GLfloat vertex[2] = {p.x + centre.x, p.y + centre.y};
      glTexCoord2f(uv[i][0], uv[i][1]);
      glVertex2fv(vertex);
   }
   glEnd();
}

// ---- Text ---------------------------------------------------------------------------------

namespace
{
   /// Text control code -> colour-table index; -1 for codes that pick no colour.
   S32 colorIndexOfCode(UTF16 code)
   {
      switch (code)
      {
      // Codes 1 to 7 give entries 0 to 6, and 11, 12 and 14 continue with 7, 8 and 9. The gaps are
      // left for tab, line feed and carriage return, among others, which must not change the
      // colour.
      case 1: case 2: case 3: case 4: case 5: case 6: case 7:
         return S32(code) - 1;
      case 11: return 7;
      case 12: return 8;
      case 14: return 9;
      default: return -1;
      }
   }

}

// Walks the text once. Control codes change the colour or move the pen, and each visible glyph
// becomes one textured quad. The walk ends after n units or at a NUL, whichever comes first.
U32 dglDrawTextN(GFont* font, const Point2I& point, const UTF16* text, U32 n, const ColorI* colorTable,
                 U32 maxColorIndex, F32 rotation)
{
   if (n == 0 || !font || !text)
      return U32(point.x);

   const MatrixF rotationMatrix = zRotation(rotation * MathPiF / 180.0f);
   DglContext& context = dglContext();
   ColorI current = context.bitmapModulation;
   // The pen counts from zero, not from point.x, because glyph corners are rotated first and moved
   // to point afterwards. This makes turned text pivot on point.
   S32 pen = 0;

   for (U32 i = 0; i < n && text[i]; ++i)
   {
      const UTF16 code = text[i];
      const S32 colorIndex = colorIndexOfCode(code);
      if (colorIndex >= 0)
      {
         // Without a table, or with an index above maxColorIndex, the code is swallowed and the
         // colour stays. The limit is the last valid index, not the number of entries.
         if (colorTable && U32(colorIndex) <= maxColorIndex)
         {
            current = colorTable[colorIndex];
            // Storing the colour in the context makes it outlast this call: later text and blits
            // start with it, and code 16 saves it from there.
            context.bitmapModulation = current;
         }
         continue;
      }
      if (code == 15)
      {
         current = context.textAnchorColor;
         context.bitmapModulation = current;
         continue;
      }
      if (code == 16)
      {
         // There is a single slot, so codes 16 do not nest: a second one overwrites the colour the
         // first had saved.
         context.stackColor = context.bitmapModulation;
         continue;
      }
      if (code == 17)
      {
         current = context.stackColor;
         context.bitmapModulation = current;
         continue;
      }
      if (code == '\t')
      {
         // A tab is a fixed advance of three spaces, not a tab stop: with a space of 5 it adds 15
         // wherever the pen stands.
         pen += 3 * font->getCharInfo(' ').xIncrement;
         continue;
      }
      // Characters the font lacks, including control codes not handled above, take no width. This
      // also comes before getCharInfo, which is then asked only for glyphs that exist.
      if (!font->hasGlyph(code))
         continue;

      const GlyphBitmap& glyph = font->getCharInfo(code);
      if (glyph.bitmapIndex == GlyphBitmap::NoBitmap)
      {
         pen += glyph.xIncrement + glyph.xOrigin;
         continue;
      }
      const TextureHandle* sheet = static_cast<const TextureHandle*>(font->getTextureSheet(glyph.bitmapIndex));
      const TextureObject* texture = sheet ? sheet->getTextureObject() : nullptr;
      if (glyph.width == 0 || glyph.height == 0 || !texture || !texture->texWidth || !texture->texHeight)
      {
         // Blanks, and glyphs whose sheet has no texture, only move the pen.
         pen += glyph.xIncrement;
         continue;
      }

      const F32 x0 = F32(pen + glyph.xOrigin);
      const F32 x1 = x0 + F32(glyph.width);
      // Here point marks the top of the line, and yOrigin is the glyph's height above the
      // baseline: with a baseline of 12 and a yOrigin of 9 the glyph starts 3 pixels below
      // point.y.
      const F32 y0 = F32(font->getBaseline() - glyph.yOrigin);
      const F32 y1 = y0 + F32(glyph.height);
      const F32 uLeft = F32(glyph.xOffset) / F32(texture->texWidth);
      const F32 uRight = F32(glyph.xOffset + S32(glyph.width)) / F32(texture->texWidth);
      const F32 vTop = F32(glyph.yOffset) / F32(texture->texHeight);
      const F32 vBottom = F32(glyph.yOffset + S32(glyph.height)) / F32(texture->texHeight);
      const F32 quad[4][4] = {
         {x0, y1, uLeft, vBottom}, {x1, y1, uRight, vBottom}, {x1, y0, uRight, vTop}, {x0, y0, uLeft, vTop}};
      dglBatch::Vertex corners[4];
      for (U32 k = 0; k < 4; ++k)
      {
         // Unturned, the rotation would give back the same numbers.
         const Point2F p = rotation != 0.0f ? rotate(rotationMatrix, quad[k][0], quad[k][1])
                                            : Point2F(quad[k][0], quad[k][1]);
         corners[k] = {p.x + F32(point.x), p.y + F32(point.y), quad[k][2], quad[k][3], {}};
         dglBatch::setColor(corners[k], current);
      }
      // Turned glyphs the clip rectangle cuts are drawn through the clip
      // viewport (sent before this call returns); the others queue.
      const dglBatch::Route route = routeCorners(corners);
      // A queued route adds the quad directly. An immediate one offers it to queueCut first and
      // adds it only when that declines. A skipped glyph does neither, yet still moves the pen, so
      // the glyphs after it keep their places.
      if (route == dglBatch::Route::Queue ||
          (route == dglBatch::Route::Immediate && !dglBatch::queueCut(texture->texGLName, corners)))
         dglBatch::addQuad(texture->texGLName, corners, route == dglBatch::Route::Queue);
      pen += glyph.xIncrement;
   }

   dglBatch::submitUnqueued();
   // The end of the text as if it were unturned; rotation does not enter into it. Callers can pass
   // it as the next x to continue a level line.
   return U32(point.x + pen);
}

U32 dglDrawTextNUTF8(GFont* font, const Point2I& point, const UTF8* text, U32 n, const ColorI* colorTable,
                     U32 maxColorIndex, F32 rotation)
{
   if (!text || n == 0)
      return U32(point.x);
   // Only the first n bytes (up to a NUL) are drawn, as GFont::measureTextNUTF8 measures them.
   U32 length = 0;
   // The count is tested before the byte is read, so text need not end in a NUL when n bounds it.
   while (length < n && text[length])
      ++length;
   // No UTF-8 sequence yields more UTF-16 units than it has bytes, so length + 1 units hold the
   // result and its terminator.
   FrameScratch<UTF8> bytes(length + 1);
   FrameScratch<UTF16> units(length + 1);
   if (!bytes.get() || !units.get())
      return U32(point.x);
   Platform::memcpy(bytes.get(), text, length);
   // The copy exists for this terminator: the conversion gets no byte count, and the caller's text
   // may go on past n.
   bytes[length] = 0;
   const U32 count = utf8ToUtf16(bytes.get(), units.get(), length + 1);
   return dglDrawTextN(font, point, units.get(), count, colorTable, maxColorIndex, rotation);
}

U32 dglDrawText(GFont* font, const Point2I& point, const UTF8* text, const ColorI* colorTable, U32 maxColorIndex,
                F32 rotation)
{
   if (!text)
      return U32(point.x);
   return dglDrawTextNUTF8(font, point, text, U32(Platform::strlen(text)), colorTable, maxColorIndex, rotation);
}

// ---- Batching ------------------------------------------------------------------------------

void dglBeginBatch() { dglBatch::begin(); }
void dglEndBatch() { dglBatch::end(); }
void dglFlush() { dglBatch::flush(); }

DglBatchStats dglGetBatchStats()
{
   const dglBatch::Queue& queue = dglContext().batch;
   // The first two figures describe what is in the queue at this moment; draws is the counter that
   // dglResetBatchDraws sets to zero.
   return DglBatchStats{queue.quadCount, queue.runs.size(), queue.draws};
}

void dglResetBatchDraws()
{
   // Only the counter is cleared. Quads already queued stay queued and will still be drawn.
   dglContext().batch.draws = 0;
}

// ---- Clip rectangle, viewport and projection ---------------------------------------------

void dglSetClipRect(const RectI& clipRect)
{
   // Quads queued for the GL state as it stands were meant for the state before this one.
   dglBatch::submitUnqueued();
   // The rectangle is stored even when loading it is deferred, so dglGetClipRect and later routing
   // see the new one at once.
   dglContext().clipRect = clipRect;
   if (!dglBatch::deferClipRect())
      dglBatch::loadClipRect(clipRect);
}

const RectI& dglGetClipRect()
{
   // The reference follows the context. A caller that wants to restore this rectangle after
   // setting another must keep a copy.
   return dglContext().clipRect;
}

void dglResetGLState()
{
   // Queued quads must reach GL before the state they expect is taken apart below.
   dglBatch::flush();
   glDisable(GL_BLEND);
   glDisable(GL_CULL_FACE);
   glBlendFunc(GL_ONE, GL_ZERO);
   glDisable(GL_LIGHTING);
   if (dglIsMultitextureSupported())
   {
      // Unit 1 is reset first and unit 0 last, which leaves unit 0 active for the rest of the
      // library, whose texture calls never select a unit.
      glActiveTextureARB(GL_TEXTURE1_ARB);
      glDisable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      glActiveTextureARB(GL_TEXTURE0_ARB);
      glDisable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
   }
   else
   {
      glDisable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
   }
   glDisableClientState(GL_COLOR_ARRAY);
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_NORMAL_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   // Without the extension GL does not know this token and would record an error.
   if (dglIsFogCoordSupported())
      glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
}

void dglLoadMatrix(MatrixF* matrix)
{
   dglBatch::flush();
   // MatrixF keeps rows together while GL reads columns, so the matrix is turned in place for the
   // call. The second transpose gives the caller's matrix back unchanged, which is why the
   // parameter cannot be const.
   matrix->transpose();
   glLoadMatrixf(matrix->data());
   matrix->transpose();
}

void dglMultMatrix(MatrixF* matrix)
{
   dglBatch::flush();
   matrix->transpose();
   glMultMatrixf(matrix->data());
   matrix->transpose();
}

void dglGetModelview(MatrixF* matrix)
{
   dglBatch::flush();
   glGetFloatv(GL_MODELVIEW_MATRIX, matrix->data());
   // GL delivers columns, so a single transpose leaves the result in MatrixF's row order.
   matrix->transpose();
}

void dglSetFrustum(F64 left, F64 right, F64 bottom, F64 top, F64 nearPlane, F64 farPlane, bool ortho)
{
   dglBatch::flush();
   DglContext& context = dglContext();
   context.frustLeft = left;
   context.frustRight = right;
   context.frustBottom = bottom;
   context.frustTop = top;
   context.frustNear = nearPlane;
   context.frustFar = farPlane;
   context.frustOrtho = ortho;
   if (ortho)
   {
      glOrtho(left, right, bottom, top, nearPlane, farPlane);
      // Pixels per world unit: a viewport 800 wide over a range of 4 units gives 200. The viewport
      // is read here, so set it before calling.
      context.worldToScreenScale = F32(context.viewport.extent.x / (right - left));
   }
   else
   {
      glFrustum(left, right, bottom, top, nearPlane, farPlane);
      // Pixels covered by one unit at distance one: with 800 pixels, a near plane of 0.1 and a
      // width of 0.2 the scale is 400, so one unit at distance 10 spans about 40.
      context.worldToScreenScale = F32(context.viewport.extent.x * nearPlane / (right - left));
   }
   // Multiplied in last, so it acts on points first, turning (x, y, z) into (x, z, -y). World y
   // thus becomes depth and world z becomes up: (0, 10, 0) goes to (0, 0, -10), in front of GL's
   // eye.
   static const GLfloat axisChange[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
   glMultMatrixf(axisChange);
}

void dglGetFrustum(F64* left, F64* right, F64* bottom, F64* top, F64* nearPlane, F64* farPlane)
{
   const DglContext& context = dglContext();
   *left = context.frustLeft;
   *right = context.frustRight;
   *bottom = context.frustBottom;
   *top = context.frustTop;
   *nearPlane = context.frustNear;
   *farPlane = context.frustFar;
}

bool dglIsOrtho()
{
   return dglContext().frustOrtho;
}

void dglSetViewport(const RectI& viewport)
{
   dglBatch::flush();
   DglContext& context = dglContext();
   context.viewport = viewport;
   S32 width = 0, height = 0;
   Platform::windowExtent(width, height);
   // Viewports count y down from the window's top, GL counts up from its bottom: in a window 600
   // high, y = 100 with height 200 becomes 600 - 100 - 200 = 300.
   glViewport(viewport.point.x, height - viewport.point.y - viewport.extent.y, viewport.extent.x, viewport.extent.y);
   // Relative to a viewport 640 wide, so 1280 gives a scale of 2.
   context.pixelScale = F32(viewport.extent.x) / 640.0f;
   context.worldToScreenScale = F32(viewport.extent.x * context.frustNear / (context.frustRight - context.frustLeft));
}

const RectI& dglGetViewport()
{
   return dglContext().viewport;
}

F32 dglGetPixelScale()
{
   return dglContext().pixelScale;
}

F32 dglGetWorldToScreenScale()
{
   return dglContext().worldToScreenScale;
}

bool isPow2(U32 value)
{
   // Subtracting one flips the lowest set bit and those below it: 64 & 63 is 0, while 96 & 95
   // leaves 64. Zero would pass this test, so it is excluded first.
   return value != 0 && (value & (value - 1)) == 0;
}

DglQuadric* dglNewQuadric()
{
   // The nothrow form returns null when memory runs out, so callers must test the result. They own
   // the object and give it back through dglDeleteQuadric.
   DglQuadric* quadric = new (std::nothrow) DglQuadric;
   if (!quadric)
      return nullptr;
   quadric->normals = DglQuadric::Smooth;
   quadric->textureCoords = false;
   quadric->orientation = DglQuadric::Outside;
   quadric->drawStyle = DglQuadric::Fill;
   quadric->errorCallback = nullptr;
   return quadric;
}

void dglDeleteQuadric(DglQuadric* quadric)
{
   delete quadric;
}
