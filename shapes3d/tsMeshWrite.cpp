// tsMeshWrite.cpp -- writing mesh records back in the layout the reader takes (standard, skinned and sorted meshes).
#include "shapes3d/tsMesh.h"

#include "platform/platformString.h"
#include "shapes3d/tsShapeStreams.h"

namespace
{
   template <typename T>
   void writeFloats(TSShapeOutStreams& s, const T* values, U32 n)
   {
      // Stops the build for a type whose size is not a multiple of four bytes, since the division
      // below would drop its tail. A Point3F of three floats counts as 3 words.
      static_assert(sizeof(T) % 4 == 0, "whole 32-bit words");
      s.write32(values, n * U32(sizeof(T) / 4));
   }

   void writeS32s(TSShapeOutStreams& s, const S32* values, U32 n)
   {
      for (U32 i = 0; i < n; ++i)
         s.writeS32(values[i]);
   }

   void writeIndices(TSShapeOutStreams& s, const Vector<U16>& indices)
   {
      s.writeS32(S32(indices.size()));
      for (U16 i : indices)
         s.writeU16(i);
   }
}

void TSMesh::writeStandard(TSShapeOutStreams& s) const
{
   // A mesh with a parent writes only the sizes of its vertex arrays; the contents go out just for
   // meshes whose parentMesh is -1.
   const bool owns = parentMesh == -1;
   s.writeGuard();
   s.writeS32(numFrames);
   s.writeS32(numMatFrames);
   s.writeS32(parentMesh);
   writeFloats(s, &bounds.min, 1);
   writeFloats(s, &bounds.max, 1);
   writeFloats(s, &center, 1);
   s.writeS32(Platform::saturateS32FromFloat(radius));   // old files' radius is worked out, and may pass the S32 range

   // The mesh's own arrays, not what a skin last pointed its views at.
   if (owns)
   {
      s.writeS32(S32(mOwnVerts.size()));
      writeFloats(s, mOwnVerts.address(), mOwnVerts.size());
      s.writeS32(S32(mOwnTVerts.size()));
      writeFloats(s, mOwnTVerts.address(), mOwnTVerts.size());
      // The normals go out twice, in full and then as one-byte table codes. Neither run has a
      // count of its own, so only the vertex count above tells how many there are.
      writeFloats(s, mOwnNorms.address(), mOwnNorms.size());
      for (const Point3F& n : mOwnNorms)
         s.writeU8(encodeNormal(n));
   }
   else
   {
      s.writeS32(S32(verts.size));
      s.writeS32(S32(tverts.size));
   }

   s.writeS32(S32(primitives.size()));
   for (const Primitive& p : primitives)
   {
      s.writeS16(S16(p.start));
      s.writeS16(S16(p.numElements));
   }
   // A second pass over the same primitives: all start and count pairs come first, then all
   // material words. Merging the loops would change the layout.
   for (const Primitive& p : primitives)
      s.writeU32(p.matIndex);
   writeIndices(s, indices);
   writeIndices(s, mergeIndices);
   s.writeS32(vertsPerFrame);
   s.writeU32(flags);
   s.writeGuard();
}

void TSMesh::writeRecord(TSShapeOutStreams& s) const
{
   writeStandard(s);
}

void TSSkinMesh::writeRecord(TSShapeOutStreams& s) const
{
   // The standard part ends with its own guard, and the skin's part then follows up to a second
   // one.
   writeStandard(s);
   const bool owns = parentMesh == -1;
   s.writeS32(S32(initialVerts.size));
   if (owns)
   {
      writeFloats(s, initialVerts.address, initialVerts.size);
      writeFloats(s, initialNorms.address, initialNorms.size);
      for (const Point3F& n : initialNorms)
         s.writeU8(encodeNormal(n));
   }
   s.writeS32(S32(initialTransforms.size));
   if (owns)
      writeFloats(s, initialTransforms.address, initialTransforms.size);
   // One count serves three parallel arrays, so vertexIndex, boneIndex and weights must have equal
   // lengths or everything after them is read out of step.
   s.writeS32(S32(weights.size));
   if (owns)
   {
      writeS32s(s, vertexIndex.address, vertexIndex.size);
      writeS32s(s, boneIndex.address, boneIndex.size);
      writeFloats(s, weights.address, weights.size);
   }
   s.writeS32(S32(nodeIndex.size));
   if (owns)
      writeS32s(s, nodeIndex.address, nodeIndex.size);
   s.writeGuard();
}

void TSSortedMesh::writeRecord(TSShapeOutStreams& s) const
{
   writeStandard(s);
   s.writeS32(S32(clusters.size()));
   for (const Cluster& c : clusters)
   {
      s.writeS32(c.startPrimitive);
      s.writeS32(c.endPrimitive);
      writeFloats(s, &c.normal, 1);
      s.writeF32(c.k);
      s.writeS32(c.frontCluster);
      s.writeS32(c.backCluster);
   }
   // Each table carries its own count, so the four may differ in length, but their order here is
   // part of the layout.
   for (const Vector<S32>* table : {&startCluster, &firstVerts, &numVerts, &firstTVerts})
   {
      s.writeS32(S32(table->size()));
      writeS32s(s, table->address(), table->size());
   }
   s.writeU32(alwaysWriteDepth ? 1 : 0);
   s.writeGuard();
}
