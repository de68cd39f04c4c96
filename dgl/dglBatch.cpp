// dglBatch.cpp -- batched dgl drawing: quads queued in window coordinates, cut to the clip rectangle, one draw per texture.
#include "dgl/dglBatch.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformWindow.h"

#include <utility>

namespace
{
   // Between dgl calls the queue holds only window-space quads, and only
   // while gDeferred: quads for the GL state as it stands are sent before
   // the call that added them returns.

   /// Quads the queue holds before it sends them on its own.
   constexpr U32 QueueQuads = 4096;

   dglBatch::Vertex gVertices[4 * QueueQuads];
   U32 gCount = 0;              ///< corners queued
   U32 gTexture = 0;            ///< GL name every queued quad is drawn with (0: untextured)
   bool gInWindow = false;      ///< the queue holds window-space quads (else quads for the GL state as it stands)

   /// Open dglBeginBatch calls.
   U32 gDepth = 0;
   /// While batching: dglSetClipRect was called and no dglFlush since, so
   /// the clip rectangle's viewport and projection are dgl's to load when
   /// they are needed (raw GL code has not touched them).
   bool gDeferred = false;

   /// What the GL viewport and projection hold while batching.
   enum class View
   {
      Unknown,   ///< raw GL code may have changed them
      Window,    ///< the whole window, window pixels (y down)
      Clip,      ///< the clip rectangle gLoadedClip
   };
   View gView = View::Unknown;
   RectI gLoadedClip;
   S32 gWindowWidth = 0;
   S32 gWindowHeight = 0;

   void loadWindow()
   {
      if (gView == View::Window)
         return;
      dglBatch::loadClipRect(RectI(0, 0, gWindowWidth, gWindowHeight));
      gView = View::Window;
   }

   void loadClip()
   {
      const RectI& clip = dglGetClipRect();
      if (gView == View::Clip && gLoadedClip == clip)
         return;
      dglBatch::loadClipRect(clip);
      gView = View::Clip;
      gLoadedClip = clip;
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

   bool queuing()
   {
      return gDepth && gDeferred;
   }

   Route route(F32 left, F32 top, F32 right, F32 bottom)
   {
      if (!queuing())
         return Route::Immediate;
      const RectI& clip = dglGetClipRect();
      const F32 clipLeft = F32(clip.point.x), clipTop = F32(clip.point.y);
      const F32 clipRight = F32(clip.point.x + clip.extent.x), clipBottom = F32(clip.point.y + clip.extent.y);
      // A quad only touching the rectangle covers no pixel centre inside it.
      if (right <= clipLeft || left >= clipRight || bottom <= clipTop || top >= clipBottom || clip.extent.x <= 0 ||
          clip.extent.y <= 0)
         return Route::Skip;
      if (left >= clipLeft && right <= clipRight && top >= clipTop && bottom <= clipBottom)
         return Route::Queue;
      return Route::Immediate;
   }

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
      const F32 x0 = upperLeft.x, x1 = lowerRight.x, y0 = upperLeft.y, y1 = lowerRight.y;
      const F32 uLeft = upperLeft.u, uRight = lowerRight.u, vTop = upperLeft.v, vBottom = lowerRight.v;
      const F32 left = x0 > F32(clip.point.x) ? x0 : F32(clip.point.x);
      const F32 right = x1 < F32(clip.point.x + clip.extent.x) ? x1 : F32(clip.point.x + clip.extent.x);
      const F32 top = y0 > F32(clip.point.y) ? y0 : F32(clip.point.y);
      const F32 bottom = y1 < F32(clip.point.y + clip.extent.y) ? y1 : F32(clip.point.y + clip.extent.y);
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
      if (left >= right || top >= bottom)
         return;
      Vertex corners[4] = {{F32(left), F32(top), 0.0f, 0.0f, {}},
                           {F32(right), F32(top), 0.0f, 0.0f, {}},
                           {F32(right), F32(bottom), 0.0f, 0.0f, {}},
                           {F32(left), F32(bottom), 0.0f, 0.0f, {}}};
      for (Vertex& corner : corners)
         setColor(corner, color);
      addQuad(0, corners, inWindow);
   }

   void addQuad(U32 texture, const Vertex* corners, bool inWindow)
   {
      if (gCount && (texture != gTexture || inWindow != gInWindow || gCount == 4 * QueueQuads))
         submit();
      gTexture = texture;
      gInWindow = inWindow;
      for (U32 i = 0; i < 4; ++i)
         gVertices[gCount++] = corners[i];
   }

   void submit()
   {
      if (!gCount)
         return;
      if (gDepth && gDeferred)
      {
         if (gInWindow)
            loadWindow();
         else
            loadClip();
      }
      glDisable(GL_LIGHTING);
      if (gTexture)
      {
         glEnable(GL_TEXTURE_2D);
         glBindTexture(GL_TEXTURE_2D, gTexture);
         glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
         glEnableClientState(GL_TEXTURE_COORD_ARRAY);
         glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &gVertices[0].u);
      }
      else
         glDisable(GL_TEXTURE_2D);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glEnable(GL_BLEND);
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &gVertices[0].x);
      glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), gVertices[0].color);
      glDrawArrays(GL_QUADS, 0, GLsizei(gCount));
      glDisableClientState(GL_VERTEX_ARRAY);
      glDisableClientState(GL_COLOR_ARRAY);
      if (gTexture)
         glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      glDisable(GL_BLEND);
      glDisable(GL_TEXTURE_2D);
      gCount = 0;
   }

   void submitUnqueued()
   {
      if (!gInWindow)
         submit();
   }

   void beginImmediate()
   {
      submit();
      if (gDepth && gDeferred)
         loadClip();
   }

   void loadClipRect(const RectI& clipRect)
   {
      S32 width = 0, height = 0;
      Platform::windowExtent(width, height);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(clipRect.point.x, clipRect.point.x + clipRect.extent.x, clipRect.extent.y, 0, 0, 1);
      glTranslatef(0.0f, F32(-clipRect.point.y), 0.0f);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glViewport(clipRect.point.x, height - clipRect.point.y - clipRect.extent.y, clipRect.extent.x,
                 clipRect.extent.y);
   }

   bool deferClipRect()
   {
      if (!gDepth)
         return false;
      gDeferred = true;
      return true;
   }

   void begin()
   {
      if (gDepth++)
      {
         // A frame inside a frame (script repainting while drawing): what the
         // outer one queued goes first.
         flush();
         return;
      }
      Platform::windowExtent(gWindowWidth, gWindowHeight);
      gDeferred = false;
      gView = View::Unknown;
   }

   void end()
   {
      if (!gDepth)
         return;
      flush();
      --gDepth;
   }

   void flush()
   {
      if (!gDepth)
         return;
      submit();
      if (gDeferred)
         loadClip();
      gDeferred = false;
      gView = View::Unknown;
   }
}
