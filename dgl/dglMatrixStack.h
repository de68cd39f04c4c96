// dglMatrixStack.h -- GL's matrix stacks for code that draws in its own space: push, pop, identity, ortho, translate, rotate, scale.
#pragma once

#include "platform/types.h"

// Each call works on the stack dglSetMatrixMode chose (modelview unless
// changed; give it back as modelview) and flushes a batch first (see
// dglFlush).  Pushes and pops pair up within a caller.  Loading and
// multiplying engine matrices is dglLoadMatrix / dglMultMatrix (dgl.h).

enum class DglMatrixMode : U32
{
   Modelview = 0x1700,
   Projection = 0x1701,
   Texture = 0x1702,
};

void dglSetMatrixMode(DglMatrixMode mode);
void dglPushMatrix();
void dglPopMatrix();
void dglLoadIdentity();
/// Multiplies by an orthographic projection (GL's glOrtho).
void dglOrtho(F64 left, F64 right, F64 bottom, F64 top, F64 nearPlane, F64 farPlane);
void dglTranslate(F32 x, F32 y, F32 z = 0.0f);
/// Rotation by degrees about the axis (x, y, z).
void dglRotate(F32 degrees, F32 x, F32 y, F32 z);
/// Rotation by degrees about the z axis: turning in the plane.
void dglRotateZ(F32 degrees);
void dglScale(F32 x, F32 y, F32 z = 1.0f);
/// The modelview or projection matrix on top of its stack, column-major as GL keeps it.
void dglGetMatrix(DglMatrixMode mode, F32 (&matrix)[16]);
