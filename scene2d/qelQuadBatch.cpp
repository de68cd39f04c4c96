// qelQuadBatch.cpp -- storing textured quads and drawing them run by run through vertex arrays.
#include "scene2d/qelQuadBatch.h"

#include "dgl/gl/glEntryPoints.h"

namespace
{
   /// Six indices per quad (two triangles), for every quad the store holds.
   struct QuadIndices
   {
      U16 values[qelQuadBatch::MaxQuads * 6];
      QuadIndices()
      {
         for (U32 k = 0; k < qelQuadBatch::MaxQuads; k++)
         {
            U16* q = values + k * 6;
            const U16 base = U16(k * 4);
            q[0] = base;
            q[1] = U16(base + 1);
            q[2] = U16(base + 2);
            q[3] = U16(base + 2);
            q[4] = U16(base + 1);
            q[5] = U16(base + 3);
         }
      }
   };
   const QuadIndices& quadIndices()
   {
      static const QuadIndices table;
      return table;
   }
}

qelQuadBatch::qelQuadBatch()
{
   quadIndices();
}

qelQuadBatch::~qelQuadBatch()
{
   Vector<qelQuadBatch*>& list = batchList();
   for (U32 i = 0; i < list.size(); i++)
      if (list[i] == this)
      {
         list.erase(i);
         break;
      }
}

Vector<qelQuadBatch*>& qelQuadBatch::batchList()
{
   static Vector<qelQuadBatch*> list;
   return list;
}

qelQuadBatch& qelQuadBatch::standard()
{
   static qelQuadBatch* batch = [] {
      qelQuadBatch* b = new qelQuadBatch;   // lives for the process: drawn until exit
      batchList().pushBack(b);
      return b;
   }();
   return *batch;
}

void qelQuadBatch::flushAll(bool reset)
{
   Vector<qelQuadBatch*>& list = batchList();
   for (U32 i = 0; i < list.size(); i++)
      list[i]->flush(reset);
}

void qelQuadBatch::addQuad(const Point2F corners[4], const TextureHandle& texture, const Point2F& uvMin,
                           const Point2F& uvMax, const qelQuadBlend& blend)
{
   if (!texture)
      return;
   if (mQuadCount == MaxQuads)
   {
      flush(true);
      // Hand the full store's triangles to GL now: a driver that draws on
      // threads of its own (llvmpipe) starts on them while this thread fills
      // the next store, instead of drawing the whole frame at the swap.
      glFlush();
   }
   // The index pattern draws (v0, v1, v2) and (v2, v1, v3): both turn the same way.
   Vertex* v = mVertices + mQuadCount * 4;
   v[0] = {corners[0].x, corners[0].y, uvMin.x, uvMin.y};
   v[1] = {corners[3].x, corners[3].y, uvMin.x, uvMax.y};
   v[2] = {corners[1].x, corners[1].y, uvMax.x, uvMin.y};
   v[3] = {corners[2].x, corners[2].y, uvMax.x, uvMax.y};
   if (!mRuns.empty() && mRuns.last().texture.getGLName() == texture.getGLName() && mRuns.last().blend == blend)
      mRuns.last().quadCount++;
   else
   {
      mRuns.increment();
      Run& run = mRuns.last();
      run.texture = texture;
      run.blend = blend;
      run.firstQuad = mQuadCount;
      run.quadCount = 1;
   }
   mQuadCount++;
}

void qelQuadBatch::flush(bool reset)
{
   if (mQuadCount == 0)
      return;
   glEnable(GL_TEXTURE_2D);
   glEnableClientState(GL_VERTEX_ARRAY);
   glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &mVertices[0].x);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &mVertices[0].u);
   for (U32 i = 0; i < mRuns.size(); i++)
   {
      const Run& run = mRuns[i];
      if (run.blend.enabled)
      {
         glEnable(GL_BLEND);
         glBlendFunc(GLenum(run.blend.srcFactor), GLenum(run.blend.dstFactor));
      }
      else
         glDisable(GL_BLEND);
      glColor4f(run.blend.colour.red, run.blend.colour.green, run.blend.colour.blue, run.blend.colour.alpha);
      glBindTexture(GL_TEXTURE_2D, run.texture.getGLName());
      // Modulating by white changes no texel, and a software rasteriser
      // shades a plain texture read faster than a product.
      const bool white = run.blend.colour == ColorF(1.0f, 1.0f, 1.0f, 1.0f);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, white ? GL_REPLACE : GL_MODULATE);
      glDrawElements(GL_TRIANGLES, GLsizei(run.quadCount * 6), GL_UNSIGNED_SHORT,
                     quadIndices().values + run.firstQuad * 6);
      mDrawCount++;
   }
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   if (reset)
   {
      mRuns.clear();
      mQuadCount = 0;
   }
}
