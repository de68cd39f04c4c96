// oggMixedStreamSource.h -- the stream a movie's decoder fills with its Vorbis sound track.
#pragma once

#include "audio/audioStreamSource.h"

/// Reads nothing itself: the movie decoder takes free buffers, fills them
/// with PCM (alBufferData) and queues them; the source plays the queue in
/// order.  Its buffer calls come from the decoder's thread, so each one
/// takes the sound lock.
class OggMixedStreamSource : public AudioStreamSource
{
public:
   static constexpr U32 NumBuffers = 48;

   explicit OggMixedStreamSource(const char* fileName);
   ~OggMixedStreamSource() override;

   /// Generates the 48 buffers; false on an OpenAL error.
   bool initStream() override;
   /// Nothing to do: the decoder feeds the queue.
   bool updateBuffers() override { return true; }
   /// Stops the source, takes the queue off and deletes the buffers.
   void freeStream() override;
   F32 GetElapsedTime() override { return 0.0f; }
   F32 GetTotalTime() override { return 1.0f; }
   /// The decoder decides when the track ends; only alxStop ends the sound.
   bool hasPlayedOut() const override { return false; }

   /// A buffer was never handed out, or OpenAL reports a played one.
   bool hasFreeBuffer();
   /// The first buffer never handed out, else a played one taken off the
   /// queue; 0 when none (or before initStream, or on an OpenAL error).
   U32 getFreeBuffer();
   /// Queues one filled buffer; true when OpenAL reports no error.
   bool queueBuffer(U32 buffer);
   /// Takes every played buffer off the queue and makes it free again (the
   /// movie seeks, or the source ran dry and is about to play on).
   void unqueueProcessed();

   /// Told of every buffer taken off the queue after playing (by
   /// getFreeBuffer and unqueueProcessed), in queue order, under the sound
   /// lock; the movie's clock counts played sound with it.  Null for none.
   typedef void (*PlayedCallback)(void* data, U32 buffer);
   void setPlayedCallback(PlayedCallback callback, void* data);

private:
   /// Takes the oldest played buffer off the queue and tells the callback;
   /// 0 when OpenAL refuses.  Under the sound lock.
   U32 unqueuePlayed();

   PlayedCallback mPlayedCallback = nullptr;
   void* mPlayedData = nullptr;
   U32 mBuffers[NumBuffers] = {};
   bool mInUse[NumBuffers] = {};
   bool mBuffersGenerated = false;
};
