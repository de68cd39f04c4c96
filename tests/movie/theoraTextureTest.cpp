// theoraTextureTest.cpp -- movies played on the decode thread: pacing, sound, looping, seeks, seek files, kept textures and bad input.
#include "audio/oggMixedStreamSource.h"
#include "core/memStream.h"
#include "platform/openALBinding.h"
#include "movie/oggTheoraReader.h"
#include "movie/theoraTexture.h"
#include "videoTestSupport.h"

using namespace videoTest;

namespace
{
   // Plays small Ogg fixtures through a TheoraTexture and checks what the main thread can observe
   // while a separate thread decodes. The usual path is setFile, then the looping flag or a seek,
   // then play, after which a test polls the movie with waitFor until a state appears or a timeout
   // passes. Expected pictures come from Reference, expected messages from the captured console,
   // and timing bounds from the millisecond clock. Waits for a clock value or a seek often also
   // stop when the movie ends, so a later check has to tell success from an early end.
   class TheoraTextureTest : public MovieTest
   {
   protected:
      /// Plays a movie once (not looping) and waits for its thread to end.
      bool playToEnd(TheoraTexture& movie, U32 timeoutMs = 8000)
      {
         // Looping has to be off before play, because a looping movie wraps instead of ending and
         // the wait below would run into its timeout.
         movie.setLooping(false);
         if (!movie.play())
            return false;
         // False here means the timeout passed with the thread still running, so callers assert on
         // the result.
         return waitFor([&] { return !movie.isPlaying(); }, timeoutMs);
      }

      /// Plays the movie with sound once, until its clock has passed 0.15 s.
      void startWithSound(TheoraTexture& movie)
      {
         // With false as second argument the movie does not start by itself, which leaves time to
         // turn looping off first.
         ASSERT_TRUE(movie.setFile(dataPath("movie420.ogv").c_str(), false));
         ASSERT_TRUE(movie.hasAudio());
         movie.setLooping(false);
         ASSERT_TRUE(movie.play());
         // The wait also ends when the movie stops, so a movie that dies early is reported at once
         // by the next assertion rather than after five seconds. An ASSERT in this helper leaves
         // only the helper, which is why callers test HasFatalFailure.
         ASSERT_TRUE(waitFor([&] { return movie.getCurrentTime() > 0.15 || !movie.isPlaying(); }, 5000));
         ASSERT_TRUE(movie.isPlaying());
      }

      std::vector<U8> shownPicture(TheoraTexture& movie)
      {
         // The copied bitmap has the size of the coded frame, for example 48x32; picture() cuts it
         // to the 40x30 corner so that it can be compared byte for byte with Reference::converted.
         GBitmap bitmap;
         EXPECT_TRUE(movie.copyBitmap(bitmap));
         return picture(bitmap);
      }

      /// The file position where a fixture's data pages begin.
      U32 dataStart(const std::string& bytes)
      {
         // The reader uses the stream and the stream uses this buffer, so they are declared in
         // that order and destroyed in reverse.
         std::vector<char> copy(bytes.begin(), bytes.end());
         MemStream stream(U32(copy.size()), copy.data(), true, false);
         OggTheoraReader reader;
         EXPECT_TRUE(reader.open(&stream));
         return reader.getDataStart();
      }
   };
}

TEST_F(TheoraTextureTest, EachLayoutPlaysToItsLastFrameOnTheTickClock)
{
   for (const Layout& layout : Layouts)
   {
      SCOPED_TRACE(layout.name);
      // Without this, messages from the previous layout could satisfy the checks below.
      mConsole.clear();
      const std::string path = dataPath(std::string("video") + layout.name + ".ogv");
      TheoraTexture movie;
      ASSERT_TRUE(movie.setFile(path.c_str(), false));
      EXPECT_TRUE(mConsole.saw("TheoraTexture - Loading file '" + path + "'"));
      // Theora codes whole 16x16 blocks, so the 40x30 picture sits in a 48x32 frame. The texture
      // takes the size of the frame, not of the picture.
      EXPECT_TRUE(sawContaining(" is Theora 48x32 20.00 fps video"));
      EXPECT_TRUE(sawContaining("      - Frame content is 40x30 with offset (0,"));
      EXPECT_FALSE(movie.hasAudio());
      ASSERT_NE(movie.getTexture(), nullptr);
      EXPECT_EQ(movie.getTexture()->getWidth(), 48u);
      EXPECT_EQ(movie.getTexture()->getHeight(), 32u);

      // The start is taken before play, so thread start-up counts as elapsed time and cannot make
      // the run look too short.
      const U32 start = Platform::systemMilliseconds();
      ASSERT_TRUE(playToEnd(movie));
      const U32 elapsed = Platform::systemMilliseconds() - start;
      // Twenty frames at 20 fps: the last one is due at 0.95 s.
      EXPECT_GE(elapsed, 900u);
      // Frames count from 0, so the last of twenty is 19.
      EXPECT_EQ(movie.getShownFrame(), S32(Frames - 1));
      // Late frames may be skipped on a slow machine, so only a small minimum is required; the
      // last frame is still checked exactly.
      EXPECT_GE(movie.getFramesShown(), 2u);
      // Key frames come every 5 frames, at 0, 5, 10 and 15, so 15 is the last one before frame 19.
      EXPECT_EQ(movie.getLastKeyFrame(), 15);
      // The flag tells of a wrap in a looping movie; reaching the end of a single run leaves it
      // unset.
      EXPECT_FALSE(movie.hasEndReached());
      EXPECT_EQ(shownPicture(movie), Reference(layout).converted(Frames - 1));
   }
}

TEST_F(TheoraTextureTest, LoopingMovieWrapsAndKeepsPlaying)
{
   TheoraTexture movie;
   // Left at its default, the second argument starts the movie inside setFile, so no play call is
   // needed.
   ASSERT_TRUE(movie.setFile(dataPath("video420.ogv").c_str()));
   EXPECT_TRUE(movie.isLooping());
   ASSERT_TRUE(movie.isPlaying());
   ASSERT_TRUE(waitFor([&] { return movie.hasEndReached(); }, 5000));
   // After the wrap the early frames come again.
   ASSERT_TRUE(waitFor([&] { return movie.getShownFrame() >= 0 && movie.getShownFrame() < 10; }, 3000));
   EXPECT_TRUE(movie.isPlaying());
   // The state is checked right after the call with no wait, so stopThread may return only once
   // the movie no longer plays.
   movie.stopThread();
   EXPECT_FALSE(movie.isPlaying());
   // Played again after a stop, it goes on.
   ASSERT_TRUE(movie.play());
   EXPECT_TRUE(movie.isPlaying());
}

TEST_F(TheoraTextureTest, SoundTrackPlaysAndDrivesTheClock)
{
   struct Case
   {
      const char* file;
      const char* sound;
   };
   for (const Case& c : {Case{"movie420.ogv", " is Vorbis 1 channel 22050 Hz audio."},
                         Case{"stereo44100.ogv", " is Vorbis 2 channel 44100 Hz audio."}})
   {
      SCOPED_TRACE(c.file);
      mConsole.clear();
      TheoraTexture movie;
      ASSERT_TRUE(movie.setFile(dataPath(c.file).c_str(), false));
      EXPECT_TRUE(sawContaining(c.sound));
      ASSERT_TRUE(movie.hasAudio());
      // The handle is kept in a local because the movie gives up its own at the end, and the old
      // value is needed to check that the source is gone.
      const AudioHandle handle = movie.getSoundHandle();
      ASSERT_NE(handle, NULL_AUDIOHANDLE);
      // The cast yields null for any other kind of stream source, so this checks the type as well
      // as the presence.
      EXPECT_NE(dynamic_cast<OggMixedStreamSource*>(alxGetStreamSource(handle)), nullptr);
      EXPECT_TRUE(movie.usesSoundClock());

      movie.setLooping(false);
      const U32 start = Platform::systemMilliseconds();
      ASSERT_TRUE(movie.play());
      // The null device plays in real time: the clock follows the sound it
      // has played, read by the main thread while the decode thread feeds it.
      ASSERT_TRUE(waitFor(
         [&] {
            // Checked on each poll: the clock may not lead real time by more than 50 ms. A clock
            // that counted queued sound instead of played sound would break this.
            EXPECT_LE(movie.getCurrentTime(), (Platform::systemMilliseconds() - start) / 1000.0 + 0.05);
            return movie.getCurrentTime() > 0.2 || !movie.isPlaying();
         },
         5000));
      ASSERT_TRUE(alxIsPlaying(handle));
      EXPECT_TRUE(movie.usesSoundClock());
      // Over a 400 ms sleep the clock may advance between 0.25 and 0.55 s, which leaves room for
      // coarse sound buffers and scheduling.
      const F64 before = movie.getCurrentTime();
      Platform::sleepMilliseconds(400);
      EXPECT_NEAR(movie.getCurrentTime() - before, 0.4, 0.15);

      // A paused sound holds the clock (the tick clock would run on); it
      // goes on when the sound does.
      alxPause(handle);
      // Read after the pause, so sound played up to that moment is already counted and the value
      // must then stand still.
      const F64 paused = movie.getCurrentTime();
      Platform::sleepMilliseconds(300);
      EXPECT_NEAR(movie.getCurrentTime(), paused, 1e-6);
      alxUnpause(handle);
      EXPECT_TRUE(waitFor([&] { return movie.getCurrentTime() > paused + 0.1 || !movie.isPlaying(); }, 3000));
      // The wait above also succeeds when the movie ends, so the clock is checked again by itself.
      EXPECT_GT(movie.getCurrentTime(), paused + 0.1);

      ASSERT_TRUE(waitFor([&] { return !movie.isPlaying(); }, 10000));
      EXPECT_EQ(movie.getShownFrame(), S32(Frames - 1));
      // The thread stopped its sound when the movie ended.
      EXPECT_EQ(movie.getSoundHandle(), NULL_AUDIOHANDLE);
      EXPECT_EQ(alxGetStreamSource(handle), nullptr);
      EXPECT_FALSE(movie.usesSoundClock());

      // Played again, it makes its sound again.
      ASSERT_TRUE(movie.play());
      EXPECT_NE(movie.getSoundHandle(), NULL_AUDIOHANDLE);
      movie.stopThread();
   }
}

TEST_F(TheoraTextureTest, LoopingSoundKeepsItsClockOverManyPasses)
{
   // Each pass queues more sound buffers than half the stream source's
   // supply: the played ones must come back after every wrap, and the clock
   // must start again with each pass's sound.
   TheoraTexture movie;
   ASSERT_TRUE(movie.setFile(dataPath("movie420.ogv").c_str()));
   ASSERT_TRUE(movie.hasAudio());
   ASSERT_TRUE(movie.isPlaying());
   // Holds the highest clock value of each finished pass; the pass still running is not included.
   std::vector<F64> passPeaks;
   F64 peak = 0.0;
   F64 last = 0.0;
   waitFor(
      [&] {
         const F64 now = movie.getCurrentTime();
         // Only a fall of more than half a second counts as a wrap, so a small step back is
         // ignored. A fall from 0.95 to 0.02, for example, closes a pass with peak 0.95.
         if (now < last - 0.5)
         {
            passPeaks.push_back(peak);
            peak = 0.0;
         }
         peak = std::max(peak, now);
         last = now;
         return passPeaks.size() >= 3;
      },
      8000);
   // Read before stopThread, since a movie whose thread has ended no longer has a sound to follow.
   EXPECT_TRUE(movie.usesSoundClock());
   movie.stopThread();
   // The result of the wait is not used; a timeout shows up here as too few passes.
   ASSERT_GE(passPeaks.size(), 3u);
   // A pass lasts about one second, so a clock that stuck or restarted midway would leave a peak
   // below 0.8.
   for (const F64 passPeak : passPeaks)
      EXPECT_GT(passPeak, 0.8);
   EXPECT_TRUE(movie.hasEndReached());
}

TEST_F(TheoraTextureTest, SeekWithSoundMovesTheSoundToTheTarget)
{
   TheoraTexture movie;
   startWithSound(movie);
   // A fatal failure inside startWithSound does not end this test, so it has to be asked for here.
   if (HasFatalFailure())
      return;
   // At 20 fps, 0.6 s is frame 12. The seek is made while the thread is decoding and sound is
   // already queued.
   movie.seekToTime(0.6);
   // The landed frame stays at -1 until the seek has found its target.
   ASSERT_TRUE(waitFor([&] { return movie.getSeekLandedFrame() >= 0 || !movie.isPlaying(); }, 5000));
   ASSERT_EQ(movie.getSeekLandedFrame(), 12);
   const U32 landed = Platform::systemMilliseconds();
   // From the target on the clock follows the sound of the new place: it
   // neither jumps by the sound queued before the seek nor waits for it.
   F64 peak = 0.0;
   waitFor(
      [&] {
         // The decode thread may change clocks between two calls, so a sample counts only if the
         // sound clock was in use both before and after it was read.
         const bool before = movie.usesSoundClock();
         const F64 now = movie.getCurrentTime();
         if (before && movie.usesSoundClock())
         {
            // The clock may be at most the target plus the time since landing plus 0.1 s: 100 ms
            // after landing, no more than 0.8.
            EXPECT_LE(now, 0.6 + (Platform::systemMilliseconds() - landed) / 1000.0 + 0.1);
            peak = std::max(peak, now);
         }
         return peak > 0.75 || !movie.isPlaying();
      },
      3000);
   // The wait may also end by timeout or by the movie stopping; this makes sure the clock really
   // moved on from 0.6.
   EXPECT_GT(peak, 0.75);
   movie.stopThread();
}

TEST_F(TheoraTextureTest, PictureGoesOnInRealTimeAfterAShorterSoundTrack)
{
   // The sound ends at 0.4 s, the picture at 1 s: once the sound has played
   // out the clock runs on by itself instead of holding every frame.
   TheoraTexture movie;
   ASSERT_TRUE(movie.setFile(dataPath("shortSound.ogv").c_str(), false));
   ASSERT_TRUE(movie.hasAudio());
   movie.setLooping(false);
   const U32 start = Platform::systemMilliseconds();
   ASSERT_TRUE(movie.play());
   F64 soundClock = 0.0;
   ASSERT_TRUE(waitFor(
      [&] {
         // Times from the tick clock are left out, so a peak above 0.8 shows that the sound clock
         // itself ran on after the sound ended at 0.4 s.
         if (movie.usesSoundClock())
            soundClock = std::max(soundClock, movie.getCurrentTime());
         EXPECT_LE(soundClock, (Platform::systemMilliseconds() - start) / 1000.0 + 0.05);
         return !movie.isPlaying();
      },
      8000));
   EXPECT_GT(soundClock, 0.8);
   EXPECT_EQ(movie.getShownFrame(), S32(Frames - 1));
}

TEST_F(TheoraTextureTest, WithoutASoundDeviceTheMoviePlaysSilentlyOnTheTickClock)
{
   struct Case
   {
      const char* name;
      bool libraryMissing;
   };
   // The first case closes the sound system but leaves the library loaded; the second also makes
   // loading the library fail. Both must end in the same silent playback.
   for (const Case& c : {Case{"sound closed", false}, Case{"OpenAL missing", true}})
   {
      SCOPED_TRACE(c.name);
      alxClose();
      if (c.libraryMissing)
      {
         EXPECT_FALSE(OpenALBinding::load("libopenal-not-installed.so.1"));
      }
      mConsole.clear();
      TheoraTexture movie;
      ASSERT_TRUE(movie.setFile(dataPath("movie420.ogv").c_str(), false));
      // The track is still found and reported from the headers; only creating its source fails.
      // hasAudio therefore tells whether sound can be played, not whether the file contains any.
      EXPECT_TRUE(sawContaining(" is Vorbis 1 channel 22050 Hz audio."));
      EXPECT_TRUE(mConsole.saw("Could not alxCreateSource for oggMixedStream.\n"));
      EXPECT_FALSE(movie.hasAudio());
      EXPECT_EQ(movie.getSoundHandle(), NULL_AUDIOHANDLE);
      EXPECT_FALSE(movie.usesSoundClock());

      const U32 start = Platform::systemMilliseconds();
      movie.setLooping(false);
      ASSERT_TRUE(movie.play());
      ASSERT_TRUE(waitFor([&] { return movie.getCurrentTime() > 0.3 || !movie.isPlaying(); }, 5000));
      EXPECT_GT(movie.getCurrentTime(), 0.3);
      ASSERT_TRUE(waitFor([&] { return !movie.isPlaying(); }, 8000));
      // Twenty frames at 20 fps on the tick clock.
      EXPECT_GE(Platform::systemMilliseconds() - start, 900u);
      EXPECT_EQ(movie.getShownFrame(), S32(Frames - 1));
      EXPECT_EQ(shownPicture(movie), Reference(Layouts[0]).converted(Frames - 1));
      // A seek and a second run work the same without sound.
      movie.seekToFrame(12);
      // The seek was requested while the movie was stopped, so it is carried out once the new run
      // starts.
      ASSERT_TRUE(movie.play());
      ASSERT_TRUE(waitFor([&] { return movie.getSeekLandedFrame() >= 0; }, 5000));
      EXPECT_EQ(movie.getSeekLandedFrame(), 12);
      movie.stopThread();
   }
   // Leaves no half-set binding behind for the tests that follow.
   OpenALBinding::unload();
}

TEST_F(TheoraTextureTest, SoundClosedWhilePlayingLeavesTheClockRunning)
{
   TheoraTexture movie;
   startWithSound(movie);
   if (HasFatalFailure())
      return;
   // startWithSound returns with the clock just past 0.15 s of a movie of about one second, which
   // leaves room for the 0.3 s advance checked below.
   const F64 heard = movie.getCurrentTime();
   alxClose();
   const F64 closed = movie.getCurrentTime();
   EXPECT_LT(closed, heard + 0.1);   // from where the sound was, not past the sound queued
   // The clock runs on in real time while the movie still plays; it does not
   // wait for a sound that will never play.
   bool ranOn = false;
   ASSERT_TRUE(waitFor(
      [&] {
         const F64 now = movie.getCurrentTime();
         // Collected during the wait because it must be seen while the movie still plays; a clock
         // read after the end would prove nothing.
         ranOn = ranOn || (movie.isPlaying() && now > closed + 0.3);
         return !movie.isPlaying();
      },
      8000));
   EXPECT_TRUE(ranOn);
   EXPECT_EQ(movie.getShownFrame(), S32(Frames - 1));
}

TEST_F(TheoraTextureTest, SeeksLandOnTheTargetWithAndWithoutASeekFile)
{
   const std::string seekFile = mTemp / "video420.seek";
   {
      // Record the seek file while playing; it is written when the decoder goes.
      TheoraTexture recorder;
      // The last two arguments name the seek file and ask for it to be saved. The recorder lives
      // in its own block so that its destructor has written the file before it is read.
      ASSERT_TRUE(recorder.setFile(dataPath("video420.ogv").c_str(), false, false, nullptr, seekFile.c_str(), true));
      ASSERT_TRUE(playToEnd(recorder));
      // One entry for each frame, which needs a full run from the first frame to the last.
      ASSERT_EQ(recorder.getSeekTable().size(), Frames);
   }
   const std::string text = readFile(seekFile);
   U32 lines = 0;
   // Counts line ends, stepping over both characters of each pair found; the last line must be
   // terminated too for the count to reach 20.
   for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
      lines++;
   EXPECT_EQ(lines, Frames);
   EXPECT_EQ(text.compare(0, 13, "0 0 0.000000 "), 0) << text.substr(0, 40);
   // Frame 12 depends on key frame 10 and is due at 12 / 20 = 0.6 s, which gives the first three
   // fields of its line.
   EXPECT_NE(text.find("\r\n12 10 0.600000 "), std::string::npos);

   // The target is a frame number when byFrame is set and seconds otherwise; a landed value of -1
   // means that no frame is found.
   struct Case
   {
      const char* seekFile;
      bool byFrame;
      F64 target;
      S32 landed;
   };
   // A negative time lands on frame 0. A time between frames lands on the next one: 0.62 s is 12.4
   // frames, so frame 13. The same frame target is tried with and without a seek file, as both
   // ways must agree.
   const Case cases[] = {
      {seekFile.c_str(), true, 12, 12}, {seekFile.c_str(), false, -5, 0},  {seekFile.c_str(), false, 0.62, 13},
      {nullptr, true, 12, 12},          {nullptr, true, 19, 19},            {nullptr, false, 99, -1},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.seekFile ? "seek file " : "no seek file ") + std::to_string(c.target));
      TheoraTexture movie;
      ASSERT_TRUE(movie.setFile(dataPath("video420.ogv").c_str(), false, false, nullptr, c.seekFile));
      // Looping is off so that a target past the end finishes the movie.
      movie.setLooping(false);
      if (c.byFrame)
         movie.seekToFrame(S32(c.target));
      else
         movie.seekToTime(c.target);
      ASSERT_TRUE(movie.play());
      if (c.landed < 0)
      {
         // Beyond the end: the seek finds no frame and the movie ends.
         ASSERT_TRUE(waitFor([&] { return !movie.isPlaying(); }, 5000));
         EXPECT_EQ(movie.getSeekLandedFrame(), -1);
         continue;
      }
      ASSERT_TRUE(waitFor([&] { return movie.getSeekLandedFrame() >= 0; }, 5000));
      // The landed frame alone would not show a clock left at its old place. For frame 12 the
      // clock must read less than 1.1 s.
      EXPECT_EQ(movie.getSeekLandedFrame(), c.landed);
      // The clock continues from the landed frame's time, not a second past it.
      EXPECT_LT(movie.getCurrentTime(), c.landed / 20.0 + 0.5);
      // Frame 19 is built on the frames since key frame 15, so an exact picture shows that the
      // seek decoded those as well and did not jump straight to the target.
      if (c.landed == S32(Frames - 1))
      {
         ASSERT_TRUE(waitFor([&] { return !movie.isPlaying(); }, 5000));
         EXPECT_EQ(shownPicture(movie), Reference(Layouts[0]).converted(Frames - 1));
      }
      movie.stopThread();
   }
}

TEST_F(TheoraTextureTest, SeekFileProblemsOnlyPrint)
{
   {
      TheoraTexture movie;
      // setFile still returns true: a seek file that cannot be loaded costs only a message, and
      // the movie is ready to play.
      EXPECT_TRUE(movie.setFile(dataPath("video420.ogv").c_str(), false, false, nullptr, "nowhere.seek"));
      EXPECT_TRUE(mConsole.saw("TheoraTexture::setFile - Failed to load seek file: nowhere.seek"));
      EXPECT_TRUE(movie.isReady());
   }
   {
      // An empty seek file exists but holds no entries, and is reported like a missing one.
      const std::string empty = addFile("empty.seek", "");
      TheoraTexture movie;
      mConsole.clear();
      EXPECT_TRUE(movie.setFile(dataPath("video420.ogv").c_str(), false, false, nullptr, empty.c_str()));
      EXPECT_TRUE(mConsole.saw("TheoraTexture::setFile - Failed to load seek file: " + empty));
   }
   {
      TheoraTexture movie;
      // Asking to save without naming a file is accepted here; the complaint comes when the movie
      // is destroyed.
      ASSERT_TRUE(movie.setFile(dataPath("video420.ogv").c_str(), false, false, nullptr, nullptr, true));
      mConsole.clear();
      movie.destroy(false);
      EXPECT_TRUE(
         mConsole.saw("TheoraTexture::destroyTexture - flagged to save seek data but no seek file specified!"));
      EXPECT_FALSE(movie.isReady());
   }
}

TEST_F(TheoraTextureTest, KeptTextureFollowsTheMovieSize)
{
   TheoraTexture movie;
   ASSERT_TRUE(movie.setFile(dataPath("video420.ogv").c_str(), false));
   TextureObject* first = movie.getTexture()->getTextureObject();
   ASSERT_NE(first, nullptr);
   // Counted with one movie texture alive, as the base for the checks below.
   const U32 objects = TextureManager::getObjectCount();

   // The third argument asks to keep the texture. This movie has the same 48x32 frame, so the very
   // same texture object must be reused.
   ASSERT_TRUE(movie.setFile(dataPath("video444.ogv").c_str(), false, true));
   EXPECT_EQ(movie.getTexture()->getTextureObject(), first);

   // A 64x48 frame does not fit the kept texture, so a new one has to replace it.
   ASSERT_TRUE(movie.setFile(dataPath("large.ogv").c_str(), false, true));
   EXPECT_EQ(movie.getTexture()->getWidth(), 64u);
   EXPECT_EQ(movie.getTexture()->getHeight(), 48u);
   // The old texture was released, not leaked.
   EXPECT_EQ(TextureManager::getObjectCount(), objects);

   // Passing false gives the texture up too, so the count drops by one.
   movie.destroy(false);
   EXPECT_EQ(movie.getTexture(), nullptr);
   EXPECT_EQ(TextureManager::getObjectCount(), objects - 1);
}

TEST_F(TheoraTextureTest, BadFilesFailWithAMessage)
{
   const std::string movie = readFile(dataPath("movie420.ogv"));
   struct Case
   {
      const char* name;
      std::string path;
      const char* message;
   };
   // Each message is a printf format. Only the first contains %s; the path passed for the others
   // is an excess argument, which snprintf ignores.
   const Case cases[] = {
      {"missing", mTemp / "none.ogv", "TheoraTexture::setFile - Theora file '%s' not found."},
      {"sound only", dataPath("soundOnly.ogg"), " TheoraTexture::parseHeaders - No theora stream headers found."},
      {"cut in the headers", addFile("cutHeaders.ogv", movie.substr(0, 300)),
       "TheoraTexture::parseHeaders - End of file while searching for codec headers."},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      mConsole.clear();
      TheoraTexture texture;
      // Automatic start is left on here, so this also checks that a failed load starts no thread.
      EXPECT_FALSE(texture.setFile(c.path.c_str()));
      EXPECT_FALSE(texture.isReady());
      EXPECT_FALSE(texture.isPlaying());
      EXPECT_EQ(texture.getTexture(), nullptr);
      char message[512];
      std::snprintf(message, sizeof(message), c.message, c.path.c_str());
      EXPECT_TRUE(mConsole.saw(message));
      // A missing file fails before any header is read, so the second message belongs only to
      // files that could be opened.
      if (std::string(c.name) != "missing")
      {
         EXPECT_TRUE(mConsole.saw("TheoraTexture::setFile - Failed to parse Ogg headers"));
      }
   }
}

TEST_F(TheoraTextureTest, DamagedDataEndsOrLoopsWithoutHanging)
{
   const std::string movie = readFile(dataPath("movie420.ogv"));
   const std::string video = readFile(dataPath("video420.ogv"));
   // Damage begins after the headers, so setFile still succeeds and the fault is met by the decode
   // thread.
   const size_t movieData = dataStart(movie);

   struct Case
   {
      const char* name;
      std::string bytes;
      bool framesExpected;
   };
   // Resealed pages pass the checksum and bring damaged packets to the codecs, where some frames
   // still decode. Without resealing libogg drops the pages, which leaves no frame, just as with
   // headers alone.
   const Case cases[] = {
      {"cut in the middle", movie.substr(0, movieData + (movie.size() - movieData) / 2), true},
      {"damaged packets", damagePages(movie, movieData, true), true},
      {"damaged pages", damagePages(movie, movieData, false), false},
      {"headers only", video.substr(0, dataStart(video)), false},
   };
   for (const Case& c : cases)
   {
      for (bool looping : {false, true})
      {
         SCOPED_TRACE(std::string(c.name) + (looping ? " looping" : " once"));
         mConsole.clear();
         // The case index makes the name, damaged0.ogv to damaged3.ogv; the looping run writes the
         // same file again.
         const std::string path = addFile(std::string("damaged") + std::to_string(&c - cases) + ".ogv", c.bytes);
         TheoraTexture texture;
         ASSERT_TRUE(texture.setFile(path.c_str(), false));
         texture.setLooping(looping);
         ASSERT_TRUE(texture.play());
         // A looping movie with no decodable frame must also stop by itself, or it would wrap
         // forever without showing anything.
         if (!looping || !c.framesExpected)
         {
            // It ends by itself: no hung thread.
            ASSERT_TRUE(waitFor([&] { return !texture.isPlaying(); }, 8000));
            if (!c.framesExpected && looping)
            {
               EXPECT_TRUE(mConsole.saw("TheoraTexture - no video frame could be decoded; the movie stops."));
            }
         }
         else
         {
            // With usable frames a looping movie has to get past the damage and wrap, and it runs
            // until it is stopped by hand.
            ASSERT_TRUE(waitFor([&] { return texture.hasEndReached(); }, 8000));
            texture.stopThread();
            EXPECT_FALSE(texture.isPlaying());
         }
         EXPECT_EQ(texture.getFramesShown() > 0, c.framesExpected);
      }
   }
}
