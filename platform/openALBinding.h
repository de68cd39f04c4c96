// openALBinding.h -- the OpenAL entry-point table, filled at run time from the system's OpenAL library.
#pragma once

#include "platform/types.h"

// ---- OpenAL 1.1 types and the constants the engine uses ------------------------
//
// Our own declarations of the published OpenAL interface; no OpenAL header is
// included anywhere.  Device and context are opaque: only pointers pass.

typedef char         ALboolean;
typedef char         ALchar;
typedef int          ALint;
typedef unsigned int ALuint;
typedef int          ALsizei;
typedef int          ALenum;
typedef float        ALfloat;
typedef double       ALdouble;
typedef void         ALvoid;

struct ALCdevice;
struct ALCcontext;
typedef char ALCboolean;
typedef char ALCchar;
typedef int  ALCint;
typedef int  ALCenum;

enum : ALenum
{
   AL_NONE  = 0,
   AL_FALSE = 0,
   AL_TRUE  = 1,

   AL_SOURCE_RELATIVE    = 0x0202,
   AL_CONE_INNER_ANGLE   = 0x1001,
   AL_CONE_OUTER_ANGLE   = 0x1002,
   AL_PITCH              = 0x1003,
   AL_POSITION           = 0x1004,
   AL_DIRECTION          = 0x1005,
   AL_VELOCITY           = 0x1006,
   AL_LOOPING            = 0x1007,
   AL_BUFFER             = 0x1009,
   AL_GAIN               = 0x100A,
   AL_ORIENTATION        = 0x100F,
   AL_SOURCE_STATE       = 0x1010,
   AL_INITIAL            = 0x1011,
   AL_PLAYING            = 0x1012,
   AL_PAUSED             = 0x1013,
   AL_STOPPED            = 0x1014,
   AL_BUFFERS_QUEUED     = 0x1015,
   AL_BUFFERS_PROCESSED  = 0x1016,
   AL_REFERENCE_DISTANCE = 0x1020,
   AL_ROLLOFF_FACTOR     = 0x1021,
   AL_CONE_OUTER_GAIN    = 0x1022,
   AL_MAX_DISTANCE       = 0x1023,
   AL_SAMPLE_OFFSET      = 0x1025,

   AL_FORMAT_MONO8    = 0x1100,
   AL_FORMAT_MONO16   = 0x1101,
   AL_FORMAT_STEREO8  = 0x1102,
   AL_FORMAT_STEREO16 = 0x1103,

   AL_FREQUENCY = 0x2001,
   AL_BITS      = 0x2002,
   AL_CHANNELS  = 0x2003,
   AL_SIZE      = 0x2004,

   AL_NO_ERROR          = 0,
   AL_INVALID_NAME      = 0xA001,
   AL_INVALID_ENUM      = 0xA002,
   AL_INVALID_VALUE     = 0xA003,
   AL_INVALID_OPERATION = 0xA004,
   AL_OUT_OF_MEMORY     = 0xA005,

   AL_VENDOR     = 0xB001,
   AL_VERSION    = 0xB002,
   AL_RENDERER   = 0xB003,
   AL_EXTENSIONS = 0xB004,

   AL_DISTANCE_MODEL   = 0xD000,
   AL_INVERSE_DISTANCE = 0xD001,
};

// ---- The table -------------------------------------------------------------------
//
// One row per entry, in binding order: X(return type, name, parameters, stub
// result).  While the library is not bound every entry points at a stub that
// returns the stub result (nothing for void entries), so callers may always
// call through the table.  The core rows must all be found for a load to
// succeed; the environment-extension rows are optional.

#define OPENAL_CORE_ENTRIES(X)                                                                      \
   X(void, alEnable, (ALenum capability), 0)                                                         \
   X(void, alDisable, (ALenum capability), 0)                                                        \
   X(ALboolean, alIsEnabled, (ALenum capability), 0)                                                 \
   X(ALboolean, alGetBoolean, (ALenum param), 0)                                                     \
   X(ALint, alGetInteger, (ALenum param), 0)                                                         \
   X(ALfloat, alGetFloat, (ALenum param), 0)                                                         \
   X(ALdouble, alGetDouble, (ALenum param), 0)                                                       \
   X(void, alGetBooleanv, (ALenum param, ALboolean* data), 0)                                        \
   X(void, alGetIntegerv, (ALenum param, ALint* data), 0)                                            \
   X(void, alGetFloatv, (ALenum param, ALfloat* data), 0)                                            \
   X(void, alGetDoublev, (ALenum param, ALdouble* data), 0)                                          \
   X(const ALchar*, alGetString, (ALenum param), 0)                                                  \
   X(ALenum, alGetError, (void), AL_INVALID_VALUE)                                                   \
   X(ALboolean, alIsExtensionPresent, (const ALchar* name), 0)                                       \
   X(void*, alGetProcAddress, (const ALchar* name), 0)                                               \
   X(ALenum, alGetEnumValue, (const ALchar* name), AL_INVALID_ENUM)                                  \
   X(void, alListeneri, (ALenum param, ALint value), 0)                                              \
   X(void, alListenerf, (ALenum param, ALfloat value), 0)                                            \
   X(void, alListener3f, (ALenum param, ALfloat v1, ALfloat v2, ALfloat v3), 0)                      \
   X(void, alListenerfv, (ALenum param, const ALfloat* values), 0)                                   \
   X(void, alGetListeneri, (ALenum param, ALint* value), 0)                                          \
   X(void, alGetListenerf, (ALenum param, ALfloat* value), 0)                                        \
   X(void, alGetListener3f, (ALenum param, ALfloat* v1, ALfloat* v2, ALfloat* v3), 0)                \
   X(void, alGetListenerfv, (ALenum param, ALfloat* values), 0)                                      \
   X(void, alGenSources, (ALsizei n, ALuint* sources), 0)                                            \
   X(void, alDeleteSources, (ALsizei n, const ALuint* sources), 0)                                   \
   X(ALboolean, alIsSource, (ALuint source), 0)                                                      \
   X(void, alSourcei, (ALuint source, ALenum param, ALint value), 0)                                 \
   X(void, alSourcef, (ALuint source, ALenum param, ALfloat value), 0)                               \
   X(void, alSource3f, (ALuint source, ALenum param, ALfloat v1, ALfloat v2, ALfloat v3), 0)         \
   X(void, alSourcefv, (ALuint source, ALenum param, const ALfloat* values), 0)                       \
   X(void, alGetSourcei, (ALuint source, ALenum param, ALint* value), 0)                             \
   X(void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value), 0)                           \
   X(void, alGetSourcefv, (ALuint source, ALenum param, ALfloat* values), 0)                         \
   X(void, alSourcePlayv, (ALsizei n, const ALuint* sources), 0)                                     \
   X(void, alSourcePausev, (ALsizei n, const ALuint* sources), 0)                                    \
   X(void, alSourceStopv, (ALsizei n, const ALuint* sources), 0)                                     \
   X(void, alSourceRewindv, (ALsizei n, const ALuint* sources), 0)                                   \
   X(void, alSourcePlay, (ALuint source), 0)                                                         \
   X(void, alSourcePause, (ALuint source), 0)                                                        \
   X(void, alSourceStop, (ALuint source), 0)                                                         \
   X(void, alSourceRewind, (ALuint source), 0)                                                       \
   X(void, alGenBuffers, (ALsizei n, ALuint* buffers), 0)                                            \
   X(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), 0)                                   \
   X(ALboolean, alIsBuffer, (ALuint buffer), 0)                                                      \
   X(void, alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency), 0) \
   X(void, alGetBufferi, (ALuint buffer, ALenum param, ALint* value), 0)                             \
   X(void, alGetBufferf, (ALuint buffer, ALenum param, ALfloat* value), 0)                           \
   X(void, alSourceQueueBuffers, (ALuint source, ALsizei n, const ALuint* buffers), 0)               \
   X(void, alSourceUnqueueBuffers, (ALuint source, ALsizei n, ALuint* buffers), 0)                   \
   X(void, alDistanceModel, (ALenum model), 0)                                                       \
   X(void, alDopplerFactor, (ALfloat value), 0)                                                      \
   X(void, alDopplerVelocity, (ALfloat value), 0)                                                    \
   X(ALCdevice*, alcOpenDevice, (const ALCchar* deviceName), 0)                                      \
   X(ALCboolean, alcCloseDevice, (ALCdevice* device), 0)                                             \
   X(ALCcontext*, alcCreateContext, (ALCdevice* device, const ALCint* attributes), 0)                \
   X(ALCboolean, alcMakeContextCurrent, (ALCcontext* context), 0)                                    \
   X(void, alcProcessContext, (ALCcontext* context), 0)                                              \
   X(ALCcontext*, alcGetCurrentContext, (void), 0)                                                   \
   X(ALCdevice*, alcGetContextsDevice, (ALCcontext* context), 0)                                     \
   X(void, alcSuspendContext, (ALCcontext* context), 0)                                              \
   X(void, alcDestroyContext, (ALCcontext* context), 0)                                              \
   X(ALCenum, alcGetError, (ALCdevice* device), 0xA001 /* ALC_INVALID_DEVICE */)

/// The environment (EAX) extension: found through alGetProcAddress once the
/// core is bound.  Bound for completeness; the engine never calls them.
#define OPENAL_EAX_ENTRIES(X)                                                                                  \
   X(ALenum, EAXSet, (const void* propertySet, ALuint property, ALuint source, ALvoid* value, ALuint size), 0) \
   X(ALenum, EAXGet, (const void* propertySet, ALuint property, ALuint source, ALvoid* value, ALuint size), 0)

/// The engine's OpenAL binding.  The entry pointers live in this namespace
/// (never as global C symbols, which the loaded library could bind its own
/// calls to); sound code brings them in with `using namespace OpenALBinding`.
namespace OpenALBinding
{
#define OPENAL_DECLARE_ENTRY(ret, name, params, stubResult) \
   typedef ret (*name##_fn) params;                         \
   extern name##_fn name;
   OPENAL_CORE_ENTRIES(OPENAL_DECLARE_ENTRY)
   OPENAL_EAX_ENTRIES(OPENAL_DECLARE_ENTRY)
#undef OPENAL_DECLARE_ENTRY

   /// The library `load` opens by default.
   constexpr const char* DefaultLibraryName = "libopenal.so.1";

   /// Unloads first, then opens the library and binds every core entry by
   /// name, then the environment extension.  True when the library opened
   /// and every core entry was found; a missing core entry prints
   /// " Missing OpenAL function '%s'" (one error line per name) and the load
   /// fails with the table back on its stubs.  A missing extension entry
   /// prints " Missing OpenAL Extension function '%s'" and keeps its stub;
   /// the load still succeeds.  A missing library prints nothing (see
   /// `getLoadError`).
   bool load(const char* libraryName = DefaultLibraryName);
   /// Closes the library (when open) and puts every entry back on its stub.
   void unload();
   /// True while a library is open and bound.
   bool isLoaded();
   /// Why the last `load` could not open the library ("" when it could).
   const char* getLoadError();

   /// Looks up every core entry in the open library; false when any is missing.
   bool bindAL();
   /// Looks up the extension entries through alGetProcAddress; false when any is missing.
   bool bindEAX();
   /// Every entry back to its stub.
   void resetToStubs();
}

/// Shared do-nothing bodies for empty virtual operations and default callbacks.
void emptyFunction();
S32 returnZero();
