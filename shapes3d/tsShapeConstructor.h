// tsShapeConstructor.h -- the datablock that loads a base shape and imports animation sequences kept in separate files.
#pragma once

#include "console/objects/simDataBlock.h"
#include "core/resourceManager.h"

/// Script fields: "baseShape" (file name, group "Media") and "sequence0" to
/// "sequence126" (group "Sequences"), each a sequence file name optionally
/// followed by blanks and the name to give the file's last sequence.  A
/// field never set holds null (unset); one set to "" is set.
class TSShapeConstructor : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   static constexpr S32 MaxSequences = 127;

   DECLARE_CONOBJECT(TSShapeConstructor);
   static void initPersistFields();

   /// "baseShape" (at most 255 characters), the number of set sequence
   /// fields in 7 bits, then each set field: the receiver gets them packed
   /// from sequence0 on.
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   /// Loads the base shape and, once per shape, imports the sequence fields
   /// up to the first unset one.  False when the shape cannot be loaded, a
   /// sequence file is missing ("Missing sequence %s for %s", the others are
   /// still imported) or an import fails ("Load sequence %s failed for %s").
   bool preload(bool server, char errorBuffer[256]) override;

   StringTableEntry mShape = nullptr;
   StringTableEntry mSequence[MaxSequences] = {};
   ResourceHandle mShapeHandle;
};
