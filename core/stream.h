// stream.h -- the byte stream base: one status model, capabilities, typed little-endian reads and writes.
#pragma once

#include "platform/types.h"

class ColorI;
class ColorF;

/// Every byte the engine reads or writes passes through a Stream.
///
/// Status model: every operation records its outcome in the status and also
/// returns true/false.  No stream operation throws or prints.
///   Ok           the last operation succeeded
///   IOError      the device failed, or the data is malformed (long string too long)
///   EOS          end of stream reached (see each stream for when exactly)
///   IllegalCall  the operation is not supported in the current mode
///   Closed       nothing open (every stream starts Closed)
///   UnknownError anything else
///
/// Binary layout: integers are little-endian, floats IEEE single precision;
/// strings carry a one-byte length (at most 255 characters) unless a U32 length
/// is stated (the long strings).
class Stream
{
public:
   enum Status : U32
   {
      Ok           = 0,
      IOError      = 1,
      EOS          = 2,
      IllegalCall  = 3,
      Closed       = 4,
      UnknownError = 5,
   };

   enum Capability : U32
   {
      StreamWrite    = 1,
      StreamRead     = 2,
      StreamPosition = 4,
   };

   /// Size of the buffer readString fills: a length byte allows 255 characters plus the NUL.
   static constexpr U32 StringBufferSize = 256;

   Stream() = default;
   virtual ~Stream() = default;
   Stream(const Stream&) = delete;
   Stream& operator=(const Stream&) = delete;

   Status getStatus() const { return mStatus; }
   /// "Ok", "IOError", "EOS", "IllegalCall", "Closed" or "UnknownError".
   static const char* getStatusString(Status status);

   /// Reads exactly size bytes when it can; what a short read returns is each
   /// stream's own rule (a FileStream returns true with the bytes that existed).
   virtual bool read(U32 size, void* buffer) = 0;
   virtual bool write(U32 size, const void* buffer) = 0;
   virtual bool supports(U32 capability) const = 0;
   virtual U32  getPosition() const = 0;
   virtual bool setPosition(U32 position) = 0;
   virtual U32  getStreamSize() const = 0;

   /// Reads a length byte n, then n bytes, into a buffer of StringBufferSize
   /// bytes, and terminates it.  A failed or short read leaves the bytes that
   /// came (an empty text when the length byte itself failed).
   virtual void readString(char buffer[StringBufferSize]);
   /// Writes n = min(length, maxLength) as one byte, then n bytes.  A null text
   /// counts as empty; maxLength is clamped to 0..255 so that n fits its byte.
   virtual void writeString(const char* text, S32 maxLength = 255);
   /// readString into a 256-byte buffer, then interned in the StringTable
   /// (ignoring case unless caseSensitive).  Never null.
   StringTableEntry readInternedString(bool caseSensitive = false);

   // Typed reads and writes: one read/write call of the value's bytes each.
   // A typed read that gets fewer bytes than the value needs returns false,
   // leaves *value unchanged and turns an Ok status into EOS -- never stale data.
   bool readBool(bool* value);            ///< any non-zero byte reads as true
   bool writeBool(bool value);            ///< writes 0 or 1
   bool readU8(U8* value);
   bool writeU8(U8 value);
   bool readU16(U16* value);
   bool writeU16(U16 value);
   bool readS16(S16* value);
   bool writeS16(S16 value);
   bool readU32(U32* value);
   bool writeU32(U32 value);
   bool readS32(S32* value);
   bool writeS32(S32 value);
   bool readF32(F32* value);
   bool writeF32(F32 value);
   /// Four bytes: red, green, blue, alpha.
   bool readColorI(ColorI* value);
   bool writeColorI(const ColorI& value);
   /// Stored as a ColorI (ColorF::toColorI), read back through ColorI::toColorF.
   bool readColorF(ColorF* value);
   bool writeColorF(const ColorF& value);

   /// Writes n = min(length, maxLength) as U32, then the n bytes (null text = empty).
   bool writeLongString(U32 maxLength, const char* text);
   /// Reads a U32 length n; n > maxLength sets IOError and reads nothing more,
   /// leaving the buffer untouched.  Otherwise n bytes and a NUL: the buffer
   /// must hold maxLength + 1 bytes.  False on any failure.
   bool readLongString(U32 maxLength, char* buffer);

   /// Writes the text's bytes, then "\r\n".
   bool writeLine(const char* text);
   /// Reads one line into buffer (size > 0): carriage returns are dropped, a line
   /// feed ends the line and is consumed, end of stream ends it.  At most
   /// size - 1 characters are stored, always NUL-terminated.  When the buffer
   /// fills, the next character stays in the stream for the next call (on
   /// streams that support positioning).
   void readLine(char* buffer, U32 size);

   /// Copies from the source's position to its end into this stream through a
   /// 1024-byte block; true when everything was copied.
   bool copyFrom(Stream* source);

protected:
   void setStatus(Status status) { mStatus = status; }

   /// One read of size bytes that succeeds only when all of them arrived.  On
   /// streams with a position the count is checked through it, since some
   /// streams return true for a short read at their end.
   bool readFully(U32 size, void* buffer);

private:
   Status mStatus = Closed;
};
