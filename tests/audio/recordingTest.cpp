// recordingTest.cpp -- real output: openal-soft's wave-file device records the mix, and a known tone is found in it.
#include "audio/audio.h"
#include "audioTestSupport.h"

#include <cmath>
#include <cstring>

using namespace audioTest;

namespace
{
   /// The samples of channel 0 of a WAV file openal-soft's wave device wrote
   /// (32-bit float or 16-bit PCM, in a plain or extensible format chunk).
   struct Recording
   {
      U32 rate = 0;
      U32 channels = 0;
      std::vector<float> left;
   };

   U32 le16(const std::string& s, size_t at)
   {
      return U8(s[at]) | (U8(s[at + 1]) << 8);
   }
   U32 le32(const std::string& s, size_t at)
   {
      return le16(s, at) | (le16(s, at + 2) << 16);
   }

   bool readRecording(const std::string& bytes, Recording& out)
   {
      if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0)
         return false;
      U32 bits = 0;
      bool isFloat = false;
      for (size_t at = 12; at + 8 <= bytes.size();)
      {
         const std::string id = bytes.substr(at, 4);
         const U32 size = le32(bytes, at + 4);
         const size_t body = at + 8;
         if (id == "fmt ")
         {
            U32 tag = le16(bytes, body);
            out.channels = le16(bytes, body + 2);
            out.rate = le32(bytes, body + 4);
            bits = le16(bytes, body + 14);
            if (tag == 0xFFFE)
               tag = le16(bytes, body + 24);   // the sub-format's first word
            isFloat = tag == 3;
         }
         else if (id == "data")
         {
            const U32 frameBytes = out.channels * bits / 8;
            if (!frameBytes)
               return false;
            const size_t end = std::min<size_t>(bytes.size(), body + size);
            for (size_t p = body; p + frameBytes <= end; p += frameBytes)
            {
               if (isFloat && bits == 32)
               {
                  float value;
                  std::memcpy(&value, bytes.data() + p, 4);
                  out.left.push_back(value);
               }
               else if (bits == 16)
                  out.left.push_back(S16(le16(bytes, p)) / 32768.0f);
               else
                  return false;
            }
            return true;
         }
         at = body + size + (size & 1);
      }
      return false;
   }

   class RecordingTest : public SoundTest
   {
   protected:
      bool openOnSetUp() const override { return false; }

      void SetUp() override
      {
         SoundTest::SetUp();
         // The wave device replaces whatever driver the environment chose.
         const char* drivers = std::getenv("ALSOFT_DRIVERS");
         mHadDrivers = drivers != nullptr;
         mDrivers = drivers ? drivers : "";
         const char* conf = std::getenv("ALSOFT_CONF");
         mHadConf = conf != nullptr;
         mConf = conf ? conf : "";

         mOutput = mTemp / "out.wav";
         writeFile(mTemp / "alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + mOutput + "\n");
         unsetenv("ALSOFT_DRIVERS");
         setenv("ALSOFT_CONF", (mTemp / "alsoft.conf").c_str(), 1);
      }

      void TearDown() override
      {
         SoundTest::TearDown();
         if (mHadDrivers)
            setenv("ALSOFT_DRIVERS", mDrivers.c_str(), 1);
         if (mHadConf)
            setenv("ALSOFT_CONF", mConf.c_str(), 1);
         else
            unsetenv("ALSOFT_CONF");
      }

      std::string mOutput;
      bool mHadDrivers = false, mHadConf = false;
      std::string mDrivers, mConf;
   };
}

namespace
{
   /// One stretch of sound in a recording, between silences of at least 50 ms.
   struct Burst
   {
      double seconds = 0.0, peak = 0.0, rms = 0.0, frequency = 0.0;
   };

   std::vector<Burst> findBursts(const Recording& recording)
   {
      const std::vector<float>& s = recording.left;
      const float threshold = 0.01f;
      const size_t gap = recording.rate / 20;
      std::vector<Burst> bursts;
      size_t i = 0;
      while (i < s.size())
      {
         while (i < s.size() && std::fabs(s[i]) <= threshold)
            i++;
         if (i == s.size())
            break;
         const size_t first = i;
         size_t last = i, quiet = 0;
         for (; i < s.size() && quiet < gap; i++)
         {
            if (std::fabs(s[i]) > threshold)
            {
               last = i;
               quiet = 0;
            }
            else
               quiet++;
         }
         Burst b;
         b.seconds = double(last - first) / recording.rate;
         double sum = 0.0;
         size_t crossings = 0;
         for (size_t k = first; k <= last; k++)
         {
            b.peak = std::max(b.peak, double(std::fabs(s[k])));
            sum += double(s[k]) * s[k];
            if (k > first && (s[k - 1] < 0.0f) != (s[k] < 0.0f))
               crossings++;
         }
         b.rms = std::sqrt(sum / double(last - first + 1));
         b.frequency = b.seconds > 0.0 ? crossings / 2.0 / b.seconds : 0.0;
         bursts.push_back(b);
      }
      return bursts;
   }
}

TEST_F(RecordingTest, KnownToneIsHeardAtItsLevelAndLength)
{
   ASSERT_TRUE(alxOpen());
   AudioDescriptionData desc;
   desc.volume = 1.0f;
   const std::string tone = dataPath("tone1k.wav");   // 1 kHz, amplitude 0.5, 0.5 s

   const AudioHandle loud = alxPlay(alxCreateSource(&desc, tone.c_str()));
   ASSERT_NE(loud, NULL_AUDIOHANDLE);
   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(loud); }, 3000));
   Platform::sleepMilliseconds(150);
   alxUpdate();

   // The same tone at half the linear volume: the gain table gives 0.123.
   const AudioHandle soft = alxCreateSource(&desc, tone.c_str());
   ASSERT_TRUE(alxSetVolume(soft, 0.5f));
   alxPlay(soft);
   ASSERT_TRUE(waitFor([&] { return !alxIsPlaying(soft); }, 3000));
   Platform::sleepMilliseconds(150);   // the device writes in real time: let the tail out
   alxClose();                         // completes the file's header

   Recording recording;
   ASSERT_TRUE(readRecording(readFile(mOutput), recording));
   const std::vector<Burst> bursts = findBursts(recording);
   ASSERT_EQ(bursts.size(), 2u);
   for (const Burst& b : bursts)
   {
      std::printf("recorded: %.3f s, peak %.4f, rms %.4f, %.0f Hz\n", b.seconds, b.peak, b.rms, b.frequency);
      EXPECT_NEAR(b.seconds, 0.5, 0.02);
      EXPECT_NEAR(b.frequency, 1000.0, 10.0);
      EXPECT_NEAR(b.rms, b.peak / std::sqrt(2.0), b.peak * 0.05) << "a clean sine, not noise";
   }
   // Full volume reaches the mix unscaled but for the device's panning of a
   // centred mono sound; half volume is the table's gain of it.
   EXPECT_GT(bursts[0].peak, 0.15);
   EXPECT_LT(bursts[0].peak, 0.5);
   EXPECT_NEAR(bursts[1].peak / bursts[0].peak, 0.123, 0.005);
}

TEST_F(RecordingTest, ShortStreamsAreHeardCleanly)
{
   ASSERT_TRUE(alxOpen());
   AudioDescriptionData whole, streamed;
   streamed.isStreaming = true;
   // The tone played whole, then the same tone as a Vorbis stream shorter
   // than one stream buffer, then ffmpeg's WAV with a LIST chunk, streamed.
   struct Play
   {
      const AudioDescriptionData* desc;
      const char* file;
   };
   const Play plays[] = {{&whole, "tone1k.wav"}, {&streamed, "tone1k.ogg"}, {&streamed, "ffmpegList.wav"}};
   for (const Play& play : plays)
   {
      const AudioHandle handle = alxPlay(alxCreateSource(play.desc, dataPath(play.file).c_str()));
      ASSERT_NE(handle, NULL_AUDIOHANDLE) << play.file;
      ASSERT_TRUE(waitFor([&] {
         alxUpdate();
         const AudioStats stats = alxGetStats();
         return stats.streams == 0 && stats.slotsInUse == 0;
      }, 3000)) << play.file;
      Platform::sleepMilliseconds(150);
   }
   alxClose();

   Recording recording;
   ASSERT_TRUE(readRecording(readFile(mOutput), recording));
   const std::vector<Burst> bursts = findBursts(recording);
   ASSERT_EQ(bursts.size(), 3u);
   const double seconds[] = {0.5, 0.5, 0.2};
   const double frequency[] = {1000.0, 1000.0, 700.0};
   for (size_t i = 0; i < 3; i++)
   {
      EXPECT_NEAR(bursts[i].seconds, seconds[i], 0.02) << plays[i].file;
      EXPECT_NEAR(bursts[i].frequency, frequency[i], 15.0) << plays[i].file;
   }
   // Vorbis is lossy in its peaks, not in its power.
   EXPECT_NEAR(bursts[1].rms, bursts[0].rms, bursts[0].rms * 0.05);
   EXPECT_NEAR(bursts[2].rms, bursts[2].peak / std::sqrt(2.0), bursts[2].peak * 0.05) << "a clean sine, no header bytes";
}
