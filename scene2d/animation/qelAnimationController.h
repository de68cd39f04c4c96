// qelAnimationController.h -- plays an animation for one owner: time, current frame, end and auto-restore.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "dgl/textureManager.h"
#include "scene2d/animation/qelAnimationDatablock.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"

class Stream;
struct qelStreamLoadContext;

/// A controller is valid while its animation exists and has an image map, and
/// playing while it is also not finished.  While an animation is set, the
/// holder keeps its map locked; the frame texture handle keeps the current
/// page alive whatever happens to the map.
///
/// Stream block "2DAC", version 1 (little-endian):
///
///   | field                   | type                  | present when       |
///   |-------------------------|-----------------------|--------------------|
///   | id "2DAC", version 1    | S32, S32              | always             |
///   | finished                | U8                    | always             |
///   | auto-restore            | U8                    | finished is 0      |
///   | previous animation name | U8 length + bytes     | auto-restore is 1  |
///   | animation name          | U8 length + bytes     | finished is 0      |
///
/// Only names travel: a loaded animation restarts by its start rule.
class qelAnimationController
{
public:
   qelAnimationController();
   ~qelAnimationController();
   qelAnimationController(const qelAnimationController&) = delete;
   qelAnimationController& operator=(const qelAnimationController&) = delete;

   bool loadStream(Stream& stream);
   /// Writes nothing (true) when `key` is the key of the last save.
   bool saveStream(Stream& stream, S32 key);
   static bool loadVersion1(qelAnimationController& controller, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion1(qelAnimationController& controller, Stream& stream, U32 saveKey, S32 serialId);

   /// Starts the named animation; startFrame -1 uses the datablock's rule
   /// (random start or its startFrame).  Refusals warn and keep the playing
   /// animation, except that `reverse` is already stored.
   bool playAnimation(const char* name, bool autoRestore, S32 startFrame, bool mergeTime, bool stillFrame, bool reverse);
   /// Advances the time and picks the frame; true when the frame position
   /// changed since the last update.  refreshOnly only re-reads the current
   /// frame's texture and areas.
   bool updateAnimation(F32 elapsed, bool refreshOnly);
   /// Jumps to a frame position (0 .. maximum frame) of the playing animation.
   void setAnimationFrame(S32 position);
   void resetTime() { mAnimationTime = 0.0f; }

   bool isAnimationValid() const;
   bool isAnimationPlaying() const { return !mFinished && isAnimationValid(); }
   /// Binds the current frame's page texture; its texture coordinates.
   qelImageMapFrameArea bindFrameTexture() const;

   const char* getAnimationName() const { return mAnimationName; }
   qelAnimationDatablock* getAnimation() const { return mAnimation.get(); }
   S32 getCurrentFrame() const { return mCurrentFrame; }
   F32 getAnimationTime() const { return mAnimationTime; }
   bool isFinished() const { return mFinished; }
   const TextureHandle& getFrameTexture() const { return mFrameTexture; }
   const qelImageMapFrameArea& getFrameArea() const { return mFrameArea; }
   /// The texels of the frame last taken, as its map places that frame now.
   qelImageMapFramePixelArea getFramePixelArea() const;

   static constexpr S32 StreamVersion = 1;

private:
   /// Reads texture and areas of the frame at a position of the frame list.
   void takeFrame(S32 position);

   // What every tick and draw reads first (a scene plays thousands of these at once).
   SimObjectPtr<qelAnimationDatablock> mAnimation;
   TextureHandle mFrameTexture;
   qelImageMapFrameArea mFrameArea;
   F32 mAnimationTime = 0.0f;
   F32 mWrappedTime = 0.0f;
   F32 mTotalTime = 0.0f;
   F32 mFrameTime = 0.0f;
   S32 mCurrentFrame = 0;
   S32 mLastFrame = 0;
   S32 mMaxFrame = 0;
   bool mFinished = true;
   bool mReverse = false;
   bool mAutoRestore = false;

   StringTableEntry mAnimationName;
   StringTableEntry mPreviousAnimationName;
   qelImageMapDatablock::lockPointer mImageMap;
   S32 mTakenFrame = 0;   ///< the map frame whose texture and area were last taken
   S32 mLastInvalidFrame = 0;
   S32 mSaveKey = 1;

   // The sprite's "animationName" field reads and writes through accessors
   // and names the controller's name as its storage.
   friend class qelAnimatedSprite;
};
