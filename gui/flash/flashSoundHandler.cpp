// flashSoundHandler.cpp -- movie sounds as resource-manager audio buffers.
#include "gui/flash/flashSoundHandler.h"

#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "console/consoleOutput.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"

#include <cstdio>

// Turns a movie's sounds into named audio buffers and plays them by index. createSound hands out
// indices in order, and each index selects both the buffer name and the slot in mSources that
// holds the latest source handle. playSound fills that slot and stopSound reads it.
VQN_sound_handler::VQN_sound_handler(const AudioDescription* description, const char* movieName)
   : mDescription(description), mMovieName(movieName ? movieName : "")
{
   if (mMovieName.empty())
   {
      static U32 streamMovies = 0;
      mMovieName = "#stream" + std::to_string(++streamMovies);
   }
}

std::string VQN_sound_handler::bufferName(int index) const
{
   char name[255];
   std::snprintf(name, sizeof(name), "GameSWF/%s/sound/%d", mMovieName.c_str(), index);
   return name;
}

int VQN_sound_handler::alFormat(swf::SoundFormat format, bool stereo)
{
   // AL_FORMAT_MONO8, MONO16, STEREO8, STEREO16
   return 0x1100 + (format == swf::SoundPcm16 ? 1 : 0) + (stereo ? 2 : 0);
}

int VQN_sound_handler::createSound(const void* data, int byteCount, int, swf::SoundFormat format, int sampleRate,
                                   bool stereo)
{
   const int index = soundCount();
   const std::string name = bufferName(index);
   ResourceManager* resources = ResourceManager::get();
   if (!resources)
      return -1;
   // A buffer already registered under this name is reused and the new data is not read.
   if (!resources->find(name.c_str()))
   {
      AudioBuffer* buffer = new AudioBuffer(StringTable::insert(name.c_str()));
      if (!buffer->createALBuffer(alFormat(format, stereo), data, byteCount, sampleRate))
      {
         delete buffer;
         // No slot has been added yet, so after a failure the next sound gets this same index.
         return -1;
      }
      resources->add(name.c_str(), buffer, false);
   }
   mSources.push_back(0);
   return index;
}

void VQN_sound_handler::playSound(int index, int)
{
   if (index < 0 || index >= soundCount())
      return;
   const AudioHandle handle = alxCreateSourceFromDescription(mDescription, bufferName(index).c_str());
   // Replaces the handle of an earlier play, so stopSound reaches just the newest source of this
   // sound.
   mSources[size_t(index)] = handle;
   alxPlay(handle);
}

void VQN_sound_handler::stopSound(int index)
{
   if (index < 0 || index >= soundCount())
      return;
   Con::errorf("Trying to stop sound");
   alxStop(mSources[size_t(index)]);
}
