// audioTimeQueue.h -- the movie's sound clock: the buffers queued on its source with their durations, counted as they play.
#pragma once

#include "platform/types.h"

#include <vector>

class Mutex;

/// Mirrors the source's buffer queue.  The decode thread pushes each buffer
/// it queues; the stream source reports each buffer it takes off the queue
/// after playing (played); whoever asks for the time (the decode thread and
/// the main thread) adds how far the source has got into the buffers still
/// queued (clockAt).  A seek restarts the clock: the buffers already queued
/// then still play out, but they no longer count.
///
/// Invariant: every member, the clock included, is read and written only
/// under mMutex, so the two threads never see a half-made change.  Callers
/// that also hold the sound lock take it first.
class AudioTimeQueue
{
public:
   AudioTimeQueue();
   ~AudioTimeQueue();
   AudioTimeQueue(const AudioTimeQueue&) = delete;
   AudioTimeQueue& operator=(const AudioTimeQueue&) = delete;

   /// A buffer was queued on the source behind every buffer pushed before;
   /// it plays for `seconds`.
   void push(U32 buffer, F64 seconds);
   /// The source took `buffer` off its queue after playing it: it and every
   /// older buffer are done, and those that count move the clock.  Returns
   /// the seconds added (0 for a name not queued, e.g. one from before a clear).
   F64 played(U32 buffer);
   /// Places the clock at `seconds`; buffers queued now no longer count.
   void restart(F64 seconds);
   /// Forgets every buffer (the source's queue is gone); the clock is kept.
   void clear();

   /// The clock: the place set by restart plus every counted buffer played.
   F64 getClock() const;
   /// The clock plus the counted part of the first `playedSeconds` of the
   /// buffers still queued (what the source has played of its queue; any
   /// value past the queue's length counts the whole queue, below 0 nothing).
   F64 clockAt(F64 playedSeconds) const;

   /// Buffers queued and not yet played (for tests).
   U32 size() const;

private:
   struct Node
   {
      U32 buffer;
      F64 seconds;
      bool counts;   ///< false for buffers queued before the last restart
   };
   std::vector<Node> mNodes;   ///< oldest first, as on the source
   F64 mClock = 0.0;
   Mutex* mMutex;
};
