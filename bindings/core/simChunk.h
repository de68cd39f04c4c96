// simChunk.h -- SimChunk, the object tree of chunk files, with TextChunk and UnknownChunk and the fourCC registry.
#pragma once

#include "console/objects/simGroup.h"

class BitStream;

/// A chunk: a group whose class is named in a chunk file by a four-character
/// code (fourCC) and a version, whose own data is an opaque block the class
/// writes, and whose children are chunks again (see chunkFile.h).
///
/// A fourCC as a U32 is its four characters, the first in the low byte
/// (makeFourCC); its text is those bytes up to the first NUL, interned
/// case-sensitively.
///
/// Chunk classes name their fourCC through a static SimChunkRegistration
/// beside their class record, so the mapping from fourCC to class is known
/// without creating an object of every class:
///
///    IMPLEMENT_CONOBJECT(MyChunk);
///    static SimChunkRegistration sMyChunk(MyChunk::getStaticClassRep(), MyChunk::ChunkFourCC);
class SimChunk : public SimGroup
{
   typedef SimGroup Parent;

public:
   DECLARE_CONOBJECT(SimChunk);

   static constexpr U32 ChunkFourCC = makeFourCC('S', 'C', 'H', 'K');
   static constexpr U32 ChunkVersion = 1;

   virtual U32 getChunkFourCC() const { return ChunkFourCC; }
   /// The highest version of its data the class reads (and the one it writes).
   virtual U32 getChunkVersion() const { return ChunkVersion; }
   /// Reads the data block of size bytes, written in version.  crc is the
   /// stored CRC of the block (nothing compares it).  False when the data
   /// does not make sense (the file is then refused).
   virtual bool readChunk(BitStream& data, U32 size, U32 version, U32 crc, U32 fourCC);
   virtual void writeChunk(BitStream& data);
   /// The fourCC's text (interned, case-sensitive).
   virtual const char* getFourCCString() const;

   /// The text of a fourCC value (interned, case-sensitive).
   static const char* fourCCToString(U32 fourCC);
   /// A new, unregistered object of the class registered for fourCC; for an
   /// unknown code the warning "SimChunk::createChunkFromFourCC - encountered
   /// unknown fourCC '%c%c%c%c'" (the bytes from the highest to the lowest)
   /// and a new UnknownChunk.
   static SimChunk* createChunkFromFourCC(U32 fourCC);
};

/// Chunk text: the field "textData" (case kept).
///
/// Data, version 2 (written): U32 length, then U32 length and the bytes (a
/// long string).  Version 1 (read only): a bit-stream string.
class TextChunk : public SimChunk
{
   typedef SimChunk Parent;

public:
   DECLARE_CONOBJECT(TextChunk);

   static constexpr U32 ChunkFourCC = makeFourCC('T', 'E', 'X', 'T');
   static constexpr U32 ChunkVersion = 2;

   static void initPersistFields();

   U32 getChunkFourCC() const override { return ChunkFourCC; }
   U32 getChunkVersion() const override { return ChunkVersion; }
   /// False when a stored length exceeds the data block.
   bool readChunk(BitStream& data, U32 size, U32 version, U32 crc, U32 fourCC) override;
   void writeChunk(BitStream& data) override;

   const char* getText() const { return mText; }
   void setText(const char* text);

private:
   StringTableEntry mText = "";
};

/// A chunk that no class reads (an unknown fourCC, or a version above its
/// class's): keeps the data bytes with the fourCC and version they came with
/// and writes them back unchanged, under that same fourCC and version, so a
/// file passes through the program without losing what it does not know.
/// Made by code (never registered for a fourCC); before it has read a
/// chunk it reports SimChunk's code and version.
class UnknownChunk : public SimChunk
{
   typedef SimChunk Parent;

public:
   DECLARE_CONOBJECT(UnknownChunk);

   ~UnknownChunk() override;

   U32 getChunkFourCC() const override { return mHasIdentity ? mFourCC : Parent::getChunkFourCC(); }
   U32 getChunkVersion() const override { return mHasIdentity ? mVersion : Parent::getChunkVersion(); }
   const char* getFourCCString() const override { return fourCCToString(getChunkFourCC()); }
   bool readChunk(BitStream& data, U32 size, U32 version, U32 crc, U32 fourCC) override;
   void writeChunk(BitStream& data) override;

   U32 getUnknownFourCC() const { return mFourCC; }
   U32 getUnknownVersion() const { return mVersion; }
   U32 getDataSize() const { return mDataSize; }
   const U8* getData() const { return mData; }

private:
   U8* mData = nullptr;   // owned
   U32 mDataSize = 0;
   U32 mFourCC = 0;
   U32 mVersion = 0;
   bool mHasIdentity = false;
};

/// The static record that maps a fourCC to a chunk class.  Records link
/// themselves while static data is initialised; the first record of a code
/// wins.  classRep must be a SimChunk class (its record pointer only is kept,
/// so it may be taken before the record itself is constructed).
class SimChunkRegistration
{
public:
   SimChunkRegistration(AbstractClassRep* classRep, U32 fourCC);
   SimChunkRegistration(const SimChunkRegistration&) = delete;
   SimChunkRegistration& operator=(const SimChunkRegistration&) = delete;

   AbstractClassRep* getClassRep() const { return mClassRep; }
   U32 getFourCC() const { return mFourCC; }
   const SimChunkRegistration* getNext() const { return mNext; }
   /// In registration order.
   static const SimChunkRegistration* getFirst();
   /// The first record of fourCC, null when none.
   static const SimChunkRegistration* find(U32 fourCC);

private:
   AbstractClassRep* mClassRep;
   U32 mFourCC;
   SimChunkRegistration* mNext = nullptr;
};
