// qelScroller.h -- a scene object that tiles one FULL image map frame over its area and scrolls it by texture offset.
#pragma once

#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelSceneObject.h"

/// The object stays put; its texture offset (in repeats) moves at
/// `scrollX`/`scrollY` world units per second.  Offsets advance on the tick
/// and are blended for drawing; they are folded back into one repeat only in
/// ticks where the fold keeps the step between the last two ticks intact.
///
/// Its block "2DSC", version 4, follows the scene object's block: repeatX,
/// repeatY, scrollX, scrollY (F32 each), a U8 "has image map" and then the
/// map's name as a short string.  Scroll positions are not kept.
class qelScroller : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelScroller);
   static void initPersistFields();

   qelScroller();
   ~qelScroller() override;

   /// Warns and keeps the current map for a name that is no valid FULL map.
   void setImageMap(const char* name);
   /// The held map's name while it is valid, else "".
   const char* getImageMap() const;
   /// Repeats of 0 or less are warned about and raised to 0.0001.
   void setRepeat(F32 x, F32 y);
   void setScroll(F32 x, F32 y);
   /// World units, stored as the offset in repeats folded into [0, 1).
   void setScrollPosition(F32 x, F32 y);
   void setScrollPolar(F32 degrees, F32 speed);
   Point2F getRepeat() const { return Point2F(mRepeatX, mRepeatY); }
   Point2F getScroll() const { return Point2F(mScrollX, mScrollY); }
   Point2F getScrollPosition() const { return Point2F(mScrollPositionX, mScrollPositionY); }
   Point2F getRenderPosition() const { return mRenderPosition; }

   bool onAdd() override;
   void copyTo(SimObject* object) override;
   void blendBetweenTicks(F32 fraction) override;
   void stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   void draw(const RectF& viewArea, const RectF& visibleArea) override;

   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion4(qelScroller& scroller, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion4(qelScroller& scroller, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 4;

private:
   bool hasValidMap() const { return qelBaseDatablock::isValidDatablock(mImageMap.get()); }
   void resetTickPositions();

   F32 mRepeatX = 1.0f;
   F32 mRepeatY = 1.0f;
   F32 mScrollX = 0.0f;
   F32 mScrollY = 0.0f;
   qelImageMapDatablock::lockPointer mImageMap;
   StringTableEntry mImageMapName = nullptr;
   F32 mScrollPositionX = 0.0f;
   F32 mScrollPositionY = 0.0f;
   Point2F mPreviousPosition;
   Point2F mCurrentPosition;
   Point2F mRenderPosition;
   U32 mSaveKey = 0;
};
