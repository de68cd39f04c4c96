// qelAnimationDatablock.cpp -- animation datablocks: the image map look-up and the frame list.
#include "scene2d/animation/qelAnimationDatablock.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelText.h"

// Turns an animation's script fields into a playable list of image map frames. Registration runs
// onAdd, which resolves the map by name and then lets calculateAnimation read the frame numbers
// against that map's frame count. The valid flag carries the result back: onAdd lowers it,
// calculateAnimation raises it, and registration is refused if it stays down. The image map
// therefore has to be registered and valid before the animation is.
IMPLEMENT_CO_DATABLOCK(qelAnimationDatablock);

qelAnimationDatablock::qelAnimationDatablock()
   : mImageMapName(StringTable::insert("")), mAnimationFrames(StringTable::insert(""))
{
}

void qelAnimationDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("imageMap", TypeString, Offset(mImageMapName, qelAnimationDatablock));
   addField("animationFrames", TypeString, Offset(mAnimationFrames, qelAnimationDatablock));
   addField("animationTime", TypeF32, Offset(mAnimationTime, qelAnimationDatablock));
   addField("animationCycle", TypeBool, Offset(mAnimationCycle, qelAnimationDatablock));
   addField("randomStart", TypeBool, Offset(mRandomStart, qelAnimationDatablock));
   addField("startFrame", TypeS32, Offset(mStartFrame, qelAnimationDatablock));
}

bool qelAnimationDatablock::onAdd()
{
   // calculateAnimation raises this flag but does not lower it, so it must be down for the check
   // after that call to mean anything.
   setIsValid(false);
   SimObject* found = Sim::findObject(mImageMapName);
   qelImageMapDatablock* map = dynamic_cast<qelImageMapDatablock*>(found);
   // Null both when no object has the name and when the object is of another class; `found` is
   // kept apart so that the warning can still name the wrong object.
   mImageMap = map;
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      const char* name = found && found->getName() ? found->getName() : "UNKNOWN!";
      const std::string why = mImageMapName && mImageMapName[0] ? invalidDetail(mImageMapName, map)
                                                                : std::string(": imageMap is empty");
      Con::warnf("qelAnimationDatablock::onAdd() - ImageMap Datablock is invalid, cannot create animation! (%s)%s",
                 name, why.c_str());
      mImageMap = nullptr;
      return false;
   }
   calculateAnimation();
   if (!getIsValid())
      return false;
   return Parent::onAdd();
}

void qelAnimationDatablock::calculateAnimation()
{
   mFrames.clear();
   qelImageMapDatablock* map = mImageMap.get();
   if (!map)
      return;
   const S32 count = map->getFrameCount();
   const char* name = getName() ? getName() : "";
   const char* mapName = map->getName() ? map->getName() : "";
   // No words at all means the whole map in order; a list that has words but no usable number is
   // an error instead.
   const U32 words = qelGetWordCount(mAnimationFrames);
   if (words > 0)
   {
      for (U32 w = 0; w < words; ++w)
      {
         // Order and repeats are kept: with a map of 4 frames, "0 2 9 2" gives 0, 2, 2 and a
         // message about 9.
         const S32 frame = Platform::atoi(qelGetWord(mAnimationFrames, S32(w)));
         if (frame >= 0 && frame < count)
            mFrames.pushBack(frame);
         else
            Con::printf("qelAnimationDatablock::calculateAnimation() - Skipping invalid frame #%d for animation (%s) "
                        "using imageMap (%s) which only has frame(s) #0 to #%d!",
                        frame, name, mapName, count - 1);
      }
      if (mFrames.empty())
      {
         Con::warnf("qelAnimationController::calculateAnimation() - Invalid qelAnimationDatablock datablock (%s) - "
                    "Animation has no valid frames!",
                    name);
         return;
      }
   }
   else
      for (S32 f = 0; f < count; ++f)
         mFrames.pushBack(f);
   // An empty map leaves nothing to play: the datablock stays invalid.
   if (mFrames.empty())
      return;
   setIsValid(true);
   // The list cannot be empty here, so the division holds. Repeats count as frames: a time of 1.0
   // over 4 entries gives 0.25 each.
   mFrameTime = mAnimationTime / F32(mFrames.size());
}
