// audio_script.cpp -- the alx script functions: driver, sources, listener, channels, streams, and the OpenAL enum names.
#include "audio/audio.h"
#include "audio/audioBuffer.h"
#include "audio/audioDataBlock.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "math/mathFn.h"
#include "math/matrix.h"
#include "platform/platformString.h"
#include "platform/openALBinding.h"

namespace
{
   /// Tags of the enum-name table: what a name may be used for.
   enum : U32
   {
      // Lets scripts drive the sound layer: console functions turn text arguments into handles,
      // enum values, points and numbers, then pass them to the alx functions or, for some listener
      // and string calls, straight to OpenALBinding. Enum names go through getEnum, whose tags
      // decide what a name may be used for before OpenAL sees it. Positions go through readPoint
      // and transformAt, and vectors return as text from formatPoint. A script holds a sound as
      // the number alxCreateSource or alxPlay gave it, and handleOf turns that back into a handle.
      // The constant name table is the one piece of file-level data.
      Source = 0x1,
      Listener = 0x2,
      Context = 0x4,
      Get = 0x10,
      Set = 0x20,
      Int = 0x40,
      Float = 0x80,
      Float3 = 0x100,
      Vector = 0x200,
   };

   // One row of the name table: the spelling scripts use, the OpenAL constant it stands for, and
   // the tag bits that say where it is accepted.
   struct EnumName
   {
      const char* name;
      S32 value;
      U32 tags;
   };

   // A row combines target, direction and type bits. A name missing a bit is refused by the
   // functions that ask for it: AL_PITCH lacks Listener, so alxListenerf rejects it, while AL_GAIN
   // carries both targets and works for sources and the listener.
   const EnumName gEnumNames[] = {
      {"AL_GAIN", AL_GAIN, Source | Listener | Get | Set | Float},
      {"AL_GAIN_LINEAR", AL_GAIN_LINEAR, Source | Listener | Get | Set | Float},
      {"AL_PITCH", AL_PITCH, Source | Get | Set | Float},
      {"AL_REFERENCE_DISTANCE", AL_REFERENCE_DISTANCE, Source | Get | Set | Float},
      {"AL_MAX_DISTANCE", AL_MAX_DISTANCE, Source | Get | Set | Float},
      {"AL_CONE_OUTER_GAIN", AL_CONE_OUTER_GAIN, Source | Get | Set | Float},
      {"AL_POSITION", AL_POSITION, Source | Listener | Get | Set | Float3},
      {"AL_DIRECTION", AL_DIRECTION, Source | Get | Set | Float3},
      {"AL_VELOCITY", AL_VELOCITY, Source | Listener | Get | Set | Float3},
      {"AL_ORIENTATION", AL_ORIENTATION, Listener | Set | Vector},
      {"AL_CONE_INNER_ANGLE", AL_CONE_INNER_ANGLE, Source | Get | Set | Int},
      {"AL_CONE_OUTER_ANGLE", AL_CONE_OUTER_ANGLE, Source | Get | Set | Int},
      {"AL_LOOPING", AL_LOOPING, Source | Get | Set | Int},
      {"AL_VENDOR", AL_VENDOR, Context | Get},
      {"AL_VERSION", AL_VERSION, Context | Get},
      {"AL_RENDERER", AL_RENDERER, Context | Get},
      {"AL_EXTENSIONS", AL_EXTENSIONS, Context | Get},
   };

   /// The value of the first row named name (any case) that has every tag; -1 for none.
   S32 getEnum(const char* name, U32 tags)
   {
      // All the requested bits must be present, not just one of them. alxSourcef asks for Source |
      // Set | Float = 0xA1; the AL_GAIN row holds 0xB3, and 0xB3 & 0xA1 = 0xA1 passes, while
      // AL_LOOPING has Int instead of Float and fails whatever its spelling.
      for (const EnumName& row : gEnumNames)
         if ((row.tags & tags) == tags && Platform::stricmp(row.name, name) == 0)
            return row.value;
      // No constant in the table is negative, so -1 cannot be mistaken for a found value; callers
      // test for it before they touch OpenAL.
      return -1;
   }

   // Reverses the S32 cast with which alxCreateSource and alxPlay return a handle to the script.
   AudioHandle handleOf(const char* text)
   {
      // The cast to U32 restores the bits of a handle whose top bit is set: one handed out as
      // -2147483647 becomes 0x80000001 again.
      return AudioHandle(U32(Platform::atoi(text)));
   }

   /// Three numbers from one text ("%g %g %g", missing ones 0) or three texts.
   Point3F readPoint(S32 count, const char** texts)
   {
      F32 values[3] = {0.0f, 0.0f, 0.0f};
      // The count decides the form: one text "1 2" gives (1, 2, 0), and two texts "1" and "2" give
      // the same point. Callers pass argc less the arguments before the position.
      if (count == 1)
         Platform::scanFloats(texts[0], values, 3);
      else
         for (S32 i = 0; i < 3 && i < count; i++)
            values[i] = Platform::atof(texts[i]);
      return Point3F(values[0], values[1], values[2]);
   }

   // The alx create and play functions take a placement as a matrix, so a bare position is wrapped
   // in one here.
   MatrixF transformAt(const Point3F& position)
   {
      MatrixF transform(true);
      transform.setPosition(position);
      return transform;
   }

   // Fixed-width text with three decimals: (1.5, -2, 10) becomes "  1.500  -2.000  10.000", so a
   // script reads back rounded values and may meet leading spaces.
   const char* formatPoint(F32 x, F32 y, F32 z)
   {
      // The text must outlive this call, so it goes into a console return buffer rather than a
      // local array.
      char* text = Con::allocReturnBuffer(64);
      Platform::sprintf(text, 64, "%7.3f %7.3f %7.3f", x, y, z);
      return text;
   }
}

// ---- The driver ------------------------------------------------------------------

ConsoleFunction(OpenALInitDriver, bool, 1, 1, "() Opens the sound device; false when there is none.")
{
   return alxOpen();
}

ConsoleFunction(OpenALShutdownDriver, void, 1, 1, "() Stops every sound and closes the sound device.")
{
   alxClose();
}

ConsoleFunction(alGetString, const char*, 2, 2, "(enumName) AL_VENDOR, AL_VERSION, AL_RENDERER or AL_EXTENSIONS.")
{
   // Asking for Context keeps out names such as AL_GAIN, which are valid OpenAL enums but have no
   // string to query.
   const S32 e = getEnum(argv[1], Context | Get);
   if (e == -1)
   {
      Con::errorf("alGetString: invalid enum name '%s'", argv[1]);
      return "";
   }
   const char* text = OpenALBinding::alGetString(e);
   // OpenAL may answer with a null pointer, for instance without a current context; the script
   // then gets an empty text.
   return text ? Con::copyToReturnBuffer(text) : "";
}

// ---- Sources -----------------------------------------------------------------------

ConsoleFunction(alxGetWaveLen, S32, 2, 2, "(fileName) Length of the sound file in milliseconds.")
{
   // The handle stays in a local so that it is in scope until the length has been worked out from
   // the buffer.
   ResourceHandle handle = AudioBuffer::find(argv[1]);
   AudioBuffer* buffer = static_cast<AudioBuffer*>(handle.getInstance());
   if (!buffer)
      return 0;
   return alxGetWaveLen(buffer->getALBuffer());
}

// Tries the first argument as a profile, then as a description; a name that fits both is taken as
// a profile. argc counts the function name too, so a position starts at argv[2] after a profile
// and at argv[3] after a description and file name.
ConsoleFunction(alxCreateSource, S32, 2, 6,
                "(profile, [x, y, z]) or (description, fileName, [x, y, z]) A new sound, not yet playing; 0 on failure.")
{
   AudioProfile* profile = nullptr;
   if (findAudioProfile(argv[1], profile))
   {
      // Without a position no transform is passed at all, which differs from passing one at the
      // origin.
      if (argc == 2)
         return S32(alxCreateSourceFromProfile(profile));
      // argc 3 leaves one text, "x y z"; argc 5 leaves three separate numbers.
      const MatrixF transform = transformAt(readPoint(argc - 2, argv + 2));
      return S32(alxCreateSourceFromProfile(profile, &transform));
   }
   AudioDescription* description = nullptr;
   if (findAudioDescription(argv[1], description))
   {
      // With three arguments the last one is the file name, so a position needs at least four:
      // argc 4 is the single text, argc 6 the three numbers.
      if (argc <= 3)
         return S32(alxCreateSourceFromDescription(description, argc == 3 ? argv[2] : ""));
      const MatrixF transform = transformAt(readPoint(argc - 3, argv + 3));
      return S32(alxCreateSourceFromDescription(description, argv[2], &transform));
   }
   Con::printf("Unable to locate audio profile/description '%s'", argv[1]);
   return 0;
}

// The name is checked before the handle or value is converted, so a bad name leaves the sound
// untouched and logs an error. The other source setters follow the same order.
ConsoleFunction(alxSourcef, void, 4, 4, "(handle, enumName, value)")
{
   const S32 e = getEnum(argv[2], Source | Set | Float);
   if (e == -1)
   {
      Con::errorf("cAudio_alxSourcef: invalid enum name '%s'", argv[2]);
      return;
   }
   alxSourcef(handleOf(argv[1]), e, Platform::atof(argv[3]));
}

// The registered limits of 3 to 6 arguments are wider than the two accepted forms, so the exact
// count is checked in the body.
ConsoleFunction(alxSource3f, void, 3, 6, "(handle, enumName, \"x y z\") or (handle, enumName, x, y, z)")
{
   const S32 e = getEnum(argv[2], Source | Set | Float3);
   if (e == -1)
   {
      Con::errorf("cAudio_alxSource3f: invalid enum name '%s'", argv[2]);
      return;
   }
   // Four arguments are the single-text form and six the three-number form; five would leave z
   // unstated and are refused.
   if (argc != 4 && argc != 6)
   {
      Con::errorf("cAudio_alxSource3f: wrong number of args");
      return;
   }
   const Point3F p = readPoint(argc - 3, argv + 3);
   alxSource3f(handleOf(argv[1]), e, p.x, p.y, p.z);
}

ConsoleFunction(alxSourcei, void, 4, 4, "(handle, enumName, value)")
{
   const S32 e = getEnum(argv[2], Source | Set | Int);
   if (e == -1)
   {
      Con::errorf("cAudio_alxSourcei: invalid enum name '%s'", argv[2]);
      return;
   }
   alxSourcei(handleOf(argv[1]), e, Platform::atoi(argv[3]));
}

// The result comes back through an out parameter, so a refused name and a value of 0 look alike to
// the script; the logged error tells them apart.
ConsoleFunction(alxGetSourcef, F32, 3, 3, "(handle, enumName)")
{
   const S32 e = getEnum(argv[2], Source | Get | Float);
   if (e == -1)
   {
      Con::errorf("cAudio_alxGetSourcef: invalid enum name '%s'", argv[2]);
      return 0.0f;
   }
   // Starting at 0 gives a defined result even if the call writes nothing for this handle.
   F32 value = 0.0f;
   alxGetSourcef(handleOf(argv[1]), e, &value);
   return value;
}

// Uses the padded layout of formatPoint on success, but the plain "0 0 0" for an unknown name;
// scripts should read it as three numbers, not compare the text.
ConsoleFunction(alxGetSource3f, const char*, 3, 3, "(handle, enumName) \"x y z\"")
{
   const S32 e = getEnum(argv[2], Source | Get | Float3);
   if (e == -1)
   {
      Con::errorf("cAudio_alxGetSource3f: invalid enum name '%s'", argv[2]);
      return "0 0 0";
   }
   F32 x = 0.0f, y = 0.0f, z = 0.0f;
   alxGetSource3f(handleOf(argv[1]), e, &x, &y, &z);
   return formatPoint(x, y, z);
}

ConsoleFunction(alxGetSourcei, S32, 3, 3, "(handle, enumName)")
{
   const S32 e = getEnum(argv[2], Source | Get | Int);
   if (e == -1)
   {
      Con::errorf("cAudio_alxGetSourcei: invalid enum name '%s'", argv[2]);
      return 0;
   }
   S32 value = 0;
   alxGetSourcei(handleOf(argv[1]), e, &value);
   return value;
}

// One argument may be a handle or a profile name, and the two are told apart by converting it to a
// number. More arguments always mean a profile with a position.
ConsoleFunction(alxPlay, S32, 2, 5, "(handle) or (profile, [\"x y z\" | x, y, z]) Starts a sound; its handle, 0 on failure.")
{
   if (argc == 2)
   {
      const AudioHandle handle = handleOf(argv[1]);
      // Text that converts to NULL_AUDIOHANDLE is not a usable handle, so control falls through
      // and the same text is looked up as a profile name.
      if (handle != NULL_AUDIOHANDLE)
         return S32(alxPlay(handle));
   }
   AudioProfile* profile = nullptr;
   if (!findAudioProfile(argv[1], profile))
   {
      Con::printf("Unable to locate audio profile '%s'", argv[1]);
      return 0;
   }
   // A profile played by name alone keeps this origin, and a transform is passed even then, unlike
   // in alxCreateSource.
   Point3F position(0.0f, 0.0f, 0.0f);
   if (argc == 3)
      position = readPoint(1, argv + 2);
   else if (argc == 5)
      position = readPoint(3, argv + 2);
   const MatrixF transform = transformAt(position);
   return S32(alxPlayProfile(profile, &transform));
}

// A null handle is dropped quietly, so a script may stop a sound variable that was never set.
// alxPause and alxUnpause do the same.
ConsoleFunction(alxStop, void, 2, 2, "(handle)")
{
   const AudioHandle handle = handleOf(argv[1]);
   if (handle != NULL_AUDIOHANDLE)
      alxStop(handle);
}

ConsoleFunction(alxStopAll, void, 1, 1, "()")
{
   alxStopAll();
}

ConsoleFunction(alxIsPlaying, bool, 2, 5, "(handle)")
{
   const AudioHandle handle = handleOf(argv[1]);
   // The null test comes first and short-circuits, so a null handle answers false without a
   // lookup.
   return handle != NULL_AUDIOHANDLE && alxIsPlaying(handle);
}

ConsoleFunction(alxIsPaused, bool, 2, 5, "(handle)")
{
   const AudioHandle handle = handleOf(argv[1]);
   return handle != NULL_AUDIOHANDLE && alxIsPaused(handle);
}

ConsoleFunction(alxPause, void, 2, 2, "(handle)")
{
   const AudioHandle handle = handleOf(argv[1]);
   if (handle != NULL_AUDIOHANDLE)
      alxPause(handle);
}

ConsoleFunction(alxUnpause, void, 2, 2, "(handle)")
{
   const AudioHandle handle = handleOf(argv[1]);
   if (handle != NULL_AUDIOHANDLE)
      alxUnpause(handle);
}

ConsoleFunction(alxPauseAll, void, 1, 1, "()")
{
   alxPauseAll();
}

ConsoleFunction(alxUnpauseAll, void, 1, 1, "()")
{
   alxUnpauseAll();
}

ConsoleFunction(alxSetVolume, bool, 3, 3, "(handle, volume) volume 0..1")
{
   // The volume is clamped before the call, so 1.5 is applied as 1 and -0.2 as 0 instead of being
   // refused.
   return alxSetVolume(handleOf(argv[1]), mathClampUnit(Platform::atof(argv[2])));
}

ConsoleFunction(alxGetVolume, F32, 2, 2, "(handle)")
{
   return alxGetVolume(handleOf(argv[1]));
}

// ---- The listener ----------------------------------------------------------------------

ConsoleFunction(alxListenerf, void, 3, 3, "(enumName, value)")
{
   const S32 e = getEnum(argv[1], Listener | Set | Float);
   if (e == -1)
   {
      Con::errorf("alxListenerf: invalid enum name '%s'", argv[1]);
      return;
   }
   alxListenerf(e, Platform::atof(argv[2]));
}

// Sets the listener directly through OpenALBinding, where alxListenerf goes through the alx layer.
ConsoleFunction(alListener3f, void, 3, 5, "(enumName, \"x y z\") or (enumName, x, y, z)")
{
   const S32 e = getEnum(argv[1], Listener | Set | Float3);
   if (e == -1)
   {
      Con::errorf("alListener3f: invalid enum name '%s'", argv[1]);
      return;
   }
   if (argc != 3 && argc != 5)
   {
      Con::errorf("alListener3f: wrong number of arguments");
      return;
   }
   // argc 3 leaves one text and argc 5 three numbers, one fewer than for a source because there is
   // no handle argument.
   const Point3F p = readPoint(argc - 2, argv + 2);
   OpenALBinding::alListener3f(e, p.x, p.y, p.z);
}

ConsoleFunction(alxGetListenerf, F32, 2, 2, "(enumName)")
{
   const S32 e = getEnum(argv[1], Listener | Get | Float);
   if (e == -1)
   {
      Con::errorf("alxGetListenerf: invalid enum name '%s'", argv[1]);
      return 0.0f;
   }
   F32 value = 0.0f;
   alxGetListenerf(e, &value);
   return value;
}

ConsoleFunction(alGetListener3f, const char*, 2, 2, "(enumName) \"x y z\"")
{
   const S32 e = getEnum(argv[1], Listener | Get | Float3);
   if (e == -1)
   {
      Con::errorf("alGetListener3f: invalid enum name '%s'", argv[1]);
      return "0 0 0";
   }
   F32 x = 0.0f, y = 0.0f, z = 0.0f;
   OpenALBinding::alGetListener3f(e, &x, &y, &z);
   return formatPoint(x, y, z);
}

ConsoleFunction(alGetListeneri, S32, 2, 2, "(enumName)")
{
   const S32 e = getEnum(argv[1], Listener | Get | Int);
   if (e == -1)
   {
      Con::errorf("alGetListeneri: invalid enum name '%s'", argv[1]);
      return 0;
   }
   ALint value = 0;
   OpenALBinding::alGetListeneri(e, &value);
   return value;
}

// ---- Channels -------------------------------------------------------------------------

ConsoleFunction(alxGetChannelVolume, F32, 2, 2, "(channel) 0..31")
{
   const S32 channel = Platform::atoi(argv[1]);
   // The range is tested while the number is still signed: -1 cast to U32 first would be
   // 4294967295. AudioNumChannels is cast so that both sides compare as signed.
   if (channel < 0 || channel >= S32(AudioNumChannels))
   {
      Con::errorf("alxGetChannelVolume: invalid channel '%d'", channel);
      return 0.0f;
   }
   return alxGetChannelVolume(U32(channel));
}

// An out-of-range channel is refused with false, while an out-of-range volume is clamped and
// accepted.
ConsoleFunction(alxSetChannelVolume, bool, 3, 3, "(channel, volume) channel 0..31, volume 0..1")
{
   const S32 channel = Platform::atoi(argv[1]);
   const F32 volume = mathClampUnit(Platform::atof(argv[2]));
   if (channel < 0 || channel >= S32(AudioNumChannels))
   {
      Con::errorf("alxSetChannelVolume: channel '%d' out of range [0, %d]", channel, S32(AudioNumChannels));
      return false;
   }
   alxSetChannelVolume(U32(channel), volume);
   return true;
}

// ---- Streams ----------------------------------------------------------------------------

ConsoleFunction(alxGetStreamPosition, F32, 2, 2, "(handle) Seconds played of a streamed sound; -1 for none.")
{
   const AudioHandle handle = handleOf(argv[1]);
   // -1 cannot be a real position, so a script can tell a null handle from a stream that is still
   // at 0 seconds.
   return handle != NULL_AUDIOHANDLE ? alxGetStreamPosition(handle) : -1.0f;
}

ConsoleFunction(alxGetStreamDuration, F32, 2, 2, "(handle) Seconds of a streamed sound; -1 for none.")
{
   const AudioHandle handle = handleOf(argv[1]);
   return handle != NULL_AUDIOHANDLE ? alxGetStreamDuration(handle) : -1.0f;
}

ConsoleFunction(alxSeekToStreamPosition, bool, 3, 3,
                "(handle, seconds) Moves a playing or paused Vorbis stream; true only when it moved.")
{
   const AudioHandle handle = handleOf(argv[1]);
   // The seconds go on unclamped; for Vorbis streams VorbisStreamSource::seekToTime brings them
   // into the file's length.
   return handle != NULL_AUDIOHANDLE && alxSeekToStreamPosition(handle, Platform::atof(argv[2]));
}
