// zipCryptStream.h -- traditional PKWARE zip encryption: the key schedule, the decrypting and encrypting streams, the password setting.
#pragma once

#include "core/filterStream.h"

namespace Zip
{
   /// The one password of every encrypted entry, read and write.  A setting of
   /// the zip module, which scripts set through $Pref::Zip::Password before
   /// opening an archive: empty by default, so encrypted entries are refused
   /// until the game configures it.  Letter case counts; the encryption uses
   /// at most 255 characters.  Never printed, and left out of export.
   void setPassword(const char* password);
   /// The current password; "" when none is set.
   const char* getPassword();
   bool hasPassword();
   /// The setting's storage (an interned text, null for none), which the
   /// resource manager binds to $Pref::Zip::Password as a secret variable.
   StringTableEntry* passwordSetting();

   /// The three keys of the traditional encryption.  Start at 0x12345678,
   /// 0x23456789, 0x34567890, are updated with each password byte, then with
   /// each plain byte:
   ///   key0 = crc32 step of key0 with the byte
   ///   key1 = (key1 + (key0 AND 0xFF)) x 134775813 + 1
   ///   key2 = crc32 step of key2 with key1's top byte
   /// The key stream byte is t x (t XOR 1) >> 8 with t = (key2 AND 0xFFFF) OR 2;
   /// cipher byte = plain byte XOR key stream byte.
   struct ZipCryptKeys
   {
      U32 key0, key1, key2;

      void initKeys(const char* password);
      void updateKeys(U8 plain);
      U8   decryptByte() const;
      U8   decrypt(U8 cipher)
      {
         const U8 plain = U8(cipher ^ decryptByte());
         updateKeys(plain);
         return plain;
      }
      U8 encrypt(U8 plain)
      {
         const U8 cipher = U8(plain ^ decryptByte());
         updateKeys(plain);
         return cipher;
      }
   };
} // namespace Zip

/// Decrypts one entry's data.  Attached at the start of the 12-byte header of
/// an entry whose encrypted data ends at setEndPosition; attaching reads and
/// decrypts the header (its check bytes are not compared: a wrong password
/// shows as bad data).
///
/// Positions are those of the inner stream.  The inner stream may be shared
/// (the archive's file): each read moves it to this stream's own place first.
/// Moving backwards restarts decryption from the header and skips forward;
/// the move is done lazily at the next read, so a reader that returns to
/// where it was costs nothing.  Reads are cut at the end position; a read
/// there finds nothing and fails with EOS.
class ZipCryptRStream : public FilterStream
{
public:
   ZipCryptRStream();
   ~ZipCryptRStream() override;

   /// The password keys start from (copied).
   void setPassword(const char* password);
   void setEndPosition(U32 position) { mEndPosition = position; }

   bool    attachStream(Stream* inner) override;
   void    detachStream() override;
   Stream* getInner() override { return mInner; }

   bool read(U32 size, void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override { return mPosition; }
   /// Fails beyond the end position or before the data.
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return mEndPosition; }

private:
   /// Keys from the password, header decrypted again: the actual place is
   /// then the start of the data.
   bool restart();
   /// Brings the actual decrypting place to mPosition.
   bool catchUp();

   Stream*       mInner = nullptr;
   char          mPassword[256] = {};
   Zip::ZipCryptKeys mKeys = {};
   U32           mHeaderPosition = 0;  ///< inner position of the 12-byte header
   U32           mEndPosition = 0;     ///< inner position just past the data
   U32           mActual = 0;          ///< inner position the keys belong to
   U32           mPosition = 0;        ///< position the next read starts at
};

/// Encrypts what is written through it into the inner stream (not owned).
/// Reads and positioning are refused (IllegalCall).
class ZipCryptWStream : public FilterStream
{
public:
   ZipCryptWStream();
   ~ZipCryptWStream() override;

   void setPassword(const char* password);

   bool    attachStream(Stream* inner) override;
   void    detachStream() override;
   Stream* getInner() override { return mInner; }

   /// Writes the 12-byte header: 10 random bytes from the script generator,
   /// then bits 16-23 and 24-31 of check.  Tools that test a password compare
   /// the last byte with the top byte of the entry's CRC, so check is the CRC.
   bool writeHeader(U32 check);

   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override;
   U32  getPosition() const override { return 0; }
   bool setPosition(U32 position) override;
   U32  getStreamSize() const override { return 0; }

private:
   Stream*           mInner = nullptr;
   char              mPassword[256] = {};
   Zip::ZipCryptKeys mKeys = {};
};
