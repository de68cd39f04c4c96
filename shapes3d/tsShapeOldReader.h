// tsShapeOldReader.h -- shape files of version 18 and older turned into the three word streams of newer files.
#pragma once

#include "core/vector.h"
#include "platform/types.h"

class Stream;
class TSShape;

/// Old files store the shape as one stream of values in natural order, with
/// the sequences and the material list between the tables.  `read` writes
/// the 32-bit, 16-bit and 8-bit streams a version-19 file would hold (guards
/// at the same points), reads the sequences and the material list into the
/// shape, and keeps what the keyframe conversion needs afterwards.
class TSShapeOldReader
{
public:
   Vector<U32> words32;
   Vector<U16> words16;
   Vector<U8> words8;

   /// False when the stream ends early or a count cannot fit the file.
   bool read(TSShape& shape, Stream& stream);
   /// Files before version 17: sets the bases of the sequences from
   /// `firstSequence` on from their old keyframe records and reorders the
   /// keyframe tables node by node.  False when a record or table index does
   /// not fit.
   bool convertKeyframes(TSShape& shape, U32 firstSequence = 0, S32 fileVersion = -1);

   /// A 3-word old keyframe record: rotation, object-state and decal-state bases.
   struct OldKeyframe
   {
      S32 rotationBase, objectStateBase, decalStateBase;
   };
   Vector<OldKeyframe> oldKeyframes;
   /// Per sequence from the first converted one: the first keyframe index its record carried.
   Vector<S32> firstKeyframes;
};
