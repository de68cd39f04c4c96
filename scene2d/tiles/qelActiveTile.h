// qelActiveTile.h -- a small object living in one tile cell that steps and draws itself there.
#pragma once

#include "console/objects/simObject.h"
#include "math/point.h"
#include "math/rect.h"
#include "scene2d/qelBaseDatablock.h"
#include "scene2d/qelSceneStats.h"

class Stream;
class qelSceneGraph;
struct qelStreamLoadContext;

/// The datablock of active tiles; nothing of its own.
class qelActiveTileDatablock : public qelBaseDatablock
{
   typedef qelBaseDatablock Parent;

public:
   DECLARE_CONOBJECT(qelActiveTileDatablock);
};

/// Created by the tile map by class name, stepped by it every tick and
/// drawn into its cell's quad (corners q0..q3).  Its stream is the block
/// "2DAT", version 1, with no body; kinds add their own "2DAT" block after it.
class qelActiveTile : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(qelActiveTile);

   bool onAdd() override;
   virtual void resetTile() {}
   virtual void stepTile(F32 sceneTime, F32 elapsed, qelSceneStats& stats) {}
   virtual void drawTile(const RectF& viewArea, const RectF& visibleArea, const Point2F quad[4]) {}
   virtual bool loadStream(Stream& stream, const qelStreamLoadContext& context);
   virtual bool saveStream(Stream& stream, U32 saveKey, S32 serialId);
   static bool loadVersion1(qelActiveTile&, Stream&, const qelStreamLoadContext&) { return true; }
   static bool saveVersion1(qelActiveTile&, Stream&, U32, S32) { return true; }

   qelActiveTileDatablock* getDatablock() const { return mDatablock; }

protected:
   qelActiveTileDatablock* mDatablock = nullptr;
   U32 mSaveKey = 0;
};
