// qelActiveTile.cpp -- the active tile base: datablock check and its empty "2DAT" block.
#include "scene2d/tiles/qelActiveTile.h"

#include "scene2d/qelStreamBlocks.h"

// Supplies what active tiles share: a datablock check when the object is added, and a stream block
// written and read through a version table. Its only version, 1, has handlers that store nothing
// and report success.
IMPLEMENT_CO_DATABLOCK(qelActiveTileDatablock);
IMPLEMENT_CONOBJECT(qelActiveTile);

namespace
{
   const char* const ActiveTileClassName = "qelActiveTile";
   constexpr S32 ActiveTileBlockId = qelBlockId("2DAT");
   const qelStreamVersionEntry<qelActiveTile> ActiveTileVersions[] = {
      { 1, false, &qelActiveTile::loadVersion1, &qelActiveTile::saveVersion1 },
   };
}

bool qelActiveTile::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A tile without a datablock is accepted; only one that is set and fails the check stops the
   // add.
   if (mDatablock && !qelBaseDatablock::isValidDatablock(mDatablock))
   {
      Con::warnf("qelActiveTile::onAdd() - qelActiveTile Datablock is invalid! (%s)",
                 mDatablock->getName() ? mDatablock->getName() : "");
      return false;
   }
   return true;
}

bool qelActiveTile::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A tile already saved under this key reports success without writing its block a second time.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return qelSaveStreamBlock(ActiveTileClassName, ActiveTileBlockId, 1, ActiveTileVersions, *this, stream, saveKey,
                             serialId);
}

bool qelActiveTile::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return qelLoadStreamBlock(ActiveTileClassName, ActiveTileBlockId, ActiveTileVersions, *this, stream, context);
}
