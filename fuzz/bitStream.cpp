// bitStream.cpp -- fuzz target: every kind of bit-stream read, compressed strings included, on arbitrary bytes.
#include "console/objects/consoleObject.h"
#include "core/bitStream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
   // The input is the packet itself: each step reads a 4-bit operation from
   // the stream and then performs that read, so the same bytes steer the
   // reads and feed them.  Every string read is written again to a second
   // stream with the same prefix state and must read back unchanged.
   struct Echo
   {
      InfiniteBitStream out;
      char writeLast[256] = {};
      std::vector<std::vector<char>> strings;
   };

   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   // One bit for the prefix state, then the string.
   void echoString(Echo& echo, const char* text, bool prefix)
   {
      echo.out.writeBool(prefix);
      echo.out.setLastStringBuffer(prefix ? echo.writeLast : nullptr);
      echo.out.writeString(text);
      echo.strings.emplace_back(text, text + std::strlen(text) + 1);
   }

   void replayEcho(Echo& echo)
   {
      check(!echo.out.hasError());
      echo.out.rewind();
      char readLast[256] = {};
      for (const std::vector<char>& expected : echo.strings)
      {
         echo.out.setLastStringBuffer(echo.out.readBool() ? readLast : nullptr);
         char buffer[256];
         echo.out.readString(buffer);
         check(std::strcmp(buffer, expected.data()) == 0);
      }
      check(!echo.out.hasError());
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool tablesSet = false;
   if (!tablesSet)
   {
      AbstractClassRep::NetClassCount[0][0] = 37;
      AbstractClassRep::NetClassBitSize[0][0] = 6;
      AbstractClassRep::NetClassCount[1][2] = 1;
      AbstractClassRep::NetClassBitSize[1][2] = 1;
      tablesSet = true;
   }

   // An exact-size heap copy, so that any read past the end is caught.
   std::vector<U8> bytes(data, data + size);
   BitStream s(bytes.empty() ? nullptr : bytes.data(), S32(size));
   char last[256] = {};
   bool prefix = false;
   Echo echo;

   for (int step = 0; step < 4096 && !s.hasError(); step++)
   {
      switch (s.readInt(4))
      {
         case 0:
            s.readBool();
            break;
         case 1:
            s.readInt(s.readInt(6) % 33);
            break;
         case 2:
         {
            const S32 min = s.readInt(32);
            const S32 max = s.readInt(32);
            s.readIntInRange(min, max);
            break;
         }
         case 3:
            s.readUnitFloat(s.readInt(6) % 33);
            s.readSignedUnitFloat(s.readInt(6) % 33);
            break;
         case 4:
            s.readUnitVector(s.readInt(5) % 24);
            break;
         case 5:
            s.readNetClassId(U32(s.readInt(2)), U32(s.readInt(2)));
            break;
         case 6:
         case 7:
         {
            char buffer[256];
            s.readString(buffer);
            check(std::strlen(buffer) < 256);
            if (!s.hasError())
               echoString(echo, buffer, prefix);
            break;
         }
         case 8:
            prefix = !prefix;
            s.setLastStringBuffer(prefix ? last : nullptr);
            break;
         case 9:
         {
            U8 out[64];
            s.readBits(s.readInt(9), out);
            break;
         }
         case 10:
         {
            U32 u32;
            F32 f32;
            U16 u16;
            bool flag;
            s.readU32(&u32);
            s.readF32(&f32);
            s.readU16(&u16);
            s.Stream::readBool(&flag);
            break;
         }
         case 11:
         {
            char line[40];
            s.readLine(line, 1 + U32(s.readInt(5)));
            break;
         }
         case 12:
         {
            char text[33];
            s.readLongString(32, text);
            break;
         }
         case 13:
         {
            // Byte-level string of the Stream base, through the bit stream.
            char buffer[256];
            s.Stream::readString(buffer);
            check(std::strlen(buffer) < 256);
            break;
         }
         case 14:
            s.setBitPosition(s.getBitPosition() + s.readInt(4) - 4);
            break;
         default:
            s.getRemainingReadBytes();
            break;
      }
   }
   replayEcho(echo);
   return 0;
}
