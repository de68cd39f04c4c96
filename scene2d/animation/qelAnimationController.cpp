// qelAnimationController.cpp -- playing animations: start rules, merging, frame selection, end and restore, streams.
#include "scene2d/animation/qelAnimationController.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "math/mathFn.h"
#include "math/random.h"
#include "scene2d/qelStreamBlocks.h"

namespace
{
   const char* const AnimationControllerClassName = "qelAnimationController";
   constexpr S32 AnimationControllerBlockId = qelBlockId("2DAC");

   // Both saveStream and loadStream go through this table, so a layout's reader and writer stay
   // paired in one entry. loadVersion1 has to read the fields in the order in which saveVersion1
   // writes them.
   const qelStreamVersionEntry<qelAnimationController> AnimationControllerVersions[] = {
      { 1, false, &qelAnimationController::loadVersion1, &qelAnimationController::saveVersion1 },
   };
}

qelAnimationController::qelAnimationController()
   : mAnimationName(StringTable::insert("")), mPreviousAnimationName(StringTable::insert(""))
{
}

qelAnimationController::~qelAnimationController()
{
   mFrameTexture.release();
   mImageMap.release();
   mAnimation = nullptr;
}

// Tests the two pointers that takeFrame follows without checks of its own, so updateAnimation asks
// this before taking a frame.
bool qelAnimationController::isAnimationValid() const
{
   const qelAnimationDatablock* animation = mAnimation.get();
   return animation && animation->getImageMap();
}

// Turns a position in the animation's frame list into an image map frame and keeps its texture and
// area for bindFrameTexture. The animation and its image map must exist. The unsigned comparison
// sends a negative position to the last entry too: with 4 entries, both 6 and -1 read entry 3. An
// empty list keeps the frame taken before.
void qelAnimationController::takeFrame(S32 position)
{
   const qelAnimationDatablock* animation = mAnimation.get();
   const qelImageMapDatablock* map = animation->getImageMap();
   const Vector<S32>& frames = animation->getFrames();
   if (frames.empty())
      return;
   // The list may have been recalculated shorter since the start: read its last frame.
   const S32 frame = frames[U32(position) >= frames.size() ? frames.size() - 1 : U32(position)];
   mFrameTexture = map->getFrameTexture(frame);
   mFrameArea = map->getFrameArea(frame);
   mTakenFrame = frame;
}

// Looks up mTakenFrame, the image map's own frame number, not mCurrentFrame, which counts
// positions in the animation's list.
qelImageMapFramePixelArea qelAnimationController::getFramePixelArea() const
{
   const qelImageMapDatablock* map = isAnimationValid() ? mAnimation->getImageMap() : nullptr;
   return map ? map->getFramePixelArea(mTakenFrame) : qelImageMapFramePixelArea();
}

// Checks the datablock, its frame count and its image map before mAnimation is replaced, so a
// refused name leaves the current animation loaded. On success the starting point is expressed as
// a time, and an update of zero length takes the first frame before returning.
bool qelAnimationController::playAnimation(const char* name, bool autoRestore, S32 startFrame, bool mergeTime,
                                           bool stillFrame, bool reverse)
{
   mReverse = reverse;
   if (!name || !name[0])
      return false;
   qelAnimationDatablock* animation = nullptr;
   Sim::findObject(name, animation);
   if (!qelBaseDatablock::isValidDatablock(animation))
   {
      Con::warnf("qelAnimationController::playAnimation() - Invalid qelAnimationDatablock datablock (%s)%s", name,
                 qelBaseDatablock::invalidDetail(name, animation).c_str());
      return false;
   }
   if (animation->getFrameCount() == 0)
   {
      Con::warnf("qelAnimationController::playAnimation() - Cannot play qelAnimationDatablock datablock (%s) - "
                 "Animation has no frames!",
                 name);
      return false;
   }
   if (!qelBaseDatablock::isValidDatablock(animation->getImageMap()))
   {
      const qelImageMapDatablock* map = animation->getImageMap();
      Con::warnf("qelAnimationController::playAnimation() - Animation doesn't have a valid imageMap datablock! (%s)%s",
                 name, qelBaseDatablock::invalidDetail(map ? map->getName() : nullptr, map).c_str());
      return false;
   }
   const S32 frameCount = animation->getFrameCount();
   if (startFrame == -1 && stillFrame && reverse)
      startFrame = frameCount - 1;

   // A negative fraction means there is no progress to carry over. Otherwise progress is kept as a
   // share of the total: 0.5 s into a 2 s animation gives 0.25, which starts a 4 s animation at 1
   // s. It must be computed before mTotalTime is overwritten below.
   F32 mergeFraction = -1.0f;
   if (qelBaseDatablock::isValidDatablock(mAnimation.get()))
   {
      if (mergeTime && mTotalTime > 0.0f)
         mergeFraction = mAnimationTime / mTotalTime;
      // Has to happen before mAnimationName takes the new name, since this is what an automatic
      // restore plays later.
      mPreviousAnimationName = mAnimationName;
      mImageMap.release();
   }

   mAnimationName = StringTable::insert(name);
   mAnimation = animation;
   mImageMap.set(animation->getImageMap());

   const F32 animationTime = animation->getAnimationTime();
   // A still frame makes one step last the whole animation time, so the step index stays 0:
   // forward that is position 0, in reverse it is frameCount - 1. Otherwise the time is shared out
   // evenly, so 10 frames over 2 s get 0.2 s each.
   mMaxFrame = stillFrame && !reverse ? 0 : frameCount - 1;
   mFrameTime = stillFrame ? animationTime : animationTime / F32(frameCount);
   mTotalTime = animationTime;

   // The first source that applies wins: merged progress, the caller's frame, a random time, then
   // the datablock's start frame. The factor 0.999 keeps a random start below the total, so an
   // animation that does not cycle is not over at its first update.
   F32 start;
   if (mergeTime && mathGreaterOrEqual(mergeFraction, 0.0f))
      start = mTotalTime * mergeFraction;
   else if (startFrame != -1)
   {
      if (startFrame < 0 || startFrame > mMaxFrame)
      {
         Con::warnf("qelAnimationController::playAnimation() - Specified Start-Frame Invalid! (frame#%d of %d in %s)",
                    startFrame, mMaxFrame, name);
         startFrame = 0;
      }
      start = F32(startFrame) * mFrameTime;
   }
   else if (animation->getRandomStart())
      start = mathRandomRange(0.0f, mTotalTime * 0.999f);
   else
   {
      const S32 datablockStart = animation->getStartFrame();
      if (datablockStart < 0 || datablockStart > mMaxFrame)
      {
         Con::warnf("qelAnimationController::playAnimation() - Animation Start-Frame Invalid; Starting at frame#0! "
                    "(frame#%d of %d in %s)",
                    datablockStart, mMaxFrame, name);
         // This corrects the datablock itself, not a copy held here, so later plays of it also
         // start at 0.
         animation->setStartFrame(0);
      }
      start = F32(animation->getStartFrame()) * mFrameTime;
   }

   mAnimationTime = start;
   // No valid position equals -1, so the first frame counts as new. Position 0 is within range
   // whatever mMaxFrame is, so the first invalid position differs from mLastInvalidFrame and is
   // reported.
   mLastFrame = -1;
   mLastInvalidFrame = 0;
   mAutoRestore = autoRestore;
   mFinished = false;
   updateAnimation(0.0f, false);
   return true;
}

// Advances the time and derives the frame from it, returning whether the position differs from the
// last one shown. With refreshOnly the time stands still and the current position is taken again,
// which picks up a changed texture or area.
bool qelAnimationController::updateAnimation(F32 elapsed, bool refreshOnly)
{
   if (refreshOnly)
   {
      if (!isAnimationValid())
         return false;
      takeFrame(mCurrentFrame);
      return mCurrentFrame != mLastFrame;
   }
   if (!isAnimationPlaying())
      return false;

   mAnimationTime += elapsed;
   if (!mAnimation->getCycle() && mTotalTime <= mAnimationTime)
   {
      mFinished = true;
      // The restore passes false for autoRestore, so the nested update inside playAnimation cannot
      // start another restore. If nothing is restored, the time is set half a step before the end,
      // because the exact total would wrap to 0: with 10 frames of 0.2 s, 1.9 s gives step 9.
      const bool restored = mAutoRestore && playAnimation(mPreviousAnimationName, false, -1, false, false, false);
      // Without a restore the last frame stays shown.
      if (!restored)
         mAnimationTime = mTotalTime - mFrameTime * 0.5f;
   }
   // Tested after the end handling because a restore may have swapped the animation and its times.
   // Both times are divisors below.
   if (!isAnimationValid() || mTotalTime <= 0.0f || mFrameTime <= 0.0f)
      return false;

   // mAnimationTime itself keeps growing while cycling; the wrap goes into mWrappedTime. With 10
   // frames of 0.2 s, 3.3 s wraps to 1.3 s and step 6, which is position 6 forward and 3 in
   // reverse.
   mWrappedTime = mathFmod(mAnimationTime, mTotalTime);
   const S32 i = S32(mWrappedTime / mFrameTime);
   mCurrentFrame = mReverse ? mAnimation->getFrameCount() - i - 1 : i;
   // mMaxFrame was fixed at the start while the reverse position uses the present frame count, so
   // a list that changed since can lead outside the range. The frame taken before then stays in
   // place.
   if (mCurrentFrame >= 0 && mCurrentFrame <= mMaxFrame)
   {
      takeFrame(mCurrentFrame);
      const bool changed = mCurrentFrame != mLastFrame;
      mLastFrame = mCurrentFrame;
      return changed;
   }
   // Warns once when an invalid position appears, not again on each update that stays on it.
   if (mCurrentFrame != mLastInvalidFrame)
   {
      Con::warnf("qelAnimationController::updateAnimation() - Invalid Frame#%d Selected for Animation (%s)", mCurrentFrame,
                 mAnimationName);
      mLastInvalidFrame = mCurrentFrame;
   }
   return false;
}

void qelAnimationController::setAnimationFrame(S32 position)
{
   if (!isAnimationPlaying())
   {
      Con::warnf("qelAnimationController::setAnimationFrame() - Cannot set frame; animation is finished or is invalid!");
      return;
   }
   // As unsigned numbers, negative positions become large ones, so one comparison covers both ends
   // of the range.
   if (U32(position) > U32(mMaxFrame))
   {
      Con::warnf("qelAnimationController::setAnimationFrame() - Animation Frame-Index Invalid (frame#%d of %d in %s)",
                 position, mMaxFrame, mAnimationName);
      return;
   }
   mAnimationTime = mReverse ? mAnimation->getAnimationTime() : mFrameTime * F32(position);
   updateAnimation(0.0f, false);
}

// Returns the area of the frame last taken even when nothing could be bound; the earlier texture
// binding then stays in effect.
qelImageMapFrameArea qelAnimationController::bindFrameTexture() const
{
   if (dglIsGLLoaded() && mFrameTexture.getGLName())
      dglBindTexture(mFrameTexture.getGLName());
   return mFrameArea;
}

bool qelAnimationController::saveStream(Stream& stream, S32 key)
{
   // A repeated call with the same key writes nothing and reports success, so a controller reached
   // twice in one save is stored once.
   if (key == mSaveKey)
      return true;
   mSaveKey = key;
   return qelSaveStreamBlock(AnimationControllerClassName, AnimationControllerBlockId, StreamVersion,
                             AnimationControllerVersions, *this, stream, U32(key), 0);
}

bool qelAnimationController::loadStream(Stream& stream)
{
   return qelLoadStreamBlock(AnimationControllerClassName, AnimationControllerBlockId, AnimationControllerVersions,
                             *this, stream, qelStreamLoadContext());
}

// A finished controller is stored as the single byte 1. A playing one stores 0, the restore flag,
// the previous name if that flag is set, then its own name. Time and direction are not stored.
bool qelAnimationController::saveVersion1(qelAnimationController& controller, Stream& stream, U32, S32)
{
   const qelAnimationController& c = controller;
   if (!stream.writeU8(c.mFinished ? 1 : 0))
      return false;
   if (c.mFinished)
      return true;
   return stream.writeU8(c.mAutoRestore ? 1 : 0) &&
          (!c.mAutoRestore || qelWriteShortString(stream, c.mPreviousAnimationName)) &&
          qelWriteShortString(stream, c.mAnimationName);
}

bool qelAnimationController::loadVersion1(qelAnimationController& controller, Stream& stream,
                                          const qelStreamLoadContext&)
{
   // Everything is read before anything changes, so a short block leaves the controller as it was.
   U8 finished = 0, autoRestore = 0;
   char previous[Stream::StringBufferSize] = "";
   char name[Stream::StringBufferSize] = "";
   if (!stream.readU8(&finished))
      return false;
   // The short-circuits mirror saveVersion1: a finished block has no further fields, and the
   // previous name is present just when the restore flag is set.
   if (!finished && !(stream.readU8(&autoRestore) && (!autoRestore || qelReadShortString(stream, previous)) &&
                      qelReadShortString(stream, name)))
      return false;
   controller.mFinished = finished != 0;
   if (controller.mFinished)
      return true;
   if (autoRestore)
      controller.mPreviousAnimationName = StringTable::insert(previous);
   // Playback begins afresh, forward and from the datablock's own start rule. The result is not
   // checked, so a name that can no longer be played gives a warning but does not fail the load.
   controller.playAnimation(name, autoRestore != 0, -1, false, false, false);
   return true;
}
