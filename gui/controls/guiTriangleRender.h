// guiTriangleRender.h -- filled triangles (arrows of the number field and the pop-up menu) drawn as pixel rows.
#pragma once

#include "math/color.h"
#include "math/point.h"

/// Fills the triangle a, b, c (canvas pixels, corners included) one row at a
/// time with dglDrawRectFill; any corner order, degenerate ones give a line.
void guiDrawFilledTriangle(Point2I a, Point2I b, Point2I c, const ColorI& color);
