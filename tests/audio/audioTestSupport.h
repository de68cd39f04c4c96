// audioTestSupport.h -- sound tests: WAV bytes, an opened sound system over a temporary resource tree, waiting on sources.
#pragma once

#include "audio/audio.h"
#include "console/consoleCapture.h"
#include "core/resourceManager.h"
#include "core/resourceTestSupport.h"
#include "platform/platformTime.h"
#include "platform/openALBinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace audioTest
{
   namespace fs = std::filesystem;
   using resourceTest::readFile;
   using resourceTest::TempFolder;
   using resourceTest::writeFile;

   inline std::string dataPath(const std::string& name)
   {
      return std::string(OMBRASTEL_TEST_DATA) + "/" + name;
   }

   inline void putU16(std::string& out, U32 value)
   {
      out += char(value & 0xFF);
      out += char((value >> 8) & 0xFF);
   }

   inline void putU32(std::string& out, U32 value)
   {
      putU16(out, value & 0xFFFF);
      putU16(out, value >> 16);
   }

   /// One RIFF chunk with its pad byte.
   inline std::string chunk(const std::string& id, const std::string& body, U32 claimedSize = 0xFFFFFFFF)
   {
      std::string out = id;
      putU32(out, claimedSize == 0xFFFFFFFF ? U32(body.size()) : claimedSize);
      out += body;
      if (body.size() & 1)
         out += '\0';
      return out;
   }

   inline std::string fmtChunk(U32 channels, U32 bits, U32 rate, U32 formatTag = 1)
   {
      std::string body;
      putU16(body, formatTag);
      putU16(body, channels);
      putU32(body, rate);
      putU32(body, rate * channels * bits / 8);
      putU16(body, channels * bits / 8);
      putU16(body, bits);
      return chunk("fmt ", body);
   }

   /// "RIFF" + length + "WAVE" around the chunks.
   inline std::string riff(const std::string& chunks)
   {
      std::string out = "RIFF";
      putU32(out, U32(chunks.size() + 4));
      return out + "WAVE" + chunks;
   }

   /// 16-bit samples of a sine, channels interleaved (the same on each).
   inline std::string sine16(U32 rate, F64 frequency, F64 seconds, F64 amplitude, U32 channels = 1)
   {
      std::string out;
      const U32 frames = U32(rate * seconds);
      for (U32 i = 0; i < frames; i++)
      {
         const S32 value = S32(std::lround(std::sin(2.0 * M_PI * frequency * i / rate) * amplitude * 32767.0));
         for (U32 c = 0; c < channels; c++)
            putU16(out, U32(value) & 0xFFFF);
      }
      return out;
   }

   /// A whole 16-bit PCM WAV file.
   inline std::string toneWav(U32 rate, F64 frequency, F64 seconds, F64 amplitude = 0.5, U32 channels = 1)
   {
      return riff(fmtChunk(channels, 16, rate) + chunk("data", sine16(rate, frequency, seconds, amplitude, channels)));
   }

   /// Waits (in 10 ms steps, at most timeoutMs) until done() holds.
   template <typename Done>
   bool waitFor(Done done, U32 timeoutMs)
   {
      const U32 start = Platform::systemMilliseconds();
      while (!done())
      {
         if (Platform::systemMilliseconds() - start > timeoutMs)
            return false;
         Platform::sleepMilliseconds(10);
      }
      return true;
   }

   inline S32 sourceInt(U32 source, S32 param)
   {
      ALint value = -1;
      OpenALBinding::alGetSourcei(source, param, &value);
      return value;
   }

   /// The console, a resource tree over the test data and a temporary folder
   /// (files written there before `scan()` join the tree), and an opened
   /// sound system on whatever device the environment selects (the null
   /// device under ctest).
   class SoundTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         ResourceManager::create();
         ASSERT_TRUE(ResourceManager::get()->addPath(OMBRASTEL_TEST_DATA, false, true));
         if (openOnSetUp())
         {
            ASSERT_TRUE(alxOpen());
         }
         mConsole.clear();   // the binding reports the environment extension openal-soft lacks
      }
      void TearDown() override
      {
         alxClose();
         ResourceManager::destroy();
      }
      virtual bool openOnSetUp() const { return true; }

      /// Writes a file into the temporary folder and enters it into the tree.
      std::string addFile(const std::string& name, const std::string& bytes)
      {
         const std::string path = mTemp / name;
         writeFile(path, bytes);
         ResourceManager::get()->addPath(mTemp.path().c_str(), true, true);
         return path;
      }

      ConsoleCapture mConsole;
      TempFolder mTemp;
   };
}
