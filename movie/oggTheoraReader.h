// oggTheoraReader.h -- reads an Ogg file's Theora video and Vorbis sound: pages, codec headers, frames and PCM (libogg, libtheora, libvorbis).
#pragma once

#include "platform/types.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

class GBitmap;
class Stream;
class YuvToRgb;

/// One Theora packet taken out of the stream.
struct TheoraFrameInfo
{
   S32 frame = -1;            ///< frame number; -1 while unknown (just after a restart)
   F64 time = -1.0;           ///< frame / frame rate in seconds; -1 while unknown
   bool keyFrame = false;
   bool decoded = false;      ///< the picture is the decoder's current one
   S64 granule = -1;          ///< granule position of the frame; -1 while unknown
   S32 pagePosition = -1;     ///< file position of the last Ogg page read
   S32 pageNumber = -1;       ///< sequence number of that page
};

/// The reading side of a movie, with no clock and no threads: the texture
/// drives it from its decode thread; the fuzz target drives it directly.
///
/// Life: closed -> open (headers parsed, decoders made) -> packets and PCM ->
/// restart (seeks) -> close.  The stream is the caller's and must outlive
/// the open reader.  Every failure prints one console error and leaves the
/// reader closed; damaged data later on ends the movie early, never crashes.
///
/// Frame numbers come from the granule positions of the pages: from 0 at the
/// start of the data, and after a restart elsewhere from the first packet that
/// ends a page (numbers are unknown, -1, until then).
class OggTheoraReader
{
public:
   /// The largest coded picture accepted, per side (bounds the decoder's memory).
   static constexpr U32 MaxFrameSide = 4096;

   OggTheoraReader();
   ~OggTheoraReader();
   OggTheoraReader(const OggTheoraReader&) = delete;
   OggTheoraReader& operator=(const OggTheoraReader&) = delete;

   /// Parses the headers of the first Theora stream and of the first Vorbis
   /// stream from the stream's start, then makes the decoders.  False, with
   /// the message, when there is no Theora stream, a header is damaged, the
   /// file ends first, or the picture is too large or of an unknown layout.
   /// A Vorbis stream whose decoder cannot start, or with more than two
   /// channels, is dropped with a message and the movie plays without sound.
   bool open(Stream* stream);
   /// Frees every decoder and stream state; the stream is not touched.
   void close();
   bool isOpen() const { return mOpen; }

   // ---- What the headers say --------------------------------------------------

   const th_info& getInfo() const { return mInfo; }
   U32 getTheoraSerial() const { return U32(mTheoraStream.serialno); }
   bool hasAudio() const { return mHasAudio; }
   U32 getVorbisSerial() const { return U32(mVorbisStream.serialno); }
   S32 getChannels() const { return mHasAudio ? mVorbisInfo.channels : 0; }
   S32 getRate() const { return mHasAudio ? S32(mVorbisInfo.rate) : 0; }
   /// Drops the Vorbis stream and its decoder (the sound could not be made).
   void dropAudio();
   /// Seconds of a frame number (its start).
   F64 frameTime(S32 frame) const;
   /// File position of the first page after the headers.
   U32 getDataStart() const { return mDataStart; }

   // ---- Video ------------------------------------------------------------------

   /// Takes the next Theora packet, reading pages as needed, and decodes it
   /// unless a restart is still waiting for its first key frame.  False at
   /// the end of the data.
   bool nextVideoPacket(TheoraFrameInfo& info);
   /// Converts the decoder's current picture into the bitmap's top-left
   /// corner (the bitmap must be RGB and at least the picture's size).  False
   /// when nothing was decoded yet or the sizes do not fit.
   bool convertFrame(const YuvToRgb& converter, GBitmap* bitmap) const;

   // ---- Sound ------------------------------------------------------------------

   /// Decoded PCM as 16-bit values, channels interleaved, at most maxValues
   /// (whole frames); 0 when the decoder has none ready.
   U32 getPcm(S16* buffer, U32 maxValues);
   /// Feeds the next Vorbis packet to the decoder; false when the stream has
   /// none queued (read a page).  Damaged packets are skipped.
   bool takeAudioPacket();
   /// Throws away every PCM value and Vorbis packet already read (seeking).
   void discardAudio();

   // ---- Pages and seeking -------------------------------------------------------

   /// Reads the next page and queues it into its stream (pages of other
   /// streams are dropped); false at the end of the data.
   bool readPage();
   /// Empties the sync state and both streams, restarts the decoders and
   /// moves the file to position; frames are decoded again from the next key
   /// frame.  At the data start frame numbers count from 0 again.  False when
   /// the stream cannot move there.
   bool restart(U32 position);

private:
   /// Reads up to 1024 bytes into the sync state; the count, or -1 when
   /// nothing could be read.
   S32 readData();
   /// The next whole page from the sync state, reading data as needed.
   bool nextPage(ogg_page& page);
   void queuePage(ogg_page& page);
   bool parseHeaders();
   void clearAudio();
   /// The granule position whose frame number is frame (key frame part = key).
   S64 granuleOf(S32 frame, S32 key) const;

   Stream* mStream = nullptr;
   bool mOpen = false;

   ogg_sync_state mSync;
   U32 mSyncBase = 0;        ///< file position of the sync state's first byte
   U32 mSyncConsumed = 0;    ///< bytes the sync state has handed out or skipped

   ogg_stream_state mTheoraStream;
   ogg_stream_state mVorbisStream;
   bool mHasTheora = false;
   bool mHasAudio = false;
   bool mVorbisDecoding = false;   ///< dsp state and block exist

   th_info mInfo;
   th_comment mComment;
   th_setup_info* mSetup = nullptr;
   th_dec_ctx* mDecoder = nullptr;

   vorbis_info mVorbisInfo;
   vorbis_comment mVorbisComment;
   vorbis_dsp_state mVorbisDsp;
   vorbis_block mVorbisBlock;

   U32 mDataStart = 0;
   S32 mPagePosition = -1;
   S32 mPageNumber = -1;
   S32 mNextFrame = 0;       ///< number of the next Theora packet; -1 unknown
   S32 mLastKeyFrame = 0;
   bool mWaitForKeyFrame = true;
   bool mHaveFrame = false;  ///< a picture was decoded since the last restart
   S32 mGranuleBias = 0;     ///< 1 for streams of version 3.2.1 and later
};
