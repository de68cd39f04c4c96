// dglMatrixStack.cpp -- GL's matrix stacks, to GL.
#include "dgl/dglMatrixStack.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"

// Passes matrix operations to GL after a flush, so that quads queued earlier do not meet the
// changed matrix.
static_assert(U32(DglMatrixMode::Modelview) == GL_MODELVIEW && U32(DglMatrixMode::Projection) == GL_PROJECTION &&
                 U32(DglMatrixMode::Texture) == GL_TEXTURE,
              "matrix modes are GL's");

void dglSetMatrixMode(DglMatrixMode mode)
{
   dglFlush();
   glMatrixMode(GLenum(mode));
}

void dglPushMatrix()
{
   dglFlush();
   glPushMatrix();
}

void dglPopMatrix()
{
   dglFlush();
   glPopMatrix();
}

void dglLoadIdentity()
{
   dglFlush();
   glLoadIdentity();
}

void dglOrtho(F64 left, F64 right, F64 bottom, F64 top, F64 nearPlane, F64 farPlane)
{
   dglFlush();
   glOrtho(left, right, bottom, top, nearPlane, farPlane);
}

void dglTranslate(F32 x, F32 y, F32 z)
{
   dglFlush();
   glTranslatef(x, y, z);
}

void dglRotate(F32 degrees, F32 x, F32 y, F32 z)
{
   dglFlush();
   glRotatef(degrees, x, y, z);
}

void dglRotateZ(F32 degrees)
{
   // Needs no flush of its own, as dglRotate makes one.
   dglRotate(degrees, 0.0f, 0.0f, 1.0f);
}

void dglScale(F32 x, F32 y, F32 z)
{
   dglFlush();
   glScalef(x, y, z);
}

void dglGetMatrix(DglMatrixMode mode, F32 (&matrix)[16])
{
   // Reading flushes too, because a deferred clip rectangle's projection may not be in GL yet.
   dglFlush();
   // Any mode but Projection, Texture included, reads the modelview matrix; the stack chosen by
   // dglSetMatrixMode plays no part.
   glGetFloatv(mode == DglMatrixMode::Projection ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, matrix);
}
