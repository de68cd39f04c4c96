// vorbisDecoder.h -- Ogg Vorbis decoding through vorbisfile over an engine Stream, for whole buffers and streams.
#pragma once

#include "platform/types.h"

class Stream;
struct OggVorbis_File;

/// Decodes an Ogg Vorbis stream into 16-bit little-endian signed PCM,
/// channels interleaved.  vorbisfile reads the engine stream through our
/// callbacks; the stream is not owned and must outlive the decoder (or its
/// `close`).  Main thread only: nothing here is shared, but vorbisfile is not
/// safe for two threads on one decoder.
class VorbisDecoder
{
public:
   VorbisDecoder();
   ~VorbisDecoder();
   VorbisDecoder(const VorbisDecoder&) = delete;
   VorbisDecoder& operator=(const VorbisDecoder&) = delete;

   /// Opens the Vorbis headers at the stream's current position; false when
   /// they cannot be read (the decoder is then closed).
   bool open(Stream* stream);
   /// Releases vorbisfile's state; nothing when closed.
   void close();
   bool isOpen() const { return mOpen; }

   /// Of the first logical stream; 0 when closed.
   U32 getChannels() const { return mChannels; }
   U32 getSampleRate() const { return mSampleRate; }

   /// Decodes into buffer until size bytes are in or the data ends, in calls
   /// of at most 4096 bytes; a hole in the data is skipped.  Returns the bytes
   /// written; 0 only at the end of data or on a decoding error.
   U32 read(void* buffer, U32 size);

   /// Sample frames of the whole file, -1 when unknown (a stream without positioning).
   S64 getTotalFrames();
   /// Sample frames decoded so far; 0 when closed.
   S64 getFramePosition();
   /// Seconds of the whole file / played so far; 0 when closed or unknown.
   F64 getTotalTime();
   F64 getTime();

   /// True when the stream supports seeking (so do rewinds and time seeks).
   bool isSeekable();
   /// Back to the first sample; false when the stream cannot seek.
   bool rewind();
   /// To the given second (the caller keeps it inside the file); false on failure.
   bool seekTime(F64 seconds);

private:
   OggVorbis_File* mFile;   ///< owned; valid while mOpen
   Stream* mStream;         ///< not owned
   bool mOpen;
   U32 mChannels;
   U32 mSampleRate;
};
