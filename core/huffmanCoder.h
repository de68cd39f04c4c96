// huffmanCoder.h -- the fixed Huffman code of bit-stream strings.
#pragma once

#include "platform/types.h"

class BitStream;

/// One global coder whose code comes from a fixed table of character
/// weights.  Peers and stored chunk files depend on the exact table and on
/// the tie-breaks of the tree building: both are part of the wire format.
/// The space codes as 1110, 'e' as 1111, 't' as 0000 and 'a' as 1001 (in
/// stream order), and codes run from 4 to 15 bits.
///
/// String layout in the bit stream:
///
///   | bits        | field                                         |
///   |-------------|-----------------------------------------------|
///   | 1           | coded flag                                    |
///   | 8           | character count n (0..255)                    |
///   | flag 1      | n Huffman codes, 4 to 15 bits each            |
///   | flag 0      | n raw bytes, 8 bits each                      |
///
/// A text is coded only when its codes take fewer bits than its raw bytes.
class HuffmanCoder
{
public:
   /// Writes at most maxLength (clamped to 0..255) characters of text; null
   /// is written as empty text.
   void writeString(BitStream& stream, const char* text, S32 maxLength);

   /// Reads one string into buffer, which holds capacity bytes (at least 1),
   /// and stores a NUL after it.  A string that would not fit with its NUL
   /// sets the stream's error flag and leaves an empty text; nothing is ever
   /// written past capacity.  A stream that runs dry sets the error flag and
   /// yields zero bits, so decoding always ends.
   void readString(BitStream& stream, char* buffer, U32 capacity);

   /// The code of a byte value: length in bits (4..15) and the code bits,
   /// first stream bit in bit 0.
   U32 getCodeLength(U8 symbol);
   U32 getCode(U8 symbol);

private:
   struct Leaf
   {
      U32 weight;
      U8 codeLength;
      U8 symbol;
      U32 code;
   };
   // A child reference is a node index when >= 0, else the complement of a
   // symbol (-1 - symbol).
   struct Node
   {
      U32 weight;
      S16 child0;
      S16 child1;
   };

   Leaf mLeaves[256];
   // Node 0 is a copy of the root; 255 inner nodes follow it.
   Node mNodes[256];
   U32 mNodeCount = 0;
   bool mBuilt = false;

   void buildTables();
   void generateCodes(S16 reference, U32 depth, U32 code);
   U32 weightOf(S16 reference) const;
};

/// The one coder behind every bit-stream string.
extern HuffmanCoder gHuffmanCoder;
