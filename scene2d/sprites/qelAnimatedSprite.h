// qelAnimatedSprite.h -- a scene object that plays animations and draws the current frame over its area.
#pragma once

#include "scene2d/animation/qelAnimationController.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/sprites/qelSpriteQuad.h"

class Stream;

/// The controller advances in the integration pass of every fixed tick.
/// "onAnimationEnd" is sent once per finished animation (each start clears
/// the end-reported flag); "onFrameChange" only while asked for.
///
/// Its block "2DAS", version 4, follows the scene object's block:
///
///   | field           | type               |
///   |-----------------|--------------------|
///   | id "2DAS", 4    | S32, S32           |
///   | end reported    | U8 (0 or 1)        |
///   | controller      | its "2DAC" block   |
class qelAnimatedSprite : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelAnimatedSprite);
   static void initPersistFields();

   qelAnimatedSprite();

   /// Clears end reported, plays through the controller and, on success,
   /// calls "onAnimationStart" when the object has that method.
   bool playAnimation(const char* name, bool autoRestore, S32 startFrame, bool mergeTime, bool stillFrame, bool reverse);
   void setFrameChangeCallback(bool on) { mFrameChangeCallback = on; }
   qelAnimationController& getController() { return mController; }
   const qelAnimationController& getController() const { return mController; }

   void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;

   /// The quad this sprite draws now; false (nothing to draw) while the controller is not valid.
   bool buildQuad(qelSpriteQuad& out) const;
   void draw(const RectF& viewArea, const RectF& visibleArea) override;   // qelSpriteDraw.cpp
   /// The destination plays this sprite's animation afresh (only the name travels).
   void copySpriteTo(qelAnimatedSprite& destination) const;
   /// The scene object's copy, then the animation.
   void copyTo(SimObject* object) override;

   /// The scene object's record, then this kind's block; a save with the key
   /// of the last one writes nothing.
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   /// The controller restarts its animation itself; no "onAnimationStart".
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion4(qelAnimatedSprite& sprite, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion4(qelAnimatedSprite& sprite, Stream& stream, U32 saveKey, S32 serialId);

   static constexpr S32 StreamVersion = 4;

private:
   // The narrow fields first: they fill the room the scene object leaves at its end.
   bool mEndReported = true;
   bool mFrameChangeCallback = false;
   U32 mSaveKey = 0;
   // "animationName" has no slot of its own: its accessors never store, and
   // the storage it names is the controller's animation name.
   qelAnimationController mController;
};
