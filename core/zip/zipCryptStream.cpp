// zipCryptStream.cpp -- traditional PKWARE zip encryption.
#include "core/zip/zipCryptStream.h"

#include "core/crc.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "core/zip/zipHeaders.h"
#include "math/random.h"
#include "platform/platformString.h"

#include <cstring>

namespace Zip
{
   namespace
   {
      StringTableEntry gPassword = nullptr;

      /// One CRC-32 step over a single byte, as the key schedule uses it.
      inline U32 crcStep(U32 crc, U8 byte)
      {
         // The running value goes in as the start value, so key0 and key2 carry over from one byte
         // to the next.
         return crc32Buffer(&byte, 1, crc);
      }
   }

   void setPassword(const char* password)
   {
      // Null and empty text both clear the setting to null.
      gPassword = password && *password ? StringTable::insert(password, true) : nullptr;
   }

   const char* getPassword()
   {
      return gPassword ? gPassword : "";
   }

   bool hasPassword()
   {
      // The text is tested as well as the pointer, because passwordSetting lets the variable be
      // changed without passing through setPassword.
      return gPassword && *gPassword;
   }

   StringTableEntry* passwordSetting()
   {
      return &gPassword;
   }

   void ZipCryptKeys::initKeys(const char* password)
   {
      key0 = 0x12345678;
      key1 = 0x23456789;
      key2 = 0x34567890;
      for (const char* p = password ? password : ""; *p; p++)
         updateKeys(U8(*p));
   }

   void ZipCryptKeys::updateKeys(U8 plain)
   {
      // The order matters: key1 takes the low byte of the new key0, and key2 takes the top byte of
      // the new key1. The U32 arithmetic wraps modulo 2^32, which the scheme relies on.
      key0 = crcStep(key0, plain);
      key1 = (key1 + (key0 & 0xFF)) * 134775813u + 1;
      key2 = crcStep(key2, U8(key1 >> 24));
   }

   U8 ZipCryptKeys::decryptByte() const
   {
      // For key2 = 0x34567890, t is 0x7892, t x 0x7893 is 952740822, and bits 8-15 of that give
      // 0xAB. Since t fits 16 bits, the product cannot overflow a U32.
      const U32 t = (key2 & 0xFFFF) | 2;
      return U8((t * (t ^ 1)) >> 8);
   }
} // namespace Zip

namespace
{
   void copyPassword(char (&destination)[256], const char* password)
   {
      // Longer passwords are cut to 255 characters without an error. Both streams copy through
      // here, so they cut alike and derive the same keys.
      Platform::strncpy(destination, password ? password : "", sizeof(destination) - 1);
      destination[sizeof(destination) - 1] = 0;
   }
}

//-----------------------------------------------------------------------------

ZipCryptRStream::ZipCryptRStream()
{
   setStatus(Closed);
}

ZipCryptRStream::~ZipCryptRStream()
{
   detachStream();
}

void ZipCryptRStream::setPassword(const char* password)
{
   copyPassword(mPassword, password);
}

// Needs setPassword and setEndPosition called first: the end is checked here and restart derives
// the keys at once. With the header at 100 the end must be at least 112, and exactly 112 means an
// entry without data.
bool ZipCryptRStream::attachStream(Stream* inner)
{
   if (!inner)
      return false;
   mInner = inner;
   mHeaderPosition = inner->getPosition();
   if (mEndPosition < mHeaderPosition + Zip::EncryptionHeaderSize || !restart())
   {
      mInner = nullptr;
      setStatus(Closed);
      return false;
   }
   mPosition = mActual;
   setStatus(Ok);
   return true;
}

void ZipCryptRStream::detachStream()
{
   mInner = nullptr;
   setStatus(Closed);
}

bool ZipCryptRStream::restart()
{
   mKeys.initKeys(mPassword);
   U8 header[Zip::EncryptionHeaderSize];
   if (!mInner->setPosition(mHeaderPosition) || !Zip::readExact(mInner, sizeof(header), header))
      return false;
   // The decrypted values are dropped, but each one advances the keys, which brings them to the
   // state for the first data byte.
   for (U8 byte : header)
      mKeys.decrypt(byte);
   mActual = mHeaderPosition + Zip::EncryptionHeaderSize;
   return true;
}

bool ZipCryptRStream::catchUp()
{
   // Keys only run forwards, so a target behind them means starting over. With the header at 100,
   // mActual 5000 and mPosition 200, restart sets mActual to 112 and the loop below decrypts and
   // drops 88 bytes.
   if (mPosition < mActual && !restart())
      return false;
   if (!mInner->setPosition(mActual))
      return false;
   U8 block[1024];
   while (mActual < mPosition)
   {
      const U32 count = getMin<U32>(mPosition - mActual, sizeof(block));
      if (!Zip::readExact(mInner, count, block))
         return false;
      for (U32 i = 0; i < count; i++)
         mKeys.decrypt(block[i]);
      mActual += count;
   }
   return true;
}

bool ZipCryptRStream::read(U32 size, void* buffer)
{
   if (!mInner)
   {
      setStatus(IllegalCall);
      return false;
   }
   if (size == 0)
      return true;
   if (!catchUp())
   {
      setStatus(IOError);
      return false;
   }
   // After catchUp, mActual equals mPosition. A request for 100 bytes with 40 left delivers 40 and
   // still returns true, so callers must compare positions to notice a short read.
   const U32 count = getMin(size, mEndPosition - mActual);
   if (count == 0)
   {
      setStatus(EOS);
      return false;
   }
   U8* bytes = static_cast<U8*>(buffer);
   const U32 before = mInner->getPosition();
   const bool result = mInner->read(count, bytes);
   // The inner read reports only success, so the byte count comes from how far its position moved.
   // Only bytes that arrived may pass through the keys; a failed read counts as none and leaves
   // keys and mActual in step.
   const U32 got = result ? getMin(mInner->getPosition() - before, count) : 0;
   for (U32 i = 0; i < got; i++)
      bytes[i] = mKeys.decrypt(bytes[i]);
   mActual += got;
   mPosition = mActual;
   if (!result || got == 0)
   {
      // A read that succeeded without moving would leave the status at Ok, so it is turned into
      // IOError.
      setStatus(mInner->getStatus() == Ok ? IOError : mInner->getStatus());
      return false;
   }
   setStatus(Ok);
   return true;
}

bool ZipCryptRStream::supports(U32 capability) const
{
   return mInner && (capability & ~(StreamRead | StreamPosition)) == 0;
}

bool ZipCryptRStream::setPosition(U32 position)
{
   // The end position itself is accepted and sets EOS; the 12 header bytes cannot be reached.
   if (!mInner || position > mEndPosition || position < mHeaderPosition + Zip::EncryptionHeaderSize)
      return false;
   mPosition = position;
   setStatus(position == mEndPosition ? EOS : Ok);
   return true;
}

//-----------------------------------------------------------------------------

ZipCryptWStream::ZipCryptWStream()
{
   setStatus(Closed);
}

ZipCryptWStream::~ZipCryptWStream()
{
   detachStream();
}

void ZipCryptWStream::setPassword(const char* password)
{
   copyPassword(mPassword, password);
}

bool ZipCryptWStream::attachStream(Stream* inner)
{
   if (!inner)
      return false;
   mInner = inner;
   // Keys start afresh with each attachment, so the password must be set before it.
   mKeys.initKeys(mPassword);
   setStatus(Ok);
   return true;
}

void ZipCryptWStream::detachStream()
{
   mInner = nullptr;
   setStatus(Closed);
}

// Must be the first write after attaching, since the reader decrypts these 12 bytes before any
// data. A check of 0xAABBCCDD puts 0xBB in byte 10 and 0xAA in byte 11.
bool ZipCryptWStream::writeHeader(U32 check)
{
   U8 header[Zip::EncryptionHeaderSize];
   for (U32 i = 0; i < 10; i++)
      header[i] = U8(gScriptRandom.randI() & 0xFF);
   header[10] = U8(check >> 16);
   header[11] = U8(check >> 24);
   // Going through write encrypts the header and moves the keys on for the data.
   return write(sizeof(header), header);
}

bool ZipCryptWStream::read(U32, void*)
{
   setStatus(IllegalCall);
   return false;
}

bool ZipCryptWStream::write(U32 size, const void* buffer)
{
   if (!mInner)
   {
      setStatus(IllegalCall);
      return false;
   }
   if (size == 0)
      return true;
   // The caller's buffer is const, so the cipher bytes need their own block, as large as the whole
   // write.
   FrameScratch<U8> block(size);
   const U8* plain = static_cast<const U8*>(buffer);
   for (U32 i = 0; i < size; i++)
      block[i] = mKeys.encrypt(plain[i]);
   // The keys have already moved past size bytes here, so a failed write cannot simply be
   // repeated.
   const bool result = mInner->write(size, block.get());
   setStatus(mInner->getStatus());
   return result;
}

bool ZipCryptWStream::supports(U32 capability) const
{
   // Tests for equality, so asking for writing together with another capability is refused.
   return mInner && capability == StreamWrite;
}

bool ZipCryptWStream::setPosition(U32)
{
   setStatus(IllegalCall);
   return false;
}
