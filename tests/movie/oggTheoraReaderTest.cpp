// oggTheoraReaderTest.cpp -- frames decoded by libtheora against ffmpeg's independent decode, sound PCM, restarts and damaged headers.
#include "core/memStream.h"
#include "movie/oggTheoraReader.h"
#include "movie/yuvToRgb.h"
#include "videoTestSupport.h"

using namespace videoTest;

namespace
{
   /// A reader over an exact-size copy of a fixture's bytes.
   class ReaderTest : public ::testing::Test
   {
   protected:
      bool open(const std::string& bytes)
      {
         mBytes.assign(bytes.begin(), bytes.end());
         mStream.reset(new MemStream(U32(mBytes.size()), mBytes.empty() ? nullptr : mBytes.data(), true, false));
         return mReader.open(mStream.get());
      }

      ConsoleCapture mConsole;
      std::vector<char> mBytes;
      std::unique_ptr<MemStream> mStream;
      OggTheoraReader mReader;
   };
}

TEST_F(ReaderTest, FramesMatchFfmpegsDecodeInEveryLayout)
{
   // ffmpeg decodes Theora with its own decoder: the Y'CbCr planes must agree
   // exactly, so the engine's RGB equals the integer conversion of ffmpeg's
   // planes byte for byte.  ffmpeg's own RGB (swscale, other rounding) is
   // compared with a tolerance of a YUV->RGB rounding step.
   const YuvToRgb converter;
   for (const Layout& layout : Layouts)
   {
      SCOPED_TRACE(layout.name);
      const Reference reference(layout);
      ASSERT_EQ(reference.frameCount(), Frames);
      ASSERT_TRUE(open(readFile(dataPath(std::string("video") + layout.name + ".ogv"))));
      const th_info& info = mReader.getInfo();
      EXPECT_EQ(info.pic_width, Width);
      EXPECT_EQ(info.pic_height, Height);
      EXPECT_EQ(info.frame_width, 48u);
      EXPECT_EQ(info.frame_height, 32u);
      EXPECT_FALSE(mReader.hasAudio());

      GBitmap bitmap(info.frame_width, info.frame_height, false, GBitmap::RGB);
      U32 frames = 0;
      TheoraFrameInfo packet;
      while (mReader.nextVideoPacket(packet))
      {
         ASSERT_EQ(packet.frame, S32(frames));
         EXPECT_DOUBLE_EQ(packet.time, frames / 20.0);
         EXPECT_EQ(packet.keyFrame, frames % 5 == 0) << frames;
         ASSERT_TRUE(packet.decoded);
         ASSERT_TRUE(mReader.convertFrame(converter, &bitmap));
         const std::vector<U8> shown = picture(bitmap);
         ASSERT_EQ(shown, reference.converted(frames)) << "frame " << frames;
         const Difference d = compare(shown, reference.ffmpegRgb(frames), 3);
         EXPECT_LE(d.largest, 6) << "frame " << frames;
         EXPECT_LE(d.over, shown.size() / 100) << "frame " << frames;
         frames++;
      }
      EXPECT_EQ(frames, Frames);
   }
}

TEST_F(ReaderTest, SoundTrackDecodesAndRestartCountsFramesAgain)
{
   ASSERT_TRUE(open(readFile(dataPath("movie420.ogv"))));
   ASSERT_TRUE(mReader.hasAudio());
   EXPECT_EQ(mReader.getChannels(), 1);
   EXPECT_EQ(mReader.getRate(), 22050);

   // Read everything: one second of sound, twenty frames.
   U32 values = 0;
   U32 frames = 0;
   S16 pcm[4096];
   TheoraFrameInfo packet;
   for (;;)
   {
      const U32 got = mReader.getPcm(pcm, 4096);
      values += got;
      if (got)
         continue;
      if (mReader.takeAudioPacket())
         continue;
      if (mReader.nextVideoPacket(packet))
      {
         frames++;
         continue;
      }
      break;
   }
   EXPECT_EQ(frames, Frames);
   EXPECT_NEAR(values, 22050, 1100);

   ASSERT_TRUE(mReader.restart(mReader.getDataStart()));
   ASSERT_TRUE(mReader.nextVideoPacket(packet));
   EXPECT_EQ(packet.frame, 0);
   EXPECT_TRUE(packet.keyFrame);
   EXPECT_TRUE(packet.decoded);

   // From the middle of the file the numbers are unknown until a page ends;
   // frames before the next key frame are not decoded.
   ASSERT_TRUE(mReader.restart(U32(mBytes.size() / 2)));
   bool sawKnown = false;
   bool decodedBeforeKey = false;
   bool keySeen = false;
   while (mReader.nextVideoPacket(packet))
   {
      keySeen = keySeen || packet.keyFrame;
      decodedBeforeKey = decodedBeforeKey || (packet.decoded && !keySeen);
      if (packet.frame >= 0)
      {
         sawKnown = true;
         EXPECT_LT(packet.frame, S32(Frames));
      }
   }
   EXPECT_TRUE(sawKnown);
   EXPECT_FALSE(decodedBeforeKey);
}

TEST_F(ReaderTest, DamagedOrForeignFilesFailWithTheirMessage)
{
   const std::string movie = readFile(dataPath("movie420.ogv"));
   const std::string video = readFile(dataPath("video420.ogv"));
   std::string noMagic = video;
   for (size_t i = 0; i + 4 <= noMagic.size(); i++)
      if (noMagic.compare(i, 4, "OggS") == 0)
         noMagic[i] = 'X';
   // A setup header follows its marker: damage its body and give its page a
   // valid checksum again, so that the codec sees the damage.
   auto damageSetup = [](std::string bytes, const std::string& marker) {
      const size_t setup = bytes.find(marker);
      if (setup == std::string::npos)
         return std::string();
      for (size_t i = setup + 7; i < setup + 400 && i < bytes.size(); i++)
         bytes[i] = char(0xFF);
      return resealPage(bytes, bytes.rfind("OggS", setup)) ? bytes : std::string();
   };
   const std::string badSetup = damageSetup(video, "\x82theora");
   const std::string badSoundSetup = damageSetup(movie, "\x05vorbis");
   ASSERT_FALSE(badSetup.empty());
   ASSERT_FALSE(badSoundSetup.empty());

   // A valid identification header claiming 65535 x 65535 macroblocks.
   std::string huge = video;
   const size_t identification = huge.find("\x80theora");
   ASSERT_NE(identification, std::string::npos);
   huge.replace(identification + 10, 4, "\xFF\xFF\xFF\xFF");
   ASSERT_TRUE(resealPage(huge, huge.rfind("OggS", identification)));

   struct Case
   {
      const char* name;
      std::string bytes;
      const char* message;
   };
   const Case cases[] = {
      {"empty", "", " TheoraTexture::parseHeaders - No theora stream headers found."},
      {"sound only", readFile(dataPath("soundOnly.ogg")),
       " TheoraTexture::parseHeaders - No theora stream headers found."},
      {"not Ogg", noMagic, " TheoraTexture::parseHeaders - No theora stream headers found."},
      {"cut in the headers", movie.substr(0, 300),
       "TheoraTexture::parseHeaders - End of file while searching for codec headers."},
      {"damaged setup header", badSetup,
       "TheoraPlayer::parseHeaders - Error parsing Theora stream headers; corrupt stream?  (failed to decode)"},
      {"damaged sound setup header", badSoundSetup,
       "Error parsing Vorbis stream headers; corrupt stream? (bad synthesis_headerin)"},
      {"huge frame", huge, "TheoraTexture - Unsupported video: 1048560x1048560 frame, 40x30 picture, 20/1 fps."},
   };
   for (const Case& c : cases)
   {
      mConsole.clear();
      EXPECT_FALSE(open(c.bytes)) << c.name;
      EXPECT_TRUE(mConsole.saw(c.message)) << c.name;
      EXPECT_FALSE(mReader.isOpen());
   }
}
