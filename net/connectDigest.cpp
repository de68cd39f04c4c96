// connectDigest.cpp -- one MD5 block over the sender's address and the server's secret words.
#include "net/connectDigest.h"

#include <cmath>

namespace
{
   // Packs an address, a connect sequence and twelve secret words into one 16-word block and
   // compresses it once with MD5. The digest depends on nothing but these arguments, so the same
   // call gives the same answer later with nothing stored per client.
   U32 rotateLeft(U32 value, U32 bits) { return (value << bits) | (value >> (32 - bits)); }

   struct Md5Constants
   {
      U32 sine[64];
      Md5Constants()
      {
         // floor(|sin(i + 1)| x 2^32): exact in double precision for all 64.
         for (U32 i = 0; i < 64; i++)
            sine[i] = U32(std::floor(std::fabs(std::sin(double(i + 1))) * 4294967296.0));
      }
   };
}

void md5Transform(U32 state[4], const U32 block[16])
{
   static const Md5Constants constants;
   // One row per round, repeating every four steps. Counts lie between 4 and 23, so rotateLeft
   // never meets a shift by 32, which is undefined for a U32.
   static const U32 shifts[4][4] = { { 7, 12, 17, 22 }, { 5, 9, 14, 20 }, { 4, 11, 16, 23 }, { 6, 10, 15, 21 } };

   U32 a = state[0], b = state[1], c = state[2], d = state[3];
   for (U32 i = 0; i < 64; i++)
   {
      // g picks the block word for the step: step 17 takes (5 * 17 + 1) % 16 = 6.
      U32 f, g;
      switch (i / 16)
      {
      case 0: f = (b & c) | (~b & d); g = i; break;
      case 1: f = (b & d) | (c & ~d); g = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
      }
      const U32 next = d;
      d = c;
      c = b;
      b = b + rotateLeft(a + f + constants.sine[i] + block[g], shifts[i / 16][i % 4]);
      a = next;
   }
   state[0] += a;
   state[1] += b;
   state[2] += c;
   state[3] += d;
}

void computeConnectDigest(const NetAddress& address, U32 connectSequence, const U32 secret[12], U32 digest[4])
{
   U32 block[16];
   block[0] = address.type;
   block[1] = U32(address.netNum[0]) << 24 | U32(address.netNum[1]) << 16 | U32(address.netNum[2]) << 8 |
              U32(address.netNum[3]);
   block[2] = address.port;
   block[3] = connectSequence;
   // Four words plus these twelve fill the block exactly.
   for (U32 i = 0; i < 12; i++)
      block[4 + i] = secret[i];
   digest[0] = 0x67452301;
   digest[1] = 0xefcdab89;
   digest[2] = 0x98badcfe;
   digest[3] = 0x10325476;
   md5Transform(digest, block);
}
