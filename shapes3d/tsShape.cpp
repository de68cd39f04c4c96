// tsShape.cpp -- shape names, lookups, the derived tables (links, fades, polygon counts, merge buffer, translucency) and the index check.
#include "shapes3d/tsShape.h"

#include "core/stringTable.h"
#include "platform/platformString.h"
#include "shapes3d/tsBillboard.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"

#include <algorithm>
#include <cstring>

namespace
{
   // Constructing this static object ties the .dts extension to TSShape::construct.
   ResourceTypeRegistration sDtsType(".dts", &TSShape::construct);
}

TSShape::TSShape() {}

TSShape::~TSShape()
{
   // The shape owns its material list, meshes, decal meshes and billboards. Of the names it frees
   // only the copies addName made itself; names held by the string table are not deleted here.
   delete materialList;
   for (TSDecalMesh* decal : decalMeshes)
      delete decal;
   for (TSMesh* mesh : meshes)
      delete mesh;
   for (TSBillboardDetail* billboard : billboardDetails)
      delete billboard;
   for (char* name : ownedNames)
      delete[] name;
}

ResourceInstance* TSShape::construct(Stream& stream)
{
   TSShape* shape = new TSShape;
   if (!shape->read(stream))
   {
      // The destructor releases whatever was read before the failure. On success the caller
      // receives the new shape.
      delete shape;
      return nullptr;
   }
   return shape;
}

const char* TSShape::getName(S32 index) const
{
   // A negative index, one past the table and a null entry all give an empty string, so the result
   // is never null.
   return index >= 0 && U32(index) < names.size() && names[U32(index)] ? names[U32(index)] : "";
}

S32 TSShape::findName(const char* text) const
{
   // The comparison ignores case and the first match wins.
   for (U32 i = 0; i < names.size(); ++i)
      if (names[i] && Platform::stricmp(names[i], text) == 0)
         return S32(i);
   return -1;
}

S32 TSShape::findSequence(S32 nameIndex) const
{
   // Unnamed sequences may carry -1, so passing -1 finds the first of those instead of reporting a
   // miss.
   for (U32 i = 0; i < sequences.size(); ++i)
      if (sequences[i].nameIndex == nameIndex)
         return S32(i);
   return -1;
}

S32 TSShape::findDetail(S32 nameIndex) const
{
   for (U32 i = 0; i < details.size(); ++i)
      if (details[i].nameIndex == nameIndex)
         return S32(i);
   return -1;
}

S32 TSShape::addName(const char* text)
{
   // An existing name is reused even if its case differs, so the stored spelling may not be the
   // one passed in.
   const S32 found = findName(text);
   if (found >= 0)
      return found;
   if (StringTable::isCreated())
      names.pushBack(StringTable::insert(text));
   else
   {
      // Without a string table the shape keeps a private copy, terminator included. It is listed
      // in ownedNames as well as names, so that the destructor frees it.
      const size_t length = std::strlen(text);
      char* copy = new char[length + 1];
      std::memcpy(copy, text, length + 1);
      ownedNames.pushBack(copy);
      names.pushBack(copy);
   }
   return S32(names.size() - 1);
}

void TSShape::computeDerived()
{
   // Tree links: every record appended at the end of its owner's chain.
   for (Node& n : nodes)
      n.firstObject = n.firstChild = n.nextSibling = -1;
   // All links are cleared before any chain is built; a leftover link from an earlier run could
   // send append round in a loop. The indices used from here on are not tested, so they must
   // already meet the rules of checkIndices.
   for (Object& o : objects)
      o.nextSibling = o.firstDecal = -1;
   for (Decal& d : decals)
      d.nextSibling = -1;
   // Follows the chain from its head to the first negative link and stores the index there, so
   // siblings keep their table order. If nodes 1 and 3 have parent 0, node 0's firstChild is 1,
   // node 1's nextSibling is 3 and node 3's stays -1.
   const auto append = [](S32& head, S32 index, auto nextOf) {
      S32* link = &head;
      while (*link >= 0)
         link = &nextOf(*link);
      *link = index;
   };
   for (U32 i = 0; i < nodes.size(); ++i)
      if (nodes[i].parentIndex >= 0)
         append(nodes[U32(nodes[i].parentIndex)].firstChild, S32(i),
                [this](S32 k) -> S32& { return nodes[U32(k)].nextSibling; });
   for (U32 i = 0; i < objects.size(); ++i)
      if (objects[i].nodeIndex >= 0)
         append(nodes[U32(objects[i].nodeIndex)].firstObject, S32(i),
                [this](S32 k) -> S32& { return objects[U32(k)].nextSibling; });
   for (U32 i = 0; i < decals.size(); ++i)
      if (decals[i].objectIndex >= 0)
         append(objects[U32(decals[i].objectIndex)].firstDecal, S32(i),
                [this](S32 k) -> S32& { return decals[U32(k)].nextSibling; });

   // The most general scale kind any sequence uses; the image-file lists
   // stay loaded (their frames are already in the material list).
   U32 scale = 0;
   for (const Sequence& seq : sequences)
      scale = std::max(scale, seq.flags & AnyScale);
   // Every flag but IflInit is dropped and the scale bits are put back; findTranslucentObjects
   // sets HasTranslucency again at the end.
   flags = (flags & IflInit) | scale;

   // Fades toward the next detail (a negative value means none).
   alphaIn.setSize(details.size());
   alphaOut.setSize(details.size());
   for (U32 k = 0; k < details.size(); ++k)
   {
      // The last detail is told apart first, because the tests below read entry k + 1. For mesh
      // details of sizes 100, 50 and -1, the in and out values are -1 and -1, then 0 and -1, then
      // 0 and 0.
      const bool last = k + 1 == details.size();
      if (details[k].size < 0.0f)
         alphaIn[k] = alphaOut[k] = 0.0f;
      else if (last || details[k + 1].size < 0.0f)
      {
         alphaIn[k] = 0.0f;
         alphaOut[k] = -1.0f;
      }
      else if (details[k + 1].subShapeNum < 0)
      {
         alphaIn[k] = 0.15f;
         alphaOut[k] = 0.1f;
      }
      else
         alphaIn[k] = alphaOut[k] = -1.0f;
   }

   for (Detail& d : details)
   {
      // A detail without a sub-shape has no objects to add up, so its polyCount is left as it was.
      if (d.subShapeNum < 0)
         continue;
      d.polyCount = 0;
      const S32 first = subShapeFirstObject[U32(d.subShapeNum)];
      const S32 end = first + subShapeNumObjects[U32(d.subShapeNum)];
      for (S32 o = first; o < end; ++o)
      {
         const Object& obj = objects[U32(o)];
         // An object with fewer meshes than this detail asks for adds nothing, and neither does an
         // empty mesh slot.
         if (d.objectDetailNum >= 0 && d.objectDetailNum < obj.numMeshes)
            if (const TSMesh* mesh = meshes[U32(obj.startMeshIndex + d.objectDetailNum)])
               d.polyCount += mesh->getNumPolys();
      }
   }

   S32 offset = 0;
   for (const Object& obj : objects)
   {
      S32 most = 0;
      for (S32 m = 0; m < obj.numMeshes; ++m)
         if (TSMesh* mesh = meshes[U32(obj.startMeshIndex + m)])
         {
            // All meshes of one object share a start, and the space kept is that of the largest.
            // If the first object's meshes have 10 and 6 merge indices, both start at 0 and the
            // next object starts at 10.
            mesh->mergeBufferStart = offset;
            most = std::max(most, S32(mesh->mergeIndices.size()));
         }
      offset += most;
   }
   mergeBufferSize = offset;

   findTranslucentObjects();
}

void TSShape::findTranslucentObjects()
{
   flags &= ~HasTranslucency;
   subShapeFirstTranslucentObject.setSize(subShapeFirstObject.size());
   for (U32 ss = 0; ss < subShapeFirstObject.size(); ++ss)
   {
      const S32 first = subShapeFirstObject[ss];
      const S32 end = first + subShapeNumObjects[ss];
      // The end index stands for "none found". Object indices stay below it, so the loop
      // conditions can compare against it to stop at the first hit.
      subShapeFirstTranslucentObject[ss] = end;
      for (S32 o = first; o < end && subShapeFirstTranslucentObject[ss] == end; ++o)
      {
         const Object& obj = objects[U32(o)];
         for (S32 m = 0; m < obj.numMeshes && subShapeFirstTranslucentObject[ss] == end; ++m)
         {
            const TSMesh* mesh = meshes[U32(obj.startMeshIndex + m)];
            // Without a material list no flags can be looked up, so each sub-shape keeps its end
            // index.
            if (!mesh || !materialList)
               continue;
            for (const TSMesh::Primitive& p : mesh->primitives)
            {
               if (p.matIndex & TSMesh::Primitive::NoMaterial)
                  continue;
               const U32 f = materialList->getFlags(p.matIndex & TSMesh::Primitive::MaterialMask);
               // A material flagged as one of the maps does not count, even if it is also
               // translucent.
               if ((f & TSMaterialList::Translucent) && !(f & TSMaterialList::AnyMap))
               {
                  subShapeFirstTranslucentObject[ss] = o;
                  flags |= HasTranslucency;
                  // This leaves only the primitive loop; the two loops around it stop because the
                  // stored index no longer equals end.
                  break;
               }
            }
         }
      }
   }
}

namespace
{
   bool inTable(S32 index, U32 size) { return index >= 0 && U32(index) < size; }
   bool noneOrIn(S32 index, U32 size) { return index == -1 || inTable(index, size); }
   /// first .. first + count lies inside a table of `size` entries.
   bool rangeIn(S32 first, S32 count, U32 size)
   {
      // An empty range passes whatever its start is. The sum is taken in 64 bits so that large
      // values cannot wrap: 4 and 3 fit a table of 7, while 5 and 3 do not.
      return count == 0 || (first >= 0 && count > 0 && U64(first) + U64(count) <= size);
   }
   /// A keyframe table of `keys` keys for each of `members` entries from `base`.
   bool keysIn(S32 base, S32 keys, U32 members, U32 size)
   {
      // With no members the base is ignored. Otherwise base 10 with 5 keys for 3 members needs 10
      // + 15 = 25 entries. A negative key count would turn huge in the cast, so callers check it
      // first.
      return members == 0 || (base >= 0 && U64(base) + U64(keys) * members <= size);
   }
}

bool TSShape::checkIndices() const
{
   const U32 numNames = names.size();
   // A parent must come before its child in the table, which rules out cycles and forces node 0 to
   // be a root.
   for (U32 i = 0; i < nodes.size(); ++i)
      if (!noneOrIn(nodes[i].nameIndex, numNames) || nodes[i].parentIndex < -1 || nodes[i].parentIndex >= S32(i))
         return false;
   for (const Object& o : objects)
      if (!noneOrIn(o.nameIndex, numNames) || !noneOrIn(o.nodeIndex, nodes.size()) || o.numMeshes < 0 ||
          !rangeIn(o.startMeshIndex, o.numMeshes, meshes.size()))
         return false;
   for (const Decal& d : decals)
      if (!noneOrIn(d.nameIndex, numNames) || !noneOrIn(d.objectIndex, objects.size()) || d.numMeshes < 0 ||
          !rangeIn(d.startMeshIndex, d.numMeshes, meshes.size()))
         return false;
   for (const IflMaterial& ifl : iflMaterials)
      if (!inTable(ifl.nameIndex, numNames) || ifl.materialSlot < 0)
         return false;
   // The last test is needed because rangeIn accepts any start for an empty range, while
   // findTranslucentObjects stores first plus count, which would then be negative.
   for (U32 ss = 0; ss < subShapeFirstNode.size(); ++ss)
      if (subShapeNumNodes[ss] < 0 || subShapeNumObjects[ss] < 0 || subShapeNumDecals[ss] < 0 ||
          !rangeIn(subShapeFirstNode[ss], subShapeNumNodes[ss], nodes.size()) ||
          !rangeIn(subShapeFirstObject[ss], subShapeNumObjects[ss], objects.size()) ||
          !rangeIn(subShapeFirstDecal[ss], subShapeNumDecals[ss], decals.size()) ||
          (subShapeNumObjects[ss] == 0 && subShapeFirstObject[ss] < 0))
         return false;
   if (objectStates.size() < objects.size() || decalStates.size() < decals.size())
      return false;
   // Any negative subShapeNum is accepted, as it means that the detail has no sub-shape.
   for (const Detail& d : details)
      if (!noneOrIn(d.nameIndex, numNames) || d.subShapeNum >= S32(subShapeFirstNode.size()))
         return false;
   for (const Sequence& seq : sequences)
   {
      // At least one keyframe is required here, before the count reaches the unsigned arithmetic
      // in keysIn.
      if (!noneOrIn(seq.nameIndex, numNames) || seq.numKeyframes < 1)
         return false;
      // A membership set may end exactly at its table's size but not beyond it, so that no member
      // refers to a missing entry.
      if (seq.rotationMatters.end() > nodes.size() || seq.translationMatters.end() > nodes.size() ||
          seq.scaleMatters.end() > nodes.size() || seq.visMatters.end() > objects.size() ||
          seq.frameMatters.end() > objects.size() || seq.matFrameMatters.end() > objects.size() ||
          seq.decalMatters.end() > decals.size() || seq.iflMatters.end() > iflMaterials.size())
         return false;
      const S32 k = seq.numKeyframes;
      // Each track needs one entry per key and member. Ground frames use one range for both
      // rotations and translations, so the shorter of those two tables sets the limit.
      if (!keysIn(seq.baseRotation, k, seq.rotationMatters.count(), nodeRotations.size()) ||
          !keysIn(seq.baseTranslation, k, seq.translationMatters.count(), nodeTranslations.size()) ||
          !keysIn(seq.baseObjectState, k, seq.objectStateSet().count(), objectStates.size()) ||
          !keysIn(seq.baseDecalState, k, seq.decalMatters.count(), decalStates.size()) ||
          !rangeIn(seq.firstTrigger, seq.numTriggers, triggers.size()) ||
          !rangeIn(seq.firstGroundFrame, seq.numGroundFrames, std::min(groundRotations.size(),
                                                                       groundTranslations.size())))
         return false;
      // A sequence that does not animate scale counts zero members, so its baseScale is not
      // judged.
      const U32 scales = seq.animatesScale() ? seq.scaleMatters.count() : 0;
      switch (tsScaleKind(seq.flags))
      {
      case 0:
         if (!keysIn(seq.baseScale, k, scales, nodeUniformScales.size()))
            return false;
         break;
      case 1:
         if (!keysIn(seq.baseScale, k, scales, nodeAlignedScales.size()))
            return false;
         break;
      default:
         // Arbitrary scale keeps rotations and factors in two tables read from the same base, so
         // both must be long enough.
         if (!keysIn(seq.baseScale, k, scales, nodeArbitraryScaleRots.size()) ||
             !keysIn(seq.baseScale, k, scales, nodeArbitraryScaleFactors.size()))
            return false;
         break;
      }
   }
   return true;
}
