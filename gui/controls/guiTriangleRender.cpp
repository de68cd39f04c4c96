// guiTriangleRender.cpp -- filled triangles drawn as pixel rows.
#include "gui/controls/guiTriangleRender.h"

#include "dgl/dgl.h"
#include "math/rect.h"

#include <algorithm>
#include <cmath>

// Walks the pixel rows from the highest to the lowest corner, crosses each row with the three
// edges and fills the span between the leftmost and rightmost crossing.
void guiDrawFilledTriangle(Point2I a, Point2I b, Point2I c, const ColorI& color)
{
   const Point2I corners[3] = {a, b, c};
   const S32 top = std::min({a.y, b.y, c.y});
   const S32 bottom = std::max({a.y, b.y, c.y});
   for (S32 y = top; y <= bottom; y++)
   {
      F32 left = 1e9f, right = -1e9f;
      for (S32 i = 0; i < 3; i++)
      {
         const Point2I p = corners[i], q = corners[(i + 1) % 3];
         if ((y < p.y && y < q.y) || (y > p.y && y > q.y))
            continue;
         if (p.y == q.y)
         {
            left = std::min({left, F32(p.x), F32(q.x)});
            right = std::max({right, F32(p.x), F32(q.x)});
            continue;
         }
         // Level edges were dealt with above, so the divisor is not zero here. The edge
         // (0,0)-(10,4) crosses row 2 at 0 + 10 * 2 / 4 = 5.
         const F32 x = F32(p.x) + F32(q.x - p.x) * F32(y - p.y) / F32(q.y - p.y);
         left = std::min(left, x);
         right = std::max(right, x);
      }
      if (left > right)
         continue;
      const S32 x0 = S32(std::lround(left)), x1 = S32(std::lround(right));
      dglDrawRectFill(RectI(x0, y, x1 - x0 + 1, 1), color);
   }
}
