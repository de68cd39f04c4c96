// qelTileGrid.h -- walking the cells of a tile layer's grid that cover an area, with pan and wrap.
#pragma once

#include "math/point.h"
#include "math/rect.h"

#include <functional>

/// Where a grid axis starts for a coordinate s measured in cells: s < 0
/// starts at trunc(s) - 1 with a fraction in (0, 1]; s >= 0 at floor(s)
/// with a fraction in [0, 1).  `wrapped` is the start taken modulo the count.
struct qelTileStart
{
   S64 raw = 0;
   U32 wrapped = 0;
   F32 fraction = 0.0f;
};
qelTileStart qelTileStartCell(F32 s, U32 count);

/// One axis of a walk: its start, the number of cells visited, the count and
/// whether it wraps.
struct qelTileAxis
{
   qelTileStart start;
   U32 visible = 0;
   U32 count = 0;
   bool wrap = false;
};

/// A visited cell: raw (unwrapped) and wrapped indices, and its first corner.
struct qelTileVisit
{
   S64 rawX, rawY;
   U32 x, y;
   Point2F corner;
};

/// Visits the visible cells row by row from `origin`, one step per cell;
/// rows and columns whose raw index lies outside the grid are skipped on an
/// axis that does not wrap.  At most MaxVisible cells per axis are visited.
void qelWalkTiles(const qelTileAxis& ax, const qelTileAxis& ay, const Point2F& origin, const Point2F& stepX,
                  const Point2F& stepY, const std::function<void(const qelTileVisit&)>& visit);

constexpr U32 qelTileMaxVisible = 1u << 14;
