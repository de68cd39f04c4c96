// soundSystemTest.cpp -- the sound system on openal-soft's null device: handles, slots, culling and resuming, volumes, the update.
#include "audio/audio.h"
#include "math/matrix.h"
#include "audioTestSupport.h"

#include <cstdlib>

using namespace audioTest;
using namespace OpenALBinding;

namespace
{
   // Exercises the alx sound calls on a device without audible output, from the gain table through
   // slots, culling, pausing and volumes to the timed update. A test builds a description, turns
   // it into a handle with alxCreateSource, starts it with alxPlay, and judges the outcome by
   // alxGetStats, the handle's state, the captured console or OpenAL itself. alxUpdate collects
   // sounds that have ended and brings culled loops back, so tests wait for an end first and
   // update second. The fixtures share two short tones, and a derived one starts with the system
   // closed.
   AudioDescriptionData describe(F32 volume, bool looping = false, S32 channel = 0)
   {
      AudioDescriptionData desc;
      desc.volume = volume;
      desc.isLooping = looping;
      desc.type = channel;
      return desc;
   }

   class SoundSystemTest : public SoundTest
   {
   protected:
      void SetUp() override
      {
         SoundTest::SetUp();
         // The blip lasts 0.1 s, so a test can wait for its natural end. The hum lasts 0.3 s, long
         // enough that sixteen of them started in a row without looping still hold their slots
         // when one more sound is asked for.
         mBlip = addFile("blip.wav", toneWav(8000, 400, 0.1));
         mHum = addFile("hum.wav", toneWav(8000, 200, 0.3));
      }

      // Creates and starts in one step. A refused creation passes its null handle on to alxPlay,
      // which returns a null handle in turn, so callers check one result. The description may be a
      // temporary, which lives until the call returns.
      AudioHandle play(const AudioDescriptionData& desc, const std::string& file, const MatrixF* where = nullptr)
      {
         return alxPlay(alxCreateSource(&desc, file.c_str(), where));
      }

      std::string mBlip, mHum;
   };

   class ClosedSoundSystemTest : public SoundSystemTest
   {
      bool openOnSetUp() const override { return false; }
   };
}

// The table works in steps of 1/128. A volume of 0.5 is step 64 with gain 0.123, and 0.999 x 128 =
// 127.87 falls to step 127 with gain 0.99 instead of rounding up to 1. Values outside 0 to 1 are
// held at the ends.
TEST(SoundGain, LinearVolumesAndGainsThroughTheTable)
{
   EXPECT_FLOAT_EQ(alxLinearToGain(0.5f), 0.123f);
   EXPECT_FLOAT_EQ(alxLinearToGain(1.0f), 1.0f);
   EXPECT_FLOAT_EQ(alxLinearToGain(7.0f), 1.0f);
   EXPECT_FLOAT_EQ(alxLinearToGain(0.0f), 0.0f);
   EXPECT_FLOAT_EQ(alxLinearToGain(-3.0f), 0.0f);
   EXPECT_FLOAT_EQ(alxLinearToGain(0.999f), 0.99f);
   EXPECT_FLOAT_EQ(alxGainToLinear(0.123f), 0.5f);
   EXPECT_FLOAT_EQ(alxGainToLinear(2.0f), 1.0f);
   EXPECT_FLOAT_EQ(alxGainToLinear(0.0f), 0.0f);
   // The way back can only succeed if steps 1 to 127 all have different gains; with two alike, the
   // search could not tell them apart.
   for (S32 i = 1; i < 128; i++)
      EXPECT_FLOAT_EQ(alxGainToLinear(alxLinearToGain(i / 128.0f)), i / 128.0f) << i;
   // Between two entries the search settles on a neighbour.
   const F32 between = alxGainToLinear(0.45f);
   EXPECT_TRUE(between == 116 / 128.0f || between == 117 / 128.0f) << between;
}

TEST_F(ClosedSoundSystemTest, EverythingIsHarmlessWhileClosed)
{
   const AudioDescriptionData desc = describe(1.0f);
   EXPECT_FALSE(alxIsOpen());
   EXPECT_EQ(alxCreateSource(&desc, mBlip.c_str()), NULL_AUDIOHANDLE);
   EXPECT_EQ(alxPlay(1), NULL_AUDIOHANDLE);
   EXPECT_FALSE(alxIsPlaying(1));
   EXPECT_FALSE(alxSetVolume(1, 0.5f));
   EXPECT_EQ(alxGetStreamPosition(1), -1.0f);
   alxStop(1);
   alxStopAll();
   alxPauseAll();
   alxUpdate();
   alxClose();
   EXPECT_EQ(mConsole.count(), 0u);
}

TEST_F(ClosedSoundSystemTest, NoSoundDeviceIsOneMessage)
{
   const char* before = std::getenv("ALSOFT_DRIVERS");
   // The value is copied before setenv, which may invalidate the pointer getenv returned.
   // Afterwards that pointer serves only as a flag, so that a variable that was unset is removed
   // again and not left behind empty.
   const std::string saved = before ? before : "";
   setenv("ALSOFT_DRIVERS", "ombrastel-no-such-driver", 1);
   EXPECT_FALSE(alxOpen());
   if (before)
      setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
   else
      unsetenv("ALSOFT_DRIVERS");

   EXPECT_FALSE(alxIsOpen());
   EXPECT_FALSE(OpenALBinding::isLoaded());
   size_t errors = 0;
   for (const ConsoleCapture::Line& line : mConsole.lines())
      errors += line.text.rfind("alxOpen() - ", 0) == 0;
   EXPECT_EQ(errors, 1u);
   const AudioDescriptionData desc = describe(1.0f);
   EXPECT_EQ(alxCreateSource(&desc, mBlip.c_str()), NULL_AUDIOHANDLE);
   alxUpdate();
}

TEST_F(SoundSystemTest, OneShotPlaysAndGivesItsSlotBack)
{
   const AudioDescriptionData desc = describe(0.8f);
   const AudioHandle handle = alxCreateSource(&desc, mBlip.c_str());
   ASSERT_NE(handle, NULL_AUDIOHANDLE);
   // Inactive is clear although the sound is not playing yet: the bit is about having a slot, and
   // creation has already reserved one.
   EXPECT_EQ(handle & (AudioHandleBits::Inactive | AudioHandleBits::StreamNotStarted | AudioHandleBits::Looping), 0u);
   EXPECT_FALSE(alxIsPlaying(handle));
   EXPECT_EQ(alxPlay(handle), handle);
   EXPECT_TRUE(alxIsPlaying(handle));
   EXPECT_EQ(alxPlay(handle), handle) << "playing again does nothing";
   EXPECT_FLOAT_EQ(alxGetVolume(handle), 0.8f);
   EXPECT_EQ(alxGetStats().slotsInUse, 1u);

   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(handle); }, 2000));
   alxUpdate();
   EXPECT_EQ(alxGetStats().slotsInUse, 0u);
   EXPECT_EQ(alxPlay(handle), NULL_AUDIOHANDLE);
}

// An unplayed handle does not survive an update, whether one-shot or loop: both lose their slot
// and record here. Callers must therefore create and play with no alxUpdate in between.
TEST_F(SoundSystemTest, SoundsNotPlayedByTheUpdateAreDropped)
{
   const AudioDescriptionData once = describe(1.0f);
   const AudioDescriptionData loop = describe(1.0f, true);
   const AudioHandle oneShot = alxCreateSource(&once, mBlip.c_str());
   const AudioHandle looping = alxCreateSource(&loop, mHum.c_str());
   ASSERT_NE(oneShot, NULL_AUDIOHANDLE);
   ASSERT_NE(looping, NULL_AUDIOHANDLE);
   EXPECT_NE(looping & AudioHandleBits::Looping, 0u);
   alxUpdate();
   EXPECT_EQ(alxPlay(oneShot), NULL_AUDIOHANDLE);
   EXPECT_EQ(alxPlay(looping), NULL_AUDIOHANDLE);
   const AudioStats stats = alxGetStats();
   EXPECT_EQ(stats.slotsInUse, 0u);
   EXPECT_EQ(stats.loopingRecords, 0u);
}

TEST_F(SoundSystemTest, MissingFilesAndBadDescriptionsGiveNoHandle)
{
   AudioDescriptionData desc = describe(1.0f);
   const std::string missing = mTemp / "missing.wav";
   EXPECT_EQ(alxCreateSource(&desc, missing.c_str()), NULL_AUDIOHANDLE);
   EXPECT_EQ(alxCreateSource(&desc, missing.c_str()), NULL_AUDIOHANDLE);
   // The missing file is named once, however often it is asked for.
   size_t named = 0;
   for (const ConsoleCapture::Line& line : mConsole.lines())
      named += line.text.find("cannot find the sound file '" + missing + "'") != std::string::npos;
   EXPECT_EQ(named, 1u);
   EXPECT_EQ(alxCreateSource(&desc, ""), NULL_AUDIOHANDLE);
   EXPECT_EQ(alxCreateSource(&desc, nullptr), NULL_AUDIOHANDLE);
   EXPECT_EQ(alxCreateSource(nullptr, mBlip.c_str()), NULL_AUDIOHANDLE);
   for (S32 channel : {-1, 32, 1000})
   {
      desc.type = channel;
      EXPECT_EQ(alxCreateSource(&desc, mBlip.c_str()), NULL_AUDIOHANDLE) << channel;
   }
   // None of the refusals above may keep a slot. If each lost one, sixteen bad requests would use
   // up all the sources.
   EXPECT_EQ(alxGetStats().slotsInUse, 0u);
}

TEST_F(SoundSystemTest, InaudibleOneShotsAreRefusedButLoopsWait)
{
   // A sound's volume is multiplied by its channel's, so 1.0 on channel 4 comes to 1.0 x 0 = 0. A
   // one-shot at zero is refused, while a loop may become audible later, so it gets a handle and
   // waits without a slot.
   alxSetChannelVolume(4, 0.0f);
   const AudioDescriptionData mutedOnce = describe(1.0f, false, 4);
   const AudioDescriptionData mutedLoop = describe(1.0f, true, 4);
   EXPECT_EQ(alxCreateSource(&mutedOnce, mBlip.c_str()), NULL_AUDIOHANDLE);
   const AudioHandle waiting = alxCreateSource(&mutedLoop, mHum.c_str());
   ASSERT_NE(waiting, NULL_AUDIOHANDLE);
   EXPECT_EQ(alxGetStats().culledNewLooping, 1u);
   EXPECT_EQ(alxGetStats().slotsInUse, 0u);

   // Far beyond the max distance of a 3D sound.
   AudioDescriptionData far = describe(1.0f);
   far.is3D = true;
   // At 100 units, with a maximum distance of 10, distance alone silences the sound. The one-shot
   // is refused, and the loop joins the muted one in waiting, which makes the count 2.
   far.referenceDistance = 1.0f;
   far.maxDistance = 10.0f;
   MatrixF where(true);
   where.setPosition(Point3F(100.0f, 0.0f, 0.0f));
   EXPECT_EQ(alxCreateSource(&far, mBlip.c_str(), &where), NULL_AUDIOHANDLE);
   far.isLooping = true;
   EXPECT_NE(alxCreateSource(&far, mHum.c_str(), &where), NULL_AUDIOHANDLE);
   EXPECT_EQ(alxGetStats().culledNewLooping, 2u);

   // Just inside the reference distance it plays at full volume.
   far.isLooping = false;
   where.setPosition(Point3F(0.5f, 0.0f, 0.0f));
   EXPECT_NE(alxCreateSource(&far, mBlip.c_str(), &where), NULL_AUDIOHANDLE);
}

TEST_F(SoundSystemTest, LouderSoundTakesTheQuietestSlotAndTheLoopComesBack)
{
   const AudioDescriptionData quiet = describe(0.3f, true);
   std::vector<AudioHandle> loops;
   for (U32 i = 0; i < AudioNumSources; i++)
   {
      AudioDescriptionData desc = quiet;
      desc.volume = i == 5 ? 0.2f : 0.3f;   // loop 5 is the quietest
      loops.push_back(play(desc, mHum));
      ASSERT_NE(loops.back(), NULL_AUDIOHANDLE);
   }
   EXPECT_EQ(alxGetStats().slotsInUse, AudioNumSources);

   const AudioDescriptionData loud = describe(0.9f);
   // Loops do not end by themselves, so with every slot taken the blip can only get in by
   // displacing one. The culled loop's handle stays valid for reading and writing.
   const AudioHandle blip = play(loud, mBlip);
   ASSERT_NE(blip, NULL_AUDIOHANDLE);
   EXPECT_TRUE(alxIsPlaying(blip));
   EXPECT_FALSE(alxIsPlaying(loops[5]));
   EXPECT_EQ(alxGetStats().culledLooping, 1u);

   // While culled the loop keeps its settings; a new volume is what it resumes with.
   S32 looping = 0;
   alxGetSourcei(loops[5], AL_LOOPING, &looping);
   EXPECT_EQ(looping, 1);
   // The gain written is 0.123, the table's value for 0.5. It is kept with the waiting loop, reads
   // back as linear 0.5, and replaces the original 0.2 once the loop resumes.
   alxSourcef(loops[5], AL_GAIN, alxLinearToGain(0.5f));
   F32 linear = 0.0f;
   alxGetSourcef(loops[5], AL_GAIN_LINEAR, &linear);
   EXPECT_FLOAT_EQ(linear, 0.5f);

   // A sound quieter than every slot gets none.
   const AudioDescriptionData whisper = describe(0.1f);
   EXPECT_EQ(alxCreateSource(&whisper, mBlip.c_str()), NULL_AUDIOHANDLE);

   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(blip); }, 2000));
   alxUpdate();   // the blip's slot is free, but the loop was culled less than 500 ms ago
   EXPECT_EQ(alxGetStats().culledLooping, 1u);
   EXPECT_EQ(alxGetStats().slotsInUse, AudioNumSources - 1);

   Platform::sleepMilliseconds(520);
   alxUpdate();
   EXPECT_EQ(alxGetStats().culledLooping, 0u);
   EXPECT_EQ(alxGetStats().slotsInUse, AudioNumSources);
   EXPECT_TRUE(alxIsPlaying(loops[5]));
   EXPECT_FLOAT_EQ(alxGetVolume(loops[5]), 0.5f);
}

TEST_F(SoundSystemTest, APlayRefusedForWantOfASlotSaysSo)
{
   // The newcomer is exactly as loud as the sixteen sounds in place, and a tie displaces nothing:
   // it would have to be louder.
   const AudioDescriptionData loud = describe(0.8f);
   for (U32 i = 0; i < AudioNumSources; i++)
      ASSERT_NE(play(loud, mHum), NULL_AUDIOHANDLE);
   // Clearing first makes the count below exact: creation writes one line, and alxPlay on the
   // resulting null handle must not add another.
   mConsole.clear();
   EXPECT_EQ(play(loud, mBlip), NULL_AUDIOHANDLE);
   ASSERT_EQ(mConsole.lines().size(), 1u);
   EXPECT_EQ(mConsole.lines()[0].text, "alxCreateSource: all 16 sound sources are busy with sounds as loud or louder; '" +
                                       mBlip + "' is not played.");
}

TEST_F(SoundSystemTest, StopAllEmptiesEveryList)
{
   alxSetChannelVolume(2, 0.0f);
   const AudioDescriptionData waiting = describe(1.0f, true, 2);
   const AudioDescriptionData loop = describe(1.0f, true);
   ASSERT_NE(alxCreateSource(&waiting, mHum.c_str()), NULL_AUDIOHANDLE);
   ASSERT_NE(play(loop, mHum), NULL_AUDIOHANDLE);
   ASSERT_NE(play(describe(1.0f), mBlip), NULL_AUDIOHANDLE);
   alxStopAll();
   const AudioStats stats = alxGetStats();
   EXPECT_EQ(stats.slotsInUse + stats.loopingRecords + stats.culledLooping + stats.culledNewLooping, 0u);
}

TEST_F(SoundSystemTest, PauseAndUnpause)
{
   const AudioHandle loop = play(describe(1.0f, true), mHum);
   const AudioHandle blip = play(describe(1.0f), mBlip);
   alxPauseAll();
   EXPECT_TRUE(alxIsPaused(loop));
   EXPECT_FALSE(alxIsPlaying(loop));
   alxUnpause(loop);
   EXPECT_TRUE(alxIsPlaying(loop));
   alxUnpause(blip);
   EXPECT_TRUE(alxIsPlaying(blip));

   // A sound that has ended does not start again when everything resumes.
   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(blip); }, 2000));
   // The loop is paused again so that alxUnpauseAll has something to resume. Restarting whatever
   // is not playing would wrongly revive the ended blip too.
   alxPause(loop);
   alxUnpauseAll();
   EXPECT_TRUE(alxIsPlaying(loop));
   EXPECT_FALSE(alxIsPlaying(blip));
   alxPause(0);
   alxUnpause(0);
}

TEST_F(SoundSystemTest, VolumesAndChannels)
{
   const AudioHandle loop = play(describe(0.5f, true, 3), mHum);
   const U32 source = alxGetSlotSource(loop);
   ASSERT_NE(source, 0u);
   // Asks the OpenAL source directly, because alxGetVolume reports the sound's own volume without
   // its channel's. The value starts at -1, which is no valid gain, so a failed read shows.
   auto gain = [&] {
      F32 value = -1.0f;
      alGetSourcef(source, AL_GAIN, &value);
      return value;
   };
   EXPECT_FLOAT_EQ(gain(), alxLinearToGain(0.5f));

   alxSetChannelVolume(3, 0.5f);
   EXPECT_FLOAT_EQ(alxGetChannelVolume(3), 0.5f);
   // Volumes are multiplied as linear values and the product goes through the table once: 0.5 x
   // 0.5 = 0.25 is looked up. The change reaches a sound that is already playing.
   EXPECT_FLOAT_EQ(gain(), alxLinearToGain(0.25f));

   EXPECT_TRUE(alxSetVolume(loop, 1.0f));
   EXPECT_FLOAT_EQ(alxGetVolume(loop), 1.0f);
   EXPECT_FLOAT_EQ(gain(), alxLinearToGain(0.5f));

   alxSourcef(loop, AL_GAIN_LINEAR, 4.0f);   // 4 x channel 0.5, clamped to 1
   EXPECT_FLOAT_EQ(gain(), 1.0f);
   F32 read = 0.0f;
   alxGetSourcef(loop, AL_GAIN, &read);
   EXPECT_FLOAT_EQ(read, 1.0f);

   EXPECT_FALSE(alxSetVolume(0, 1.0f));
   EXPECT_FALSE(alxSetVolume(0x0ABCDEF, 1.0f));
   EXPECT_EQ(alxGetVolume(0x0ABCDEF), 0.0f);

   alxListenerf(AL_GAIN_LINEAR, 0.5f);
   F32 listener = 0.0f;
   alxGetListenerf(AL_GAIN, &listener);
   EXPECT_FLOAT_EQ(listener, 0.123f);
   alxGetListenerf(AL_GAIN_LINEAR, &listener);
   EXPECT_FLOAT_EQ(listener, 0.5f);
}

TEST_F(SoundSystemTest, SourceParametersReachTheSlotAndTheRecord)
{
   AudioDescriptionData desc = describe(1.0f, true);
   desc.is3D = true;
   MatrixF where(true);
   where.setPosition(Point3F(1.0f, 2.0f, 0.0f));
   const AudioHandle loop = play(desc, mHum, &where);
   F32 x = 0, y = 0, z = 0;
   alxGetSource3f(loop, AL_POSITION, &x, &y, &z);
   EXPECT_FLOAT_EQ(x, 1.0f);
   EXPECT_FLOAT_EQ(y, 2.0f);
   alxSource3f(loop, AL_POSITION, 3.0f, 4.0f, 5.0f);
   alxGetSource3f(loop, AL_POSITION, &x, &y, &z);
   EXPECT_FLOAT_EQ(z, 5.0f);
   alxSourcef(loop, AL_PITCH, 1.5f);
   F32 pitch = 0.0f;
   alxGetSourcef(loop, AL_PITCH, &pitch);
   EXPECT_FLOAT_EQ(pitch, 1.5f);
   alxSourcei(loop, AL_CONE_INNER_ANGLE, 90);
   S32 angle = 0;
   alxGetSourcei(loop, AL_CONE_INNER_ANGLE, &angle);
   EXPECT_EQ(angle, 90);

   // The listener walks away: the update silences the sound beyond its max distance.
   alListener3f(AL_POSITION, 500.0f, 0.0f, 0.0f);
   // The sound is now at (3, 4, 5), about 497 units from the listener. Moving the listener changes
   // the gain only through an update, so one follows each move. Back at the origin the distance is
   // about 7.1, where full gain is expected.
   alxUpdate();
   F32 gain = -1.0f;
   alGetSourcef(alxGetSlotSource(loop), AL_GAIN, &gain);
   EXPECT_EQ(gain, 0.0f);
   alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
   alxUpdate();
   alGetSourcef(alxGetSlotSource(loop), AL_GAIN, &gain);
   EXPECT_FLOAT_EQ(gain, 1.0f);
}

// Times are passed in, so nothing waits. The limit counts from the last update that ran, not from
// the last call: after 1000125, a call at 1000200 is only 75 ms later and is refused, while
// 1000250 is due. The final argument wraps round to 1000249, which in unsigned arithmetic is
// 4294967295 ms after 1000250 and so is due as well.
TEST_F(SoundSystemTest, TheFrameUpdatesAtMostEvery125Milliseconds)
{
   const U32 start = 1000000;
   EXPECT_TRUE(alxUpdateIfDue(start));
   EXPECT_FALSE(alxUpdateIfDue(start + 1));
   EXPECT_FALSE(alxUpdateIfDue(start + 124));
   EXPECT_TRUE(alxUpdateIfDue(start + 125));
   EXPECT_FALSE(alxUpdateIfDue(start + 200));
   EXPECT_TRUE(alxUpdateIfDue(start + 250));
   // The clock wraps.
   EXPECT_TRUE(alxUpdateIfDue(start + 250 + 0xFFFFFFFFu));
}
