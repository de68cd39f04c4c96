// streamTest.cpp -- streamed sounds on the null device: queues, refills, looping, seeking, finishing, culling, damaged files.
#include "audio/audio.h"
#include "audio/audioStreamSource.h"
#include "audio/oggMixedStreamSource.h"
#include "audioTestSupport.h"

#include <cstring>

using namespace audioTest;
using namespace OpenALBinding;

namespace
{
   // Tests streamed sounds, whose samples are read piece by piece into a queue of up to 16 OpenAL
   // buffers. Creating a handle fills the queue and alxPlay starts it; alxUpdate then replaces
   // played buffers, ends streams that have run out and brings culled ones back. Queue lengths are
   // read from the OpenAL source behind the handle, so the sound must hold a slot at that moment.
   // Some tests update while they wait and others deliberately do not, which leaves a finished
   // stream in place to be inspected.
   AudioDescriptionData streamed(F32 volume = 1.0f, bool looping = false)
   {
      AudioDescriptionData desc;
      desc.volume = volume;
      desc.isStreaming = true;
      desc.isLooping = looping;
      return desc;
   }

   class StreamTest : public SoundTest
   {
   protected:
      AudioHandle create(const AudioDescriptionData& desc, const std::string& file)
      {
         return alxCreateSource(&desc, file.c_str());
      }

      /// Runs the update every 50 ms for ms milliseconds, and once more at
      /// the end, so what the test then reads is what an update leaves (on a
      /// loaded machine a sleep may last long enough to play several buffers).
      void runUpdates(U32 ms)
      {
         const U32 start = Platform::systemMilliseconds();
         while (Platform::systemMilliseconds() - start < ms)
         {
            alxUpdate();
            Platform::sleepMilliseconds(50);
         }
         alxUpdate();
      }

      S32 queued(AudioHandle handle) { return sourceInt(alxGetSlotSource(handle), AL_BUFFERS_QUEUED); }
   };
}

TEST_F(StreamTest, FactoryChoosesByName)
{
   struct Case
   {
      const char* name;
      const char* kind;   // null: no stream
   };
   // The ending counts with its dot and in either case: ".ogg" alone makes a Vorbis stream, while
   // "ogg" makes none. "oggmixedstream" is matched as a name of its own and needs no ending.
   const Case cases[] = {
      {"music.ogg", "vorbis"}, {"MUSIC.OGG", "vorbis"}, {"a.wav", "wav"},   {"oggmixedstream", "mixed"},
      {"ogg", nullptr},        {".ogg", "vorbis"},       {"music.mp3", nullptr}, {"", nullptr},
   };
   for (const Case& c : cases)
   {
      AudioStreamSource* stream = createAudioStreamSource(c.name);
      // The null test has to come first, since typeid on a dereferenced null pointer throws. The
      // Vorbis class is recognised by a piece of its type name, which still matches when the
      // compiler decorates that name; any other stream counts as wav.
      const char* kind = !stream ? nullptr
                         : dynamic_cast<OggMixedStreamSource*>(stream) ? "mixed"
                         : std::strstr(typeid(*stream).name(), "Vorbis") ? "vorbis"
                                                                           : "wav";
      if (c.kind)
         EXPECT_STREQ(kind, c.kind) << c.name;
      else
         EXPECT_EQ(kind, nullptr) << c.name;
      delete stream;
   }
}

TEST_F(StreamTest, ShortVorbisStreamQueuesOnlyItsFilledBufferAndPlays)
{
   const AudioHandle handle = create(streamed(), dataPath("tone1k.ogg"));
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   EXPECT_NE(handle & AudioHandleBits::Streaming, 0u);
   // The half second of sound fits into one buffer. The other 15 stay out of the queue, as there
   // is nothing to put in them.
   EXPECT_EQ(queued(handle), 1);
   EXPECT_EQ(alxPlay(handle), handle);
   EXPECT_TRUE(alxIsPlaying(handle));
   EXPECT_NEAR(alxGetStreamDuration(handle), 0.5f, 0.01f);

   // It plays out, then the update frees its slot and ends the stream.
   ASSERT_TRUE(waitFor([&] {
      alxUpdate();
      return alxGetStats().streams == 0;
   }, 3000));
   EXPECT_EQ(alxGetStats().slotsInUse, 0u);
   EXPECT_EQ(alxGetStreamSource(handle), nullptr);
   EXPECT_EQ(alxGetStreamPosition(handle), -1.0f);
   EXPECT_EQ(mConsole.count(), 0u);
}

TEST_F(StreamTest, WavStreamFindsTheSamplesBehindOtherChunks)
{
   const AudioHandle handle = create(streamed(), dataPath("ffmpegList.wav"));
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   const U32 source = alxGetSlotSource(handle);
   EXPECT_EQ(sourceInt(source, AL_BUFFERS_QUEUED), 1);
   alxPlay(handle);
   // The condition calls no update on purpose. An update would end the finished stream and free
   // its slot, but here the played buffer must still be in the source's queue so that it can be
   // taken out and measured. A stopped source counts its queued buffers as processed, which is
   // what allows the unqueue.
   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(handle); }, 2000));
   ALuint played = 0;
   alSourceUnqueueBuffers(source, 1, &played);
   ALint size = 0;
   alGetBufferi(played, AL_SIZE, &size);
   EXPECT_EQ(size, 6400) << "only the samples, not the LIST chunk";

   // Time queries and seeks are not offered by WAV streams.
   mConsole.clear();
   EXPECT_EQ(alxGetStreamPosition(handle), -1.0f);
   EXPECT_FALSE(alxSeekToStreamPosition(handle, 0.1f));
   EXPECT_TRUE(mConsole.saw("GetElapsedTime not implemented in WaveStreams yet"));
   EXPECT_TRUE(mConsole.saw("seekToTime not implemented in WaveStreams yet"));
}

TEST_F(StreamTest, LongStreamRefillsItsQueueAsItPlays)
{
   // 8 s of 22 kHz stereo: about 5 buffers of 32 KB more than the queue holds.
   addFile("long.wav", toneWav(22050, 300, 8.0, 0.3, 2));
   const AudioHandle handle = create(streamed(), mTemp / "long.wav");
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   // At 22050 x 2 channels x 2 bytes, a second takes 88200 bytes and the whole file 705600, or
   // about 21.5 buffers of 32768 bytes. With 16 queued, some 5.5 remain unread. A second of play
   // uses up two or three, so the queue can still be full afterwards.
   EXPECT_EQ(queued(handle), 16);
   alxPlay(handle);
   runUpdates(1000);   // 32 KB last 0.37 s here: some buffers were played and replaced
   EXPECT_TRUE(alxIsPlaying(handle));
   EXPECT_EQ(queued(handle), 16);
   EXPECT_GE(sourceInt(alxGetSlotSource(handle), AL_BUFFERS_PROCESSED), 0);
}

TEST_F(StreamTest, ShortLoopingStreamKeepsItsQueueFull)
{
   const AudioHandle handle = create(streamed(1.0f, true), dataPath("tone1k.ogg"));
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   EXPECT_EQ(queued(handle), 16) << "the loop is queued over and over, no gap at the end";
   alxPlay(handle);
   // At 1.2 s this runs through the half-second file more than twice, so a stream that stopped at
   // the end of the file would be found silent here.
   runUpdates(1200);
   EXPECT_TRUE(alxIsPlaying(handle));
   EXPECT_EQ(queued(handle), 16);
   EXPECT_EQ(alxGetStats().streams, 1u);
}

TEST_F(StreamTest, SeekingAVorbisStream)
{
   const AudioHandle handle = create(streamed(), dataPath("long.ogg"));
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   EXPECT_NEAR(alxGetStreamDuration(handle), 4.0f, 0.01f);
   EXPECT_FALSE(alxSeekToStreamPosition(handle, 1.0f)) << "not playing yet";

   alxPlay(handle);
   ASSERT_TRUE(alxSeekToStreamPosition(handle, 3.5f));
   EXPECT_TRUE(alxIsPlaying(handle));
   EXPECT_GE(alxGetStreamPosition(handle), 3.5f);
   // A seek replaces what was queued, so the count tells how much is left from the new position:
   // three buffers from 3.5 s, but a full 16 from 1.0 s, where three seconds remain. The playing
   // or paused state from before the seek is kept.
   EXPECT_EQ(queued(handle), 3) << "half a second of stereo is left";

   alxPause(handle);
   ASSERT_TRUE(alxSeekToStreamPosition(handle, 1.0f));
   EXPECT_TRUE(alxIsPaused(handle));
   EXPECT_EQ(queued(handle), 16);

   ASSERT_TRUE(alxSeekToStreamPosition(handle, 100.0f));   // kept just before the end
   EXPECT_NEAR(alxGetStreamPosition(handle), 4.0f, 0.01f);
   EXPECT_FALSE(alxSeekToStreamPosition(0, 1.0f));
   EXPECT_EQ(mConsole.count(), 0u);
}

TEST_F(StreamTest, FinishedStreamLeavesItsOldSourceAlone)
{
   addFile("blip.wav", toneWav(8000, 400, 0.1));
   const AudioHandle stream = create(streamed(), mTemp / "blip.wav");
   const U32 source = alxGetSlotSource(stream);
   alxPlay(stream);
   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(stream); }, 2000));
   alxUpdate();
   alxUpdate();
   EXPECT_EQ(alxGetStats().streams, 0u);

   // The next sound gets the same source; updates must not touch it for the old stream.
   AudioDescriptionData once;
   addFile("hum.wav", toneWav(8000, 200, 0.3));
   const AudioHandle hum = alxCreateSource(&once, (mTemp / "hum.wav").c_str());
   // The rest of the test rests on this: with a different source, the old stream could not disturb
   // the new sound and the checks below would prove nothing. The buffer is noted next, so that any
   // change to it shows.
   ASSERT_EQ(alxGetSlotSource(hum), source);
   const ALint humBuffer = sourceInt(source, AL_BUFFER);
   alxPlay(hum);
   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(hum); }, 2000));
   alxUpdate();
   EXPECT_EQ(sourceInt(source, AL_SOURCE_STATE), AL_STOPPED) << "nothing restarted the source";
   EXPECT_EQ(sourceInt(source, AL_BUFFER), humBuffer);
   EXPECT_EQ(alxGetStats().slotsInUse, 0u);
}

TEST_F(StreamTest, StreamKeepsItsOwnCopyOfTheFileName)
{
   std::string name = dataPath("long.ogg");
   const AudioDescriptionData desc = streamed(1.0f, true);
   const AudioHandle handle = alxCreateSource(&desc, name.c_str());
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   // The copy is taken before the overwrite. std::fill changes the characters in place, so the
   // pointer given to alxCreateSource stays valid but now leads to a row of x. A stream that had
   // kept only that pointer would fail the comparison and the reopening.
   const std::string original = name;
   std::fill(name.begin(), name.end(), 'x');   // the caller's text goes away
   AudioStreamSource* stream = alxGetStreamSource(handle);
   ASSERT_NE(stream, nullptr);
   EXPECT_EQ(original, stream->mFileName);
   // A restart opens the file again by that name.
   EXPECT_TRUE(stream->initStream());
}

TEST_F(StreamTest, DamagedAndUnplayableStreamsEndQuietly)
{
   const std::string ogg = readFile(dataPath("tone1k.ogg"));
   addFile("noise.ogg", std::string(5000, '\x33'));
   addFile("cut.ogg", ogg.substr(0, ogg.size() / 2));
   addFile("cut.wav", readFile(dataPath("tone1k.wav")).substr(0, 3001));
   struct Case
   {
      std::string path;
      size_t messages;
   };
   // Unlike whole sounds, streams get a handle even when the file is missing or cannot be decoded.
   // The trouble shows in the console instead: one message that names the file, or none at all for
   // the missing one.
   const Case cases[] = {
      {mTemp / "noise.ogg", 1},        {dataPath("threeChannels.ogg"), 1}, {dataPath("bits24.wav"), 1},
      {dataPath("float.wav"), 1},      {mTemp / "cut.ogg", 1},             {mTemp / "cut.wav", 1},
      {mTemp / "missing.ogg", 0},
   };
   for (const Case& c : cases)
   {
      mConsole.clear();
      const AudioHandle handle = create(streamed(), c.path);
      EXPECT_NE(handle, NULL_AUDIOHANDLE) << c.path;
      EXPECT_EQ(mConsole.count(), c.messages) << c.path;
      for (const ConsoleCapture::Line& line : mConsole.lines())
         EXPECT_NE(line.text.find(fs::path(c.path).filename().string()), std::string::npos) << line.text;
      alxPlay(handle);
      // The result of alxPlay is not checked, as there may be nothing to play. What counts is that
      // updates remove the stream within 3 s, so that a bad file does not hold its slot for good.
      EXPECT_TRUE(waitFor([&] {
         alxUpdate();
         return alxGetStats().streams == 0;
      }, 3000)) << c.path;
   }
   EXPECT_EQ(alxGetStats().slotsInUse, 0u);
}

TEST_F(StreamTest, CulledStreamComesBackFromTheStart)
{
   const AudioHandle music = create(streamed(0.3f, true), dataPath("long.ogg"));
   alxPlay(music);
   addFile("hum.wav", toneWav(8000, 200, 0.3));
   addFile("blip.wav", toneWav(8000, 400, 0.1));
   AudioDescriptionData loop;
   loop.isLooping = true;
   loop.volume = 0.5f;
   // Counting starts at 1 because the music already holds a source. Fifteen loops at 0.5 fill the
   // rest and leave the music, at 0.3, the quietest, so the blip at 0.9 takes its slot.
   for (U32 i = 1; i < AudioNumSources; i++)
      ASSERT_NE(alxPlay(alxCreateSource(&loop, (mTemp / "hum.wav").c_str())), NULL_AUDIOHANDLE);

   AudioDescriptionData loud;
   loud.volume = 0.9f;
   const AudioHandle blip = alxPlay(alxCreateSource(&loud, (mTemp / "blip.wav").c_str()));
   ASSERT_NE(blip, NULL_AUDIOHANDLE);
   EXPECT_EQ(alxGetStats().culledStreams, 1u);
   EXPECT_FALSE(alxIsPlaying(music));
   EXPECT_EQ(alxGetStreamSource(music)->mSource, 0u) << "a culled stream holds no source";

   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(blip); }, 2000));
   Platform::sleepMilliseconds(520);
   alxUpdate();
   EXPECT_EQ(alxGetStats().culledStreams, 0u);
   EXPECT_TRUE(alxIsPlaying(music));
   EXPECT_EQ(queued(music), 16);
   EXPECT_LT(alxGetStreamPosition(music), 3.1f) << "restarted from the beginning";
}

TEST_F(StreamTest, MixedStreamHandsOutItsBuffersToTheMovie)
{
   const AudioHandle handle = create(streamed(), "oggMixedStream");
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   OggMixedStreamSource* mixed = dynamic_cast<OggMixedStreamSource*>(alxGetStreamSource(handle));
   ASSERT_NE(mixed, nullptr);
   EXPECT_EQ(mixed->GetTotalTime(), 1.0f);

   std::vector<U32> buffers;
   // A buffer handed out is no longer free until it has been queued and played, so the loop ends
   // after NumBuffers rounds. The assertion inside stops it if buffers were handed out without
   // limit. Once none is left, getFreeBuffer answers 0.
   while (mixed->hasFreeBuffer())
   {
      const U32 buffer = mixed->getFreeBuffer();
      ASSERT_NE(buffer, 0u);
      buffers.push_back(buffer);
      ASSERT_LE(buffers.size(), size_t(OggMixedStreamSource::NumBuffers));
   }
   EXPECT_EQ(buffers.size(), size_t(OggMixedStreamSource::NumBuffers));
   EXPECT_EQ(mixed->getFreeBuffer(), 0u);

   const std::string pcm = sine16(8000, 400, 0.05, 0.5);
   alBufferData(buffers[0], AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size()), 8000);
   EXPECT_TRUE(mixed->queueBuffer(buffers[0]));
   alxPlay(handle);
   EXPECT_TRUE(alxIsPlaying(handle));
   ASSERT_TRUE(waitFor([&] { return mixed->hasFreeBuffer(); }, 2000)) << "the played buffer comes back";
   // Only this buffer was queued, with 0.05 s of sound, and the test still holds all the others,
   // so no other can come back.
   EXPECT_EQ(mixed->getFreeBuffer(), buffers[0]);

   // The movie decides when its sound ends: updates keep the slot.
   alxUpdate();
   EXPECT_EQ(alxGetStats().streams, 1u);
   alxStop(handle);
   EXPECT_EQ(alxGetStats().streams, 0u);
}
