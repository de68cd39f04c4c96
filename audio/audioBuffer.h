// audioBuffer.h -- a sound file decoded whole into one OpenAL buffer, shared through the resource manager.
#pragma once

#include "core/resourceManager.h"
#include "platform/types.h"

/// One sound file (RIFF WAVE with PCM samples, or Ogg Vorbis) held in an
/// OpenAL buffer.  Found by file name and shared through ResourceHandles:
/// each slot, looping record and preloading profile holds one.  The OpenAL
/// buffer is made lazily by getALBuffer, the first time a source needs it,
/// and only while a context exists; a failed decode is tried again on the
/// next call.
///
/// Invariant: mALBuffer is 0 or a buffer of the current OpenAL context
/// (alxClose deletes every buffer's name through releaseAllALBuffers).
class AudioBuffer : public ResourceInstance
{
public:
   /// fileName is interned; the buffer holds no OpenAL buffer yet.
   explicit AudioBuffer(StringTableEntry fileName);
   /// Deletes the OpenAL buffer when it has one.
   ~AudioBuffer() override;

   /// The buffer of fileName, made and entered into the resource manager on
   /// first use; a missing ".wav" file is looked for as ".ogg" too.  An
   /// empty handle, with no message, when neither file exists.
   static ResourceHandle find(const char* fileName);

   /// The OpenAL buffer name, decoding the file on first use; 0 without a
   /// context or when the file cannot be decoded (then with a message).
   U32 getALBuffer();
   /// Generates a buffer and fills it from caller PCM; false on an OpenAL error.
   bool createALBuffer(S32 format, const void* data, S32 size, S32 frequency);

   /// Fill the already generated buffer from the file of entry; false, with
   /// a console message naming the file, when it cannot be played.
   bool readWAV(ResourceObject* entry);
   bool readOgg(ResourceObject* entry);

   StringTableEntry getFileName() const { return mFileName; }
   bool isLoaded() const { return mLoaded; }

   /// Deletes the OpenAL buffer of every live AudioBuffer (before the
   /// context goes away); each is decoded again when next needed.
   static void releaseAllALBuffers();

private:
   /// Uploads decoded PCM into mALBuffer; true when OpenAL took it.
   bool upload(S32 format, const void* data, U32 size, U32 frequency);

   StringTableEntry mFileName;
   bool mLoaded;
   U32 mALBuffer;   ///< 0 = none

   // Every live buffer, for releaseAllALBuffers.
   AudioBuffer* mPrevLive;
   AudioBuffer* mNextLive;
   static AudioBuffer* smFirstLive;
};
