// audioDataBlock.cpp -- sound datablocks: fields, range rules, network packing, pointer field types, profile look-ups.
#include "audio/audioDataBlock.h"

#include "audio/audioBuffer.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/datablockPtrType.h"
#include "console/objects/simManager.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "bindings/math/mathTypes.h"
#include "math/mathFn.h"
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
   // The count comes from the array itself, so a new row needs no second change.
   const EnumTable gRoomTable(S32(sizeof(gRoomEnums) / sizeof(gRoomEnums[0])), gRoomEnums);

   // Signed copies of the id limits, because the integer form of ranged works on S32.
   constexpr S32 DataBlockIdFirst = S32(Sim::DataBlockObjectIdFirst);
   constexpr S32 DataBlockIdLast = S32(Sim::DataBlockObjectIdLast);

   // Both ends belong to the range. AudioProfile::onAdd uses this to tell networked datablocks
   // from other objects.
   bool isDataBlockId(SimObjectId id)
   {
      return id >= Sim::DataBlockObjectIdFirst && id <= Sim::DataBlockObjectIdLast;
   }
}

// ---- Values on the wire ----------------------------------------------------------
//
//   integer in lo..hi:        (value - lo) in the bits that hold hi - lo
//   float in lo..hi, n bits:  (clamp(value) - lo) / (hi - lo) x (2^n - 1), truncated;
//                             read back as lo + k / (2^n - 1) x (hi - lo)
//
// One AudioDataTransfer writes or reads, so that each class lists its fields, ranges
// and widths once for both directions.
class AudioDataTransfer
{
public:
   // Borrows the stream for one pack or unpack call. The direction is fixed here, so one transfer
   // method serves both ways and the order of fields cannot differ between them.
   AudioDataTransfer(BitStream* stream, bool reading) : mStream(stream), mReading(reading) {}

   // Returns the value just written or just read, so a caller can branch on it and both sides take
   // the same branch. Fields behind a false flag are not on the wire.
   bool flag(bool& value)
   {
      if (mReading)
         value = mStream->readBool();
      else
         mStream->writeBool(value);
      return value;
   }

   // Writing clamps first, since a value outside lo..hi has no code in the available bits: -12000
   // in the range -10000..0 is sent as -10000. The member itself is not changed. Both sides must
   // use the same lo and hi.
   void ranged(S32& value, S32 lo, S32 hi)
   {
      if (mReading)
         value = mStream->readIntInRange(lo, hi);
      else
         mStream->writeIntInRange(getMax(lo, getMin(hi, value)), lo, hi);
   }

   void ranged(F32& value, F32 lo, F32 hi, S32 bits)
   {
      // The largest code, 255 for 8 bits. Both ends of the range are codes: 0 gives lo and steps
      // gives hi.
      const U32 steps = (1u << bits) - 1;
      if (mReading)
      {
         // The mask keeps just the bits that were sent, so the fraction stays within 0..1 and the
         // result within lo..hi.
         value = lo + F32(U32(mStream->readInt(bits)) & steps) / F32(steps) * (hi - lo);
         return;
      }
      F32 clamped = value > lo ? value : lo;   // NaN becomes lo
      if (clamped > hi)
         clamped = hi;
      // Truncates, so a value may come back slightly lower: 1.0 in 0..2 with 9 bits is 0.5 x 511 =
      // 255.5, sent as 255 and read as about 0.998. At hi the fraction is exactly 1, which gives
      // steps and still fits the width.
      mStream->writeInt(S32(U32((clamped - lo) / (hi - lo) * F32(steps))), bits);
   }

   // Sends the value as it stands, without clamping, so it has to fit in count bits. This suits
   // flag masks and full 32-bit integers.
   void bits(S32& value, S32 count)
   {
      if (mReading)
         value = mStream->readInt(count);
      else
         mStream->writeInt(value, count);
   }

   void unitFloat(F32& value, S32 count)
   {
      if (mReading)
         value = mStream->readUnitFloat(count);
      else
         mStream->writeUnitFloat(value, count);
   }

   void unitVector(Point3F& value, S32 count)
   {
      if (mReading)
         value = mStream->readUnitVector(count);
      else
         mStream->writeUnitVector(value, count);
   }

   // Sends the full float, for values such as distances that have no fixed range to quantise over.
   void whole(F32& value)
   {
      if (mReading)
         mStream->readF32(&value);
      else
         mStream->writeF32(value);
   }

   /// A datablock id (3..1026) behind a presence flag.
   template <class T>
   void dataBlock(T*& object)
   {
      // When reading, this first value does not matter: flag replaces it with the bit from the
      // stream. A false bit clears the pointer, so an old reference does not survive an unpack.
      bool present = object != nullptr;
      if (!flag(present))
      {
         object = nullptr;
         return;
      }
      // The id is taken from the object only when writing; when reading, the 0 is a placeholder
      // that ranged overwrites.
      S32 id = present && !mReading ? S32(object->getId()) : 0;
      ranged(id, DataBlockIdFirst, DataBlockIdLast);
      // The id is resolved at once, so the referenced datablock must already exist on this side.
      // An unknown id or an object of another class gives null.
      if (mReading)
         object = dynamic_cast<T*>(Sim::findObjectById(SimObjectId(id)));
   }

   bool isReading() const { return mReading; }

private:
   BitStream* mStream;
   bool mReading;
};

// These ids start at -1, and the type objects below are given their addresses.
// AudioProfile::initPersistFields uses the description and sample environment ids as the types of
// its pointer fields.
S32 TypeAudioEnvironmentPtr = -1;
S32 TypeAudioSampleEnvironmentPtr = -1;
S32 TypeAudioDescriptionPtr = -1;
S32 TypeAudioProfilePtr = -1;
// Audio datablock fields read back as the datablock's id.
static DatablockPtrType<AudioEnvironment> gTypeAudioEnvironmentPtr(&TypeAudioEnvironmentPtr, "TypeAudioEnvironmentPtr",
                                                                   "AudioEnvironment",
                                                                   DatablockPtrType<AudioEnvironment>::AsId);
static DatablockPtrType<AudioSampleEnvironment> gTypeAudioSampleEnvironmentPtr(
   &TypeAudioSampleEnvironmentPtr, "TypeAudioSampleEnvironmentPtr", "AudioSampleEnvironment",
   DatablockPtrType<AudioSampleEnvironment>::AsId);
static DatablockPtrType<AudioDescription> gTypeAudioDescriptionPtr(&TypeAudioDescriptionPtr, "TypeAudioDescriptionPtr",
                                                                   "AudioDescription",
                                                                   DatablockPtrType<AudioDescription>::AsId);
static DatablockPtrType<AudioProfile> gTypeAudioProfilePtr(&TypeAudioProfilePtr, "TypeAudioProfilePtr", "AudioProfile",
                                                           DatablockPtrType<AudioProfile>::AsId);

//------------------------------------------------------------------------------
// Look-ups

bool findAudioProfile(const char* name, AudioProfile*& profile)
{
   // A null name is passed on as empty text, so the look-up always receives a string. The same
   // holds for the three functions below.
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
   // Stored as a number, but the table lets script use the names: "CAVE" stands for 8.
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

// Sends either the room number or the full set of values, chosen by mUseRoom. With a room, the
// values below are not sent and the receiver keeps those it had. The order, ranges and widths here
// are the wire format, so both ends must agree on any change.
void AudioEnvironment::transfer(AudioDataTransfer& t)
{
   if (t.flag(mUseRoom))
   {
      t.ranged(mRoom, 0, 27);
      return;
   }
   // The width follows from the span: 10000 needs 14 bits here, while the 20000 of the next field
   // needs 15.
   t.ranged(mRoomHF, -10000, 0);
   t.ranged(mReflections, -10000, 10000);
   t.ranged(mReverb, -10000, 2000);
   // With 8 bits over 0.1..10 one step is 9.9 / 255, about 0.039, so a received value may be lower
   // than the sent one by up to that much.
   t.ranged(mRoomRolloffFactor, 0.1f, 10.0f, 8);
   t.ranged(mDecayTime, 0.1f, 20.0f, 8);
   t.ranged(mDecayHFRatio, 0.1f, 20.0f, 8);
   t.ranged(mReflectionsDelay, 0.0f, 0.3f, 9);
   t.ranged(mReverbDelay, 0.0f, 0.1f, 7);
   t.ranged(mRoomVolume, -10000, 0);
   t.ranged(mEffectVolume, 0.0f, 1.0f, 8);
   t.ranged(mDamping, 0.0f, 2.0f, 9);
   // The wider span gets 10 bits: 99 / 1023 makes a step of about 0.097.
   t.ranged(mEnvironmentSize, 1.0f, 100.0f, 10);
   t.ranged(mEnvironmentDiffusion, 0.0f, 1.0f, 8);
   t.ranged(mAirAbsorption, -100.0f, 0.0f, 10);
   // Six bits hold masks from 0 to 63.
   t.bits(mFlags, 6);
}

void AudioEnvironment::packData(BitStream* stream)
{
   // The parent's data goes first here and in unpackData. Reading in another order would shift
   // each later field.
   Parent::packData(stream);
   AudioDataTransfer t(stream, false);
   transfer(t);
}

void AudioEnvironment::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   AudioDataTransfer t(stream, true);
   transfer(t);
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

// Unlike AudioEnvironment::transfer, this has no branches: the fields are sent each time, in this
// order. The two integer spans used, 11000 and 10000, both take 14 bits.
void AudioSampleEnvironment::transfer(AudioDataTransfer& t)
{
   t.ranged(mDirect, -10000, 1000);
   t.ranged(mDirectHF, -10000, 0);
   t.ranged(mRoom, -10000, 1000);
   t.ranged(mRoomHF, -10000, 0);
   // Nine bits give steps of 1 / 511, finer than the 1 / 255 of the ratio that follows.
   t.ranged(mObstruction, 0.0f, 1.0f, 9);
   t.ranged(mObstructionLFRatio, 0.0f, 1.0f, 8);
   t.ranged(mOcclusion, 0.0f, 1.0f, 9);
   t.ranged(mOcclusionLFRatio, 0.0f, 1.0f, 8);
   t.ranged(mOcclusionRoomRatio, 0.0f, 10.0f, 9);
   t.ranged(mRoomRolloff, 0.0f, 10.0f, 9);
   t.ranged(mAirAbsorption, 0.0f, 10.0f, 9);
   t.ranged(mOutsideVolumeHF, -10000, 0);
   t.bits(mFlags, 3);
}

void AudioSampleEnvironment::packData(BitStream* stream)
{
   Parent::packData(stream);
   AudioDataTransfer t(stream, false);
   transfer(t);
}

void AudioSampleEnvironment::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   AudioDataTransfer t(stream, true);
   transfer(t);
}

//------------------------------------------------------------------------------
// AudioDescription

void AudioDescription::initPersistFields()
{
   Parent::initPersistFields();
   // The fields write straight into mDescription, the structure handed to alxCreateSource. Values
   // are stored as given; onAdd brings them into range.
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

// Brings the fields into range when the datablock is registered, before sounds are made from it.
// Bad values are corrected rather than refused; only the parent can make this fail.
bool AudioDescription::onAdd()
{
   if (!Parent::onAdd())
      return false;

   AudioDescriptionData& d = mDescription;
   d.volume = mathClampUnit(d.volume);
   // These rules cover the fields that transfer sends only for 3D sounds; for other sounds they
   // stay as given.
   if (d.is3D)
   {
      // Written as a negated comparison so that NaN is caught as well as 0 and negative values.
      if (!(d.referenceDistance > 0.0f))
         d.referenceDistance = 0.0f;
      // Keeps the maximum above the reference distance: with a reference of 20 and a maximum of
      // 10, the maximum becomes 20.01.
      if (!(d.maxDistance > d.referenceDistance))
         d.maxDistance = d.referenceDistance + 0.01f;
      if (d.coneInsideAngle > 360)
         d.coneInsideAngle = 360;
      else if (d.coneInsideAngle <= 0)
         d.coneInsideAngle = 0;
      if (d.coneOutsideAngle > 360)
         d.coneOutsideAngle = 360;
      // Must follow the clamping of the inside angle, which is 0..360 by now. It also lifts a
      // negative outside angle: inside 90 with outside -5 gives 90 for both.
      if (d.coneOutsideAngle < d.coneInsideAngle)
         d.coneOutsideAngle = d.coneInsideAngle;
      d.coneOutsideVolume = mathClampUnit(d.coneOutsideVolume);
      // The direction alone matters, and transfer packs it as a unit vector.
      d.coneVector.normalize();
      d.environmentLevel = mathClampUnit(d.environmentLevel);
   }
   // Folds each negative count into the single value -1.
   if (d.loopCount < 0)
      d.loopCount = -1;
   if (d.maxLoopGap < d.minLoopGap)
      d.maxLoopGap = d.minLoopGap;
   if (d.minLoopGap < 0)
      d.minLoopGap = 0;
   // alxCreateSource refuses a channel outside 0..31, so falling back to channel 0 keeps the
   // description usable.
   if (d.type < 0 || d.type >= S32(AudioNumChannels))
      d.type = 0;
   return true;
}

void AudioDescription::transfer(AudioDataTransfer& t)
{
   AudioDescriptionData& d = mDescription;
   t.unitFloat(d.volume, 6);
   // The loop fields travel only for looping sounds; otherwise the receiver keeps its own values.
   // They take 32 bits each, so a loopCount of -1 arrives unchanged.
   if (t.flag(d.isLooping))
   {
      t.bits(d.loopCount, 32);
      t.bits(d.minLoopGap, 32);
      t.bits(d.maxLoopGap, 32);
   }
   t.flag(d.isStreaming);
   if (t.flag(d.is3D))
   {
      t.whole(d.referenceDistance);
      t.whole(d.maxDistance);
      // Nine bits hold 0..511, which covers the 0..360 that onAdd leaves in both angles.
      t.bits(d.coneInsideAngle, 9);
      t.bits(d.coneOutsideAngle, 9);
      t.unitFloat(d.coneOutsideVolume, 6);
      t.unitVector(d.coneVector, 8);
      t.whole(d.environmentLevel);
   }
   t.bits(d.type, 3);
}

void AudioDescription::packData(BitStream* stream)
{
   Parent::packData(stream);
   AudioDataTransfer t(stream, false);
   transfer(t);
}

void AudioDescription::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   AudioDataTransfer t(stream, true);
   transfer(t);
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

// Keeps one delete notification for each referenced object. The mWatched pointers remember which
// object was registered, so after a field changes the old registration can still be removed.
// Calling it again without a change does nothing, and null on either side is handled.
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

   // Datablock ids are sent in a fixed range and clamped to it, so a description with an id
   // outside would reach the client as a different id. A networked profile with such a description
   // is therefore refused.
   if (isDataBlockId(getId()) && mDescriptionObject && !isDataBlockId(mDescriptionObject->getId()))
   {
      Con::errorf("AudioProfile: data dataBlock not networkable (use datablock to create).");
      return false;
   }
   // References set before registration are first watched here, because onStaticFieldModified
   // skips profiles that are not yet added.
   watchReferences();

   // Decoding needs an OpenAL context, so with sound closed the preload is skipped and the profile
   // is still added. A later sound then decodes the file when it needs it.
   if (mPreload && mFilename && mFilename[0] && alxIsOpen())
   {
      // Holding the handle keeps the decoded buffer shared with sounds of the same file. When the
      // file is missing the instance is null, and the profile is still added.
      mBuffer = AudioBuffer::find(mFilename);
      if (AudioBuffer* buffer = static_cast<AudioBuffer*>(mBuffer.getInstance()))
         buffer->getALBuffer();
   }
   return true;
}

void AudioProfile::onRemove()
{
   // Gives up this profile's hold on the buffer; handles held elsewhere are not affected.
   mBuffer.clear();
   Parent::onRemove();
}

// Clears the reference together with its watch record, so that no pointer to the deleted object
// remains and watchReferences will not later try to remove a registration on it.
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
   // Script can replace either reference at run time, so the watches are renewed after the field
   // has its new value. Before registration this is left to onAdd.
   if (isProperlyAdded())
      watchReferences();
}

bool AudioProfile::preload(bool server, char errorBuffer[256])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   // Only the client needs the file. An empty name passes, and a ".wav" name is also satisfied by
   // an ".ogg" file, because find tries both. The handle is temporary: this checks that the file
   // exists without decoding it.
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
   AudioDataTransfer t(stream, false);
   t.dataBlock(mDescriptionObject);
   t.dataBlock(mSampleEnvironment);
   // At most 255 characters are sent, which with the terminator fill the 256-byte array in
   // unpackData. A null name travels as empty text.
   stream->writeString(mFilename ? mFilename : "", 255);
}

void AudioProfile::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   AudioDataTransfer t(stream, true);
   t.dataBlock(mDescriptionObject);
   t.dataBlock(mSampleEnvironment);
   char name[256];
   stream->readString(name);
   // Interned because name is a local array, while mFilename must outlive this call.
   mFilename = StringTable::insert(name, true);
   // The preload field is not sent: a received profile always has it set, so onAdd decodes its
   // file when sound is open.
   mPreload = true;
   // Data may arrive again for a profile that is already registered; onAdd does not run then, so
   // changed references are watched from here.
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
   // A null description needs no check here, since the function called returns 0 for it.
   return alxCreateSourceFromDescription(profile->mDescriptionObject, profile->mFilename, transform,
                                         profile->mSampleEnvironment);
}

AudioHandle alxPlayProfile(const AudioProfile* profile, const MatrixF* transform)
{
   const AudioHandle handle = alxCreateSourceFromProfile(profile, transform);
   // A creation that gave 0 ends here without a call to alxPlay. Otherwise the caller gets the
   // handle that alxPlay returns, not the one from creation, which may still carry the inactive
   // bits.
   return handle ? alxPlay(handle) : NULL_AUDIOHANDLE;
}
