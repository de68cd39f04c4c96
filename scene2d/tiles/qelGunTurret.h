// qelGunTurret.h -- an active tile that draws an image-map frame turned to face a tracked scene object.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/tiles/qelActiveTile.h"

class qelSceneObject;

/// Draws nothing without an image map or a target.  The frame stands
/// unturned for a target straight towards negative Y from the cell's centre
/// and turns clockwise (the engine's angle sense) as the target goes round.
/// Its stream is the base "2DAT" block and its own empty "2DAT" block,
/// version 1: the map, frame and target are not stored.
class qelGunTurret : public qelActiveTile
{
   typedef qelActiveTile Parent;

public:
   DECLARE_CONOBJECT(qelGunTurret);
   ~qelGunTurret() override;

   /// False for an empty name (silently), an invalid map or a frame outside it.
   bool setImageMap(const char* name, S32 frame);
   bool setFrame(S32 frame);
   /// False (with a message) when the object is no scene object.
   bool setTrackObject(SimObject* object, const char* text);
   qelSceneObject* getTrackObject() const { return mTrackObject; }
   /// The turn of the frame towards the target, in degrees (0 towards negative Y).
   static F32 facingAngle(const Point2F& centre, const Point2F& target);

   void drawTile(const RectF& viewArea, const RectF& visibleArea, const Point2F quad[4]) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   static bool loadVersion1(qelGunTurret&, Stream&, const qelStreamLoadContext&) { return true; }
   static bool saveVersion1(qelGunTurret&, Stream&, U32, S32) { return true; }

private:
   SimObjectPtr<qelImageMapDatablock> mImageMap;
   U32 mFrame = 0;
   qelSceneObject* mTrackObject = nullptr;   ///< cleared by the target's deletion
   U32 mOwnSaveKey = 0;
};
