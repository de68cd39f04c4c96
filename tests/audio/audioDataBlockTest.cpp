// audioDataBlockTest.cpp -- sound datablocks with real files: preloading, playing by profile from script, network packing.
#include "audio/audioBuffer.h"
#include "audio/audioDataBlock.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "audioTestSupport.h"

using namespace audioTest;

namespace
{
   // Runs sound datablocks through script evaluation, lookup by name, and packing into a bit
   // stream. The fixture builds a looping description, a 3D description and a preloaded profile on
   // top of the sound system opened by its base class, and tests add further datablocks when they
   // need them. Script tests compare the text that the console functions return, while network
   // tests send an object through sendThrough and compare the copy field by field, with a
   // tolerance where the value is quantised.
   class AudioDataBlockTest : public SoundTest
   {
   protected:
      void SetUp() override
      {
         // The base comes first because addFile needs the resource manager it creates, and
         // preloading needs the opened sound system.
         SoundTest::SetUp();
         Sim::init();
         mHum = addFile("hum.wav", toneWav(8000, 200, 0.3));
         // The script below reads these variables while it creates datablocks, so they must be set
         // before it runs.
         Con::setVariable("$humFile", mHum.c_str());
         Con::setVariable("$toneFile", dataPath("tone1k.wav").c_str());
         // The descriptions stand before the profile because the profile refers to LoopDesc by
         // name.
         Con::evaluate("datablock AudioDescription(LoopDesc) { isLooping = true; volume = 0.5; };"
                       "datablock AudioDescription(SpatialDesc) { is3D = true; referenceDistance = 2; maxDistance = 50; };"
                       "datablock AudioProfile(HumProfile) { filename = $humFile; description = LoopDesc; preload = true; };");
         // Drops what the setup printed, so that tests can expect a count of zero.
         mConsole.clear();
      }
      void TearDown() override
      {
         // The datablocks go first, while the sound system and resource manager they use still
         // exist.
         Sim::shutdown();
         SoundTest::TearDown();
      }

      const char* eval(const std::string& text) { return Con::evaluate(text.c_str()); }

      std::string mHum;
   };

   /// Packs a datablock and unpacks it into a fresh one of the same class.
   template <class T>
   void sendThrough(T& from, T& to)
   {
      U8 buffer[512] = {};
      BitStream out(buffer, sizeof(buffer));
      from.packData(&out);
      // A failed assertion leaves only this helper; the calling test goes on with its own checks.
      ASSERT_FALSE(out.hasError());
      BitStream in(buffer, sizeof(buffer));
      to.unpackData(&in);
      // Comparing positions catches a field that is written but not read, even if the values
      // happen to match. Such a gap would shift whatever follows in a shared stream.
      EXPECT_EQ(in.getBitPosition(), out.getBitPosition()) << "reader and writer agree";
   }
}

TEST_F(AudioDataBlockTest, PreloadedProfilePlaysFromScript)
{
   AudioProfile* profile = nullptr;
   ASSERT_TRUE(findAudioProfile("HumProfile", profile));
   ASSERT_TRUE(profile->mBuffer.isValid()) << "preload found the file";
   EXPECT_TRUE(static_cast<AudioBuffer*>(profile->mBuffer.getInstance())->isLoaded()) << "and decoded it";
   AudioDescription* description = nullptr;
   // A name of the wrong class must fail and also reset the pointer, which still holds HumProfile
   // from the lookup above.
   EXPECT_FALSE(findAudioProfile("LoopDesc", profile));
   EXPECT_EQ(profile, nullptr);
   EXPECT_TRUE(findAudioDescription("LoopDesc", description));

   // A looping handle has bit 31 set: it travels through script variables as a negative number.
   eval("$hum = alxPlay(HumProfile);");
   // A 64-bit parse keeps the sign visible: bits 0x80000001 print as -2147483647 when signed, and
   // an unsigned 2147483649 would fail the check instead of throwing.
   EXPECT_LT(std::stoll(Con::getVariable("$hum")), 0);
   EXPECT_STREQ(eval("return alxIsPlaying($hum);"), "1");
   EXPECT_STREQ(eval("return alxGetSourcei($hum, \"AL_LOOPING\");"), "1");
   EXPECT_STREQ(eval("return alxGetVolume($hum);"), "0.5");
   eval("alxPause($hum);");
   EXPECT_STREQ(eval("return alxIsPaused($hum);"), "1");
   eval("alxStop($hum);");
   EXPECT_STREQ(eval("return alxIsPlaying($hum);"), "0");
   // Stopping must also drop the record kept for the looping sound, not just silence it.
   EXPECT_EQ(alxGetStats().loopingRecords, 0u);
   // The script function takes a file name, unlike the C++ one, which takes a buffer.
   EXPECT_STREQ(eval("return alxGetWaveLen($toneFile);"), "500");
   EXPECT_EQ(mConsole.count(), 0u);
}

TEST_F(AudioDataBlockTest, CreatingByDescriptionWithAPosition)
{
   // Kept as a string because the handle is pasted into the script texts that follow.
   const std::string handle = eval("return alxCreateSource(SpatialDesc, $toneFile, 1, 2, 3);");
   ASSERT_NE(handle, "0");
   EXPECT_STREQ(eval("return alxGetSource3f(" + handle + ", \"AL_POSITION\");"), "  1.000   2.000   3.000");
   // Only two numbers are given; the missing third is read as 0 and replaces the old 3.
   eval("alxSource3f(" + handle + ", \"AL_POSITION\", \"4 5\");");
   EXPECT_STREQ(eval("return alxGetSource3f(" + handle + ", \"AL_POSITION\");"), "  4.000   5.000   0.000");
   // Playing an existing source returns its own handle and makes no new one.
   EXPECT_STREQ(eval("return alxPlay(" + handle + ");"), handle.c_str());

   // A profile played at a place.
   eval("datablock AudioProfile(ToneHere) { filename = $toneFile; description = SpatialDesc; };");
   const std::string placed = eval("return alxPlay(ToneHere, \"7 8 9\");");
   ASSERT_NE(placed, "0");
   EXPECT_STREQ(eval("return alxGetSource3f(" + placed + ", \"AL_POSITION\");"), "  7.000   8.000   9.000");
   EXPECT_STREQ(eval("return alxCreateSource(SpatialDesc);"), "0") << "a description needs a file";
}

TEST_F(AudioDataBlockTest, DescriptionsTravelInTheirBits)
{
   AudioDescription from, to;
   AudioDescriptionData& d = from.mDescription;
   d.volume = 0.5f;
   d.isLooping = true;
   d.loopCount = -1;
   d.minLoopGap = 100;
   d.maxLoopGap = 250;
   d.isStreaming = true;
   d.is3D = true;
   d.referenceDistance = 2.5f;
   d.maxDistance = 80.0f;
   d.coneInsideAngle = 90;
   d.coneOutsideAngle = 360;
   d.coneOutsideVolume = 0.25f;
   d.coneVector = Point3F(0.0f, 1.0f, 0.0f);
   d.environmentLevel = 0.75f;
   d.type = 9;
   sendThrough(from, to);
   const AudioDescriptionData& r = to.mDescription;
   // Half is not a whole number of 63rds: 31/63 is about 0.492 and 32/63 about 0.508, so exact
   // equality cannot be asked for.
   EXPECT_NEAR(r.volume, 0.5f, 1.0f / 63);
   EXPECT_TRUE(r.isLooping && r.isStreaming && r.is3D);
   EXPECT_EQ(r.loopCount, -1);
   EXPECT_EQ(r.minLoopGap, 100);
   EXPECT_EQ(r.maxLoopGap, 250);
   // The distances are compared exactly, so they must not be quantised as the volumes are.
   EXPECT_EQ(r.referenceDistance, 2.5f);
   EXPECT_EQ(r.maxDistance, 80.0f);
   EXPECT_EQ(r.coneInsideAngle, 90);
   EXPECT_EQ(r.coneOutsideAngle, 360);
   EXPECT_NEAR(r.coneOutsideVolume, 0.25f, 1.0f / 63);
   EXPECT_NEAR(r.coneVector.y, 1.0f, 0.01f);
   EXPECT_EQ(r.environmentLevel, 0.75f);
   // 9 is binary 1001, and its low three bits leave 1.
   EXPECT_EQ(r.type, 1) << "the channel travels in 3 bits";
}

TEST_F(AudioDataBlockTest, EnvironmentsAndProfilesTravelInTheirBits)
{
   AudioEnvironment room, roomCopy;
   room.mUseRoom = true;
   room.mRoom = 7;
   room.mReverb = -500;   // not sent with useRoom
   sendThrough(room, roomCopy);
   EXPECT_TRUE(roomCopy.mUseRoom);
   EXPECT_EQ(roomCopy.mRoom, 7);
   // The fresh copy keeps its own 0, which shows that -500 was never transmitted.
   EXPECT_EQ(roomCopy.mReverb, 0);

   AudioEnvironment custom, customCopy;
   custom.mUseRoom = false;
   custom.mRoomHF = -2000;
   custom.mReverb = 1500;
   custom.mDecayTime = 10.0f;
   custom.mReverbDelay = 0.05f;
   custom.mEnvironmentSize = 50.0f;
   custom.mAirAbsorption = -5.0f;
   // Binary 101010 alternates set and clear bits, so a shifted or lost bit shows.
   custom.mFlags = 0x2A;
   sendThrough(custom, customCopy);
   EXPECT_FALSE(customCopy.mUseRoom);
   EXPECT_EQ(customCopy.mRoomHF, -2000);
   EXPECT_EQ(customCopy.mReverb, 1500);
   // Each tolerance is a span divided by its steps; here 19.9 / 255 is about 0.078.
   EXPECT_NEAR(customCopy.mDecayTime, 10.0f, 19.9f / 255);
   EXPECT_NEAR(customCopy.mReverbDelay, 0.05f, 0.1f / 127);
   EXPECT_NEAR(customCopy.mEnvironmentSize, 50.0f, 99.0f / 1023);
   EXPECT_NEAR(customCopy.mAirAbsorption, -5.0f, 100.0f / 1023);
   EXPECT_EQ(customCopy.mFlags, 0x2A);

   AudioSampleEnvironment sample, sampleCopy;
   sample.mDirect = -300;
   sample.mRoomHF = -42;
   sample.mOcclusion = 0.5f;
   sample.mOcclusionRoomRatio = 12.0f;   // beyond its range: clamped to 10
   sample.mFlags = 5;
   sendThrough(sample, sampleCopy);
   EXPECT_EQ(sampleCopy.mDirect, -300);
   EXPECT_EQ(sampleCopy.mRoomHF, -42);
   EXPECT_NEAR(sampleCopy.mOcclusion, 0.5f, 1.0f / 511);
   EXPECT_FLOAT_EQ(sampleCopy.mOcclusionRoomRatio, 10.0f);
   EXPECT_EQ(sampleCopy.mFlags, 5);

   AudioProfile* hum = nullptr;
   ASSERT_TRUE(findAudioProfile("HumProfile", hum));
   AudioProfile received;
   sendThrough(*hum, received);
   // Both ends share one process, so the reference must resolve to the very same object.
   EXPECT_EQ(received.mDescriptionObject, hum->mDescriptionObject);
   EXPECT_EQ(received.mSampleEnvironment, nullptr);
   EXPECT_STREQ(received.mFilename, mHum.c_str());
   EXPECT_TRUE(received.mPreload);
}

TEST_F(AudioDataBlockTest, ClientPreloadNeedsTheSoundFile)
{
   AudioProfile* hum = nullptr;
   ASSERT_TRUE(findAudioProfile("HumProfile", hum));
   char error[256] = "";
   EXPECT_TRUE(hum->preload(false, error));
   // The datablock is still created and can be found by name although its file does not exist.
   eval("datablock AudioProfile(Missing) { filename = \"nowhere/missing.wav\"; description = LoopDesc; };");
   AudioProfile* missing = nullptr;
   ASSERT_TRUE(findAudioProfile("Missing", missing));
   EXPECT_TRUE(missing->preload(true, error)) << "the server does not look";
   EXPECT_FALSE(missing->preload(false, error));
   EXPECT_NE(std::string(error).find("missing.wav"), std::string::npos);
}
