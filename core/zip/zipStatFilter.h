// zipStatFilter.h -- counts the size and CRC-32 of the bytes that pass, writing or reading a zip entry.
#pragma once

#include "core/filterStream.h"

namespace Zip
{
   class CentralDir;

   /// Passes reads and writes through to the inner stream (not owned) and
   /// sums the bytes that pass.
   ///
   /// Writing: attaching sets the record's uncompressed size to 0 and its
   /// CRC to 0xFFFFFFFF; every byte written adds to both; detaching inverts
   /// the CRC, so the record then holds the entry's real CRC-32.
   ///
   /// Reading: with an expected CRC and size (setExpected), a sequential read
   /// from the start that reaches the expected size compares the sum; a
   /// mismatch fails that read with IOError and crcMismatch() turns true.
   /// Moving the position anywhere but back to 0 stops the check for the rest
   /// of the read.
   class ZipStatFilter : public FilterStream
   {
   public:
      ZipStatFilter() { setStatus(Closed); }
      /// record (may be null) receives the size and CRC of what is written.
      explicit ZipStatFilter(CentralDir* record) : mRecord(record) { setStatus(Closed); }
      ~ZipStatFilter() override { detachStream(); }

      void setExpected(U32 crc, U32 size);

      bool    attachStream(Stream* inner) override;
      void    detachStream() override;
      Stream* getInner() override { return mInner; }

      bool read(U32 size, void* buffer) override;
      bool write(U32 size, const void* buffer) override;
      bool setPosition(U32 position) override;

      /// The CRC of the bytes so far (finished: inverted) and their count.
      U32  getCrc() const { return ~mCrc; }
      U32  getCount() const { return mCount; }
      bool crcMismatch() const { return mMismatch; }

   private:
      void add(const void* bytes, U32 count);

      Stream*     mInner = nullptr;
      CentralDir* mRecord = nullptr;
      U32         mCrc = 0xFFFFFFFF;
      U32         mCount = 0;
      U32         mExpectedCrc = 0;
      U32         mExpectedSize = 0;
      bool        mHasExpected = false;
      bool        mChecking = false;
      bool        mMismatch = false;
   };
} // namespace Zip
