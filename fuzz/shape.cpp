// shape.cpp -- fuzz target: the shape file reader on arbitrary bytes, then the mesh operations and animation on whatever it accepted.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsShapeStreams.h"
#include "shapes3d/tsThread.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
   // Joins the 32, 16 and 8 bit streams in a fixed order so that one vector comparison covers the
   // whole record. Pass a fresh out, since everything it holds is returned; the caller can go on
   // to read the record back from it.
   std::vector<U8> written(const TSMesh& mesh, TSShapeOutStreams& out)
   {
      mesh.writeRecord(out);
      std::vector<U8> all(out.bytes32());
      all.insert(all.end(), out.bytes16().begin(), out.bytes16().end());
      all.insert(all.end(), out.bytes8().begin(), out.bytes8().end());
      return all;
   }

   // Compares the bytes of two writes instead of the fields of two meshes, so a field that is
   // written but read back wrongly shows up without being listed here.
   void checkRecordRoundTrip(const TSMesh& mesh, S32 numNodes)
   {
      TSShapeOutStreams out;
      const std::vector<U8> first = written(mesh, out);
      // The copy's own assemble reads the record, so the copy must have the same class as the
      // source. Types other than skin and sorted are read as a plain TSMesh.
      std::unique_ptr<TSMesh> copy(mesh.getMeshType() == TSMesh::SkinMeshType     ? new TSSkinMesh
                                   : mesh.getMeshType() == TSMesh::SortedMeshType ? new TSSortedMesh
                                                                                   : new TSMesh);
      TSShapeStreams in(out.bytes32().data(), U32(out.bytes32().size()), out.bytes16().data(),
                        U32(out.bytes16().size()), out.bytes8().data(), U32(out.bytes8().size()));
      Vector<TSMeshShared> shared;
      // One slot is enough because the record is read alone, and the caller passes only meshes
      // whose parentMesh is -1.
      shared.setSize(1);
      TSMeshAssembly ctx;
      ctx.numNodes = numNodes;
      ctx.shared = &shared;
      if (!copy->assemble(in, ctx))
         std::abort();
      TSShapeOutStreams again;
      if (written(*copy, again) != first)
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   // The entry point is called many times in one process, but these services are to be started
   // once.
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
   // One matrix per node, all identity, stands for the node transforms. A shape without nodes
   // leaves the list empty, which is why computeBounds below falls back to a matrix of its own
   // instead of reading element 0.
   identity.setSize(shape->nodes.size());
   for (MatrixF& m : identity)
      m.identity();
   for (TSMesh* mesh : shape->meshes)
   {
      // The mesh table may hold null entries.
      if (!mesh)
         continue;
      Box3F box;
      mesh->computeBounds(identity.empty() ? MatrixF(true) : identity[0], box, 0, nullptr, nullptr);
      mesh->getNumPolys();
      Vector<Point3F> savedVerts, savedNorms;
      // The two arrays start empty and go through both calls, so the pair must stay together and
      // in this order for the later steps to work on the unmerged mesh.
      mesh->morphMerge(0, 0.5f, savedVerts, savedNorms);
      mesh->restoreMerge(0, savedVerts, savedNorms);
      if (mesh->getMeshType() == TSMesh::SkinMeshType)
         static_cast<TSSkinMesh*>(mesh)->updateSkin(identity);
      if (mesh->getMeshType() == TSMesh::SortedMeshType)
      {
         Vector<S32> order;
         static_cast<TSSortedMesh*>(mesh)->clusterOrder(0, Point3F(0, -10, 0), order);
      }
      // Any projection stays inside the shadow mask.
      MatrixF projection(true);
      // The huge x scale and the negative y shift throw points far outside the 64 by 64 mask, so
      // the drawing has to clip them.
      projection(0, 0) = 1e6f;
      projection(1, 3) = -7.0f;
      // The mask has one bit per pixel: 64 * 64 / 32 = 128 words.
      static U32 mask[64 * 64 / 32];
      mesh->renderShadow(0, projection, 64, mask, nullptr);
      mesh->renderShadow(-5, MatrixF(true), 64, mask, nullptr);
      // A mesh record written back reads back the same.
      if (mesh->parentMesh == -1)
         checkRecordRoundTrip(*mesh, S32(shape->nodes.size()));
   }
   shape->computeDerived();

   // Every detail animates, and every sequence plays, blends and fires its triggers.
   TSShapeInstance instance(shape.get());
   for (S32 d = 0; d < instance.getNumDetails(); ++d)
   {
      instance.setCurrentDetail(d, 0.5f);
      instance.animate();
   }
   TSThread* first = instance.addThread();
   TSThread* second = instance.addThread();
   // Without a first thread no sequence is played.
   for (S32 seq = 0; first && seq < S32(shape->sequences.size()); ++seq)
   {
      instance.setSequence(first, seq, 0.3f);
      // The second thread walks the sequences from the end: with three of them, first takes 0, 1,
      // 2 while second takes 2, 1, 0. They therefore blend different sequences, except at the
      // middle one, where a sequence blends with itself.
      instance.transitionToSequence(second, S32(shape->sequences.size()) - 1 - seq, 0.6f, 0.25f, true);
      first->advanceTime(0.7f);
      // The negative scale makes the second thread run backwards while the first runs forwards.
      second->setTimeScale(-1.5f);
      second->advanceTime(0.2f);
      for (S32 d = 0; d < instance.getNumDetails(); ++d)
         instance.animate(d);
   }
   return 0;
}
