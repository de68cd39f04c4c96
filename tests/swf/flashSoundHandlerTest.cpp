// flashSoundHandlerTest.cpp -- the Flash sound handler on the null OpenAL device: buffer names, formats, sources.
#include "console/consoleCapture.h"

#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "audio/audioDataBlock.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "gui/flash/flashSoundHandler.h"
#include "platform/openALBinding.h"

#include <gtest/gtest.h>

namespace
{
   // Runs the Flash sound handler against a live resource manager, an opened audio layer and a
   // running Sim, then judges it by the OpenAL properties of the buffers it registered and by the
   // console text. SetUp builds these services in order and TearDown undoes them in reverse: the
   // description datablock needs the Sim, and the buffers hang on resource entries. The handlers
   // are locals of the test bodies, so they are gone before TearDown closes the audio.
   class FlashSoundTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         ResourceManager::create();
         ASSERT_TRUE(alxOpen());
         Sim::init();
         Con::evaluate("datablock AudioDescription(FlashDesc) { volume = 1; };");
         Sim::findObject("FlashDesc", description);
         // Drops what the setup printed, so a later saw() can match only text from the test
         // itself.
         console.clear();
      }
      void TearDown() override
      {
         Sim::shutdown();
         alxClose();
         ResourceManager::destroy();
      }
      /// The OpenAL channels and bits of a registered buffer; 0 0 when there is none.
      std::pair<int, int> layout(const std::string& name)
      {
         // The cast below holds only for names of sound buffers: the resource's instance carries
         // no type to check.
         ResourceObject* entry = ResourceManager::get()->find(name.c_str());
         if (!entry || !entry->instance)
            return {0, 0};
         const U32 buffer = static_cast<AudioBuffer*>(entry->instance)->getALBuffer();
         int channels = 0, bits = 0;
         OpenALBinding::alGetBufferi(buffer, AL_CHANNELS, &channels);
         OpenALBinding::alGetBufferi(buffer, AL_BITS, &bits);
         return {channels, bits};
      }

      ConsoleCapture console;
      AudioDescription* description = nullptr;
   };
}

TEST_F(FlashSoundTest, SoundsAreBuffersNamedAfterTheMovieInTheirOwnFormat)
{
   VQN_sound_handler handler(description, "ui/intro.swf");
   const uint8_t pcm[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
   // The byte count must equal samples x channels x bytes per sample: 8 x 2 x 1 here, then 8 x 1 x
   // 2 and 4 x 2 x 2, all 16. The return value is the sound's index, counted from 0.
   EXPECT_EQ(handler.createSound(pcm, 16, 8, swf::SoundPcm8, 11025, true), 0);
   EXPECT_EQ(handler.createSound(pcm, 16, 8, swf::SoundPcm16, 22050, false), 1);
   EXPECT_EQ(handler.createSound(pcm, 16, 4, swf::SoundPcm16, 44100, true), 2);
   EXPECT_EQ(handler.bufferName(2), "GameSWF/ui/intro.swf/sound/2");
   EXPECT_EQ(layout("GameSWF/ui/intro.swf/sound/0"), std::make_pair(2, 8));
   EXPECT_EQ(layout("GameSWF/ui/intro.swf/sound/1"), std::make_pair(1, 16));
   EXPECT_EQ(layout("GameSWF/ui/intro.swf/sound/2"), std::make_pair(2, 16));

   // The same movie made again finds its buffers.
   VQN_sound_handler again(description, "ui/intro.swf");
   // A new handler counts from 0 again, so its first sound comes to a name that is already
   // registered; that must not make it fail.
   EXPECT_EQ(again.createSound(pcm, 16, 8, swf::SoundPcm8, 11025, true), 0);
}

TEST_F(FlashSoundTest, StreamMoviesNeverShareBuffers)
{
   VQN_sound_handler first(description, "");
   VQN_sound_handler second(description, "");
   // Both handlers were given the same movie name, so names built from movie and index alone would
   // collide.
   EXPECT_NE(first.bufferName(0), second.bufferName(0));
   const uint8_t one[4] = {0, 0, 0, 0}, other[2] = {0x7F, 0x80};
   EXPECT_EQ(first.createSound(one, 4, 2, swf::SoundPcm16, 22050, false), 0);
   EXPECT_EQ(second.createSound(other, 2, 2, swf::SoundPcm8, 22050, false), 0);
   // The two sounds differ in sample width, so a shared buffer would show up as the same bits in
   // both.
   EXPECT_EQ(layout(first.bufferName(0)), std::make_pair(1, 16));
   EXPECT_EQ(layout(second.bufferName(0)), std::make_pair(1, 8));
}

TEST_F(FlashSoundTest, PlayingMakesASourceAndStopStopsTheLastOne)
{
   VQN_sound_handler handler(description, "beeps.swf");
   // 8000 bytes are 4000 mono samples of 16 bits, half a second at 8000 Hz.
   std::vector<uint8_t> pcm(8000, 0x40);
   ASSERT_EQ(handler.createSound(pcm.data(), int(pcm.size()), 4000, swf::SoundPcm16, 8000, false), 0);
   EXPECT_EQ(handler.sourceOf(0), 0u);
   handler.playSound(0, 0);
   const U32 firstSource = handler.sourceOf(0);
   EXPECT_NE(firstSource, 0u);
   handler.playSound(0, 0);
   // Playing again makes a further source, and sourceOf reports the newest; stopSound below acts
   // on that one.
   EXPECT_NE(handler.sourceOf(0), firstSource);
   handler.stopSound(0);
   EXPECT_TRUE(console.saw("Trying to stop sound"));
   EXPECT_FALSE(alxIsPlaying(handler.sourceOf(0)));
   // Indexes outside the table do nothing.
   handler.playSound(5, 0);
   handler.stopSound(-1);

   // Without a description the sound is still stored and gets its index, but playing it makes no
   // source.
   VQN_sound_handler silent(nullptr, "beeps.swf");
   ASSERT_EQ(silent.createSound(pcm.data(), int(pcm.size()), 4000, swf::SoundPcm16, 8000, false), 0);
   silent.playSound(0, 0);
   EXPECT_EQ(silent.sourceOf(0), 0u);
}
