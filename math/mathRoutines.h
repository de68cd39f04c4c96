// mathRoutines.h -- the table of math routines chosen once per processor.
//
// Hot vector and matrix operations are called through one global table of
// function pointers.  The table holds the portable routines from static
// initialisation on, so it is usable before start-up; start-up (and the
// script function "mathInit") then replaces entries by faster variants for
// the extensions the processor has.  Callers use the math* wrappers below
// and never cache a pointer: a later install may change it.
#pragma once

#include "platform/types.h"

class Point2F;
class Point3F;
class MatrixF;

/// Extension bits, the same bits as the processor's property word.
enum MathExtension : U32
{
   MathExtC     = 0x01, ///< portable routines, always present
   MathExtFPU   = 0x02,
   MathExtMMX   = 0x04,
   MathExt3DNow = 0x08,
   MathExtSSE   = 0x10,
};

struct MathRoutineTable
{
   /// a * b / c.  A zero divisor gives 0, a quotient beyond the 32-bit range
   /// saturates.  The portable variants form the product in 32 bits (it
   /// wraps); the installed variants form it in 64 bits.
   S32 (*mulDivS)(S32 a, S32 b, S32 c);
   U32 (*mulDivU)(U32 a, U32 b, U32 c);
   F32 (*catmullRom)(F32 t, F32 p0, F32 p1, F32 p2, F32 p3);
   /// Caller guarantees a non-zero length.
   void (*point2FNormalize)(Point2F& p);
   void (*point2FNormalizeTo)(Point2F& p, F32 length);
   /// A point of squared length 0 becomes (0, 0, 1).
   void (*point3FNormalize)(Point3F& p);
   void (*quatToMatrix)(F32 x, F32 y, F32 z, F32 w, MatrixF& out);
   void (*eulerToMatrix)(const Point3F& angles, MatrixF& out);
   void (*eulerPosToMatrix)(const Point3F& angles, const Point3F& position, MatrixF& out);
   void (*matrixIdentity)(MatrixF& m);
   /// In place: upper 3x3 inverted, translation mapped through it negated,
   /// fourth row untouched.  A singular matrix gives non-finite elements.
   void (*matrixInverse)(MatrixF& m);
   void (*matrixTranspose)(MatrixF& m);
   /// m := m x diag(s.x, s.y, s.z, 1).
   void (*matrixScale)(MatrixF& m, const Point3F& s);
   /// Of the upper 3x3.
   F32 (*matrixDeterminant)(const MatrixF& m);
   /// out := a x b; out must be neither a nor b.
   void (*matrixMultiply)(const MatrixF& a, const MatrixF& b, MatrixF& out);
};

extern MathRoutineTable gMathRoutines;

namespace Platform
{
   /// Fills the routine table.  The effective extensions are the processor's
   /// property word when `requested` is 0, else requested AND that word; the
   /// 3DNow set is installed only together with MMX.  Logs "Math Init:" and
   /// one line per installed set at the normal level, then a blank line.
   void installMathRoutines(U32 requested);
}

// Installers, in the order installMathRoutines runs them.
void mathInstallPortableRoutines();
void mathInstallWideMulDivRoutines();
void mathInstall3DNowRoutines();
/// False when this build has no SSE variant (the table is then unchanged).
bool mathInstallSSERoutines();

// Wrappers: always call through the table.
inline S32 mathMulDivS(S32 a, S32 b, S32 c) { return gMathRoutines.mulDivS(a, b, c); }
inline U32 mathMulDivU(U32 a, U32 b, U32 c) { return gMathRoutines.mulDivU(a, b, c); }
/// 0.5 (2 p1 + (p2 - p0) t + (2 p0 - 5 p1 + 4 p2 - p3) t^2 + (3 p1 - 3 p2 + p3 - p0) t^3):
/// p1 at t = 0, p2 at t = 1.
inline F32 mathCatmullRom(F32 t, F32 p0, F32 p1, F32 p2, F32 p3) { return gMathRoutines.catmullRom(t, p0, p1, p2, p3); }
inline void mathPoint2FNormalize(Point2F& p) { gMathRoutines.point2FNormalize(p); }
inline void mathPoint2FNormalizeTo(Point2F& p, F32 length) { gMathRoutines.point2FNormalizeTo(p, length); }
inline void mathPoint3FNormalize(Point3F& p) { gMathRoutines.point3FNormalize(p); }
inline void mathQuatToMatrix(F32 x, F32 y, F32 z, F32 w, MatrixF& out) { gMathRoutines.quatToMatrix(x, y, z, w, out); }
inline void mathEulerToMatrix(const Point3F& angles, MatrixF& out) { gMathRoutines.eulerToMatrix(angles, out); }
inline void mathEulerPosToMatrix(const Point3F& angles, const Point3F& position, MatrixF& out) { gMathRoutines.eulerPosToMatrix(angles, position, out); }
inline void mathMatrixIdentity(MatrixF& m) { gMathRoutines.matrixIdentity(m); }
inline void mathMatrixInverse(MatrixF& m) { gMathRoutines.matrixInverse(m); }
inline void mathMatrixTranspose(MatrixF& m) { gMathRoutines.matrixTranspose(m); }
inline void mathMatrixScale(MatrixF& m, const Point3F& s) { gMathRoutines.matrixScale(m, s); }
inline F32 mathMatrixDeterminant(const MatrixF& m) { return gMathRoutines.matrixDeterminant(m); }
inline void mathMatrixMultiply(const MatrixF& a, const MatrixF& b, MatrixF& out) { gMathRoutines.matrixMultiply(a, b, out); }
