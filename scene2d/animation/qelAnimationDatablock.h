// qelAnimationDatablock.h -- an animation: a sequence of one image map's frames played over a time.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "core/vector.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelBaseDatablock.h"


/// The map is looked up by name once, in onAdd; renaming or recompiling it
/// later does not change the pointer.  The frame list holds map frame numbers
/// (any order, repeats allowed), all below the map's frame count when the
/// list was calculated; a later recompile of the map may leave fewer frames,
/// which the map's look-ups then read as its last frame.
class qelAnimationDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelAnimationDatablock);
   static void initPersistFields();

   qelAnimationDatablock();
   bool onAdd() override;

   /// Rebuilds the frame list and frame time from `animationFrames`; sets the
   /// valid flag when at least one frame is listed.
   void calculateAnimation();

   qelImageMapDatablock* getImageMap() const { return mImageMap.get(); }
   const Vector<S32>& getFrames() const { return mFrames; }
   S32 getFrameCount() const { return S32(mFrames.size()); }
   F32 getAnimationTime() const { return mAnimationTime; }
   F32 getFrameTime() const { return mFrameTime; }
   bool getCycle() const { return mAnimationCycle; }
   bool getRandomStart() const { return mRandomStart; }
   S32 getStartFrame() const { return mStartFrame; }
   void setStartFrame(S32 frame) { mStartFrame = frame; }

private:
   StringTableEntry mImageMapName;
   SimObjectPtr<qelImageMapDatablock> mImageMap;
   StringTableEntry mAnimationFrames;
   bool mAnimationCycle = true;
   bool mRandomStart = false;
   S32 mStartFrame = 0;
   F32 mAnimationTime = 1.0f;
   F32 mFrameTime = 0.0f;
   Vector<S32> mFrames;
};
