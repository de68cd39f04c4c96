// tsThread.cpp -- sequence playback threads and the instance's thread operations: keyframes, transitions, triggers.
#include "shapes3d/tsThread.h"

#include "shapes3d/tsShapeInstance.h"

#include <algorithm>
#include <cmath>

// Plays sequences on a shape instance: each thread turns a position from 0 to 1 into two keyframes
// and a blend between them. advanceTime converts time into a fraction for advancePos, which moves
// a running transition, then the position, fires the triggers crossed and ends in selectKeyframes.
// The instance keeps the list of transitioning threads and the union of their node sets, so
// sequence changes should go through its methods, which keep those and the dirty flags in step.
TSThread::TSThread(TSShapeInstance* threadOwner) : owner(threadOwner) {}

const TSShape::Sequence& TSThread::getSequence() const
{
   return owner->getShape()->sequences[U32(sequenceIndex)];
}

void TSThread::takeSequence(S32 sequence, F32 newPos)
{
   const TSShape& shape = *owner->getShape();
   // Only the low 24 bits count, and an index out of range falls back to sequence 0. That needs at
   // least one sequence, which the instance's methods check before they call down here.
   sequenceIndex = sequence & 0xFFFFFF;
   if (U32(sequenceIndex) >= shape.sequences.size())
      sequenceIndex = 0;
   const TSShape::Sequence& seq = getSequence();
   priority = seq.priority;
   makeTriggers = seq.testFlags(TSShape::Sequence::MakeTriggers);
   pos = newPos;
   // In a cycle, 1.0 is the start again and would lie past the last key. With 10 keys, 0.9999
   // gives 9.999: key 9, almost fully blended into key 0.
   if (seq.isCyclic() && pos > 0.9999f)
      pos = 0.9999f;
   selectKeyframes(pos);
}

void TSThread::setSequence(S32 sequence, F32 newPos)
{
   owner->clearTransition(this);
   takeSequence(sequence, newPos);
}

void TSThread::transitionToSequence(S32 sequence, F32 newPos, F32 duration, bool continuePlay)
{
   const TSShape::Sequence& current = getSequence();
   // A transition started during another adds the current sequence's nodes to those already
   // moving, so none is dropped halfway.
   if (transitioning)
   {
      transitionRotationNodes.overlap(current.rotationMatters);
      transitionTranslationNodes.overlap(current.translationMatters);
      transitionScaleNodes.overlap(current.scaleMatters);
   }
   else
   {
      transitionRotationNodes = current.rotationMatters;
      transitionTranslationNodes = current.translationMatters;
      transitionScaleNodes = current.scaleMatters;
   }
   oldPos = pos;
   oldSequence = sequenceIndex;
   transitionDuration = duration;
   transitionPos = 0.0f;
   transitionDirection = timeScale > 0.0f ? 1.0f : -1.0f;
   transitionContinue = continuePlay ? 1.0f : 0.0f;
   transitioning = true;
   takeSequence(sequence, newPos);
}

void TSThread::selectKeyframes(F32 p)
{
   if (!std::isfinite(p))
      p = 0.0f;
   const TSShape::Sequence& seq = getSequence();
   const S32 n = seq.numKeyframes;
   // A cycle has n gaps, the last leading back to key 0: with 10 keys, p = 0.95 gives keys 9 and 0
   // with keyPos 0.5. Otherwise there are n - 1 gaps: with 11 keys, p = 0.25 gives keys 2 and 3
   // with keyPos 0.5.
   if (seq.isCyclic())
   {
      const F32 f = p * F32(n);
      keyNum1 = S32(f);
      keyPos = f - F32(keyNum1);
      keyNum2 = keyNum1 + 1 == n ? 0 : keyNum1 + 1;
   }
   else if (p == 1.0f)
   {
      keyNum1 = keyNum2 = n - 1;
      keyPos = 0.0f;
   }
   else
   {
      const F32 f = p * F32(n - 1);
      keyNum1 = S32(f);
      keyPos = f - F32(keyNum1);
      keyNum2 = keyNum1 + 1;
   }
   // Rounding at the ends must not step outside the sequence's keys.
   keyNum1 = keyNum1 < 0 ? 0 : keyNum1 >= n ? n - 1 : keyNum1;
   keyNum2 = keyNum2 < 0 ? 0 : keyNum2 >= n ? n - 1 : keyNum2;
}

void TSThread::advanceTime(F32 dt)
{
   const F32 d = transitioning ? transitionDuration : getSequence().duration;
   if (!(d > 0.0f))
      return;
   advancePos(timeScale * dt / d);
}

void TSThread::advancePos(F32 delta)
{
   // A sequence of next to no duration would move by more than a float holds.
   if (!std::isfinite(delta))
      return;
   const TSShape::Sequence& seq = getSequence();
   if (std::fabs(delta) > 0.00001f)
      owner->setDirty(seq.dirtyFlags | (transitioning ? U32(TSShapeInstance::TransformDirty) : 0u));

   if (transitioning)
   {
      // transitionDirection holds the sign of timeScale from when the transition began, so
      // progress runs upward even for a thread playing in reverse. If timeScale changes sign
      // midway, progress runs back, and below 0 the thread returns to its old sequence and
      // position.
      transitionPos += delta * transitionDirection;
      if (transitionPos < 0.0f || transitionPos >= 1.0f)
      {
         const bool backOut = transitionPos < 0.0f;
         owner->clearTransition(this);
         if (backOut)
            owner->setSequence(this, oldSequence, oldPos);
      }
      const F32 duration = getSequence().duration;
      // delta was a fraction of the transition's length and becomes one of the sequence's. With dt
      // = 0.1, a transition of 0.5 and a duration of 2, 0.2 becomes 0.2 * 0.5 / 2 = 0.05. Without
      // continuePlay the factor is 0 and the new sequence holds still.
      delta = duration > 0.0f ? delta * transitionContinue * transitionDuration / duration : 0.0f;
      if (!std::isfinite(delta))
         delta = 0.0f;
   }

   // Read again because backing out may have put the thread on its old sequence.
   const TSShape::Sequence& now = getSequence();
   if (makeTriggers)
   {
      triggerPrevPos = pos;
      pos += delta;
      if (now.isCyclic())
      {
         // Only whether the thread wrapped once or more matters to the triggers.
         const F32 whole = std::trunc(pos);
         // A position of 1.2 counts as 1 wrap and becomes 0.2. Truncation gives 0 for -0.2, so the
         // decrement makes it -1 and the position becomes 0.8.
         triggerWraps = S32(std::clamp(whole, -3.0f, 3.0f));
         if (pos < 0.0f)
            --triggerWraps;
         pos -= whole;
         if (pos < 0.0f)
            pos += 1.0f;
         // Adding 1 to a tiny negative value can round to exactly 1.0, which must become 0 in a
         // cycle.
         if (pos >= 1.0f)
            pos -= 1.0f;
      }
      else
      {
         pos = pos < 0.0f ? 0.0f : pos > 1.0f ? 1.0f : pos;
         triggerWraps = 0;
      }
      triggerNewPos = pos;
      animateTriggers();
   }
   else
   {
      pos += delta;
      if (now.isCyclic())
      {
         pos -= std::trunc(pos);
         if (pos < 0.0f)
            pos += 1.0f;
         if (pos >= 1.0f)
            pos -= 1.0f;
      }
      else
         pos = pos < 0.0f ? 0.0f : pos > 1.0f ? 1.0f : pos;
   }
   selectKeyframes(pos);
}

void TSThread::animateTriggers()
{
   if (getSequence().numTriggers <= 0)
      return;
   const F32 p = triggerPrevPos, q = triggerNewPos;
   switch (triggerWraps)
   {
   case -1:
      checkTriggers(p, 0.0f);
      checkTriggers(1.0f, q);
      break;
   case 0: checkTriggers(p, q); break;
   case 1:
      checkTriggers(p, 1.0f);
      checkTriggers(0.0f, q);
      break;
   // After two or more wraps each trigger has been passed at least once, so one full cycle ending
   // at the new position is enough to set the final states.
   default:
      if (triggerWraps < -1)
      {
         checkTriggers(q, 0.0f);
         checkTriggers(1.0f, q);
      }
      else
      {
         checkTriggers(q, 1.0f);
         checkTriggers(0.0f, q);
      }
      break;
   }
}

void TSThread::checkTriggers(F32 a, F32 b)
{
   const TSShape& shape = *owner->getShape();
   const TSShape::Sequence& seq = getSequence();
   const S32 first = seq.firstTrigger, count = seq.numTriggers;
   S32 j = count, d = count;
   // Both searches take the first trigger at or after a position, so triggers must be stored in
   // ascending order. With triggers at 0.2, 0.5 and 0.8, moving from 0.3 to 0.8 gives j = 1 and d
   // = 2 and fires just 0.5; moving back swaps them and fires 0.5 again.
   for (S32 i = 0; i < count; ++i)
      if (shape.triggers[U32(first + i)].pos >= a)
      {
         j = i;
         break;
      }
   for (S32 i = 0; i < count; ++i)
      if (shape.triggers[U32(first + i)].pos >= b)
      {
         d = i;
         break;
      }
   const auto apply = [&](S32 i, bool backward) {
      const U32 state = shape.triggers[U32(first + i)].state;
      bool on = (state & TSShape::Trigger::StateOn) != 0;
      if (backward && (state & TSShape::Trigger::InvertOnReverse))
         on = !on;
      owner->setTriggerStateBits(state & TSShape::Trigger::StateMask, on);
   };
   if (j < d)
      for (S32 i = j; i < d; ++i)
         apply(i, false);
   else if (d < j)
      for (S32 i = j - 1; i >= d; --i)
         apply(i, true);
}

// ---------------------------------------------------------------------------
// The instance's thread operations

TSThread* TSShapeInstance::addThread()
{
   if (!mShape || mShape->sequences.empty())
      return nullptr;
   TSThread* thread = new TSThread(this);
   mThreads.pushBack(thread);
   thread->setSequence(0, 0.0f);
   setDirty(AllDirtyMask);
   updateScaleAnimated();
   return thread;
}

void TSShapeInstance::destroyThread(TSThread* thread)
{
   if (!thread)
      return;
   // This must happen while the thread still exists, or mTransitionThreads would keep a dangling
   // pointer.
   clearTransition(thread);
   const S32 index = mThreads.indexOf(thread);
   if (index >= 0)
      mThreads.erase(U32(index));
   delete thread;
   setDirty(AllDirtyMask);
   updateScaleAnimated();
}

void TSShapeInstance::updateScaleAnimated()
{
   scaleAnimated = false;
   for (TSThread* th : mThreads)
      if (th->getSequence().animatesScale())
         scaleAnimated = true;
}

void TSShapeInstance::setSequence(TSThread* thread, S32 sequence, F32 pos)
{
   if (!thread || !mShape || mShape->sequences.empty())
      return;
   if (!mTransitionThreads.empty())
      animateNodesAllSubShapes();
   thread->setSequence(sequence, pos);
   setDirty(AllDirtyMask);
   updateScaleAnimated();
   snapshot();
}

void TSShapeInstance::transitionToSequence(TSThread* thread, S32 sequence, F32 pos, F32 duration, bool continuePlay)
{
   if (!thread || !mShape || mShape->sequences.empty())
      return;
   sortThreads();
   animateNodesAllSubShapes();
   thread->transitionToSequence(sequence, pos, duration, continuePlay);
   setDirty(AllDirtyMask);
   updateScaleAnimated();
   // Read after the switch, so this is the new sequence; the nodes being left and those being
   // entered both count as in transition.
   const TSShape::Sequence& seq = thread->getSequence();
   transitionRotationNodes.overlap(thread->transitionRotationNodes);
   transitionRotationNodes.overlap(seq.rotationMatters);
   transitionTranslationNodes.overlap(thread->transitionTranslationNodes);
   transitionTranslationNodes.overlap(seq.translationMatters);
   transitionScaleNodes.overlap(thread->transitionScaleNodes);
   transitionScaleNodes.overlap(seq.scaleMatters);
   if (!mTransitionThreads.contains(thread))
      mTransitionThreads.pushBack(thread);
   snapshot();
}

void TSShapeInstance::clearTransition(TSThread* thread)
{
   if (!thread || !thread->transitioning)
      return;
   if (mTransitionThreads.size() > 1)
      animateNodesAllSubShapes();
   thread->transitioning = false;
   const S32 index = mTransitionThreads.indexOf(thread);
   if (index >= 0)
      mTransitionThreads.erase(U32(index));
   // Another thread may be moving the same nodes, so the sets are rebuilt from the remaining
   // threads rather than having this one's nodes removed.
   transitionRotationNodes.clearAll();
   transitionTranslationNodes.clearAll();
   transitionScaleNodes.clearAll();
   for (TSThread* th : mTransitionThreads)
   {
      const TSShape::Sequence& seq = th->getSequence();
      transitionRotationNodes.overlap(th->transitionRotationNodes);
      transitionRotationNodes.overlap(seq.rotationMatters);
      transitionTranslationNodes.overlap(th->transitionTranslationNodes);
      transitionTranslationNodes.overlap(seq.translationMatters);
      transitionScaleNodes.overlap(th->transitionScaleNodes);
      transitionScaleNodes.overlap(seq.scaleMatters);
   }
   setDirty(ThreadDirty);
   snapshot();
}
