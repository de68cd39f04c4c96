// bitStream.h -- bit-level streams for network packets and chunk headers, with compressed strings.
#pragma once

#include "platform/types.h"
#include "core/stream.h"
#include "math/point.h"
#include "platform/net.h"

/// A stream over a byte buffer addressed bit by bit.  Stream bit k is bit
/// (k AND 7) of byte k / 8 (least significant first), so the byte layout is
/// the same on every machine.
///
/// Limits: reads stop at the read limit (8 x buffer size bits) and writes at
/// the write limit.  A read or write that would pass its limit sets the
/// error flag and does nothing: the target keeps its value, the position
/// stays.  Nothing is printed; callers check hasError() once per packet.
/// The byte operations of Stream (read, write) go through the same bit
/// operations and always return true, so check the error flag for them too.
///
/// Strings (readString / writeString) are Huffman-coded (huffmanCoder.h) and,
/// with a last-string buffer set, prefix-compressed against the previous
/// string:
///
///   | bits   | field                                              |
///   |--------|----------------------------------------------------|
///   | 1      | prefix flag (only with a last-string buffer)       |
///   | 8      | prefix length i (only when the flag is 1; 3..255)  |
///   | ...    | the rest of the text as a Huffman string           |
///
/// Writer and reader must have the same last-string buffer state.
class BitStream : public Stream
{
protected:
   U8* mData;            // not owned here
   S32 mBitNum;          // bit position
   S32 mBufSize;         // bytes
   bool mError;
   S32 mReadLimit;       // bits
   S32 mWriteLimit;      // bits
   char* mStringBuffer;  // last string written or read; null = no prefix compression
   bool mStateFlag;      // meaning belongs to the network layer

public:
   /// The buffer is not owned and must hold max(size, writeLimit) bytes;
   /// writeLimit < 0 means size.
   BitStream(void* buffer, S32 size, S32 writeLimit = -1);

   /// Position 0, read limit 8 x size, write limit 8 x writeLimit (size when
   /// negative), error and state flag cleared, status Ok.
   void attachBuffer(void* buffer, S32 size, S32 writeLimit = -1);

   /// Switches prefix compression on (a buffer of at least 256 bytes, kept
   /// by its owner) or off (null).
   void setLastStringBuffer(char* buffer) { mStringBuffer = buffer; }
   void clearStateFlag() { mStateFlag = false; }
   void setStateFlag() { mStateFlag = true; }
   bool getStateFlag() const { return mStateFlag; }

   bool hasError() const { return mError; }
   void setError() { mError = true; }
   void clearError() { mError = false; }

   U8* getBuffer() const { return mData; }
   S32 getBitPosition() const { return mBitNum; }
   /// Negative positions become 0; positions past the limits are allowed
   /// (the next read or write then fails).
   void setBitPosition(S32 bit) { mBitNum = getMax(bit, 0); }
   S32 getReadLimit() const { return mReadLimit; }
   S32 getWriteLimit() const { return mWriteLimit; }
   /// Whole bytes left before the read limit, counting a started byte as used.
   S32 getRemainingReadBytes() const { return mReadLimit / 8 - S32(getPosition()); }
   void rewind() { mBitNum = 0; }
   /// Writes the first getPosition() bytes of the buffer to another stream.
   bool writeToStream(Stream& stream);

   // Stream.  Positions are bytes, a started byte counting as a whole one.
   bool read(U32 size, void* buffer) override;
   bool write(U32 size, const void* buffer) override;
   bool supports(U32 capability) const override { return true; }
   U32 getPosition() const override;
   /// Bit position = 8 x position; positions that do not fit are clamped.
   bool setPosition(U32 position) override;
   U32 getStreamSize() const override { return U32(mBufSize); }
   /// Compressed strings (see above).  maxLength is clamped to 0..255.
   void readString(char buffer[256]) override;
   void writeString(const char* text, S32 maxLength = 255) override;

   /// The low bitCount bits of bits (bit i is bit i AND 7 of byte i / 8).
   virtual void writeBits(S32 bitCount, const void* bits);
   /// Fills (bitCount + 7) / 8 bytes; bits past bitCount in the last byte
   /// carry whatever follows in the stream (0 past the buffer).
   virtual void readBits(S32 bitCount, void* bits);
   /// Returns value, or false when it did not fit.
   virtual bool writeBool(bool value);
   /// False (and the error flag) when no bit is left.
   virtual bool readBool();

   /// The low bitCount (0..32) bits of value.
   void writeInt(S32 value, S32 bitCount);
   /// bitCount (0..32) bits, masked; 0 when the read fails.
   S32 readInt(S32 bitCount);

   /// value - min in the fewest bits that hold max - min: floor(log2(next
   /// power of two of max - min + 1)).  min = max takes no bits.
   void writeIntInRange(S32 value, S32 min, S32 max);
   /// min plus the bits read.  A corrupt stream can give values above max:
   /// callers that index with the result check it.
   S32 readIntInRange(S32 min, S32 max);

   /// f in 0..1 as the integer f x (2^n - 1), truncated toward zero; values
   /// outside 0..1 (and NaN) are clamped into it.
   void writeUnitFloat(F32 f, S32 bitCount);
   F32 readUnitFloat(S32 bitCount);
   /// f in -1..1 as the integer (f + 1) x 0.5 x (2^n - 1), truncated.
   void writeSignedUnitFloat(F32 f, S32 bitCount);
   F32 readSignedUnitFloat(S32 bitCount);

   /// A unit vector as two angles: phi = atan2(x, y) / pi in bitCount + 1
   /// bits, then theta = atan2(z, sqrt(x^2 + y^2)) / (pi / 2) in bitCount
   /// bits, both signed unit floats.
   void writeUnitVector(const Point3F& v, S32 bitCount);
   Point3F readUnitVector(S32 bitCount);

   /// Network class ids travel in as few bits as the class records of the
   /// group (0..3) and type (0 objects, 1 datablocks, 2 events) need:
   /// NetClassIds::bitSize[group][type] bits.  An unknown group
   /// or type sets the error flag.
   void writeNetClassId(U32 id, U32 type, U32 group);
   /// -1 unless the id read is below NetClassIds::count[group][type].
   S32 readNetClassId(U32 type, U32 group);

   /// The one packet stream over the 1500-byte packet buffer, reattached
   /// with read size readSize (1500 when 0; at most 1500) and write limit
   /// 1500 bytes.
   static BitStream* acquirePacketStream(U32 readSize = 0);

   /// Sends the packet stream's first getPosition() bytes as one datagram
   /// (netSendTo's result).
   static NetError sendPacket(const NetAddress& address);

   enum { PacketSize = 1500 };

private:
   // Whether count more bits fit before limit, without overflow.
   bool fits(S32 count, S32 limit) const { return count >= 0 && S64(mBitNum) + count <= limit; }
};

/// A bit stream that owns a heap buffer and can grow it.
class ResizeBitStream : public BitStream
{
protected:
   S32 mMinSpace;  // bytes kept free past the position by ensureSpace

   void resizeBuffer(S32 newSize, S32 keepBytes);

public:
   /// initialSize 0 means 2 x minSpace.
   ResizeBitStream(S32 minSpace = 1500, S32 initialSize = 0);
   ~ResizeBitStream() override;
   ResizeBitStream(const ResizeBitStream&) = delete;
   ResizeBitStream& operator=(const ResizeBitStream&) = delete;

   /// When fewer than minSpace bytes are left past the position, grows the
   /// buffer to position + 2 x minSpace bytes; both limits follow the size.
   void ensureSpace();
};

/// A growing bit stream whose writes never run out of room (minimum space
/// 1500 bytes, initial size 3000).
class InfiniteBitStream : public ResizeBitStream
{
public:
   InfiniteBitStream();

   /// When the buffer is smaller than position + minSpace + bytes, it is
   /// resized to exactly that.
   void ensureSpace(U32 bytes);
   /// Shrinks the buffer to position + 2 x minSpace bytes, keeping that many
   /// leading bytes.
   void compact();

   void writeBits(S32 bitCount, const void* bits) override;
   bool writeBool(bool value) override;
};
