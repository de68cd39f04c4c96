// qelChunkedSprite.h -- a scene object that draws a chunked image over its area, optionally repeated, one quad per chunk.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "scene2d/chunked/qelChunkedImageDatablock.h"
#include "scene2d/qelSceneObject.h"

/// Draws the datablock it was last given; a datablock deleted meanwhile
/// leaves it drawing nothing.  Copies carry neither image nor repeats.
///
/// Its block "2DCS", version 1, follows the scene object's block: U8 "has
/// image", the datablock's name as a short string when it has one, then the
/// repeats across and down (U32 each).
class qelChunkedSprite : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelChunkedSprite);

   /// False, silently, for no name; false with a warning for a name that is no
   /// valid chunked image (the previous image stays).
   bool setChunkedImage(const char* name);
   qelChunkedImageDatablock* getChunkedImage() const { return mChunkedImage; }
   static constexpr S32 MaxRepeat = 1024;
   /// Repeats below 1 or above MaxRepeat are warned about and clamped.
   void setRepeat(S32 across, S32 down);
   U32 getRepeatX() const { return mRepeatX; }
   U32 getRepeatY() const { return mRepeatY; }

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   /// The image into the parallelogram from q0 spanned by q1 - q0 and q3 - q0.
   static void drawImageQuad(const ChunkedTextureHandle& texture, const Point2F& q0, const Point2F& q1, const Point2F& q3);

   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion1(qelChunkedSprite& sprite, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion1(qelChunkedSprite& sprite, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 1;

private:
   SimObjectPtr<qelChunkedImageDatablock> mChunkedImage;
   U32 mRepeatX = 1;
   U32 mRepeatY = 1;
   U32 mSaveKey = 0;
};
