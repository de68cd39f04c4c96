// tsShapeConstructor.cpp -- the shape constructor datablock: fields, network packing and the sequence import at preload.
#include "shapes3d/tsShapeConstructor.h"

#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "shapes3d/tsShape.h"

#include <cstdio>
#include <cstring>
#include <string>

// Registers a datablock that names a shape file and up to 127 animation files, and adds those
// animations to the shape at preload. The fields come from script or from unpackData, which must
// read what packData wrote in the same order. preload then loads the shape, opens the listed files
// one after another and hands each to TSShape::importSequences. The result lives in the shape
// itself, whose sequencesConstructed flag stops a repeat.
IMPLEMENT_CO_DATABLOCK(TSShapeConstructor);

void TSShapeConstructor::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Media");
   addField("baseShape", TypeFilename, Offset(mShape, TSShapeConstructor));
   endGroup("Media");
   addGroup("Sequences");
   // "sequence0" to "sequence126", spelt out without a formatter: the class
   // is set up at every start.
   static_assert(MaxSequences <= 1000, "three digits at most");
   for (S32 i = 0; i < MaxSequences; ++i)
   {
      char name[16] = "sequence";
      char* digit = name + 8;
      // Leading zeros are left out: 105 gives '1', '0', '5', while 7 skips both tests and gives
      // only '7'.
      if (i >= 100)
         *digit++ = char('0' + i / 100);
      if (i >= 10)
         *digit++ = char('0' + i / 10 % 10);
      *digit++ = char('0' + i % 10);
      *digit = 0;
      // The name buffer is gone after this pass, so the interned text is registered instead. The
      // offset steps by one pointer per field, tying "sequence5" to mSequence[5].
      addField(StringTable::insert(name), TypeFilename,
               U32(Offset(mSequence, TSShapeConstructor) + U32(i) * sizeof(StringTableEntry)));
   }
   endGroup("Sequences");
}

void TSShapeConstructor::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeString(mShape ? mShape : "", 255);
   S32 count = 0;
   for (StringTableEntry s : mSequence)
      count += s ? 1 : 0;
   // Seven bits hold 0 to 127, just enough for MaxSequences; raising that constant needs a wider
   // count here and in unpackData.
   stream->writeInt(count, 7);
   for (StringTableEntry s : mSequence)
      if (s)
         stream->writeString(s, 255);
}

void TSShapeConstructor::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   char buffer[256];
   stream->readString(buffer);
   mShape = StringTable::insert(buffer);
   const S32 count = stream->readInt(7);
   // Walks all slots, not just the received ones, so that those past the count become null and end
   // the loop in preload.
   for (S32 i = 0; i < MaxSequences; ++i)
   {
      if (i < count)
      {
         stream->readString(buffer);
         mSequence[i] = StringTable::insert(buffer);
      }
      else
         mSequence[i] = nullptr;
   }
}

bool TSShapeConstructor::preload(bool server, char errorBuffer[256])
{
   Parent::preload(server, errorBuffer);
   ResourceManager* manager = ResourceManager::get();
   mShapeHandle = manager && mShape && mShape[0] ? manager->load(mShape) : nullptr;
   TSShape* shape = static_cast<TSShape*>(mShapeHandle.getInstance());
   if (!shape)
      return false;
   if (shape->sequencesConstructed)
      return true;

   bool missing = false;
   for (S32 i = 0; i < MaxSequences && mSequence[i]; ++i)
   {
      // "file [name]": the file ends at the first blank; the name follows
      // the later of the first space and the first tab.
      const std::string field(mSequence[i], std::min<size_t>(std::strlen(mSequence[i]), 255));
      const size_t space = field.find(' '), tab = field.find('\t');
      // npos is the largest size_t, so min picks whichever blank exists, and without one substr
      // keeps the whole field.
      const size_t fileEnd = std::min(space, tab);
      const std::string file = field.substr(0, fileEnd);
      Stream* stream = manager->openStreamByName(file.c_str());
      if (!stream || stream->getStatus() != Stream::Ok)
      {
         if (stream)
            manager->closeStream(stream);
         // A further missing file overwrites this text, so the caller sees the last one.
         std::snprintf(errorBuffer, 256, "Missing sequence %s for %s", field.c_str(), mShape);
         missing = true;
         continue;
      }
      // A file read to its last byte leaves the stream at its end, which is whole.
      const bool imported = shape->importSequences(*stream) &&
                            (stream->getStatus() == Stream::Ok || stream->getStatus() == Stream::EOS);
      manager->closeStream(stream);
      if (!imported)
      {
         std::snprintf(errorBuffer, 256, "Load sequence %s failed for %s", field.c_str(), mShape);
         return false;
      }
      if (fileEnd != std::string::npos && !shape->sequences.empty())
      {
         // For "a.dsq", a space, a tab and "fast", the space is at 5 and the tab at 6, so the
         // search starts at 6 and finds the name at 7.
         const size_t later = space != std::string::npos && tab != std::string::npos ? std::max(space, tab) : fileEnd;
         const size_t nameStart = field.find_first_not_of(" \t", later);
         if (nameStart != std::string::npos)
            shape->sequences.last().nameIndex = shape->addName(field.c_str() + nameStart);
      }
   }
   if (!missing)
      shape->sequencesConstructed = true;
   return !missing;
}
