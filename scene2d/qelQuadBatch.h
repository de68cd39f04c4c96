// qelQuadBatch.h -- textured quads of one layer gathered and drawn with one indexed triangle draw per run of equal state.
#pragma once

#include "core/vector.h"
#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/point.h"

/// How a run of quads is blended; quads of equal texture and blend share a draw.
struct qelQuadBlend
{
   bool enabled = true;
   S32 srcFactor = 770;   ///< GL_SRC_ALPHA
   S32 dstFactor = 771;   ///< GL_ONE_MINUS_SRC_ALPHA
   ColorF colour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);

   bool operator==(const qelQuadBlend& o) const
   {
      return enabled == o.enabled && srcFactor == o.srcFactor && dstFactor == o.dstFactor && colour == o.colour;
   }
};

/// Vertices are written as quads arrive into a fixed store of MaxQuads
/// quads; consecutive quads of the same texture and blend form one run,
/// drawn by one glDrawElements.  A quad that finds the store full flushes
/// what is there first (and GL with glFlush, so that a threaded driver starts
/// drawing it), so drawing order is always arrival order.  Each run holds its
/// texture until the flush.  Main thread only (rendering).
class qelQuadBatch
{
public:
   static constexpr U32 MaxQuads = 1023;   ///< 4092 vertices

   qelQuadBatch();
   virtual ~qelQuadBatch();
   qelQuadBatch(const qelQuadBatch&) = delete;
   qelQuadBatch& operator=(const qelQuadBatch&) = delete;

   /// Corners in order around the quad: first (shows uvMin), second (right
   /// u, top v), third (shows uvMax), fourth (left u, bottom v).  The
   /// texture is held until the flush.  A quad without a texture is ignored.
   void addQuad(const Point2F corners[4], const TextureHandle& texture, const Point2F& uvMin, const Point2F& uvMax,
                const qelQuadBlend& blend = qelQuadBlend());
   /// Draws the collected quads; with `reset` they are dropped afterwards.
   /// Nothing (not even GL state) is touched when there are none.
   void flush(bool reset);

   U32 getQuadCount() const { return mQuadCount; }
   U32 getRunCount() const { return mRuns.size(); }
   /// Draw calls made since construction (or the last resetDrawCount).
   U32 getDrawCount() const { return mDrawCount; }
   void resetDrawCount() { mDrawCount = 0; }

   /// The batches that the scene flushes after every layer.
   static Vector<qelQuadBatch*>& batchList();
   static void flushAll(bool reset);
   /// The one batch that object kinds append to; listed from the start.
   static qelQuadBatch& standard();

private:
   struct Vertex
   {
      F32 x, y, u, v;
   };
   struct Run
   {
      TextureHandle texture;
      qelQuadBlend blend;
      U32 firstQuad;
      U32 quadCount;
   };

   Vertex mVertices[MaxQuads * 4];
   U32 mQuadCount = 0;
   Vector<Run> mRuns;
   U32 mDrawCount = 0;
};
