// simChunk.cpp -- SimChunk, TextChunk and UnknownChunk: their data blocks and the fourCC registry.
#include "bindings/core/simChunk.h"

#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "core/bitStream.h"
#include "core/chunkFormat.h"
#include "core/stringTable.h"

#include <cstring>
#include <vector>

// Maps fourCC codes to chunk classes and moves chunk data blocks between a BitStream and the
// objects. Static records link SimChunk and TextChunk into a list, which createChunkFromFourCC
// searches to make the object whose virtual readChunk then takes the block. A code without a
// record gives an UnknownChunk, which holds the raw bytes and hands them back through writeChunk.
// The list grows while static data is initialised, so a search made before that is over can miss
// records.
IMPLEMENT_CONOBJECT(SimChunk);
IMPLEMENT_CONOBJECT(TextChunk);
IMPLEMENT_CONOBJECT(UnknownChunk);

static SimChunkRegistration sSimChunkRegistration(SimChunk::getStaticClassRep(), SimChunk::ChunkFourCC);
static SimChunkRegistration sTextChunkRegistration(TextChunk::getStaticClassRep(), TextChunk::ChunkFourCC);

// ---- The registry -------------------------------------------------------------------

namespace
{
   // Function-local, so records in any file may link in whatever order
   // static data is initialised.
   SimChunkRegistration*& registryHead()
   {
      static SimChunkRegistration* head = nullptr;
      return head;
   }
}

// The list stores the address of the record itself and nothing unlinks one, so a record must live
// as long as the program.
SimChunkRegistration::SimChunkRegistration(AbstractClassRep* classRep, U32 fourCC) : mClassRep(classRep), mFourCC(fourCC)
{
   // Appended, so the list keeps registration order.
   SimChunkRegistration** link = &registryHead();
   // link is the address of the pointer to change, either the head or the mNext of a record, so an
   // empty list needs no case of its own.
   while (*link)
      link = &(*link)->mNext;
   *link = this;
}

const SimChunkRegistration* SimChunkRegistration::getFirst()
{
   return registryHead();
}

const SimChunkRegistration* SimChunkRegistration::find(U32 fourCC)
{
   for (const SimChunkRegistration* record = registryHead(); record; record = record->mNext)
      if (record->mFourCC == fourCC)
         return record;
   return nullptr;
}

// ---- SimChunk -------------------------------------------------------------------------

bool SimChunk::readChunk(BitStream& data, U32 size, U32 version, U32 crc, U32 fourCC)
{
   return true;
}

void SimChunk::writeChunk(BitStream& data)
{
}

const char* SimChunk::getFourCCString() const
{
   return fourCCToString(getChunkFourCC());
}

const char* SimChunk::fourCCToString(U32 fourCC)
{
   return ChunkFormat::fourCCToString(fourCC);
}

SimChunk* SimChunk::createChunkFromFourCC(U32 fourCC)
{
   if (const SimChunkRegistration* record = SimChunkRegistration::find(fourCC))
   {
      if (SimChunk* chunk = dynamic_cast<SimChunk*>(record->getClassRep()->create()))
         return chunk;
   }
   Con::warnf("SimChunk::createChunkFromFourCC - encountered unknown fourCC '%c%c%c%c'", char(fourCC >> 24),
              char((fourCC >> 16) & 0xFF), char((fourCC >> 8) & 0xFF), char(fourCC & 0xFF));
   return new UnknownChunk;
}

// ---- TextChunk --------------------------------------------------------------------------

void TextChunk::initPersistFields()
{
   Parent::initPersistFields();
   // Case-sensitive: a text keeps its letters whatever else is interned.
   addField("textData", TypeCaseString, Offset(mText, TextChunk));
}

void TextChunk::setText(const char* text)
{
   // A null text is stored as "", so the strlen in writeChunk gets a valid string.
   mText = StringTable::insert(text ? text : "", true);
}

bool TextChunk::readChunk(BitStream& data, U32 size, U32 version, U32 crc, U32 fourCC)
{
   if (version <= 1)
   {
      // readString is given no size, so the buffer must have the full StringBufferSize.
      char buffer[Stream::StringBufferSize];
      data.readString(buffer);
      if (data.hasError())
         return false;
      setText(buffer);
      return true;
   }
   // The bound comes first, then the string; neither may exceed the block.
   U32 limit = 0;
   if (!data.readU32(&limit) || data.hasError() || limit > size)
      return false;
   // One byte more than the bound, zero-filled, so the text ends in a NUL even when it fills the
   // bound: a limit of 5 makes 6 bytes.
   std::vector<char> buffer(size_t(limit) + 1, 0);
   if (!data.readLongString(limit, buffer.data()) || data.hasError())
      return false;
   setText(buffer.data());
   return true;
}

void TextChunk::writeChunk(BitStream& data)
{
   // The length goes out twice, first as the bound that readChunk checks, then inside the long
   // string. "abc" gives 3, 3 and three bytes, 11 in all, and reading it back finds the bound 3
   // within the size 11.
   const U32 length = U32(std::strlen(mText));
   data.writeU32(length);
   data.writeLongString(length, mText);
}

// ---- UnknownChunk -----------------------------------------------------------------------

UnknownChunk::~UnknownChunk()
{
   delete[] mData;
}

bool UnknownChunk::readChunk(BitStream& data, U32 size, U32 version, U32 crc, U32 fourCC)
{
   // A second read replaces the first one's bytes. A block of size 0 leaves mData null, which
   // writeChunk skips.
   delete[] mData;
   mData = size ? new U8[size] : nullptr;
   mDataSize = size;
   if (size)
      data.read(size, mData);
   mFourCC = fourCC;
   mVersion = version;
   // From here getChunkFourCC and getChunkVersion answer with the stored values instead of
   // SimChunk's, even if the read failed.
   mHasIdentity = true;
   return !data.hasError();
}

void UnknownChunk::writeChunk(BitStream& data)
{
   if (mDataSize)
      data.write(mDataSize, mData);
}
