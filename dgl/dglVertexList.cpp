// dglVertexList.cpp -- a vertex list with its colour changes, to GL as one glBegin .. glEnd.
#include "dgl/dglVertexList.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"

// Records vertices and colour changes separately, then replays them interleaved in a single
// glBegin .. glEnd.
void DglVertexList::clear()
{
   mVertices.clear();
   mChanges.clear();
}

void DglVertexList::setColor(const ColorF& color)
{
   mChanges.push_back(ColorChange{U32(mVertices.size()), color});
}

void DglVertexList::add(const Point2F& vertex)
{
   mVertices.push_back(vertex);
}

void DglVertexList::draw(DglPrimitive type) const
{
   dglFlush();
   glBegin(GLenum(type));
   U32 change = 0;
   // Runs one step past the last vertex so that a trailing colour change is still applied.
   for (U32 i = 0; i <= mVertices.size(); ++i)
   {
      // For colour A, two vertices, colour B, the changes sit before 0 and 2, so B is sent at i =
      // 2.
      for (; change < mChanges.size() && mChanges[change].before == i; ++change)
      {
         const ColorF& c = mChanges[change].color;
         glColor4f(c.red, c.green, c.blue, c.alpha);
      }
      if (i < mVertices.size())
         glVertex2f(mVertices[i].x, mVertices[i].y);
   }
   glEnd();
}
