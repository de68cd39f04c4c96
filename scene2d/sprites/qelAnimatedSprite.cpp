// qelAnimatedSprite.cpp -- animated sprites: playing, ticking with callbacks, their quad and their block.
#include "scene2d/sprites/qelAnimatedSprite.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/stream.h"
#include "platform/platformString.h"
#include "scene2d/qelStreamBlocks.h"

// Plays an animation on a scene object and reports its course to script. playAnimation starts the
// controller, stepIntegrate moves it on by the elapsed time, and buildQuad takes the controller's
// current texture and area for drawing. mEndReported links them: a start clears it and the first
// step that finds the animation finished sets it, so the end is announced once. Copying starts the
// animation afresh by name, while saving writes the flag and the controller's state after the
// parent's record.
IMPLEMENT_CONOBJECT(qelAnimatedSprite);

namespace
{
   const char* const AnimatedSpriteClassName = "qelAnimatedSprite";
   constexpr S32 AnimatedSpriteBlockId = qelBlockId("2DAS");

   const qelStreamVersionEntry<qelAnimatedSprite> AnimatedSpriteVersions[] = {
      { 4, false, &qelAnimatedSprite::loadVersion4, &qelAnimatedSprite::saveVersion4 },
   };

   qelAnimatedSprite* asAnimatedSprite(void* object) { return static_cast<qelAnimatedSprite*>(object); }

   bool setAnimationNameField(void* object, const char* data)
   {
      // Assigning the field starts the animation, so onAnimationStart may run from here; whether
      // the start succeeded is not passed on.
      asAnimatedSprite(object)->playAnimation(data, false, -1, false, false, false);
      return false;
   }
   const char* getAnimationNameField(void* object, const char*)
   {
      return asAnimatedSprite(object)->getController().getAnimationName();
   }
}

qelAnimatedSprite::qelAnimatedSprite() {}

void qelAnimatedSprite::initPersistFields()
{
   addFieldWithAccessors("animationName", TypeString, Offset(mController.mAnimationName, qelAnimatedSprite),
                         &setAnimationNameField, &getAnimationNameField);
   Parent::initPersistFields();
}

bool qelAnimatedSprite::playAnimation(const char* name, bool autoRestore, S32 startFrame, bool mergeTime,
                                      bool stillFrame, bool reverse)
{
   // Cleared first, so the end of the new animation is reported even though the previous one's
   // already was.
   mEndReported = false;
   if (!mController.playAnimation(name, autoRestore, startFrame, mergeTime, stillFrame, reverse))
      return false;
   if (isMethod("onAnimationStart"))
      Con::executefOnObject(this, 1, "onAnimationStart");
   return true;
}

void qelAnimatedSprite::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   Parent::stepIntegrate(sceneTime, elapsed, stats);
   // This check comes before the update, so an animation that runs out in the update below is
   // reported one step later.
   if (mController.isFinished())
   {
      if (mEndReported)
         mController.updateAnimation(elapsed, true);
      else
      {
         // Set before the callback: a script may start a new animation there, which clears the
         // flag, and setting it afterwards would swallow that animation's end.
         mEndReported = true;
         Con::executefOnObject(this, 1, "onAnimationEnd");
      }
      return;
   }
   if (!mController.isAnimationPlaying())
      return;
   if (mController.updateAnimation(elapsed, false) && mFrameChangeCallback && isMethod("onFrameChange"))
   {
      // The longest S32, -2147483648, takes 11 characters plus the closing zero, so 16 bytes hold
      // it.
      char frame[16];
      Platform::sprintf(frame, sizeof(frame), "%d", mController.getCurrentFrame());
      Con::executefOnObject(this, 2, "onFrameChange", frame);
   }
}

bool qelAnimatedSprite::buildQuad(qelSpriteQuad& out) const
{
   if (!mController.isAnimationValid())
      return false;
   qelMakeSpriteQuad(mWorldQuad, mController.getFrameTexture(), mController.getFrameArea(), getBlend(), out);
   return true;
}

void qelAnimatedSprite::copySpriteTo(qelAnimatedSprite& destination) const
{
   // Runs the destination's own onAnimationStart if it has one; copyTo calls this after the
   // parent's copy, so that callback sees the copied scene state.
   destination.playAnimation(mController.getAnimationName(), false, -1, false, false, false);
}

void qelAnimatedSprite::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   if (qelAnimatedSprite* destination = dynamic_cast<qelAnimatedSprite*>(object))
      copySpriteTo(*destination);
}

bool qelAnimatedSprite::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // mSaveKey starts at 0, so a first save needs a different key to write anything.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(AnimatedSpriteClassName, AnimatedSpriteBlockId, StreamVersion, AnimatedSpriteVersions,
                             *this, stream, saveKey, serialId);
}

bool qelAnimatedSprite::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(AnimatedSpriteClassName, AnimatedSpriteBlockId, AnimatedSpriteVersions,
                             *this, stream, context);
}

bool qelAnimatedSprite::saveVersion4(qelAnimatedSprite& sprite, Stream& stream, U32 saveKey, S32)
{
   // The flag byte must stay ahead of the controller's block, since loadVersion4 reads them in
   // this order.
   return stream.writeU8(sprite.mEndReported ? 1 : 0) && sprite.mController.saveStream(stream, S32(saveKey));
}

bool qelAnimatedSprite::loadVersion4(qelAnimatedSprite& sprite, Stream& stream, const qelStreamLoadContext&)
{
   U8 endReported = 0;
   if (!stream.readU8(&endReported))
      return false;
   sprite.mEndReported = endReported != 0;
   return sprite.mController.loadStream(stream);
}
