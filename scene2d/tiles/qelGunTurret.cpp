// qelGunTurret.cpp -- gun turret tiles: image map, frame and target, the turned quad and the stream blocks.
#include "scene2d/tiles/qelGunTurret.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelStreamBlocks.h"

// Draws one image-map frame as a quad turned about its cell's centre so that it faces a tracked
// scene object. The map with its frame and the target are set independently, and drawTile needs
// both. The setters check their input before they store anything, so a refused call keeps the
// earlier state. Saving and loading run the parent's part first and then this class's own block,
// whose version 1 handlers write and read no data.
IMPLEMENT_CONOBJECT(qelGunTurret);

namespace
{
   const char* const GunTurretClassName = "qelGunTurret";
   constexpr S32 GunTurretBlockId = qelBlockId("2DAT");
   const qelStreamVersionEntry<qelGunTurret> GunTurretVersions[] = {
      { 1, false, &qelGunTurret::loadVersion1, &qelGunTurret::saveVersion1 },
   };
}

qelGunTurret::~qelGunTurret()
{
   // The target holds the address of this member, so the registration has to go before the
   // member's memory does; otherwise the target's later deletion would write through a dangling
   // address.
   if (mTrackObject)
      mTrackObject->removeObjectReference(reinterpret_cast<SimObject**>(&mTrackObject));
}

bool qelGunTurret::setImageMap(const char* name, S32 frame)
{
   if (!name || !name[0])
      return false;
   qelImageMapDatablock* map = nullptr;
   Sim::findObject(name, map);
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      Con::warnf("qelGunTurret::setImageMap() - qelImageMapDatablock Datablock is invalid! (%s)%s", name,
                 qelBaseDatablock::invalidDetail(name, map).c_str());
      return false;
   }
   // The unsigned comparison covers negative frames too: -1 becomes 4294967295, which no frame
   // count exceeds.
   if (U32(frame) >= U32(map->getFrameCount()))
   {
      Con::warnf("qelGunTurret::setImageMap() - Invalid Frame #%d for qelImageMapDatablock Datablock! (%s)", frame, name);
      return false;
   }
   // Map and frame change together, after both checks, so the stored frame was in range for the
   // stored map when it was set.
   mImageMap = map;
   mFrame = U32(frame);
   return true;
}

bool qelGunTurret::setFrame(S32 frame)
{
   qelImageMapDatablock* map = mImageMap;
   if (!map)
   {
      Con::warnf("qelGunTurret::setFrame() - Cannot set Frame without existing qelImageMapDatablock Datablock!");
      return false;
   }
   if (U32(frame) >= U32(map->getFrameCount()))
   {
      Con::warnf("qelGunTurret::setFrame() - Invalid Frame #%d for qelImageMapDatablock Datablock! (%s)", frame,
                 getIdString());
      return false;
   }
   mFrame = U32(frame);
   return true;
}

bool qelGunTurret::setTrackObject(SimObject* object, const char* text)
{
   // The cast gives null for a null object as well as for one of another class, so a single test
   // refuses both.
   qelSceneObject* target = dynamic_cast<qelSceneObject*>(object);
   if (!target)
   {
      Con::warnf("qelGunTurret::setTrackObject() - Track Object is invalid! (%s)", text ? text : "");
      return false;
   }
   // The old target is unregistered before the pointer is overwritten. Otherwise its deletion
   // would clear the pointer to the new target.
   if (mTrackObject)
      mTrackObject->removeObjectReference(reinterpret_cast<SimObject**>(&mTrackObject));
   mTrackObject = target;
   target->addObjectReference(reinterpret_cast<SimObject**>(&mTrackObject));
   return true;
}

F32 qelGunTurret::facingAngle(const Point2F& centre, const Point2F& target)
{
   // The arguments are x first and negated y second, which puts 0 degrees at negative Y. From
   // centre (0, 0), a target at (0, -10) gives atan2(0, 10) = 0 and one at (10, 0) gives atan2(10,
   // 0) = 90.
   return mathRadToDeg(mathAtan2(target.x - centre.x, centre.y - target.y));
}

void qelGunTurret::drawTile(const RectF&, const RectF&, const Point2F quad[4])
{
   qelImageMapDatablock* map = mImageMap;
   if (!map || !mTrackObject)
      return;
   dglEnable(DglCapability::Texture2D);
   map->bindFrameTexture(S32(mFrame));
   dglSetTextureEnv(DglTextureEnv::Modulate);
   const qelImageMapFrameArea area = map->getFrameArea(S32(mFrame));
   // The midpoint of two opposite corners is the centre of any parallelogram, so this also holds
   // for cells of a rotated layer.
   const Point2F centre = (quad[0] + quad[2]) * 0.5f;
   RotationMatrix2 turn;
   turn.setAngle(facingAngle(centre, mTrackObject->getPosition()));
   // The texture corners go round in the same order as the quad's corners; turning the quad moves
   // positions only, and each corner keeps its texture coordinate.
   const Point2F coords[4] = { Point2F(area.left, area.top), Point2F(area.right, area.top),
                               Point2F(area.right, area.bottom), Point2F(area.left, area.bottom) };
   Point2F turned[4];
   for (U32 i = 0; i < 4; i++)
      qelRotatePointAbout(turn, quad[i], centre, turned[i]);
   dglDrawPrimitive(DglPrimitive::Quads, turned, coords, 4);
   dglDisable(DglCapability::Texture2D);
}

bool qelGunTurret::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A key equal to the last one means this save has already reached the tile. The key is stored
   // before writing, so a nested call in the same save returns at once.
   if (saveKey == mOwnSaveKey)
      return true;
   mOwnSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(GunTurretClassName, GunTurretBlockId, 1, GunTurretVersions, *this, stream, saveKey,
                             serialId);
}

bool qelGunTurret::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(GunTurretClassName, GunTurretBlockId, GunTurretVersions, *this, stream, context);
}
