// qelStaticSprite.h -- a scene object that draws one frame of an image map over its area.
#pragma once

#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/sprites/qelSpriteQuad.h"

class Stream;

/// Holding a map keeps it locked; the frame is always below the held map's
/// frame count when it was set (a map recompiled with fewer frames reads its
/// last frame).  A map deleted meanwhile empties the holder and the sprite
/// draws nothing.
///
/// Its block "2DSS", version 3, follows the scene object's block:
///
///   | field            | type              | present when |
///   |------------------|-------------------|--------------|
///   | id "2DSS", 3     | S32, S32          | always       |
///   | has image map    | U8 (0 or 1)       | always       |
///   | image map name   | U8 length + bytes | has map      |
///   | frame            | S32               | has map      |
class qelStaticSprite : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelStaticSprite);
   static void initPersistFields();

   qelStaticSprite();
   ~qelStaticSprite() override;

   /// False, keeping the current map and frame, for an empty name (silently),
   /// a name that is no valid image map, or a frame outside the map.
   bool setImageMap(const char* name, S32 frame);
   /// False without a valid map or for a frame outside it.
   bool setFrame(S32 frame);
   /// The held map's name while it is valid, else null.
   const char* getImageMap() const;
   S32 getFrame() const { return mFrame; }
   qelImageMapDatablock* getHeldImageMap() const { return mImageMap.get(); }

   /// The quad this sprite draws now; false (nothing to draw) without a valid map.
   bool buildQuad(qelSpriteQuad& out) const;
   void draw(const RectF& viewArea, const RectF& visibleArea) override;   // qelSpriteDraw.cpp
   /// The map and frame onto another sprite.
   void copySpriteTo(qelStaticSprite& destination) const;
   /// The map and frame first, then the scene object's copy.
   void copyTo(SimObject* object) override;

   /// The scene object's record, then this kind's block.  A save with the key
   /// of the last one writes nothing and succeeds.
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   /// A map that no longer exists is warned about and left out; the load succeeds.
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion3(qelStaticSprite& sprite, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion3(qelStaticSprite& sprite, Stream& stream, U32 saveKey, S32 serialId);

   static constexpr S32 StreamVersion = 3;

private:
   qelImageMapDatablock::lockPointer mImageMap;
   StringTableEntry mImageMapName = nullptr;
   S32 mFrame = 0;
   U32 mSaveKey = 0;
};
