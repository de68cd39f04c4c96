// point2FListType.h -- the console type of a list of 2D points (Vector<Point2F>) as one script value.
#pragma once

#include "console/objects/consoleTypes.h"

// Text out: each point "%.3f %.3f" separated by single blanks, "" when empty;
// at most 1023 characters, points that do not fit are left out.
// Text in: the list is emptied first; one text gives pairs of numbers read
// one after the other until a pair cannot be read (a pair that is not finite
// ends the list too); several arguments give one point per consecutive pair
// (an odd last argument is ignored).
DefineConsoleType(TypePoint2FVector)

class Point2F;
/// The text out of `count` points, as the type writes it.
const char* qelPoint2FListText(const Point2F* points, U32 count);
