// tsShapeOldReader.cpp -- the reader of shape files up to version 18: their values rewritten as the three streams of newer files.
#include "shapes3d/tsShapeOldReader.h"

#include "core/stream.h"
#include "platform/platformString.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShape.h"

#include <cstring>

namespace
{
   /// Header slots reserved at the start of the 32-bit stream.
   enum HeaderSlot : U32
   {
      // The order is that of the counts TSShapeAssembler::assemble reads for a file older than
      // version 22, so a slot moved here shifts every later count there. HeaderWords comes out as
      // 15, the number of slots.
      HNodes, HObjects, HDecals, HSubShapes, HIfls, HNodeStates, HObjectStates, HDecalStates, HTriggers,
      HDetails, HMeshes, HSkins, HNames, HSmallestSize, HSmallestDetail, HeaderWords
   };

   // Reads the old file once from front to back and appends each value to the stream where the
   // assembler expects it. Where the new layout wants a value earlier than the file supplies it,
   // zeros are reserved and patched later by index.
   class OldShapeWriter
   {
   public:
      OldShapeWriter(TSShapeOldReader& out, Stream& in, S32 version) : o(out), in(in), version(version) {}

      // Once false it stays false: the loops stop, further reads give 0, and readShape returns it
      // at the end.
      bool ok = true;

      // After a failure nothing more is read and the result is 0, so callers may store it without
      // testing first.
      U32 readU32()
      {
         U32 v = 0;
         if (ok && !in.readU32(&v))
            ok = false;
         return v;
      }
      /// A count whose items need at least `bytesEach` bytes of what is left of the file.
      U32 readCount(U32 bytesEach)
      {
         // The product is taken in 64 bits because a count such as 0x40000001 times 4 would wrap
         // to 4 in 32 bits and pass. A refused count becomes 0, so loops and index arithmetic that
         // use it do nothing.
         const U32 n = readU32();
         const U32 left = in.getStreamSize() - in.getPosition();
         if (!ok || U64(n) * bytesEach > left)
         {
            ok = false;
            return 0;
         }
         return n;
      }
      void copy(U32 n)
      {
         for (U32 i = 0; i < n && ok; ++i)
            o.words32.pushBack(readU32());
      }
      void put(U32 v) { o.words32.pushBack(v); }
      void putCount(U32 n) { o.words32.pushBack(n); }
      void reserve(U32 n)
      {
         for (U32 i = 0; i < n; ++i)
            o.words32.pushBack(0);
      }
      void put16(U16 v) { o.words16.pushBack(v); }
      // One counter value goes to all three streams, cut to each width. The calls must stay in
      // step with the checkGuard calls of assembly: an extra or missing one shifts all values that
      // follow.
      void guard()
      {
         o.words32.pushBack(U32(mGuard));
         o.words16.pushBack(U16(mGuard));
         o.words8.pushBack(U8(mGuard));
         ++mGuard;
      }
      /// A count copied with its n items of `wordsEach` words.
      U32 copyCounted(U32 wordsEach)
      {
         // The check against the remaining bytes also keeps n * wordsEach from wrapping in the
         // copy below.
         const U32 n = readCount(4 * wordsEach);
         put(n);
         copy(n * wordsEach);
         return n;
      }

      void readMesh(U32 type);
      bool readShape(TSShape& shape);

   private:
      void readStandardPart();
      TSShapeOldReader& o;
      Stream& in;
      S32 version;
      S32 mGuard = 0;
   };

   // Writes the part shared by all mesh kinds. Skin, sorted and decal data follow it, closed by a
   // guard of their own.
   void OldShapeWriter::readStandardPart()
   {
      guard();
      copy(2);         // frames, material frames
      put(U32(-1));    // parent
      reserve(10);     // bounds, center, radius: recomputed at assembly
      const U32 numVerts = copyCounted(3);
      copyCounted(2);  // texture coordinates
      // The normal count is compared but not written, since the reader of the new layout takes it
      // from the vertex count.
      const U32 numNorms = readCount(12);
      if (numNorms != numVerts)
         ok = false;   // the new layout has one normal per vertex
      copy(numNorms * 3);

      // A version 18 primitive is two 16-bit values and a word, 8 bytes; before that it is three
      // words, 12 bytes. Either way the first two values go to the 16-bit stream and the last to
      // the 32-bit stream.
      const U32 numPrims = readCount(version >= 18 ? 8 : 12);
      put(numPrims);
      for (U32 i = 0; i < numPrims && ok; ++i)
      {
         if (version >= 18)
         {
            S16 start = 0, count = 0;
            ok = in.readS16(&start) && in.readS16(&count);
            put16(U16(start));
            put16(U16(count));
         }
         else
         {
            put16(U16(readU32()));
            put16(U16(readU32()));
         }
         put(readU32());
      }
      // Indices are 2 bytes each in version 18 and 4 before; the wider ones are cut to 16 bits.
      const U32 numIndices = readCount(version >= 18 ? 2 : 4);
      put(numIndices);
      for (U32 i = 0; i < numIndices && ok; ++i)
      {
         if (version >= 18)
         {
            S16 index = 0;
            ok = in.readS16(&index);
            put16(U16(index));
         }
         else
            put16(U16(readU32()));
      }
      put(0);   // merge indices
      copy(2);  // vertices per frame, flags
      guard();
   }

   // The type word is not written here. Slots of the mesh table need it and readShape puts it
   // first; the separate skins are assembled without one.
   void OldShapeWriter::readMesh(U32 type)
   {
      // A type past the sorted kind has no body in the file, so nothing is read and no guard is
      // written.
      if (type > TSMesh::SortedMeshType)
         return;
      readStandardPart();
      switch (type)
      {
      case TSMesh::SkinMeshType:
      {
         const U32 numInitial = copyCounted(3);
         if (readCount(12) != numInitial)
            ok = false;
         copy(numInitial * 3);  // initial normals
         copyCounted(16);       // initial transforms
         const U32 numWeights = copyCounted(1);  // vertex indices
         if (readCount(4) != numWeights)
            ok = false;
         copy(numWeights);      // bone indices
         // The file keeps the weights after the bone nodes, while the new layout wants them
         // before. With 100 words written and 3 weights, words 100 to 102 are held back, the bone
         // node count lands at 103, and the loop below then fills 100 to 102.
         const U32 weightsAt = o.words32.size();
         reserve(numWeights);
         copyCounted(1);        // bone nodes
         if (readCount(4) != numWeights)
            ok = false;
         for (U32 i = 0; i < numWeights && ok; ++i)
            o.words32[weightsAt + i] = readU32();
         guard();
         break;
      }
      case TSMesh::SortedMeshType:
      {
         copyCounted(8);
         for (int i = 0; i < 4; ++i)
            copyCounted(1);
         // A single byte in the file, widened to a whole word of the 32-bit stream.
         U8 depth = 0;
         if (ok && !in.readU8(&depth))
            ok = false;
         put(depth);
         guard();
         break;
      }
      case TSMesh::DecalMeshType:
         copyCounted(1);
         // Versions 17 and 18 carry two more counted lists here. They are read only to bring the
         // file position to the word that follows.
         if (version >= 17)
            for (int i = 0; i < 2; ++i)
            {
               const U32 n = readCount(4);
               for (U32 k = 0; k < n && ok; ++k)
                  readU32();
            }
         copy(1);
         guard();
         break;
      default: break;
      }
   }

   bool OldShapeWriter::readShape(TSShape& shape)
   {
      // The file has each count just before its table, but the new layout has them all at the
      // front, so the slots are filled as the counts turn up.
      reserve(HeaderWords);
      // This refers to the vector itself, not its storage, so indexing through it stays valid
      // while the stream grows.
      Vector<U32>& w = o.words32;
      guard();
      // Eleven words: two radii, three for the center and six for the bounds.
      copy(11);  // radius, tube radius, center, bounds
      guard();

      // A node is two words, plus one byte up to version 16 that is dropped. The record written
      // has five words, the last three set to -1.
      const U32 numNodes = readCount(version <= 16 ? 9 : 8);
      w[HNodes] = numNodes;
      for (U32 i = 0; i < numNodes && ok; ++i)
      {
         copy(2);
         if (version <= 16)
         {
            U8 dropped = 0;
            ok = ok && in.readU8(&dropped);
         }
         put(U32(-1));
         put(U32(-1));
         put(U32(-1));
      }
      guard();
      const U32 numObjects = readCount(16);
      w[HObjects] = numObjects;
      for (U32 i = 0; i < numObjects && ok; ++i)
      {
         copy(4);
         put(U32(-1));
         put(U32(-1));
      }
      guard();
      const U32 numDecals = readCount(16);
      w[HDecals] = numDecals;
      for (U32 i = 0; i < numDecals && ok; ++i)
      {
         copy(4);
         put(U32(-1));
      }
      guard();
      const U32 numIfls = readCount(8);
      w[HIfls] = numIfls;
      for (U32 i = 0; i < numIfls && ok; ++i)
      {
         copy(2);
         reserve(3);
      }

      guard();
      // Three lists of first indices, for nodes, objects and decals. The second and third repeat a
      // count, which is skipped, and the first count is used for all three.
      const U32 numSubShapes = readCount(12);
      w[HSubShapes] = numSubShapes;
      Vector<U32> firsts[3];
      for (U32 kind = 0; kind < 3 && ok; ++kind)
      {
         if (kind > 0)
            readU32();
         for (U32 i = 0; i < numSubShapes && ok; ++i)
         {
            firsts[kind].pushBack(readU32());
            put(firsts[kind].last());
         }
      }
      guard();
      // The file has no per-sub-shape counts, so each is the distance to the next first index, or
      // to the table's total for the last one. Firsts of 0, 4 and 6 with 10 nodes give 4, 2 and 4.
      const U32 totals[3] = {numNodes, numObjects, numDecals};
      for (U32 kind = 0; kind < 3 && ok; ++kind)
         for (U32 i = 0; i < numSubShapes; ++i)
            put((i + 1 < numSubShapes ? firsts[kind][i + 1] : totals[kind]) - firsts[kind][i]);
      guard();

      if (version <= 15)
         copyCounted(1);
      // Keyframe records have no place in the new streams. They are kept aside for
      // convertKeyframes, which looks them up once the tables are assembled.
      if (version <= 16)
      {
         const U32 n = readCount(12);
         for (U32 i = 0; i < n && ok; ++i)
         {
            TSShapeOldReader::OldKeyframe k;
            k.rotationBase = S32(readU32());
            k.objectStateBase = S32(readU32());
            k.decalStateBase = S32(readU32());
            o.oldKeyframes.pushBack(k);
         }
      }

      // A node state is four 16-bit rotation values and three translation words, 20 bytes.
      // Splitting them over two streams leaves each in the assembler's order: the first numNodes
      // entries are the defaults and the rest are keyframes.
      const U32 numNodeStates = readCount(20);
      w[HNodeStates] = numNodeStates;
      for (U32 i = 0; i < numNodeStates && ok; ++i)
      {
         for (int c = 0; c < 4; ++c)
         {
            S16 v = 0;
            ok = ok && in.readS16(&v);
            put16(U16(v));
         }
         copy(3);
      }
      guard();
      const U32 numObjectStates = readCount(12);
      w[HObjectStates] = numObjectStates;
      copy(numObjectStates * 3);
      guard();
      const U32 numDecalStates = readCount(4);
      // Files up to version 13 lack default decal states, so one of -1 per decal is put in front
      // and counted: 3 decals and 12 stored states make 15.
      if (version <= 13)
         for (U32 i = 0; i < numDecals; ++i)
            put(U32(-1));
      copy(numDecalStates);
      w[HDecalStates] = numDecalStates + (version <= 13 ? numDecals : 0);
      guard();
      const U32 numTriggers = readCount(8);
      w[HTriggers] = numTriggers;
      copy(numTriggers * 2);
      guard();

      const U32 numDetails = readCount(16);
      w[HDetails] = numDetails;
      for (U32 i = 0; i < numDetails && ok; ++i)
      {
         copy(4);
         F32 size;
         // The fourth word holds the bits of a float. Each detail with a size of zero or more
         // overwrites the two slots, so the last such one in file order stays: sizes 100, 40 and
         // -1 leave size 40 and detail 1.
         const U32 sizeBits = w.last();
         std::memcpy(&size, &sizeBits, 4);
         if (size >= 0.0f)
         {
            w[HSmallestSize] = U32(Platform::saturateS32FromFloat(size));
            w[HSmallestDetail] = i;
         }
         const F32 none = -1.0f;
         U32 noneBits;
         std::memcpy(&noneBits, &none, 4);
         put(noneBits);
         put(noneBits);
         put(0);
      }
      guard();

      // Sequences go straight into the shape, not into the streams, which is why no guard stands
      // between them and the meshes. firstKeyframes gets one entry per sequence to stay parallel;
      // the entry is 0 from version 17 on.
      const U32 numSequences = readCount(40);
      for (U32 i = 0; i < numSequences && ok; ++i)
      {
         TSShape::Sequence seq;
         S32 first = 0;
         ok = shape.readSequence(in, seq, true, version, &first);
         shape.sequences.pushBack(seq);
         o.firstKeyframes.pushBack(first);
      }

      const U32 numMeshes = readCount(4);
      w[HMeshes] = numMeshes;
      for (U32 i = 0; i < numMeshes && ok; ++i)
      {
         const U32 type = readU32();
         put(type);
         readMesh(type);
      }

      guard();
      const U32 numNames = readCount(4);
      w[HNames] = numNames;
      for (U32 i = 0; i < numNames && ok; ++i)
      {
         // Names are stored with a length and no terminator. The zero added after the loop is what
         // readNames searches for.
         const U32 length = readCount(1);
         for (U32 c = 0; c < length && ok; ++c)
         {
            U8 ch = 0;
            ok = in.readU8(&ch);
            o.words8.pushBack(ch);
         }
         o.words8.pushBack(0);
      }

      guard();
      if (readU32())
      {
         shape.materialList = new TSMaterialList;
         shape.materialList->read(in, version);
         // Older exporters did not set this flag, so it is added to translucent materials that
         // wrap in neither direction.
         if (shape.exporterVersion < 116)
            for (U32 m = 0; m < shape.materialList->size(); ++m)
            {
               const U32 f = shape.materialList->getFlags(m);
               if ((f & TSMaterialList::Translucent) && !(f & (TSMaterialList::SWrap | TSMaterialList::TWrap)))
                  shape.materialList->setFlags(m, f | TSMaterialList::MipMapZeroBorder);
            }
      }

      // Assembly expects the per-detail skin tables before the skins, but the file has them after.
      // The first numDetails words take the first skins and the next numDetails the counts; both
      // stay 0 when there are no skins.
      const U32 skinTablesAt = w.size();
      reserve(numDetails * 2);
      guard();
      const U32 numSkins = readCount(4);
      w[HSkins] = numSkins;
      for (U32 i = 0; i < numSkins && ok; ++i)
         readMesh(TSMesh::SkinMeshType);
      guard();
      if (numSkins && ok)
      {
         readU32();
         Vector<U32> firstSkin;
         for (U32 d = 0; d < numDetails; ++d)
            firstSkin.pushBack(readU32());
         // As with sub-shapes, a count is the distance to the next first skin: firsts of 0, 2 and
         // 3 with 5 skins give 2, 1 and 2.
         for (U32 d = 0; d < numDetails; ++d)
         {
            w[skinTablesAt + d] = firstSkin[d];
            w[skinTablesAt + numDetails + d] = (d + 1 < numDetails ? firstSkin[d + 1] : numSkins) - firstSkin[d];
         }
      }
      guard();
      return ok;
   }
}

// shape.version must be set before the call, since it decides the layout of nearly every table. On
// failure the streams and the shape are left partly filled.
bool TSShapeOldReader::read(TSShape& shape, Stream& stream)
{
   OldShapeWriter writer(*this, stream, shape.version);
   if (!writer.readShape(shape))
      return false;
   // The 16-bit and 8-bit streams end on whole words, as in newer files.
   while (words16.size() % 2)
      words16.pushBack(0);
   while (words8.size() % 4)
      words8.pushBack(0);
   return true;
}

namespace
{
   /// Reorders keys x members entries from `base`, stored keyframe by
   /// keyframe, into member by member.  False when the block does not fit.
   template <typename T>
   bool transpose(Vector<T>& table, S32 base, S32 keys, U32 members)
   {
      if (members == 0 || keys <= 0)
         return true;
      // Summed in 64 bits so that a large base and block cannot wrap past the size test.
      if (base < 0 || U64(base) + U64(keys) * members > table.size())
         return false;
      // The block is built apart because source and target are the same range, and writing in
      // place would overwrite entries still to be read.
      Vector<T> block;
      block.setSize(U32(keys) * members);
      // With 2 keyframes and 3 members, a0 b0 c0 a1 b1 c1 becomes a0 a1 b0 b1 c0 c1: key 1 of
      // member 0 moves from entry 3 to entry 1.
      for (U32 k = 0; k < U32(keys); ++k)
         for (U32 n = 0; n < members; ++n)
            block[n * U32(keys) + k] = table[U32(base) + k * members + n];
      for (U32 i = 0; i < block.size(); ++i)
         table[U32(base) + i] = block[i];
      return true;
   }
}

bool TSShapeOldReader::convertKeyframes(TSShape& shape, U32 firstSequence, S32 fileVersion)
{
   // Later versions carry their bases in the sequence itself and already store the tables member
   // by member. A negative fileVersion stands for the shape's own version.
   if ((fileVersion < 0 ? shape.version : fileVersion) >= 17)
      return true;
   for (U32 i = firstSequence; i < shape.sequences.size(); ++i)
   {
      TSShape::Sequence& seq = shape.sequences[i];
      // firstKeyframes starts at the first converted sequence, so the index is relative to it. A
      // sequence with no entry gets -1 and is refused below.
      const U32 own = i - firstSequence;
      const S32 first = own < firstKeyframes.size() ? firstKeyframes[own] : -1;
      if (first < 0 || U32(first) >= oldKeyframes.size())
         return false;
      const OldKeyframe& key = oldKeyframes[U32(first)];
      const U32 nodes = seq.rotationMatters.count();
      const U32 objects = seq.objectStateSet().count();
      const U32 decals = seq.decalMatters.count();
      // Assembly already moved the bases by the node defaults and the skin objects.
      seq.baseRotation = nodes ? tsOffsetIndex(key.rotationBase, seq.baseRotation) : 0;
      // Old node states held rotation and translation together, so one base serves both. With 10
      // nodes, a base that assembly moved from 0 to -10 and a record base of 30 give 20, counted
      // without the defaults.
      seq.baseTranslation = seq.baseRotation;
      seq.baseObjectState = objects ? tsOffsetIndex(key.objectStateBase, seq.baseObjectState) : 0;
      seq.baseDecalState = decals ? key.decalStateBase : 0;
      if (!transpose(shape.nodeRotations, seq.baseRotation, seq.numKeyframes, nodes) ||
          !transpose(shape.nodeTranslations, seq.baseTranslation, seq.numKeyframes, nodes) ||
          !transpose(shape.objectStates, seq.baseObjectState, seq.numKeyframes, objects) ||
          !transpose(shape.decalStates, seq.baseDecalState, seq.numKeyframes, decals))
         return false;
   }
   return true;
}
