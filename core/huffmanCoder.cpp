// huffmanCoder.cpp -- the fixed Huffman code of bit-stream strings.
#include "core/huffmanCoder.h"

#include "core/bitStream.h"

#include <cstring>

HuffmanCoder gHuffmanCoder;

namespace
{
   // How often each byte value occurs in typical game text; every other
   // value counts 0.  A character weighs its count plus one.  Changing any
   // entry changes the wire format.
   struct CharCount
   {
      U8 symbol;
      U16 count;
   };
   const CharCount kCharCounts[] = {
      { 9, 329 }, { 10, 21 }, { 32, 2809 }, { 33, 68 }, { 35, 27 }, { 37, 58 }, { 38, 3 },
      { 39, 62 }, { 40, 4 }, { 41, 7 }, { 44, 15 }, { 45, 65 }, { 46, 554 }, { 47, 3 },
      { 48, 394 }, { 49, 404 }, { 50, 189 }, { 51, 117 }, { 52, 30 }, { 53, 51 }, { 54, 27 },
      { 55, 15 }, { 56, 34 }, { 57, 32 }, { 58, 80 }, { 59, 1 }, { 60, 142 }, { 61, 3 },
      { 62, 142 }, { 63, 39 }, { 65, 144 }, { 66, 125 }, { 67, 44 }, { 68, 122 }, { 69, 275 },
      { 70, 70 }, { 71, 135 }, { 72, 61 }, { 73, 127 }, { 74, 8 }, { 75, 12 }, { 76, 113 },
      { 77, 246 }, { 78, 122 }, { 79, 36 }, { 80, 185 }, { 81, 1 }, { 82, 149 }, { 83, 309 },
      { 84, 335 }, { 85, 12 }, { 86, 11 }, { 87, 14 }, { 88, 54 }, { 89, 151 }, { 92, 2 },
      { 95, 211 }, { 97, 2090 }, { 98, 344 }, { 99, 736 }, { 100, 993 }, { 101, 2872 },
      { 102, 701 }, { 103, 605 }, { 104, 646 }, { 105, 1552 }, { 106, 328 }, { 107, 305 },
      { 108, 1240 }, { 109, 735 }, { 110, 1533 }, { 111, 1713 }, { 112, 562 }, { 113, 3 },
      { 114, 1775 }, { 115, 1149 }, { 116, 1469 }, { 117, 979 }, { 118, 407 }, { 119, 553 },
      { 120, 59 }, { 121, 279 }, { 122, 31 }, { 126, 68 },
   };
   static_assert(sizeof(kCharCounts) / sizeof(kCharCounts[0]) == 84, "character table has 84 entries");

   S16 leafReference(U32 symbol) { return S16(-1 - S32(symbol)); }
}

U32 HuffmanCoder::weightOf(S16 reference) const
{
   return reference < 0 ? mLeaves[-1 - reference].weight : mNodes[reference].weight;
}

void HuffmanCoder::buildTables()
{
   for (U32 c = 0; c < 256; c++)
      mLeaves[c] = { 1, 0, U8(c), 0 };
   for (const CharCount& entry : kCharCounts)
      mLeaves[entry.symbol].weight = entry.count + 1u;

   mNodes[0] = { 0, 0, 0 };
   mNodeCount = 1;

   S16 work[256];
   for (U32 c = 0; c < 256; c++)
      work[c] = leafReference(c);

   // Join the two lightest entries until one remains.  The scan order and
   // the tie-breaks (the earlier entry wins) fix the code: keep them.
   for (U32 k = 256; k > 1; k--)
   {
      U32 m1 = 0xFFFFFFFE, m2 = 0xFFFFFFFF;
      U32 i1 = 0, i2 = 0;
      for (U32 i = 0; i < k; i++)
      {
         const U32 w = weightOf(work[i]);
         if (w < m1)
         {
            m2 = m1;
            i2 = i1;
            m1 = w;
            i1 = i;
         }
         else if (w < m2)
         {
            m2 = w;
            i2 = i;
         }
      }
      mNodes[mNodeCount] = { m1 + m2, work[i1], work[i2] };
      work[getMin(i1, i2)] = S16(mNodeCount);
      work[getMax(i1, i2)] = work[k - 1];
      mNodeCount++;
   }
   mNodes[0] = mNodes[mNodeCount - 1];
   generateCodes(0, 0, 0);
   mBuilt = true;
}

void HuffmanCoder::generateCodes(S16 reference, U32 depth, U32 code)
{
   if (reference < 0)
   {
      Leaf& leaf = mLeaves[-1 - reference];
      leaf.code = code;
      leaf.codeLength = U8(depth);
      return;
   }
   // The root sits at node 0 and again at its original index; walking from
   // node 0 never meets index 0 again, so the recursion ends at the leaves.
   const Node& node = mNodes[reference];
   generateCodes(node.child0, depth + 1, code);
   generateCodes(node.child1, depth + 1, code | (1u << depth));
}

U32 HuffmanCoder::getCodeLength(U8 symbol)
{
   if (!mBuilt)
      buildTables();
   return mLeaves[symbol].codeLength;
}

U32 HuffmanCoder::getCode(U8 symbol)
{
   if (!mBuilt)
      buildTables();
   return mLeaves[symbol].code;
}

void HuffmanCoder::writeString(BitStream& stream, const char* text, S32 maxLength)
{
   if (!mBuilt)
      buildTables();

   const U8* bytes = reinterpret_cast<const U8*>(text ? text : "");
   const U32 limit = U32(getMax(0, getMin(maxLength, 255)));
   U32 n = 0;
   U32 bits = 0;
   while (n < limit && bytes[n])
      bits += mLeaves[bytes[n++]].codeLength;

   if (bits < 8 * n)
   {
      stream.writeBool(true);
      stream.writeInt(S32(n), 8);
      for (U32 i = 0; i < n; i++)
      {
         const Leaf& leaf = mLeaves[bytes[i]];
         stream.writeInt(S32(leaf.code), leaf.codeLength);
      }
   }
   else
   {
      stream.writeBool(false);
      stream.writeInt(S32(n), 8);
      stream.writeBits(S32(8 * n), bytes);
   }
}

void HuffmanCoder::readString(BitStream& stream, char* buffer, U32 capacity)
{
   if (!mBuilt)
      buildTables();
   if (capacity == 0)
      return;

   const bool coded = stream.readBool();
   const U32 n = U32(stream.readInt(8));
   if (n + 1 > capacity)
   {
      // Only a corrupt stream gets here: no writer sends more than fits.
      stream.setError();
      buffer[0] = 0;
      return;
   }
   if (coded)
   {
      for (U32 i = 0; i < n; i++)
      {
         S16 reference = 0;
         while (reference >= 0)
            reference = stream.readBool() ? mNodes[reference].child1 : mNodes[reference].child0;
         buffer[i] = char(-1 - reference);
      }
   }
   else
   {
      std::memset(buffer, 0, n);
      stream.readBits(S32(8 * n), buffer);
   }
   buffer[n] = 0;
}
