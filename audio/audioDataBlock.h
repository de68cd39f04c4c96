// audioDataBlock.h -- the sound datablocks (descriptions, profiles, environments) and their pointer field types.
#pragma once

#include "audio/audio.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simDataBlock.h"
#include "core/resourceManager.h"

/// Writes or reads a datablock's fields for the network (audioDataBlock.cpp).
class AudioDataTransfer;

/// Reverb of a space.  Stored and sent to clients; the sound system does not
/// apply it to OpenAL.
class AudioEnvironment : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(AudioEnvironment);
   static void initPersistFields();

   /// useRoom as a flag; set: room (0..27) only; clear: every other field
   /// in the ranges of the field table below.
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   bool mUseRoom = true;
   S32 mRoom = 0;                      ///< one of the room names ("GENERIC" ...)
   S32 mRoomHF = 0;                    ///< -10000..0
   S32 mReflections = 0;               ///< -10000..10000
   S32 mReverb = 0;                    ///< -10000..2000
   F32 mRoomRolloffFactor = 0.1f;      ///< 0.1..10, 8 bits on the wire
   F32 mDecayTime = 0.1f;              ///< 0.1..20, 8 bits
   F32 mDecayHFRatio = 0.1f;           ///< 0.1..20, 8 bits
   F32 mReflectionsDelay = 0.0f;       ///< 0..0.3, 9 bits
   F32 mReverbDelay = 0.0f;            ///< 0..0.1, 7 bits
   S32 mRoomVolume = 0;                ///< -10000..0
   F32 mEffectVolume = 0.0f;           ///< 0..1, 8 bits
   F32 mDamping = 0.0f;                ///< 0..2, 9 bits
   F32 mEnvironmentSize = 10.0f;       ///< 1..100, 10 bits
   F32 mEnvironmentDiffusion = 1.0f;   ///< 0..1, 8 bits
   F32 mAirAbsorption = 0.0f;          ///< -100..0, 10 bits
   S32 mFlags = 0;                     ///< 6 bits

private:
   /// The fields on the wire, in order; one listing for both directions.
   void transfer(AudioDataTransfer& t);
};

/// Occlusion and obstruction of one sound.  Stored and sent; not applied.
class AudioSampleEnvironment : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(AudioSampleEnvironment);
   static void initPersistFields();

   /// Every member in order, in the ranges below.
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   S32 mDirect = 0;                   ///< -10000..1000
   S32 mDirectHF = 0;                 ///< -10000..0
   S32 mRoom = 0;                     ///< -10000..1000
   S32 mRoomHF = 0;                   ///< -10000..0; no script field names it
   F32 mObstruction = 0.0f;           ///< 0..1, 9 bits
   F32 mObstructionLFRatio = 0.0f;    ///< 0..1, 8 bits
   F32 mOcclusion = 0.0f;             ///< 0..1, 9 bits
   F32 mOcclusionLFRatio = 0.0f;      ///< 0..1, 8 bits
   F32 mOcclusionRoomRatio = 0.0f;    ///< 0..10, 9 bits
   F32 mRoomRolloff = 0.0f;           ///< 0..10, 9 bits
   F32 mAirAbsorption = 0.0f;         ///< 0..10, 9 bits
   S32 mOutsideVolumeHF = 0;          ///< -10000..0
   S32 mFlags = 0;                    ///< 3 bits

private:
   /// The fields on the wire, in order; one listing for both directions.
   void transfer(AudioDataTransfer& t);
};

/// How a sound plays: the fields are the AudioDescriptionData every sound
/// is made from.  onAdd brings them into their ranges (volume 0..1, channel
/// 0..31, and for 3D sounds sane distances and cone angles).
class AudioDescription : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(AudioDescription);
   static void initPersistFields();

   bool onAdd() override;
   /// volume (6-bit unit float); isLooping and, when set, the three loop
   /// counts (32 bits each); isStreaming; is3D and, when set, the distances
   /// (32-bit floats), cone angles (9 bits), outside volume (6 bits), cone
   /// vector (8-bit unit vector) and environment level (32-bit float); then
   /// the channel in 3 bits (a client gets channel modulo 8).
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   const AudioDescriptionData* getDescription() const { return &mDescription; }

   AudioDescriptionData mDescription;

private:
   /// The fields on the wire, in order; one listing for both directions.
   void transfer(AudioDataTransfer& t);
};

/// A sound file with its description and optional sample environment.
///
/// Invariant: the description and environment pointers name live
/// datablocks or are null: the profile watches them and forgets one that is
/// deleted.
class AudioProfile : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   DECLARE_CONOBJECT(AudioProfile);
   static void initPersistFields();

   /// Refuses a networked profile whose description is not a datablock
   /// ("AudioProfile: data dataBlock not networkable (use datablock to
   /// create)."); with preload set and sound open, decodes the file now.
   bool onAdd() override;
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   void onStaticFieldModified(const char* slotName, const char* newValue) override;
   /// On a client (server false: it registers datablocks the server sent)
   /// a sound file that cannot be found refuses the profile.
   bool preload(bool server, char errorBuffer[256]) override;
   /// Description and environment as flag + datablock id (3..1026), then the
   /// file name (at most 255 characters).  A client finds both by id (null
   /// when the id names no datablock of the class) and preloads the sound.
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   ResourceHandle mBuffer;                                  ///< the preloaded sound, or empty
   AudioDescription* mDescriptionObject = nullptr;
   AudioSampleEnvironment* mSampleEnvironment = nullptr;
   StringTableEntry mFilename = nullptr;
   bool mPreload = false;

private:
   /// Watches the description and environment it names now.
   void watchReferences();
   SimObject* mWatchedDescription = nullptr;
   SimObject* mWatchedEnvironment = nullptr;
};

/// A named (or numbered) object of the class; false, with the pointer null,
/// when there is none or it is of another class.
bool findAudioProfile(const char* name, AudioProfile*& profile);
bool findAudioDescription(const char* name, AudioDescription*& description);
bool findAudioEnvironment(const char* name, AudioEnvironment*& environment);
bool findAudioSampleEnvironment(const char* name, AudioSampleEnvironment*& environment);

/// Datablock pointer field types: the text is a name or id; a value that is
/// not a datablock of the class prints "Object '%s' is not a member of the
/// '%s' data block class" and leaves null.  Read back as the id ("" for null).
DefineConsoleType(TypeAudioEnvironmentPtr)
DefineConsoleType(TypeAudioSampleEnvironmentPtr)
DefineConsoleType(TypeAudioDescriptionPtr)
DefineConsoleType(TypeAudioProfilePtr)
