// dglVertexArrays.h -- meshes drawn from arrays: vertex, normal and texture coordinate arrays, indexed draws and locking.
#pragma once

#include "dgl/dglPrimitives.h"

// The arrays are the caller's: they stay in place while draws read them.
// Calls flush a batch first (see dglFlush); switch the arrays off again
// after drawing (dgl's own drawing expects them off).

/// The per-vertex arrays (GL's client array values).
enum class DglArray : U32
{
   Vertex = 0x8074,
   Normal = 0x8075,
   TexCoord = 0x8078,   ///< of the client texture unit (dglSetClientTextureUnit)
};

void dglEnableArray(DglArray array);
void dglDisableArray(DglArray array);
/// Where the arrays start: tightly packed positions, normals and texture coordinates.
void dglSetVertexArray(const Point3F* vertices);
void dglSetNormalArray(const Point3F* normals);
void dglSetTexCoordArray(const Point2F* texCoords);
/// count vertices picked by 16-bit indices from the enabled arrays, as primitives of type.
void dglDrawIndexed(DglPrimitive type, const U16* indices, U32 count);
/// Promises that the first count vertices stay unchanged until dglUnlockArrays,
/// so the driver may transform them once for several draws.  Only where
/// dglIsCompiledVertexArraySupported.
void dglLockArrays(U32 count);
void dglUnlockArrays();
