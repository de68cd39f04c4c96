// tsMesh.cpp -- reading the mesh records, primitive repacking, polygon counts, bounds, skinning and the intra-detail morph.
#include "shapes3d/tsMesh.h"

#include "shapes3d/tsShapeStreams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
   // A strip or fan of n elements holds n - 2 triangles, so the test against MinStripSize + 2
   // keeps one whole from 3 elements on.
   constexpr S32 MinStripSize = 1;

   /// The bit-level inverse square root estimate refined by one Newton step.
   F32 fastInvSqrt(F32 x)
   {
      // memcpy moves the bits between float and integer without breaking the aliasing rules.
      // Shifting right halves the exponent and the subtraction negates it, which lands near x to
      // the power -1/2. For x = 4 the estimate is about 0.483 and the Newton step brings it to
      // about 0.499, against an exact 0.5. x must be positive.
      U32 bits;
      std::memcpy(&bits, &x, 4);
      bits = 0x5F375A84u - (bits >> 1);
      F32 y;
      std::memcpy(&y, &bits, 4);
      return y * (1.5f - 0.5f * x * y * y);
   }

   // Copies raw 32-bit words straight into the elements, so T must be exactly floatsEach packed
   // words, such as 3 for Point3F or 16 for MatrixF. An empty array succeeds without touching the
   // stream.
   template <typename T>
   bool readFloats(TSShapeStreams& s, Vector<T>& out, U32 n, U32 floatsEach)
   {
      out.setSize(n);
      return n == 0 || s.copy32(out.address(), n * floatsEach);
   }

   /// Reads n primitives: two 16-bit words each, then one material word each.
   void readPrimitives(TSShapeStreams& s, Vector<TSMesh::Primitive>& prims, S32 n)
   {
      prims.setSize(U32(n));
      for (TSMesh::Primitive& p : prims)
      {
         // All start and count pairs are read before the first material word, which is why there
         // are two loops over the same primitives.
         p.start = s.readS16();
         p.numElements = s.readS16();
      }
      for (TSMesh::Primitive& p : prims)
         p.matIndex = s.readU32();
   }

   void readIndices(TSShapeStreams& s, Vector<U16>& out, S32 n)
   {
      out.setSize(U32(n));
      for (U16& i : out)
         i = s.readU16();
   }

   /// Primitives must lie inside the index list.
   bool primitivesFit(const Vector<TSMesh::Primitive>& prims, U32 numIndices)
   {
      // The sign tests come first: with both values non-negative, their sum cannot wrap in 32
      // unsigned bits. Start 4 with 3 elements just fits a list of 7 indices.
      for (const TSMesh::Primitive& p : prims)
         if (p.start < 0 || p.numElements < 0 || U32(p.start) + U32(p.numElements) > numIndices)
            return false;
      return true;
   }
}

// Rebuilds the index list so that each output primitive's range follows the one before it; indices
// shared by two input primitives are copied for each. The input ranges are used unchecked, so the
// caller runs primitivesFit first. The outputs are cleared at once and therefore must not be the
// input vectors.
void tsRepackPrimitives(const Vector<TSMesh::Primitive>& inPrims, const Vector<U16>& inIndices,
                        Vector<TSMesh::Primitive>& outPrims, Vector<U16>& outIndices)
{
   outPrims.clear();
   outIndices.clear();
   Vector<U16> pending;
   U32 pendingWord = 0;
   const auto emitPending = [&]() {
      if (pending.empty())
         return;
      TSMesh::Primitive p;
      p.start = S32(outIndices.size());
      p.numElements = S32(pending.size());
      // Clearing the type bits yields a triangle list, since Triangles is 0, and leaves the rest
      // of the word alone: 0x40000005 becomes 0x00000005.
      p.matIndex = pendingWord & ~TSMesh::Primitive::TypeMask;
      outPrims.pushBack(p);
      for (U16 i : pending)
         outIndices.pushBack(i);
      pending.clear();
   };

   for (const TSMesh::Primitive& in : inPrims)
   {
      if (!pending.empty() && in.matIndex != pendingWord)
         emitPending();
      const U16* idx = inIndices.address() + in.start;
      const U32 type = in.matIndex & TSMesh::Primitive::TypeMask;
      if (type == TSMesh::Primitive::Triangles || in.numElements >= MinStripSize + 2)
      {
         TSMesh::Primitive p;
         p.start = S32(outIndices.size());
         // Indices left over after the last whole triangle are dropped, so a list of 8 keeps 6.
         // Strips and fans keep their full count.
         p.numElements = type == TSMesh::Primitive::Triangles ? in.numElements / 3 * 3 : in.numElements;
         p.matIndex = in.matIndex;
         outPrims.pushBack(p);
         for (S32 i = 0; i < p.numElements; ++i)
            outIndices.pushBack(idx[i]);
         continue;
      }
      // Too short to stay a strip: its triangles join the pending list.
      pendingWord = in.matIndex;
      for (S32 i = 2; i < in.numElements; ++i)
      {
         const U16 a = idx[i - 2], b = idx[i - 1], c = idx[i];
         if (a == b || b == c || a == c)
            continue;
         pending.pushBack(a);
         pending.pushBack(b);
         pending.pushBack(c);
      }
   }
   emitPending();
}

// ---------------------------------------------------------------------------
// TSMesh

bool TSMesh::assemble(TSShapeStreams& s, TSMeshAssembly& ctx)
{
   // A plain mesh's indices are relative to the start of a frame, hence the limit of one frame's
   // vertices. A negative count becomes 0 here and is then refused by checkTables.
   if (!assembleStandard(s, ctx))
      return false;
   return checkTables(vertsPerFrame > 0 ? U32(vertsPerFrame) : 0);
}

// Reads the part of the record that standard, skin and sorted meshes share, then publishes the
// arrays in this mesh's slot for later children. The order of the reads is the file format. On
// failure it returns before the slot is written, so a broken mesh is not offered as a parent by
// this call.
bool TSMesh::assembleStandard(TSShapeStreams& s, TSMeshAssembly& ctx)
{
   s.checkGuard();
   numFrames = s.readS32();
   numMatFrames = s.readS32();
   parentMesh = s.readS32();
   F32 b[6];
   for (F32& f : b)
      f = s.readF32();
   bounds.set(Point3F(b[0], b[1], b[2]), Point3F(b[3], b[4], b[5]));
   center.x = s.readF32();
   center.y = s.readF32();
   center.z = s.readF32();
   // The radius is stored as an integer in the file, unlike the box and center around it.
   radius = F32(s.readS32());

   const TSMeshShared* parent = nullptr;
   if (parentMesh != -1)
   {
      // A parent must sit in an earlier slot that has already published its arrays: slot 5 may
      // name 0 to 4, but neither itself nor a later one.
      if (parentMesh < 0 || parentMesh >= ctx.slot || !(*ctx.shared)[U32(parentMesh)].owned)
      {
         s.fail();
         return false;
      }
      parent = &(*ctx.shared)[U32(parentMesh)];
   }

   // A child's record still holds the element counts but no data after them, so the words per
   // element passed to readCount drop to 0. Those arguments match what one element takes from the
   // 32-bit, 16-bit and 8-bit streams.
   const U32 own = parent ? 0 : 1;
   const S32 numVerts = s.readCount(3 * own);
   if (parent)
   {
      // Only the views are copied. The child points into storage held by the mesh that read the
      // data, so that mesh must outlive it and must not resize its vectors.
      verts = parent->verts;
      norms = parent->norms;
      encodedNorms = parent->encodedNorms;
   }
   else
   {
      readFloats(s, mOwnVerts, U32(numVerts), 3);
      verts.point(mOwnVerts);
   }
   const S32 numTVerts = s.readCount(2 * own);
   if (parent)
      tverts = parent->tverts;
   else
   {
      readFloats(s, mOwnTVerts, U32(numTVerts), 2);
      tverts.point(mOwnTVerts);
      // Normals have no count of their own; there is one per vertex. The room for them is
      // therefore tested separately, and a failed stream reads none.
      if (!s.fits(numVerts, 3))
         s.fail();
      readFloats(s, mOwnNorms, s.ok() ? U32(numVerts) : 0, 3);
      norms.point(mOwnNorms);
      if (ctx.version >= 22)
      {
         // Encoded normals are never switched on: the bytes are skipped.
         if (!s.fits(numVerts, 0, 0, 1))
            s.fail();
         else
            s.skip8(U32(numVerts));
      }
      encodedNorms.point(mOwnEncodedNorms);
   }

   Vector<Primitive> filePrims;
   Vector<U16> fileIndices;
   readPrimitives(s, filePrims, s.readCount(1, 2));
   readIndices(s, fileIndices, s.readCount(0, 1));
   readIndices(s, mergeIndices, s.readCount(0, 1));
   vertsPerFrame = s.readS32();
   // The type bits come from the constructor and the file's are masked off, so a skin (type 1)
   // that reads 0x80000002 ends with 0x80000001.
   flags |= s.readU32() & ~TypeMask;
   s.checkGuard();
   // This must precede the repacking, which indexes the file's list without checks of its own.
   if (!s.ok() || !primitivesFit(filePrims, fileIndices.size()))
   {
      s.fail();
      return false;
   }
   tsRepackPrimitives(filePrims, fileIndices, primitives, indices);

   // Before version 19 the bounds, center and radius from the file are replaced by computed ones;
   // frame -1 takes in the vertices of all frames.
   if (ctx.version < 19)
   {
      MatrixF identity(true);
      computeBounds(identity, bounds, -1, &center, &radius);
   }

   // A child publishes its borrowed views too, so a later mesh may name it as parent and reach the
   // original storage in one step.
   TSMeshShared& rec = (*ctx.shared)[U32(ctx.slot)];
   rec.owned = true;
   rec.verts = verts;
   rec.norms = norms;
   rec.tverts = tverts;
   rec.encodedNorms = encodedNorms;
   return true;
}

// Negative counts are refused first because the later tests convert them to unsigned. The 64-bit
// product cannot overflow; 2 material frames of 100 vertices need 200 texture coordinates.
bool TSMesh::checkTables(U32 vertexLimit) const
{
   if (numFrames < 0 || numMatFrames < 0 || vertsPerFrame < 0)
      return false;
   if (U64(numMatFrames) * U64(vertsPerFrame) > tverts.size)
      return false;
   for (U16 i : indices)
      if (i >= vertexLimit)
         return false;
   // morphMerge computes vertsPerFrame - m in unsigned arithmetic and uses each target as an
   // offset within the frame, so both limits are needed there.
   const U32 m = mergeIndices.size();
   if (m > U32(vertsPerFrame))
      return false;
   for (U16 target : mergeIndices)
      if (target >= U32(vertsPerFrame))
         return false;
   return true;
}

// A frame that does not fit whole falls back to entry 0, not to the last frame. With 10 vertices
// per frame and 30 in all, frame 2 starts at 20, while frame 3 gives 0. Frame 0 returns 0 without
// a size test, so callers must check that even one frame fits.
U32 TSMesh::frameStart(S32 frame) const
{
   if (frame <= 0 || vertsPerFrame <= 0)
      return 0;
   const U64 start = U64(frame) * U64(vertsPerFrame);
   return start + U64(vertsPerFrame) <= verts.size ? U32(start) : 0;
}

// Works as frameStart does, but against the texture coordinates, whose number of frames can differ
// from that of the vertices.
U32 TSMesh::matFrameStart(S32 matFrame) const
{
   if (matFrame <= 0 || vertsPerFrame <= 0)
      return 0;
   const U64 start = U64(matFrame) * U64(vertsPerFrame);
   return start + U64(vertsPerFrame) <= tverts.size ? U32(start) : 0;
}

// Every 3 indices of a list make a triangle, and a strip or fan of n makes n - 2: a list of 12 and
// a strip of 6 count 4 each. Degenerate triangles are counted, and the clamp stops a strip of 0 or
// 1 elements from lowering the total.
S32 TSMesh::getNumPolys() const
{
   S32 count = 0;
   for (const Primitive& p : primitives)
   {
      if ((p.matIndex & Primitive::TypeMask) == Primitive::Triangles)
         count += p.numElements / 3;
      else
         count += std::max(0, p.numElements - 2);
   }
   return count;
}

namespace
{
   void boundsOf(const Point3F* points, U32 n, const MatrixF& transform, Box3F& box, Point3F* centerOut,
                 F32* radiusOut)
   {
      if (n == 0)
      {
         box.set(Point3F(0, 0, 0), Point3F(0, 0, 0));
         if (centerOut)
            *centerOut = Point3F(0, 0, 0);
         if (radiusOut)
            *radiusOut = 0.0f;
         return;
      }
      // The box is built from the transformed points, so it is tighter than a transformed box
      // could be under rotation. It starts at the first point, which is why the empty case has to
      // return earlier.
      Point3F p;
      transform.transformPoint(points[0], p);
      box.set(p, p);
      for (U32 i = 1; i < n; ++i)
      {
         transform.transformPoint(points[i], p);
         box.min.set(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
         box.max.set(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
      }
      const Point3F c = box.getCenter();
      // The radius needs a second pass, because it is measured from the box center, known only
      // now. Points at x = 0, 1 and 4 give center 2 and radius 2.
      F32 r2 = 0.0f;
      for (U32 i = 0; i < n; ++i)
      {
         transform.transformPoint(points[i], p);
         r2 = std::max(r2, (p - c).lenSquared());
      }
      if (centerOut)
         *centerOut = c;
      if (radiusOut)
         *radiusOut = std::sqrt(r2);
   }
}

void TSMesh::computeBounds(const MatrixF& transform, Box3F& box, S32 frame, Point3F* centerOut, F32* radiusOut) const
{
   // frameStart returns either a frame that fits whole or 0, so limiting the count to verts.size
   // keeps the range inside the array in both cases.
   if (frame < 0 || vertsPerFrame <= 0)
      boundsOf(verts.address, verts.size, transform, box, centerOut, radiusOut);
   else
      boundsOf(verts.address + frameStart(frame), std::min<U32>(U32(vertsPerFrame), verts.size), transform, box,
               centerOut, radiusOut);
}

// Blends in place: each merge vertex becomes v * t + target * (1 - t), so 8 with target 4 at t =
// 0.25 gives 5. The arrays may be shared with a parent or children, so restoreMerge must run with
// the same frame before another mesh uses them.
void TSMesh::morphMerge(S32 frame, F32 t, Vector<Point3F>& savedVerts, Vector<Point3F>& savedNorms)
{
   const U32 m = mergeIndices.size();
   savedVerts.setSize(m);
   savedNorms.setSize(m);
   // When less than one frame exists nothing is moved, though the saved arrays already have their
   // size. restoreMerge makes the same test and so never writes back unfilled entries.
   if (m == 0 || U32(vertsPerFrame) > verts.size)
      return;
   const U32 base = frameStart(frame);
   const U32 firstMerge = U32(vertsPerFrame) - m;
   // All old values are saved before any vertex moves, since a target may itself be one of the
   // merge vertices.
   for (U32 i = 0; i < m; ++i)
   {
      savedVerts[i] = verts[base + firstMerge + i];
      savedNorms[i] = base + firstMerge + i < norms.size ? norms[base + firstMerge + i] : Point3F();
   }
   for (U32 i = 0; i < m; ++i)
   {
      const U32 target = mergeIndices[i];
      // A target in the merge range may already have been moved by this loop, so its saved value
      // is used. With 10 vertices and 3 merge indices the range starts at 7, and target 8 is read
      // from savedVerts[1].
      const bool moved = target >= firstMerge;
      const Point3F tv = moved ? savedVerts[target - firstMerge] : verts[base + target];
      Point3F& v = verts[base + firstMerge + i];
      v = v * t + tv * (1.0f - t);
      // There can be fewer normals than vertices. An unmoved target lies below the merge vertex,
      // so this one test covers both normals.
      if (base + firstMerge + i < norms.size)
      {
         const Point3F tn = moved ? savedNorms[target - firstMerge] : norms[base + target];
         Point3F& n = norms[base + firstMerge + i];
         n = n * t + tn * (1.0f - t);
      }
   }
}

// Needs the saved arrays of the matching morphMerge call, with as many normals as positions. A
// shorter saved array limits how many entries are written.
void TSMesh::restoreMerge(S32 frame, const Vector<Point3F>& savedVerts, const Vector<Point3F>& savedNorms)
{
   const U32 m = std::min(mergeIndices.size(), savedVerts.size());
   if (m == 0 || U32(vertsPerFrame) > verts.size)
      return;
   const U32 base = frameStart(frame) + U32(vertsPerFrame) - m;
   for (U32 i = 0; i < m; ++i)
   {
      verts[base + i] = savedVerts[i];
      if (base + i < norms.size)
         norms[base + i] = savedNorms[i];
   }
}

// ---------------------------------------------------------------------------
// TSSkinMesh

bool TSSkinMesh::assemble(TSShapeStreams& s, TSMeshAssembly& ctx)
{
   if (!assembleStandard(s, ctx))
      return false;
   const TSMeshShared* parent = parentMesh != -1 ? &(*ctx.shared)[U32(parentMesh)] : nullptr;
   // assembleStandard has checked the parent's slot, but only a skin fills the weight, bone and
   // initial arrays borrowed below.
   if (parent && !parent->skin)
   {
      s.fail();
      return false;
   }
   const U32 own = parent ? 0 : 1;

   // One count covers positions, normals and, from version 22, the encoded bytes. Each array is
   // stored whole, one after another, not interleaved per vertex.
   const S32 numInitial = s.readCount(6 * own, 0, ctx.version >= 22 ? own : 0);
   if (!parent)
   {
      readFloats(s, mOwnInitialVerts, U32(numInitial), 3);
      readFloats(s, mOwnInitialNorms, U32(numInitial), 3);
      if (ctx.version >= 22)
         s.skip8(U32(numInitial));
   }
   const S32 numTransforms = s.readCount(16 * own);
   if (!parent)
      readFloats(s, mOwnInitialTransforms, U32(numTransforms), 16);
   const S32 numWeights = s.readCount(3 * own);
   if (!parent)
   {
      // The three weight tables share one count and are stored as whole arrays: all vertex
      // indices, then all bone indices, then all weights.
      mOwnVertexIndex.setSize(U32(numWeights));
      mOwnBoneIndex.setSize(U32(numWeights));
      for (S32& v : mOwnVertexIndex)
         v = s.readS32();
      for (S32& b : mOwnBoneIndex)
         b = s.readS32();
      readFloats(s, mOwnWeights, U32(numWeights), 1);
   }
   const S32 numBones = s.readCount(own);
   if (!parent)
   {
      mOwnNodeIndex.setSize(U32(numBones));
      for (S32& n : mOwnNodeIndex)
         n = s.readS32();
   }
   s.checkGuard();
   if (!s.ok())
      return false;

   if (parent)
   {
      initialVerts = parent->initialVerts;
      initialNorms = parent->initialNorms;
      initialTransforms = parent->initialTransforms;
      weights = parent->weights;
      vertexIndex = parent->vertexIndex;
      boneIndex = parent->boneIndex;
      nodeIndex = parent->nodeIndex;
   }
   else
   {
      // A view keeps the address its vector has at this moment, so the views are set only after
      // the vectors have reached their final size.
      initialVerts.point(mOwnInitialVerts);
      initialNorms.point(mOwnInitialNorms);
      initialTransforms.point(mOwnInitialTransforms);
      weights.point(mOwnWeights);
      vertexIndex.point(mOwnVertexIndex);
      boneIndex.point(mOwnBoneIndex);
      nodeIndex.point(mOwnNodeIndex);
   }

   // Every bone needs its initial transform and a node; every weight a vertex and a bone.
   if (initialTransforms.size < nodeIndex.size)
      return false;
   for (S32 n : nodeIndex)
      if (n < 0 || n >= ctx.numNodes)
         return false;
   for (U32 w = 0; w < weights.size; ++w)
      if (vertexIndex[w] < 0 || U32(vertexIndex[w]) >= initialVerts.size || boneIndex[w] < 0 ||
          U32(boneIndex[w]) >= nodeIndex.size)
         return false;
   // updateSkin gives verts exactly initialVerts.size entries, so one frame must fit in that. A
   // negative vertsPerFrame is left for checkTables to refuse.
   if (U32(vertsPerFrame) > initialVerts.size && vertsPerFrame > 0)
      return false;

   TSMeshShared& rec = (*ctx.shared)[U32(ctx.slot)];
   // Adds the skin arrays to the record assembleStandard started; this flag is what allows a later
   // skin to name the slot as its parent.
   rec.skin = true;
   rec.initialVerts = initialVerts;
   rec.initialNorms = initialNorms;
   rec.initialTransforms = initialTransforms;
   rec.weights = weights;
   rec.vertexIndex = vertexIndex;
   rec.boneIndex = boneIndex;
   rec.nodeIndex = nodeIndex;
   // The limit is the number of initial vertices, because a skin's drawn vertices come from
   // skinning and not from the array in the standard record.
   return checkTables(initialVerts.size);
}

// The frame is ignored. verts may point at scratch that another skin has since overwritten, so
// only the initial vertices give a stable box.
void TSSkinMesh::computeBounds(const MatrixF& transform, Box3F& box, S32 frame, Point3F* centerOut,
                               F32* radiusOut) const
{
   boundsOf(initialVerts.address, initialVerts.size, transform, box, centerOut, radiusOut);
}

void TSSkinMesh::updateSkin(const Vector<MatrixF>& nodeTransforms)
{
   // All skins share these arrays, which only grow. The next updateSkin of any skin may overwrite
   // or move them, so each skin must be skinned again before its verts and norms are read, and two
   // threads must not skin at once.
   static Vector<Point3F> sSkinVerts, sSkinNorms;
   static Vector<MatrixF> sBones;
   if (sSkinVerts.size() < initialVerts.size)
   {
      sSkinVerts.setSize(initialVerts.size);
      sSkinNorms.setSize(initialVerts.size);
   }
   // The size is set by hand because the scratch may be larger than this skin; taking it from the
   // vector would expose another skin's leftovers.
   verts.address = sSkinVerts.address();
   verts.size = initialVerts.size;
   norms.address = sSkinNorms.address();
   norms.size = initialVerts.size;

   sBones.setSize(nodeIndex.size);
   for (U32 b = 0; b < nodeIndex.size; ++b)
   {
      const U32 node = U32(nodeIndex[b]);
      // Combining the node's current transform with the bone's initial one up front leaves a
      // single transform per weight below. A node without a transform counts as identity.
      sBones[b] = node < nodeTransforms.size() ? nodeTransforms[node] : MatrixF(true);
      sBones[b].mul(initialTransforms[b]);
   }

   S32 previous = -1;
   for (U32 w = 0; w < weights.size; ++w)
   {
      const S32 v = vertexIndex[w];
      // A change of vertex starts a new sum, which works only while the entries of one vertex are
      // consecutive. In the order 3, 3, 5, 3 the last entry would reset vertex 3 and lose its
      // first two weights.
      if (v != previous)
      {
         verts[U32(v)] = Point3F(0, 0, 0);
         norms[U32(v)] = Point3F(0, 0, 0);
         previous = v;
      }
      const MatrixF& bone = sBones[U32(boneIndex[w])];
      Point3F p, n;
      bone.transformPoint(initialVerts[U32(v)], p);
      bone.transformVector(initialNorms[U32(v)], n);
      // The sum is not divided by the total weight, so a vertex's weights should add up to 1.
      // Weights 0.75 at x = 4 and 0.25 at x = 8 give x = 5.
      verts[U32(v)] += p * weights[w];
      norms[U32(v)] += n * weights[w];
   }
   for (U32 i = 0; i < norms.size; ++i)
   {
      const F32 len2 = norms[i].lenSquared();
      // Blending normals of different directions shortens them, so they are scaled back to about
      // unit length. Below a length of 0.1 the direction means little and the normal stays as it
      // is, which also keeps zero out of fastInvSqrt.
      if (len2 > 0.01f)
         norms[i] *= fastInvSqrt(len2);
   }
}

// ---------------------------------------------------------------------------
// TSSortedMesh

bool TSSortedMesh::assemble(TSShapeStreams& s, TSMeshAssembly& ctx)
{
   if (!assembleStandard(s, ctx))
      return false;
   const S32 numClusters = s.readCount(8);
   clusters.setSize(U32(numClusters));
   for (Cluster& c : clusters)
   {
      c.startPrimitive = s.readS32();
      c.endPrimitive = s.readS32();
      c.normal.x = s.readF32();
      c.normal.y = s.readF32();
      c.normal.z = s.readF32();
      c.k = s.readF32();
      c.frontCluster = s.readS32();
      c.backCluster = s.readS32();
   }
   // Each table has its own count and directly follows the previous one, so the order of this list
   // is the file format.
   for (Vector<S32>* table : {&startCluster, &firstVerts, &numVerts, &firstTVerts})
   {
      table->setSize(U32(s.readCount(1)));
      for (S32& v : *table)
         v = s.readS32();
   }
   alwaysWriteDepth = s.readU32() != 0;
   s.checkGuard();
   if (!s.ok())
      return false;

   // Clusters and per-frame tables must name what exists: draws index them directly.
   const S32 nc = S32(clusters.size());
   // Any negative link ends the walk, so only the upper bound of the links is tested.
   for (const Cluster& c : clusters)
      if (c.startPrimitive < 0 || c.endPrimitive < c.startPrimitive || c.endPrimitive > S32(primitives.size()) ||
          c.frontCluster >= nc || c.backCluster >= nc)
         return false;
   for (S32 c : startCluster)
      if (c >= nc)
         return false;
   if (firstVerts.size() != numVerts.size())
      return false;
   // The same indices serve every frame, so they must stay below the smallest frame's vertex
   // count: frames of 40 and 32 vertices refuse index 35. Without frames the limit is the whole
   // vertex array.
   U32 limit = verts.size;
   for (U32 f = 0; f < numVerts.size(); ++f)
   {
      if (firstVerts[f] < 0 || numVerts[f] < 0 || U64(firstVerts[f]) + U64(numVerts[f]) > verts.size)
         return false;
      limit = std::min(limit, U32(numVerts[f]));
   }
   for (S32 t : firstTVerts)
      if (t < 0 || U64(t) + limit > tverts.size)
         return false;
   for (U16 i : indices)
      if (i >= limit)
         return false;
   // Merge indices are refused: this mesh finds its frames through firstVerts, while morphMerge
   // locates them by vertsPerFrame.
   return numFrames >= 0 && numMatFrames >= 0 && mergeIndices.empty();
}

S32 TSSortedMesh::getNumPolys() const
{
   S32 count = 0;
   S32 c = clusters.empty() ? -1 : 0;
   // The step limit ends the walk when front links form a loop. Back links are not followed, so
   // the count does not depend on a camera.
   for (U32 steps = 0; c >= 0 && steps < clusters.size(); ++steps)
   {
      const Cluster& cl = clusters[U32(c)];
      for (S32 p = cl.startPrimitive; p < cl.endPrimitive; ++p)
         count += std::max(0, primitives[U32(p)].numElements - 2);
      c = cl.frontCluster;
   }
   return count;
}

void TSSortedMesh::clusterOrder(S32 frame, const Point3F& camera, Vector<S32>& out) const
{
   out.clear();
   if (startCluster.empty())
      return;
   // A frame outside the table uses the first entry. A negative start cluster leaves the list
   // empty.
   const U32 f = frame >= 0 && U32(frame) < startCluster.size() ? U32(frame) : 0;
   S32 c = startCluster[f];
   // A file whose links loop would never reach a negative cluster: one visit each.
   for (U32 steps = 0; c >= 0 && steps < clusters.size(); ++steps)
   {
      out.pushBack(c);
      const Cluster& cl = clusters[U32(c)];
      S32 next = cl.frontCluster;
      // The cluster's plane decides the next link. With normal (0, 0, 1) and k = 5, a camera at z
      // = 3 goes to the back cluster and one at z = 8 to the front. Equal links need no test.
      if (cl.frontCluster != cl.backCluster && cl.k >= mathDot(cl.normal, camera))
         next = cl.backCluster;
      c = next;
   }
}

// ---------------------------------------------------------------------------
// TSDecalMesh

bool TSDecalMesh::assemble(TSShapeStreams& s, TSMeshAssembly& ctx)
{
   // Version 19 satisfies both this test and the one for the texgen arrays, so its records have
   // the old framing and the texgen data.
   if (ctx.version <= 19)
   {
      s.checkGuard();
      s.skip32(15);
   }
   Vector<TSMesh::Primitive> filePrims;
   readPrimitives(s, filePrims, s.readCount(1, 2));
   readIndices(s, indices, s.readCount(0, 1));
   if (ctx.version <= 19)
   {
      s.skip32(3);
      s.checkGuard();
   }
   const S32 numStarts = s.readCount(1);
   startPrimitive.setSize(U32(numStarts));
   for (S32& p : startPrimitive)
      p = s.readS32();
   if (ctx.version >= 19)
   {
      // The count was read for one word per start; the two Point4F arrays take 8 more each, so
      // their room is tested before they are sized.
      if (!s.fits(numStarts, 8))
         s.fail();
      else
      {
         readFloats(s, texGenS, U32(numStarts), 4);
         readFloats(s, texGenT, U32(numStarts), 4);
      }
   }
   materialIndex = s.readS32();
   s.checkGuard();
   if (!s.ok() || !primitivesFit(filePrims, indices.size()))
      return false;
   // The primitives are not repacked, because startPrimitive names them by their position in the
   // file.
   primitives = filePrims;
   for (S32 p : startPrimitive)
      if (p < 0 || U32(p) > primitives.size())
         return false;
   return true;
}
