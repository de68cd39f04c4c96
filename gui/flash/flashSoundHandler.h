// flashSoundHandler.h -- the Flash control's sound handler: the movie's sounds as in-memory audio buffers played through sources.
#pragma once

#include "platform/types.h"
#include "swf/swfHandlers.h"

#include <string>
#include <vector>

class AudioDescription;

/// Each sound of a movie becomes an AudioBuffer registered with the resource
/// manager under "GameSWF/<movie>/sound/<index>"; a movie of the same path
/// made again finds its buffers there.  A movie read from a stream has no
/// path: its handler takes a name of its own ("#stream<n>") so two stream
/// movies never play each other's sounds.
class VQN_sound_handler : public swf::sound_handler
{
public:
   /// description may be null (then nothing is played); movieName may be empty.
   VQN_sound_handler(const AudioDescription* description, const char* movieName);

   int createSound(const void* data, int byteCount, int sampleCount, swf::SoundFormat format, int sampleRate,
                   bool stereo) override;
   /// Makes a new source from the description for the sound and starts it.
   void playSound(int index, int loopCount) override;
   /// Stops the source the sound was last played with.
   void stopSound(int index) override;
   void releaseSound(int index) override {}

   /// The buffer name of a sound.
   std::string bufferName(int index) const;
   /// The OpenAL format the sound layout needs (mono / stereo, 8 / 16 bits).
   static int alFormat(swf::SoundFormat format, bool stereo);
   int soundCount() const { return int(mSources.size()); }
   U32 sourceOf(int index) const { return index >= 0 && index < soundCount() ? mSources[size_t(index)] : 0; }

private:
   const AudioDescription* mDescription;
   std::string mMovieName;
   std::vector<U32> mSources;   ///< one source handle per sound, 0 until played
};
