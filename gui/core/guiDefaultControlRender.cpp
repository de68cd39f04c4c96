// guiDefaultControlRender.cpp -- the standard control frames drawn with lines and with bitmap-array pieces.
#include "gui/core/guiDefaultControlRender.h"

#include "dgl/dgl.h"
#include "gui/core/guiTypes.h"

namespace
{
   // Holds both forms of a rectangle's far side: x2 and y2 are the last column and row inside it,
   // used for lines, while x + w and y + h lie one past them, used to align bitmap pieces. A 100
   // by 30 rectangle at 10, 20 has x2 = 109 and y2 = 49.
   struct Edges
   {
      S32 x, y, w, h, x2, y2;
      explicit Edges(const RectI& r)
         : x(r.point.x), y(r.point.y), w(r.extent.x), h(r.extent.y), x2(r.point.x + r.extent.x - 1),
           y2(r.point.y + r.extent.y - 1)
      {
      }
   };

   /// A piece stretched into dest; the source is inset by one pixel along
   /// each stretched direction.
   void stretchPiece(TextureObject* texture, const RectI& dest, RectI source, bool stretchX, bool stretchY)
   {
      // source is a copy, so the inset never reaches the profile's stored rectangles. A piece 12
      // wide starting at 5 is sampled from 6 over 10 pixels; an axis that is not stretched keeps
      // its full range.
      if (stretchX)
      {
         source.point.x += 1;
         source.extent.x -= 2;
      }
      if (stretchY)
      {
         source.point.y += 1;
         source.extent.y -= 2;
      }
      dglDrawBitmapRegionStretched(texture, dest, source);
   }

   // p must point at nine consecutive rectangles; the callers check the count first. Corners are
   // placed by their own sizes, then the edges fill the gaps between them, and the middle comes
   // last. Gaps are not clamped, so a rectangle smaller than its corners passes negative sizes on.
   void ninePiece(const RectI& rect, const RectI* p, TextureObject* texture)
   {
      Edges e(rect);
      dglDrawBitmapRegion(texture, Point2I(e.x, e.y), p[0]);
      // Right-hand pieces align to x + w, not x2: with x = 10, w = 100 and a corner 8 wide, it
      // starts at 102 and covers columns 102 to 109.
      dglDrawBitmapRegion(texture, Point2I(e.x + e.w - p[2].extent.x, e.y), p[2]);
      dglDrawBitmapRegion(texture, Point2I(e.x, e.y + e.h - p[6].extent.y), p[6]);
      dglDrawBitmapRegion(texture, Point2I(e.x + e.w - p[8].extent.x, e.y + e.h - p[8].extent.y), p[8]);
      // The top edge spans what its two corners leave: with w = 100 and corners 8 and 10 wide, it
      // starts at x + 8 and is 82 wide. Its height stays that of the piece.
      stretchPiece(texture, RectI(e.x + p[0].extent.x, e.y, e.w - p[0].extent.x - p[2].extent.x, p[1].extent.y), p[1],
                   true, false);
      // Measured from the bottom corners, which may differ in width from the top ones.
      stretchPiece(texture,
                   RectI(e.x + p[6].extent.x, e.y + e.h - p[7].extent.y, e.w - p[6].extent.x - p[8].extent.x,
                         p[7].extent.y),
                   p[7], true, false);
      // The side edges subtract the corners of their own column: 60 high with corners of 8 and 6
      // leaves 46.
      stretchPiece(texture, RectI(e.x, e.y + p[0].extent.y, p[3].extent.x, e.h - p[0].extent.y - p[6].extent.y), p[3],
                   false, true);
      stretchPiece(texture,
                   RectI(e.x + e.w - p[5].extent.x, e.y + p[2].extent.y, p[5].extent.x,
                         e.h - p[2].extent.y - p[8].extent.y),
                   p[5], false, true);
      // The middle is bounded by the thickness of the four edges, not by the corners. Where the
      // edges are thinner than the corners it reaches under the corner area and, being drawn last,
      // covers that part.
      stretchPiece(texture,
                   RectI(e.x + p[3].extent.x, e.y + p[1].extent.y, e.w - p[3].extent.x - p[5].extent.x,
                         e.h - p[1].extent.y - p[7].extent.y),
                   p[4], true, true);
   }

   TextureObject* profileTexture(const GuiControlProfile* profile)
   {
      return profile->mTextureHandle.getTextureObject();
   }

   S32 pieceCount(const GuiControlProfile* profile)
   {
      return S32(profile->mBitmapArrayRects.size());
   }
}

// The fill goes down first because the lines are drawn over it. Top and left take the highlight
// colour, bottom and right the LL colour, and the border colour forms a second line just inside
// the bottom and right.
void guiRenderRaisedBox(const RectI& rect, const GuiControlProfile* profile)
{
   Edges e(rect);
   dglDrawRectFill(rect, profile->mFillColor);
   dglDrawLine(e.x, e.y, e.x, e.y2 - 1, profile->mBevelColorHL);
   // Stops at x2 - 1 because column x2, top pixel included, belongs to the right-hand line. The
   // left line likewise leaves row y2 to the bottom one.
   dglDrawLine(e.x, e.y, e.x2 - 1, e.y, profile->mBevelColorHL);
   dglDrawLine(e.x, e.y2, e.x2, e.y2, profile->mBevelColorLL);
   dglDrawLine(e.x2, e.y2 - 1, e.x2, e.y, profile->mBevelColorLL);
   dglDrawLine(e.x + 1, e.y2 - 1, e.x2 - 1, e.y2 - 1, profile->mBorderColor);
   dglDrawLine(e.x2 - 1, e.y2 - 2, e.x2 - 1, e.y + 1, profile->mBorderColor);
}

// The raised box with its light reversed: the highlight is on the bottom and right, the LL colour
// on the top and left, and the inner border line lies along the top and left.
void guiRenderLoweredBox(const RectI& rect, const GuiControlProfile* profile)
{
   Edges e(rect);
   dglDrawRectFill(rect, profile->mFillColor);
   dglDrawLine(e.x, e.y2, e.x2, e.y2, profile->mBevelColorHL);
   dglDrawLine(e.x2, e.y2 - 1, e.x2, e.y, profile->mBevelColorHL);
   dglDrawLine(e.x, e.y, e.x2 - 1, e.y, profile->mBevelColorLL);
   dglDrawLine(e.x, e.y + 1, e.x, e.y2 - 1, profile->mBevelColorLL);
   // The inner lines end at x2 - 2 and y2 - 2, so the fill still shows in column x2 - 1 and row y2
   // - 1, next to the highlight.
   dglDrawLine(e.x + 1, e.y + 1, e.x2 - 2, e.y + 1, profile->mBorderColor);
   dglDrawLine(e.x + 1, e.y + 2, e.x + 1, e.y2 - 2, profile->mBorderColor);
}

// A single-pixel frame with no inner line: highlight on the bottom and right, border colour on the
// top and left.
void guiRenderSunkenField(const RectI& rect, const GuiControlProfile* profile)
{
   Edges e(rect);
   dglDrawRectFill(rect, profile->mFillColor);
   dglDrawLine(e.x, e.y2, e.x2, e.y2, profile->mBevelColorHL);
   dglDrawLine(e.x2, e.y, e.x2, e.y2 - 1, profile->mBevelColorHL);
   dglDrawLine(e.x, e.y, e.x, e.y2 - 1, profile->mBorderColor);
   dglDrawLine(e.x + 1, e.y, e.x2 - 1, e.y, profile->mBorderColor);
}

void guiRenderFilledBorder(const RectI& rect, const ColorI& borderColor, const ColorI& fillColor)
{
   dglDrawRect(rect, borderColor);
   // The fill is inset by one pixel on each side so that it does not paint over the outline: a 100
   // by 30 rectangle gets a 98 by 28 fill.
   dglDrawRectFill(RectI(rect.point.x + 1, rect.point.y + 1, rect.extent.x - 2, rect.extent.y - 2), fillColor);
}

void guiRenderProfileFilledBorder(const RectI& rect, const GuiControlProfile* profile)
{
   guiRenderFilledBorder(rect, profile->mBorderColor, profile->mFillColor);
}

void guiRenderNinePieceBorder(const RectI& rect, S32 state, const GuiControlProfile* profile)
{
   // Modulation is cleared before the count is checked, so it is reset even when nothing is drawn.
   dglClearBitmapModulation();
   // States count from 1 and the whole set must exist before its first element is addressed: state
   // 2 needs 18 pieces and starts at index 9.
   if (state < 1 || pieceCount(profile) < 9 * state)
      return;
   ninePiece(rect, &profile->mBitmapArrayRects[U32(9 * state - 9)], profileTexture(profile));
}

// Takes a zero-based index instead of a state, so a set may start anywhere in the array:
// firstPiece 4 needs at least 13 pieces.
void guiRenderNinePieceBorderAt(const RectI& rect, S32 firstPiece, const GuiControlProfile* profile)
{
   dglClearBitmapModulation();
   if (firstPiece < 0 || pieceCount(profile) < firstPiece + 9)
      return;
   ninePiece(rect, &profile->mBitmapArrayRects[U32(firstPiece)], profileTexture(profile));
}

// Only the position and width of rect matter here; the bar is as tall as its pieces. State 2 needs
// 6 pieces and starts at index 3.
void guiRenderThreePieceBar(const RectI& rect, S32 state, const GuiControlProfile* profile)
{
   dglClearBitmapModulation();
   if (state < 1 || pieceCount(profile) < 3 * state)
      return;
   const RectI* p = &profile->mBitmapArrayRects[U32(3 * state - 3)];
   TextureObject* texture = profileTexture(profile);
   Edges e(rect);
   dglDrawBitmapRegion(texture, Point2I(e.x, e.y), p[0]);
   dglDrawBitmapRegion(texture, Point2I(e.x + e.w - p[2].extent.x, e.y), p[2]);
   stretchPiece(texture, RectI(e.x + p[0].extent.x, e.y, e.w - p[0].extent.x - p[2].extent.x, p[1].extent.y), p[1],
                true, false);
}

// Styles 1 to 4 draw lines only and leave the interior untouched, so a control using them paints
// its own background; 5 also fills the inside.
void guiRenderBorder(const RectI& rect, const GuiControlProfile* profile)
{
   Edges e(rect);
   switch (profile->mBorder)
   {
      case 1:
         dglDrawRect(rect, profile->mBorderColor);
         break;
      // Two nested one-pixel frames with opposite lighting, which read as an engraved groove: the
      // outer one is dark on the top and left and light on the bottom and right, the inner one the
      // reverse.
      case 2:
         dglDrawLine(e.x + 1, e.y + 1, e.x + 1, e.y2 - 2, profile->mBevelColorHL);
         dglDrawLine(e.x + 2, e.y + 1, e.x2 - 2, e.y + 1, profile->mBevelColorHL);
         dglDrawLine(e.x2, e.y, e.x2, e.y2, profile->mBevelColorHL);
         dglDrawLine(e.x, e.y2, e.x2 - 1, e.y2, profile->mBevelColorHL);
         dglDrawLine(e.x, e.y, e.x2 - 1, e.y, profile->mBorderColorNA);
         dglDrawLine(e.x, e.y + 1, e.x, e.y2 - 1, profile->mBorderColorNA);
         dglDrawLine(e.x + 1, e.y2 - 1, e.x2 - 1, e.y2 - 1, profile->mBorderColorNA);
         dglDrawLine(e.x2 - 1, e.y + 1, e.x2 - 1, e.y2 - 2, profile->mBorderColorNA);
         break;
      // A two-pixel sunken frame: both top and left lines use the darker roles, while the bottom
      // and right have the highlight outside and the fill colour inside.
      case 3:
         dglDrawLine(e.x, e.y2, e.x2, e.y2, profile->mBevelColorHL);
         dglDrawLine(e.x2, e.y, e.x2, e.y2 - 1, profile->mBevelColorHL);
         dglDrawLine(e.x + 1, e.y2 - 1, e.x2 - 1, e.y2 - 1, profile->mFillColor);
         dglDrawLine(e.x2 - 1, e.y + 1, e.x2 - 1, e.y2 - 2, profile->mFillColor);
         dglDrawLine(e.x, e.y, e.x, e.y2 - 1, profile->mBorderColorNA);
         dglDrawLine(e.x + 1, e.y, e.x2 - 1, e.y, profile->mBorderColorNA);
         dglDrawLine(e.x + 1, e.y + 1, e.x + 1, e.y2 - 2, profile->mBevelColorLL);
         dglDrawLine(e.x + 2, e.y + 1, e.x2 - 2, e.y + 1, profile->mBevelColorLL);
         break;
      // A raised frame like guiRenderRaisedBox but without the fill; here the top line runs
      // through to x2, so the top right pixel takes the highlight.
      case 4:
         dglDrawLine(e.x, e.y, e.x, e.y2 - 1, profile->mBevelColorHL);
         dglDrawLine(e.x + 1, e.y, e.x2, e.y, profile->mBevelColorHL);
         dglDrawLine(e.x, e.y2, e.x2, e.y2, profile->mBevelColorLL);
         dglDrawLine(e.x2, e.y + 1, e.x2, e.y2 - 1, profile->mBevelColorLL);
         dglDrawLine(e.x + 1, e.y2 - 1, e.x2 - 1, e.y2 - 1, profile->mBorderColor);
         dglDrawLine(e.x2 - 1, e.y + 1, e.x2 - 1, e.y2 - 2, profile->mBorderColor);
         break;
      case 5:
         guiRenderProfileFilledBorder(rect, profile);
         break;
      // Like ninePiece but with no middle piece, so the indices after 3 move down by one (right is
      // 4, bottom left is 5) and the interior is left as it was.
      case -1:
      {
         dglClearBitmapModulation();
         if (pieceCount(profile) < 8)
            break;
         const RectI* p = profile->mBitmapArrayRects.address();
         TextureObject* texture = profileTexture(profile);
         dglDrawBitmapRegion(texture, Point2I(e.x, e.y), p[0]);
         dglDrawBitmapRegion(texture, Point2I(e.x + e.w - p[2].extent.x, e.y), p[2]);
         dglDrawBitmapRegion(texture, Point2I(e.x, e.y + e.h - p[5].extent.y), p[5]);
         dglDrawBitmapRegion(texture, Point2I(e.x + e.w - p[7].extent.x, e.y + e.h - p[7].extent.y), p[7]);
         stretchPiece(texture, RectI(e.x + p[0].extent.x, e.y, e.w - p[0].extent.x - p[2].extent.x, p[1].extent.y),
                      p[1], true, false);
         stretchPiece(texture,
                      RectI(e.x + p[5].extent.x, e.y + e.h - p[6].extent.y, e.w - p[5].extent.x - p[7].extent.x,
                            p[6].extent.y),
                      p[6], true, false);
         stretchPiece(texture,
                      RectI(e.x, e.y + p[0].extent.y, p[3].extent.x, e.h - p[0].extent.y - p[5].extent.y), p[3],
                      false, true);
         stretchPiece(texture,
                      RectI(e.x + e.w - p[4].extent.x, e.y + p[2].extent.y, p[4].extent.x,
                            e.h - p[2].extent.y - p[7].extent.y),
                      p[4], false, true);
         break;
      }
      case -2:
         guiRenderNinePieceBorder(rect, 1, profile);
         break;
      // GuiControlProfile::incRefCount cuts the bitmap only for -1 and -2, so this style draws
      // only if buildBitmapArray has been called separately.
      case -3:
         guiRenderThreePieceBar(rect, 1, profile);
         break;
      default:
         break;
   }
}
