// shape.cpp -- fuzz target: the shape file reader on arbitrary bytes, then the mesh operations on whatever it accepted.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
   }
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(size), bytes.empty() ? nullptr : bytes.data(), true, false);
   std::unique_ptr<TSShape> shape(static_cast<TSShape*>(TSShape::construct(stream)));
   if (!shape)
      return 0;

   // An accepted shape keeps its promises: every operation stays inside its tables.
   Vector<MatrixF> identity;
   identity.setSize(shape->nodes.size());
   for (MatrixF& m : identity)
      m.identity();
   for (TSMesh* mesh : shape->meshes)
   {
      if (!mesh)
         continue;
      Box3F box;
      mesh->computeBounds(identity.empty() ? MatrixF(true) : identity[0], box, 0, nullptr, nullptr);
      mesh->getNumPolys();
      Vector<Point3F> savedVerts, savedNorms;
      mesh->morphMerge(0, 0.5f, savedVerts, savedNorms);
      mesh->restoreMerge(0, savedVerts, savedNorms);
      if (mesh->getMeshType() == TSMesh::SkinMeshType)
         static_cast<TSSkinMesh*>(mesh)->updateSkin(identity);
      if (mesh->getMeshType() == TSMesh::SortedMeshType)
      {
         Vector<S32> order;
         static_cast<TSSortedMesh*>(mesh)->clusterOrder(0, Point3F(0, -10, 0), order);
      }
   }
   shape->computeDerived();

   return 0;
}
