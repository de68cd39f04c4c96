// tsMeshShadow.cpp -- a mesh's silhouette filled into a one-bit shadow mask through the scan-line rasterisers.
#include "shapes3d/tsMesh.h"

#include "dgl/bitRender.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsRenderState.h"


namespace
{
   /// A primitive in the file's layout, which the rasterisers walk.
   struct FilePrimitive
   {
      S16 start;
      S16 numElements;
      U32 matIndex;
   };
   static_assert(sizeof(FilePrimitive) == 8, "the rasterisers read start and count as 16-bit words");

   S32 project(const MatrixF& m, U32 row, const Point3F& p, S32 size)
   {
      const F32 v = m(row, 0) * p.x + m(row, 1) * p.y + m(row, 2) * p.z + m(row, 3);
      // Rounded toward zero, then kept inside the mask (NaN at 0).
      if (!(v > 0.0f))
         return 0;
      return v >= F32(size) ? size - 1 : S32(v);
   }
}

void TSMesh::rasterise(const Point3F* points, U32 count, const MatrixF& projection, S32 size, U32* bits,
                       TSMaterialList* materials) const
{
   if (count == 0 || primitives.empty() || size <= 0 || !bits)
      return;
   const Primitive& lead = primitives[0];
   if (!(lead.matIndex & Primitive::NoMaterial) && materials &&
       (materials->getFlags(lead.matIndex & Primitive::MaterialMask) & TSMaterialList::Translucent))
      return;
   const U32 type = lead.matIndex & Primitive::TypeMask;
   if (type == Primitive::Fan)
      return;

   static Vector<Point2I> sPoints;
   static Vector<FilePrimitive> sPrims;
   sPoints.setSize(count);
   for (U32 v = 0; v < count; ++v)
      sPoints[v] = Point2I(project(projection, 0, points[v], size), project(projection, 1, points[v], size));
   // Repacked triangle lists can outgrow the file's 16-bit fields: those are left out.
   sPrims.clear();
   for (const Primitive& p : primitives)
      if (p.start <= 0x7FFF && p.numElements <= 0x7FFF)
         sPrims.pushBack(FilePrimitive{S16(p.start), S16(p.numElements), p.matIndex});
   const U8* records = reinterpret_cast<const U8*>(sPrims.address());
   if (type == Primitive::Strip)
      BitRender::renderStrips(records, S32(sPrims.size()), S32(sizeof(FilePrimitive)), indices.address(),
                              sPoints.address(), size, bits);
   else
      BitRender::renderTriangles(records, S32(sPrims.size()), S32(sizeof(FilePrimitive)), indices.address(),
                                 sPoints.address(), size, bits);
}

void TSMesh::renderShadow(S32 frame, const MatrixF& projection, S32 size, U32* bits, TSMaterialList* materials)
{
   if (vertsPerFrame <= 0 || U32(vertsPerFrame) > verts.size)
      return;
   rasterise(verts.address + frameStart(frame), U32(vertsPerFrame), projection, size, bits, materials);
}

void TSSkinMesh::renderShadow(S32, const MatrixF& projection, S32 size, U32* bits, TSMaterialList* materials)
{
   // Outside a detail draw the vertices of the last skinning are used.
   if (gTSRender.nodeTransforms)
      updateSkin(*gTSRender.nodeTransforms);
   // A skin's indices reach every initial vertex: never skinned, nothing to fill.
   if (vertsPerFrame <= 0 || verts.size < initialVerts.size)
      return;
   rasterise(verts.address, initialVerts.size, projection, size, bits, materials);
}
