// qelStaticSprite.cpp -- static sprites: the held map and frame, their quad and their block.
#include "scene2d/sprites/qelStaticSprite.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/qelStreamBlocks.h"

// Shows one frame of an image map on a scene object. Field assignments, script calls, copies and
// loads all bring a map in through setImageMap, which checks map and frame before it changes
// anything, so a refused call leaves the sprite as it was. setFrame then picks another frame of
// the held map. Because that map can disappear later, buildQuad and getImageMap ask again whether
// it is valid instead of relying on the earlier check.
IMPLEMENT_CONOBJECT(qelStaticSprite);

namespace
{
   const char* const StaticSpriteClassName = "qelStaticSprite";
   constexpr S32 StaticSpriteBlockId = qelBlockId("2DSS");

   // The row for StreamVersion must stay here, as saving is given that number together with this
   // table; loading is given the table alone.
   const qelStreamVersionEntry<qelStaticSprite> StaticSpriteVersions[] = {
      { 3, false, &qelStaticSprite::loadVersion3, &qelStaticSprite::saveVersion3 },
   };

   qelStaticSprite* asStaticSprite(void* object) { return static_cast<qelStaticSprite*>(object); }

   // The setters apply the value themselves; the console never stores the raw text.
   bool setImageMapField(void* object, const char* data)
   {
      // The current frame is kept and must fit the new map: with frame 5 held, assigning a map of
      // 4 frames is refused and the old map stays.
      asStaticSprite(object)->setImageMap(data, asStaticSprite(object)->getFrame());
      return false;
   }
   bool setFrameField(void* object, const char* data)
   {
      // Refused with a warning while no map is held, so imageMap has to be assigned before frame.
      asStaticSprite(object)->setFrame(Platform::atoi(data));
      return false;
   }
}

qelStaticSprite::qelStaticSprite() : mImageMapName(StringTable::insert("")) {}

qelStaticSprite::~qelStaticSprite()
{
   mImageMap.release();
}

void qelStaticSprite::initPersistFields()
{
   addFieldWithAccessors("imageMap", TypeString, Offset(mImageMapName, qelStaticSprite), &setImageMapField,
                         &defaultProtectedGetFn);
   addFieldWithAccessors("frame", TypeS32, Offset(mFrame, qelStaticSprite), &setFrameField, &defaultProtectedGetFn);
   Parent::initPersistFields();
}

bool qelStaticSprite::setImageMap(const char* name, S32 frame)
{
   // copySpriteTo relies on this silent exit, since it passes null when its sprite has no valid
   // map.
   if (!name || !name[0])
      return false;
   qelImageMapDatablock* map = nullptr;
   Sim::findObject(name, map);
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      Con::warnf("qelStaticSprite::setImageMap() - qelImageMapDatablock Datablock is invalid! (%s)%s", name,
                 qelBaseDatablock::invalidDetail(name, map).c_str());
      return false;
   }
   // The unsigned comparison covers both ends: -1 becomes 4294967295 and fails like a frame that
   // is too high, and a map with no frames refuses every number.
   if (U32(frame) >= U32(map->getFrameCount()))
   {
      Con::warnf("qelStaticSprite::setImageMap() - Invalid Frame #%d for qelImageMapDatablock Datablock! (%s)", frame,
                 name);
      return false;
   }
   // From here on nothing can fail, so name, map and frame change together. The name is what the
   // imageMap field shows, while getImageMap asks the held map; after the map is deleted the field
   // still has the old name.
   mImageMapName = StringTable::insert(name);
   mImageMap.set(map);
   mFrame = frame;
   return true;
}

bool qelStaticSprite::setFrame(S32 frame)
{
   qelImageMapDatablock* map = mImageMap.get();
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      Con::warnf("qelStaticSprite::setFrame() - Cannot set Frame without existing qelImageMapDatablock Datablock!");
      return false;
   }
   if (U32(frame) >= U32(map->getFrameCount()))
   {
      Con::warnf("qelStaticSprite::setFrame() - Invalid Frame #%d for qelImageMapDatablock Datablock! (%s)", frame,
                 map->getName() ? map->getName() : "");
      // A map may have no name, and a null must not reach the %s.
      return false;
   }
   mFrame = frame;
   return true;
}

// Callers take null to mean that there is no map to copy or save.
const char* qelStaticSprite::getImageMap() const
{
   const qelImageMapDatablock* map = mImageMap.get();
   return qelBaseDatablock::isValidDatablock(map) ? map->getName() : nullptr;
}

bool qelStaticSprite::buildQuad(qelSpriteQuad& out) const
{
   const qelImageMapDatablock* map = mImageMap.get();
   if (!qelBaseDatablock::isValidDatablock(map))
      return false;
   qelMakeSpriteQuad(mWorldQuad, map->getFrameTexture(mFrame), map->getFrameArea(mFrame), getBlend(), out);
   return true;
}

void qelStaticSprite::copySpriteTo(qelStaticSprite& destination) const
{
   // A sprite without a valid map leaves the destination's map and frame untouched rather than
   // clearing them.
   destination.setImageMap(getImageMap(), mFrame);
}

void qelStaticSprite::copyTo(SimObject* object)
{
   // The map goes first, so the scene callbacks of the copy already see it.
   if (qelStaticSprite* destination = dynamic_cast<qelStaticSprite*>(object))
      copySpriteTo(*destination);
   Parent::copyTo(object);
}

bool qelStaticSprite::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // An object reached twice in one save is written once. mSaveKey starts at 0, so a first save
   // needs a different key to write anything.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(StaticSpriteClassName, StaticSpriteBlockId, StreamVersion, StaticSpriteVersions, *this,
                             stream, saveKey, serialId);
}

bool qelStaticSprite::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(StaticSpriteClassName, StaticSpriteBlockId, StaticSpriteVersions, *this, stream, context);
}

bool qelStaticSprite::saveVersion3(qelStaticSprite& sprite, Stream& stream, U32, S32)
{
   const char* name = sprite.getImageMap();
   if (!stream.writeU8(name ? 1 : 0))
      return false;
   // Without a map the block ends after the flag byte and the frame is not kept. With a map named
   // "tiles" the data is 1 flag byte, 1 length byte, 5 characters and 4 bytes of frame, 11 in all.
   return !name || (qelWriteShortString(stream, name) && stream.writeS32(sprite.mFrame));
}

bool qelStaticSprite::loadVersion3(qelStaticSprite& sprite, Stream& stream, const qelStreamLoadContext&)
{
   U8 hasMap = 0;
   if (!stream.readU8(&hasMap))
      return false;
   // Nothing follows the flag in this case, and the sprite keeps whatever map it had.
   if (!hasMap)
      return true;
   char name[Stream::StringBufferSize];
   S32 frame = 0;
   // Name and frame are both read before the map is looked up, so the stream stands at the end of
   // this data even when the map is refused.
   if (!qelReadShortString(stream, name) || !stream.readS32(&frame))
      return false;
   sprite.setImageMap(name, frame);   // a map that is gone is only warned about
   return true;
}
