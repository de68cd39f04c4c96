// point.cpp -- shared point constants.
#include "math/point.h"

const Point2F Point2F::zero(0.0f, 0.0f);
