// qelTileGrid.cpp -- start cells of a panned grid and the walk over visible cells.
#include "scene2d/tiles/qelTileGrid.h"

#include "math/mathFn.h"

// Turns a pan coordinate into a start cell and walks the visible cells from such a start on both
// axes. The raw index decides whether a cell lies in the grid, while the wrapped index is the one
// used to look it up.
qelTileStart qelTileStartCell(F32 s, U32 count)
{
   // Far pans are held where the arithmetic stays exact enough to index.
   const F64 limit = F64(1ll << 40);
   F64 value = F64(s);
   // The negated test also catches NaN, which must not reach the integer conversion.
   if (!(value > -limit))
      value = -limit;
   if (value > limit)
      value = limit;
   qelTileStart start;
   // Negative whole numbers start one cell lower: -2.0 gives raw -3 and fraction 1, -2.25 gives -3
   // and 0.75.
   start.raw = value < 0.0 ? S64(value) - 1 : S64(std::floor(value));
   start.fraction = F32(value - F64(start.raw));
   if (count > 0)
   {
      const S64 n = S64(count);
      // The remainder keeps the dividend's sign, hence the added n: raw -3 with 5 cells gives 2.
      start.wrapped = U32(((start.raw % n) + n) % n);
   }
   return start;
}

void qelWalkTiles(const qelTileAxis& ax, const qelTileAxis& ay, const Point2F& origin, const Point2F& stepX,
                  const Point2F& stepY, const std::function<void(const qelTileVisit&)>& visit)
{
   if (ax.count == 0 || ay.count == 0)
      return;
   const U32 nX = ax.visible < qelTileMaxVisible ? ax.visible : qelTileMaxVisible;
   const U32 nY = ay.visible < qelTileMaxVisible ? ay.visible : qelTileMaxVisible;
   qelTileVisit cell;
   U32 wrappedY = ay.start.wrapped;
   // The wrapped index advances in the loop header so that skipped rows still count.
   for (U32 row = 0; row < nY; row++, wrappedY = wrappedY + 1 == ay.count ? 0 : wrappedY + 1)
   {
      cell.rawY = ay.start.raw + row;
      if (!ay.wrap && (cell.rawY < 0 || cell.rawY >= S64(ay.count)))
         continue;
      cell.y = wrappedY;
      U32 wrappedX = ax.start.wrapped;
      for (U32 column = 0; column < nX; column++, wrappedX = wrappedX + 1 == ax.count ? 0 : wrappedX + 1)
      {
         cell.rawX = ax.start.raw + column;
         if (!ax.wrap && (cell.rawX < 0 || cell.rawX >= S64(ax.count)))
            continue;
         cell.x = wrappedX;
         cell.corner = origin + stepX * F32(column) + stepY * F32(row);
         visit(cell);
      }
   }
}
