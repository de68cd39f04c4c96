// audioDataBlock.cpp -- sound datablocks: fields, range rules, network packing, pointer field types, profile look-ups.
#include "audio/audioDataBlock.h"

#include "audio/audioBuffer.h"
#include "console/console.h"
#include "console/simManager.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "math/mathTypes.h"
#include "math/matrix.h"
#include "platform/platformString.h"

IMPLEMENT_CO_DATABLOCK(AudioEnvironment);
IMPLEMENT_CO_DATABLOCK(AudioSampleEnvironment);
IMPLEMENT_CO_DATABLOCK(AudioDescription);
IMPLEMENT_CO_DATABLOCK(AudioProfile);

namespace
{
   const EnumTable::Enums gRoomEnums[] = {
      {0, "GENERIC"},     {1, "PADDEDCELL"},      {2, "ROOM"},       {3, "BATHROOM"},       {4, "LIVINGROOM"},
      {5, "STONEROOM"},   {6, "AUDITORIUM"},      {7, "CONCERTHALL"}, {8, "CAVE"},          {9, "ARENA"},
      {10, "HANGAR"},     {11, "CARPETEDHALLWAY"}, {12, "HALLWAY"},   {13, "STONECORRIDOR"}, {14, "ALLEY"},
      {15, "FOREST"},     {16, "CITY"},           {17, "MOUNTAINS"}, {18, "QUARRY"},        {19, "PLAIN"},
      {20, "PARKINGLOT"}, {21, "SEWERPIPE"},      {22, "UNDERWATER"}, {23, "DRUGGED"},      {24, "DIZZY"},
      {25, "PSYCHOTIC"},
   };
   const EnumTable gRoomTable(S32(sizeof(gRoomEnums) / sizeof(gRoomEnums[0])), gRoomEnums);

   constexpr S32 DataBlockIdFirst = S32(Sim::DataBlockObjectIdFirst);
   constexpr S32 DataBlockIdLast = S32(Sim::DataBlockObjectIdLast);

   bool isDataBlockId(SimObjectId id)
   {
      return id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast;
   }

   // ---- Ranged values on the wire ---------------------------------------------------
   //
   //   integer in lo..hi:        (value - lo) in the bits that hold hi - lo
   //   float in lo..hi, n bits:  (clamp(value) - lo) / (hi - lo) x (2^n - 1), truncated;
   //                             read back as lo + k / (2^n - 1) x (hi - lo)

   void writeRanged(BitStream* stream, S32 value, S32 lo, S32 hi)
   {
      stream->writeIntInRange(getMax(lo, getMin(hi, value)), lo, hi);
   }

   S32 readRanged(BitStream* stream, S32 lo, S32 hi)
   {
      return stream->readIntInRange(lo, hi);
   }

   void writeRanged(BitStream* stream, F32 value, F32 lo, F32 hi, S32 bits)
   {
      F32 clamped = value > lo ? value : lo;   // NaN becomes lo
      if (clamped > hi)
         clamped = hi;
      const U32 steps = (1u << bits) - 1;
      stream->writeInt(S32(U32((clamped - lo) / (hi - lo) * F32(steps))), bits);
   }

   F32 readRanged(BitStream* stream, F32 lo, F32 hi, S32 bits)
   {
      const U32 steps = (1u << bits) - 1;
      return lo + F32(U32(stream->readInt(bits)) & steps) / F32(steps) * (hi - lo);
   }

   F32 readF32(BitStream* stream)
   {
      F32 value = 0.0f;
      stream->readF32(&value);
      return value;
   }

   F32 clampUnit(F32 value)
   {
      if (!(value > 0.0f))
         return 0.0f;
      return value > 1.0f ? 1.0f : value;
   }

   /// A pointer field to a datablock of class T.
   template <class T>
   class AudioDataBlockPtrType : public ConsoleBaseType
   {
   public:
      AudioDataBlockPtrType(S32* idPtr, const char* typeName, const char* className)
         : ConsoleBaseType(sizeof(T*), idPtr, typeName), mClassName(className)
      {
      }

      void setData(void* dptr, S32 argc, const char** argv, const EnumTable*, U32) override
      {
         if (argc != 1)
         {
            Con::printf("Cannot set multiple args to a single pointer.");
            return;
         }
         T*& slot = *static_cast<T**>(dptr);
         slot = nullptr;
         if (!argv[0] || !argv[0][0])
            return;
         T* object = nullptr;
         if (Sim::findObject(argv[0], object))
            slot = object;
         else
            Con::printf("Object '%s' is not a member of the '%s' data block class", argv[0], mClassName);
      }

      const char* getData(void* dptr, const EnumTable*, U32) override
      {
         const T* object = *static_cast<T**>(dptr);
         char* text = Con::allocReturnBuffer(16);
         if (object)
            Platform::sprintf(text, 16, "%u", unsigned(object->getId()));
         else
            text[0] = 0;
         return text;
      }

      const char* getTypeClassName() override { return mClassName; }
      bool isDatablockType() override { return true; }

   private:
      const char* mClassName;
   };
}

S32 TypeAudioEnvironmentPtr = -1;
S32 TypeAudioSampleEnvironmentPtr = -1;
S32 TypeAudioDescriptionPtr = -1;
S32 TypeAudioProfilePtr = -1;
static AudioDataBlockPtrType<AudioEnvironment> gTypeAudioEnvironmentPtr(&TypeAudioEnvironmentPtr,
                                                                        "TypeAudioEnvironmentPtr", "AudioEnvironment");
static AudioDataBlockPtrType<AudioSampleEnvironment> gTypeAudioSampleEnvironmentPtr(
   &TypeAudioSampleEnvironmentPtr, "TypeAudioSampleEnvironmentPtr", "AudioSampleEnvironment");
static AudioDataBlockPtrType<AudioDescription> gTypeAudioDescriptionPtr(&TypeAudioDescriptionPtr,
                                                                        "TypeAudioDescriptionPtr", "AudioDescription");
static AudioDataBlockPtrType<AudioProfile> gTypeAudioProfilePtr(&TypeAudioProfilePtr, "TypeAudioProfilePtr",
                                                                "AudioProfile");

//------------------------------------------------------------------------------
// Look-ups

bool findAudioProfile(const char* name, AudioProfile*& profile)
{
   return Sim::findObject(name ? name : "", profile);
}

bool findAudioDescription(const char* name, AudioDescription*& description)
{
   return Sim::findObject(name ? name : "", description);
}

bool findAudioEnvironment(const char* name, AudioEnvironment*& environment)
{
   return Sim::findObject(name ? name : "", environment);
}

bool findAudioSampleEnvironment(const char* name, AudioSampleEnvironment*& environment)
{
   return Sim::findObject(name ? name : "", environment);
}

//------------------------------------------------------------------------------
// AudioEnvironment

void AudioEnvironment::initPersistFields()
{
   Parent::initPersistFields();
   addField("useRoom", TypeBool, Offset(mUseRoom, AudioEnvironment));
   addField("room", TypeEnum, Offset(mRoom, AudioEnvironment), 1, &gRoomTable);
   addField("roomHF", TypeS32, Offset(mRoomHF, AudioEnvironment));
   addField("reflections", TypeS32, Offset(mReflections, AudioEnvironment));
   addField("reverb", TypeS32, Offset(mReverb, AudioEnvironment));
   addField("roomRolloffFactor", TypeF32, Offset(mRoomRolloffFactor, AudioEnvironment));
   addField("decayTime", TypeF32, Offset(mDecayTime, AudioEnvironment));
   addField("decayHFRatio", TypeF32, Offset(mDecayHFRatio, AudioEnvironment));
   addField("reflectionsDelay", TypeF32, Offset(mReflectionsDelay, AudioEnvironment));
   addField("reverbDelay", TypeF32, Offset(mReverbDelay, AudioEnvironment));
   addField("roomVolume", TypeS32, Offset(mRoomVolume, AudioEnvironment));
   addField("effectVolume", TypeF32, Offset(mEffectVolume, AudioEnvironment));
   addField("damping", TypeF32, Offset(mDamping, AudioEnvironment));
   addField("environmentSize", TypeF32, Offset(mEnvironmentSize, AudioEnvironment));
   addField("environmentDiffusion", TypeF32, Offset(mEnvironmentDiffusion, AudioEnvironment));
   addField("airAbsorption", TypeF32, Offset(mAirAbsorption, AudioEnvironment));
   addField("flags", TypeS32, Offset(mFlags, AudioEnvironment));
}

void AudioEnvironment::packData(BitStream* stream)
{
   Parent::packData(stream);
   if (stream->writeBool(mUseRoom))
   {
      writeRanged(stream, mRoom, 0, 27);
      return;
   }
   writeRanged(stream, mRoomHF, -10000, 0);
   writeRanged(stream, mReflections, -10000, 10000);
   writeRanged(stream, mReverb, -10000, 2000);
   writeRanged(stream, mRoomRolloffFactor, 0.1f, 10.0f, 8);
   writeRanged(stream, mDecayTime, 0.1f, 20.0f, 8);
   writeRanged(stream, mDecayHFRatio, 0.1f, 20.0f, 8);
   writeRanged(stream, mReflectionsDelay, 0.0f, 0.3f, 9);
   writeRanged(stream, mReverbDelay, 0.0f, 0.1f, 7);
   writeRanged(stream, mRoomVolume, -10000, 0);
   writeRanged(stream, mEffectVolume, 0.0f, 1.0f, 8);
   writeRanged(stream, mDamping, 0.0f, 2.0f, 9);
   writeRanged(stream, mEnvironmentSize, 1.0f, 100.0f, 10);
   writeRanged(stream, mEnvironmentDiffusion, 0.0f, 1.0f, 8);
   writeRanged(stream, mAirAbsorption, -100.0f, 0.0f, 10);
   stream->writeInt(mFlags, 6);
}

void AudioEnvironment::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   mUseRoom = stream->readBool();
   if (mUseRoom)
   {
      mRoom = readRanged(stream, 0, 27);
      return;
   }
   mRoomHF = readRanged(stream, -10000, 0);
   mReflections = readRanged(stream, -10000, 10000);
   mReverb = readRanged(stream, -10000, 2000);
   mRoomRolloffFactor = readRanged(stream, 0.1f, 10.0f, 8);
   mDecayTime = readRanged(stream, 0.1f, 20.0f, 8);
   mDecayHFRatio = readRanged(stream, 0.1f, 20.0f, 8);
   mReflectionsDelay = readRanged(stream, 0.0f, 0.3f, 9);
   mReverbDelay = readRanged(stream, 0.0f, 0.1f, 7);
   mRoomVolume = readRanged(stream, -10000, 0);
   mEffectVolume = readRanged(stream, 0.0f, 1.0f, 8);
   mDamping = readRanged(stream, 0.0f, 2.0f, 9);
   mEnvironmentSize = readRanged(stream, 1.0f, 100.0f, 10);
   mEnvironmentDiffusion = readRanged(stream, 0.0f, 1.0f, 8);
   mAirAbsorption = readRanged(stream, -100.0f, 0.0f, 10);
   mFlags = stream->readInt(6);
}

//------------------------------------------------------------------------------
// AudioSampleEnvironment

void AudioSampleEnvironment::initPersistFields()
{
   Parent::initPersistFields();
   addField("direct", TypeS32, Offset(mDirect, AudioSampleEnvironment));
   addField("directHF", TypeS32, Offset(mDirectHF, AudioSampleEnvironment));
   addField("room", TypeS32, Offset(mRoom, AudioSampleEnvironment));
   addField("obstruction", TypeF32, Offset(mObstruction, AudioSampleEnvironment));
   addField("obstructionLFRatio", TypeF32, Offset(mObstructionLFRatio, AudioSampleEnvironment));
   addField("occlusion", TypeF32, Offset(mOcclusion, AudioSampleEnvironment));
   addField("occlusionLFRatio", TypeF32, Offset(mOcclusionLFRatio, AudioSampleEnvironment));
   addField("occlusionRoomRatio", TypeF32, Offset(mOcclusionRoomRatio, AudioSampleEnvironment));
   addField("roomRolloff", TypeF32, Offset(mRoomRolloff, AudioSampleEnvironment));
   addField("airAbsorption", TypeF32, Offset(mAirAbsorption, AudioSampleEnvironment));
   addField("outsideVolumeHF", TypeS32, Offset(mOutsideVolumeHF, AudioSampleEnvironment));
   addField("flags", TypeS32, Offset(mFlags, AudioSampleEnvironment));
}

void AudioSampleEnvironment::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeRanged(stream, mDirect, -10000, 1000);
   writeRanged(stream, mDirectHF, -10000, 0);
   writeRanged(stream, mRoom, -10000, 1000);
   writeRanged(stream, mRoomHF, -10000, 0);
   writeRanged(stream, mObstruction, 0.0f, 1.0f, 9);
   writeRanged(stream, mObstructionLFRatio, 0.0f, 1.0f, 8);
   writeRanged(stream, mOcclusion, 0.0f, 1.0f, 9);
   writeRanged(stream, mOcclusionLFRatio, 0.0f, 1.0f, 8);
   writeRanged(stream, mOcclusionRoomRatio, 0.0f, 10.0f, 9);
   writeRanged(stream, mRoomRolloff, 0.0f, 10.0f, 9);
   writeRanged(stream, mAirAbsorption, 0.0f, 10.0f, 9);
   writeRanged(stream, mOutsideVolumeHF, -10000, 0);
   stream->writeInt(mFlags, 3);
}

void AudioSampleEnvironment::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   mDirect = readRanged(stream, -10000, 1000);
   mDirectHF = readRanged(stream, -10000, 0);
   mRoom = readRanged(stream, -10000, 1000);
   mRoomHF = readRanged(stream, -10000, 0);
   mObstruction = readRanged(stream, 0.0f, 1.0f, 9);
   mObstructionLFRatio = readRanged(stream, 0.0f, 1.0f, 8);
   mOcclusion = readRanged(stream, 0.0f, 1.0f, 9);
   mOcclusionLFRatio = readRanged(stream, 0.0f, 1.0f, 8);
   mOcclusionRoomRatio = readRanged(stream, 0.0f, 10.0f, 9);
   mRoomRolloff = readRanged(stream, 0.0f, 10.0f, 9);
   mAirAbsorption = readRanged(stream, 0.0f, 10.0f, 9);
   mOutsideVolumeHF = readRanged(stream, -10000, 0);
   mFlags = stream->readInt(3);
}

//------------------------------------------------------------------------------
// AudioDescription

void AudioDescription::initPersistFields()
{
   Parent::initPersistFields();
   addField("volume", TypeF32, Offset(mDescription.volume, AudioDescription));
   addField("isLooping", TypeBool, Offset(mDescription.isLooping, AudioDescription));
   addField("isStreaming", TypeBool, Offset(mDescription.isStreaming, AudioDescription));
   addField("is3D", TypeBool, Offset(mDescription.is3D, AudioDescription));
   addField("referenceDistance", TypeF32, Offset(mDescription.referenceDistance, AudioDescription));
   addField("maxDistance", TypeF32, Offset(mDescription.maxDistance, AudioDescription));
   addField("coneInsideAngle", TypeS32, Offset(mDescription.coneInsideAngle, AudioDescription));
   addField("coneOutsideAngle", TypeS32, Offset(mDescription.coneOutsideAngle, AudioDescription));
   addField("coneOutsideVolume", TypeF32, Offset(mDescription.coneOutsideVolume, AudioDescription));
   addField("coneVector", TypePoint3F, Offset(mDescription.coneVector, AudioDescription));
   addField("environmentLevel", TypeF32, Offset(mDescription.environmentLevel, AudioDescription));
   addField("loopCount", TypeS32, Offset(mDescription.loopCount, AudioDescription));
   addField("minLoopGap", TypeS32, Offset(mDescription.minLoopGap, AudioDescription));
   addField("maxLoopGap", TypeS32, Offset(mDescription.maxLoopGap, AudioDescription));
   addField("type", TypeS32, Offset(mDescription.type, AudioDescription));
}

bool AudioDescription::onAdd()
{
   if (!Parent::onAdd())
      return false;

   AudioDescriptionData& d = mDescription;
   d.volume = clampUnit(d.volume);
   if (d.is3D)
   {
      if (!(d.referenceDistance > 0.0f))
         d.referenceDistance = 0.0f;
      if (!(d.maxDistance > d.referenceDistance))
         d.maxDistance = d.referenceDistance + 0.01f;
      if (d.coneInsideAngle > 360)
         d.coneInsideAngle = 360;
      else if (d.coneInsideAngle <= 0)
         d.coneInsideAngle = 0;
      if (d.coneOutsideAngle > 360)
         d.coneOutsideAngle = 360;
      if (d.coneOutsideAngle < d.coneInsideAngle)
         d.coneOutsideAngle = d.coneInsideAngle;
      d.coneOutsideVolume = clampUnit(d.coneOutsideVolume);
      d.coneVector.normalize();
      d.environmentLevel = clampUnit(d.environmentLevel);
   }
   if (d.loopCount < 0)
      d.loopCount = -1;
   if (d.maxLoopGap < d.minLoopGap)
      d.maxLoopGap = d.minLoopGap;
   if (d.minLoopGap < 0)
      d.minLoopGap = 0;
   if (d.type < 0 || d.type >= S32(AudioNumChannels))
      d.type = 0;
   return true;
}

void AudioDescription::packData(BitStream* stream)
{
   Parent::packData(stream);
   const AudioDescriptionData& d = mDescription;
   stream->writeUnitFloat(d.volume, 6);
   if (stream->writeBool(d.isLooping))
   {
      stream->writeInt(d.loopCount, 32);
      stream->writeInt(d.minLoopGap, 32);
      stream->writeInt(d.maxLoopGap, 32);
   }
   stream->writeBool(d.isStreaming);
   if (stream->writeBool(d.is3D))
   {
      stream->writeF32(d.referenceDistance);
      stream->writeF32(d.maxDistance);
      stream->writeInt(d.coneInsideAngle, 9);
      stream->writeInt(d.coneOutsideAngle, 9);
      stream->writeUnitFloat(d.coneOutsideVolume, 6);
      stream->writeUnitVector(d.coneVector, 8);
      stream->writeF32(d.environmentLevel);
   }
   stream->writeInt(d.type, 3);
}

void AudioDescription::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   AudioDescriptionData& d = mDescription;
   d.volume = stream->readUnitFloat(6);
   d.isLooping = stream->readBool();
   if (d.isLooping)
   {
      d.loopCount = stream->readInt(32);
      d.minLoopGap = stream->readInt(32);
      d.maxLoopGap = stream->readInt(32);
   }
   d.isStreaming = stream->readBool();
   d.is3D = stream->readBool();
   if (d.is3D)
   {
      d.referenceDistance = readF32(stream);
      d.maxDistance = readF32(stream);
      d.coneInsideAngle = stream->readInt(9);
      d.coneOutsideAngle = stream->readInt(9);
      d.coneOutsideVolume = stream->readUnitFloat(6);
      d.coneVector = stream->readUnitVector(8);
      d.environmentLevel = readF32(stream);
   }
   d.type = stream->readInt(3);
}

//------------------------------------------------------------------------------
// AudioProfile

void AudioProfile::initPersistFields()
{
   Parent::initPersistFields();
   addField("filename", TypeFilename, Offset(mFilename, AudioProfile));
   addField("description", TypeAudioDescriptionPtr, Offset(mDescriptionObject, AudioProfile));
   addField("environment", TypeAudioSampleEnvironmentPtr, Offset(mSampleEnvironment, AudioProfile));
   addField("preload", TypeBool, Offset(mPreload, AudioProfile));
}

void AudioProfile::watchReferences()
{
   SimObject* description = mDescriptionObject;
   SimObject* environment = mSampleEnvironment;
   if (mWatchedDescription != description)
   {
      if (mWatchedDescription)
         removeDeleteNotify(mWatchedDescription);
      if (description)
         addDeleteNotify(description);
      mWatchedDescription = description;
   }
   if (mWatchedEnvironment != environment)
   {
      if (mWatchedEnvironment)
         removeDeleteNotify(mWatchedEnvironment);
      if (environment)
         addDeleteNotify(environment);
      mWatchedEnvironment = environment;
   }
}

bool AudioProfile::onAdd()
{
   if (!Parent::onAdd())
      return false;

   if (isDataBlockId(getId()) && mDescriptionObject && !isDataBlockId(mDescriptionObject->getId()))
   {
      Con::errorf("AudioProfile: data dataBlock not networkable (use datablock to create).");
      return false;
   }
   watchReferences();

   if (mPreload && mFilename && mFilename[0] && alxIsOpen())
   {
      mBuffer = AudioBuffer::find(mFilename);
      if (AudioBuffer* buffer = static_cast<AudioBuffer*>(mBuffer.getInstance()))
         buffer->getALBuffer();
   }
   return true;
}

void AudioProfile::onRemove()
{
   mBuffer.clear();
   Parent::onRemove();
}

void AudioProfile::onDeleteNotify(SimObject* object)
{
   if (object == mWatchedDescription)
   {
      mDescriptionObject = nullptr;
      mWatchedDescription = nullptr;
   }
   if (object == mWatchedEnvironment)
   {
      mSampleEnvironment = nullptr;
      mWatchedEnvironment = nullptr;
   }
   Parent::onDeleteNotify(object);
}

void AudioProfile::onStaticFieldModified(const char* slotName, const char* newValue)
{
   Parent::onStaticFieldModified(slotName, newValue);
   if (isProperlyAdded())
      watchReferences();
}

bool AudioProfile::preload(bool server, char errorBuffer[256])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   if (!server && mFilename && mFilename[0] && !AudioBuffer::find(mFilename).isValid())
   {
      Platform::sprintf(errorBuffer, 256, "AudioProfile: cannot find the sound file '%s'", mFilename);
      return false;
   }
   return true;
}

void AudioProfile::packData(BitStream* stream)
{
   Parent::packData(stream);
   if (stream->writeBool(mDescriptionObject != nullptr))
      writeRanged(stream, S32(mDescriptionObject->getId()), DataBlockIdFirst, DataBlockIdLast);
   if (stream->writeBool(mSampleEnvironment != nullptr))
      writeRanged(stream, S32(mSampleEnvironment->getId()), DataBlockIdFirst, DataBlockIdLast);
   stream->writeString(mFilename ? mFilename : "", 255);
}

void AudioProfile::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   mDescriptionObject = nullptr;
   mSampleEnvironment = nullptr;
   if (stream->readBool())
      mDescriptionObject = dynamic_cast<AudioDescription*>(Sim::findObjectById(SimObjectId(readRanged(stream, DataBlockIdFirst, DataBlockIdLast))));
   if (stream->readBool())
      mSampleEnvironment = dynamic_cast<AudioSampleEnvironment*>(
         Sim::findObjectById(SimObjectId(readRanged(stream, DataBlockIdFirst, DataBlockIdLast))));
   char name[256];
   stream->readString(name);
   mFilename = StringTable::insert(name, true);
   mPreload = true;
   if (isProperlyAdded())
      watchReferences();
}

//------------------------------------------------------------------------------
// Creating sounds from datablocks

AudioHandle alxCreateSourceFromDescription(const AudioDescription* description, const char* fileName,
                                           const MatrixF* transform, AudioSampleEnvironment* env)
{
   if (!description)
      return NULL_AUDIOHANDLE;
   return alxCreateSource(description->getDescription(), fileName, transform, env);
}

AudioHandle alxCreateSourceFromProfile(const AudioProfile* profile, const MatrixF* transform)
{
   if (!profile)
      return NULL_AUDIOHANDLE;
   return alxCreateSourceFromDescription(profile->mDescriptionObject, profile->mFilename, transform,
                                         profile->mSampleEnvironment);
}

AudioHandle alxPlayProfile(const AudioProfile* profile, const MatrixF* transform)
{
   const AudioHandle handle = alxCreateSourceFromProfile(profile, transform);
   return handle ? alxPlay(handle) : NULL_AUDIOHANDLE;
}
