// compressor.h -- the compression methods of zip entries and their registry.
#pragma once

#include "platform/types.h"

class Stream;

namespace Zip
{
   class CentralDir;

   /// One compression method.  The registered methods are "Stored" (0) and
   /// "Deflate" (8); each is one static object linked into a list at start.
   class Compressor
   {
   public:
      Compressor(U16 method, const char* name);
      virtual ~Compressor() = default;
      Compressor(const Compressor&) = delete;
      Compressor& operator=(const Compressor&) = delete;

      /// A stream reading the uncompressed data of an entry whose dataSize
      /// bytes of stored data start at base's position.  The result is a
      /// FilterStream layer over base (the caller deletes it; base stays), or
      /// null on failure.
      virtual Stream* createReadStream(const CentralDir& record, Stream* base, U32 dataSize) = 0;
      /// A stream that turns what is written into this method's data on
      /// base.  Stored gives base itself; otherwise a FilterStream layer the
      /// caller deletes (detaching finishes the data).  Null on failure.
      virtual Stream* createWriteStream(const CentralDir& record, Stream* base) = 0;

      U16         getMethod() const { return mMethod; }
      const char* getName() const { return mName; }

      /// Null when no registered method has that id / name (case-insensitive).
      static Compressor* findCompressorByMethod(U16 method);
      static Compressor* findCompressorByName(const char* name);

   private:
      U16         mMethod;
      const char* mName;
      Compressor* mNext;
      static Compressor* sFirst;
   };
} // namespace Zip
