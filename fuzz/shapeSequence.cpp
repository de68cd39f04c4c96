// shapeSequence.cpp -- fuzz target: a sequence file imported into a small shape, then played on an instance of it.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsThread.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
   /// Two nodes, "root" and its child "hand", with one default state each.
   TSShape* makeBase()
   {
      // The caller owns the returned shape.
      TSShape* shape = new TSShape;
      shape->version = TSShape::CurrentVersion;
      // Nodes refer to their names by the index addName returns, so the names have to be added
      // first.
      const S32 root = shape->addName("root"), hand = shape->addName("hand");
      // The second value is the parent's index: -1 for the root, 0 for the hand below it.
      shape->nodes.pushBack({root, -1, -1, -1, -1});
      shape->nodes.pushBack({hand, 0, -1, -1, -1});
      // One default rotation and one translation per node, so these sizes must follow the number
      // of nodes above.
      shape->defaultRotations.setSize(2);
      shape->defaultTranslations.setSize(2);
      // These six lists run in parallel, one entry per subshape: the only one starts at node 0 and
      // has two nodes, no objects and no decals.
      shape->subShapeFirstNode.pushBack(0);
      shape->subShapeFirstObject.pushBack(0);
      shape->subShapeFirstDecal.pushBack(0);
      shape->subShapeNumNodes.pushBack(2);
      shape->subShapeNumObjects.pushBack(0);
      shape->subShapeNumDecals.pushBack(0);
      shape->details.pushBack({-1, 0, 0, 100.0f, -1.0f, -1.0f, 0});
      // Comes last, when the tables it works from are filled.
      shape->computeDerived();
      return shape;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
   }
   // Each input gets a new shape, so no import builds on an earlier one.
   std::unique_ptr<TSShape> shape(makeBase());
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(size), bytes.empty() ? nullptr : bytes.data(), true, false);
   // The base already has names, so their count must be remembered; its sequences and node
   // rotations start empty, so after a refusal a test for emptiness is enough.
   const U32 namesBefore = shape->names.size();
   if (!shape->importSequences(stream))
   {
      // A refused file leaves the shape as it was.
      if (shape->names.size() != namesBefore || !shape->sequences.empty() || !shape->nodeRotations.empty())
         std::abort();
      return 0;
   }
   TSShapeInstance instance(shape.get());
   TSThread* thread = instance.addThread();
   // An accepted file may bring no sequences, and then nothing is played.
   for (S32 seq = 0; thread && seq < S32(shape->sequences.size()); ++seq)
   {
      instance.setSequence(thread, seq, 0.4f);
      thread->advanceTime(0.3f);
      // The base shape has a single detail, number 0.
      instance.animate(0);
   }
   return 0;
}
