// wavFileTest.cpp -- the RIFF chunk walk: where the samples start and how many there are, for real and hand-made files.
#include "audio/wavFile.h"
#include "core/memStream.h"
#include "platform/openALBinding.h"
#include "audioTestSupport.h"

#include <gtest/gtest.h>

using namespace audioTest;

namespace
{
   // Outcome of one parse: info is worth reading only when error is None, so the tests check error
   // before they look at info.
   struct Walk
   {
      WavError error;
      WavInfo info;
   };

   // Takes the file by value, so the stream reads from this function's own copy, which stays alive
   // until the walk is over even when the caller passes a temporary.
   Walk walk(std::string bytes)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      Walk result;
      result.error = readWavInfo(stream, result.info);
      // A successful walk must also leave the stream on the first sample, so that a caller can
      // read dataSize bytes without seeking. After an error there is no start to compare with.
      if (result.error == WavError::None)
      {
         EXPECT_EQ(stream.getPosition(), result.info.dataStart);
      }
      return result;
   }
}

TEST(WavFile, FilesOfRealTools)
{
   struct Case
   {
      const char* file;
      S32 format;
      U32 rate;
      U32 dataSize;
   };
   // Sizes are bytes, not samples: 22050 bytes of 16-bit mono at 22050 Hz are 11025 samples, half
   // a second. The plain header of 44 bytes is 12 for RIFF and WAVE, 24 for the fmt chunk and 8
   // for the head of "data".
   const Case cases[] = {
      {"tone1k.wav", AL_FORMAT_MONO16, 22050, 22050},        // sox: plain 44-byte header
      {"stereo8.wav", AL_FORMAT_STEREO8, 11025, 2206},       // sox, 8-bit stereo
      {"ffmpegList.wav", AL_FORMAT_MONO16, 16000, 6400},     // ffmpeg: a LIST chunk before "data"
   };
   for (const Case& c : cases)
   {
      const std::string bytes = readFile(dataPath(c.file));
      Walk w = walk(bytes);
      ASSERT_EQ(w.error, WavError::None) << c.file;
      EXPECT_EQ(w.info.getALFormat(), c.format) << c.file;
      EXPECT_EQ(w.info.sampleRate, c.rate) << c.file;
      EXPECT_EQ(w.info.dataSize, c.dataSize) << c.file;
      EXPECT_EQ(w.info.dataStart + w.info.dataSize, bytes.size()) << c.file;   // the samples run to the end
      EXPECT_FALSE(w.info.truncated) << c.file;
   }
   // ffmpeg's samples do not start where a plain header would put them.
   EXPECT_GT(walk(readFile(dataPath("ffmpegList.wav"))).info.dataStart, 44u);
}

TEST(WavFile, ChunksBeforeTheSamplesAreSkipped)
{
   const std::string samples = sine16(8000, 400, 0.01, 0.5);
   const std::string fmt = fmtChunk(1, 16, 8000);
   std::string smpl(60, '\x07');
   struct Case
   {
      const char* name;
      std::string file;
   };
   // Chunks are padded to an even length, so "junk" with 3 bytes takes 8 + 3 + 1 = 12; a walk that
   // forgot the pad would look for the next name one byte early. The longer fmt chunk has 18 bytes
   // instead of 16, so the walk has to step by the announced size.
   const Case cases[] = {
      {"odd chunk with pad byte", riff(fmt + chunk("junk", "abc") + chunk("data", samples))},
      {"smpl chunk", riff(fmt + chunk("smpl", smpl) + chunk("data", samples))},
      {"LIST before fmt", riff(chunk("LIST", "INFOISFT\x04\0\0\0abc\0") + fmt + chunk("data", samples))},
      {"fmt chunk with extra bytes", riff(chunk("fmt ", fmt.substr(8) + std::string("\0\0", 2)) + chunk("data", samples))},
      {"wrong RIFF length", [&] {
          // Bytes 4 to 7 hold the RIFF length, lowest byte first. A length of 16 counted from byte
          // 8 ends at byte 24, inside the fmt chunk that spans bytes 12 to 36.
          std::string f = riff(fmt + chunk("data", samples));
          f[4] = '\x10';
          f[5] = f[6] = f[7] = 0;
          return f;
       }()},
   };
   for (const Case& c : cases)
   {
      Walk w = walk(c.file);
      if (std::string(c.name) == "wrong RIFF length")
      {
         // The header announces fewer chunks than there are: the walk stops early.
         EXPECT_NE(w.error, WavError::None) << c.name;
         continue;
      }
      ASSERT_EQ(w.error, WavError::None) << c.name;
      EXPECT_EQ(w.info.dataSize, samples.size()) << c.name;
      // Comparing the bytes themselves catches a start that is off by a little while the size is
      // still right.
      EXPECT_EQ(c.file.substr(w.info.dataStart, samples.size()), samples) << c.name;
   }
}

TEST(WavFile, UnplayableAndDamagedFiles)
{
   const std::string samples = sine16(8000, 400, 0.01, 0.5);
   struct Case
   {
      const char* name;
      std::string file;
      WavError error;
   };
   // NoFormat also stands for files that are no RIFF file. A data chunk met before fmt does not
   // count, hence NoData. The huge size tests 32-bit overflow: the LIST body starts at 20, and 20
   // + 0xFFFFFFF0 wraps to 4, which would send the walk backwards.
   const Case cases[] = {
      {"24-bit PCM", readFile(dataPath("bits24.wav")), WavError::Unsupported},
      {"three channels", readFile(dataPath("threeChannels.wav")), WavError::Unsupported},
      {"float samples", readFile(dataPath("float.wav")), WavError::NotPCM},
      {"empty", "", WavError::NoFormat},
      {"header only", riff(""), WavError::NoFormat},
      {"garbage", std::string(200, '\xA5'), WavError::NoFormat},
      {"no data chunk", riff(fmtChunk(1, 16, 8000)), WavError::NoData},
      {"data before fmt", riff(chunk("data", samples) + fmtChunk(1, 16, 8000)), WavError::NoData},
      {"huge chunk size", riff(chunk("LIST", "x", 0xFFFFFFF0) + fmtChunk(1, 16, 8000)), WavError::NoFormat},
   };
   for (const Case& c : cases)
      EXPECT_EQ(walk(c.file).error, c.error) << c.name;
}

TEST(WavFile, TruncatedDataKeepsWholeFramesThatExist)
{
   std::string file = riff(fmtChunk(2, 16, 8000) + chunk("data", sine16(8000, 400, 0.05, 0.5, 2)));
   file.resize(file.size() - 1001);   // cut inside a frame
   Walk w = walk(file);
   ASSERT_EQ(w.error, WavError::None);
   EXPECT_TRUE(w.info.truncated);
   // A stereo 16-bit frame is 4 bytes. Cutting 1001 bytes removes 250 frames and one byte more, so
   // 3 bytes of a broken frame remain at the end. The size must leave them out, and the two bounds
   // below allow at most 3 unused bytes.
   EXPECT_EQ(w.info.dataSize % 4, 0u);
   EXPECT_LE(w.info.dataStart + w.info.dataSize, file.size());
   EXPECT_GT(w.info.dataStart + w.info.dataSize + 4, file.size());
}
