// audioBufferTest.cpp -- whole sound files into OpenAL buffers: formats, the ".ogg" stand-in, refused and damaged files, lengths.
#include "audio/audioBuffer.h"
#include "core/stringTable.h"
#include "audioTestSupport.h"

using namespace audioTest;
using namespace OpenALBinding;

namespace
{
   // Loads whole sound files through AudioBuffer::find and checks the OpenAL buffers that come of
   // them. A lookup yields a resource handle, getALBuffer on its instance decodes the file and
   // returns an OpenAL name or 0, and formatOf asks OpenAL itself what the buffer holds. Messages
   // are counted through the fixture's console capture, so a test that loads several files clears
   // it between them. Both the buffers and the names depend on the sound system the fixture opens.
   struct BufferFormat
   {
      ALint frequency = 0, bits = 0, channels = 0, size = 0;
   };

   BufferFormat formatOf(U32 buffer)
   {
      BufferFormat f;
      alGetBufferi(buffer, AL_FREQUENCY, &f.frequency);
      alGetBufferi(buffer, AL_BITS, &f.bits);
      alGetBufferi(buffer, AL_CHANNELS, &f.channels);
      alGetBufferi(buffer, AL_SIZE, &f.size);
      return f;
   }

   // The cast is unchecked: pass only valid handles that came from AudioBuffer::find.
   AudioBuffer* bufferOf(const ResourceHandle& handle)
   {
      return static_cast<AudioBuffer*>(handle.getInstance());
   }

   class AudioBufferTest : public SoundTest
   {
   };
}

TEST_F(AudioBufferTest, PlayableFilesKeepTheirOwnFormat)
{
   struct Case
   {
      const char* file;
      ALint frequency, bits, channels, size;
   };
   // Sizes are bytes of decoded samples. The tone has 22050 / 2 = 11025 frames at 22050 Hz, half a
   // second, and its Ogg form must decode to the same size. The 8-bit stereo file has 2206 / 2 =
   // 1103 frames, about a tenth of a second.
   const Case cases[] = {
      {"tone1k.wav", 22050, 16, 1, 22050},
      {"stereo8.wav", 11025, 8, 2, 2206},
      {"ffmpegList.wav", 16000, 16, 1, 6400},
      {"tone1k.ogg", 22050, 16, 1, 22050},
   };
   for (const Case& c : cases)
   {
      ResourceHandle handle = AudioBuffer::find(dataPath(c.file).c_str());
      ASSERT_TRUE(handle.isValid()) << c.file;
      const U32 name = bufferOf(handle)->getALBuffer();
      ASSERT_NE(name, 0u) << c.file;
      EXPECT_EQ(bufferOf(handle)->getALBuffer(), name) << "decoded once";
      const BufferFormat f = formatOf(name);
      EXPECT_EQ(f.frequency, c.frequency) << c.file;
      EXPECT_EQ(f.bits, c.bits) << c.file;
      EXPECT_EQ(f.channels, c.channels) << c.file;
      EXPECT_EQ(f.size, c.size) << c.file;
   }
   EXPECT_EQ(mConsole.count(), 0u);
}

TEST_F(AudioBufferTest, MissingWavFallsBackToOggOfTheSameName)
{
   addFile("music.ogg", readFile(dataPath("tone1k.ogg")));
   ResourceHandle first = AudioBuffer::find((mTemp / "music.wav").c_str());
   ASSERT_TRUE(first.isValid());
   // The spelling differs in case and neither WAV exists, yet both lookups must end at the one
   // object made for music.ogg.
   ResourceHandle second = AudioBuffer::find((mTemp / "Music.WAV").c_str());
   EXPECT_EQ(first.getObject(), second.getObject());
   EXPECT_NE(bufferOf(first)->getALBuffer(), 0u);

   EXPECT_FALSE(AudioBuffer::find((mTemp / "nothing.wav").c_str()).isValid());
   EXPECT_FALSE(AudioBuffer::find("").isValid());
   EXPECT_EQ(mConsole.count(), 0u) << "a missing file is not reported";
}

TEST_F(AudioBufferTest, UnplayableFilesAreRefusedWithAMessage)
{
   const std::string ogg = readFile(dataPath("tone1k.ogg"));
   addFile("cut.ogg", ogg.substr(0, 300));
   addFile("noise.ogg", std::string(3000, '\x5A'));
   // 30 bytes cannot hold a complete format chunk: the RIFF header takes 12, the chunk header 8
   // and a PCM format body 16, which makes 36.
   addFile("cut.wav", readFile(dataPath("tone1k.wav")).substr(0, 30));
   addFile("empty.wav", "");
   // The format chunk is valid here, so the refusal comes from the empty data chunk alone.
   addFile("silence.wav", riff(fmtChunk(1, 16, 8000) + chunk("data", "")));
   addFile("sound.txt", "not a sound");

   struct Case
   {
      std::string path;
      const char* message;   // a part of the error line
   };
   const Case cases[] = {
      {dataPath("bits24.wav"), "24-bit sound with 1 channels cannot be played"},
      {dataPath("threeChannels.wav"), "16-bit sound with 3 channels cannot be played"},
      {dataPath("float.wav"), "format 3 is not PCM"},
      {dataPath("threeChannels.ogg"), "has 3 channels"},
      {mTemp / "cut.ogg", ""},
      {mTemp / "noise.ogg", "is not an Ogg Vorbis file"},
      {mTemp / "cut.wav", "no format chunk"},
      {mTemp / "empty.wav", "no format chunk"},
      {mTemp / "silence.wav", "no sample data"},
   };
   for (const Case& c : cases)
   {
      // Clearing for each case lets the count below mean exactly one message per file.
      mConsole.clear();
      ResourceHandle handle = AudioBuffer::find(c.path.c_str());
      // The lookup succeeds even for a damaged file; the refusal shows only when the buffer is
      // asked for.
      ASSERT_TRUE(handle.isValid()) << c.path;
      EXPECT_EQ(bufferOf(handle)->getALBuffer(), 0u) << c.path;
      // Stops the test unless there is a line, since the next checks index the first one.
      ASSERT_EQ(mConsole.count(), 1u) << c.path;
      EXPECT_EQ(ConsoleCapture::lines()[0].level, Con::LevelError) << c.path;
      EXPECT_NE(ConsoleCapture::lines()[0].text.find(c.message), std::string::npos) << ConsoleCapture::lines()[0].text;
   }
}

TEST_F(AudioBufferTest, TruncatedWavPlaysWhatItHolds)
{
   const std::string whole = toneWav(8000, 400, 0.5);
   // The tone has 4000 samples, 8000 bytes, at the end of the file. Cutting 2001 leaves 5999, and
   // the odd byte is half a sample, so 5998 bytes are playable.
   addFile("short.wav", whole.substr(0, whole.size() - 2001));
   ResourceHandle handle = AudioBuffer::find((mTemp / "short.wav").c_str());
   const U32 name = bufferOf(handle)->getALBuffer();
   ASSERT_NE(name, 0u);
   EXPECT_EQ(formatOf(name).size, ALint(8000 - 2002));
   EXPECT_EQ(mConsole.count(), 1u);
   EXPECT_EQ(ConsoleCapture::lines()[0].level, Con::LevelWarning);
}

TEST_F(AudioBufferTest, WaveLengthInMilliseconds)
{
   ResourceHandle tone = AudioBuffer::find(dataPath("tone1k.wav").c_str());
   EXPECT_EQ(alxGetWaveLen(bufferOf(tone)->getALBuffer()), 500);

   // 30 s of 44.1 kHz stereo: the byte count times 8000 passes 32 bits.
   std::vector<S16> silence(44100 * 2 * 30, 0);
   // Buffers can also be filled from memory without a file. Here 5292000 bytes at 44100 * 4 bytes
   // a second make 30 seconds.
   AudioBuffer made(StringTable::insert("made"));
   ASSERT_TRUE(made.createALBuffer(AL_FORMAT_STEREO16, silence.data(), S32(silence.size() * 2), 44100));
   EXPECT_EQ(alxGetWaveLen(made.getALBuffer()), 30000);

   // 44100 Hz, 16-bit mono, 88200 bytes: one second.
   AudioBuffer second(StringTable::insert("second"));
   ASSERT_TRUE(second.createALBuffer(AL_FORMAT_MONO16, silence.data(), 88200, 44100));
   EXPECT_EQ(alxGetWaveLen(second.getALBuffer()), 1000);

   mConsole.clear();
   // This name gives 0 silently, while the unknown name 12345 gives 0 with a message.
   EXPECT_EQ(alxGetWaveLen(0xFFFFFFFFu), 0);
   EXPECT_EQ(mConsole.count(), 0u);
   EXPECT_EQ(alxGetWaveLen(12345), 0);
   EXPECT_TRUE(mConsole.saw("alxGetWaveLen: invalid buffer"));
}

TEST_F(AudioBufferTest, BuffersAreMadeAgainAfterTheDriverRestarts)
{
   ResourceHandle tone = AudioBuffer::find(dataPath("tone1k.wav").c_str());
   ASSERT_NE(bufferOf(tone)->getALBuffer(), 0u);
   alxClose();
   EXPECT_EQ(bufferOf(tone)->getALBuffer(), 0u) << "no context, no buffer";
   ASSERT_TRUE(alxOpen());
   // The name is fetched again through the same handle, because names from before the close belong
   // to a context that is gone. The full size shows the file was decoded anew.
   const U32 name = bufferOf(tone)->getALBuffer();
   ASSERT_NE(name, 0u);
   EXPECT_EQ(formatOf(name).size, 22050);
}
