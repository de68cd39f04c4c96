// m2dPolygonDraw.cpp -- borders and fills of the straight-edged mesh shapes.
#include "meshShapes/m2dPolygonDraw.h"

#include "meshShapes/m2dDraw.h"

using m2dDraw::lerp;

namespace
{
   /// The outer corners, the points a line width in from the top and bottom
   /// corners along the vertical edges, and the inner corners.
   struct QuadFrame
   {
      Point2F c[4];
      // The first digit is the corner the point lies next to, the second the corner at the far end
      // of the same vertical edge: a03 is on C0-C3, close to C0.
      Point2F a03, a12, a21, a30;
      Point2F in[4];

      QuadFrame(const Point2F* corners, F32 width)
      {
         for (U32 i = 0; i < 4; i++)
            c[i] = corners[i];
         // The line width becomes a fraction of the height (tA) and of the width (tB), measured on
         // the left and top edges and reused for the opposite ones. For a 100 by 50 quad at the
         // origin and width 5, tA is 0.1 and tB 0.05, so a03 is (0, 5) and in[0] is (5, 5). lerp
         // stops at the far point, so a huge width cannot leave the quad.
         const F32 tA = width / m2dDraw::distance(c[0], c[3]);
         const F32 tB = width / m2dDraw::distance(c[0], c[1]);
         a03 = lerp(c[0], c[3], tA);
         a12 = lerp(c[1], c[2], tA);
         a21 = lerp(c[2], c[1], tA);
         a30 = lerp(c[3], c[0], tA);
         in[0] = lerp(a03, a12, tB);
         in[1] = lerp(a12, a03, tB);
         in[2] = lerp(a21, a30, tB);
         in[3] = lerp(a30, a21, tB);
      }
      // Moves only the inner corners, so that the fill covers the whole outline; the points on the
      // vertical edges stay inset.
      void innerIsOuter()
      {
         for (U32 i = 0; i < 4; i++)
            in[i] = c[i];
      }

      // The bands: top and bottom run the full width, right and left lie between them.
      void top(const ColorF& k) const { m2dDraw::solidQuad(k, c[0], c[1], a12, a03); }
      // The side bands read `in` when they are drawn, so moving the inner corners after
      // construction also reshapes these bands. percentQuad uses this.
      void right(const ColorF& k) const { m2dDraw::solidQuad(k, in[1], a12, a21, in[2]); }
      void bottom(const ColorF& k) const { m2dDraw::solidQuad(k, a30, a21, c[2], c[3]); }
      void left(const ColorF& k) const { m2dDraw::solidQuad(k, a03, in[0], in[3], a30); }

      // While the width is under half the height the bands meet without overlapping, so a
      // translucent colour is not blended twice at the corners.
      void solidBorder(const ColorF& k) const
      {
         top(k);
         right(k);
         bottom(k);
         left(k);
      }
      /// Top and left in one colour, then right and bottom in the other.
      void twoToneBorder(const ColorF& topLeft, const ColorF& bottomRight) const
      {
         top(topLeft);
         left(topLeft);
         right(bottomRight);
         bottom(bottomRight);
      }
      /// Each vertex in the colour of the corner it belongs to.
      void gradientBorder(const ColorF* g) const
      {
         const Point2F topBand[4] = { c[0], c[1], a12, a03 };
         const ColorF topColours[4] = { g[0], g[1], g[1], g[0] };
         m2dDraw::gradientQuad(topBand, topColours);
         const Point2F rightBand[4] = { in[1], a12, a21, in[2] };
         const ColorF rightColours[4] = { g[1], g[1], g[2], g[2] };
         m2dDraw::gradientQuad(rightBand, rightColours);
         const Point2F bottomBand[4] = { a30, a21, c[2], c[3] };
         const ColorF bottomColours[4] = { g[3], g[2], g[2], g[3] };
         m2dDraw::gradientQuad(bottomBand, bottomColours);
         const Point2F leftBand[4] = { a03, in[0], in[3], a30 };
         const ColorF leftColours[4] = { g[0], g[0], g[3], g[3] };
         m2dDraw::gradientQuad(leftBand, leftColours);
      }
      void solidFill(const ColorF& k) const { m2dDraw::solidQuad(k, in[0], in[1], in[2], in[3]); }
   };

   /// The quad's border for one line mode; `swapped` pairs RAISE and DROP
   /// the percent quad's way.  NONE makes the inner corners the outer ones.
   void quadBorder(QuadFrame& frame, const m2dShapeStyle& style, bool swapped)
   {
      const ColorF& g0 = style.lineGradient[0];
      const ColorF& g1 = style.lineGradient[1];
      // A mode outside these cases draws no border but keeps the inner corners inset.
      switch (style.lineMode)
      {
         case m2dModeNone:
            frame.innerIsOuter();
            break;
         case m2dModeFill:
            frame.solidBorder(style.lineColour);
            break;
         case m2dModeGradient:
            frame.gradientBorder(style.lineGradient);
            break;
         case m2dModeRaise:
            // The quad's RAISE puts lineGradient[1] on top and left and lineGradient[0] on right
            // and bottom; the percent quad's RAISE is the reverse, and DROP mirrors each.
            swapped ? frame.twoToneBorder(g0, g1) : frame.twoToneBorder(g1, g0);
            break;
         case m2dModeDrop:
            swapped ? frame.twoToneBorder(g1, g0) : frame.twoToneBorder(g0, g1);
            break;
      }
   }
}

void m2dPolygonDraw::quad(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill)
{
   QuadFrame frame(corners, style.lineWidth);
   // Must run before the fill, because NONE moves the inner corners that the fill reads.
   quadBorder(frame, style, false);
   if (style.fillMode == m2dModeGradient)
      m2dDraw::gradientQuad(frame.in, style.fillGradient);
   else if (style.fillMode != m2dModeNone)
      frame.solidFill(fill);
}

void m2dPolygonDraw::percentQuad(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, F32 percent,
                                 S32 startSide, S32 lineBounding)
{
   QuadFrame frame(corners, style.lineWidth);
   if (lineBounding)
      quadBorder(frame, style, true);
   else if (style.lineMode == m2dModeNone)
      frame.innerIsOuter();

   Point2F* in = frame.in;
   // The two corners on the start side stay and the opposite two are pulled towards them. With
   // side 3, inner x from 5 to 95 and percent 0.25, in[1] and in[2] move to x = 5 + 0.25 * 90 =
   // 27.5. Percent 0 puts them on the start side, leaving a fill of no area.
   switch (startSide)
   {
      case 0:
         in[3] = lerp(in[0], in[3], percent);
         in[2] = lerp(in[1], in[2], percent);
         break;
      case 1:
         in[0] = lerp(in[1], in[0], percent);
         in[3] = lerp(in[2], in[3], percent);
         break;
      case 2:
         in[0] = lerp(in[3], in[0], percent);
         in[1] = lerp(in[2], in[1], percent);
         break;
      case 3:
         in[1] = lerp(in[0], in[1], percent);
         in[2] = lerp(in[3], in[2], percent);
         break;
   }

   // Drawn after the cut so that the side bands use the moved corners: in the example above the
   // right band runs from 27.5 to the outer edge. RAISE and DROP take the plain line colour on
   // this path.
   if (!lineBounding && style.lineMode != m2dModeNone)
   {
      if (style.lineMode == m2dModeGradient)
         frame.gradientBorder(style.lineGradient);
      else
         frame.solidBorder(style.lineColour);
   }

   // Unlike the quad, only FILL gives a solid fill; RAISE and DROP leave the inside empty.
   if (style.fillMode == m2dModeFill)
      frame.solidFill(fill);
   else if (style.fillMode == m2dModeGradient)
   {
      // Two colours run from left to right whatever the start side, and they span the cut fill, so
      // f[1] is reached at the right end of the filled part.
      const ColorF* f = style.fillGradient;
      const ColorF colours[4] = { f[0], f[1], f[1], f[0] };
      m2dDraw::gradientQuad(in, colours);
   }
}

void m2dPolygonDraw::triangle(const Point2F* corners, const m2dShapeStyle& style, const ColorF& fill, const S32* sides)
{
   Point2F anchors[8];
   for (U32 i = 0; i < 4; i++)
   {
      anchors[i] = corners[i];
      // The modulo joins corner 3 back to corner 0, which makes anchor 7 the middle of the left
      // edge.
      anchors[4 + i] = m2dDraw::midpoint(corners[i], corners[(i + 1) % 4]);
   }
   Point2F v[3], in[3];
   for (U32 i = 0; i < 3; i++)
      v[i] = anchors[U32(sides[i]) & 7];
   // Each vertex moves the line width along its median towards the opposite side.
   for (U32 i = 0; i < 3; i++)
   {
      const Point2F m = m2dDraw::midpoint(v[(i + 1) % 3], v[(i + 2) % 3]);
      // With a median of length 30 and line width 3, the vertex moves a tenth of the way; a width
      // beyond the median's length stops at the midpoint.
      in[i] = lerp(v[i], m, style.lineWidth / m2dDraw::distance(v[i], m));
   }

   const ColorF* g = style.lineGradient;
   switch (style.lineMode)
   {
      case m2dModeNone:
         for (U32 i = 0; i < 3; i++)
            in[i] = v[i];
         break;
      case m2dModeGradient:
         for (U32 i = 0; i < 3; i++)
         {
            const U32 j = (i + 1) % 3;
            const Point2F band[4] = { v[i], v[j], in[j], in[i] };
            // Neighbouring bands use the same colour at the vertex they share, so the gradient
            // runs on round the corners.
            const ColorF colours[4] = { g[i], g[j], g[j], g[i] };
            m2dDraw::gradientQuad(band, colours);
         }
         break;
      // RAISE and DROP land here with FILL: a triangle has no two-tone border.
      default:
         for (U32 i = 0; i < 3; i++)
         {
            const U32 j = (i + 1) % 3;
            m2dDraw::solidQuad(style.lineColour, v[i], v[j], in[j], in[i]);
         }
         break;
   }

   if (style.fillMode == m2dModeGradient)
      m2dDraw::gradientTriangle(in, style.fillGradient);
   else if (style.fillMode != m2dModeNone)
      m2dDraw::solidTriangle(fill, in[0], in[1], in[2]);
}
