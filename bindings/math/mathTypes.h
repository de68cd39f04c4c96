// mathTypes.h -- console data types of the math value types.
#pragma once

#include "console/objects/consoleTypes.h"

// Text forms (in: one text with blank-separated components, or one argument
// per component; numbers read with the engine's decimal reader):
//
//   type                 value      text out
//   TypePoint2I          Point2I    "%d %d"
//   TypePoint2F          Point2F    "%.3f %.3f"
//   TypePoint3F          Point3F    "%g %g %g"
//   TypePoint4F          Point4F    "%g %g %g %g"
//   TypeRectI            RectI      "%d %d %d %d"  (x y width height)
//   TypeRectF            RectF      "%g %g %g %g"
//   TypeMatrixPosition   MatrixF    translation "%g %g %g", w appended when not 1
//   TypeMatrixRotation   MatrixF    normalised axis and angle in degrees "%g %g %g %g"
//   TypeBox3F            Box3F      "%g %g %g %g %g %g"  (min, then max)
//
// A one-text value leaves components the text does not give unchanged
// (TypeMatrixPosition starts from 0 0 0 1, TypeMatrixRotation from no
// rotation).  A wrong argument count prints the type's message and changes
// nothing, except that TypeMatrixRotation then sets no rotation.

DefineConsoleType(TypePoint2I)
DefineConsoleType(TypePoint2F)
DefineConsoleType(TypePoint3F)
DefineConsoleType(TypePoint4F)
DefineConsoleType(TypeRectI)
DefineConsoleType(TypeRectF)
DefineConsoleType(TypeMatrixPosition)
DefineConsoleType(TypeMatrixRotation)
DefineConsoleType(TypeBox3F)
