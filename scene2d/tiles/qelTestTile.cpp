// qelTestTile.cpp -- test tiles: random colour and offset, the pulse, the untextured quad and the phase block.
#include "scene2d/tiles/qelTestTile.h"

#include "console/console.h"
#include "dgl/gl/glEntryPoints.h"
#include "math/random.h"
#include "scene2d/qelStreamBlocks.h"

// Fills a cell with a plain colour whose brightness climbs from 0 towards 1 and then drops back.
// resetTile picks the colour and a starting offset at random, stepTile advances the phase, and
// drawTile combines them through getBrightness. Only the phase is written to the stream.
IMPLEMENT_CO_DATABLOCK(qelTestTileDatablock);
IMPLEMENT_CONOBJECT(qelTestTile);

namespace
{
   const char* const TestTileClassName = "qelTestTile";
   constexpr S32 TestTileBlockId = qelBlockId("2DAT");
   const qelStreamVersionEntry<qelTestTile> TestTileVersions[] = {
      { 1, false, &qelTestTile::loadVersion1, &qelTestTile::saveVersion1 },
   };
}

bool qelTestTile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A tile without a datablock is accepted. One of another class turns into null in the cast and
   // is refused.
   if (mDatablock && !qelBaseDatablock::isValidDatablock(dynamic_cast<qelTestTileDatablock*>(mDatablock)))
   {
      const bool known = dynamic_cast<qelTestTileDatablock*>(mDatablock) != nullptr;
      Con::warnf("qelTestTile::onAdd() - qelTestTile Datablock is invalid! (%s)",
                 known && mDatablock->getName() ? mDatablock->getName() : "UNKNOWN!");
      return false;
   }
   return true;
}

void qelTestTile::resetTile()
{
   mPhase = 0.0f;
   // The random offset keeps tiles that are reset together from pulsing in step.
   mPhaseOffset = gSceneRandom.randF();
   mColour.red = gSceneRandom.randF();
   mColour.green = gSceneRandom.randF();
   mColour.blue = gSceneRandom.randF();
   mColour.alpha = 1.0f;
}

void qelTestTile::stepTile(F32, F32 elapsed, qelSceneStats&)
{
   // The phase wraps at 1, so 0.9 plus a step of 0.3 gives 0.2, and it never grows large enough to
   // lose precision.
   mPhase = mathFmod(mPhase + elapsed, 1.0f);
}

F32 qelTestTile::getBrightness() const
{
   // The sum can pass 1 even though the phase is below it: offset 0.7 and phase 0.6 give 0.3.
   return mathFmod(mPhaseOffset + mPhase, 1.0f);
}

void qelTestTile::drawTile(const RectF&, const RectF&, const Point2F quad[4])
{
   // Texturing is off so that no bound texture tints the colour; white and texturing are set again
   // after the quad.
   glDisable(GL_TEXTURE_2D);
   const F32 b = getBrightness();
   glColor4f(b * mColour.red, b * mColour.green, b * mColour.blue, 1.0f);
   glBegin(GL_QUADS);
   for (U32 i = 0; i < 4; i++)
      glVertex2f(quad[i].x, quad[i].y);
   glEnd();
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glEnable(GL_TEXTURE_2D);
}

bool qelTestTile::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   if (saveKey == mOwnSaveKey)
      return true;
   mOwnSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(TestTileClassName, TestTileBlockId, 1, TestTileVersions, *this, stream, saveKey, serialId);
}

bool qelTestTile::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(TestTileClassName, TestTileBlockId, TestTileVersions, *this, stream, context);
}

bool qelTestTile::saveVersion1(qelTestTile& tile, Stream& stream, U32, S32) { return stream.writeF32(tile.mPhase); }
// This must read exactly what saveVersion1 writes, one F32; a different layout needs its own
// version entry.
bool qelTestTile::loadVersion1(qelTestTile& tile, Stream& stream, const qelStreamLoadContext&) { return stream.readF32(&tile.mPhase); }
