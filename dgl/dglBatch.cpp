// dglBatch.cpp -- the one quad queue: runs of equal texture and blend, cut to the clip rectangle, sent in one draw each.
#include "dgl/dglBatch.h"

#include "dgl/dgl.h"
#include "dgl/dglContext.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformWindow.h"

#include <utility>

namespace
{
   /// Six indices per quad, (v0, v1, v2) and (v2, v1, v3): two triangles
   /// turning the same way, which llvmpipe takes faster than a fan's pair.
   /// Only the scene's quads are drawn indexed, so DglBatchSceneQuads of them.
   struct BatchQuadIndices
   {
      // The largest index is 1022 * 4 + 3 = 4091, so U16 holds them all; raising
      // DglBatchSceneQuads past 16384 quads would overflow it.
      U16 values[DglBatchSceneQuads * 6] = {};
      constexpr BatchQuadIndices()
      {
         // Quad 1 gets the indices 4, 5, 6, 6, 5, 7. They count from the start of the queue's
         // vertices, not from the start of a run.
         for (U32 k = 0; k < DglBatchSceneQuads; k++)
         {
            const U16 base = U16(k * 4);
            U16* q = values + k * 6;
            q[0] = base;
            q[1] = U16(base + 1);
            q[2] = U16(base + 2);
            q[3] = U16(base + 2);
            q[4] = U16(base + 1);
            q[5] = U16(base + 3);
         }
      }
   };
   constexpr BatchQuadIndices BatchQuadIndexTable;

   // The queue lives in the drawing context, so batch calls and the scene's quads share one set of
   // vertices, runs and flags.
   dglBatch::Queue& queue()
   {
      return dglContext().batch;
   }

   // Loads the whole-window projection unless it is already in place. The size is the one begin()
   // stored.
   void loadWindow(dglBatch::Queue& q)
   {
      if (q.view == dglBatch::View::Window)
         return;
      dglBatch::loadClipRect(RectI(0, 0, q.windowWidth, q.windowHeight));
      q.view = dglBatch::View::Window;
   }

   // Unlike the window view, the rectangle must be compared too: it can change while the view
   // still says Clip.
   void loadClip(dglBatch::Queue& q)
   {
      const RectI& clip = dglGetClipRect();
      if (q.view == dglBatch::View::Clip && q.loadedClip == clip)
         return;
      dglBatch::loadClipRect(clip);
      q.view = dglBatch::View::Clip;
      q.loadedClip = clip;
   }

   /// Makes room for one quad in the given space (a full queue, or one in
   /// the other space, is sent first) and counts it into the last run when
   /// texture, blend and colour source match, else into a new run (which
   /// holds `hold` when given).  Returns where its four corners go.
   inline dglBatch::Vertex* reserveQuad(bool inWindow, U32 texture, const TextureHandle* hold, const DglBlend& blend,
                                        bool cornerColors)
   {
      // The quad is counted before its corners are written, so the caller must fill all four
      // before anything else can send the queue.
      dglBatch::Queue& q = queue();
      if (q.quadCount)
      {
         // The whole queue is sent under a single projection, chosen from inWindow, so the two
         // kinds of quad can't share it.
         if (q.inWindow != inWindow)
            dglBatch::submit();
         else if (q.quadCount == (inWindow ? DglBatchQuads : DglBatchSceneQuads))
         {
            dglBatch::submit();
            glFlush();
         }
      }
      q.inWindow = inWindow;
      dglBatch::Run* run = q.runs.empty() ? nullptr : &q.runs.last();
      // Only the last run is tried. Joining an earlier one would draw this quad before quads that
      // arrived ahead of it.
      if (!run || run->texture != texture || run->cornerColors != cornerColors || run->blend != blend)
      {
         q.runs.increment();
         run = &q.runs.last();
         run->texture = texture;
         if (hold)
            run->hold = *hold;
         run->blend = blend;
         run->cornerColors = cornerColors;
         run->firstQuad = q.quadCount;
         run->quadCount = 0;
      }
      run->quadCount++;
      // With 10 quads queued this returns vertices + 40 and leaves the count at 11.
      return q.vertices + 4 * q.quadCount++;
   }

   // Sets texturing, blending and colour source in full for each run, so nothing carries over from
   // the run before. The array pointers must already be set, as submit() does.
   void drawRun(const dglBatch::Run& run)
   {
      if (run.texture)
      {
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, run.texture);
         // Modulating by white changes no texel, and a software rasteriser
         // shades a plain texture read faster than a product.
         const bool white = !run.cornerColors && run.blend.color == ColorF(1.0f, 1.0f, 1.0f, 1.0f);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, white ? GL_REPLACE : GL_MODULATE);
         glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      }
      else
      {
         glDisable(GL_TEXTURE_2D);
         glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      }
      if (run.blend.enabled)
      {
         glBlendFunc(GLenum(run.blend.srcFactor), GLenum(run.blend.dstFactor));
         glEnable(GL_BLEND);
      }
      else
         glDisable(GL_BLEND);
      // Runs with corner colours store their corners around the quad, as GL_QUADS needs; the
      // others store them in the index table's order. A run starting at quad 3 with 2 quads draws
      // vertices 12 to 19 here.
      if (run.cornerColors)
      {
         glEnableClientState(GL_COLOR_ARRAY);
         glDrawArrays(GL_QUADS, GLint(run.firstQuad * 4), GLsizei(run.quadCount * 4));
      }
      else
      {
         glDisableClientState(GL_COLOR_ARRAY);
         glColor4f(run.blend.color.red, run.blend.color.green, run.blend.color.blue, run.blend.color.alpha);
         // The table already holds absolute vertex numbers, so only the starting entry moves: a
         // run at quad 3 starts at entry 18, whose index is 12.
         glDrawElements(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_SHORT,
                        BatchQuadIndexTable.values + run.firstQuad * 6);
      }
   }
}

namespace dglBatch
{
   void setColor(Vertex& vertex, const ColorI& color)
   {
      vertex.color[0] = color.red;
      vertex.color[1] = color.green;
      vertex.color[2] = color.blue;
      vertex.color[3] = color.alpha;
   }

   // Both are needed: an open batch stops queuing after a flush until deferClipRect() sets
   // deferred again.
   bool queuing()
   {
      const Queue& q = queue();
      return q.depth && q.deferred;
   }

   Route route(F32 left, F32 top, F32 right, F32 bottom)
   {
      // This comes first because, when not queuing, GL may hold some other viewport than the clip
      // rectangle's, so nothing may be skipped on its account.
      if (!queuing())
         return Route::Immediate;
      const RectI& clip = dglGetClipRect();
      const F32 clipLeft = F32(clip.point.x), clipTop = F32(clip.point.y);
      const F32 clipRight = F32(clip.point.x + clip.extent.x), clipBottom = F32(clip.point.y + clip.extent.y);
      // A quad only touching the rectangle covers no pixel centre inside it.
      if (right <= clipLeft || left >= clipRight || bottom <= clipTop || top >= clipBottom || clip.extent.x <= 0 ||
          clip.extent.y <= 0)
         return Route::Skip;
      // Shared edges count as inside. With a clip from x = 100 to 200, a quad from 150 to 200 is
      // queued, one from 150 to 220 is immediate and one from 200 to 220 is skipped.
      if (left >= clipLeft && right <= clipRight && top >= clipTop && bottom <= clipBottom)
         return Route::Queue;
      return Route::Immediate;
   }

   // Cuts an upright rectangle to the clip rectangle and queues it, rewriting the caller's
   // corners. It returns false, with the corners untouched, for rotated or empty shapes or when
   // not queuing. The rectangle must overlap the clip, since that isn't tested here. Corner
   // colours aren't interpolated, so the four should be equal.
   bool queueCut(U32 texture, Vertex (&corners)[4])
   {
      Vertex& lowerLeft = corners[0];
      Vertex& lowerRight = corners[1];
      Vertex& upperRight = corners[2];
      Vertex& upperLeft = corners[3];
      if (!queuing() || lowerLeft.x != upperLeft.x || lowerRight.x != upperRight.x || lowerLeft.y != lowerRight.y ||
          upperLeft.y != upperRight.y || lowerLeft.x >= lowerRight.x || upperLeft.y >= lowerLeft.y)
         return false;
      // Texture coordinates change linearly along each side; the cut edges
      // take their values where they fall.
      const RectI& clip = dglGetClipRect();
      // Copied by value, because the corners are overwritten below while u and v still need the
      // uncut edges.
      const F32 x0 = upperLeft.x, x1 = lowerRight.x, y0 = upperLeft.y, y1 = lowerRight.y;
      const F32 uLeft = upperLeft.u, uRight = lowerRight.u, vTop = upperLeft.v, vBottom = lowerRight.v;
      const F32 left = x0 > F32(clip.point.x) ? x0 : F32(clip.point.x);
      const F32 right = x1 < F32(clip.point.x + clip.extent.x) ? x1 : F32(clip.point.x + clip.extent.x);
      const F32 top = y0 > F32(clip.point.y) ? y0 : F32(clip.point.y);
      const F32 bottom = y1 < F32(clip.point.y + clip.extent.y) ? y1 : F32(clip.point.y + clip.extent.y);
      // An uncut edge returns its own coordinate exactly, without rounding. For x from 0 to 100
      // and u from 0 to 1, a cut at x = 25 gives u = 0.25; mirrored coordinates work the same way.
      auto u = [&](F32 x) { return x == x0 ? uLeft : x == x1 ? uRight : uLeft + (uRight - uLeft) * (x - x0) / (x1 - x0); };
      auto v = [&](F32 y) { return y == y0 ? vTop : y == y1 ? vBottom : vTop + (vBottom - vTop) * (y - y0) / (y1 - y0); };
      lowerLeft.x = upperLeft.x = left;
      lowerRight.x = upperRight.x = right;
      upperLeft.y = upperRight.y = top;
      lowerLeft.y = lowerRight.y = bottom;
      lowerLeft.u = upperLeft.u = u(left);
      lowerRight.u = upperRight.u = u(right);
      upperLeft.v = upperRight.v = v(top);
      lowerLeft.v = lowerRight.v = v(bottom);
      addQuad(texture, corners, true);
      return true;
   }

   void flatRect(S32 left, S32 top, S32 right, S32 bottom, const ColorI& color)
   {
      // Corners may come in either order; after the swaps, right and bottom are exclusive edges.
      if (right < left)
         std::swap(left, right);
      if (bottom < top)
         std::swap(top, bottom);
      const bool inWindow = queuing();
      if (inWindow)
      {
         // Integer edges: cutting keeps exactly the pixels the clip viewport would.
         const RectI& clip = dglGetClipRect();
         left = left > clip.point.x ? left : clip.point.x;
         top = top > clip.point.y ? top : clip.point.y;
         right = right < clip.point.x + clip.extent.x ? right : clip.point.x + clip.extent.x;
         bottom = bottom < clip.point.y + clip.extent.y ? bottom : clip.point.y + clip.extent.y;
      }
      // Also catches rectangles wholly outside the clip: 10 to 20 cut by a clip starting at 30
      // becomes left 30, right 20.
      if (left >= right || top >= bottom)
         return;
      Vertex corners[4] = {{F32(left), F32(top), 0.0f, 0.0f, {}},
                           {F32(right), F32(top), 0.0f, 0.0f, {}},
                           {F32(right), F32(bottom), 0.0f, 0.0f, {}},
                           {F32(left), F32(bottom), 0.0f, 0.0f, {}}};
      for (Vertex& corner : corners)
         setColor(corner, color);
      // When not queuing, the quad still enters the queue, uncut, and is drawn through the GL
      // state found when the queue is sent.
      addQuad(0, corners, inWindow);
   }

   // Corners go around the quad. No texture handle is passed, so the caller must see that the
   // texture outlives the send.
   void addQuad(U32 texture, const Vertex* corners, bool inWindow)
   {
      Vertex* out = reserveQuad(inWindow, texture, nullptr, DglBlend(), true);
      for (U32 i = 0; i < 4; ++i)
         out[i] = corners[i];
   }

   void submit()
   {
      Queue& q = queue();
      if (!q.quadCount)
         return;
      // Only while dgl owns the clip state does it load a view; otherwise the matrices and
      // viewport are used as they stand.
      if (q.depth && q.deferred)
      {
         if (q.inWindow)
            loadWindow(q);
         else
            loadClip(q);
      }
      glDisable(GL_LIGHTING);
      glEnableClientState(GL_VERTEX_ARRAY);
      // The pointers cover the whole queue and are set once; each run picks its part by offset.
      glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &q.vertices[0].x);
      glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &q.vertices[0].u);
      glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), q.vertices[0].color);
      bool constantColor = false;
      for (U32 i = 0; i < q.runs.size(); i++)
      {
         drawRun(q.runs[i]);
         constantColor |= !q.runs[i].cornerColors;
         q.draws++;
      }
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_BLEND);
      glDisable(GL_TEXTURE_2D);
      // Runs of one colour leave it as GL's current colour, so white is put back after them.
      if (constantColor)
         glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
      q.runs.clear();
      q.quadCount = 0;
   }

   // Window-space quads can wait through a viewport or projection change, because submit() loads
   // their own view; the others depend on the current state.
   void submitUnqueued()
   {
      if (!queue().inWindow)
         submit();
   }

   void beginImmediate()
   {
      // Must precede loadClip(), since sending window-space quads may load the window view.
      submit();
      Queue& q = queue();
      if (q.depth && q.deferred)
         loadClip(q);
   }

   void loadClipRect(const RectI& clipRect)
   {
      S32 width = 0, height = 0;
      Platform::windowExtent(width, height);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      // For a 480-high window and a clip at (10, 20) of 100 x 50, x runs from 10 to 110, and the
      // translation moves y = 20 to the top and y = 70 to the bottom. The viewport's y is 480 - 20
      // - 50 = 410, as GL counts from below.
      glOrtho(clipRect.point.x, clipRect.point.x + clipRect.extent.x, clipRect.extent.y, 0, 0, 1);
      glTranslatef(0.0f, F32(-clipRect.point.y), 0.0f);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glViewport(clipRect.point.x, height - clipRect.point.y - clipRect.extent.y, clipRect.extent.x,
                 clipRect.extent.y);
   }

   // True tells the caller that loading can wait until a draw needs it; false means no batch is
   // open and the deferral was not made.
   bool deferClipRect()
   {
      Queue& q = queue();
      if (!q.depth)
         return false;
      q.deferred = true;
      return true;
   }

   void begin()
   {
      Queue& q = queue();
      if (q.depth++)
      {
         // A frame inside a frame (script repainting while drawing): what the
         // outer one queued goes first.
         flush();
         return;
      }
      Platform::windowExtent(q.windowWidth, q.windowHeight);
      // Queuing starts only once a clip rectangle is set within the batch, and the unknown view
      // forces the first load.
      q.deferred = false;
      q.view = View::Unknown;
   }

   void end()
   {
      Queue& q = queue();
      if (!q.depth)
         return;
      // Flushed while depth is still counted, because at depth 0 flush() would return before
      // loading the clip rectangle.
      flush();
      --q.depth;
   }

   void flush()
   {
      // Ahead of the depth test, so quads queued outside a batch are sent too.
      submit();
      Queue& q = queue();
      if (!q.depth)
         return;
      if (q.deferred)
         loadClip(q);
      q.deferred = false;
      // Code running after a flush may change the matrices or viewport, so the next load must not
      // be skipped.
      q.view = View::Unknown;
   }
}

void dglQueueQuad(const Point2F corners[4], const TextureHandle& texture, const Point2F& uvMin, const Point2F& uvMax,
                  const DglBlend& blend)
{
   const TextureObject* object = texture.getTextureObject();
   if (!object)
      return;
   // One colour per run, and never window space: window quads already queued are sent first.
   dglBatch::Vertex* out = reserveQuad(false, object->texGLName, &texture, blend, false);
   // In the order the triangles (v0, v1, v2) and (v2, v1, v3) take them;
   // their colour is the run's, so the corners' colour bytes stay unwritten.
   const auto corner = [](dglBatch::Vertex& vertex, const Point2F& point, F32 u, F32 v) {
      vertex.x = point.x;
      vertex.y = point.y;
      vertex.u = u;
      vertex.v = v;
   };
   corner(out[0], corners[0], uvMin.x, uvMin.y);
   // The second and fourth corners change places with the order around the quad: the triangles
   // become corners (0, 3, 1) and (1, 3, 2), which share the diagonal from 1 to 3.
   corner(out[1], corners[3], uvMin.x, uvMax.y);
   corner(out[2], corners[1], uvMax.x, uvMin.y);
   corner(out[3], corners[2], uvMax.x, uvMax.y);
}
