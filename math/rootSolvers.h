// rootSolvers.h -- real roots of quadratic, cubic and quartic polynomials in F32.
#pragma once

#include "platform/types.h"

// Each solver writes the real roots it finds in ascending order and returns
// their count; slots past the count are left as they were.  A vanishing
// leading coefficient reduces the polynomial to the degree below.  A double
// root of a quadratic or cubic is written once; the quartic writes the roots
// of its two quadratic factors one after the other, so a root shared by both
// appears twice.

/// a x^2 + b x + c = 0.
U32 mathSolveQuadratic(F32 a, F32 b, F32 c, F32* roots);
/// a x^3 + b x^2 + c x + d = 0 (Cardano).
U32 mathSolveCubic(F32 a, F32 b, F32 c, F32 d, F32* roots);
/// a x^4 + b x^3 + c x^2 + d x + e = 0 (Ferrari).
U32 mathSolveQuartic(F32 a, F32 b, F32 c, F32 d, F32 e, F32* roots);
