// chunkFormat.cpp -- chunk file bytes: var-ints, the file header, reading and writing chunk record headers.
#include "core/chunkFormat.h"
#include "platform/log.h"

#include "core/bitStream.h"
#include "core/stream.h"
#include "core/stringTable.h"

// ---- Var-ints ----------------------------------------------------------------------------

namespace
{
   // Turns chunk headers into bits and back, and guards loading against lengths the stream cannot
   // hold. The writer gathers the header fields in a shared bit stream first, because their byte
   // length has to precede them; the reader takes that length, loads the header bytes and parses
   // them in the same field order. Writing and reading var-ints walk the same step table, so
   // changing or reordering a step makes existing files unreadable.
   struct VarIntStep
   {
      U32 max;
      S32 bits;
   };
   // Each step is a flag and, when it is set, the value in that many bits.
   const VarIntStep sVarIntSteps[] = {{15, 4}, {255, 8}, {65535, 16}, {16777215, 24}};
   constexpr S32 VarIntLastBits = 31;
   constexpr U32 VarIntMax = 0x7FFFFFFF;
}

void writeVarInt(BitStream& stream, U32 value)
{
   if (stream.writeBool(value == 0))
      return;
   // The first step that holds the value wins. 300 writes false for zero, false for 15, false for
   // 255, true for 65535, then 16 bits: 20 bits in all.
   for (const VarIntStep& step : sVarIntSteps)
   {
      if (stream.writeBool(value <= step.max))
      {
         stream.writeIntInRange(S32(value), 0, S32(step.max));
         return;
      }
   }
   // Larger values are clamped to 0x7FFFFFFF, since 31 bits would drop their top bit.
   stream.writeInt(S32(value > VarIntMax ? VarIntMax : value), VarIntLastBits);
}

U32 readVarInt(BitStream& stream)
{
   if (stream.readBool() || stream.hasError())
      return 0;
   for (const VarIntStep& step : sVarIntSteps)
   {
      if (stream.readBool())
         return U32(stream.readIntInRange(0, S32(step.max)));
   }
   return U32(stream.readInt(VarIntLastBits));
}

// ---- Headers ---------------------------------------------------------------------------------

namespace
{
   // Reused for every record written instead of allocated per record.
   InfiniteBitStream& headerStream()
   {
      static InfiniteBitStream stream;
      return stream;
   }

   U32 bytesLeft(const Stream& stream)
   {
      const U32 size = stream.getStreamSize();
      const U32 position = stream.getPosition();
      // A position past the size gives 0; the plain difference would wrap to a huge count and
      // defeat the length checks.
      return size > position ? size - position : 0;
   }
}

const char* ChunkFormat::fourCCToString(U32 fourCC)
{
   // The lowest byte is the first character. This array ends with the call, so callers get the
   // interned text instead.
   const char text[5] = {char(fourCC & 0xFF), char((fourCC >> 8) & 0xFF), char((fourCC >> 16) & 0xFF), char(fourCC >> 24), 0};
   return StringTable::insert(text, true);
}

bool ChunkFormat::readFileHeader(Stream& stream)
{
   U32 magic = 0;
   U32 version = 0;
   if (!stream.readU32(&magic) || magic != FileMagic)
   {
      Log::errorf("ChunkFile::load - unexpected header value!");
      return false;
   }
   if (!stream.readU32(&version) || version < FileVersion)
   {
      Log::errorf("ChunkFile::load - encountered file header version from the past!");
      return false;
   }
   if (version > FileVersion)
   {
      Log::errorf("ChunkFile::load - encountered file header version from the future!");
      return false;
   }
   return true;
}

void ChunkFormat::writeFileHeader(Stream& stream)
{
   stream.writeU32(FileMagic);
   stream.writeU32(FileVersion);
}

bool ChunkFormat::readChunkHeader(Stream& stream, ChunkHeader& out)
{
   U8 headerLength = 0;
   U8 header[256];
   if (!stream.readU8(&headerLength) || headerLength > bytesLeft(stream) ||
       (headerLength && !stream.read(headerLength, header)))
   {
      Log::errorf("ChunkFile::loadInner - a chunk header runs past the end of the file; the file is damaged.");
      return false;
   }
   BitStream headerBits(header, headerLength);
   out.version = readVarInt(headerBits);
   out.dataLength = readVarInt(headerBits);
   char fourCCText[Stream::StringBufferSize];
   headerBits.readString(fourCCText);
   out.childCount = readVarInt(headerBits);
   out.crc = U32(headerBits.readInt(32));
   if (headerBits.hasError())
   {
      Log::errorf("ChunkFile::loadInner - a chunk header does not read; the file is damaged.");
      return false;
   }
   char code[4] = {0, 0, 0, 0};
   // Codes shorter than four characters are padded with zero bytes, which fourCCToString later
   // takes as the end of the text.
   for (U32 i = 0; i < 4 && fourCCText[i]; i++)
      code[i] = fourCCText[i];
   out.fourCC = makeFourCC(code[0], code[1], code[2], code[3]);

   // Counts and lengths never exceed what the file still holds: every child
   // takes at least its header-length byte.
   if (out.dataLength > bytesLeft(stream))
   {
      Log::errorf("ChunkFile::loadInner - a '%s' chunk claims %u data bytes with %u left; the file is damaged.",
                  fourCCToString(out.fourCC), out.dataLength, bytesLeft(stream));
      return false;
   }
   // The data length was checked first, so this subtraction cannot wrap. With 100 bytes left and
   // 90 of data, 11 children are refused because only 10 bytes remain for them.
   if (out.childCount > bytesLeft(stream) - out.dataLength)
   {
      Log::errorf("ChunkFile::loadInner - a '%s' chunk claims %u children with %u bytes left; the file is damaged.",
                  fourCCToString(out.fourCC), out.childCount, bytesLeft(stream) - out.dataLength);
      return false;
   }
   return true;
}

void ChunkFormat::writeChunkRecord(Stream& stream, U32 version, const char* fourCC, U32 childCount, U32 crc, const U8* data,
                                   U32 dataLength)
{
   InfiniteBitStream& header = headerStream();
   header.rewind();
   writeVarInt(header, version);
   writeVarInt(header, dataLength);
   header.writeString(fourCC, 4);
   writeVarInt(header, childCount);
   header.writeInt(S32(crc), 32);
   const U32 headerLength = header.getPosition();
   // The length fits one byte: three var-ints take at most 36 bits each and the CRC 32, 140 bits
   // together, plus a string of at most four characters.
   stream.writeU8(U8(headerLength));
   stream.write(headerLength, header.getBuffer());
   if (dataLength)
      stream.write(dataLength, data);
   header.rewind();
}
