// dglBatch.h -- inside dgl: the one queue of textured and flat quads that the GUI and the scene draw through, sent run by run.
//
// Only dgl's own files include this; everyone else uses dglBeginBatch,
// dglEndBatch, dglFlush and dglQueueQuad from dgl.h.
#pragma once

#include "core/vector.h"
#include "dgl/dgl.h"
#include "dgl/dglBlend.h"
#include "dgl/textureManager.h"
#include "math/color.h"
#include "math/rect.h"
#include "platform/types.h"

namespace dglBatch
{
   /// One corner of a quad (20 bytes, the layout the vertex arrays point into).
   struct Vertex
   {
      F32 x, y;
      F32 u, v;
      U8 color[4];   ///< read only by runs with corner colours
   };
   static_assert(sizeof(Vertex) == 20, "quad corners are 20 bytes");

   /// Consecutive quads of one texture, blend and colour source: one draw.
   /// Runs with one colour (the scene's) are drawn as indexed triangles,
   /// runs with corner colours as GL quads.
   struct Run
   {
      U32 texture;            ///< GL name (0: untextured)
      TextureHandle hold;     ///< keeps the texture alive until the run is sent (empty for dgl's own quads)
      DglBlend blend;
      bool cornerColors;      ///< colours from the corners (dgl's quads), else blend.color (queued quads)
      U32 firstQuad;
      U32 quadCount;
   };

   /// What the GL viewport and projection hold while batching.
   enum class View
   {
      Unknown,   ///< raw GL code may have changed them
      Window,    ///< the whole window, window pixels (y down)
      Clip,      ///< the clip rectangle loadedClip
   };

   /// The queue and the frame state.  Invariants: runs cover quads
   /// [0, quadCount) in order; every queued quad is in one space (inWindow);
   /// between dgl calls the queue holds window-space quads only while
   /// deferred, and quads for the GL state as it stands only when they came
   /// from dglQueueQuad (dgl's own are sent before the call returns).
   struct Queue
   {
      Vertex vertices[4 * DglBatchQuads];
      U32 quadCount = 0;
      Vector<Run> runs;
      bool inWindow = false;   ///< the quads are in window space (else for the GL state as it stands)
      U32 draws = 0;           ///< draw calls made (for tests and benchmarks)

      U32 depth = 0;           ///< open dglBeginBatch calls
      /// While batching: dglSetClipRect was called and no dglFlush since, so
      /// the clip rectangle's viewport and projection are dgl's to load when
      /// they are needed (raw GL code has not touched them).
      bool deferred = false;
      View view = View::Unknown;
      RectI loadedClip;
      S32 windowWidth = 0;
      S32 windowHeight = 0;
   };

   /// Sets a corner's colour.
   void setColor(Vertex& vertex, const ColorI& color);

   /// Where a quad goes, from its bounding box and the clip rectangle.
   enum class Route
   {
      Queue,       ///< batching, and the quad lies inside the clip rectangle: queue it in window space
      Skip,        ///< batching, and the quad lies outside the clip rectangle: it would draw nothing
      Immediate,   ///< not batching, or the clip rectangle cuts the quad: see queueCut
   };
   Route route(F32 left, F32 top, F32 right, F32 bottom);

   /// Cuts a quad whose sides are level and upright (corners lower left,
   /// lower right, upper right, upper left) to the clip rectangle and queues
   /// it.  False when not queuing or the quad is turned: draw it at once.
   bool queueCut(U32 texture, Vertex (&corners)[4]);

   /// True while a batch is open and the GL state is dgl's (no dglFlush since the last dglSetClipRect).
   bool queuing();

   /// Adds the flat rectangle [left, right) x [top, bottom) (the corners may
   /// come in either order): while queuing cut to the clip rectangle and
   /// queued, else added for the GL state as it stands (the caller submits).
   void flatRect(S32 left, S32 top, S32 right, S32 bottom, const ColorI& color);

   /// Adds a quad (corners in drawing order) on texture (a GL name; 0 for
   /// none), modulated by the corners' colours and alpha-blended.  inWindow:
   /// the quad was routed Queue; otherwise it is drawn through the GL state
   /// as it stands at the next submit (which the caller makes before it returns).
   void addQuad(U32 texture, const Vertex* corners, bool inWindow);


   /// Sends what is queued to GL (no-op when empty).  In window space the
   /// whole-window projection is loaded first; otherwise, while dgl's state
   /// is deferred, the clip rectangle's.
   void submit();

   /// At the end of a dgl call, and before dgl changes the GL state: sends
   /// quads for the GL state as it stands.
   void submitUnqueued();

   /// Before drawing through the GL state in the middle of a batch: submits
   /// the queue and, while dgl's state is deferred, loads the clip
   /// rectangle's viewport and projection.
   void beginImmediate();

   /// The clip rectangle's viewport and projection (with the modelview
   /// identity), straight to GL.
   void loadClipRect(const RectI& clipRect);

   /// Called by dglSetClipRect after it records the rectangle: true when a
   /// batch is open and takes it (no GL call is made now).
   bool deferClipRect();

   /// dglBeginBatch, dglEndBatch and dglFlush.
   void begin();
   void end();
   void flush();
}
