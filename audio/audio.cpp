// audio.cpp -- the sound system: slots, handles, looping records, culling and resuming, the update, parameters.
#include "audio/audio.h"

#include "audio/audioBuffer.h"
#include "audio/audioLock.h"
#include "audio/audioStreamSource.h"
#include "console/consoleOutput.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/vector.h"
#include "math/mathFn.h"
#include "math/matrix.h"
#include "platform/platformTime.h"
#include "platform/openALBinding.h"

#include <algorithm>

using namespace OpenALBinding;

namespace
{
   /// A one-shot sound this quiet or quieter is not worth a source.
   constexpr F32 AudibilityFloor = 0.05f;
   /// A culled sound comes back only above this score...
   constexpr F32 ResumeFloor = 0.1f;
   /// ...and only this long after it lost its slot.
   constexpr U32 ResumeDelay = 500;

   // Both conversions below share this curve: alxLinearToGain indexes it with the whole part of
   // linear * 128, and alxGainToLinear bisects it, so the values must stay in ascending order.
   // Linear 0.5 gives index 64, gain 0.123.
   const F32 gGainTable[128] = {
      0.0f,   0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.01f,  0.011f, 0.012f, 0.013f, 0.014f, 0.015f, 0.016f,
      0.02f,  0.021f, 0.022f, 0.023f, 0.024f, 0.025f, 0.03f,  0.031f, 0.032f, 0.033f, 0.034f, 0.04f,  0.041f,
      0.042f, 0.043f, 0.044f, 0.05f,  0.051f, 0.052f, 0.053f, 0.054f, 0.06f,  0.061f, 0.062f, 0.063f, 0.064f,
      0.07f,  0.071f, 0.072f, 0.073f, 0.08f,  0.081f, 0.082f, 0.083f, 0.084f, 0.09f,  0.091f, 0.092f, 0.093f,
      0.094f, 0.1f,   0.101f, 0.102f, 0.103f, 0.11f,  0.111f, 0.112f, 0.113f, 0.12f,  0.121f, 0.122f, 0.123f,
      0.124f, 0.13f,  0.131f, 0.132f, 0.14f,  0.141f, 0.142f, 0.143f, 0.15f,  0.151f, 0.152f, 0.16f,  0.161f,
      0.162f, 0.17f,  0.171f, 0.172f, 0.18f,  0.181f, 0.19f,  0.191f, 0.192f, 0.2f,   0.201f, 0.21f,  0.211f,
      0.22f,  0.221f, 0.23f,  0.231f, 0.24f,  0.25f,  0.251f, 0.26f,  0.27f,  0.271f, 0.28f,  0.29f,  0.3f,
      0.301f, 0.31f,  0.32f,  0.33f,  0.34f,  0.35f,  0.36f,  0.37f,  0.38f,  0.39f,  0.4f,   0.41f,  0.43f,
      0.5f,   0.6f,   0.65f,  0.7f,   0.75f,  0.8f,   0.85f,  0.9f,   0.95f,  0.97f,  0.99f,
   };
   static_assert(sizeof(gGainTable) / sizeof(gGainTable[0]) == 128, "the gain table has 128 entries");

   /// A looping buffered sound: lives from creation to alxStop, in or out of a slot.
   struct LoopingRecord : AudioSoundRecord
   {
      // Keeps a counted claim on the sound data while the loop waits without a slot, so that
      // resumeCulledLoops can set up a source again without the file name.
      ResourceHandle mBuffer;

      // Returns the record to its freshly built state for the pool. The assignment covers just the
      // base part, which is why the buffer is cleared by itself.
      void reset()
      {
         mBuffer.clear();
         static_cast<AudioSoundRecord&>(*this) = AudioSoundRecord();
      }
   };

   /// One hardware source.  handle 0 = free; buffer is empty for streams.
   struct Slot
   {
      // Carries the identity number plus kind and state bits. For loops and streams the record
      // holds a copy in mHandle, and the two must change together, as alxPlay does.
      AudioHandle handle = NULL_AUDIOHANDLE;
      // Generated once in alxOpen and kept until alxClose. It passes from sound to sound with the
      // slot, so settings left by the last sound must be overwritten by the next one.
      ALuint source = 0;
      // Loudness at the listener, used to choose which sound loses its slot. Unlike volume it
      // includes the channel volume and the distance.
      F32 score = 0.0f;
      F32 volume = 0.0f;   ///< the sound's own linear volume
      S32 channel = 0;
      AudioSampleEnvironment* environment = nullptr;
      ResourceHandle buffer;

      // Marks the slot free and drops its claim on the buffer. The source name stays, since it
      // belongs to the slot and not to the sound; score, volume and channel are stale until the
      // slot is taken again.
      void clear()
      {
         handle = NULL_AUDIOHANDLE;
         environment = nullptr;
         buffer.clear();
      }
   };

   // Everything below is guarded by the sound lock.
   ALCdevice* gDevice = nullptr;
   // Non-null means that the system is open. alxOpen therefore resets it to null when the context
   // cannot be made current.
   ALCcontext* gContext = nullptr;
   Slot gSlots[AudioNumSources];
   F32 gChannelVolume[AudioNumChannels];
   // Last identity number given out; see nextHandle for how it wraps.
   U32 gHandleCounter = 0;

   // Removal moves the last element into the gap: order is not kept.
   Vector<LoopingRecord*> gLooping;            ///< every live looping record
   Vector<LoopingRecord*> gCulledLooping;      ///< were playing when they lost their slot
   Vector<LoopingRecord*> gCulledNewLooping;   ///< never had a slot, or culled before first played
   Vector<LoopingRecord*> gFreeRecords;        ///< pool, reset
   // Owns every stream, in a slot or waiting. The two culled lists below hold second pointers to
   // the same objects, so a stream has to leave those before it is deleted.
   Vector<AudioStreamSource*> gStreams;
   Vector<AudioStreamSource*> gCulledStreams;
   Vector<AudioStreamSource*> gCulledNewStreams;

   // Tells a first update apart from one at time 0, because gLastUpdate alone cannot say that no
   // update has run yet.
   bool gUpdatedOnce = false;
   U32 gLastUpdate = 0;

   // Reports whether the item was there. poolRecord and deleteStream call it on lists that may not
   // hold the item, and alxPlay uses the result as its test for a loop that was never played.
   template <typename T>
   bool removeFrom(Vector<T*>& list, T* item)
   {
      const S32 index = list.indexOf(item);
      if (index < 0)
         return false;
      list.eraseUnordered(U32(index));
      return true;
   }

   bool isOpen()
   {
      return gContext != nullptr;
   }

   // Compares the identity number alone. Callers hold handles without the state bits, while slots
   // and records gain and lose them, so a plain comparison would stop matching.
   bool sameSound(AudioHandle a, AudioHandle b)
   {
      return (a & AudioHandleBits::Identity) == (b & AudioHandleBits::Identity);
   }

   // Strips the state bits but leaves the kind bits. The caller's handle then stays the same
   // through play, cull and resume, and findByHandle can still tell loops and streams by it.
   AudioHandle publicHandle(AudioHandle handle)
   {
      return handle & ~(AudioHandleBits::Inactive | AudioHandleBits::StreamNotStarted);
   }

   // Counts within the identity bits and skips 0 when it wraps, because a handle of 0 marks a free
   // slot. Kind and state bits are added by the caller.
   AudioHandle nextHandle()
   {
      gHandleCounter = (gHandleCounter + 1) & AudioHandleBits::Identity;
      if (gHandleCounter == 0)
         gHandleCounter = 1;
      return gHandleCounter;
   }

   // An out-of-range channel reads as silent instead of reading past the array.
   F32 channelVolume(S32 channel)
   {
      return channel >= 0 && channel < S32(AudioNumChannels) ? gChannelVolume[channel] : 0.0f;
   }

   // The null handle is turned away first. Beyond that, a slot matches by identity, whatever its
   // state bits. The result is -1 for a sound that has ended or is waiting without a slot.
   S32 findSlot(AudioHandle handle)
   {
      if (handle == NULL_AUDIOHANDLE)
         return -1;
      for (U32 i = 0; i < AudioNumSources; i++)
         if (gSlots[i].handle && sameSound(gSlots[i].handle, handle))
            return S32(i);
      return -1;
   }

   S32 findFreeSlot()
   {
      for (U32 i = 0; i < AudioNumSources; i++)
         if (gSlots[i].handle == NULL_AUDIOHANDLE)
            return S32(i);
      return -1;
   }

   /// The record of list that names the sound; none unless the handle has the kind's bit.
   template <typename T>
   T* findByHandle(const Vector<T*>& list, AudioHandle handle, U32 kindBit)
   {
      // The kind bit spares the search for handles that cannot be in this list; a one-shot sound
      // has neither bit and so never has a record. It also means a record's own mHandle must keep
      // its kind bit to be found.
      if (!(handle & kindBit))
         return nullptr;
      for (T* record : list)
         if (sameSound(record->mHandle, handle))
            return record;
      return nullptr;
   }

   LoopingRecord* findLoopingRecord(AudioHandle handle)
   {
      return findByHandle(gLooping, handle, AudioHandleBits::Looping);
   }

   AudioStreamSource* findStream(AudioHandle handle)
   {
      return findByHandle(gStreams, handle, AudioHandleBits::Streaming);
   }

   /// The record (looping record or stream) that mirrors a handle's settings.
   AudioSoundRecord* findRecord(AudioHandle handle)
   {
      // Returns null for one-shot sounds, whose settings live in the slot and on the source alone.
      // Loops and streams are found here with or without a slot.
      if (LoopingRecord* record = findLoopingRecord(handle))
         return record;
      return findStream(handle);
   }

   // Pooled records were reset when they went in, so both paths hand out a record with default
   // values. It is on no list yet; the caller adds it to gLooping.
   LoopingRecord* takeRecord()
   {
      if (gFreeRecords.empty())
         return new LoopingRecord();
      LoopingRecord* record = gFreeRecords.last();
      gFreeRecords.popBack();
      return record;
   }

   // Ends a loop for good. It must leave all three lists before it enters the pool, or a later
   // sound that reuses the record would also show up as a waiting one. The reset wipes the handle,
   // so the old handle no longer finds it.
   void poolRecord(LoopingRecord* record)
   {
      removeFrom(gCulledLooping, record);
      removeFrom(gCulledNewLooping, record);
      removeFrom(gLooping, record);
      record->reset();
      gFreeRecords.pushBack(record);
   }

   /// Ends a stream for good: off every list, its file and buffers freed while
   /// it still owns its source, then deleted.
   void deleteStream(AudioStreamSource* stream)
   {
      removeFrom(gCulledStreams, stream);
      removeFrom(gCulledNewStreams, stream);
      removeFrom(gStreams, stream);
      stream->freeStream();
      stream->detachSource();
      delete stream;
   }

   Point3F listenerPosition()
   {
      Point3F position(0.0f, 0.0f, 0.0f);
      alGetListener3f(AL_POSITION, &position.x, &position.y, &position.z);
      return position;
   }

   /// 1 within the reference distance, 0 at or beyond the max, linear between.
   F32 falloff(F32 distance, F32 referenceDistance, F32 maxDistance)
   {
      // Testing the maximum first keeps the division valid: past both tests the distance lies
      // strictly between reference and maximum, so their difference is above zero. With reference
      // 10 and maximum 110, distance 60 gives 1 - 50 / 100 = 0.5.
      if (distance >= maxDistance)
         return 0.0f;
      if (distance <= referenceDistance)
         return 1.0f;
      return 1.0f - (distance - referenceDistance) / (maxDistance - referenceDistance);
   }

   // Used for ranking and for the audibility test. The attenuation that is heard comes from the
   // OpenAL distance model chosen in alxOpen, which follows another curve.
   F32 distanceAttenuation(const AudioDescriptionData& desc, const Point3F& position)
   {
      return falloff((position - listenerPosition()).len(), desc.referenceDistance, desc.maxDistance);
   }

   /// A new sound's record: its handle, description copy, score, environment
   /// and, with a transform, its position and direction.
   void describeSound(AudioSoundRecord& record, AudioHandle handle, const AudioDescriptionData& desc, F32 score,
                      AudioSampleEnvironment* env, const MatrixF* transform)
   {
      record.mHandle = handle;
      record.mDescription = desc;
      record.mScore = score;
      record.mEnvironment = env;
      if (transform)
      {
         record.mPosition = transform->getPosition();
         record.mDirection = transform->getColumn(1);
      }
   }

   // Channel and sound volume are multiplied as linear values, clamped to 0..1 and then put
   // through the gain curve once. Channel 0.5 with sound 1.0 gives 0.5 and so gain 0.123, the same
   // as the other way round.
   void setSlotGain(const Slot& slot)
   {
      alSourcef(slot.source, AL_GAIN, alxLinearToGain(mathClampUnit(channelVolume(slot.channel) * slot.volume)));
   }

   /// Cone, placement and distances, common to buffered and streamed sounds.
   void setupPlacement(ALuint source, const AudioDescriptionData& desc, const Point3F* position)
   {
      alSourcei(source, AL_CONE_INNER_ANGLE, desc.coneInsideAngle);
      alSourcei(source, AL_CONE_OUTER_ANGLE, desc.coneOutsideAngle);
      alSourcef(source, AL_CONE_OUTER_GAIN, desc.coneOutsideVolume);
      // A null position means the sound has no place in the world. The relative flag is written on
      // both branches, because the source may still carry the setting of the sound that had it
      // before.
      if (position)
      {
         alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
         alSource3f(source, AL_POSITION, position->x, position->y, position->z);
         alSource3f(source, AL_DIRECTION, desc.coneVector.x, desc.coneVector.y, desc.coneVector.z);
      }
      else
      {
         // Relative to the listener, the fixed position moves along with it, so such a sound does
         // not change as the listener walks. updateScores and limitByMaxDistance read this flag to
         // skip their distance work.
         alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
         alSource3f(source, AL_POSITION, 0.0f, 0.0f, 1.0f);
      }
      alSourcef(source, AL_REFERENCE_DISTANCE, desc.referenceDistance);
      alSourcef(source, AL_MAX_DISTANCE, desc.maxDistance);
   }

   /// A buffered sound on its source; position null for a sound without placement.
   void setupSource(ALuint source, AudioBuffer* buffer, const AudioDescriptionData& desc, const Point3F* position,
                    F32 pitch)
   {
      // The source must not be playing or paused here: OpenAL refuses to change AL_BUFFER in those
      // states. A missing buffer object attaches buffer 0, which is none.
      alSourcei(source, AL_BUFFER, ALint(buffer ? buffer->getALBuffer() : 0));
      alSourcef(source, AL_GAIN, alxLinearToGain(mathClampUnit(channelVolume(desc.type) * desc.volume)));
      alSourcei(source, AL_LOOPING, desc.isLooping ? AL_TRUE : AL_FALSE);
      alSourcef(source, AL_PITCH, pitch);
      setupPlacement(source, desc, position);
   }

   /// Opens a stream on its source (from its beginning) and sets it up.
   /// Streams loop by refilling, never with AL_LOOPING.
   void setupStreamSource(AudioStreamSource* stream)
   {
      // Works on stream->mSource, so the caller has to store the slot's source there before
      // calling.
      stream->initStream();
      const ALuint source = stream->mSource;
      const AudioDescriptionData& desc = stream->mDescription;
      alSourcef(source, AL_GAIN, alxLinearToGain(mathClampUnit(channelVolume(desc.type) * desc.volume)));
      // The source is reused, so the pitch of its previous sound has to be undone.
      alSourcef(source, AL_PITCH, 1.0f);
      if (desc.is3D)
         setupPlacement(source, desc, &stream->mPosition);
      else
      {
         stream->mPosition = Point3F(0.0f, 0.0f, 1.0f);
         setupPlacement(source, desc, nullptr);
      }
   }

   AudioBuffer* bufferOf(const ResourceHandle& handle)
   {
      return static_cast<AudioBuffer*>(handle.getInstance());
   }

   /// A sound that lost its slot waits: on the "new" list when it was never
   /// played, else on the culled list, inactive from now.
   template <typename T>
   void park(T* record, Vector<T*>& neverPlayed, Vector<T*>& culled, U32 now)
   {
      // Inactive at the moment of culling means that alxPlay has not yet run for this sound, so it
      // must not start by itself later. The bit is already set, and no cull time is needed.
      if (record->mHandle & AudioHandleBits::Inactive)
      {
         neverPlayed.pushBack(record);
         return;
      }
      // The bit lets updateScores score the sound while it waits, and makes alxPlay start the
      // source once the sound is back in a slot.
      record->mHandle |= AudioHandleBits::Inactive;
      record->mCullTime = now;
      culled.pushBack(record);
   }

   /// Frees the quietest slot scoring below volume for a louder sound; the
   /// slot's index, or -1 when every slot scores volume or more.
   S32 cullSource(F32 volume)
   {
      // Relies on scores being fresh: alxCreateSource runs updateScores(true) just before, and
      // alxUpdate scores everything before it resumes sounds.
      alGetError();
      S32 best = -1;
      for (U32 i = 0; i < AudioNumSources; i++)
      {
         // Both comparisons are strict. A sound exactly as loud as the new one keeps its slot,
         // which stops equal sounds from pushing each other out in turn, and among equal victims
         // the lowest index goes.
         if (gSlots[i].handle && gSlots[i].score < volume && (best < 0 || gSlots[i].score < gSlots[best].score))
            best = S32(i);
      }
      if (best < 0)
         return -1;

      Slot& slot = gSlots[best];
      const U32 now = Platform::systemMilliseconds();
      // Loops and streams are parked so they can return. A one-shot sound has no record, so losing
      // its slot ends it.
      if (LoopingRecord* record = findLoopingRecord(slot.handle))
         park(record, gCulledNewLooping, gCulledLooping, now);
      if (AudioStreamSource* stream = findStream(slot.handle))
      {
         // The stream lets go of its buffers and its source now: the source
         // belongs to the louder sound from here on.
         stream->freeStream();
         stream->detachSource();
         park(stream, gCulledNewStreams, gCulledStreams, now);
      }
      alSourceStop(slot.source);
      slot.clear();
      return best;
   }

   /// Scores every slot and, unless slotsOnly, every waiting sound culled
   /// long enough ago to come back.
   void updateScores(bool slotsOnly)
   {
      // Read once and shared by the slot scores and the waiting scores, so that all are measured
      // from the same place.
      const Point3F listener = listenerPosition();
      for (Slot& slot : gSlots)
      {
         if (!slot.handle)
         {
            slot.score = 0.0f;
            continue;
         }
         // Channel volume times the sound's own volume, then times the falloff for a placed sound.
         // Channel 0.5, volume 0.8 and half falloff give 0.2.
         slot.score = channelVolume(slot.channel) * slot.volume;
         ALint relative = AL_FALSE;
         alGetSourcei(slot.source, AL_SOURCE_RELATIVE, &relative);
         if (!relative)
         {
            F32 referenceDistance = 0.0f, maxDistance = 1.0f;
            Point3F position(0.0f, 0.0f, 0.0f);
            // Clears older errors, so that the check after the two reads concerns those reads
            // alone. On an error the range falls back to 0..1.
            alGetError();
            alGetSourcef(slot.source, AL_REFERENCE_DISTANCE, &referenceDistance);
            alGetSourcef(slot.source, AL_MAX_DISTANCE, &maxDistance);
            if (alGetError() != AL_NO_ERROR)
            {
               referenceDistance = 0.0f;
               maxDistance = 1.0f;
            }
            // Writes three floats from x onward, which needs Point3F to keep x, y and z side by
            // side in that order.
            alGetSourcefv(slot.source, AL_POSITION, &position.x);
            slot.score *= falloff((position - listener).len(), referenceDistance, maxDistance);
         }
      }
      // alxCreateSource stops here, as it just needs to know which slot is quietest.
      if (slotsOnly)
         return;

      const U32 now = Platform::systemMilliseconds();
      // Scores a waiting sound from its record, since it has no source to ask. Unsigned
      // subtraction keeps the elapsed time right when the millisecond clock wraps. Until the delay
      // has passed the old score stays, and resumeCandidates tests the delay again.
      auto scoreWaiting = [&](AudioSoundRecord* record) {
         if (!(record->mHandle & AudioHandleBits::Inactive) || now - record->mCullTime < ResumeDelay)
            return;
         const AudioDescriptionData& desc = record->mDescription;
         F32 score = desc.volume * channelVolume(desc.type);
         if (desc.is3D)
            score *= falloff((record->mPosition - listener).len(), desc.referenceDistance, desc.maxDistance);
         record->mScore = score;
      };
      for (LoopingRecord* record : gLooping)
         scoreWaiting(record);
      for (AudioStreamSource* stream : gStreams)
         scoreWaiting(stream);
   }

   /// The waiting sounds of list that may come back now, loudest first.
   template <typename T>
   Vector<T*> resumeCandidates(const Vector<T*>& list)
   {
      // Builds a separate list, because the callers remove entries from the culled lists, and
      // cullSource can add to them, while they walk the result.
      const U32 now = Platform::systemMilliseconds();
      Vector<T*> candidates;
      for (T* record : list)
         if (record->mScore > ResumeFloor && now - record->mCullTime >= ResumeDelay)
            candidates.pushBack(record);
      // Loudest first matters to the callers: when the loudest finds no slot, no quieter one
      // could, so they stop at the first failure. Equal scores keep their list order.
      std::stable_sort(candidates.begin(), candidates.end(), [](const T* a, const T* b) { return a->mScore > b->mScore; });
      return candidates;
   }

   /// A free slot, or one taken from a sound quieter than score; -1 when none.
   S32 slotFor(F32 score)
   {
      S32 index = findFreeSlot();
      return index >= 0 ? index : cullSource(score);
   }

   void resumeCulledLoops()
   {
      // Also reached from alxPlay. The nested alxPlay call below cannot come back here, because by
      // then the sound is in a slot and alxPlay takes its first branch.
      for (LoopingRecord* record : resumeCandidates(gCulledLooping))
      {
         const S32 index = slotFor(record->mScore);
         if (index < 0)
            break;
         // Without sound data the loop can never be heard again, so its record is given up. The
         // slot found for it stays free for the next candidate.
         if (!record->mBuffer.isValid())
         {
            poolRecord(record);
            continue;
         }
         removeFrom(gCulledLooping, record);
         Slot& slot = gSlots[index];
         // The copied handle still has the Inactive bit, and alxPlay depends on that: it clears
         // the bit in slot and record and starts the source. Without it alxPlay would take the
         // sound as already started.
         slot.handle = record->mHandle;
         slot.buffer = record->mBuffer;
         slot.score = record->mScore;
         slot.volume = record->mDescription.volume;
         slot.channel = record->mDescription.type;
         slot.environment = record->mEnvironment;
         alGetError();
         // Volume, pitch, distances and position come from the record, so changes made through the
         // alxSource functions while the loop waited take effect now.
         setupSource(slot.source, bufferOf(record->mBuffer), record->mDescription,
                     record->mDescription.is3D ? &record->mPosition : nullptr, record->mPitch);
         alxPlay(record->mHandle);
      }
   }

   // AL_INVERSE_DISTANCE keeps fading without ever reaching zero and takes no notice of the
   // maximum distance, so the cut is made here. Sounds inside the range get their gain set again
   // each time, which brings back one that was muted and has come closer.
   void limitByMaxDistance()
   {
      const Point3F listener = listenerPosition();
      for (const Slot& slot : gSlots)
      {
         if (!slot.handle)
            continue;
         ALint relative = AL_FALSE;
         alGetSourcei(slot.source, AL_SOURCE_RELATIVE, &relative);
         // Positions of relative sources are offsets from the listener, so measuring them against
         // its world position would be meaningless.
         if (relative)
            continue;
         Point3F position(0.0f, 0.0f, 0.0f);
         F32 maxDistance = 0.0f;
         alGetSourcefv(slot.source, AL_POSITION, &position.x);
         alGetSourcef(slot.source, AL_MAX_DISTANCE, &maxDistance);
         if ((position - listener).len() > maxDistance)
            alSourcef(slot.source, AL_GAIN, 0.0f);
         else
            setSlotGain(slot);
      }
   }

   // Starts from AL_STOPPED, so that a query that writes nothing reads as a source that is not
   // running.
   ALint sourceState(ALuint source)
   {
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      return state;
   }

   /// Frees the slots whose sources have stopped: one-shot sounds that ended,
   /// sounds created but never played, streams that played out.  A looping
   /// sound whose source stopped waits for a slot again; a stream that only
   /// ran dry keeps its slot (its refill restarts it).
   void releaseStoppedSources()
   {
      const U32 now = Platform::systemMilliseconds();
      for (Slot& slot : gSlots)
      {
         // A stream that was created but not yet played is spared, so it may wait for alxPlay over
         // several updates. Other sounds that are still unplayed at this point are dropped below.
         if (!slot.handle || (slot.handle & AudioHandleBits::StreamNotStarted))
            continue;
         const ALint state = sourceState(slot.source);
         // A paused sound counts as alive and keeps its slot for as long as it is paused.
         if (state == AL_PLAYING || state == AL_PAUSED)
            continue;

         if (AudioStreamSource* stream = findStream(slot.handle))
         {
            if (!stream->hasPlayedOut() && !(slot.handle & AudioHandleBits::Inactive))
               continue;
            deleteStream(stream);
         }
         else if (LoopingRecord* record = findLoopingRecord(slot.handle))
         {
            if (slot.handle & AudioHandleBits::Inactive)
               poolRecord(record);   // created but never played: dropped like a one-shot
            else
            {
               // The slot handle is about to be cleared, so the record alone carries the sound
               // from here. The cull time makes it wait out ResumeDelay like a culled loop.
               record->mHandle |= AudioHandleBits::Inactive;
               record->mCullTime = now;
               gCulledLooping.pushBack(record);
            }
         }
         slot.clear();
      }
   }

   void updateStreams()
   {
      // The index advances only when the stream stays. A deleted one is replaced by the last
      // element, which still has to be looked at.
      for (U32 i = 0; i < gStreams.size();)
      {
         AudioStreamSource* stream = gStreams[i];
         // Covers streams that have not been started and those waiting without a slot; neither has
         // playback to refill.
         if (stream->mHandle & AudioHandleBits::Inactive)
         {
            i++;
            continue;
         }
         stream->updateBuffers();
         if (!stream->hasPlayedOut())
         {
            i++;
            continue;
         }
         // Played out: the slot is freed now and the stream never touches
         // that source again.
         const S32 index = findSlot(stream->mHandle);
         deleteStream(stream);   // moves another stream into index i
         // The slot had to be looked up before the deletion, because the handle goes with the
         // stream. It may be gone already, hence the check.
         if (index >= 0)
            gSlots[index].clear();
      }

      for (AudioStreamSource* stream : resumeCandidates(gCulledStreams))
      {
         const S32 index = slotFor(stream->mScore);
         if (index < 0)
            break;
         removeFrom(gCulledStreams, stream);
         Slot& slot = gSlots[index];
         // A culled stream gave up its source, and the slot it gets now may be a different one, so
         // the source is assigned before setupStreamSource uses it.
         stream->mSource = slot.source;
         setupStreamSource(stream);   // from the beginning
         slot.handle = stream->mHandle;
         slot.score = stream->mScore;
         slot.volume = stream->mDescription.volume;
         slot.channel = stream->mDescription.type;
         slot.environment = stream->mEnvironment;
         alxPlay(stream->mHandle);
      }
   }
}

namespace
{
   /// The buffer of a sound file; a missing file is named on the console the
   /// first time a sound asks for it.
   ResourceHandle findSoundBuffer(const char* fileName)
   {
      ResourceHandle buffer = AudioBuffer::find(fileName);
      if (!buffer.isValid())
      {
         static Vector<StringTableEntry> reported;
         // The reported names are compared as pointers, which relies on the string table giving
         // one pointer for each name.
         const StringTableEntry name = StringTable::insert(fileName);
         if (std::find(reported.begin(), reported.end(), name) == reported.end())
         {
            reported.pushBack(name);
            Con::warnf("alxCreateSource: cannot find the sound file '%s'", fileName);
         }
      }
      return buffer;
   }
}

//------------------------------------------------------------------------------
// Volume conversions

F32 alxLinearToGain(F32 linear)
{
   // Written as a negated comparison so that NaN also ends up as silence instead of becoming a
   // table index.
   if (!(linear > 0.0f))
      return 0.0f;
   if (linear >= 1.0f)
      return 1.0f;
   // Linear is below 1 here, so the index is 127 at most. The whole part is taken without rounding
   // or interpolation, so 0.5 and 0.507 both give index 64.
   return gGainTable[S32(linear * 128.0f)];
}

// Inverse of alxLinearToGain by bisection. Gain 0.5 visits indexes 64, 96, 112, 120, 116, 118 and
// 117, and returns 117 / 128, about 0.914. A gain between two entries returns the lower one's
// position, so a converted value can come back slightly smaller.
F32 alxGainToLinear(F32 gain)
{
   if (!(gain > 0.0f))
      return 0.0f;
   if (gain >= 1.0f)
      return 1.0f;
   S32 low = 0, high = 128, index = 64;
   for (;;)
   {
      if (gGainTable[index] == gain)
         break;
      if (gain > gGainTable[index])
         low = index;
      else
         high = index;
      const S32 middle = low + (high - low) / 2;
      // The midpoint repeats once low and high are neighbours and index has settled on low, which
      // ends the search. High starts at 128 but is never used as an index itself.
      if (middle == index)
         break;
      index = middle;
   }
   return F32(index) / 128.0f;
}

//------------------------------------------------------------------------------
// Lifetime

bool alxOpen()
{
   // The lock is taken again by the alxClose call below, and by many other nested calls in the
   // sound system, so AudioLock has to allow the same thread to enter more than once.
   AudioLock lock;
   alxClose();

   if (!OpenALBinding::load())
   {
      Con::errorf("alxOpen() - OpenAL is not available (%s); the game runs without sound.", OpenALBinding::getLoadError());
      return false;
   }
   // A null name asks for the system's default device.
   gDevice = alcOpenDevice(nullptr);
   if (!gDevice)
   {
      Con::errorf("alxOpen() - no sound device; the game runs without sound.");
      OpenALBinding::unload();
      return false;
   }
   gContext = alcCreateContext(gDevice, nullptr);
   if (!gContext || !alcMakeContextCurrent(gContext))
   {
      Con::errorf("alxOpen() - the sound device refused a context; the game runs without sound.");
      if (gContext)
         alcDestroyContext(gContext);
      alcCloseDevice(gDevice);
      gContext = nullptr;
      gDevice = nullptr;
      OpenALBinding::unload();
      return false;
   }

   // An error left from earlier would otherwise be taken for a failure to generate the sources.
   alGetError();
   ALuint sources[AudioNumSources] = {};
   alGenSources(AudioNumSources, sources);
   if (alGetError() != AL_NO_ERROR)
   {
      Con::errorf("alxOpen() - the sound device has fewer than %u sources; the game runs without sound.", AudioNumSources);
      // The context exists at this point but the slots still hold source 0. alxClose sees that and
      // deletes no sources, yet tears down the context, device and library.
      alxClose();
      return false;
   }
   for (U32 i = 0; i < AudioNumSources; i++)
   {
      gSlots[i].source = sources[i];
      gSlots[i].clear();
   }
   for (F32& volume : gChannelVolume)
      volume = 1.0f;

   alGetError();
   alEnable(AL_DISTANCE_MODEL);
   alDistanceModel(AL_INVERSE_DISTANCE);
   alxListenerf(AL_GAIN_LINEAR, 1.0f);
   alGetError();   // alEnable of the distance model is refused by some libraries; nothing depends on it
   return true;
}

// Takes things down in dependency order: sounds, then sources and buffer names while the context
// still exists, then context, device and library. It can run when nothing is open, which alxOpen
// and its failure path rely on.
void alxClose()
{
   AudioLock lock;
   alxStopAll();

   for (LoopingRecord* record : gLooping)
      delete record;
   // Stopping the sounds moved their loop records into the pool, so this is where those records
   // are deleted.
   for (LoopingRecord* record : gFreeRecords)
      delete record;
   gLooping.clear();
   gFreeRecords.clear();
   gCulledLooping.clear();
   gCulledNewLooping.clear();

   for (Slot& slot : gSlots)
      slot.clear();
   if (isOpen())
   {
      ALuint sources[AudioNumSources];
      for (U32 i = 0; i < AudioNumSources; i++)
         sources[i] = gSlots[i].source;
      if (sources[0])
         alDeleteSources(AudioNumSources, sources);
      // Buffers of sound files outlive the context in the resource manager;
      // their OpenAL names must not.
      AudioBuffer::releaseAllALBuffers();
   }
   // Forgets the deleted names, so that an open that fails before generating sources does not lead
   // to deleting old ones.
   for (Slot& slot : gSlots)
      slot.source = 0;

   if (gContext)
   {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(gContext);
      gContext = nullptr;
   }
   if (gDevice)
   {
      alcCloseDevice(gDevice);
      gDevice = nullptr;
   }
   OpenALBinding::unload();
}

bool alxIsOpen()
{
   AudioLock lock;
   return isOpen() && alcGetCurrentContext() != nullptr;
}

// The order matters. Finished sounds give up their slots before anything is resumed, and scores
// are refreshed before resuming compares them. Loops are resumed before streams, so they get the
// first pick of free slots.
void alxUpdate()
{
   AudioLock lock;
   if (!isOpen())
      return;
   limitByMaxDistance();
   releaseStoppedSources();
   updateScores(false);
   resumeCulledLoops();
   updateStreams();
}

bool alxUpdateIfDue(U32 now)
{
   AudioLock lock;
   // Unsigned subtraction survives the wrap of the clock: a last update at 0xFFFFFFF0 and now at
   // 0x10 give 32. The very first call runs whatever the time is.
   if (gUpdatedOnce && now - gLastUpdate < AudioUpdatePeriod)
      return false;
   gUpdatedOnce = true;
   gLastUpdate = now;
   alxUpdate();
   return true;
}

//------------------------------------------------------------------------------
// Creating and controlling sounds

AudioHandle alxCreateSource(const AudioDescriptionData* desc, const char* fileName, const MatrixF* transform,
                            AudioSampleEnvironment* env)
{
   AudioLock lock;
   if (!isOpen() || !alcGetCurrentContext() || !desc || !fileName || !fileName[0])
      return NULL_AUDIOHANDLE;

   // This local becomes the score, with distance and channel volume multiplied in. The slot stores
   // desc->volume by itself, since those two factors are applied again whenever gain or score is
   // worked out.
   F32 volume = desc->volume;
   Point3F position(0.0f, 0.0f, 0.0f);
   if (transform)
      position = transform->getPosition();
   if (transform && desc->is3D)
      volume *= distanceAttenuation(*desc, position);

   // Must come before the channel volume is read, as the type is used directly as an array index.
   if (desc->type < 0 || desc->type >= S32(AudioNumChannels))
      return NULL_AUDIOHANDLE;
   // A one-shot sound that cannot be heard now is refused, since it would probably be over before
   // it could matter. Loops and streams go on to the slot search.
   const bool oneShot = !desc->isLooping && !desc->isStreaming;
   if (oneShot && gChannelVolume[desc->type] == 0.0f)
      return NULL_AUDIOHANDLE;
   volume *= gChannelVolume[desc->type];
   if (oneShot && volume <= AudibilityFloor)
      return NULL_AUDIOHANDLE;

   S32 index = -1;
   // A sound at or below the floor takes no slot and pushes nobody out: a quiet loop is created
   // waiting, and a quiet stream is refused without a warning.
   if (volume > AudibilityFloor)
   {
      index = findFreeSlot();
      if (index < 0)
      {
         updateScores(true);
         index = cullSource(volume);
      }
   }

   if (index < 0)
   {
      // Only a looping buffered sound waits, inaudible, for a slot.
      if (!desc->isLooping || desc->isStreaming)
      {
         if (volume > AudibilityFloor)
            Con::warnf("alxCreateSource: all %u sound sources are busy with sounds as loud or louder; '%s' is not played.",
                       AudioNumSources, fileName);
         return NULL_AUDIOHANDLE;
      }
      ResourceHandle buffer = findSoundBuffer(fileName);
      if (!buffer.isValid())
         return NULL_AUDIOHANDLE;
      LoopingRecord* record = takeRecord();
      // Inactive from the start and listed as new, the loop will not be resumed until alxPlay
      // moves it to the culled list. The caller still gets a normal handle and can set its
      // parameters meanwhile.
      describeSound(*record, nextHandle() | AudioHandleBits::Looping | AudioHandleBits::Inactive, *desc, volume, env,
                    transform);
      record->mBuffer = buffer;
      gLooping.pushBack(record);
      gCulledNewLooping.pushBack(record);
      return publicHandle(record->mHandle);
   }

   Slot& slot = gSlots[index];
   alGetError();
   ResourceHandle buffer;
   if (!desc->isStreaming)
   {
      buffer = findSoundBuffer(fileName);
      if (!buffer.isValid())
         return NULL_AUDIOHANDLE;
   }
   // The slot is taken but silent until alxPlay clears the Inactive bit. For a buffered sound that
   // has to happen before the next alxUpdate, or releaseStoppedSources drops it.
   slot.handle = nextHandle() | AudioHandleBits::Inactive;
   slot.channel = desc->type;
   slot.buffer = buffer;
   slot.score = volume;
   slot.environment = env;
   slot.volume = desc->volume;

   if (!desc->isStreaming)
   {
      setupSource(slot.source, bufferOf(buffer), *desc, transform && desc->is3D ? &position : nullptr, 1.0f);
      if (desc->isLooping)
      {
         // The kind bit has to be set before describeSound copies the handle, or findLoopingRecord
         // would not find the record.
         slot.handle |= AudioHandleBits::Looping;
         LoopingRecord* record = takeRecord();
         describeSound(*record, slot.handle, *desc, volume, env, transform);
         record->mBuffer = buffer;
         gLooping.pushBack(record);
      }
   }
   else
   {
      slot.handle |= AudioHandleBits::Streaming | AudioHandleBits::StreamNotStarted;
      AudioStreamSource* stream = createAudioStreamSource(fileName);
      if (!stream)
      {
         // The slot was already claimed above, so a stream that cannot be created has to hand it
         // back.
         slot.clear();
         return NULL_AUDIOHANDLE;
      }
      describeSound(*stream, slot.handle, *desc, volume, env, transform);
      // setupStreamSource reads the description and position that describeSound stored, as well as
      // this source, so it comes last.
      stream->mSource = slot.source;
      setupStreamSource(stream);
      gStreams.pushBack(stream);
   }
   return publicHandle(slot.handle);
}

// Starts a sound once. Calling it for a sound already started changes nothing, and it does not
// resume a paused one; alxUnpause does that.
AudioHandle alxPlay(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      Slot& slot = gSlots[index];
      if (slot.handle & AudioHandleBits::Inactive)
      {
         // The bits are cleared in the slot and in the record alike. If the record kept Inactive,
         // updateStreams would skip the stream and a later cull would file the sound as never
         // played.
         const U32 started = ~(AudioHandleBits::Inactive | AudioHandleBits::StreamNotStarted);
         slot.handle &= started;
         if (LoopingRecord* record = findLoopingRecord(slot.handle))
            record->mHandle &= started;
         if (AudioStreamSource* stream = findStream(slot.handle))
            stream->mHandle &= started;
         alSourcePlay(slot.source);
      }
      return handle;
   }
   if (LoopingRecord* record = findLoopingRecord(handle))
   {
      // The first play of a loop without a slot makes it eligible to resume. The handle is
      // returned even when no slot is available yet, and later updates keep trying.
      if (removeFrom(gCulledNewLooping, record))
      {
         gCulledLooping.pushBack(record);
         resumeCulledLoops();
         return handle;
      }
      if (gCulledLooping.contains(record))
      {
         resumeCulledLoops();
         return handle;
      }
   }
   return NULL_AUDIOHANDLE;
}

// Ends the sound wherever it is: in a slot, waiting, or both slot and record. An unknown handle
// does nothing. The lookups after slot.clear use the caller's handle, since the slot's own is gone
// by then.
void alxStop(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      Slot& slot = gSlots[index];
      if (!(slot.handle & AudioHandleBits::Inactive))
         alSourceStop(slot.source);
      slot.clear();
   }
   if (LoopingRecord* record = findLoopingRecord(handle))
      poolRecord(record);
   if (AudioStreamSource* stream = findStream(handle))
      deleteStream(stream);
}

void alxStopAll()
{
   AudioLock lock;
   for (S32 i = S32(AudioNumSources) - 1; i >= 0; i--)
      if (gSlots[i].handle)
         alxStop(gSlots[i].handle);
   // What remains are loops without a slot. Each alxStop takes its record off the list, which is
   // what ends the loop; the streams below work the same way.
   while (!gLooping.empty())
      alxStop(gLooping.last()->mHandle);
   while (!gStreams.empty())
      alxStop(gStreams.last()->mHandle);
}

void alxPause(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   // OpenAL ignores a pause on a source that is not playing, so a created but unstarted sound
   // stays unstarted.
   if (index >= 0)
      alSourcePause(gSlots[index].source);
}

void alxUnpause(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   // Only a paused source resumes: a sound that already ended, or was never
   // started, must not start again because the game window came back.
   if (index >= 0 && sourceState(gSlots[index].source) == AL_PAUSED)
      alSourcePlay(gSlots[index].source);
}

void alxPauseAll()
{
   AudioLock lock;
   for (S32 i = S32(AudioNumSources) - 1; i >= 0; i--)
      if (gSlots[i].handle)
         alxPause(gSlots[i].handle);
}

void alxUnpauseAll()
{
   AudioLock lock;
   for (S32 i = S32(AudioNumSources) - 1; i >= 0; i--)
      if (gSlots[i].handle)
         alxUnpause(gSlots[i].handle);
}

// False also for a loop that was played but is now waiting without a slot, since it has no source
// that could be playing.
bool alxIsPlaying(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   return index >= 0 && sourceState(gSlots[index].source) == AL_PLAYING;
}

bool alxIsPaused(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   return index >= 0 && sourceState(gSlots[index].source) == AL_PAUSED;
}

// Reaches just the sounds that have a slot and returns false for others. The volume is linear and
// is stored unclamped; the clamp happens when the gain is set.
bool alxSetVolume(AudioHandle handle, F32 volume)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   if (index < 0)
      return false;
   gSlots[index].volume = volume;
   setSlotGain(gSlots[index]);
   return true;
}

F32 alxGetVolume(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   return index >= 0 ? gSlots[index].volume : 0.0f;
}

void alxSetChannelVolume(U32 channel, F32 volume)
{
   AudioLock lock;
   if (channel >= AudioNumChannels)
      return;
   gChannelVolume[channel] = volume;
   alxApplyChannelVolume(channel);
}

F32 alxGetChannelVolume(U32 channel)
{
   AudioLock lock;
   return channel < AudioNumChannels ? gChannelVolume[channel] : 0.0f;
}

// The stored volume is left alone and each gain is worked out again from slot and channel, so
// repeated calls do not add up.
void alxApplyChannelVolume(U32 channel)
{
   AudioLock lock;
   for (const Slot& slot : gSlots)
   {
      if (!slot.handle || slot.channel != S32(channel))
         continue;
      const ALint state = sourceState(slot.source);
      if (state == AL_PLAYING || state == AL_PAUSED)
         setSlotGain(slot);
   }
}

//------------------------------------------------------------------------------
// Parameters

void alxSourcef(AudioHandle handle, S32 param, F32 value)
{
   AudioLock lock;
   // A gain is turned into the linear volume that slots and records store, so that one path serves
   // both parameters. A gain of 0.5 is kept as about 0.914, and setSlotGain turns it back into 0.5
   // when the channel is at full volume.
   if (param == AL_GAIN)
   {
      value = alxGainToLinear(value);
      param = AL_GAIN_LINEAR;
   }
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      Slot& slot = gSlots[index];
      if (param == AL_GAIN_LINEAR)
      {
         slot.volume = value;
         setSlotGain(slot);
      }
      else
         alSourcef(slot.source, param, value);
   }
   if (AudioSoundRecord* record = findRecord(handle))
   {
      // Copies the change into the record, from which a resumed loop or stream is set up. A
      // waiting sound has no source, so for it this is the whole effect.
      switch (param)
      {
      case AL_PITCH:
         record->mPitch = value;
         break;
      case AL_GAIN_LINEAR:
         record->mDescription.volume = value;
         break;
      case AL_REFERENCE_DISTANCE:
         record->mDescription.referenceDistance = value;
         break;
      case AL_MAX_DISTANCE:
         record->mDescription.maxDistance = value;
         break;
      default:
         break;
      }
   }
}

void alxSource3f(AudioHandle handle, S32 param, F32 x, F32 y, F32 z)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      const ALfloat values[3] = {x, y, z};
      alSourcefv(gSlots[index].source, param, values);
   }
   if (AudioSoundRecord* record = findRecord(handle))
   {
      // The stored position is also what updateScores uses to judge whether a waiting sound is
      // close enough to return.
      if (param == AL_POSITION)
         record->mPosition = Point3F(x, y, z);
      else if (param == AL_DIRECTION)
         record->mDirection = Point3F(x, y, z);
   }
}

void alxSourcei(AudioHandle handle, S32 param, S32 value)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   if (index >= 0)
      alSourcei(gSlots[index].source, param, value);
   if (AudioSoundRecord* record = findRecord(handle))
   {
      if (param == AL_CONE_INNER_ANGLE)
         record->mDescription.coneInsideAngle = value;
      else if (param == AL_CONE_OUTER_ANGLE)
         record->mDescription.coneOutsideAngle = value;
   }
}

void alxGetSourcef(AudioHandle handle, S32 param, F32* value)
{
   AudioLock lock;
   if (!value)
      return;
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      const Slot& slot = gSlots[index];
      // Answers from the stored volume and not from the source, whose gain also includes the
      // channel volume and may be 0 because limitByMaxDistance muted it.
      if (param == AL_GAIN)
         *value = alxLinearToGain(slot.volume);
      else if (param == AL_GAIN_LINEAR)
         *value = slot.volume;
      else
         alGetSourcef(slot.source, param, value);
      return;
   }
   const AudioSoundRecord* record = findRecord(handle);
   // An unknown handle leaves the caller's value as it was, and so does a parameter that the
   // record does not keep, so the caller should set a default first.
   if (!record)
      return;
   switch (param)
   {
   case AL_PITCH:
      *value = record->mPitch;
      break;
   case AL_GAIN:
      *value = alxLinearToGain(record->mDescription.volume);
      break;
   case AL_GAIN_LINEAR:
      *value = record->mDescription.volume;
      break;
   case AL_REFERENCE_DISTANCE:
      *value = record->mDescription.referenceDistance;
      break;
   case AL_MAX_DISTANCE:
      *value = record->mDescription.maxDistance;
      break;
   default:
      break;
   }
}

void alxGetSource3f(AudioHandle handle, S32 param, F32* x, F32* y, F32* z)
{
   AudioLock lock;
   if (!x || !y || !z)
      return;
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      // Starts from the caller's values, so that if OpenAL rejects the parameter the same values
      // are written back.
      ALfloat values[3] = {*x, *y, *z};
      alGetSourcefv(gSlots[index].source, param, values);
      *x = values[0];
      *y = values[1];
      *z = values[2];
      return;
   }
   const AudioSoundRecord* record = findRecord(handle);
   if (!record)
      return;
   const Point3F* point = param == AL_POSITION ? &record->mPosition : param == AL_DIRECTION ? &record->mDirection : nullptr;
   if (point)
   {
      *x = point->x;
      *y = point->y;
      *z = point->z;
   }
}

void alxGetSourcei(AudioHandle handle, S32 param, S32* value)
{
   AudioLock lock;
   if (!value)
      return;
   const S32 index = findSlot(handle);
   if (index >= 0)
   {
      alGetSourcei(gSlots[index].source, param, value);
      return;
   }
   const AudioSoundRecord* record = findRecord(handle);
   if (!record)
      return;
   if (param == AL_CONE_INNER_ANGLE)
      *value = record->mDescription.coneInsideAngle;
   else if (param == AL_CONE_OUTER_ANGLE)
      *value = record->mDescription.coneOutsideAngle;
   else if (param == AL_LOOPING)
      *value = 1;
}

void alxListenerf(S32 param, F32 value)
{
   AudioLock lock;
   // AL_GAIN_LINEAR is translated here, so OpenAL receives an ordinary AL_GAIN that has been
   // through the same curve as the sources.
   if (param == AL_GAIN_LINEAR)
   {
      param = AL_GAIN;
      value = alxLinearToGain(value);
   }
   alListenerf(param, value);
}

void alxGetListenerf(S32 param, F32* value)
{
   AudioLock lock;
   if (!value)
      return;
   if (param == AL_GAIN_LINEAR)
   {
      F32 gain = 0.0f;
      // Going back through the table gives a multiple of 1/128, or exactly 1, which may be
      // slightly below the value once set.
      alGetListenerf(AL_GAIN, &gain);
      *value = alxGainToLinear(gain);
   }
   else
      alGetListenerf(param, value);
}

// Length in milliseconds: bytes times 8 bits times 1000, divided by the bits played per second.
// For 176400 bytes of 16-bit stereo at 44100 Hz that is 1411200000 / 1411200 = 1000.
S32 alxGetWaveLen(U32 alBuffer)
{
   AudioLock lock;
   if (alBuffer == 0xFFFFFFFFu)
      return 0;
   ALint frequency = 0, bits = 0, channels = 0, size = 0;
   alGetBufferi(alBuffer, AL_FREQUENCY, &frequency);
   alGetBufferi(alBuffer, AL_BITS, &bits);
   alGetBufferi(alBuffer, AL_CHANNELS, &channels);
   alGetBufferi(alBuffer, AL_SIZE, &size);
   // Discards the error raised by a bad buffer name. Such a name leaves the values at 0, which the
   // next check catches before they could be divided by.
   alGetError();
   if (frequency <= 0 || bits <= 0 || channels <= 0)
   {
      Con::errorf("alxGetWaveLen: invalid buffer");
      return 0;
   }
   // size x 8000 passes 32 bits after a few seconds of sound.
   const U64 bytes = size > 0 ? U64(size) : 0;
   const U64 length = bytes * 8000 / (U64(channels) * U64(bits) * U64(frequency));
   return length > 0x7FFFFFFF ? 0x7FFFFFFF : S32(length);
}

//------------------------------------------------------------------------------
// Streams

F32 alxGetStreamPosition(AudioHandle handle)
{
   // Streams are looked up in their own list and not by slot, so one that was culled is still
   // found. A result of -1 means that the handle names no stream.
   AudioLock lock;
   AudioStreamSource* stream = findStream(handle);
   return stream ? stream->GetElapsedTime() : -1.0f;
}

F32 alxGetStreamDuration(AudioHandle handle)
{
   AudioLock lock;
   AudioStreamSource* stream = findStream(handle);
   return stream ? stream->GetTotalTime() : -1.0f;
}

bool alxSeekToStreamPosition(AudioHandle handle, F32 seconds)
{
   AudioLock lock;
   AudioStreamSource* stream = findStream(handle);
   return stream && stream->seekToTime(seconds);
}

AudioStreamSource* alxGetStreamSource(AudioHandle handle)
{
   // The stream stays owned by the sound system and is deleted by alxStop or once it has played
   // out, so the pointer must not be kept beyond that.
   AudioLock lock;
   return findStream(handle);
}

//------------------------------------------------------------------------------
// For tests and tools

AudioStats alxGetStats()
{
   AudioLock lock;
   AudioStats stats;
   for (const Slot& slot : gSlots)
      if (slot.handle)
         stats.slotsInUse++;
   // Counts loops in slots as well as waiting ones; the culled counts below are parts of these
   // totals, not additions to them.
   stats.loopingRecords = gLooping.size();
   stats.streams = gStreams.size();
   stats.culledLooping = gCulledLooping.size();
   stats.culledNewLooping = gCulledNewLooping.size();
   stats.culledStreams = gCulledStreams.size();
   stats.culledNewStreams = gCulledNewStreams.size();
   return stats;
}

U32 alxGetSlotSource(AudioHandle handle)
{
   AudioLock lock;
   const S32 index = findSlot(handle);
   // Gives 0 for a sound without a slot. The source goes to another sound once this one loses its
   // slot, so the result should be asked for again and not stored.
   return index >= 0 ? gSlots[index].source : 0;
}
