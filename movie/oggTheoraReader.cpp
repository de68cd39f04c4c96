// oggTheoraReader.cpp -- pages, codec headers, Theora frames and Vorbis PCM of an Ogg movie.
#include "movie/oggTheoraReader.h"

#include "console/consoleOutput.h"
#include "core/stream.h"
#include "dgl/gBitmap.h"
#include "platform/theoraLibrary.h"
#include "movie/yuvToRgb.h"

#include <algorithm>
#include <cstring>

namespace
{
   // Upper limit of a single read. An Ogg page can be far larger; nextPage then calls readData
   // until the page is complete.
   constexpr U32 ReadChunk = 1024;
}

OggTheoraReader::OggTheoraReader()
{
   // close and clearAudio look at pointers inside these structures to tell whether there is
   // anything to free, so they have to start out as zero.
   std::memset(&mSync, 0, sizeof(mSync));
   std::memset(&mTheoraStream, 0, sizeof(mTheoraStream));
   std::memset(&mVorbisStream, 0, sizeof(mVorbisStream));
   std::memset(&mVorbisDsp, 0, sizeof(mVorbisDsp));
   std::memset(&mVorbisBlock, 0, sizeof(mVorbisBlock));
   th_info_init(&mInfo);
   th_comment_init(&mComment);
   vorbis_info_init(&mVorbisInfo);
   vorbis_comment_init(&mVorbisComment);
}

OggTheoraReader::~OggTheoraReader()
{
   // close leaves the info and comment structures initialised again for another open, so they are
   // cleared once more below.
   close();
   th_info_clear(&mInfo);
   th_comment_clear(&mComment);
   vorbis_info_clear(&mVorbisInfo);
   vorbis_comment_clear(&mVorbisComment);
}

void OggTheoraReader::clearAudio()
{
   if (mVorbisDecoding)
   {
      // The block refers to the DSP state and that one to mVorbisInfo, so they are cleared in this
      // order, before the info.
      vorbis_block_clear(&mVorbisBlock);
      vorbis_dsp_clear(&mVorbisDsp);
      mVorbisDecoding = false;
   }
   if (mHasAudio || mVorbisStream.body_data)
      ogg_stream_clear(&mVorbisStream);
   std::memset(&mVorbisStream, 0, sizeof(mVorbisStream));
   vorbis_comment_clear(&mVorbisComment);
   vorbis_info_clear(&mVorbisInfo);
   vorbis_info_init(&mVorbisInfo);
   vorbis_comment_init(&mVorbisComment);
   mHasAudio = false;
}

// The movie goes on without sound: Vorbis pages no longer match a stream in queuePage and are
// skipped, and getPcm, takeAudioPacket and discardAudio return at once. Samples decoded but not
// yet fetched are lost.
void OggTheoraReader::dropAudio()
{
   clearAudio();
}

// Works from any state, also after an open that failed halfway, because each part is freed only if
// it exists and is then reset. The stream is not owned: it is forgotten here, not deleted.
void OggTheoraReader::close()
{
   clearAudio();
   if (mDecoder)
      th_decode_free(mDecoder);
   mDecoder = nullptr;
   // The setup data lives as long as the movie is open because restart allocates a fresh decoder
   // from it.
   if (mSetup)
      th_setup_free(mSetup);
   mSetup = nullptr;
   if (mHasTheora)
      ogg_stream_clear(&mTheoraStream);
   std::memset(&mTheoraStream, 0, sizeof(mTheoraStream));
   mHasTheora = false;
   th_comment_clear(&mComment);
   th_info_clear(&mInfo);
   th_info_init(&mInfo);
   th_comment_init(&mComment);
   if (mSync.data || mSync.storage)
      ogg_sync_clear(&mSync);
   std::memset(&mSync, 0, sizeof(mSync));
   mStream = nullptr;
   mOpen = false;
   mHaveFrame = false;
}

// Returns the number of bytes added to the sync buffer, or -1; the end of the data and a failed
// read look the same to the caller.
S32 OggTheoraReader::readData()
{
   if (!mStream)
      return -1;
   const Stream::Status status = mStream->getStatus();
   if (status != Stream::Ok && status != Stream::EOS)
      return -1;
   const U32 position = mStream->getPosition();
   const U32 size = mStream->getStreamSize();
   // A stream of 2500 bytes is read as 1024, 1024 and 452 bytes; after that the count is 0 and the
   // call fails.
   const U32 count = position < size ? std::min(ReadChunk, size - position) : 0;
   if (count == 0)
      return -1;
   // This only reserves room. The bytes become part of the sync data with ogg_sync_wrote below, so
   // a failed read leaves nothing behind.
   char* buffer = ogg_sync_buffer(&mSync, long(count));
   if (!buffer || !mStream->read(count, buffer))
      return -1;
   // A short read leaves the position where the bytes stopped.
   const U32 arrived = std::min(count, mStream->getPosition() - position);
   if (arrived == 0)
      return -1;
   ogg_sync_wrote(&mSync, long(arrived));
   return S32(arrived);
}

// The page points into the sync buffer and is valid only until more data is read or sought there,
// so callers hand it to queuePage before asking for the next one.
bool OggTheoraReader::nextPage(ogg_page& page)
{
   for (;;)
   {
      // A positive result is the length of a whole page, a negative one the number of bytes
      // skipped to find a page start, and 0 means more data is needed.
      const long result = ogg_sync_pageseek(&mSync, &page);
      if (result > 0)
      {
         // Skipped bytes count as well, so this is the page's offset in the stream. With base 0,
         // 10 stray bytes and then a page of 4000, the page is at 10 and the consumed count ends
         // at 4010.
         mPagePosition = S32(mSyncBase + mSyncConsumed);
         mPageNumber = S32(ogg_page_pageno(&page));
         mSyncConsumed += U32(result);
         return true;
      }
      if (result < 0)
      {
         mSyncConsumed += U32(-result);
         continue;
      }
      if (readData() <= 0)
         return false;
   }
}

// The stream states copy the page's data, so the sync buffer may be reused afterwards. Pages of
// other streams match neither serial number and are dropped.
void OggTheoraReader::queuePage(ogg_page& page)
{
   const int serial = ogg_page_serialno(&page);
   if (mHasTheora && serial == mTheoraStream.serialno)
      ogg_stream_pagein(&mTheoraStream, &page);
   else if (mHasAudio && serial == mVorbisStream.serialno)
      ogg_stream_pagein(&mVorbisStream, &page);
}

// Takes one page of whichever stream comes next, so a caller waiting for one kind of packet has to
// loop. parseHeaders runs before mOpen is set and therefore calls nextPage and queuePage itself.
bool OggTheoraReader::readPage()
{
   if (!mOpen)
      return false;
   ogg_page page;
   if (!nextPage(page))
      return false;
   queuePage(page);
   return true;
}

bool OggTheoraReader::parseHeaders()
{
   static const char* const NoTheora = " TheoraTexture::parseHeaders - No theora stream headers found.";
   mHasAudio = false;
   mHasTheora = false;
   mStream->setPosition(0);
   mSyncBase = 0;
   mSyncConsumed = 0;
   if (readData() <= 0)
   {
      Con::errorf("%s", NoTheora);
      return false;
   }

   // The streams' first pages come first: find the first Theora and the
   // first Vorbis stream among them.
   S32 theoraHeaders = 0;
   S32 vorbisHeaders = 0;
   ogg_page page;
   ogg_packet packet;
   while (nextPage(page))
   {
      if (!ogg_page_bos(&page))
      {
         // This page is already taken from the sync buffer and can hold the next codec headers, so
         // it is queued before leaving the loop.
         queuePage(page);
         break;
      }
      // Each first page is tried in a temporary stream state, because the codec can be recognised
      // only from a whole packet.
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      const bool gotPacket = ogg_stream_packetout(&test, &packet) == 1;
      if (gotPacket && !mHasTheora && th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) > 0)
      {
         // The plain copy hands the buffers of the temporary state to the member. It must not be
         // cleared afterwards, or both would free the same memory.
         std::memcpy(&mTheoraStream, &test, sizeof(test));
         mHasTheora = true;
         theoraHeaders = 1;
      }
      else if (gotPacket && !mHasAudio && vorbis_synthesis_headerin(&mVorbisInfo, &mVorbisComment, &packet) >= 0)
      {
         std::memcpy(&mVorbisStream, &test, sizeof(test));
         mHasAudio = true;
         vorbisHeaders = 1;
      }
      else
         ogg_stream_clear(&test);
      if (mHasTheora && mHasAudio)
         break;
   }
   if (!mHasTheora)
   {
      Con::errorf("%s", NoTheora);
      return false;
   }

   // Theora and Vorbis each have three header packets, and the first of each found stream was
   // counted above. The inner loops stop at 3, so no data packet is taken for a header.
   while (theoraHeaders < 3 || (mHasAudio && vorbisHeaders < 3))
   {
      int result;
      while (theoraHeaders < 3 && (result = ogg_stream_packetout(&mTheoraStream, &packet)) != 0)
      {
         // A gap is fatal here because no header can be missing; nextVideoPacket skips gaps
         // instead.
         if (result < 0)
         {
            Con::errorf("TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream? (nothing read?)");
            return false;
         }
         if (th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) <= 0)
         {
            Con::errorf("TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream?  (failed to decode)");
            return false;
         }
         theoraHeaders++;
      }
      while (mHasAudio && vorbisHeaders < 3 && (result = ogg_stream_packetout(&mVorbisStream, &packet)) != 0)
      {
         if (result < 0)
         {
            Con::errorf("Error parsing vorbis stream headers; corrupt stream? (nothing read?)");
            return false;
         }
         if (vorbis_synthesis_headerin(&mVorbisInfo, &mVorbisComment, &packet) != 0)
         {
            Con::errorf("Error parsing Vorbis stream headers; corrupt stream? (bad synthesis_headerin)");
            return false;
         }
         vorbisHeaders++;
      }
      // Leaving before the next nextPage matters: one more page would move the data start that
      // open records, and would fail on a movie that ends here.
      if (theoraHeaders >= 3 && (!mHasAudio || vorbisHeaders >= 3))
         break;
      if (!nextPage(page))
      {
         Con::errorf("TheoraTexture::parseHeaders - End of file while searching for codec headers.");
         return false;
      }
      queuePage(page);
   }
   return true;
}

// On true the caller must keep the stream alive until close, since readData and restart go on
// using it. Every failure after the first check closes again, so nothing stays half open.
bool OggTheoraReader::open(Stream* stream)
{
   close();
   // Without libtheora (opened here on first use) no movie plays; the
   // loader has said why.
   if (!stream || !gTheoraLibrary.load())
      return false;
   mStream = stream;
   ogg_sync_init(&mSync);
   if (!parseHeaders())
   {
      close();
      return false;
   }

   // libtheora has checked the header's own consistency; what is left is
   // what this engine can show.
   if (mInfo.frame_width > MaxFrameSide || mInfo.frame_height > MaxFrameSide || mInfo.pic_width == 0 ||
       mInfo.pic_height == 0 || mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0)
   {
      Con::errorf("TheoraTexture - Unsupported video: %ux%u frame, %ux%u picture, %u/%u fps.", mInfo.frame_width,
                  mInfo.frame_height, mInfo.pic_width, mInfo.pic_height, mInfo.fps_numerator, mInfo.fps_denominator);
      close();
      return false;
   }
   if (mInfo.pixel_fmt != TH_PF_420 && mInfo.pixel_fmt != TH_PF_422 && mInfo.pixel_fmt != TH_PF_444)
   {
      Con::errorf("TheoraTexture - Unsupported pixel format %d.", S32(mInfo.pixel_fmt));
      close();
      return false;
   }
   mDecoder = th_decode_alloc(&mInfo, mSetup);
   if (!mDecoder)
   {
      Con::errorf("TheoraTexture - Could not start the Theora decoder.");
      close();
      return false;
   }
   // Streams differ in whether the first frame is counted as 0 or 1 in the granule position. If
   // granule 0 lies before the first frame (-1), counting starts at 1 and the bias is 1; otherwise
   // it is 0. granuleOf adds it back.
   mGranuleBias = th_granule_frame(mDecoder, 0) < 0 ? 1 : 0;

   if (mHasAudio)
   {
      if (mVorbisInfo.channels < 1 || mVorbisInfo.channels > 2 || mVorbisInfo.rate <= 0)
      {
         Con::errorf("TheoraTexture - Vorbis audio with %d channels at %ld Hz is not played.", mVorbisInfo.channels,
                     mVorbisInfo.rate);
         // Audio that cannot be played does not fail the open; the movie then runs as one without
         // sound.
         clearAudio();
      }
      else if (vorbis_synthesis_init(&mVorbisDsp, &mVorbisInfo) != 0)
      {
         Con::errorf("TheoraTexture - Could not start the Vorbis decoder.");
         clearAudio();
      }
      else
      {
         vorbis_block_init(&mVorbisDsp, &mVorbisBlock);
         mVorbisDecoding = true;
      }
   }
   if (!mHasAudio)
   {
      vorbis_comment_clear(&mVorbisComment);
      vorbis_info_clear(&mVorbisInfo);
      vorbis_info_init(&mVorbisInfo);
      vorbis_comment_init(&mVorbisComment);
   }

   // The byte just behind the last header page. restart compares with it to know that frame 0
   // comes next.
   mDataStart = mSyncBase + mSyncConsumed;
   mNextFrame = 0;
   mLastKeyFrame = 0;
   mWaitForKeyFrame = true;
   mHaveFrame = false;
   mOpen = true;
   return true;
}

// At 30000/1001 frames per second, frame 30 starts at 30 * 1001 / 30000 = 1.001 seconds. An
// unknown frame (-1) gives -1.
F64 OggTheoraReader::frameTime(S32 frame) const
{
   if (frame < 0 || mInfo.fps_numerator == 0)
      return -1.0;
   return F64(frame) * F64(mInfo.fps_denominator) / F64(mInfo.fps_numerator);
}

// Builds a granule position: the key frame's count in the upper bits, the distance from it in the
// lower ones. With shift 6 and bias 1, frame 70 after key frame 64 gives (65 << 6) + 6 = 4166.
S64 OggTheoraReader::granuleOf(S32 frame, S32 key) const
{
   const S32 shift = std::min(S32(mInfo.keyframe_granule_shift), 31);
   // The distance has to fit into the lower bits. With shift 6 and a remembered key of 0, as after
   // a restart, frame 500 does not fit (500 >= 64) and is treated as its own key frame.
   if (key < 0 || key > frame || S64(frame - key) >= (S64(1) << shift))
      key = frame;
   return (S64(key + mGranuleBias) << shift) + (frame - key);
}

// True means a packet was taken, not that a picture is ready; info.decoded tells that. False means
// the movie is not open or no further page can be read. Audio pages met on the way are queued by
// readPage, where takeAudioPacket finds them.
bool OggTheoraReader::nextVideoPacket(TheoraFrameInfo& info)
{
   if (!mOpen)
      return false;
   ogg_packet packet;
   for (;;)
   {
      const int result = ogg_stream_packetout(&mTheoraStream, &packet);
      if (result == 0)
      {
         if (!readPage())
            return false;
         continue;
      }
      if (result < 0)
         continue;   // a hole in the data: go on with the next packet
      // A header packet again (the data start follows the header pages).
      if (packet.bytes > 0 && (packet.packet[0] & 0x80))
         continue;
      break;
   }

   S32 frame = mNextFrame;
   // Only the last packet completed on a page carries a granule position; the others have -1 and
   // are numbered by counting on from the packet before.
   if (packet.granulepos >= 0)
   {
      const S64 known = th_granule_frame(mDecoder, packet.granulepos);
      // The upper limit keeps frame + 1 below from overflowing.
      frame = known >= 0 && known < 0x7FFFFFFF ? S32(known) : -1;
   }
   info = TheoraFrameInfo();
   info.keyFrame = th_packet_iskeyframe(&packet) == 1;
   if (info.keyFrame)
   {
      mWaitForKeyFrame = false;
      if (frame >= 0)
         mLastKeyFrame = frame;
   }
   // An unknown number stays unknown: after a seek packets report -1 until one has a granule
   // position. If that one says 120, the next is 121.
   mNextFrame = frame >= 0 ? frame + 1 : -1;
   info.frame = frame;
   info.time = frameTime(frame);
   info.granule = frame >= 0 ? granuleOf(frame, mLastKeyFrame) : -1;
   info.pagePosition = mPagePosition;
   info.pageNumber = mPageNumber;
   // Other frames build on earlier pictures, so after open or restart packets are numbered and
   // timed but not decoded until a key frame arrives.
   if (!mWaitForKeyFrame)
   {
      ogg_int64_t granule = 0;
      const int decoded = th_decode_packetin(mDecoder, &packet, &granule);
      // A duplicate packet means the last picture stays, which counts as decoded only if there is
      // a picture.
      info.decoded = decoded == 0 || (decoded == TH_DUPFRAME && mHaveFrame);
      if (info.decoded)
         mHaveFrame = true;
   }
   return true;
}

// The bitmap may be larger than the picture but not smaller. The planes point into the decoder's
// own memory, so they are converted here and not kept.
bool OggTheoraReader::convertFrame(const YuvToRgb& converter, GBitmap* bitmap) const
{
   if (!mOpen || !mHaveFrame || !bitmap || bitmap->getFormat() != GBitmap::RGB || !bitmap->getBits() ||
       bitmap->getWidth() < mInfo.pic_width || bitmap->getHeight() < mInfo.pic_height)
      return false;
   th_ycbcr_buffer buffer;
   if (th_decode_ycbcr_out(mDecoder, buffer) != 0)
      return false;
   YuvPlane planes[3];
   for (U32 i = 0; i < 3; i++)
   {
      planes[i].data = buffer[i].data;
      planes[i].width = buffer[i].width;
      planes[i].height = buffer[i].height;
      planes[i].stride = buffer[i].stride;
   }
   // The shifts say how far chroma is halved. For 640x480 luma, 4:2:0 has 320x240 chroma (1, 1),
   // 4:2:2 has 320x480 (1, 0) and 4:4:4 has full size (0, 0).
   const U32 xShift = mInfo.pixel_fmt == TH_PF_444 ? 0 : 1;
   const U32 yShift = mInfo.pixel_fmt == TH_PF_420 ? 1 : 0;
   return converter.convert(planes, xShift, yShift, mInfo.pic_x, mInfo.pic_y, mInfo.pic_width, mInfo.pic_height,
                            bitmap->getBits(), bitmap->getWidth() * 3);
}

// Counts single values, not sample frames, and writes whole frames only: room for 4097 values in
// stereo gives 2048 frames and returns 4096. Zero means that takeAudioPacket has to supply more.
U32 OggTheoraReader::getPcm(S16* buffer, U32 maxValues)
{
   if (!mVorbisDecoding)
      return 0;
   float** pcm = nullptr;
   const int available = vorbis_synthesis_pcmout(&mVorbisDsp, &pcm);
   const S32 channels = mVorbisInfo.channels;
   if (available <= 0 || channels <= 0)
      return 0;
   const U32 frames = std::min(U32(available), maxValues / U32(channels));
   for (U32 i = 0; i < frames; i++)
   {
      for (S32 c = 0; c < channels; c++)
      {
         S32 value = S32(pcm[c][i] * 32767.0f);
         // Decoded samples can pass 1.0: 1.5 becomes 49150, which would wrap to a negative S16
         // without the limit.
         value = std::max(-32768, std::min(32767, value));
         buffer[i * channels + c] = S16(value);
      }
   }
   // Only the frames copied are marked as read; the rest is returned by the next call.
   vorbis_synthesis_read(&mVorbisDsp, int(frames));
   return frames * U32(channels);
}

// Uses only packets already queued and reads no page, so false means that readPage has to bring
// more. A packet that fails to decode still returns true, though it adds no samples.
bool OggTheoraReader::takeAudioPacket()
{
   if (!mVorbisDecoding)
      return false;
   ogg_packet packet;
   for (;;)
   {
      const int result = ogg_stream_packetout(&mVorbisStream, &packet);
      if (result == 0)
         return false;
      if (result < 0)
         continue;
      if (vorbis_synthesis(&mVorbisBlock, &packet) == 0)
         vorbis_synthesis_blockin(&mVorbisDsp, &mVorbisBlock);
      return true;
   }
}

void OggTheoraReader::discardAudio()
{
   if (!mVorbisDecoding)
      return;
   // Samples are drained before each new packet because libvorbis refuses a block while decoded
   // samples are unread. The loop ends once the queued packets are used up and their sound is
   // gone.
   do
   {
      float** pcm = nullptr;
      const int available = vorbis_synthesis_pcmout(&mVorbisDsp, &pcm);
      if (available > 0)
         vorbis_synthesis_read(&mVorbisDsp, available);
   } while (takeAudioPacket());
}

bool OggTheoraReader::restart(U32 position)
{
   if (!mOpen)
      return false;
   // The resets drop buffered data but keep the serial numbers, so queuePage still recognises both
   // streams.
   ogg_sync_reset(&mSync);
   ogg_stream_reset(&mTheoraStream);
   if (mHasAudio)
      ogg_stream_reset(&mVorbisStream);
   if (mVorbisDecoding)
      vorbis_synthesis_restart(&mVorbisDsp);
   // A fresh decoder holds no pictures from the old place. If it cannot be allocated the old one
   // stays in use, together with its last picture.
   th_dec_ctx* fresh = th_decode_alloc(&mInfo, mSetup);
   if (fresh)
   {
      th_decode_free(mDecoder);
      mDecoder = fresh;
      mHaveFrame = false;
   }
   mWaitForKeyFrame = true;
   // nextPage adds the consumed bytes to this base, so page positions remain offsets in the whole
   // stream after a seek.
   mSyncBase = position;
   mSyncConsumed = 0;
   // Only at the data start is the next frame known to be 0; elsewhere the number stays unknown
   // until a granule position gives it.
   mNextFrame = position == mDataStart ? 0 : -1;
   mLastKeyFrame = 0;
   return mStream->setPosition(position);
}
