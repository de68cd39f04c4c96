// qelTestTile.h -- an active tile that fills its cell with a random colour pulsing once a second.
#pragma once

#include "math/color.h"
#include "scene2d/tiles/qelActiveTile.h"

/// The datablock of test tiles; nothing of its own.
class qelTestTileDatablock : public qelActiveTileDatablock
{
   typedef qelActiveTileDatablock Parent;

public:
   DECLARE_CONOBJECT(qelTestTileDatablock);
};

/// Brightness (offset + phase) modulo 1 times a random colour.  Its stream
/// is the base "2DAT" block, then its own "2DAT" block, version 1, holding
/// the F32 phase; the offset and colour are new after every reset.
class qelTestTile : public qelActiveTile
{
   typedef qelActiveTile Parent;

public:
   DECLARE_CONOBJECT(qelTestTile);

   bool onAdd() override;
   void resetTile() override;
   void stepTile(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   void drawTile(const RectF& viewArea, const RectF& visibleArea, const Point2F quad[4]) override;
   /// The brightness factor the next draw uses.
   F32 getBrightness() const;
   F32 getPhase() const { return mPhase; }

   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   static bool loadVersion1(qelTestTile& tile, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion1(qelTestTile& tile, Stream& stream, U32 saveKey, S32 serialId);

private:
   F32 mPhase = 0.0f;
   F32 mPhaseOffset = 0.0f;
   ColorF mColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   U32 mOwnSaveKey = 0;
};
