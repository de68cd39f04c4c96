// qelScroller.cpp -- scrollers: repeats and speeds, the folded tick offsets, one tiled quad and the "2DSC" block.
#include "scene2d/scroller/qelScroller.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneObjectDatablock.h"
#include "scene2d/qelStreamBlocks.h"

// Draws one quad and slides its texture coordinates over time. World-unit speeds and positions are
// turned into repeats by the factor repeat / size. A tick adds to the offset and remembers its
// last two values, blendBetweenTicks mixes them, and draw shifts the texture by the mix. Setting a
// speed or position makes the remembered values equal, so a blend does not run across the change.
// Without a valid image map both the tick and the drawing stop early.
IMPLEMENT_CONOBJECT(qelScroller);

namespace
{
   const char* const ScrollerClassName = "qelScroller";
   constexpr S32 ScrollerBlockId = qelBlockId("2DSC");

   // saveStream writes version StreamVersion through this table, so that number needs an entry
   // here. The load goes through the same table.
   const qelStreamVersionEntry<qelScroller> ScrollerVersions[] = {
      { 4, false, &qelScroller::loadVersion4, &qelScroller::saveVersion4 },
   };

   qelScroller* asScroller(void* object) { return static_cast<qelScroller*>(object); }

   // Each field setter runs the pair's operation with the other value unchanged.
   bool setScrollerImageMapField(void* o, const char* data) { asScroller(o)->setImageMap(data); return false; }
   bool setRepeatXField(void* o, const char* data)
   {
      // The other repeat is read back and passed through setRepeat again, so the lower limit holds
      // for both.
      asScroller(o)->setRepeat(Platform::atof(data), asScroller(o)->getRepeat().y);
      return false;
   }
   bool setRepeatYField(void* o, const char* data)
   {
      asScroller(o)->setRepeat(asScroller(o)->getRepeat().x, Platform::atof(data));
      return false;
   }
   bool setScrollXField(void* o, const char* data)
   {
      asScroller(o)->setScroll(Platform::atof(data), asScroller(o)->getScroll().y);
      return false;
   }
   bool setScrollYField(void* o, const char* data)
   {
      asScroller(o)->setScroll(asScroller(o)->getScroll().x, Platform::atof(data));
      return false;
   }
   bool setScrollPositionXField(void* o, const char* data)
   {
      asScroller(o)->setScrollPosition(Platform::atof(data), asScroller(o)->getScrollPosition().y);
      return false;
   }
   bool setScrollPositionYField(void* o, const char* data)
   {
      asScroller(o)->setScrollPosition(asScroller(o)->getScrollPosition().x, Platform::atof(data));
      return false;
   }

   /// Both values modulo 1, keeping the sign as fmod does.
   F32 fold(F32 value) { return mathFmod(value, 1.0f); }
}

qelScroller::qelScroller() : mImageMapName(StringTable::insert(""))
{
   if (qelSceneObjectDatablock* defaults = qelSceneObjectDatablock::getDefault())
   {
      // A scroller's construction writes its field defaults into the shared default datablock, if
      // there is one.
      for (const char* name : { "repeatX", "repeatY" })
         defaults->setDataField(StringTable::insert(name), nullptr, "1");
      for (const char* name : { "scrollX", "scrollY", "scrollPositionY", "scrollPositionX" })
         defaults->setDataField(StringTable::insert(name), nullptr, "0");
   }
}

qelScroller::~qelScroller()
{
   mImageMap.release();
}

void qelScroller::initPersistFields()
{
   addFieldWithAccessors("imageMap", TypeString, Offset(mImageMapName, qelScroller), &setScrollerImageMapField,
                         &defaultProtectedGetFn);
   addFieldWithAccessors("repeatX", TypeF32, Offset(mRepeatX, qelScroller), &setRepeatXField, &defaultProtectedGetFn);
   addFieldWithAccessors("repeatY", TypeF32, Offset(mRepeatY, qelScroller), &setRepeatYField, &defaultProtectedGetFn);
   addFieldWithAccessors("scrollX", TypeF32, Offset(mScrollX, qelScroller), &setScrollXField, &defaultProtectedGetFn);
   addFieldWithAccessors("scrollY", TypeF32, Offset(mScrollY, qelScroller), &setScrollYField, &defaultProtectedGetFn);
   addFieldWithAccessors("scrollPositionX", TypeF32, Offset(mScrollPositionX, qelScroller), &setScrollPositionXField,
                         &defaultProtectedGetFn);
   addFieldWithAccessors("scrollPositionY", TypeF32, Offset(mScrollPositionY, qelScroller), &setScrollPositionYField,
                         &defaultProtectedGetFn);
   Parent::initPersistFields();
}

// ---- Settings ---------------------------------------------------------------------------------

void qelScroller::setImageMap(const char* name)
{
   const char* interned = StringTable::insert(name ? name : "");
   qelImageMapDatablock* map = nullptr;
   Sim::findObject(interned, map);
   // The map pointer starts as null, so a name that finds nothing is refused here as well.
   if (!qelBaseDatablock::isValidDatablock(map))
   {
      Con::warnf("qelScroller::setImageMap() - Invalid qelImageMapDatablock datablock (%s)%s", interned,
                 qelBaseDatablock::invalidDetail(interned, map).c_str());
      return;
   }
   if (map->getImageMode() != qelImageMapDatablock::FULL)
   {
      Con::warnf("qelScroller::setImageMap() - qelImageMapDatablock datablock *must* be in FULL mode! (%s)", interned);
      return;
   }
   // Map and name change together, after both checks have passed; a refused name leaves the old
   // pair in place.
   mImageMap.set(map);
   mImageMapName = interned;
}

const char* qelScroller::getImageMap() const
{
   const qelImageMapDatablock* map = mImageMap.get();
   // Asks the held map for its name instead of using mImageMapName, so a map that was renamed or
   // has gone since is reported as it is now.
   return qelBaseDatablock::isValidDatablock(map) && map->getName() ? map->getName() : "";
}

void qelScroller::setRepeat(F32 x, F32 y)
{
   if (x <= 0.0001f || y <= 0.0001f)
      Con::warnf("qelScroller::setRepeat() - Repeats must be greater than zero!");
   // The limit keeps both repeats positive: setRepeat(0, 3) warns and stores 0.0001 and 3.
   mRepeatX = mathMax(x, 0.0001f);
   mRepeatY = mathMax(y, 0.0001f);
}

void qelScroller::setScroll(F32 x, F32 y)
{
   mScrollX = x;
   mScrollY = y;
   // The offset reached so far stays; only the blend between the last two ticks is dropped.
   resetTickPositions();
}

void qelScroller::setScrollPosition(F32 x, F32 y)
{
   const Point2F size = getSize();
   // With repeat 2 and width 100, x = 75 gives 2 / 100 * 75 = 1.5 repeats, stored as 0.5. A
   // negative position gives an offset between -1 and 0, since the fold keeps the sign.
   mScrollPositionX = fold(mRepeatX / size.x * x);
   mScrollPositionY = fold(mRepeatY / size.y * y);
   resetTickPositions();
}

void qelScroller::setScrollPolar(F32 degrees, F32 speed)
{
   const F32 angle = mathDegToRad(mathFmod(degrees, 360.0f));
   // Angle 0 gives (0, -speed) and 90 gives (speed, 0), so angles turn from -y towards +x.
   setScroll(mathSin(angle) * speed, -mathCos(angle) * speed);
}

void qelScroller::resetTickPositions()
{
   mPreviousPosition = mCurrentPosition = mRenderPosition = Point2F(mScrollPositionX, mScrollPositionY);
}

bool qelScroller::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The three points have no initial value in the class, so a scroller whose speed and position
   // were left alone gets them here.
   resetTickPositions();
   return true;
}

void qelScroller::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   qelScroller* other = dynamic_cast<qelScroller*>(object);
   if (!other)
      return;
   // Without a valid map here, the target keeps the map it already has.
   if (hasValidMap())
      other->setImageMap(getImageMap());
   other->setRepeat(mRepeatX, mRepeatY);
   other->setScroll(mScrollX, mScrollY);
   other->setScrollPosition(mScrollPositionX, mScrollPositionY);
}

// ---- Tick and blend -------------------------------------------------------------------------------

void qelScroller::stepIntegrate(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   // The return also skips the parent's step for this tick.
   if (!hasValidMap())
      return;
   const Point2F size = getSize();
   // Repeats moved in this tick: repeat 2, width 100, speed 50 and 0.1 seconds give 2 / 100 * 50 *
   // 0.1 = 0.1.
   const F32 dx = mRepeatX / size.x * mScrollX * elapsed;
   const F32 dy = mRepeatY / size.y * mScrollY * elapsed;
   mScrollPositionX += dx;
   mScrollPositionY += dy;
   mPreviousPosition = mCurrentPosition;
   mCurrentPosition = Point2F(mScrollPositionX, mScrollPositionY);
   // Matches a blend fraction of 1, so a draw before the next blend shows the start of the step.
   mRenderPosition = mPreviousPosition;

   // Fold into one repeat only when the fold keeps current - previous.
   const auto keepSmall = [](F32 delta, F32& previous, F32& current, F32& position) {
      // For steps below one repeat, going from 0.95 to 1.05 folds to 0.95 and 0.05, which would
      // blend backwards, so the values stay unfolded. The next tick goes from 1.05 to 1.15, folds
      // to 0.05 and 0.15, and is taken. The running position must be folded along with current, or
      // the next tick would start one repeat away.
      const F32 p = fold(previous), c = fold(current);
      if ((delta > 0.0f && c > p) || (delta <= 0.0f && c < p))
      {
         previous = p;
         current = position = c;
      }
   };
   keepSmall(dx, mPreviousPosition.x, mCurrentPosition.x, mScrollPositionX);
   keepSmall(dy, mPreviousPosition.y, mCurrentPosition.y, mScrollPositionY);
   Parent::stepIntegrate(sceneTime, elapsed, stats);
}

void qelScroller::blendBetweenTicks(F32 fraction)
{
   // The fraction weighs the previous tick: 1 shows previous, 0 shows current. With 0.2 and 0.6, a
   // fraction of 0.25 gives 0.05 + 0.45 = 0.5.
   mRenderPosition = mPreviousPosition * fraction + mCurrentPosition * (1.0f - fraction);
   Parent::blendBetweenTicks(fraction);
}

// ---- Drawing --------------------------------------------------------------------------------------

void qelScroller::draw(const RectF& viewArea, const RectF& visibleArea)
{
   qelImageMapDatablock* map = mImageMap.get();
   if (!qelBaseDatablock::isValidDatablock(map))
      return;
   // Quads batched before this one reach the screen first: dgl's state calls send them.
   dglEnable(DglCapability::Texture2D);
   // The render position may lie beyond one repeat, because the tick leaves values unfolded while
   // they cross the edge.
   const F32 fx = fold(mRenderPosition.x);
   const F32 fy = fold(mRenderPosition.y);
   const qelImageMapFrameArea area = map->bindFrameTextureArea(0);
   // The repeat scales the far edge and the offset shifts both edges. For an area from 0 to 1,
   // repeat 3 and offset 0.25, u runs from 0.25 to 3.25, which is three tiles.
   const F32 uL = area.left + fx, vT = area.top + fy;
   const F32 uR = area.right * mRepeatX + fx, vB = area.bottom * mRepeatY + fy;
   applyBlendState();
   dglSetTextureEnv(DglTextureEnv::Modulate);
   const auto still = [](F32 repeat, F32 speed, F32 offset) {
      return mathFabs(repeat - 1.0f) < 0.0001f && mathFabs(speed) < 0.0001f && mathFabs(offset) < 0.0001f;
   };
   // An axis passes true only with one repeat, no speed and no offset, when its coordinates stay
   // inside the frame. Otherwise they run past the edge and the texture has to tile.
   map->setWrap(still(mRepeatX, mScrollX, fx), still(mRepeatY, mScrollY, fy));
   const Point2F* corners = getWorldQuad();
   const Point2F coords[4] = {Point2F(uL, vT), Point2F(uR, vT), Point2F(uR, vB), Point2F(uL, vB)};
   dglDrawPrimitive(DglPrimitive::Quads, corners, coords, 4);
   dglDisable(DglCapability::Texture2D);
   // The map can be used by other objects too, so this draw's tiling choice is not left on it.
   map->setWrap(true, true);
   Parent::draw(viewArea, visibleArea);
}

// ---- Stream block -----------------------------------------------------------------------------------

bool qelScroller::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A second call with the same key writes nothing, so an object reached twice in one save is
   // stored once.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(ScrollerClassName, ScrollerBlockId, StreamVersion, ScrollerVersions,
                             *this, stream, saveKey, serialId);
}

bool qelScroller::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(ScrollerClassName, ScrollerBlockId, ScrollerVersions, *this, stream, context);
}

bool qelScroller::saveVersion4(qelScroller& scroller, Stream& stream, U32, S32)
{
   // Tested once, so that the flag byte and the presence of the name agree.
   const bool hasMap = scroller.hasValidMap();
   return stream.writeF32(scroller.mRepeatX) && stream.writeF32(scroller.mRepeatY) &&
          stream.writeF32(scroller.mScrollX) && stream.writeF32(scroller.mScrollY) && stream.writeU8(hasMap ? 1 : 0) &&
          (!hasMap || qelWriteShortString(stream, scroller.getImageMap()));
}

bool qelScroller::loadVersion4(qelScroller& scroller, Stream& stream, const qelStreamLoadContext&)
{
   // Values are read into locals first, so a read that fails leaves the scroller's settings
   // untouched.
   F32 repeatX = 1.0f, repeatY = 1.0f, scrollX = 0.0f, scrollY = 0.0f;
   U8 hasMap = 0;
   if (!stream.readF32(&repeatX) || !stream.readF32(&repeatY) || !stream.readF32(&scrollX) ||
       !stream.readF32(&scrollY) || !stream.readU8(&hasMap))
      return false;
   if (hasMap)
   {
      char name[Stream::StringBufferSize];
      if (!qelReadShortString(stream, name))
         return false;
      // A name that finds no usable map only warns; the load goes on and still succeeds.
      scroller.setImageMap(name);
   }
   scroller.setRepeat(repeatX, repeatY);
   scroller.setScroll(scrollX, scrollY);
   return true;
}
