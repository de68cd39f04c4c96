// dglVertexArrays.cpp -- vertex arrays and indexed draws, to GL.
#include "dgl/dglVertexArrays.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"

// Passes the caller's arrays to GL's client-side vertex arrays and draws from them by index. The
// pointer setters copy no vertices; GL reads the memory when a draw runs, so enabling and pointing
// come before dglDrawIndexed. Each call first flushes the batch, which keeps queued vertices ahead
// in drawing order.
static_assert(U32(DglArray::Vertex) == GL_VERTEX_ARRAY && U32(DglArray::Normal) == GL_NORMAL_ARRAY &&
                 U32(DglArray::TexCoord) == GL_TEXTURE_COORD_ARRAY,
              "array values are GL's");

void dglEnableArray(DglArray array)
{
   dglFlush();
   glEnableClientState(GLenum(array));
}

void dglDisableArray(DglArray array)
{
   dglFlush();
   glDisableClientState(GLenum(array));
}

void dglSetVertexArray(const Point3F* vertices)
{
   dglFlush();
   // Stride 0 means each position directly follows the last.
   glVertexPointer(3, GL_FLOAT, 0, vertices);
}

void dglSetNormalArray(const Point3F* normals)
{
   dglFlush();
   glNormalPointer(GL_FLOAT, 0, normals);
}

void dglSetTexCoordArray(const Point2F* texCoords)
{
   dglFlush();
   glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
}

void dglDrawIndexed(DglPrimitive type, const U16* indices, U32 count)
{
   dglFlush();
   glDrawElements(GLenum(type), GLsizei(count), GL_UNSIGNED_SHORT, indices);
}

// The locked range starts at vertex 0, so indices drawn under the lock must stay below count.
void dglLockArrays(U32 count)
{
   dglFlush();
   glLockArraysEXT(0, GLsizei(count));
}

void dglUnlockArrays()
{
   dglFlush();
   glUnlockArraysEXT();
}
