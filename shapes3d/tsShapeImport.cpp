// tsShapeImport.cpp -- importing a sequence file: its node names mapped onto the shape, its keyframe tables, sequences and triggers appended.
#include "shapes3d/tsShape.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "shapes3d/tsShapeOldReader.h"

#include <string>

// Sequence file layout (little-endian; a name is a U32 length and that many
// characters, 0 for no name):
//
//   | U32 version | U32 n nodes, n names | U32 ignored | U32 object states |
//   | version 16-: U32 n, n old keyframe records (3 U32) |
//   | version 22+: counted rotations (Quat16), translations (3 F32), uniform
//   |   scales, aligned scales, arbitrary scales (rotations, then factors),
//   |   ground frames (translations, then rotations) |
//   | older: counted node states (Quat16 then 3 F32) |
//   | U32 ignored | U32 n sequences: name, record without name index |
//   | version 9+: U32 n triggers (U32 state, F32 position) |

namespace
{
   /// Everything the import appends, so that a failed import can put the
   /// shape back as it was.
   struct ShapeSizes
   {
      U32 names, rotations, translations, uniform, aligned, arbitraryRots, arbitraryFactors, groundRots,
         groundTranslations, sequences, triggers;

      explicit ShapeSizes(const TSShape& s)
         : names(s.names.size()), rotations(s.nodeRotations.size()), translations(s.nodeTranslations.size()),
           uniform(s.nodeUniformScales.size()), aligned(s.nodeAlignedScales.size()),
           arbitraryRots(s.nodeArbitraryScaleRots.size()), arbitraryFactors(s.nodeArbitraryScaleFactors.size()),
           groundRots(s.groundRotations.size()), groundTranslations(s.groundTranslations.size()),
           sequences(s.sequences.size()), triggers(s.triggers.size())
      {
      }
      // Cutting each table back to its old length is enough because the import only appends to
      // them and leaves earlier entries alone.
      void restore(TSShape& s) const
      {
         s.names.setSize(names);
         s.nodeRotations.setSize(rotations);
         s.nodeTranslations.setSize(translations);
         s.nodeUniformScales.setSize(uniform);
         s.nodeAlignedScales.setSize(aligned);
         s.nodeArbitraryScaleRots.setSize(arbitraryRots);
         s.nodeArbitraryScaleFactors.setSize(arbitraryFactors);
         s.groundRotations.setSize(groundRots);
         s.groundTranslations.setSize(groundTranslations);
         s.sequences.setSize(sequences);
         s.triggers.setSize(triggers);
      }
   };

   class SequenceFileReader
   {
   public:
      explicit SequenceFileReader(Stream& in) : in(in) {}
      // Once false it stays false: later reads leave the stream alone and return defaults, so
      // callers can test it once after a run of reads.
      bool ok = true;

      U32 readU32()
      {
         U32 v = 0;
         ok = ok && in.readU32(&v);
         return v;
      }
      /// A count whose items need `bytesEach` bytes of what is left.
      U32 readCount(U32 bytesEach)
      {
         const U32 n = readU32();
         // The product is taken in 64 bits: 0x20000000 items of 8 bytes would wrap to 0 in 32 bits
         // and pass. Refusing the count here keeps a damaged file from causing a huge allocation
         // or loop, and the 0 returned makes the caller's loop do nothing.
         if (!ok || U64(n) * bytesEach > U64(in.getStreamSize() - in.getPosition()))
         {
            ok = false;
            return 0;
         }
         return n;
      }
      std::string readName()
      {
         // The length is checked against the bytes left before the string is allocated.
         const U32 length = readCount(1);
         std::string name(length, '\0');
         ok = ok && (length == 0 || in.read(length, name.data()));
         return name;
      }
      Quat16 readQuat()
      {
         Quat16 q;
         ok = ok && in.readS16(&q.x) && in.readS16(&q.y) && in.readS16(&q.z) && in.readS16(&q.w);
         return q;
      }
      Point3F readPoint()
      {
         Point3F p;
         ok = ok && in.readF32(&p.x) && in.readF32(&p.y) && in.readF32(&p.z);
         return p;
      }
      template <typename T, typename Read>
      void appendCounted(Vector<T>& table, U32 bytesEach, Read read)
      {
         // If an item fails halfway, it is still pushed and the loop then ends; the caller must
         // see ok and restore the shape.
         const U32 n = readCount(bytesEach);
         for (U32 i = 0; i < n && ok; ++i)
            table.pushBack(read());
      }

   private:
      Stream& in;
   };

   /// The set with each file node's bit moved to its shape node; false for
   /// a bit past the file's nodes.
   bool renumber(TSIntegerSet& set, const Vector<S32>& nodeMap)
   {
      // Built apart from the input, since moved bits could otherwise be moved twice: with 0 mapped
      // to 1 and 1 to 0, the set {0} would gain bit 1 and then visit it as well.
      TSIntegerSet out;
      for (U32 n = set.start(); n < TSIntegerSet::MaxBits; n = set.next(n))
      {
         if (n >= nodeMap.size())
            return false;
         out.set(U32(nodeMap[n]));
      }
      set = out;
      return true;
   }
}

// Reads the file front to back: node names, keyframe tables, sequence records, triggers. Values
// are appended to the shape's tables as they arrive, and each index in a record is moved by the
// size its table had before. Every failure path goes through fail(), and the derived data is
// rebuilt only at the very end.
bool TSShape::importSequences(Stream& stream)
{
   // Must be taken before the first append, as fail() cuts the tables back to these sizes.
   const ShapeSizes before(*this);
   SequenceFileReader r(stream);
   const auto fail = [&]() {
      before.restore(*this);
      return false;
   };

   const S32 fileVersion = S32(r.readU32());
   if (!r.ok)
      return fail();
   if (fileVersion > CurrentVersion)
   {
      Con::errorf("Sequence import failed:  shape exporter newer than running executable.");
      return fail();
   }

   // Node names: the k-th use of a name in the file is the shape's k-th node of that name.
   const U32 numNodes = r.readCount(4);
   Vector<S32> nodeMap;
   Vector<S32> fileNames;
   for (U32 i = 0; i < numNodes && r.ok; ++i)
   {
      const std::string name = r.readName();
      if (!r.ok)
         break;
      const U32 namesBefore = names.size();
      // addName gives equal names the same index, so the comparisons below need only indices. It
      // may append a name the shape did not have.
      const S32 nameIndex = addName(name.c_str());
      // Counts this use among the names read so far. If the file lists "arm", "leg", "arm", the
      // third has use 2 and maps to the shape's second "arm" node.
      S32 use = 1;
      for (S32 earlier : fileNames)
         use += earlier == nameIndex ? 1 : 0;
      fileNames.pushBack(nameIndex);
      S32 found = -1, seen = 0;
      // seen grows only on a matching name, because && skips the increment otherwise.
      for (U32 n = 0; n < nodes.size() && found < 0; ++n)
         if (nodes[n].nameIndex == nameIndex && ++seen == use)
            found = S32(n);
      if (found < 0)
      {
         // With use above 1 the earlier uses did find their nodes, so the shape has the name but
         // too few nodes bearing it.
         if (use > 1)
            Con::errorf("Sequence import failed: sequence node \"%s\" duplicated more in sequence than in shape.",
                        name.c_str());
         else
            Con::errorf("Sequence import failed:  sequence node \"%s\" not found in base shape.", name.c_str());
         names.setSize(namesBefore);
         return fail();
      }
      nodeMap.pushBack(found);
   }

   // Read only to move past the value, which keeps the following reads aligned.
   r.readU32();
   const S32 fileObjectStates = S32(r.readU32());
   TSShapeOldReader old;
   if (fileVersion <= 16)
   {
      const U32 n = r.readCount(12);
      for (U32 i = 0; i < n && r.ok; ++i)
      {
         TSShapeOldReader::OldKeyframe k;
         k.rotationBase = S32(r.readU32());
         k.objectStateBase = S32(r.readU32());
         k.decalStateBase = S32(r.readU32());
         old.oldKeyframes.pushBack(k);
      }
   }

   // Before version 22 a file index equal to numNodes means the first state stored in the file.
   // With 100 rotations in the shape and 10 file nodes the base is 90, so index 10 lands on 100,
   // the first one appended. The base may be negative when the shape holds fewer states than that.
   const S64 extraStates = fileVersion < 22 ? S64(numNodes) : 0;
   const S32 rotationBase = tsOffsetIndex(S32(nodeRotations.size()), -extraStates);
   const S32 translationBase = tsOffsetIndex(S32(nodeTranslations.size()), -extraStates);
   // These sizes have to be taken before the tables below are appended, or the moved indices would
   // point past the new data.
   const S32 uniformBase = S32(nodeUniformScales.size());
   const S32 alignedBase = S32(nodeAlignedScales.size());
   const S32 arbitraryBase = S32(nodeArbitraryScaleRots.size());
   const S32 groundBase = S32(groundTranslations.size());
   for (TSShapeOldReader::OldKeyframe& k : old.oldKeyframes)
   {
      k.rotationBase = tsOffsetIndex(k.rotationBase, rotationBase);
      k.objectStateBase = tsOffsetIndex(k.objectStateBase, S64(objectStates.size()) - fileObjectStates);
   }

   if (fileVersion >= 22)
   {
      r.appendCounted(nodeRotations, 8, [&] { return r.readQuat(); });
      r.appendCounted(nodeTranslations, 12, [&] { return r.readPoint(); });
      // Reads through stream directly, which is the same object r holds, so the result has to be
      // folded into r.ok by hand.
      r.appendCounted(nodeUniformScales, 4, [&] {
         F32 f = 0;
         r.ok = r.ok && stream.readF32(&f);
         return f;
      });
      r.appendCounted(nodeAlignedScales, 12, [&] { return r.readPoint(); });
      // One count covers two runs, all rotations and then all factors; 20 is 8 bytes of rotation
      // plus 12 of factors.
      const U32 arbitrary = r.readCount(20);
      for (U32 i = 0; i < arbitrary && r.ok; ++i)
         nodeArbitraryScaleRots.pushBack(r.readQuat());
      for (U32 i = 0; i < arbitrary && r.ok; ++i)
         nodeArbitraryScaleFactors.pushBack(r.readPoint());
      // Here the translations come first, the reverse of the scale tables above.
      const U32 ground = r.readCount(20);
      for (U32 i = 0; i < ground && r.ok; ++i)
         groundTranslations.pushBack(r.readPoint());
      for (U32 i = 0; i < ground && r.ok; ++i)
         groundRotations.pushBack(r.readQuat());
   }
   else
   {
      // Rotation and translation alternate in these files, so both tables grow by the same number
      // of entries.
      const U32 states = r.readCount(20);
      for (U32 i = 0; i < states && r.ok; ++i)
      {
         nodeRotations.pushBack(r.readQuat());
         nodeTranslations.pushBack(r.readPoint());
      }
   }

   r.readU32();
   const U32 numSequences = r.readCount(40);
   // Marks where the imported sequences begin; the steps below touch only those from here on.
   const U32 firstNew = sequences.size();
   for (U32 i = 0; i < numSequences && r.ok; ++i)
   {
      const std::string name = r.readName();
      Sequence seq;
      S32 firstKey = 0;
      // The record carries no name index, as the name stands before it as text; firstKey is kept
      // for convertKeyframes.
      r.ok = r.ok && readSequence(stream, seq, false, fileVersion, &firstKey);
      if (!r.ok)
         break;
      seq.nameIndex = addName(name.c_str());
      // In version 16 and older the keyframe records hold the bases, and those were moved above.
      if (fileVersion >= 17)
      {
         seq.baseRotation = tsOffsetIndex(seq.baseRotation, rotationBase);
         seq.baseTranslation = tsOffsetIndex(seq.baseTranslation, translationBase);
      }
      if (fileVersion >= 22)
      {
         // Each scale kind has its own tables, so the base follows the flags; arbitrary wins when
         // aligned is set too.
         const S32 scaleBase = seq.testFlags(Sequence::ArbitraryScale) ? arbitraryBase
                               : seq.testFlags(Sequence::AlignedScale) ? alignedBase
                                                                        : uniformBase;
         seq.baseScale = tsOffsetIndex(seq.baseScale, scaleBase);
      }
      // Only the node sets are renumbered, from the file's node order to the shape's.
      if (!renumber(seq.rotationMatters, nodeMap) || !renumber(seq.translationMatters, nodeMap) ||
          !renumber(seq.scaleMatters, nodeMap))
         return fail();
      // The triggers are read last, but they will be appended at the old end of the table, so the
      // index can be moved already.
      seq.firstTrigger = tsOffsetIndex(seq.firstTrigger, S64(before.triggers));
      seq.firstGroundFrame = tsOffsetIndex(seq.firstGroundFrame, groundBase);
      sequences.pushBack(seq);
      // Kept in step with sequences: entry i belongs to sequence firstNew + i.
      old.firstKeyframes.pushBack(firstKey);
   }
   if (!r.ok || !old.convertKeyframes(*this, firstNew, fileVersion))
      return fail();

   // Up to version 21 ground frames lie among the node states, so they are copied out into the
   // ground tables here.
   if (fileVersion <= 21)
      for (U32 i = firstNew; i < sequences.size(); ++i)
      {
         Sequence& seq = sequences[i];
         const U32 oldSize = groundTranslations.size();
         // Takes back the move made when the record was read. With groundBase 30 and file index 12
         // the record holds 42, and this returns 12 to be added to the node bases.
         const S32 fileFirst = tsOffsetIndex(seq.firstGroundFrame, -S64(groundBase));
         for (S32 k = 0; k < seq.numGroundFrames; ++k)
         {
            const S32 t = tsOffsetIndex(translationBase, S64(fileFirst) + k);
            const S32 q = tsOffsetIndex(rotationBase, S64(fileFirst) + k);
            // The indices come from the file and are used at once, before checkIndices runs, so
            // they need their own range test.
            if (t < 0 || q < 0 || U32(t) >= nodeTranslations.size() || U32(q) >= nodeRotations.size())
               return fail();
            groundTranslations.pushBack(nodeTranslations[U32(t)]);
            groundRotations.pushBack(nodeRotations[U32(q)]);
         }
         // Now points at the copies, which begin where the table ended before this sequence's
         // frames were added.
         seq.firstGroundFrame = S32(oldSize);
      }

   if (fileVersion >= 9)
   {
      const U32 n = r.readCount(8);
      for (U32 i = 0; i < n && r.ok; ++i)
      {
         Trigger t;
         t.state = r.readU32();
         r.ok = r.ok && stream.readF32(&t.pos);
         triggers.pushBack(t);
      }
   }

   // The shape's tables must stay whole for every instance drawing it.
   for (U32 i = firstNew; i < sequences.size(); ++i)
      if (sequences[i].numKeyframes < 1)
      {
         // The name is looked up before fail(), which may cut it from the table.
         Con::errorf("Error: shape sequence '%s' has no keyframes.", getName(sequences[i].nameIndex));
         return fail();
      }
   // Waits until the triggers are in, because the sequences already refer to them.
   if (!r.ok || !checkIndices())
      return fail();
   // Nothing can fail after this point, which matters because restore() does not undo derived
   // data.
   computeDerived();
   return true;
}
