// tsShapeInstance.cpp -- shape instances: construction, materials, detail choice, and the animation of nodes, visibility, frames and lists.
#include "shapes3d/tsShapeInstance.h"

#include "console/consoleOutput.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "shapes3d/tsBillboard.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsThread.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
   /// The animation work arrays, shared by every instance (main thread only).
   struct NodeWork
   {
      Vector<QuatF> rotations;
      Vector<Point3F> translations;
      Vector<F32> uniformScales;
      Vector<Point3F> alignedScales;
      Vector<QuatF> arbitraryRotations;
      Vector<TSThread*> rotationThreads, translationThreads, scaleThreads;

      // The arrays only grow and are never cleared, so entries can hold values left by another
      // instance or an earlier call. Whoever uses a range of nodes must first write it. The early
      // return tests rotations alone, which holds only while the arrays are resized together here.
      void size(U32 n)
      {
         if (rotations.size() >= n)
            return;
         rotations.setSize(n);
         translations.setSize(n);
         uniformScales.setSize(n);
         alignedScales.setSize(n);
         arbitraryRotations.setSize(n);
         rotationThreads.setSize(n);
         translationThreads.setSize(n);
         scaleThreads.setSize(n);
      }
   };
   NodeWork sWork;

   /// The shape's most general scale kind: 0 uniform, 1 aligned, 2 arbitrary.
   S32 shapeScaleKind(const TSShape& shape)
   {
      // The arbitrary flag is tested first, so a shape carrying both flags counts as arbitrary.
      return (shape.flags & TSShape::ArbitraryScale) ? 2 : (shape.flags & TSShape::AlignedScale) ? 1 : 0;
   }

   Point3F lerp(const Point3F& a, const Point3F& b, F32 t) { return a + (b - a) * t; }

   /// A node transform from rotation and translation, with the scale multiplied in.
   MatrixF nodeMatrix(const QuatF& rotation, const Point3F& translation, S32 scaleKind, F32 uniform,
                      const Point3F& aligned, const QuatF& arbitraryRotation)
   {
      MatrixF m;
      rotation.toMatrix(m);
      m.setPosition(translation);
      // A kind outside 0 to 2 applies no scale. animateNodes passes -1 for that when scale is not
      // animated or when a blend sequence has no usable scale for the node.
      switch (scaleKind)
      {
      case 0: m.scale(Point3F(uniform, uniform, uniform)); break;
      case 1: m.scale(aligned); break;
      case 2:
      {
         // The product is r * s * inverse(r): turn into the scale axes, stretch, turn back. The
         // node is thus stretched along tilted axes without gaining a rotation, and factors of (1,
         // 1, 1) leave it unchanged.
         MatrixF r, s(true), inverse;
         arbitraryRotation.toMatrix(r);
         inverse = r;
         inverse.inverse();
         s.scale(aligned);
         r.mul(s);
         r.mul(inverse);
         m.mul(r);
         break;
      }
      default: break;
      }
      return m;
   }
}

QuatF tsInterpolate(const QuatF& from, const QuatF& b, F32 t)
{
   // A quaternion and its negation are the same rotation. Negating when the dot product is
   // negative makes the blend take the shorter arc; it is done on a copy because from is const.
   QuatF a = from;
   if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f)
      a.set(-a.x, -a.y, -a.z, -a.w);
   // A straight-line blend of two unit quaternions falls inside the unit sphere between its ends,
   // so the result has to be rescaled.
   QuatF q(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
   // s is the squared length and k approximates 1/sqrt(s). After the sign change above, unit
   // inputs keep s between 0.5 and 1, the range that matters for the two polynomials. At s = 1, k
   // is about 1.00004; at s = 0.5 it is about 1.391 where the exact value is 1.414, giving a
   // length near 0.984.
   const F32 s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
   const F32 k = s < 0.857f ? s * (s * 0.699368f - 1.819985f) + 2.126369f : s * (s * 0.454012f - 1.403517f) + 1.949542f;
   q.set(q.x * k, q.y * k, q.z * k, q.w * k);
   return q;
}

TSMesh* TSShapeInstance::MeshObjectInstance::getMesh(const TSShape& shape, S32 objectDetail) const
{
   // With meshStart 10 and three meshes, detail 2 reads slot 12 and detail 3 gives null. A slot
   // inside the range can also hold null, so callers must test the result either way.
   if (meshStart < 0 || objectDetail < 0 || !object || objectDetail >= object->numMeshes)
      return nullptr;
   return shape.meshes[U32(meshStart + objectDetail)];
}

// ---------------------------------------------------------------------------
// Construction

TSShapeInstance::TSShapeInstance(const ResourceHandle& shapeHandle, bool loadMaterials) : mShapeHandle(shapeHandle)
{
   // The cast is unchecked, so the handle must refer to a TSShape. The folder is set before
   // construct because setMaterialList reads it while loading.
   mShape = static_cast<TSShape*>(mShapeHandle.getInstance());
   if (mShapeHandle.getObject())
      mMaterialFolder = mShapeHandle.getObject()->path;
   construct(loadMaterials);
}

// The pointer kept for the folder is the one returned by the string table, not the caller's. With
// a null folder, or before the string table is created, the folder is the empty string.
TSShapeInstance::TSShapeInstance(TSShape* shape, bool loadMaterials, const char* materialFolder)
   : mShape(shape),
     mMaterialFolder(materialFolder && StringTable::isCreated() ? StringTable::insert(materialFolder) : "")
{
   construct(loadMaterials);
}

void TSShapeInstance::construct(bool loadMaterials)
{
   // Without a shape the arrays stay empty; animate, animateNodesAllSubShapes and snapshot make
   // the same test and return.
   if (!mShape)
      return;
   TSShape& shape = *mShape;
   // This comes first because the image-file and detail-map steps further down need mMaterialList,
   // and because setMaterialList reads the shape's image-file lists before they are given
   // instances.
   if (loadMaterials)
      setMaterialList(shape.materialList);

   nodeTransforms.setSize(shape.nodes.size());
   for (MatrixF& m : nodeTransforms)
      m.identity();
   meshObjects.setSize(shape.objects.size());
   for (U32 i = 0; i < shape.objects.size(); ++i)
   {
      const TSShape::Object& obj = shape.objects[i];
      MeshObjectInstance& inst = meshObjects[i];
      inst.nodeIndex = obj.nodeIndex;
      inst.meshStart = obj.numMeshes > 0 ? obj.startMeshIndex : -1;
      // The instance points straight at the element in the shape's array, so shape.objects must
      // not be resized or reordered while this instance lives. The same holds for shape.decals and
      // shape.iflMaterials.
      inst.object = &obj;
   }
   decalObjects.setSize(shape.decals.size());
   for (U32 i = 0; i < shape.decals.size(); ++i)
   {
      const TSShape::Decal& decal = shape.decals[i];
      DecalObjectInstance& inst = decalObjects[i];
      inst.decal = &decal;
      inst.targetObject = decal.objectIndex;
      // A decal moves with the node of the object it decorates. This reads meshObjects, so the
      // object loop has to be finished first.
      inst.nodeIndex = decal.objectIndex >= 0 ? meshObjects[U32(decal.objectIndex)].nodeIndex : -1;
      inst.meshStart = decal.numMeshes > 0 ? decal.startMeshIndex : -1;
      // The first decal states, one per decal, are the resting values; animateDecals returns to
      // them when no thread animates the decal.
      inst.frame = shape.decalStates[i].frameIndex;
      // Each decal mesh decorates the object's mesh at the same detail.
      for (S32 k = 0; k < decal.numMeshes; ++k)
         if (TSDecalMesh* dm = shape.decalMeshes[U32(decal.startMeshIndex + k)])
            dm->targetMesh = decal.objectIndex >= 0 ? meshObjects[U32(decal.objectIndex)].getMesh(shape, k) : nullptr;
   }

   if (loadMaterials && mMaterialList)
   {
      // Instances are added in the shape's own order, because animateIfls uses the instance index
      // to test a sequence's iflMatters set.
      for (TSShape::IflMaterial& ifl : shape.iflMaterials)
         iflMaterials.pushBack({&ifl, -1});
      for (U32 d = 0; d < shape.details.size(); ++d)
      {
         const TSShape::Detail& detail = shape.details[d];
         // A detail with a negative sub-shape number has no object range; cast to U32 it would
         // index far outside the sub-shape arrays.
         if (detail.subShapeNum < 0)
            continue;
         const S32 first = shape.subShapeFirstObject[U32(detail.subShapeNum)];
         const S32 end = first + shape.subShapeNumObjects[U32(detail.subShapeNum)];
         for (S32 o = first; o < end; ++o)
         {
            TSMesh* mesh = meshObjects[U32(o)].getMesh(shape, detail.objectDetailNum);
            if (!mesh)
               continue;
            // One primitive with a detail map is enough to flag the mesh, so the search stops
            // there and goes on with the next object. Primitives marked NoMaterial are skipped
            // before the index is masked out, since their masked value names no material. The flag
            // is set on the shape's mesh, which other instances of that shape also see.
            for (const TSMesh::Primitive& p : mesh->primitives)
               if (!(p.matIndex & TSMesh::Primitive::NoMaterial) &&
                   mMaterialList->getDetailMapIndex(p.matIndex & TSMesh::Primitive::MaterialMask) >= 0)
               {
                  mesh->flags |= TSMesh::HasDetailTexture;
                  // Ends as the highest detail index that uses a detail map, or stays -1 when none
                  // does.
                  maxDetailMapDetail = std::max(maxDetailMapDetail, S32(d));
                  break;
               }
         }
      }
   }

   dirtyFlags.setSize(shape.subShapeFirstNode.size());
   // With every bit set, the first animate of each sub-shape fills in all its parts. Details that
   // share a sub-shape cost nothing extra in the loop below, because the first one clears the
   // word.
   for (U32& f : dirtyFlags)
      f = AllDirtyMask;
   for (U32 d = 0; d < shape.details.size(); ++d)
      animate(S32(d));
   // Runs after the loop above, so the instance handed over already has its resting pose,
   // visibility and frames.
   if (loadMaterials)
      tsBuildBillboards(*this);
   checkCollisionNames();
}

void TSShapeInstance::checkCollisionNames()
{
   const TSShape& shape = *mShape;
   std::string file = mShapeHandle.getObject() ? mShapeHandle.getObject()->name : "";
   // The extension is dropped whatever its case, since the message below adds it back: "box.DTS"
   // becomes "box". The size test also keeps the pointer arithmetic inside the string.
   if (file.size() > 4 && Platform::stricmp(file.c_str() + file.size() - 4, ".dts") == 0)
      file.resize(file.size() - 4);
   for (S32 n = 1; n <= 16; ++n)
   {
      char name[32];
      std::snprintf(name, sizeof(name), "Collision-%d", n);
      const S32 nameIndex = shape.findName(name);
      // Names are looked up in two steps, text to name index and then name index to detail.
      // Numbers without a detail are passed over, so the collision details need not be numbered
      // without gaps.
      const S32 d = nameIndex < 0 ? -1 : shape.findDetail(nameIndex);
      if (d < 0)
         continue;
      const TSShape::Detail& detail = shape.details[U32(d)];
      if (detail.subShapeNum < 0)
         continue;
      const S32 first = shape.subShapeFirstObject[U32(detail.subShapeNum)];
      const S32 end = first + shape.subShapeNumObjects[U32(detail.subShapeNum)];
      for (S32 o = first; o < end; ++o)
      {
         if (!meshObjects[U32(o)].getMesh(shape, detail.objectDetailNum))
            continue;
         const char* objectName = shape.getName(shape.objects[U32(o)].nameIndex);
         // The prefixes are compared without regard to case. A mismatch is only logged; the mesh
         // stays as it is. The level printed is the index into the shape's details, not the number
         // in the detail's name.
         if (Platform::strnicmp(objectName, "Col", 3) != 0 && Platform::strnicmp(objectName, "LOSCol", 6) != 0)
            Con::errorf("%s.dts - Collision mesh names should start with Col or LOSCol, encountered '%s' in detail "
                        "level %d",
                        file.c_str(), objectName, d);
      }
   }
}

TSShapeInstance::~TSShapeInstance()
{
   // destroyThread must take the thread out of mThreads, or this loop would not end. Taking the
   // last one first leaves the others in place.
   while (!mThreads.empty())
      destroyThread(mThreads.last());
   if (mOwnsMaterialList)
      delete mMaterialList;
}

// ---------------------------------------------------------------------------
// Materials

void TSShapeInstance::setMaterialList(TSMaterialList* list)
{
   // Only a copy made by cloneMaterialList is freed here. A list passed in belongs to its giver,
   // so ownership is dropped before the new pointer is stored.
   if (mOwnsMaterialList)
      delete mMaterialList;
   mOwnsMaterialList = false;
   mMaterialList = list;
   if (!list || !StringTable::isCreated())
      return;
   // The test is by pointer, so a copy of the shape's list does not count as its own. The lists
   // are read before the loading loop, which then runs over the size the list has at that point.
   if (mShape && list == mShape->materialList)
      mShape->readIflMaterials(mMaterialFolder);
   if (TextureManager::isCreated())
   {
      // Set before the loop so that clamping is in force when the textures are loaded.
      list->setClampToEdge(true);
      for (U32 i = 0; i < list->size(); ++i)
         list->loadMaterial(i, mMaterialFolder);
   }
   // environmentFromTextureAlpha stays on only while each ordinary material is its own reflectance
   // map. The first that is not clears it and ends the search. Entries that are themselves maps,
   // or that never take an environment map, have no say.
   for (U32 i = 0; i < list->size(); ++i)
   {
      const U32 f = list->getFlags(i);
      if (f & (TSMaterialList::AnyMap | TSMaterialList::NeverEnvMap))
         continue;
      if (list->getReflectanceMapIndex(i) != S32(i))
      {
         environmentFromTextureAlpha = false;
         break;
      }
   }
}

void TSShapeInstance::cloneMaterialList()
{
   // A list already owned is kept, as replacing it would leak the earlier copy. The list being
   // replaced is not deleted, because it belongs to someone else.
   if (mOwnsMaterialList || !mMaterialList)
      return;
   mMaterialList = new TSMaterialList(*mMaterialList);
   mOwnsMaterialList = true;
}

// ---------------------------------------------------------------------------
// Detail, triggers, opacity

void TSShapeInstance::setCurrentDetail(S32 detail, F32 intraDetail)
{
   // The detail is stored unchecked; animate ignores a value that is negative or past the shape's
   // details.
   mCurrentDetail = detail;
   mIntraDetail = std::clamp(intraDetail, 0.0f, 1.0f);
}

void TSShapeInstance::setTriggerStateBits(U32 mask, bool on)
{
   if (on)
      triggerStates |= mask;
   else
      triggerStates &= ~mask;
}

bool TSShapeInstance::getTriggerState(U32 n, bool clear)
{
   // States count from 1, so state 1 is bit 0 and state 32 is bit 31. Other values would shift by
   // 32 or more, which is undefined.
   if (n < 1 || n > 32)
      return false;
   const U32 bit = 1u << (n - 1);
   const bool set = (triggerStates & bit) != 0;
   if (clear)
      triggerStates &= ~bit;
   return set;
}

void TSShapeInstance::setAlpha(F32 alpha)
{
   opacity = alpha;
   translucent = alpha < 0.99f;
}

void TSShapeInstance::setDirty(U32 flags)
{
   for (U32& f : dirtyFlags)
      f |= flags;
}

// ---------------------------------------------------------------------------
// Animation

void TSShapeInstance::animate(S32 detail)
{
   if (!mShape || detail < 0 || U32(detail) >= mShape->details.size())
      return;
   const S32 ss = mShape->details[U32(detail)].subShapeNum;
   if (ss < 0)
      return;
   // This is a reference into dirtyFlags, so the loop that clears IflDirty in all the words clears
   // it here too.
   U32& dirty = dirtyFlags[U32(ss)];
   // Sorting must precede the other steps, which let the first thread in the list win. Another
   // sub-shape whose word still has this bit sorts again later, which leaves a sorted list
   // unchanged.
   if (dirty & ThreadDirty)
      sortThreads();
   // Image-file materials belong to the whole shape rather than to one sub-shape. One pass serves
   // all, so the bit is cleared everywhere to avoid repeating it for the next sub-shape.
   if (dirty & IflDirty)
   {
      animateIfls();
      for (U32& f : dirtyFlags)
         f &= ~U32(IflDirty);
   }
   if (dirty & TransformDirty)
      animateNodes(ss);
   if (dirty & VisDirty)
      animateVisibility(ss);
   if (dirty & FrameDirty)
      animateFrames(ss);
   if (dirty & MatFrameDirty)
      animateMatFrames(ss);
   if (dirty & DecalDirty)
      animateDecals(ss);
   dirty = 0;
}

void TSShapeInstance::animateNodesAllSubShapes()
{
   if (!mShape)
      return;
   // The dirty words are neither read nor cleared, so the nodes are recomputed even when clean and
   // a later animate still does its pending work.
   for (U32 ss = 0; ss < mShape->subShapeFirstNode.size(); ++ss)
      animateNodes(S32(ss));
}

void TSShapeInstance::sortThreads()
{
   // Blend threads go last, and within each group higher priority goes first. A blend thread of
   // priority 9 with plain ones of 1 and 5 gives 5, 1, then the blend. Equal threads keep their
   // order. animateNodes depends on this, as it takes everything from the first blend thread
   // onward as blends.
   const auto before = [](const TSThread* a, const TSThread* b) {
      const bool blendA = a->getSequence().isBlend(), blendB = b->getSequence().isBlend();
      if (blendA != blendB)
         return !blendA;
      return a->priority > b->priority;
   };
   std::stable_sort(mThreads.begin(), mThreads.end(), before);
   std::stable_sort(mTransitionThreads.begin(), mTransitionThreads.end(), before);
}

void TSShapeInstance::animateNodes(S32 ss)
{
   TSShape& shape = *mShape;
   const S32 a = shape.subShapeFirstNode[U32(ss)];
   const S32 end = a + shape.subShapeNumNodes[U32(ss)];
   sWork.size(shape.nodes.size());
   const S32 shapeKind = shapeScaleKind(shape);

   // Nodes no thread up to the first blend thread animates keep their defaults.
   TSIntegerSet defaultRot, defaultTrans, defaultScale;
   defaultRot.setAll();
   defaultTrans.setAll();
   defaultScale.setAll();
   U32 firstBlend = 0;
   for (; firstBlend < mThreads.size(); ++firstBlend)
   {
      const TSShape::Sequence& seq = mThreads[firstBlend]->getSequence();
      if (seq.isBlend())
         break;
      defaultRot.difference(seq.rotationMatters);
      defaultTrans.difference(seq.translationMatters);
      defaultScale.difference(seq.scaleMatters);
   }
   for (S32 i = a; i < end; ++i)
   {
      // Null means that no thread has claimed the node yet. Stale pointers from another instance
      // in the shared arrays would make the node look taken and leave its value unset.
      sWork.rotationThreads[U32(i)] = sWork.translationThreads[U32(i)] = sWork.scaleThreads[U32(i)] = nullptr;
      if (defaultRot.test(U32(i)))
         sWork.rotations[U32(i)] = shape.defaultRotations[U32(i)].getQuatF();
      if (defaultTrans.test(U32(i)))
         sWork.translations[U32(i)] = shape.defaultTranslations[U32(i)];
      // Every node starts unscaled: nodes whose sequence scale kind differs
      // from the shape's are taken by their thread without a value of their own.
      if (scaleAnimated)
      {
         sWork.uniformScales[U32(i)] = 1.0f;
         sWork.alignedScales[U32(i)] = Point3F(1, 1, 1);
         sWork.arbitraryRotations[U32(i)] = QuatF();
      }
   }

   for (U32 t = 0; t < firstBlend; ++t)
   {
      TSThread* th = mThreads[t];
      const TSShape::Sequence& seq = th->getSequence();
      const S32 keys = seq.numKeyframes;
      // j is the node's rank in the sequence's set, and keyframes are packed by rank. With nodes
      // 2, 5 and 7, ten keyframes and base 100, node 5 has rank 1 and its keys start at 110. The
      // rank must also advance for nodes that are skipped, or later nodes would read another
      // node's keys.
      U32 j = 0;
      for (U32 n = seq.rotationMatters.start(); n < TSIntegerSet::MaxBits; n = seq.rotationMatters.next(n), ++j)
         if (S32(n) >= a && S32(n) < end && !sWork.rotationThreads[n])
         {
            const U32 base = U32(seq.baseRotation) + j * U32(keys);
            sWork.rotations[n] = tsInterpolate(shape.nodeRotations[base + U32(th->keyNum1)].getQuatF(),
                                               shape.nodeRotations[base + U32(th->keyNum2)].getQuatF(), th->keyPos);
            // Later threads have lower or equal priority and leave a claimed node alone. Rotation,
            // translation and scale are claimed separately, so one node can take them from
            // different threads.
            sWork.rotationThreads[n] = th;
         }
      j = 0;
      for (U32 n = seq.translationMatters.start(); n < TSIntegerSet::MaxBits;
           n = seq.translationMatters.next(n), ++j)
         if (S32(n) >= a && S32(n) < end && !sWork.translationThreads[n])
         {
            const U32 base = U32(seq.baseTranslation) + j * U32(keys);
            sWork.translations[n] = lerp(shape.nodeTranslations[base + U32(th->keyNum1)],
                                         shape.nodeTranslations[base + U32(th->keyNum2)], th->keyPos);
            sWork.translationThreads[n] = th;
         }
      if (!scaleAnimated || !seq.animatesScale())
         continue;
      // Encodes both scale kinds in one number: 0, 4 and 8 mean that sequence and shape agree on
      // uniform, aligned or arbitrary. A uniform sequence in an arbitrary shape gives 6, matches
      // no branch and reads no scale keys.
      const S32 pair = tsScaleKind(seq.flags) + 3 * shapeKind;
      j = 0;
      for (U32 n = seq.scaleMatters.start(); n < TSIntegerSet::MaxBits; n = seq.scaleMatters.next(n), ++j)
         if (S32(n) >= a && S32(n) < end && !sWork.scaleThreads[n])
         {
            const U32 k1 = U32(seq.baseScale) + j * U32(keys) + U32(th->keyNum1);
            const U32 k2 = U32(seq.baseScale) + j * U32(keys) + U32(th->keyNum2);
            if (pair == 0)
               sWork.uniformScales[n] = shape.nodeUniformScales[k1] +
                                        (shape.nodeUniformScales[k2] - shape.nodeUniformScales[k1]) * th->keyPos;
            else if (pair == 4)
               sWork.alignedScales[n] = lerp(shape.nodeAlignedScales[k1], shape.nodeAlignedScales[k2], th->keyPos);
            else if (pair == 8)
            {
               sWork.alignedScales[n] = lerp(shape.nodeArbitraryScaleFactors[k1],
                                             shape.nodeArbitraryScaleFactors[k2], th->keyPos);
               sWork.arbitraryRotations[n] = tsInterpolate(shape.nodeArbitraryScaleRots[k1].getQuatF(),
                                                           shape.nodeArbitraryScaleRots[k2].getQuatF(), th->keyPos);
            }
            sWork.scaleThreads[n] = th;
         }
   }

   // Transitions must be mixed in before the matrices are built, while rotation, translation and
   // scale are still separate. The mixed values also stay in sWork, where snapshot picks them up.
   if (!mTransitionThreads.empty())
      blendTransitions(a, end);

   // Without animated scale the scale arrays were not reset above and may be stale; -1 keeps
   // nodeMatrix from using them.
   const S32 kind = scaleAnimated ? shapeKind : -1;
   for (S32 i = a; i < end; ++i)
      nodeTransforms[U32(i)] = nodeMatrix(sWork.rotations[U32(i)], sWork.translations[U32(i)], kind,
                                          sWork.uniformScales[U32(i)], sWork.alignedScales[U32(i)],
                                          sWork.arbitraryRotations[U32(i)]);

   // Blend threads add their own motion on top.
   for (U32 t = firstBlend; t < mThreads.size(); ++t)
   {
      TSThread* th = mThreads[t];
      const TSShape::Sequence& seq = th->getSequence();
      const U32 keys = U32(seq.numKeyframes);
      // The union visits each node once, even when the sequence moves only one of its parts.
      TSIntegerSet all = seq.rotationMatters;
      all.overlap(seq.translationMatters);
      if (scaleAnimated)
         all.overlap(seq.scaleMatters);
      const S32 pair = tsScaleKind(seq.flags) + 3 * shapeKind;
      // The three sets have different members, so each needs its own rank. A node third in the
      // rotation set may be first in the translation set.
      U32 jr = 0, jt = 0, js = 0;
      for (U32 n = all.start(); n < TSIntegerSet::MaxBits; n = all.next(n))
      {
         QuatF rotation;
         Point3F translation;
         F32 uniform = 1.0f;
         Point3F aligned(1, 1, 1);
         QuatF arbitrary;
         if (seq.rotationMatters.test(n))
         {
            const U32 base = U32(seq.baseRotation) + jr++ * keys;
            rotation = tsInterpolate(shape.nodeRotations[base + U32(th->keyNum1)].getQuatF(),
                                     shape.nodeRotations[base + U32(th->keyNum2)].getQuatF(), th->keyPos);
         }
         if (seq.translationMatters.test(n))
         {
            const U32 base = U32(seq.baseTranslation) + jt++ * keys;
            translation = lerp(shape.nodeTranslations[base + U32(th->keyNum1)],
                               shape.nodeTranslations[base + U32(th->keyNum2)], th->keyPos);
         }
         S32 scaleKind = -1;
         if (scaleAnimated && seq.animatesScale() && seq.scaleMatters.test(n))
         {
            const U32 k1 = U32(seq.baseScale) + js * keys + U32(th->keyNum1);
            const U32 k2 = U32(seq.baseScale) + js * keys + U32(th->keyNum2);
            ++js;
            if (pair == 0)
               uniform = shape.nodeUniformScales[k1] + (shape.nodeUniformScales[k2] - shape.nodeUniformScales[k1]) *
                                                          th->keyPos;
            else if (pair == 4)
               aligned = lerp(shape.nodeAlignedScales[k1], shape.nodeAlignedScales[k2], th->keyPos);
            else if (pair == 8)
            {
               aligned = lerp(shape.nodeArbitraryScaleFactors[k1], shape.nodeArbitraryScaleFactors[k2], th->keyPos);
               arbitrary = tsInterpolate(shape.nodeArbitraryScaleRots[k1].getQuatF(),
                                         shape.nodeArbitraryScaleRots[k2].getQuatF(), th->keyPos);
            }
            scaleKind = pair == 0 ? 0 : pair == 4 ? 1 : pair == 8 ? 2 : -1;
         }
         // The range test comes only after the ranks have advanced. Skipping nodes of other
         // sub-shapes earlier would shift the keys of those that follow.
         if (S32(n) < a || S32(n) >= end)
            continue;
         // Multiplying on the right applies the blend in the node's own frame, before its parent
         // is included. No thread claims a node here, so several blends accumulate in sorted
         // order.
         nodeTransforms[n].mul(nodeMatrix(rotation, translation, scaleKind, uniform, aligned, arbitrary));
      }
   }

   // Parents come before their children.
   for (S32 i = a; i < end; ++i)
   {
      // Up to here the matrices are relative to the parent. One forward pass is enough because the
      // parent's matrix is already complete: without rotation or scale, a root at (0, 0, 5) and a
      // child at (1, 0, 0) put the child at (1, 0, 5).
      const S32 parent = shape.nodes[U32(i)].parentIndex;
      if (parent >= 0)
      {
         // The copy is needed because the product is written to the same element that supplies its
         // second factor.
         MatrixF local = nodeTransforms[U32(i)];
         nodeTransforms[U32(i)].mul(nodeTransforms[U32(parent)], local);
      }
   }
}

void TSShapeInstance::blendTransitions(S32 a, S32 end)
{
   // The transition position of the thread that set the node, else of the
   // first transitioning thread that moves it.
   const auto positionFor = [this](U32 n, TSThread* setter, bool rotation, bool translation) -> F32 {
      // With both flags false the question is about scale. A setter that is not in transition does
      // not settle it; the search then goes on through the transitioning threads in sorted order.
      if (setter && setter->isTransitioning())
         return setter->transitionPos;
      for (TSThread* th : mTransitionThreads)
      {
         const TSShape::Sequence& seq = th->getSequence();
         if ((rotation && (th->transitionRotationNodes.test(n) || seq.rotationMatters.test(n))) ||
             (translation && (th->transitionTranslationNodes.test(n) || seq.translationMatters.test(n))) ||
             (!rotation && !translation && (th->transitionScaleNodes.test(n) || seq.scaleMatters.test(n))))
            return th->transitionPos;
      }
      // Position 1 gives the current sequence value with nothing of the snapshot left.
      return 1.0f;
   };
   // Position 0 is the snapshot and 1 the live value. The size test covers nodes for which no
   // snapshot has been taken, as the arrays are empty until the first one.
   for (U32 n = transitionRotationNodes.start(); n < TSIntegerSet::MaxBits; n = transitionRotationNodes.next(n))
      if (S32(n) >= a && S32(n) < end && n < snapshotRotations.size())
         sWork.rotations[n] = tsInterpolate(snapshotRotations[n].getQuatF(), sWork.rotations[n],
                                            positionFor(n, sWork.rotationThreads[n], true, false));
   // For example, a snapshot x of 2 and a live x of 6 at position 0.25 give 3.
   for (U32 n = transitionTranslationNodes.start(); n < TSIntegerSet::MaxBits;
        n = transitionTranslationNodes.next(n))
      if (S32(n) >= a && S32(n) < end && n < snapshotTranslations.size())
         sWork.translations[n] = lerp(snapshotTranslations[n], sWork.translations[n],
                                      positionFor(n, sWork.translationThreads[n], false, true));
   if (!scaleAnimated)
      return;
   for (U32 n = transitionScaleNodes.start(); n < TSIntegerSet::MaxBits; n = transitionScaleNodes.next(n))
      if (S32(n) >= a && S32(n) < end && n < snapshotUniformScales.size())
      {
         const F32 p = positionFor(n, sWork.scaleThreads[n], false, false);
         sWork.uniformScales[n] = snapshotUniformScales[n] + (sWork.uniformScales[n] - snapshotUniformScales[n]) * p;
         sWork.alignedScales[n] = lerp(snapshotAlignedScales[n], sWork.alignedScales[n], p);
         sWork.arbitraryRotations[n] = tsInterpolate(snapshotArbitraryRotations[n].getQuatF(),
                                                     sWork.arbitraryRotations[n], p);
      }
}

void TSShapeInstance::snapshot()
{
   if (!mShape)
      return;
   // The values come from the shared work arrays, so this instance's nodes must have been animated
   // last, with no other instance in between. Only members of the three transition sets are
   // copied; other entries must not be relied on.
   const U32 n = mShape->nodes.size();
   sWork.size(n);
   snapshotRotations.setSize(n);
   snapshotTranslations.setSize(n);
   snapshotUniformScales.setSize(n);
   snapshotAlignedScales.setSize(n);
   snapshotArbitraryRotations.setSize(n);
   for (U32 i = transitionRotationNodes.start(); i < n; i = transitionRotationNodes.next(i))
      snapshotRotations[i].set(sWork.rotations[i]);
   for (U32 i = transitionTranslationNodes.start(); i < n; i = transitionTranslationNodes.next(i))
      snapshotTranslations[i] = sWork.translations[i];
   for (U32 i = transitionScaleNodes.start(); i < n; i = transitionScaleNodes.next(i))
   {
      snapshotUniformScales[i] = sWork.uniformScales[i];
      snapshotAlignedScales[i] = sWork.alignedScales[i];
      snapshotArbitraryRotations[i].set(sWork.arbitraryRotations[i]);
   }
   for (TSThread* th : mTransitionThreads)
   {
      // The snapshot is the new starting point, so the position returns to 0 and only the
      // remaining time is kept: a duration of 2 at position 0.25 becomes 1.5. The duration must be
      // scaled before the position is reset.
      th->transitionDuration *= 1.0f - th->transitionPos;
      th->transitionPos = 0.0f;
   }
}

namespace
{
   /// The object-state keyframes of a thread for the objects of [a, end) in
   /// `which`: rank j counts members of the sequence's whole object-state set.
   template <typename Apply>
   void forObjectKeys(const TSThread* th, const TSIntegerSet& which, S32 a, S32 end, Apply apply)
   {
      // With a state set of objects 0, 3 and 4, five keyframes and base 20, object 4 has rank 2
      // and its keys start at 30, even if it is the only member of which. Ranking within which
      // would wrongly give 20.
      const TSShape::Sequence& seq = th->getSequence();
      const TSIntegerSet all = seq.objectStateSet();
      U32 j = 0;
      for (U32 n = all.start(); n < TSIntegerSet::MaxBits; n = all.next(n), ++j)
         if (S32(n) >= a && S32(n) < end && which.test(n))
         {
            const U32 base = U32(seq.baseObjectState) + j * U32(seq.numKeyframes);
            apply(n, base + U32(th->keyNum1), base + U32(th->keyNum2), th->keyPos);
         }
   }
}

void TSShapeInstance::animateVisibility(S32 ss)
{
   const TSShape& shape = *mShape;
   const S32 a = shape.subShapeFirstObject[U32(ss)];
   const S32 end = a + shape.subShapeNumObjects[U32(ss)];
   TSIntegerSet animated, done;
   for (TSThread* th : mThreads)
      animated.overlap(th->getSequence().visMatters);
   // The first object states, one per object, are the resting values. They are restored here for
   // objects that no thread animates, so a stopped sequence leaves nothing behind.
   for (S32 i = a; i < end; ++i)
      if (!animated.test(U32(i)))
         meshObjects[U32(i)].visible = shape.objectStates[U32(i)].vis;
   for (TSThread* th : mThreads)
      forObjectKeys(th, th->getSequence().visMatters, a, end, [&](U32 n, U32 k1, U32 k2, F32 t) {
         // The first thread in sorted order decides an object's visibility. Blend threads take
         // part too, but only after the others.
         if (done.test(n))
            return;
         done.set(n);
         const F32 p = shape.objectStates[k1].vis, q = shape.objectStates[k2].vis;
         // A change between fully shown and fully hidden switches halfway instead of fading: from
         // 1 to 0 at t = 0.25 stays 1. Smaller changes are mixed, so 0.8 to 0.2 at 0.25 gives
         // 0.65.
         meshObjects[n].visible = (p - q) * (p - q) > 0.99f ? (t < 0.5f ? p : q) : p * (1.0f - t) + q * t;
      });
}

void TSShapeInstance::animateFrames(S32 ss)
{
   const TSShape& shape = *mShape;
   const S32 a = shape.subShapeFirstObject[U32(ss)];
   const S32 end = a + shape.subShapeNumObjects[U32(ss)];
   TSIntegerSet animated, done;
   for (TSThread* th : mThreads)
      animated.overlap(th->getSequence().frameMatters);
   for (S32 i = a; i < end; ++i)
      if (!animated.test(U32(i)))
         meshObjects[U32(i)].frame = shape.objectStates[U32(i)].frameIndex;
   for (TSThread* th : mThreads)
      forObjectKeys(th, th->getSequence().frameMatters, a, end, [&](U32 n, U32 k1, U32 k2, F32 t) {
         // A frame is an index and cannot be mixed, so the nearer keyframe is taken; exactly
         // halfway takes the second.
         if (!done.test(n))
            meshObjects[n].frame = shape.objectStates[t < 0.5f ? k1 : k2].frameIndex;
         done.set(n);
      });
}

void TSShapeInstance::animateMatFrames(S32 ss)
{
   const TSShape& shape = *mShape;
   const S32 a = shape.subShapeFirstObject[U32(ss)];
   const S32 end = a + shape.subShapeNumObjects[U32(ss)];
   TSIntegerSet animated, done;
   for (TSThread* th : mThreads)
      animated.overlap(th->getSequence().matFrameMatters);
   for (S32 i = a; i < end; ++i)
      if (!animated.test(U32(i)))
         meshObjects[U32(i)].matFrame = shape.objectStates[U32(i)].matFrameIndex;
   for (TSThread* th : mThreads)
      forObjectKeys(th, th->getSequence().matFrameMatters, a, end, [&](U32 n, U32 k1, U32 k2, F32 t) {
         // Picks the nearer keyframe as animateFrames does, but from matFrameIndex and with its
         // own done set, so an object's frame and material frame may come from different threads.
         if (!done.test(n))
            meshObjects[n].matFrame = shape.objectStates[t < 0.5f ? k1 : k2].matFrameIndex;
         done.set(n);
      });
}

void TSShapeInstance::animateDecals(S32 ss)
{
   const TSShape& shape = *mShape;
   const S32 a = shape.subShapeFirstDecal[U32(ss)];
   const S32 end = a + shape.subShapeNumDecals[U32(ss)];
   TSIntegerSet animated, done;
   for (TSThread* th : mThreads)
      animated.overlap(th->getSequence().decalMatters);
   for (S32 i = a; i < end; ++i)
      if (!animated.test(U32(i)))
         decalObjects[U32(i)].frame = shape.decalStates[U32(i)].frameIndex;
   for (TSThread* th : mThreads)
   {
      const TSShape::Sequence& seq = th->getSequence();
      // Decals have their own states and base, so the rank counts members of decalMatters directly
      // rather than going through forObjectKeys.
      U32 j = 0;
      for (U32 n = seq.decalMatters.start(); n < TSIntegerSet::MaxBits; n = seq.decalMatters.next(n), ++j)
         if (S32(n) >= a && S32(n) < end && !done.test(n))
         {
            done.set(n);
            const U32 base = U32(seq.baseDecalState) + j * U32(seq.numKeyframes);
            decalObjects[n].frame = shape.decalStates[base + U32(th->keyPos < 0.5f ? th->keyNum1 : th->keyNum2)].frameIndex;
         }
   }
}

void TSShapeInstance::animateIfls()
{
   const TSShape& shape = *mShape;
   for (U32 i = 0; i < iflMaterials.size(); ++i)
   {
      IflMaterialInstance& inst = iflMaterials[i];
      const TSShape::IflMaterial& ifl = *inst.iflMaterial;
      // Frame 0 is the result when no thread's sequence animates this material.
      inst.frame = 0;
      for (TSThread* th : mThreads)
      {
         const TSShape::Sequence& seq = th->getSequence();
         if (!seq.iflMatters.test(i))
            continue;
         const S32 count = ifl.numFrames;
         const U32 first = U32(std::max(0, ifl.firstFrameOffTimeIndex));
         // Off times are running totals within a material, so the last one is the length of a full
         // cycle. It is 0 when there are no frames or the range runs past the table, which turns
         // wrapping off.
         const F32 total = count > 0 && first + U32(count) <= shape.iflFrameOffTimes.size()
                              ? shape.iflFrameOffTimes[first + U32(count) - 1]
                              : 0.0f;
         F32 t = seq.duration * th->pos + seq.toolBegin;
         // Whole cycles are removed: with a length of 2, time 5 becomes 1. A time equal to the
         // length is left alone and falls in the last frame.
         if (total > 0.0f && total < t)
            t -= total * std::floor(t / total);
         // The first frame whose off time is not before t is shown, else the last. With off times
         // 0.5, 1 and 2, time 0.7 gives frame 1 and time 1.5 gives frame 2. Without frames this
         // starts at -1, which the max below turns into 0.
         S32 frame = count - 1;
         for (S32 k = 0; k < count - 1; ++k)
            if (first + U32(k) < shape.iflFrameOffTimes.size() && shape.iflFrameOffTimes[first + U32(k)] >= t)
            {
               frame = k;
               break;
            }
         inst.frame = std::max(0, frame);
         // Only the first matching thread in sorted order drives the material.
         break;
      }
   }
}
