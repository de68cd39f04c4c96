// theoraTexture.h -- plays an Ogg Theora movie (with its Vorbis sound) into a texture, decoding on its own thread.
#pragma once

#include "audio/audio.h"
#include "platform/types.h"
#include "movie/audioTimeQueue.h"
#include "movie/oggTheoraReader.h"
#include "movie/theoraSeekTable.h"
#include "movie/yuvToRgb.h"

#include <atomic>

class GBitmap;
class Mutex;
class OggMixedStreamSource;
class Stream;
class Thread;
class TextureHandle;

/// A movie texture.  Life: empty -> setFile (file open, headers parsed,
/// texture ready) -> play (decode thread running) -> the thread ends on
/// stopThread, destroy, or when a movie that does not loop has ended ->
/// setFile again (the texture may be kept) or the destructor.
///
/// Threads: the decode thread owns the reader, fills the sound buffers,
/// plays and stops its sound and converts frames into the bitmap; the main
/// thread calls everything public.  The bitmap is written and uploaded under
/// one lock; the sound clock lives in the audio time queue under its lock;
/// the other shared fields are atomics.  stopThread and destroy always end
/// the thread before any decoder state is freed.
///
/// The clock: with sound, the seconds of the movie's sound OpenAL has played
/// (buffers it finished plus its place in the current one; a paused or
/// starved source holds the clock); once the sound track has ended and played
/// out, or the sound is lost (sound system closed), it goes on in real time.  A seek drops the sound queued for the old
/// place and the clock holds at the target until the new place's sound plays;
/// at a wrap the end of the track plays out first.  Without sound (none in the file, or no
/// sound device), the time since the start (moved by seeks).  Frames wait for
/// the clock; late frames are decoded but not shown, for at most one second
/// of clock time.
class TheoraTexture
{
public:
   TheoraTexture();
   ~TheoraTexture();
   TheoraTexture(const TheoraTexture&) = delete;
   TheoraTexture& operator=(const TheoraTexture&) = delete;

   /// Opens a movie through the resource manager.  keepTexture keeps the
   /// current texture when the new movie has the same size; soundDesc (may be
   /// null: full volume, streaming, channel 1) plays the sound track; with
   /// saveSeek the frames' positions are recorded and written to seekFile
   /// when the decoder is destroyed, else a named seekFile is loaded for
   /// seeks (a missing one only prints).  False, with a message and the
   /// texture not ready, on any failure.  With play the decode thread starts.
   bool setFile(const char* path, bool play = true, bool keepTexture = false,
                const AudioDescriptionData* soundDesc = nullptr, const char* seekFile = nullptr,
                bool saveSeek = false);
   /// Starts the decode thread when ready and not playing (a movie that has
   /// ended starts again from its beginning).  True when a thread exists.
   bool play();
   /// Ends the decode thread and waits for it.
   void stopThread();
   /// Asks the decode thread to move (negative values become 0); applied on
   /// its next pass.
   void seekToTime(F64 seconds);
   void seekToFrame(S32 frame);
   /// The clock in seconds (see the class comment).
   F64 getCurrentTime();
   /// True while the clock follows the movie's sound (a sound track with a
   /// sound playing it); false on the tick clock.
   bool usesSoundClock() const { return mHasAudio && mSoundHandle.load() != NULL_AUDIOHANDLE; }
   /// Uploads the bitmap to its GL texture again.
   void refreshTexture();
   /// Tears the decoder down; keepTexture keeps the texture (and ready).
   void destroy(bool keepTexture);

   // ---- State for the GUI control and tests --------------------------------------

   bool isReady() const { return mReady; }
   bool isPlaying() const { return mPlaying.load(); }
   bool hasAudio() const { return mHasAudio; }
   /// True once the movie has wrapped around.
   bool hasEndReached() const { return mEndReached.load(); }
   bool isLooping() const { return mLooping.load(); }
   void setLooping(bool looping) { mLooping.store(looping); }
   /// Frame numbers: the one converted last, its key frame; -1 before any.
   S32 getCurrentFrame() const { return mCurrentFrame.load(); }
   S32 getLastKeyFrame() const { return mLastKeyFrame.load(); }
   F64 getCurrentFrameTime() const { return mCurrentFrameTime.load(); }
   /// Frames converted into the bitmap since setFile, and the number of the
   /// frame the bitmap holds (-1 before any).
   U32 getFramesShown() const { return mFramesShown.load(); }
   S32 getShownFrame() const { return mShownFrame.load(); }
   /// The frame the last seek landed on; -1 before any, or when the file ended first.
   S32 getSeekLandedFrame() const { return mSeekLanded.load(); }
   /// The picture's size inside the texture (its top-left corner).
   U32 getFrameWidth() const;
   U32 getFrameHeight() const;
   TextureHandle* getTexture() const { return mTexture; }
   AudioHandle getSoundHandle() const { return mSoundHandle; }
   const TheoraSeekTable& getSeekTable() const { return mSeekTable; }
   AudioTimeQueue& getAudioTimeQueue() { return mAudioTimes; }
   /// Copies the bitmap's pixels under the bitmap lock; false without one.
   bool copyBitmap(GBitmap& out);

private:
   static void decodeThreadEntry(void* texture);
   /// The decode thread's body.
   void decodeThread();
   /// Decodes Theora packets up to the next frame to show; false when the
   /// video has ended (a looping movie wraps instead).
   bool nextFrame(F64 lastClock, F64& frameTime, bool& newFrame, bool& wrapped);
   /// Notes a decoded packet's frame; true when it is a new frame.
   bool noteFrame(const TheoraFrameInfo& info);
   /// Fills free sound buffers; false when the sound track has ended.
   bool decodeAudio();
   bool queuePcm(const S16* pcm, U32 count);
   /// Moves the decoder to the target and decodes up to it; false when the
   /// file ended first.  flushSound drops the sound queued for the old place
   /// (a seek); without it that sound plays out (a wrap: the end of the track).
   bool applySeek(F64 target, bool byFrame, bool flushSound, bool& newFrame);
   void convertFrame();

   bool createSoundSource(const AudioDescriptionData* soundDesc);
   /// The stream source's report of a buffer it took off the queue after playing.
   static void soundBufferPlayed(void* texture, U32 buffer);
   /// The movie's stream source while its sound exists; call under AudioLock.
   OggMixedStreamSource* soundSource() const;
   void stopSound();
   /// Places the sound clock (start, seeks); the sound queued now no longer
   /// counts and the sound track plays again (decode thread).
   void restartSoundClock(F64 seconds);
   void destroyTexture();
   void releaseTexture();

   Thread* mThread = nullptr;
   std::atomic<bool> mStopRequested{false};

   OggTheoraReader mReader;
   Stream* mFile = nullptr;
   StringTableEntry mSeekFile = nullptr;
   bool mSaveSeek = false;

   bool mHasAudio = false;
   AudioDescriptionData mSoundDesc;
   std::atomic<AudioHandle> mSoundHandle{NULL_AUDIOHANDLE};

   bool mReady = false;
   std::atomic<bool> mLooping{true};
   std::atomic<bool> mPlaying{false};
   std::atomic<bool> mEndReached{false};
   bool mAtEnd = false;                 ///< the last run ended with the movie

   std::atomic<F64> mCurrentFrameTime{-1.0};
   std::atomic<S32> mCurrentFrame{-1};
   std::atomic<S32> mLastKeyFrame{-1};
   std::atomic<S32> mPreviousFrame{-1};
   std::atomic<U32> mFramesShown{0};
   std::atomic<S32> mShownFrame{-1};
   std::atomic<S32> mSeekLanded{-1};
   U32 mFramesSinceWrap = 0;

   /// The decode thread read the whole sound track (until a wrap or seek).
   std::atomic<bool> mSoundTrackEnded{false};
   /// Under the sound lock: the sound clock last read while the sound was
   /// heard; once it is not heard (played out, or gone), the clock then and
   /// the tick that was seen (0 = heard).
   F64 mHeardClock = 0.0;
   F64 mSilentClock = 0.0;
   U32 mSilentSince = 0;
   S32 mSoundRate = 1;

   std::atomic<U32> mStartTick{0};
   F64 mLastClockTime = -1.0;
   U32 mDataStart = 0;

   /// Written by the main thread, taken by the decode thread: the target is
   /// stored last, so a target seen always comes with its own by-frame flag.
   std::atomic<bool> mSeekByFrame{false};
   std::atomic<F64> mPendingSeek{-1.0};

   AudioTimeQueue mAudioTimes;
   TheoraSeekTable mSeekTable;

   YuvToRgb mConverter;
   GBitmap* mBitmap = nullptr;          ///< owned by the texture manager through mTexture
   TextureHandle* mTexture = nullptr;
   Mutex* mBitmapMutex;
};
