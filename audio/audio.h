// audio.h -- the sound system (alx): 16 OpenAL source slots, sound handles, looping and streamed sounds, 32 channel volumes.
#pragma once

#include "math/point.h"
#include "platform/types.h"

class MatrixF;
class AudioDescription;
class AudioProfile;
class AudioSampleEnvironment;
class AudioStreamSource;

/// The handle of a sound; 0 means none.
///
///   bit   meaning
///   31    looping buffered sound (a looping record exists until alxStop)
///   30    streamed sound (an AudioStreamSource exists)
///   29    inactive: created but not yet played, or culled out of its slot
///   28    stream not started: set with bit 29 when a stream is created,
///         cleared by alxPlay
///   0-27  serial number, never 0
///
/// Two handles name the same sound when bits 0-27 and bit 30 agree; the
/// handles given to callers have bits 28 and 29 clear.
typedef U32 AudioHandle;

constexpr AudioHandle NULL_AUDIOHANDLE = 0;

namespace AudioHandleBits
{
   constexpr U32 Looping = 1u << 31;
   constexpr U32 Streaming = 1u << 30;
   constexpr U32 Inactive = 1u << 29;
   constexpr U32 StreamNotStarted = 1u << 28;
   constexpr U32 Serial = 0x0FFFFFFF;
   /// The bits that identify a sound.
   constexpr U32 Identity = Serial | Streaming;
}

/// How a sound plays: the fields of an AudioDescription datablock, in its
/// field order.  Every sound keeps its own copy.  environmentLevel, loopCount,
/// minLoopGap and maxLoopGap are carried but not used by the sound system.
struct AudioDescriptionData
{
   F32 volume = 1.0f;              ///< linear, 0..1
   bool isLooping = false;
   bool isStreaming = false;
   bool is3D = false;
   F32 referenceDistance = 1.0f;
   F32 maxDistance = 100.0f;
   S32 coneInsideAngle = 360;      ///< degrees
   S32 coneOutsideAngle = 360;     ///< degrees
   F32 coneOutsideVolume = 1.0f;
   Point3F coneVector = Point3F(0.0f, 0.0f, 1.0f);
   F32 environmentLevel = 0.0f;
   S32 loopCount = -1;
   S32 minLoopGap = 0;
   S32 maxLoopGap = 0;
   S32 type = 0;                   ///< the channel, 0..31
};

/// Sizes of the tables.
constexpr U32 AudioNumSources = 16;
constexpr U32 AudioNumChannels = 32;
/// The frame runs alxUpdate at most this often (alxUpdateIfDue).
constexpr U32 AudioUpdatePeriod = 125;

/// The sound system's own source and listener parameter: a linear 0..1
/// volume, turned into the OpenAL gain through the gain table.
constexpr S32 AL_GAIN_LINEAR = 0xFF01;

// ---- Lifetime ------------------------------------------------------------------
//
// Closed until alxOpen succeeds; while closed every call is harmless:
// creation returns 0, the others find no sound.  One sound lock serialises
// every call below, so a decoder thread may play, stop and feed its own
// stream while the main thread runs the rest.

/// Closes first, then binds OpenAL, opens the default device and makes a
/// context; false (one console line saying why, sound stays off) when any
/// step fails.
bool alxOpen();
/// Stops every sound, frees the records, the sources and every OpenAL
/// buffer, closes the device and unbinds OpenAL.  Nothing when closed.
void alxClose();
/// True while a context is current.
bool alxIsOpen();

/// Once per update period: caps distant sounds, releases finished sources,
/// rescores, resumes culled sounds and refills streams.
void alxUpdate();
/// The frame's call: alxUpdate when at least AudioUpdatePeriod ms passed
/// since the last update it ran (now in ms, any clock that wraps at 2^32).
/// True when it ran.
bool alxUpdateIfDue(U32 now);

// ---- Creating and controlling sounds ----------------------------------------

/// A new sound, not yet playing; 0 when closed, desc or fileName is null or
/// empty, the channel is outside 0..31, the file is missing, or a one-shot
/// sound would be inaudible (channel volume 0, or volume at most 0.05).  A
/// looping sound that gets no slot waits, inaudible, for the update to give
/// it one.  transform (may be null) places a 3D sound; env is stored only.
AudioHandle alxCreateSource(const AudioDescriptionData* desc, const char* fileName, const MatrixF* transform = nullptr,
                            AudioSampleEnvironment* env = nullptr);
/// alxCreateSource with the datablock's description; 0 for null.
AudioHandle alxCreateSourceFromDescription(const AudioDescription* description, const char* fileName,
                                           const MatrixF* transform = nullptr, AudioSampleEnvironment* env = nullptr);
/// alxCreateSourceFromDescription with the profile's description, file and
/// sample environment; 0 for null.
AudioHandle alxCreateSourceFromProfile(const AudioProfile* profile, const MatrixF* transform = nullptr);

/// Starts a created sound (or brings back a culled looping one); the handle,
/// or 0 when it names no sound.  Playing an already playing sound does nothing.
AudioHandle alxPlay(AudioHandle handle);
/// Creates from the profile and plays; 0 when creation failed.
AudioHandle alxPlayProfile(const AudioProfile* profile, const MatrixF* transform = nullptr);

void alxStop(AudioHandle handle);
void alxStopAll();
/// Only sounds that hold a slot; 0 is ignored.
void alxPause(AudioHandle handle);
void alxUnpause(AudioHandle handle);
void alxPauseAll();
void alxUnpauseAll();
/// The slot's source is in the OpenAL playing / paused state; false for 0 and
/// for sounds without a slot.
bool alxIsPlaying(AudioHandle handle);
bool alxIsPaused(AudioHandle handle);

/// False when the handle holds no slot; else the sound's own volume (the
/// gain is channel volume x volume, clamped to 0..1).
bool alxSetVolume(AudioHandle handle, F32 volume);
/// The slot's volume, 0 when none.
F32 alxGetVolume(AudioHandle handle);

/// Channel volumes, 1.0 after alxOpen.  The index must be 0..31 (the script
/// functions check it); a set re-applies the gain of that channel's sounds.
void alxSetChannelVolume(U32 channel, F32 volume);
F32 alxGetChannelVolume(U32 channel);
void alxApplyChannelVolume(U32 channel);

/// Source parameters on a sound: set on its slot's source when it has one,
/// and mirrored into its looping record or stream so that a culled sound
/// comes back with them.  AL_GAIN is taken as an OpenAL gain, AL_GAIN_LINEAR
/// as a linear volume.
void alxSourcef(AudioHandle handle, S32 param, F32 value);
void alxSource3f(AudioHandle handle, S32 param, F32 x, F32 y, F32 z);
void alxSourcei(AudioHandle handle, S32 param, S32 value);
/// Reads leave the outputs unchanged for parameters the sound cannot answer.
void alxGetSourcef(AudioHandle handle, S32 param, F32* value);
void alxGetSource3f(AudioHandle handle, S32 param, F32* x, F32* y, F32* z);
void alxGetSourcei(AudioHandle handle, S32 param, S32* value);
/// Listener parameters; AL_GAIN_LINEAR is a linear volume.
void alxListenerf(S32 param, F32 value);
void alxGetListenerf(S32 param, F32* value);

/// Length in ms of an OpenAL buffer (computed in 64 bits); 0 with the error
/// "alxGetWaveLen: invalid buffer" when its format cannot be read, 0 silently
/// for 0xFFFFFFFF.
S32 alxGetWaveLen(U32 alBuffer);

/// Seconds played / total of a streamed sound; -1 for 0 and for handles
/// that name no live stream.
F32 alxGetStreamPosition(AudioHandle handle);
F32 alxGetStreamDuration(AudioHandle handle);
/// Moves a playing or paused stream to the second; true only when it moved.
bool alxSeekToStreamPosition(AudioHandle handle, F32 seconds);
/// The stream of a streamed handle, or null.
AudioStreamSource* alxGetStreamSource(AudioHandle handle);

// ---- Volume conversions ---------------------------------------------------------

/// Linear volume to OpenAL gain through the 128-entry table (0 and below
/// give 0, 1 and above give 1).
F32 alxLinearToGain(F32 linear);
/// The inverse: a bisection over the table, result index / 128.
F32 alxGainToLinear(F32 gain);

// ---- For tests and tools ----------------------------------------------------------

/// How many sounds are live: slots in use, looping records, streams, and
/// those of each waiting (culled) list.
struct AudioStats
{
   U32 slotsInUse = 0;
   U32 loopingRecords = 0;
   U32 streams = 0;
   U32 culledLooping = 0;
   U32 culledNewLooping = 0;
   U32 culledStreams = 0;
   U32 culledNewStreams = 0;
};
AudioStats alxGetStats();
/// The OpenAL source a handle plays on now, 0 when it holds no slot.
U32 alxGetSlotSource(AudioHandle handle);
