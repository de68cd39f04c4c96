// audioBuffer.cpp -- finding sound files, decoding WAV and Vorbis files whole, and filling OpenAL buffers.
#include "audio/audioBuffer.h"

#include "audio/vorbisDecoder.h"
#include "audio/wavFile.h"
#include "console/consoleOutput.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platformMemory.h"
#include "platform/platformString.h"
#include "platform/openALBinding.h"

#include <cstring>

using namespace OpenALBinding;

namespace
{
   /// The resource manager finds ".wav" and ".ogg" files but never builds them
   /// itself: AudioBuffer::find makes and enters the buffer.
   ResourceInstance* createNoSound(Stream&)
   {
      return nullptr;
   }
   // Both suffixes share the builder that returns null, so an entry can be found with a null
   // instance, which AudioBuffer::find tests for.
   ResourceTypeRegistration gWavType(".wav", &createNoSound);
   ResourceTypeRegistration gOggType(".ogg", &createNoSound);

   /// Largest PCM block one OpenAL buffer takes (ALsizei).
   constexpr U64 MaxBufferBytes = 0x7FFFFFFF;
   /// Vorbis output grows from this much when the file's length is unknown.
   constexpr U32 InitialVorbisBytes = 1 << 20;

   bool endsWith(const char* text, const char* suffix)
   {
      const dsize_t length = std::strlen(text);
      const dsize_t suffixLength = std::strlen(suffix);
      // The length tests stand before the pointer arithmetic, so a text shorter than the suffix is
      // never read from before its start. The comparison ignores case: "BOOM.WAV" matches ".wav".
      return length > 3 && length >= suffixLength && Platform::stricmp(text + length - suffixLength, suffix) == 0;
   }

   /// The context's current state after a call: true when OpenAL reported no error.
   bool alSucceeded()
   {
      // alGetError also clears the error it returns, so a caller must drop older errors before the
      // call it wants to judge, as getALBuffer and createALBuffer do.
      return alGetError() == AL_NO_ERROR;
   }
}

AudioBuffer* AudioBuffer::smFirstLive = nullptr;

// Links the new object in at the head of the live list, so that releaseAllALBuffers reaches it
// whenever it gets an OpenAL buffer later.
AudioBuffer::AudioBuffer(StringTableEntry fileName)
   : mFileName(fileName), mLoaded(false), mALBuffer(0), mPrevLive(nullptr), mNextLive(smFirstLive)
{
   if (smFirstLive)
      smFirstLive->mPrevLive = this;
   smFirstLive = this;
}

AudioBuffer::~AudioBuffer()
{
   if (mALBuffer)
      alDeleteBuffers(1, &mALBuffer);
   if (mPrevLive)
      mPrevLive->mNextLive = mNextLive;
   else
      smFirstLive = mNextLive;
   if (mNextLive)
      mNextLive->mPrevLive = mPrevLive;
}

// Zeroes each name after deleting it. The objects stay in the list and in use: their destructor
// then makes no OpenAL call, and getALBuffer decodes the file again once a context exists.
void AudioBuffer::releaseAllALBuffers()
{
   for (AudioBuffer* buffer = smFirstLive; buffer; buffer = buffer->mNextLive)
   {
      if (buffer->mALBuffer)
         alDeleteBuffers(1, &buffer->mALBuffer);
      buffer->mALBuffer = 0;
      buffer->mLoaded = false;
   }
}

ResourceHandle AudioBuffer::find(const char* fileName)
{
   ResourceManager* manager = ResourceManager::get();
   if (!manager || !fileName || !fileName[0])
      return ResourceHandle();

   // Declared outside the branch because name may point into it until the load at the end.
   FrameScratch<char> oggName(U32(std::strlen(fileName) + 1));
   const char* name = fileName;
   ResourceObject* entry = manager->find(fileName);
   if (!entry && endsWith(fileName, ".wav") && oggName.get())
   {
      // A game may ship its ".wav" sounds as Vorbis files of the same name.
      std::strcpy(oggName.get(), fileName);
      // Replaces the last three letters in place: "boom.wav" has 8 characters, so "ogg" lands at
      // offset 5 and gives "boom.ogg". The length is unchanged, so the scratch block still fits.
      std::strcpy(oggName.get() + std::strlen(fileName) - 3, "ogg");
      name = oggName.get();
      entry = manager->find(name);
   }
   if (!entry)
      return ResourceHandle();

   // An entry without an instance gets a new buffer, entered under the entry's full path. Nothing
   // is decoded here; that waits for getALBuffer.
   if (!entry->instance)
   {
      char path[1024];
      if (!entry->getFullPath(path, sizeof(path)))
         return ResourceHandle();
      AudioBuffer* buffer = new AudioBuffer(StringTable::insert(path, true));
      // When add refuses the buffer, nothing else holds it, so it is deleted here.
      if (!manager->add(path, buffer))
      {
         delete buffer;
         return ResourceHandle();
      }
   }
   return ResourceHandle(manager->load(name));
}

U32 AudioBuffer::getALBuffer()
{
   if (!alcGetCurrentContext())
      return 0;

   // Drops an error left by earlier calls, which would otherwise make the check after alGenBuffers
   // fail.
   alGetError();
   if (mALBuffer && alIsBuffer(mALBuffer))
      return mALBuffer;

   mALBuffer = 0;
   alGenBuffers(1, &mALBuffer);
   if (!alSucceeded())
   {
      mALBuffer = 0;
      return 0;
   }

   ResourceManager* manager = ResourceManager::get();
   ResourceObject* entry = mSourceResource ? mSourceResource : (manager ? manager->find(mFileName) : nullptr);
   bool ok = false;
   if (entry)
   {
      // The suffix of the stored name picks the decoder, not the file's contents. Both readers
      // fill the buffer name generated above.
      if (endsWith(mFileName, ".wav"))
         ok = readWAV(entry);
      else if (endsWith(mFileName, ".ogg"))
         ok = readOgg(entry);
      else
         Con::errorf("AudioBuffer::getALBuffer() - '%s' is neither a .wav nor an .ogg file.", mFileName);
   }
   if (!ok)
   {
      // Going back to 0 makes the next call try again; keeping the name would hand out an empty
      // buffer as a decoded one.
      alDeleteBuffers(1, &mALBuffer);
      mALBuffer = 0;
      return 0;
   }
   mLoaded = true;
   return mALBuffer;
}

bool AudioBuffer::createALBuffer(S32 format, const void* data, S32 size, S32 frequency)
{
   alGetError();
   alGenBuffers(1, &mALBuffer);
   if (!alSucceeded())
   {
      mALBuffer = 0;
      return false;
   }
   alBufferData(mALBuffer, format, data, size, frequency);
   return alSucceeded();
}

bool AudioBuffer::upload(S32 format, const void* data, U32 size, U32 frequency)
{
   alBufferData(mALBuffer, format, data, ALsizei(size), ALsizei(frequency));
   const ALenum error = alGetError();
   if (error != AL_NO_ERROR)
   {
      Con::errorf("AudioBuffer - OpenAL refused the samples of '%s' (error 0x%x).", mFileName, unsigned(error));
      return false;
   }
   return true;
}

bool AudioBuffer::readWAV(ResourceObject* entry)
{
   ResourceManager* manager = ResourceManager::get();
   Stream* stream = manager ? manager->openStream(entry) : nullptr;
   if (!stream)
   {
      Con::errorf("AudioBuffer::readWAV() - cannot open '%s'.", mFileName);
      return false;
   }

   WavInfo info;
   const WavError error = readWavInfo(*stream, info);
   if (error != WavError::None)
   {
      Con::errorf("AudioBuffer::readWAV() - '%s': %s.", mFileName, getWavErrorText(error, info));
      manager->closeStream(stream);
      return false;
   }
   // A short file is still played: dataSize then counts the bytes present, and the read below asks
   // for just those.
   if (info.truncated)
      Con::warnf("AudioBuffer::readWAV() - '%s' is cut short; playing the %u bytes it holds.", mFileName, info.dataSize);
   if (info.dataSize == 0)
   {
      Con::errorf("AudioBuffer::readWAV() - '%s': no sample data.", mFileName);
      manager->closeStream(stream);
      return false;
   }

   void* data = Platform::malloc(info.dataSize);
   bool ok = false;
   if (!data)
      Con::errorf("AudioBuffer::readWAV() - out of memory for '%s'.", mFileName);
   else if (!stream->read(info.dataSize, data))
      Con::errorf("AudioBuffer::readWAV() - cannot read the samples of '%s'.", mFileName);
   else
      ok = upload(info.getALFormat(), data, info.dataSize, info.sampleRate);
   Platform::free(data);
   manager->closeStream(stream);
   return ok;
}

bool AudioBuffer::readOgg(ResourceObject* entry)
{
   ResourceManager* manager = ResourceManager::get();
   Stream* stream = manager ? manager->openStream(entry) : nullptr;
   if (!stream)
   {
      Con::errorf("AudioBuffer::readOgg() - cannot open '%s'.", mFileName);
      return false;
   }

   // The decoder reads from the stream, so wherever it has opened it is closed before the stream
   // is.
   VorbisDecoder decoder;
   if (!decoder.open(stream))
   {
      Con::errorf("AudioBuffer::readOgg() - '%s' is not an Ogg Vorbis file.", mFileName);
      manager->closeStream(stream);
      return false;
   }
   const U32 channels = decoder.getChannels();
   if (channels > 2)
   {
      Con::errorf("AudioBuffer::readOgg() - '%s' has %u channels; only mono and stereo sounds can be played.", mFileName,
                  channels);
      decoder.close();
      manager->closeStream(stream);
      return false;
   }
   // Samples are 16 bits wide: a frame takes 2 bytes in mono and 4 in stereo.
   const U32 frameSize = channels * 2;
   const U32 sampleRate = decoder.getSampleRate();
   const S32 format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

   // The length in the file is a claim: decode into a buffer that grows with
   // what really comes out, never beyond the claim or one OpenAL buffer.
   const S64 frames = decoder.getTotalFrames();
   // Rounded down to whole frames: for stereo, 2147483647 % 4 is 3, so the limit is 2147483644. A
   // negative frame count means an unknown length and leaves this limit in force.
   U64 limit = MaxBufferBytes - MaxBufferBytes % frameSize;
   if (frames >= 0 && U64(frames) * frameSize < limit)
      limit = U64(frames) * frameSize;

   U32 capacity = U32(getMin<U64>(limit, InitialVorbisBytes));
   // A claim of 0 frames gives capacity 0; one byte is still requested, so that a null result can
   // be read as out of memory.
   U8* data = static_cast<U8*>(Platform::malloc(getMax<U32>(capacity, 1)));
   U32 size = 0;
   bool outOfMemory = data == nullptr;
   while (data && size < limit)
   {
      if (size == capacity)
      {
         // Doubles in 64 bits so that the product cannot wrap, and stops at the limit: a claim of
         // 3000000 bytes grows through 1048576 and 2097152 to 3000000.
         const U32 grown = U32(getMin<U64>(limit, U64(capacity) * 2));
         // The old block stays allocated when realloc fails, so data must keep pointing to it for
         // the free at the end.
         U8* bigger = static_cast<U8*>(Platform::realloc(data, grown));
         if (!bigger)
         {
            outOfMemory = true;
            break;
         }
         data = bigger;
         capacity = grown;
      }
      const U32 got = decoder.read(data + size, capacity - size);
      if (got == 0)
         break;
      size += got;
   }
   decoder.close();
   manager->closeStream(stream);

   bool ok = false;
   // Drops a partial last frame: 1003 stereo bytes become 1000.
   size -= size % frameSize;
   if (outOfMemory)
      Con::errorf("AudioBuffer::readOgg() - out of memory for '%s'.", mFileName);
   else if (size == 0)
      Con::errorf("AudioBuffer::readOgg() - '%s' holds no samples.", mFileName);
   else
      ok = upload(format, data, size, sampleRate);
   Platform::free(data);
   return ok;
}
