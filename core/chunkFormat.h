// chunkFormat.h -- the bytes of chunk files ("XCHK"): the file header, chunk records with bit-packed headers, var-ints.
#pragma once

#include "platform/types.h"

class BitStream;
class Stream;

/// File layout (little-endian):
///
///   | offset | size | field                     |
///   |--------|------|---------------------------|
///   | 0      | 4    | magic "XCHK"              |
///   | 4      | 4    | version, U32 = 2          |
///   | 8      | ...  | the root chunk            |
///
/// A chunk:
///
///   | size | field                                                         |
///   |------|---------------------------------------------------------------|
///   | 1    | header length h                                               |
///   | h    | header, a bit stream: version (var-int), data length d        |
///   |      | (var-int), fourCC (bit-stream string, at most 4 characters,   |
///   |      | no prefix compression), child count (var-int), CRC (32 bits)  |
///   | d    | the data, as the chunk's class wrote it                       |
///   | ...  | the children, each a chunk, in child order                    |
///
/// The CRC is crc32Buffer over the d data bytes from 0xFFFFFFFF, stored
/// without final inversion; nothing checks it on load.
///
/// A var-int (inside a bit stream): one flag, true for 0 (nothing follows);
/// else a flag true when <= 15 and 4 bits; else a flag true when <= 255 and
/// 8 bits; else a flag true when <= 65535 and 16 bits; else a flag true when
/// <= 16777215 and 24 bits; else 31 bits.  Values must stay below 2^31.
void writeVarInt(BitStream& stream, U32 value);
/// 0 (with the stream's error flag) when the bits run out.
U32 readVarInt(BitStream& stream);

namespace ChunkFormat
{
   constexpr U32 FileMagic = makeFourCC('X', 'C', 'H', 'K');
   constexpr U32 FileVersion = 2;

   /// The header of one chunk record, as stored before its data.
   struct ChunkHeader
   {
      U32 version = 0;
      U32 dataLength = 0;
      U32 fourCC = 0;
      U32 childCount = 0;
      U32 crc = 0;
   };

   /// The text of a fourCC value: its bytes up to the first NUL, interned
   /// case-sensitively.
   const char* fourCCToString(U32 fourCC);

   /// Reads magic and version; false with an error message for a wrong
   /// magic or a version other than FileVersion.
   bool readFileHeader(Stream& stream);
   void writeFileHeader(Stream& stream);

   /// Reads the header of the chunk record at the stream's position.  False,
   /// with an error message, when it runs past the end of the stream, does
   /// not read, or claims more data bytes or children than the stream still
   /// holds (every child takes at least one byte).
   bool readChunkHeader(Stream& stream, ChunkHeader& header);
   /// Writes one chunk record: its header and its data bytes (the children
   /// follow as records of their own).
   void writeChunkRecord(Stream& stream, U32 version, const char* fourCC, U32 childCount, U32 crc, const U8* data,
                         U32 dataLength);
}
