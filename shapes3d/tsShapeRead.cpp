// tsShapeRead.cpp -- reading shape files: the header and word block of versions 19-24, sequences, and assembly into the shape's tables.
#include "shapes3d/tsShape.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShapeOldReader.h"
#include "shapes3d/tsShapeStreams.h"

#include <cstring>

/// Turns the three streams into the shape's tables, in the order of the
/// word block (tsShape.h).  One pass: every
/// table is sized from its count after the count was checked against what
/// is left of its stream.
class TSShapeAssembler
{
public:
   TSShapeAssembler(TSShape& shape, TSShapeStreams& s) : mShape(shape), s(s) {}
   bool assemble();

private:
   // The words are copied over the records as they are, so the field order and size of T must
   // equal the file's. The check comes before the table is sized, so a bad count cannot cause a
   // large allocation; it leaves the table as it was.
   template <typename T>
   void readWords(Vector<T>& table, S32 n)
   {
      static_assert(sizeof(T) % 4 == 0, "a record of whole words");
      const U32 words = U32(sizeof(T) / 4);
      if (!s.fits(n, words))
      {
         s.fail();
         return;
      }
      table.setSize(U32(n));
      if (n > 0)
         s.copy32(table.address(), U32(n) * words);
   }
   void readQuats(Vector<Quat16>& table, S32 n)
   {
      // Four 16-bit values per item and no 32-bit words; the arguments after the count are the
      // needs per item in the 32-bit, 16-bit and 8-bit streams.
      if (!s.fits(n, 0, 4))
      {
         s.fail();
         return;
      }
      table.setSize(U32(n));
      for (Quat16& q : table)
      {
         q.x = s.readS16();
         q.y = s.readS16();
         q.z = s.readS16();
         q.w = s.readS16();
      }
   }
   void readS32s(Vector<S32>& table, S32 n) { readWords(table, n); }
   /// A mesh of the type in a slot; null for an empty slot or type.
   bool readMesh(U32 type, TSMeshAssembly& ctx, TSMesh*& mesh, TSDecalMesh*& decal);
   bool readNames(S32 count);
   void moveGroundFrames();
   bool skinsToObjects(const Vector<S32>& detailFirstSkin, const Vector<S32>& detailNumSkins,
                       Vector<TSMesh*>& skins);

   TSShape& mShape;
   TSShapeStreams& s;
};

// The new mesh is stored through the reference before it is assembled, so when assembly fails it
// already belongs to the caller's slot and is not lost. An unknown type leaves both pointers null
// and still succeeds.
bool TSShapeAssembler::readMesh(U32 type, TSMeshAssembly& ctx, TSMesh*& mesh, TSDecalMesh*& decal)
{
   mesh = nullptr;
   decal = nullptr;
   switch (type)
   {
   case TSMesh::StandardMeshType: mesh = new TSMesh; break;
   case TSMesh::SkinMeshType: mesh = new TSSkinMesh; break;
   case TSMesh::SortedMeshType: mesh = new TSSortedMesh; break;
   case TSMesh::DecalMeshType:
      decal = new TSDecalMesh;
      return decal->assemble(s, ctx) && s.ok();
   default: return true;
   }
   return mesh->assemble(s, ctx) && s.ok();
}

bool TSShapeAssembler::readNames(S32 count)
{
   // Even an empty name takes one byte, its terminator.
   if (!s.fits(count, 0, 0, 1))
      return false;
   for (S32 i = 0; i < count; ++i)
   {
      const U8* text = s.peek8();
      // The search is limited to what is left of the 8-bit stream, so a last name without a
      // terminator fails instead of running past the block.
      const void* end = std::memchr(text, 0, s.left8());
      if (!end)
         return false;
      const char* name = reinterpret_cast<const char*>(text);
      // With a string table the name is interned there. Without one the shape keeps its own copy,
      // listed in ownedNames as well as names, because the stream's bytes do not outlive the read.
      if (StringTable::isCreated())
         mShape.names.pushBack(StringTable::insert(name));
      else
      {
         const size_t length = std::strlen(name);
         char* copy = new char[length + 1];
         std::memcpy(copy, name, length + 1);
         mShape.ownedNames.pushBack(copy);
         mShape.names.pushBack(copy);
      }
      // Steps over the terminator too: "root" has its zero at offset 4 and takes 5 bytes.
      s.skip8(U32(static_cast<const U8*>(end) - text) + 1);
   }
   return true;
}

// Copies each sequence's ground frames out of the node tables into the ground tables and points
// the sequence at the copies. It also rebases the node bases, so it may run only once per shape.
void TSShapeAssembler::moveGroundFrames()
{
   // Files before version 22 keep ground frames among the node states.
   const S32 numNodes = S32(mShape.nodes.size());
   for (TSShape::Sequence& seq : mShape.sequences)
   {
      const U32 oldSize = mShape.groundTranslations.size();
      for (S32 k = 0; k < seq.numGroundFrames; ++k)
      {
         // Stored indices count the default states, which assembly has split off into their own
         // tables. With 10 nodes, a first ground frame of 50 is entry 40 of the keyframe tables.
         const S32 from = tsOffsetIndex(seq.firstGroundFrame, S64(k) - numNodes);
         if (from < 0 || U32(from) >= mShape.nodeTranslations.size() || U32(from) >= mShape.nodeRotations.size())
         {
            s.fail();
            return;
         }
         mShape.groundTranslations.pushBack(mShape.nodeTranslations[U32(from)]);
         mShape.groundRotations.pushBack(mShape.nodeRotations[U32(from)]);
      }
      // The index now refers to the ground tables, where this sequence's frames begin at the size
      // taken before the loop.
      seq.firstGroundFrame = S32(oldSize);
      seq.baseScale = 0;
      // The bases lose the default states in the same way. convertKeyframes relies on this shift
      // when it adds the bases of the old records.
      seq.baseRotation = tsOffsetIndex(seq.baseRotation, -S64(numNodes));
      seq.baseTranslation = tsOffsetIndex(seq.baseTranslation, -S64(numNodes));
   }
}

// Groups loose skins into objects with one mesh slot per detail. It takes over the skins: those
// placed go to the shape's mesh table, and the others are deleted here, also on failure.
bool TSShapeAssembler::skinsToObjects(const Vector<S32>& detailFirstSkin, const Vector<S32>& detailNumSkins,
                                      Vector<TSMesh*>& skins)
{
   const U32 numSkins = skins.size();
   if (numSkins == 0)
      return true;
   // All ranges are checked before a skin is moved, so on failure every skin is still in the list
   // and can be deleted from it.
   for (U32 d = 0; d < detailFirstSkin.size(); ++d)
      if (detailNumSkins[d] < 0 || detailFirstSkin[d] < 0 ||
          U64(detailFirstSkin[d]) + U64(detailNumSkins[d]) > numSkins)
      {
         for (TSMesh* skin : skins)
            delete skin;
         return false;
      }

   const U32 oldObjects = mShape.objects.size();
   U32 newObjects = 0;
   // Each round takes the first unclaimed skin of every detail. With skins 0 and 1 in detail 0 and
   // skin 2 in detail 1, the first object gets 0 and 2, the second gets 1, and the third round
   // finds none and ends the loop.
   for (;;)
   {
      TSShape::Object obj = {0, 0, S32(mShape.meshes.size()), -1, -1, -1};
      for (U32 d = 0; d < detailFirstSkin.size(); ++d)
      {
         TSMesh* found = nullptr;
         for (S32 k = detailFirstSkin[d]; k < detailFirstSkin[d] + detailNumSkins[d] && !found; ++k)
            if (skins[U32(k)])
            {
               found = skins[U32(k)];
               // Clearing the entry keeps the skin from being taken twice and from being deleted
               // after the loop.
               skins[U32(k)] = nullptr;
            }
         // A detail without a skin still gets a null slot, so that slot d of the object belongs to
         // detail d. decalMeshes grows along with it because both tables share the slot numbers.
         mShape.meshes.pushBack(found);
         mShape.decalMeshes.pushBack(nullptr);
         ++obj.numMeshes;
      }
      // Empty slots at the end carry no information and are removed; those between two skins must
      // stay to keep the numbering.
      while (obj.numMeshes > 0 && !mShape.meshes.last())
      {
         mShape.meshes.popBack();
         mShape.decalMeshes.popBack();
         --obj.numMeshes;
      }
      // A group with no skin ends the grouping: skins outside every detail
      // range stay unused instead of looping forever.
      if (obj.numMeshes == 0)
         break;
      mShape.objects.pushBack(obj);
      ++newObjects;
   }
   // Claimed entries are null by now, so this frees just the skins that no detail range covered.
   for (TSMesh* unused : skins)
      delete unused;

   // The new objects are appended after all others, so the count is extended only where a single
   // sub-shape covers the whole table.
   if (mShape.subShapeNumObjects.size() == 1)
      mShape.subShapeNumObjects[0] = tsOffsetIndex(mShape.subShapeNumObjects[0], newObjects);
   if (newObjects)
   {
      // The first states are the defaults, one per object. With fewer than that, the place to
      // insert the new ones would lie past the end of the table.
      if (mShape.objectStates.size() < oldObjects)
         return false;
      for (U32 i = 0; i < newObjects; ++i)
         mShape.objectStates.insert(oldObjects + i, TSShape::ObjectState{1.0f, 0, 0});
      // The inserted defaults push the keyframe states back: with 4 objects and 2 new ones, a base
      // of 4 becomes 6.
      for (TSShape::Sequence& seq : mShape.sequences)
         seq.baseObjectState = tsOffsetIndex(seq.baseObjectState, newObjects);
   }
   return true;
}

// Reads must follow the order in which the block was written, because the streams hold no offsets
// or tags. Errors in the tables are recorded in the streams and tested at a few points, so a
// single read is not checked on the spot.
bool TSShapeAssembler::assemble()
{
   TSShape& sh = mShape;
   const S32 version = sh.version;

   // 1. Counts.
   const S32 numNodes = s.readS32();
   const S32 numObjects = s.readS32();
   const S32 numDecals = s.readS32();
   const S32 numSubShapes = s.readS32();
   const S32 numIflMaterials = s.readS32();
   S32 numNodeRotations, numNodeTranslations, numUniformScales = 0, numAlignedScales = 0, numArbitraryScales = 0;
   if (version >= 22)
   {
      numNodeRotations = s.readS32();
      numNodeTranslations = s.readS32();
      numUniformScales = s.readS32();
      numAlignedScales = s.readS32();
      numArbitraryScales = s.readS32();
   }
   else
   {
      // Node states start with one default per node: 60 states for 10 nodes leave 50 keyframe
      // entries in each of the two tables.
      const S32 numNodeStates = s.readS32();
      // Both counts come from the file: the difference is taken wide and
      // saturated, and an impossible count is refused where it is read.
      numNodeRotations = numNodeTranslations = Platform::saturateS32(S64(numNodeStates) - numNodes);
   }
   // Version 22 and 23 files have no such count here; older ones get their ground tables from
   // moveGroundFrames.
   const S32 numGroundFrames = version >= 24 ? s.readS32() : 0;
   const S32 numObjectStates = s.readS32();
   const S32 numDecalStates = s.readS32();
   const S32 numTriggers = s.readS32();
   const S32 numDetails = s.readS32();
   const S32 numMeshes = s.readS32();
   // From version 23 on skins are ordinary objects with slots in the mesh table, so there is no
   // separate count.
   const S32 numSkins = version <= 22 ? s.readS32() : 0;
   const S32 numNames = s.readS32();
   sh.smallestVisibleSize = F32(s.readS32());
   sh.smallestVisibleDetail = s.readS32();

   // 2. Bounds.
   s.checkGuard();
   sh.radius = s.readF32();
   sh.tubeRadius = s.readF32();
   sh.center.x = s.readF32();
   sh.center.y = s.readF32();
   sh.center.z = s.readF32();
   F32 b[6];
   for (F32& f : b)
      f = s.readF32();
   sh.bounds.set(Point3F(b[0], b[1], b[2]), Point3F(b[3], b[4], b[5]));
   s.checkGuard();

   // 3-7. Records.
   readWords(sh.nodes, numNodes);
   s.checkGuard();
   readWords(sh.objects, numObjects);
   s.checkGuard();
   readWords(sh.decals, numDecals);
   s.checkGuard();
   readWords(sh.iflMaterials, numIflMaterials);
   s.checkGuard();
   readS32s(sh.subShapeFirstNode, numSubShapes);
   readS32s(sh.subShapeFirstObject, numSubShapes);
   readS32s(sh.subShapeFirstDecal, numSubShapes);
   s.checkGuard();
   readS32s(sh.subShapeNumNodes, numSubShapes);
   readS32s(sh.subShapeNumObjects, numSubShapes);
   readS32s(sh.subShapeNumDecals, numSubShapes);
   s.checkGuard();

   // 8. Old files list their mesh slots.
   Vector<S32> meshIndexList;
   // The count of this list is not among the header counts but stands directly before the list.
   if (version <= 15)
      readS32s(meshIndexList, s.readS32());

   // 9-12. Default and keyframe node tables.
   readQuats(sh.defaultRotations, numNodes);
   // Rotations come from the 16-bit stream and translations from the 32-bit one, so only the order
   // within each kind matters: defaults first, then keyframes.
   readWords(sh.defaultTranslations, numNodes);
   readWords(sh.nodeTranslations, numNodeTranslations);
   readQuats(sh.nodeRotations, numNodeRotations);
   s.checkGuard();
   if (version >= 22)
   {
      readWords(sh.nodeUniformScales, numUniformScales);
      readWords(sh.nodeAlignedScales, numAlignedScales);
      readWords(sh.nodeArbitraryScaleFactors, numArbitraryScales);
      // Each arbitrary scale has a factor and a rotation, so both tables use the same count.
      readQuats(sh.nodeArbitraryScaleRots, numArbitraryScales);
      s.checkGuard();
   }
   if (version >= 24)
   {
      readWords(sh.groundTranslations, numGroundFrames);
      readQuats(sh.groundRotations, numGroundFrames);
      s.checkGuard();
   }

   // 13-16. States, triggers, details.
   readWords(sh.objectStates, numObjectStates);
   s.checkGuard();
   readWords(sh.decalStates, numDecalStates);
   s.checkGuard();
   readWords(sh.triggers, numTriggers);
   s.checkGuard();
   readWords(sh.details, numDetails);
   s.checkGuard();
   // Stops here on a bad table, before any mesh is allocated from counts that can no longer be
   // relied on.
   if (!s.ok())
      return false;

   // 17. Meshes: each slot is at least its type word.
   const S32 numSlots = version <= 15 ? S32(meshIndexList.size()) : numMeshes;
   if (!s.fits(numSlots, version <= 15 ? 0 : 1))
      return false;
   // One entry per slot, handed to every mesh through ctx, so that data can be shared between
   // meshes of the table. It lives only as long as this function.
   Vector<TSMeshShared> shared;
   shared.setSize(U32(numSlots));
   sh.meshes.setSize(U32(numSlots));
   sh.decalMeshes.setSize(U32(numSlots));
   TSMeshAssembly ctx;
   ctx.version = version;
   ctx.numNodes = numNodes;
   ctx.shared = &shared;
   for (S32 slot = 0; slot < numSlots; ++slot)
   {
      sh.meshes[U32(slot)] = nullptr;
      sh.decalMeshes[U32(slot)] = nullptr;
      // A negative entry marks an empty slot for which the block holds nothing; reading a type
      // word here would take the next mesh's.
      if (version <= 15 && meshIndexList[U32(slot)] < 0)
         continue;
      ctx.slot = slot;
      if (!readMesh(s.readU32(), ctx, sh.meshes[U32(slot)], sh.decalMeshes[U32(slot)]))
         return false;
   }
   s.checkGuard();

   // 18. Names.
   if (!s.ok() || !readNames(numNames))
      return false;
   s.checkGuard();

   // 19. Skins of files that did not yet make them objects.
   if (version <= 22)
   {
      Vector<S32> detailFirstSkin, detailNumSkins;
      readS32s(detailFirstSkin, numDetails);
      readS32s(detailNumSkins, numDetails);
      s.checkGuard();
      if (!s.fits(numSkins, 1))
         return false;
      // Skins number their slots from 0 again, so they get a table of their own instead of mixing
      // with the entries of the meshes.
      Vector<TSMeshShared> skinShared;
      skinShared.setSize(U32(numSkins));
      ctx.shared = &skinShared;
      Vector<TSMesh*> skins;
      bool good = true;
      for (S32 k = 0; k < numSkins && good; ++k)
      {
         ctx.slot = k;
         TSSkinMesh* skin = new TSSkinMesh;
         // Listed before it is assembled, so that a skin that fails halfway is deleted with the
         // others below.
         skins.pushBack(skin);
         good = skin->assemble(s, ctx) && s.ok();
      }
      s.checkGuard();
      if (!good || !s.ok())
      {
         for (TSMesh* skin : skins)
            delete skin;
         return false;
      }
      // Version 22 already keeps scales and separate node counts but not ground tables, so the
      // move applies only to older files.
      if (version < 22)
         moveGroundFrames();
      // From here on the skins belong to skinsToObjects, which frees what it does not place; they
      // must not be deleted here as well.
      if (!skinsToObjects(detailFirstSkin, detailNumSkins, skins))
         return false;
   }

   // Sized last because skinsToObjects may have added objects.
   sh.objectRefillStart.setSize(sh.objects.size());
   for (S32& start : sh.objectRefillStart)
      start = -1;
   sh.skinsAreObjects = version >= 23;
   return s.ok();
}

// ---------------------------------------------------------------------------

namespace
{
   /// A stored bit set: an ignored word, a word count and the words; words
   /// past the sixth are read and dropped.
   bool readIntegerSet(Stream& stream, TSIntegerSet& set)
   {
      set.clearAll();
      U32 ignored = 0, count = 0;
      if (!stream.readU32(&ignored) || !stream.readU32(&count))
         return false;
      // Surplus words are still read, because the next value of the sequence follows them. Six
      // words of 32 bits keep members 0 to 191.
      for (U32 i = 0; i < count; ++i)
      {
         U32 word = 0;
         if (!stream.readU32(&word))
            return false;
         if (i < TSIntegerSet::WordCount)
            set.bits[i] = word;
      }
      return true;
   }
}

// Reads one sequence, with fields present or absent by fileVersion. Every read is chained to ok,
// so after the first failure nothing more is taken from the stream. The file version is a
// parameter and need not be the shape's own.
bool TSShape::readSequence(Stream& stream, Sequence& seq, bool readNameIndex, S32 fileVersion,
                           S32* oldFirstKeyframe)
{
   seq = Sequence();
   bool ok = true;
   if (readNameIndex)
      ok = stream.readS32(&seq.nameIndex);
   if (fileVersion >= 22)
      ok = ok && stream.readU32(&seq.flags);
   if (fileVersion >= 17)
      ok = ok && stream.readS32(&seq.numKeyframes);
   else
   {
      // Up to version 16 a sequence names its keyframe records by first and end index: 12 and 20
      // mean 8 keyframes. The first index is handed out because convertKeyframes needs it to find
      // the record with the bases.
      S32 first = 0, end = 0;
      ok = ok && stream.readS32(&first) && stream.readS32(&end);
      seq.numKeyframes = tsOffsetIndex(end, -S64(first));
      if (oldFirstKeyframe)
         *oldFirstKeyframe = first;
   }
   ok = ok && stream.readF32(&seq.duration);
   if (fileVersion <= 21)
   {
      // Up to version 21 the flags are three separate bools, gathered here into the bits that
      // newer files store as one word.
      bool blend = false, cyclic = false, makeTriggers = false;
      ok = ok && stream.readBool(&blend) && stream.readBool(&cyclic) && stream.readBool(&makeTriggers);
      seq.flags |= (blend ? U32(Sequence::Blend) : 0u) | (cyclic ? U32(Sequence::Cyclic) : 0u) |
                   (makeTriggers ? U32(Sequence::MakeTriggers) : 0u);
   }
   ok = ok && stream.readS32(&seq.priority) && stream.readS32(&seq.firstGroundFrame) &&
        stream.readS32(&seq.numGroundFrames);
   if (fileVersion >= 22)
      ok = ok && stream.readS32(&seq.baseRotation) && stream.readS32(&seq.baseTranslation) &&
           stream.readS32(&seq.baseScale) && stream.readS32(&seq.baseObjectState) &&
           stream.readS32(&seq.baseDecalState);
   else if (fileVersion >= 17)
   {
      // These versions have one base for rotations and translations, since node states held both,
      // and no base for scales.
      ok = ok && stream.readS32(&seq.baseRotation) && stream.readS32(&seq.baseObjectState) &&
           stream.readS32(&seq.baseDecalState);
      seq.baseTranslation = seq.baseRotation;
   }
   if (fileVersion >= 9)
      ok = ok && stream.readS32(&seq.firstTrigger) && stream.readS32(&seq.numTriggers);
   if (fileVersion >= 8)
      ok = ok && stream.readF32(&seq.toolBegin);

   // Takes the two sets that files up to version 16 store at different places and that have no
   // counterpart in Sequence. They must be read to reach the sets behind them.
   TSIntegerSet dropped;
   ok = ok && readIntegerSet(stream, seq.rotationMatters);
   if (fileVersion >= 22)
      ok = ok && readIntegerSet(stream, seq.translationMatters) && readIntegerSet(stream, seq.scaleMatters);
   else
      seq.translationMatters = seq.rotationMatters;
   if (fileVersion <= 16)
      ok = ok && readIntegerSet(stream, dropped);
   if (fileVersion >= 11)
      ok = ok && readIntegerSet(stream, seq.decalMatters);
   if (fileVersion >= 6)
      ok = ok && readIntegerSet(stream, seq.iflMatters);
   ok = ok && readIntegerSet(stream, seq.visMatters) && readIntegerSet(stream, seq.frameMatters) &&
        readIntegerSet(stream, seq.matFrameMatters);
   if (fileVersion <= 16)
      ok = ok && readIntegerSet(stream, dropped);

   // The dirty flags are not in the file; each is derived from the member sets it stands for, so
   // this must come after all sets are read.
   seq.dirtyFlags = 0;
   if (seq.rotationMatters.testAll() || seq.translationMatters.testAll() || seq.scaleMatters.testAll())
      seq.dirtyFlags |= Sequence::TransformDirty;
   if (seq.visMatters.testAll())
      seq.dirtyFlags |= Sequence::VisDirty;
   if (seq.frameMatters.testAll())
      seq.dirtyFlags |= Sequence::FrameDirty;
   if (seq.matFrameMatters.testAll())
      seq.dirtyFlags |= Sequence::MatFrameDirty;
   if (seq.decalMatters.testAll())
      seq.dirtyFlags |= Sequence::DecalDirty;
   if (seq.iflMatters.testAll())
      seq.dirtyFlags |= Sequence::IflDirty;
   return ok;
}

namespace
{
   // Returns false so that a caller can report and leave in one statement.
   bool badShape()
   {
      Con::errorf("Error: bad shape file.");
      return false;
   }
}

bool TSShape::read(Stream& stream)
{
   U32 first = 0;
   if (!stream.readU32(&first))
      return badShape();
   // The low byte is the version and the upper half the exporter version: 0x00740018 is version 24
   // from exporter 116. Both must be set before the old reader runs, as it takes them from the
   // shape.
   version = S32(first & 0xFF);
   exporterVersion = S16(first >> 16);
   if (version > CurrentVersion)
   {
      Con::errorf("Error: attempt to load a version %i dts-shape, can currently only load version %i and before.",
                  version, CurrentVersion);
      return false;
   }

   // Both are declared out here because bytes points into one of them until assembly is done.
   TSShapeOldReader old;
   Vector<U8> block;
   const U8* bytes[3] = {};
   U32 sizes[3] = {};
   if (version >= 19)
   {
      // All three are counted in words from the start of the block. A total of 100 with starts at
      // 60 and 90 gives streams of 240, 120 and 40 bytes.
      U32 total = 0, start16 = 0, start8 = 0;
      stream.readU32(&total);
      stream.readU32(&start16);
      stream.readU32(&start8);
      if (stream.getStatus() != Stream::Ok)
         return badShape();
      const U32 left = stream.getStreamSize() - stream.getPosition();
      // The order of the offsets keeps the subtractions below from wrapping, and the 64-bit size
      // test does the same for total * 4.
      if (start16 > start8 || start8 > total || U64(total) * 4 > left)
         return badShape();
      block.setSize(total * 4);
      if (total && !stream.read(total * 4, block.address()))
         return badShape();
      bytes[0] = block.address();
      sizes[0] = start16 * 4;
      bytes[1] = block.address() + start16 * 4;
      sizes[1] = (start8 - start16) * 4;
      bytes[2] = block.address() + start8 * 4;
      sizes[2] = (total - start8) * 4;

      // Sequences follow the block in the file but are read before it is assembled, because
      // assembly moves their bases and ground frames.
      U32 numSequences = 0;
      if (!stream.readU32(&numSequences))
         return badShape();
      for (U32 i = 0; i < numSequences; ++i)
      {
         Sequence seq;
         if (!readSequence(stream, seq, true, version))
            return badShape();
         sequences.pushBack(seq);
      }
      // A list left from an earlier read is released before the new one takes its place.
      delete materialList;
      materialList = new TSMaterialList;
      materialList->read(stream, version);
   }
   else
   {
      Con::printf("... Shape with old version.");
      if (!old.read(*this, stream))
         return badShape();
      bytes[0] = reinterpret_cast<const U8*>(old.words32.address());
      // Sizes are in bytes for all three streams, hence the factors 4 and 2.
      sizes[0] = old.words32.size() * 4;
      bytes[1] = reinterpret_cast<const U8*>(old.words16.address());
      sizes[1] = old.words16.size() * 2;
      bytes[2] = old.words8.address();
      sizes[2] = old.words8.size();
   }

   TSShapeStreams streams(bytes[0], sizes[0], bytes[1], sizes[1], bytes[2], sizes[2]);
   TSShapeAssembler assembler(*this, streams);
   if (!assembler.assemble())
      return badShape();
   // Must follow assembly: it reorders the finished tables and adds to bases that assembly has
   // already shifted. It returns at once for versions 17 and 18.
   if (version <= 18 && !old.convertKeyframes(*this))
      return badShape();
   // For files up to version 16 the number is end minus first, so a reversed or empty range also
   // ends up here.
   for (const Sequence& seq : sequences)
      if (seq.numKeyframes < 1)
      {
         Con::errorf("Error: shape sequence '%s' has no keyframes.", getName(seq.nameIndex));
         return false;
      }
   // Runs after the last change to the bases and before computeDerived works on the tables.
   if (!checkIndices())
      return badShape();
   computeDerived();
   return true;
}
