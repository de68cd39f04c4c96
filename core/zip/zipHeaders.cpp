// zipHeaders.cpp -- reading and writing the zip record kinds.
#include "core/zip/zipHeaders.h"

#include "core/stream.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstring>

namespace Zip
{

// A stream's read may succeed with fewer bytes than asked for, so the distance its position moved
// is compared with size. A stream without positions cannot be checked this way, and there the
// result of read alone decides.
bool readExact(Stream* stream, U32 size, void* buffer)
{
   if (size == 0)
      return true;
   const bool positional = stream->supports(Stream::StreamPosition);
   const U32 before = positional ? stream->getPosition() : 0;
   if (!stream->read(size, buffer))
      return false;
   return !positional || stream->getPosition() - before == size;
}

// Reads instead of seeking, so it also works on streams without positions and fails when the data
// ends early. Skipping 1300 bytes takes blocks of 512, 512 and 276.
bool skipBytes(Stream* stream, U32 size)
{
   U8 block[512];
   while (size > 0)
   {
      const U32 count = size < sizeof(block) ? size : U32(sizeof(block));
      if (!readExact(stream, count, block))
         return false;
      size -= count;
   }
   return true;
}

namespace
{
   /// A heap copy of length bytes (plus a NUL); length 0 gives null.
   char* readText(Stream* stream, U32 length, bool* ok)
   {
      // Null is also the result for an empty text, so callers must look at ok, not at the pointer.
      // It is only ever set to false here and has to start out true.
      if (length == 0)
         return nullptr;
      char* text = static_cast<char*>(Platform::malloc(length + 1));
      if (!text || !readExact(stream, length, text))
      {
         Platform::free(text);
         *ok = false;
         return nullptr;
      }
      text[length] = 0;
      return text;
   }

   char* copyText(const char* text)
   {
      // Empty text becomes null, the same form readText gives a zero length.
      return text && *text ? Platform::strdup(text) : nullptr;
   }

   U16 textLength(const char* text)
   {
      const dsize_t length = text ? std::strlen(text) : 0;
      // The length fields hold 16 bits. A text of 70000 characters counts as 65535, and the
      // writers use this same number for the field and for the bytes, so the two agree.
      return U16(length > 0xFFFF ? 0xFFFF : length);
   }

   /// The fields from version needed to the uncompressed size, as the local
   /// header and the central record both store them.
   bool readCommonFields(Stream* stream, FileHeader& header)
   {
      // The && chain reads strictly in this order and stops at the first failure, leaving the
      // later fields as they were. These are 22 bytes: five U16 and three U32.
      return stream->readU16(&header.mExtractVersion) && stream->readU16(&header.mFlags) &&
             stream->readU16(&header.mCompressMethod) && stream->readU16(&header.mModTime) &&
             stream->readU16(&header.mModDate) && stream->readU32(&header.mCRC32) &&
             stream->readU32(&header.mCompressedSize) && stream->readU32(&header.mUncompressedSize);
   }

   bool writeCommonFields(Stream* stream, const FileHeader& header)
   {
      // Must keep the same order and widths as readCommonFields.
      return stream->writeU16(header.mExtractVersion) && stream->writeU16(header.mFlags) &&
             stream->writeU16(header.mCompressMethod) && stream->writeU16(header.mModTime) &&
             stream->writeU16(header.mModDate) && stream->writeU32(header.mCRC32) &&
             stream->writeU32(header.mCompressedSize) && stream->writeU32(header.mUncompressedSize);
   }
}

//-----------------------------------------------------------------------------

FileHeader::FileHeader()
   : mFilename(nullptr)
{
}

FileHeader::~FileHeader()
{
   Platform::free(mFilename);
}

// mFilename is null before the assignment because setFilename frees the old pointer.
FileHeader::FileHeader(const FileHeader& other)
   : mFilename(nullptr)
{
   *this = other;
}

FileHeader& FileHeader::operator=(const FileHeader& other)
{
   if (this == &other)
      return *this;
   mExtractVersion = other.mExtractVersion;
   mFlags = other.mFlags;
   mCompressMethod = other.mCompressMethod;
   mModTime = other.mModTime;
   mModDate = other.mModDate;
   mCRC32 = other.mCRC32;
   mCompressedSize = other.mCompressedSize;
   mUncompressedSize = other.mUncompressedSize;
   setFilename(other.mFilename);
   return *this;
}

void FileHeader::setFilename(const char* name)
{
   // Copied before the old name is freed, so passing the record's own mFilename works.
   char* copy = copyText(name);
   Platform::free(mFilename);
   mFilename = copy;
}

U32 FileHeader::getLocalHeaderSize() const
{
   // 30 is the signature (4), the common fields (22) and two length fields (2 each); the name
   // "a/b.txt" makes it 37. This is the size write produces. A header read from a file can be
   // longer, since its extra field is not counted.
   return 30 + textLength(mFilename);
}

bool FileHeader::read(Stream* stream)
{
   U32 signature = 0;
   U16 nameLength = 0, extraLength = 0;
   // On a wrong signature the stream stays 4 bytes further on; nothing here moves it back.
   if (!stream->readU32(&signature) || signature != LocalHeaderSignature)
      return false;
   if (!readCommonFields(stream, *this) || !stream->readU16(&nameLength) || !stream->readU16(&extraLength))
      return false;
   bool ok = true;
   char* name = readText(stream, nameLength, &ok);
   // The old name is released even when reading the new one failed; mFilename is then null.
   Platform::free(mFilename);
   mFilename = name;
   // No extra-field reader is registered: every record is skipped whole.
   return ok && skipBytes(stream, extraLength);
}

bool FileHeader::write(Stream* stream) const
{
   const U16 nameLength = textLength(mFilename);
   // The extra length is written as 0, so extra fields skipped by read are not carried into a
   // rewritten header.
   return stream->writeU32(LocalHeaderSignature) && writeCommonFields(stream, *this) &&
          stream->writeU16(nameLength) && stream->writeU16(0) &&
          (nameLength == 0 || stream->write(nameLength, mFilename));
}

//-----------------------------------------------------------------------------

CentralDir::CentralDir()
   : mComment(nullptr)
{
   // Set in the body because the field belongs to FileHeader and cannot appear in this initializer
   // list.
   mExtractVersion = VersionNeededEngine;
}

CentralDir::~CentralDir()
{
   Platform::free(mComment);
}

// The base copy constructor copies the common fields and the name; the assignment then covers the
// rest. mComment has to be null first, as setComment frees it.
CentralDir::CentralDir(const CentralDir& other)
   : FileHeader(other), mComment(nullptr)
{
   *this = other;
}

CentralDir& CentralDir::operator=(const CentralDir& other)
{
   if (this == &other)
      return *this;
   FileHeader::operator=(other);
   mVersionMadeBy = other.mVersionMadeBy;
   mDiskNumStart = other.mDiskNumStart;
   mInternalFileAttr = other.mInternalFileAttr;
   mExternalFileAttr = other.mExternalFileAttr;
   mLocalHeadOffset = other.mLocalHeadOffset;
   // Lives in memory only: copies keep it, but write does not store it.
   mInternalFlags = other.mInternalFlags;
   setComment(other.mComment);
   return *this;
}

void CentralDir::setComment(const char* comment)
{
   char* copy = copyText(comment);
   Platform::free(mComment);
   mComment = copy;
}

bool CentralDir::read(Stream* stream)
{
   U32 signature = 0;
   U16 nameLength = 0, extraLength = 0, commentLength = 0;
   if (!stream->readU32(&signature) || signature != CentralDirSignature)
      return false;
   // With the signature these fields make up the 46 fixed bytes of a record. The name, extra field
   // and comment follow in that order, with the lengths read here.
   if (!stream->readU16(&mVersionMadeBy) || !readCommonFields(stream, *this) ||
       !stream->readU16(&nameLength) || !stream->readU16(&extraLength) || !stream->readU16(&commentLength) ||
       !stream->readU16(&mDiskNumStart) || !stream->readU16(&mInternalFileAttr) ||
       !stream->readU32(&mExternalFileAttr) || !stream->readU32(&mLocalHeadOffset))
      return false;

   bool ok = true;
   char* name = readText(stream, nameLength, &ok);
   Platform::free(mFilename);
   mFilename = name;
   // The extra field must be consumed even though it is unused, because the comment starts right
   // after it.
   if (!ok || !skipBytes(stream, extraLength))
      return false;
   char* comment = readText(stream, commentLength, &ok);
   Platform::free(mComment);
   mComment = comment;
   if (!ok)
      return false;

   // Some tools give empty files a compression method; there is nothing to inflate.
   if (mCompressMethod != MethodStored && mCompressedSize == 0 && mUncompressedSize == 0)
      mCompressMethod = MethodStored;
   // Clears flags left from an earlier use of this object, since the file holds no value for them.
   mInternalFlags = 0;
   return true;
}

bool CentralDir::write(Stream* stream) const
{
   // Both lengths are taken once, so the length fields and the bytes written at the end match even
   // when a text is cut at 65535.
   const U16 nameLength = textLength(mFilename);
   const U16 commentLength = textLength(mComment);
   return stream->writeU32(CentralDirSignature) && stream->writeU16(mVersionMadeBy) &&
          writeCommonFields(stream, *this) && stream->writeU16(nameLength) && stream->writeU16(0) &&
          stream->writeU16(commentLength) && stream->writeU16(mDiskNumStart) &&
          stream->writeU16(mInternalFileAttr) && stream->writeU32(mExternalFileAttr) &&
          stream->writeU32(mLocalHeadOffset) && (nameLength == 0 || stream->write(nameLength, mFilename)) &&
          (commentLength == 0 || stream->write(commentLength, mComment));
}

//-----------------------------------------------------------------------------

EndOfCentralDir::EndOfCentralDir()
   : mComment(nullptr)
{
}

EndOfCentralDir::~EndOfCentralDir()
{
   Platform::free(mComment);
}

// Takes a length because an archive comment may contain NUL bytes. The old comment is freed first,
// so the argument must not point into it.
void EndOfCentralDir::setComment(const char* comment, U16 length)
{
   Platform::free(mComment);
   mComment = nullptr;
   mCommentSize = 0;
   if (!comment || length == 0)
      return;
   mComment = static_cast<char*>(Platform::malloc(length + 1));
   // mCommentSize is still 0 here, so after a failed allocation write stores an empty comment.
   if (!mComment)
      return;
   std::memcpy(mComment, comment, length);
   mComment[length] = 0;
   mCommentSize = length;
}

// On success the stream stands at the record's signature, ready for read. On failure it is put
// back where it was.
bool EndOfCentralDir::findInStream(Stream* stream)
{
   const U32 oldPosition = stream->getPosition();
   const U32 size = stream->getStreamSize();
   if (size < RecordSize)
      return false;

   // The common case: no archive comment.
   U32 signature = 0;
   // The second setPosition is needed because reading the signature moved the stream 4 bytes on.
   if (stream->setPosition(size - RecordSize) && stream->readU32(&signature) &&
       signature == EndOfCentralDirSignature && stream->setPosition(size - RecordSize))
      return true;

   // Otherwise the comment (at most 65535 bytes) follows the record: read the
   // tail once and look backwards for a record that fits the file.
   const U32 window = getMin<U32>(size, 0xFFFF + RecordSize);
   // With a 22-byte record the window is at most 65557 bytes, so a file of 100000 bytes is
   // searched from 34443. A smaller file is searched whole.
   const U32 start = size - window;
   U8* tail = static_cast<U8*>(Platform::malloc(window));
   bool found = false;
   U32 position = 0;
   if (tail && stream->setPosition(start) && readExact(stream, window, tail))
   {
      // The first i tested is window - RecordSize, the last place where a whole record fits, which
      // keeps p[21] inside the buffer. The last is 0. Going backwards finds the record nearest the
      // end.
      for (U32 i = window - RecordSize + 1; i-- > 0;)
      {
         const U8* p = tail + i;
         // The signature as its little-endian bytes, compared singly because a record can start at
         // any offset.
         if (p[0] != 0x50 || p[1] != 0x4b || p[2] != 0x05 || p[3] != 0x06)
            continue;
         // The comment length is the last field of the fixed part, low byte first: 0x34 0x12 means
         // 0x1234.
         const U32 commentLength = U32(p[20]) | (U32(p[21]) << 8);
         // Rejects signature bytes that turn up by chance with a length running past the file. In
         // a window of 200 with i = 150, a comment of 28 just fits and 29 does not. Bytes after
         // the comment are tolerated.
         if (i + RecordSize + commentLength <= window)
         {
            position = start + i;
            found = true;
            break;
         }
      }
   }
   Platform::free(tail);
   if (found && stream->setPosition(position))
      return true;
   stream->setPosition(oldPosition);
   return false;
}

bool EndOfCentralDir::read(Stream* stream)
{
   U32 signature = 0;
   U16 commentLength = 0;
   if (!stream->readU32(&signature) || signature != EndOfCentralDirSignature)
      return false;
   if (!stream->readU16(&mDiskNum) || !stream->readU16(&mStartCDDiskNum) ||
       !stream->readU16(&mNumEntriesInThisCD) || !stream->readU16(&mTotalEntries) ||
       !stream->readU32(&mCDSize) || !stream->readU32(&mCDOffset) || !stream->readU16(&commentLength))
      return false;
   bool ok = true;
   char* comment = readText(stream, commentLength, &ok);
   Platform::free(mComment);
   mComment = comment;
   // Kept in step with mComment: when the comment could not be read the pointer is null and the
   // size 0, so write does not use a null buffer.
   mCommentSize = ok ? commentLength : 0;
   return ok;
}

bool EndOfCentralDir::write(Stream* stream) const
{
   // The comment goes out by its stored size, not up to the first NUL, so one read from a file is
   // written back whole.
   return stream->writeU32(EndOfCentralDirSignature) && stream->writeU16(mDiskNum) &&
          stream->writeU16(mStartCDDiskNum) && stream->writeU16(mNumEntriesInThisCD) &&
          stream->writeU16(mTotalEntries) && stream->writeU32(mCDSize) && stream->writeU32(mCDOffset) &&
          stream->writeU16(mCommentSize) && (mCommentSize == 0 || stream->write(mCommentSize, mComment));
}

} // namespace Zip
