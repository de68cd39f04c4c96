// theoraTexture.cpp -- the movie texture: file set-up, the decode thread with its clock, seeks, sound feeding and seek files.
#include "movie/theoraTexture.h"

#include "audio/audioLock.h"
#include "audio/oggMixedStreamSource.h"
#include "console/consoleOutput.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/mutex.h"
#include "platform/platformTime.h"
#include "platform/thread.h"
#include "platform/openALBinding.h"

#include <algorithm>
#include <cstring>

namespace
{
   /// 16-bit values per sound buffer.
   constexpr U32 PcmValues = 4096;
   /// The thread waits for a frame in 1 ms steps, at most this many.
   constexpr U32 MaxWaitSteps = 100;
   /// A seek starts reading this far before the page of its key frame.
   constexpr U32 SeekBackBytes = 4096;
}

// Plays a movie by running the reader, the sound feeding and the picture conversion on one decode
// thread. setFile opens the stream, the sound and the bitmap, and play launches the thread. A pass
// of decodeThread either serves a waiting seek or takes the next frame and fills free sound
// buffers, then waits for the clock and converts the picture into the shared bitmap. The bitmap's
// pixels are reached under its mutex, while seek requests and status values cross between the
// threads as atomics. The thread has to end before the main thread tears down the reader, the file
// or the sound, so destroy stops it first.
TheoraTexture::TheoraTexture() : mBitmapMutex(Mutex::create())
{
}

TheoraTexture::~TheoraTexture()
{
   destroy(false);
   // Deleted last, because destroy still locks it in releaseTexture.
   delete mBitmapMutex;
}

U32 TheoraTexture::getFrameWidth() const
{
   return mReady ? mReader.getInfo().pic_width : 0;
}

U32 TheoraTexture::getFrameHeight() const
{
   return mReady ? mReader.getInfo().pic_height : 0;
}

// ---- Set-up and tear-down ------------------------------------------------------------

bool TheoraTexture::setFile(const char* path, bool play, bool keepTexture, const AudioDescriptionData* soundDesc,
                            const char* seekFile, bool saveSeek)
{
   if (mPlaying.load() || mThread)
      stopThread();
   // Has to run before the seek settings below change: destroy writes a recorded table under the
   // previous movie's seek file name. With keepTexture, mReady stays true, which the size check
   // further down uses.
   if (mReady || mFile)
      destroy(keepTexture);

   mSaveSeek = saveSeek;
   mSeekFile = seekFile && *seekFile ? StringTable::insert(seekFile) : nullptr;
   mAudioTimes.clear();
   mSeekTable.clear();

   ResourceManager* manager = ResourceManager::get();
   mFile = manager && path && *path ? manager->openStreamByName(path) : nullptr;
   if (!mFile)
   {
      Con::errorf("TheoraTexture::setFile - Theora file '%s' not found.", path ? path : "");
      destroy(false);
      return false;
   }

   // While recording, the seek file is the output of destroyTexture, so it is not read here. A
   // failed load leaves the table empty, and seeks then decode forward from the data start.
   if (!mSaveSeek && mSeekFile)
   {
      Stream* seekStream = manager->openStreamByName(mSeekFile);
      const bool loaded = seekStream && mSeekTable.load(*seekStream);
      if (seekStream)
         manager->closeStream(seekStream);
      if (!loaded)
         Con::errorf("TheoraTexture::setFile - Failed to load seek file: %s", mSeekFile);
   }

   Con::printf("TheoraTexture - Loading file '%s'", path);
   if (!mReader.open(mFile))
   {
      Con::errorf("TheoraTexture::setFile - Failed to parse Ogg headers");
      destroy(false);
      return false;
   }

   const th_info& info = mReader.getInfo();
   Con::printf("   Ogg logical stream %x is Theora %dx%d %.02f fps video", mReader.getTheoraSerial(),
               S32(info.frame_width), S32(info.frame_height), F64(info.fps_numerator) / F64(info.fps_denominator));
   Con::printf("      - Frame content is %dx%d with offset (%d,%d).", S32(info.pic_width), S32(info.pic_height),
               S32(info.pic_x), S32(info.pic_y));

   mHasAudio = mReader.hasAudio();
   if (mHasAudio)
   {
      Con::printf("   Ogg logical stream %x is Vorbis %d channel %d Hz audio.", mReader.getVorbisSerial(),
                  mReader.getChannels(), mReader.getRate());
      // Losing the sound is not fatal: with mHasAudio false the movie runs on the tick clock.
      if (!createSoundSource(soundDesc))
      {
         mReader.dropAudio();
         mHasAudio = false;
      }
   }

   // The larger of the coded and the visible size, since convertFrame needs room for at least the
   // picture. A 1920x1088 coded frame with a 1920x1080 picture gets 1088 rows.
   const U32 width = std::max(info.frame_width, info.pic_width);
   const U32 height = std::max(info.frame_height, info.pic_height);
   // The old texture is reused only when the caller asked for it, it survived destroy, and both
   // sides match exactly; otherwise a new one replaces it.
   if (!mReady || !keepTexture || !mBitmap || mBitmap->getWidth() != width || mBitmap->getHeight() != height)
   {
      releaseTexture();
      GBitmap* bitmap = new GBitmap();
      if (!bitmap->allocateBitmap(width, height, false, GBitmap::RGB))
      {
         delete bitmap;
         bitmap = nullptr;
      }
      else
         std::memset(bitmap->getBits(), 0, bitmap->getByteSize());
      TextureHandle* texture = bitmap ? new TextureHandle(nullptr, bitmap, false) : nullptr;
      if (!texture || texture->isNull())
      {
         // The manager did not take the bitmap: it is still ours.
         delete texture;
         delete bitmap;
         Con::errorf("TheoraTexture::setFile - Could not make a %ux%u texture for '%s'.", width, height, path);
         destroy(false);
         return false;
      }
      MutexLock lock(mBitmapMutex);
      mTexture = texture;
      mBitmap = bitmap;
   }
   // The state below is reset before play launches the thread, which writes most of these fields
   // itself. Here -1 stands for no frame, no landing and no waiting seek.
   mReady = true;
   mDataStart = mReader.getDataStart();
   mAtEnd = false;
   mEndReached.store(false);
   mCurrentFrame.store(-1);
   mPreviousFrame.store(-1);
   mLastKeyFrame.store(-1);
   mCurrentFrameTime.store(-1.0);
   mFramesShown.store(0);
   mShownFrame.store(-1);
   mSeekLanded.store(-1);
   mPendingSeek.store(-1.0);

   if (play)
      this->play();
   return true;
}

bool TheoraTexture::createSoundSource(const AudioDescriptionData* soundDesc)
{
   mAudioTimes.clear();
   AudioDescriptionData desc;
   if (soundDesc)
      desc = *soundDesc;
   else
   {
      desc.isStreaming = true;
      desc.type = 1;
   }
   // Kept so that play can make the source again after a finished run has stopped its sound.
   mSoundDesc = desc;
   mSoundHandle = alxCreateSource(&desc, "oggMixedStream", nullptr, nullptr);
   if (mSoundHandle == NULL_AUDIOHANDLE)
   {
      Con::errorf("Could not alxCreateSource for oggMixedStream.\n");
      return false;
   }
   AudioLock lock;
   OggMixedStreamSource* source = soundSource();
   if (!source)
   {
      alxStop(mSoundHandle);
      mSoundHandle = NULL_AUDIOHANDLE;
      Con::errorf("Could not find oggMixedStreamSource ptr.");
      return false;
   }
   source->setPlayedCallback(soundBufferPlayed, this);
   // At least 1, because getCurrentTime divides the sample offset by it.
   mSoundRate = std::max(mReader.getRate(), 1);
   return true;
}

void TheoraTexture::soundBufferPlayed(void* texture, U32 buffer)
{
   static_cast<TheoraTexture*>(texture)->mAudioTimes.played(buffer);
}

OggMixedStreamSource* TheoraTexture::soundSource() const
{
   // The cast gives null when the handle's source is of another kind or no longer exists, so
   // callers have to test the result.
   return mSoundHandle ? dynamic_cast<OggMixedStreamSource*>(alxGetStreamSource(mSoundHandle)) : nullptr;
}

void TheoraTexture::stopSound()
{
   if (mSoundHandle)
      alxStop(mSoundHandle);
   // Clearing the handle also makes usesSoundClock false, which moves getCurrentTime to the tick
   // clock.
   mSoundHandle = NULL_AUDIOHANDLE;
   mAudioTimes.clear();
}

void TheoraTexture::releaseTexture()
{
   // Both pointers are cleared under the same lock that convertFrame, copyBitmap and
   // refreshTexture take, so those find either a whole texture or null.
   MutexLock lock(mBitmapMutex);
   if (mTexture)
   {
      if (TextureManager::isCreated())
         mTexture->release();
      delete mTexture;
   }
   mTexture = nullptr;
   mBitmap = nullptr;
}

void TheoraTexture::destroy(bool keepTexture)
{
   // The thread uses the reader, the file and the sound source, so it has to be gone before the
   // steps below. The reader is then closed before the stream it reads from.
   stopThread();
   delete mThread;
   mThread = nullptr;
   stopSound();
   if (mHasAudio)
   {
      mReader.dropAudio();
      mHasAudio = false;
      mAudioTimes.clear();
   }
   if (mReady)
   {
      mReader.close();
      destroyTexture();
      if (!keepTexture)
         releaseTexture();
   }
   else
      mReader.close();
   if (mFile)
   {
      if (ResourceManager* manager = ResourceManager::get())
         manager->closeStream(mFile);
      else
         delete mFile;
   }
   mFile = nullptr;
   if (!keepTexture)
   {
      mReady = false;
      releaseTexture();
   }
}

// Despite its name this releases no texture: it writes the recorded seek table, and does nothing
// unless the movie was opened with saveSeek. A failure is only printed, so the teardown goes on.
void TheoraTexture::destroyTexture()
{
   if (!mSaveSeek)
      return;
   if (!mSeekFile || !*mSeekFile)
   {
      Con::errorf("TheoraTexture::destroyTexture - flagged to save seek data but no seek file specified!");
      return;
   }
   FileStream stream;
   ResourceManager* manager = ResourceManager::get();
   bool saved = manager && manager->openForWrite(stream, mSeekFile, FileStream::Write);
   saved = saved && stream.finish(mSeekTable.save(stream));
   if (!saved)
      Con::errorf("TheoraTexture::destroyTexture - failed to save seek data to file: %s", mSeekFile);
}

// ---- Playing ---------------------------------------------------------------------------

bool TheoraTexture::play()
{
   if (!mReady || !mReader.isOpen())
      return false;
   if (mPlaying.load() && mThread)
      return true;
   if (mThread)
   {
      // The previous run ended by itself; its thread has returned or is about to.
      delete mThread;
      mThread = nullptr;
   }
   // The last run read to the end of the data, so without this restart the reader would have no
   // packets left to give.
   if (mAtEnd)
   {
      mReader.restart(mDataStart);
      mAtEnd = false;
   }
   // The decode thread stops its sound when it returns, so a second run needs a new source.
   if (mHasAudio && !mSoundHandle && !createSoundSource(&mSoundDesc))
   {
      mReader.dropAudio();
      mHasAudio = false;
   }
   // Both flags are set before the launch, because the thread tests them at once and would return
   // if mPlaying were still false.
   mStopRequested.store(false);
   mPlaying.store(true);
   mThread = new Thread(decodeThreadEntry, this, false);
   if (!mThread->launch())
   {
      Con::errorf("TheoraTexture::play - could not start the decode thread.");
      delete mThread;
      mThread = nullptr;
      mPlaying.store(false);
      return false;
   }
   return true;
}

void TheoraTexture::stopThread()
{
   mPlaying.store(false);
   mStopRequested.store(true);
   delete mThread;   // sets the thread's stop flag and waits for its end
   mThread = nullptr;
}

void TheoraTexture::seekToTime(F64 seconds)
{
   mSeekByFrame.store(false);
   // Negative requests are clamped because a negative pending value means that no seek is waiting.
   mPendingSeek.store(seconds < 0.0 ? 0.0 : seconds);
}

void TheoraTexture::seekToFrame(S32 frame)
{
   mSeekByFrame.store(true);
   mPendingSeek.store(frame < 0 ? 0.0 : F64(frame));
}

// With a sound handle, the clock is the movie time at the source's place in its queue. An offset
// of 22050 at 44100 Hz, for example, lies half a second into the buffers still queued. When the
// track has ended and played out, or the source is gone, the clock continues in real time from the
// last heard value. Without a handle it is the time since mStartTick.
F64 TheoraTexture::getCurrentTime()
{
   if (usesSoundClock())
   {
      using namespace OpenALBinding;
      // Under the sound lock the source's queue, its place in it and the
      // buffers the stream source reports as played all agree.
      AudioLock lock;
      const OggMixedStreamSource* source = soundSource();
      // Without a source (the sound system closed, or the sound lost its
      // slot) nothing plays: like a finished track, the clock runs on.
      if (source && source->mSource)
      {
         ALint state = AL_STOPPED;
         ALint offset = 0;
         alGetSourcei(source->mSource, AL_SOURCE_STATE, &state);
         // Sample frames from the start of the buffers still queued.
         if (state == AL_PLAYING || state == AL_PAUSED)
            alGetSourcei(source->mSource, AL_SAMPLE_OFFSET, &offset);
         // A stopped source has played its whole queue; unless the track
         // has ended the decoder is late and the clock waits for its sound.
         mHeardClock = state == AL_STOPPED ? mAudioTimes.clockAt(1e300)
                                           : mAudioTimes.clockAt(F64(std::max(offset, 0)) / F64(mSoundRate));
         // While the source plays, is paused, or is stopped with more sound to come, the sound
         // still rules the clock, so the real-time count is reset.
         if (state != AL_STOPPED || !mSoundTrackEnded.load())
         {
            mSilentSince = 0;
            return mHeardClock;
         }
      }
      const U32 now = Platform::systemMilliseconds();
      if (mSilentSince == 0)
      {
         // A tick of 0 is stored as 1, since 0 means the sound is still heard.
         mSilentSince = now ? now : 1;
         mSilentClock = mHeardClock;
      }
      // If the last heard clock was 12.0 and 1500 ms have passed since, this gives 13.5. The
      // unsigned difference stays right when the tick counter wraps.
      return mSilentClock + F64(now - mSilentSince) / 1000.0;
   }
   return F64(Platform::systemMilliseconds() - mStartTick.load()) / 1000.0;
}

void TheoraTexture::restartSoundClock(F64 seconds)
{
   AudioLock lock;
   // The queue's clock and the silence fields change under one lock, so getCurrentTime cannot mix
   // the old place with the new one.
   mAudioTimes.restart(seconds);
   mHeardClock = seconds;
   mSilentSince = 0;
   mSoundTrackEnded.store(false);
}

void TheoraTexture::refreshTexture()
{
   MutexLock lock(mBitmapMutex);
   if (mTexture && mTexture->getTextureObject())
      TextureManager::downloadTexture(mTexture->getTextureObject());
}

bool TheoraTexture::copyBitmap(GBitmap& out)
{
   MutexLock lock(mBitmapMutex);
   if (!mBitmap || !out.allocateBitmap(mBitmap->getWidth(), mBitmap->getHeight(), false, mBitmap->getFormat()))
      return false;
   std::memcpy(out.getBits(), mBitmap->getBits(), mBitmap->getSurfaceSize(0));
   return true;
}

// ---- The decode thread ----------------------------------------------------------------

void TheoraTexture::decodeThreadEntry(void* texture)
{
   static_cast<TheoraTexture*>(texture)->decodeThread();
}

void TheoraTexture::decodeThread()
{
   F64 frameTime = 0.0;
   mLastClockTime = 0.0;
   restartSoundClock(0.0);
   bool videoGoing = true;
   bool audioGoing = mHasAudio;
   bool soundStarted = false;
   mFramesSinceWrap = 0;
   mStartTick.store(Platform::systemMilliseconds());

   while (mPlaying.load() && !mStopRequested.load())
   {
      bool newFrame = false;
      // The exchange takes the request and clears it in one step, so it is served once. While
      // positions are being recorded, seeks are not taken.
      const F64 seek = mSaveSeek ? -1.0 : mPendingSeek.exchange(-1.0);
      if (seek >= 0.0)
      {
         videoGoing = applySeek(seek, mSeekByFrame.load(), true, newFrame);
         audioGoing = mHasAudio;
         // After a landing this is the landed frame's time, so the wait below has nothing to wait
         // for.
         frameTime = mAudioTimes.getClock();
      }
      else
      {
         bool wrapped = false;
         if (videoGoing)
            videoGoing = nextFrame(mLastClockTime, frameTime, newFrame, wrapped);
         // A wrap moved the file back to the start: the sound track starts again too.
         if (wrapped)
            audioGoing = mHasAudio;
         if (audioGoing)
         {
            audioGoing = decodeAudio();
            if (!audioGoing)
               mSoundTrackEnded.store(true);
         }
      }
      mCurrentFrameTime.store(frameTime);
      // Either track may end first; the loop goes on until both have.
      if (!videoGoing && !audioGoing)
         break;

      // On a first pass without a seek, decodeAudio has already queued sound by now, so the source
      // does not start empty.
      if (mHasAudio && !soundStarted)
      {
         alxPlay(mSoundHandle);
         soundStarted = true;
      }
      // A frame at 2.04 s with the clock at 2.00 waits about 40 ms. The step limit matters when
      // the clock is held, because the loop can then still get back to look for a seek.
      for (U32 i = 0; i < MaxWaitSteps && frameTime - getCurrentTime() > 0.0 && mPlaying.load() &&
                      !mStopRequested.load();
           i++)
         Platform::sleepMilliseconds(1);
      // Converted only after the wait, so the bitmap keeps the previous picture until this frame
      // is due.
      if (newFrame)
         convertFrame();
      mLastClockTime = getCurrentTime();
   }

   // Tells the next play to move the reader back to the data start.
   if (!mStopRequested.load())
      mAtEnd = true;
   if (soundStarted || mSoundHandle)
      stopSound();
   mPlaying.store(false);
}

bool TheoraTexture::noteFrame(const TheoraFrameInfo& info)
{
   // Updated before the entry below is built, so that a key frame's own entry names itself as its
   // key frame.
   if (info.keyFrame && info.frame >= 0)
      mLastKeyFrame.store(info.frame);
   if (mSaveSeek && info.frame >= 0)
   {
      TheoraSeekEntry entry;
      entry.frame = info.frame;
      entry.keyFrame = mLastKeyFrame.load();
      entry.time = F32(info.time);
      entry.pagePosition = info.pagePosition;
      entry.pageNumber = info.pageNumber;
      entry.granule = info.granule;
      mSeekTable.record(entry);
   }
   // Only a decoded picture with a known, changed number counts as new. Such frames also raise
   // mFramesSinceWrap, which nextFrame checks before it loops.
   if (!info.decoded || info.frame < 0 || info.frame == mCurrentFrame.load())
      return false;
   mPreviousFrame.store(mCurrentFrame.load());
   mCurrentFrame.store(info.frame);
   mFramesSinceWrap++;
   return true;
}

bool TheoraTexture::nextFrame(F64 lastClock, F64& frameTime, bool& newFrame, bool& wrapped)
{
   for (;;)
   {
      if (mStopRequested.load())
         return false;
      TheoraFrameInfo info;
      if (!mReader.nextVideoPacket(info))
      {
         if (!mLooping.load())
            return false;
         // A movie that gave no frame in a whole pass would only spin.
         if (mFramesSinceWrap == 0)
         {
            Con::errorf("TheoraTexture - no video frame could be decoded; the movie stops.");
            return false;
         }
         mFramesSinceWrap = 0;
         wrapped = true;
         mEndReached.store(true);
         if (mHasAudio)
         {
            AudioLock lock;
            if (OggMixedStreamSource* source = soundSource())
               source->unqueueProcessed();
         }
         bool landed = false;
         // Seeks by time without flushing, so the end of the sound track plays out while the first
         // frame is already decoded.
         const bool going = applySeek(0.0, false, false, landed);
         newFrame = newFrame || landed;
         frameTime = mAudioTimes.getClock();
         return going;
      }
      // Right after a restart the number is unknown, so there is no time to compare with the
      // clock.
      if (info.frame < 0)
         continue;
      if (noteFrame(info))
         newFrame = true;
      frameTime = info.time;
      const F64 clock = getCurrentTime();
      // The second test lets a late frame through once a full second of clock time has passed
      // since the last pass, so a slow decoder still shows some pictures.
      if (frameTime >= clock || clock - lastClock >= 1.0)
         return true;
   }
}

// Fills buffers until none is free. True means the track may have more, also when the source is
// missing or a stop was requested; false means no packet and no page is left.
bool TheoraTexture::decodeAudio()
{
   S16 pcm[PcmValues];
   for (;;)
   {
      {
         // The lock covers only this check, so it is not held while packets are decoded.
         AudioLock lock;
         OggMixedStreamSource* source = soundSource();
         if (!source || !source->hasFreeBuffer())
            return true;
      }
      if (mStopRequested.load())
         return true;
      const U32 count = mReader.getPcm(pcm, PcmValues);
      if (count == 0)
      {
         // A page is read only when no sound packet is queued. Video pages met on the way go into
         // their own stream for nextVideoPacket.
         if (!mReader.takeAudioPacket() && !mReader.readPage())
            return false;
         continue;
      }
      if (!queuePcm(pcm, count))
         return true;
   }
}

bool TheoraTexture::queuePcm(const S16* pcm, U32 count)
{
   using namespace OpenALBinding;
   AudioLock lock;
   OggMixedStreamSource* source = soundSource();
   if (!source)
      return false;
   const U32 buffer = source->getFreeBuffer();
   if (!buffer)
      return false;
   // A source that ran dry stops; once the movie's sound has started it goes
   // on.  Playing a stopped source starts its whole queue again, so the
   // buffers it has played leave the queue first.
   ALint state = AL_INITIAL;
   if (source->mSource)
      alGetSourcei(source->mSource, AL_SOURCE_STATE, &state);
   // A source that was never started reports AL_INITIAL and is left for decodeThread to start.
   // Only one that ran dry, or was stopped by applySeek, is played again below.
   if (state == AL_STOPPED)
      source->unqueueProcessed();
   const S32 channels = mReader.getChannels();
   const S32 rate = mReader.getRate();
   // The buffer's length in seconds: 4096 values in stereo at 44100 Hz are 2048 sample frames,
   // about 0.046 s.
   mAudioTimes.push(buffer, F64(count) / F64(channels) / F64(rate));
   // The size is in bytes, two for each 16-bit value.
   alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm, ALsizei(count * 2), rate);
   if (!source->queueBuffer(buffer))
      return false;
   if (state == AL_STOPPED)
      alSourcePlay(source->mSource);
   return true;
}

bool TheoraTexture::applySeek(F64 target, bool byFrame, bool flushSound, bool& newFrame)
{
   U32 position = mDataStart;
   // The limit keeps the conversion to S32 in range. Without an entry, as with an empty table or a
   // target above the last one, decoding starts at the data start.
   const TheoraSeekEntry* entry = byFrame ? mSeekTable.findFrame(S32(std::min(target, 2147483647.0)))
                                          : mSeekTable.findTime(target);
   if (entry)
   {
      // The target becomes the entry found. It is set before entry may switch to the key frame, so
      // reading begins at the key frame but landing still waits for the wanted frame.
      target = byFrame ? F64(entry->frame) : F64(entry->time);
      if (entry->keyFrame != entry->frame)
         if (const TheoraSeekEntry* key = mSeekTable.findExactFrame(entry->keyFrame))
            entry = key;
      // Starts early because a packet can begin on a page before the recorded one. Position 100000
      // becomes 95904, and the result is never before mDataStart, which keeps the reader out of
      // the headers.
      if (entry->pagePosition > S32(SeekBackBytes))
         position = std::max(U32(entry->pagePosition) - SeekBackBytes, mDataStart);
   }

   // The sound queued now no longer moves the clock: the clock holds until
   // the sound of the new place plays.
   restartSoundClock(getCurrentTime());
   if (mHasAudio)
   {
      using namespace OpenALBinding;
      AudioLock lock;
      if (OggMixedStreamSource* source = soundSource())
      {
         // Stopped, the source counts its whole queue as played; the next
         // queued buffer plays it again (queuePcm).
         ALint state = AL_INITIAL;
         // Asked only for a real seek. On a wrap the state stays AL_INITIAL, so the source is not
         // stopped and goes on playing its tail.
         if (flushSound && source->mSource)
            alGetSourcei(source->mSource, AL_SOURCE_STATE, &state);
         if (state == AL_PLAYING || state == AL_PAUSED)
            alSourceStop(source->mSource);
         source->unqueueProcessed();
      }
   }
   mSeekLanded.store(-1);
   if (!mReader.restart(position))
      return false;

   TheoraFrameInfo info;
   while (!mStopRequested.load() && mReader.nextVideoPacket(info))
   {
      // Pages read on the way to the target also bring sound from before it, which would otherwise
      // be heard after the landing.
      mReader.discardAudio();
      if (!info.decoded || info.frame < 0)
         continue;
      if (!(byFrame ? F64(info.frame) >= target : info.time >= target))
         continue;
      // The landed frame is shown even when it is the one shown before.
      noteFrame(info);
      mCurrentFrame.store(info.frame);
      newFrame = true;
      mSeekLanded.store(info.frame);
      // Both clocks are set to the landed frame, so playback goes on from its time whichever clock
      // is in use.
      restartSoundClock(info.time);
      // Without this the jump itself could count as a second of delay in nextFrame.
      mLastClockTime = info.time;
      // Dates the start back by the frame's time: landing at 5.0 s with the tick at 12000 stores
      // 7000, so the tick clock reads 5.0.
      mStartTick.store(Platform::systemMilliseconds() - U32(info.time * 1000.0));
      return true;
   }
   return false;
}

void TheoraTexture::convertFrame()
{
   MutexLock lock(mBitmapMutex);
   if (mBitmap && mReader.convertFrame(mConverter, mBitmap))
   {
      // Changed only after a successful conversion and still under the lock, so a failed one
      // leaves the shown number and the count as they were.
      mShownFrame.store(mCurrentFrame.load());
      mFramesShown.fetch_add(1);
   }
}
