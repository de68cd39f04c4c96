// vorbisDecoder.cpp -- vorbisfile over an engine Stream: callbacks, reads in 4 KB calls, seeks.
#include "audio/vorbisDecoder.h"

#include "core/stream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>

namespace
{
   // Upper limit for one ov_read request; read loops until the caller's size is met.
   constexpr U32 MaxReadPerCall = 4096;
   /// Holes and other recoverable errors tolerated in one read before the
   /// data counts as ended (a corrupt file must not keep a read busy).
   constexpr U32 MaxErrorsPerRead = 64;

   // Follows the fread contract and returns whole items, not bytes. With size 4, count 10 and 30
   // bytes left, 40 is cut to 30, then to 28, and 7 is returned.
   size_t streamRead(void* ptr, size_t size, size_t count, void* source)
   {
      Stream* stream = static_cast<Stream*>(source);
      if (size == 0 || count == 0)
         return 0;
      const U64 wanted = U64(size) * U64(count);
      const U32 position = stream->getPosition();
      const U32 streamSize = stream->getStreamSize();
      if (position >= streamSize)
         return 0;
      U64 bytes = streamSize - position;
      if (bytes > wanted)
         bytes = wanted;
      bytes -= bytes % size;
      if (bytes == 0 || !stream->read(U32(bytes), ptr))
         return 0;
      // A stream may report success for a short read: the position tells.
      const U32 got = stream->getPosition() - position;
      return got / size;
   }

   // A -1 for an unsupported seek makes vorbisfile treat the stream as unseekable and decode it
   // front to back.
   int streamSeek(void* source, ogg_int64_t offset, int whence)
   {
      Stream* stream = static_cast<Stream*>(source);
      if (!stream->supports(Stream::StreamPosition))
         return -1;
      S64 base = 0;
      if (whence == SEEK_CUR)
         base = stream->getPosition();
      else if (whence == SEEK_END)
         base = stream->getStreamSize();
      else if (whence != SEEK_SET)
         return -1;
      const S64 target = base + offset;
      // The end itself is a valid target, because vorbisfile seeks there to measure the file. In a
      // 1000-byte stream SEEK_END with offset 0 succeeds and offset 1 fails.
      if (target < 0 || target > S64(stream->getStreamSize()))
         return -1;
      return stream->setPosition(U32(target)) ? 0 : -1;
   }

   long streamTell(void* source)
   {
      return long(static_cast<Stream*>(source)->getPosition());
   }
}

// OggVorbis_File is only forward declared in the header, so it lives on the heap; mOpen tells
// whether it holds vorbisfile state.
VorbisDecoder::VorbisDecoder() : mFile(new OggVorbis_File()), mStream(nullptr), mOpen(false), mChannels(0), mSampleRate(0)
{
}

VorbisDecoder::~VorbisDecoder()
{
   close();
   delete mFile;
}

// Closes any earlier stream first, so one decoder can be reused. The members are set last, after
// both the headers and the format have been accepted.
bool VorbisDecoder::open(Stream* stream)
{
   close();
   if (!stream)
      return false;
   ov_callbacks callbacks;
   callbacks.read_func = &streamRead;
   callbacks.seek_func = &streamSeek;
   callbacks.close_func = nullptr;   // the stream belongs to the caller
   callbacks.tell_func = &streamTell;
   if (ov_open_callbacks(stream, mFile, nullptr, 0, callbacks) < 0)
      return false;   // vorbisfile has cleaned up after itself

   vorbis_info* info = ov_info(mFile, -1);
   if (!info || info->channels <= 0 || info->rate <= 0)
   {
      // mOpen is still false here, so close would skip the cleanup and it must be done directly.
      ov_clear(mFile);
      return false;
   }
   mStream = stream;
   mOpen = true;
   mChannels = U32(info->channels);
   mSampleRate = U32(info->rate);
   return true;
}

void VorbisDecoder::close()
{
   if (mOpen)
      ov_clear(mFile);
   mOpen = false;
   mStream = nullptr;
   mChannels = 0;
   mSampleRate = 0;
}

U32 VorbisDecoder::read(void* buffer, U32 size)
{
   if (!mOpen)
      return 0;
   char* out = static_cast<char*>(buffer);
   U32 filled = 0;
   U32 errors = 0;
   while (filled < size)
   {
      const U32 want = getMin(size - filled, MaxReadPerCall);
      int bitstream = 0;
      // The arguments 2 and 1 ask for 16-bit signed samples. ov_read often returns less than
      // requested, so a short result is not the end; only 0 is.
      const long got = ov_read(mFile, out + filled, int(want), 0 /* little-endian */, 2, 1, &bitstream);
      if (got > 0)
      {
         filled += U32(got);
         continue;
      }
      // The count covers one call of read: 63 holes are skipped and the 64th ends it, returning
      // what was decoded so far.
      if (got == OV_HOLE && ++errors < MaxErrorsPerRead)
         continue;
      break;   // end of data, or a fault that reading on cannot mend
   }
   return filled;
}

S64 VorbisDecoder::getTotalFrames()
{
   if (!mOpen)
      return -1;
   const ogg_int64_t total = ov_pcm_total(mFile, -1);
   // vorbisfile reports an unseekable stream with a negative error code, which is folded into -1.
   // getTotalTime folds the same case into 0.
   return total < 0 ? -1 : S64(total);
}

S64 VorbisDecoder::getFramePosition()
{
   if (!mOpen)
      return 0;
   const ogg_int64_t position = ov_pcm_tell(mFile);
   return position < 0 ? 0 : S64(position);
}

F64 VorbisDecoder::getTotalTime()
{
   if (!mOpen)
      return 0.0;
   const double total = ov_time_total(mFile, -1);
   return total < 0 ? 0.0 : total;
}

F64 VorbisDecoder::getTime()
{
   if (!mOpen)
      return 0.0;
   const double time = ov_time_tell(mFile);
   return time < 0 ? 0.0 : time;
}

bool VorbisDecoder::isSeekable()
{
   // mOpen is tested first because vorbisfile must not be asked about a cleared file; rewind and
   // seekTime rely on this test.
   return mOpen && ov_seekable(mFile) != 0;
}

bool VorbisDecoder::rewind()
{
   return isSeekable() && ov_pcm_seek(mFile, 0) == 0;
}

bool VorbisDecoder::seekTime(F64 seconds)
{
   return isSeekable() && ov_time_seek(mFile, seconds) == 0;
}

#undef OV_EXCLUDE_STATIC_CALLBACKS
