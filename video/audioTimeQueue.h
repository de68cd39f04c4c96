// audioTimeQueue.h -- the movie's sound clock: queued OpenAL buffers with their durations, consumed as the source plays them.
#pragma once

#include "platform/types.h"

#include <vector>

class Mutex;

/// The decode thread pushes each buffer it queues; whoever asks for the time
/// (the decode thread and the main thread) consumes the buffer OpenAL plays
/// now, which adds the durations of it and every older buffer to the clock.
///
/// Invariant: every member, the clock included, is read and written only
/// under mMutex, so the two threads never see a half-made change.
class AudioTimeQueue
{
public:
   AudioTimeQueue();
   ~AudioTimeQueue();
   AudioTimeQueue(const AudioTimeQueue&) = delete;
   AudioTimeQueue& operator=(const AudioTimeQueue&) = delete;

   /// A buffer was queued on the source; it plays for `seconds`.
   void push(U32 buffer, F64 seconds);
   /// Forgets every buffer and the last looked-up name (the clock is kept).
   void clear();
   /// When buffer differs from the last looked-up name: remembers it, and when
   /// it is queued removes it and every older buffer, returning the sum of
   /// their durations.  Otherwise (same name, or a name not queued) 0.
   F64 consume(S32 buffer);

   /// The clock in seconds: setClock places it; advanceClock adds consume(buffer)
   /// and returns the new value in one step.
   void setClock(F64 seconds);
   F64 getClock() const;
   F64 advanceClock(S32 buffer);

   /// Buffers queued and not yet consumed (for tests).
   U32 size() const;

private:
   F64 consumeLocked(S32 buffer);

   struct Node
   {
      U32 buffer;
      F64 seconds;
   };
   std::vector<Node> mNodes;   ///< oldest first
   S32 mLastBuffer = -1;
   F64 mClock = 0.0;
   Mutex* mMutex;
};
