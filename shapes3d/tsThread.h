// tsThread.h -- one sequence playing on a shape instance: position, time scale, keyframes, transitions and triggers.
#pragma once

#include "shapes3d/tsShape.h"

class TSShapeInstance;

/// Created by TSShapeInstance::addThread on sequence 0 at position 0 with
/// time scale 1; owned by its instance.  A thread is transitioning from
/// transitionToSequence until its transition position leaves 0..1 or its
/// sequence is set directly.
class TSThread
{
public:
   explicit TSThread(TSShapeInstance* owner);

   void setSequence(S32 sequence, F32 pos);
   void transitionToSequence(S32 sequence, F32 pos, F32 duration, bool continuePlay);
   void setTimeScale(F32 scale) { timeScale = scale; }
   F32 getTimeScale() const { return timeScale; }
   /// Advances by dt seconds (a sequence or transition of no duration does not move).
   void advanceTime(F32 dt);
   void advancePos(F32 delta);

   S32 getSequenceIndex() const { return sequenceIndex; }
   const TSShape::Sequence& getSequence() const;
   F32 getPos() const { return pos; }
   bool isTransitioning() const { return transitioning; }

   S32 priority = 0;
   TSShapeInstance* owner;
   S32 sequenceIndex = 0;
   F32 pos = 0.0f;
   F32 timeScale = 1.0f;
   S32 keyNum1 = 0, keyNum2 = 0;
   F32 keyPos = 0.0f;
   bool transitioning = false;
   F32 transitionDuration = 0.0f;
   F32 transitionPos = 0.0f;
   F32 transitionDirection = 1.0f;
   F32 transitionContinue = 1.0f;
   TSIntegerSet transitionRotationNodes, transitionTranslationNodes, transitionScaleNodes;
   S32 oldSequence = 0;
   F32 oldPos = 0.0f;
   F32 triggerPrevPos = 0.0f, triggerNewPos = 0.0f;
   S32 triggerWraps = 0;
   bool makeTriggers = false;

private:
   friend class TSShapeInstance;
   /// Takes the sequence without touching the transition.
   void takeSequence(S32 sequence, F32 newPos);
   void selectKeyframes(F32 position);
   void animateTriggers();
   void checkTriggers(F32 from, F32 to);
};
