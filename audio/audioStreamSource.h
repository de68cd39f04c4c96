// audioStreamSource.h -- streamed sounds: a queue of OpenAL buffers on the slot's source, refilled as it plays.
#pragma once

#include "audio/audio.h"
#include "platform/types.h"

class Stream;

/// What the sound system keeps of a sound beside its slot: every looping
/// buffered sound and every stream has one, so that a sound culled out of
/// its slot comes back with its own position, pitch and volume.
struct AudioSoundRecord
{
   AudioHandle mHandle = NULL_AUDIOHANDLE;
   AudioDescriptionData mDescription;
   AudioSampleEnvironment* mEnvironment = nullptr;   ///< stored, not applied
   Point3F mPosition = Point3F(0.0f, 0.0f, 0.0f);
   Point3F mDirection = Point3F(0.0f, 1.0f, 0.0f);
   F32 mPitch = 1.0f;
   F32 mScore = 0.0f;       ///< audibility, recomputed by each update
   U32 mCullTime = 0;       ///< Platform::systemMilliseconds when it lost its slot
};

/// A streamed sound.  Life: made by createAudioStreamSource (nothing open)
/// -> initStream (file open, first buffers queued on mSource, ready) ->
/// updateBuffers once per update -> played out (finished), or freeStream when
/// culled and initStream again (from the start) when it gets a slot back.
///
/// Invariant: mSource is the source of the slot the stream holds, or 0; the
/// stream never calls OpenAL on a source once the sound system has taken it
/// away (detachSource), so a source handed to another sound is left alone.
class AudioStreamSource : public AudioSoundRecord
{
public:
   /// The file name is copied; the caller's text may go away.
   explicit AudioStreamSource(const char* fileName);
   virtual ~AudioStreamSource() {}
   AudioStreamSource(const AudioStreamSource&) = delete;
   AudioStreamSource& operator=(const AudioStreamSource&) = delete;

   /// Opens the stream on mSource and queues its first buffers; false (the
   /// sound stays silent) when the file or OpenAL fails.
   virtual bool initStream() = 0;
   /// Refills the buffers OpenAL has played; false on an OpenAL error or once
   /// the stream has played out.
   virtual bool updateBuffers() = 0;
   /// Closes the file and frees the buffers (detaching them from mSource first).
   virtual void freeStream() = 0;
   /// Seconds played / of the whole sound; -1 when the kind cannot tell.
   virtual F32 GetElapsedTime() = 0;
   virtual F32 GetTotalTime() = 0;
   /// Moves a playing or paused stream; true only when it moved.
   virtual bool seekToTime(F32 seconds) { return false; }
   void pauseStream();
   void resumeStream();

   /// True when nothing more will come out: the stream never became ready,
   /// or it has played out its last buffer.  The sound system then frees its slot.
   virtual bool hasPlayedOut() const { return !mReady || mFinished; }

   /// The sound system takes the source away (slot freed or culled).
   void detachSource() { mSource = 0; }

   U32 mSource = 0;              ///< OpenAL source of the slot held, 0 for none
   bool mFinished = false;       ///< a non-looping stream has played out
   bool mReady = false;          ///< initStream succeeded and freeStream has not run since
   StringTableEntry mFileName;   ///< interned copy
};

/// The stream for a file name: "oggMixedStream" (any case) for a movie's
/// sound track, a name ending ".wav" or ".ogg" (any case, more than three
/// characters) for a file stream; null for anything else.  Nothing is opened.
AudioStreamSource* createAudioStreamSource(const char* fileName);

/// The file streams (WAV and Vorbis): 16 buffers of 32 KB each, refilled in
/// queue order from the decoder the subclass provides.
class AudioFileStreamSource : public AudioStreamSource
{
public:
   static constexpr U32 NumBuffers = 16;
   static constexpr U32 BufferSize = 0x8000;

   explicit AudioFileStreamSource(const char* fileName);
   /// Each kind's destructor calls freeStream while its decoder still exists.
   ~AudioFileStreamSource() override;

   bool initStream() override;
   bool updateBuffers() override;
   void freeStream() override;

protected:
   /// Opens the decoder on mFile and sets mFormat, mFrequency, mFrameSize and
   /// mTotalBytes (-1 when unknown); false, with a message, when the file is
   /// not a playable sound.
   virtual bool openDecoder() = 0;
   virtual void closeDecoder() = 0;
   /// Up to size bytes of PCM in mFormat; 0 when the data has ended.
   virtual U32 decode(void* buffer, U32 size) = 0;
   /// Back to the first sample; false when the file cannot go back.
   virtual bool rewindDecoder() = 0;

   /// Decodes the next piece into one buffer; false when nothing came out.
   bool fillBuffer(U32 buffer);
   /// Fills and queues the buffers in order until the data ends (a looping
   /// sound rewinds and goes on until all are queued); only filled buffers
   /// are queued.  False on an OpenAL error.  Used on an empty queue (start
   /// and seeks).
   bool fillQueue();
   /// Rewinds to the start for a looping description.
   void rewind();
   /// Stops the source and takes every buffer off it.
   void detachBuffers();

   U32 mBuffers[NumBuffers] = {};
   Stream* mFile = nullptr;          ///< from the resource manager; null when closed
   bool mStreamOpen = false;
   bool mEndOfData = false;          ///< the last bytes are in a buffer
   S32 mFormat = 0;
   S32 mFrequency = 0;
   U32 mFrameSize = 1;               ///< bytes of one sample frame
   S64 mTotalBytes = -1;             ///< of PCM in the file, -1 when unknown
   S64 mRemainingBytes = 0;          ///< not yet decoded (when the total is known)
   U32 mDrainCount = 0;              ///< buffers queued on the source now
   bool mBuffersGenerated = false;
};
