// audioLock.h -- the one lock of the sound system's tables, shared with a movie decoder's thread.
#pragma once

/// Holds the sound lock for a scope.  Every public sound call takes it, so
/// a decoder thread that plays, stops and feeds its own stream never meets
/// the main thread half-way through a table change.  Recursive: sound calls
/// made while it is held take it again.
class AudioLock
{
public:
   AudioLock();
   ~AudioLock();
   AudioLock(const AudioLock&) = delete;
   AudioLock& operator=(const AudioLock&) = delete;

private:
   bool mLocked;
};
