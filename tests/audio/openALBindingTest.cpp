// openALBindingTest.cpp -- the OpenAL entry table: stubs while unbound, binding openal-soft, refusing a library that is not OpenAL.
#include "console/consoleCapture.h"
#include "platform/openALBinding.h"

#include <gtest/gtest.h>

using namespace OpenALBinding;

namespace
{
   // Checks the table of OpenAL entry points in its unbound and bound states. The table is shared
   // by the whole process, so tests that bind a library unload it at the end, and expectStubs
   // confirms that the entries are back to their harmless answers. A failed load must leave the
   // same state as no load.
   void expectStubs()
   {
      EXPECT_FALSE(isLoaded());
      EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
      EXPECT_EQ(alGetEnumValue("AL_GAIN"), AL_INVALID_ENUM);
      EXPECT_EQ(alcGetError(nullptr), 0xA001);
      EXPECT_EQ(alcOpenDevice(nullptr), nullptr);
      EXPECT_EQ(alcGetCurrentContext(), nullptr);
      EXPECT_FALSE(alcMakeContextCurrent(nullptr));
      EXPECT_EQ(alGetString(AL_VENDOR), nullptr);
      EXPECT_EQ(alGetFloat(AL_GAIN), 0.0f);
      EXPECT_EQ(EAXGet(nullptr, 0, 0, nullptr, 0), 0);
      ALuint source = 7;
      alGenSources(1, &source);   // harmless: nothing written
      EXPECT_EQ(source, 7u);
   }
}

TEST(OpenALBinding, UnboundTableAnswersWithStubs)
{
   // An earlier test in the same process may have left a library bound.
   unload();
   expectStubs();
}

TEST(OpenALBinding, MissingLibraryFailsQuietly)
{
   ConsoleCapture console;
   // The reason is kept for getLoadError and not printed; the caller decides whether to report it.
   EXPECT_FALSE(load("libombrastel-no-such-openal.so"));
   EXPECT_STRNE(getLoadError(), "");
   EXPECT_EQ(console.count(), 0u);
   expectStubs();
}

TEST(OpenALBinding, LibraryWithoutTheEntriesIsRefusedAndReset)
{
   ConsoleCapture console;
   // zlib opens as a library but has no OpenAL entries. Several names are checked because loading
   // must go on past the first missing one and list the others.
   EXPECT_FALSE(load("libz.so.1"));
   EXPECT_TRUE(console.saw(" Missing OpenAL function 'alEnable'"));
   EXPECT_TRUE(console.saw(" Missing OpenAL function 'alDopplerVelocity'"));
   EXPECT_TRUE(console.saw(" Missing OpenAL function 'alcGetError'"));
   for (const ConsoleCapture::Line& line : console.lines())
      EXPECT_EQ(line.level, Con::LevelError) << line.text;
   expectStubs();
}

TEST(OpenALBinding, BindsOpenALSoftAndReportsTheMissingExtension)
{
   ConsoleCapture console;
   ASSERT_TRUE(load()) << getLoadError();
   EXPECT_TRUE(isLoaded());
   // rfind from position 0 can match only at the start, so 0 means the line has this prefix.
   for (const ConsoleCapture::Line& line : console.lines())
      EXPECT_EQ(line.text.rfind(" Missing OpenAL Extension function '", 0), 0u) << line.text;

   ALCdevice* device = alcOpenDevice(nullptr);
   ASSERT_NE(device, nullptr);
   ALCcontext* context = alcCreateContext(device, nullptr);
   ASSERT_NE(context, nullptr);
   EXPECT_TRUE(alcMakeContextCurrent(context));
   EXPECT_EQ(alcGetCurrentContext(), context);
   EXPECT_NE(alGetString(AL_VERSION), nullptr);
   EXPECT_EQ(alGetError(), AL_NO_ERROR);

   ALuint buffer = 0;
   alGenBuffers(1, &buffer);
   const S16 samples[4] = {0, 1000, 0, -1000};
   alBufferData(buffer, AL_FORMAT_MONO16, samples, sizeof(samples), 8000);
   ALint frequency = 0;
   alGetBufferi(buffer, AL_FREQUENCY, &frequency);
   EXPECT_EQ(frequency, 8000);
   alDeleteBuffers(1, &buffer);
   EXPECT_EQ(alGetError(), AL_NO_ERROR);

   // The context is released before it is destroyed and the device closed after it. Unloading
   // comes last because these calls go through the table.
   alcMakeContextCurrent(nullptr);
   alcDestroyContext(context);
   alcCloseDevice(device);
   unload();
   expectStubs();
}

TEST(OpenALBinding, MissingExtensionIsReportedOnceARun)
{
   // Every start of the sound system loads the library again; a library
   // without the environment functions says so the first time only.
   ConsoleCapture console;
   ASSERT_TRUE(load()) << getLoadError();
   unload();
   // This may be 0 if an earlier test already caused the report, so only an upper limit is
   // checked, and the second load must add nothing.
   const size_t firstLoad = console.count();
   EXPECT_LE(firstLoad, 2u);   // at most one line for each of EAXSet and EAXGet
   ASSERT_TRUE(load()) << getLoadError();
   EXPECT_EQ(console.count(), firstLoad);
   unload();
   expectStubs();
}
