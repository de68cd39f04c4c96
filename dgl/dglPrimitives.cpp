// dglPrimitives.cpp -- vertex lists to GL, one glBegin .. glEnd each.
#include "dgl/dglPrimitives.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"

// Sends vertex lists to GL, flushing the batch first so that quads queued earlier are drawn before
// them. Lists of floating-point vertices share one immediate-mode loop, which takes a small
// callable for the colour or texture coordinate of each vertex; 16-bit lists go through a vertex
// array instead. No state is kept here: colour and line width stay in GL until something changes
// them.
static_assert(U32(DglPrimitive::Points) == GL_POINTS && U32(DglPrimitive::Lines) == GL_LINES &&
                 U32(DglPrimitive::LineLoop) == GL_LINE_LOOP && U32(DglPrimitive::LineStrip) == GL_LINE_STRIP &&
                 U32(DglPrimitive::Triangles) == GL_TRIANGLES &&
                 U32(DglPrimitive::TriangleStrip) == GL_TRIANGLE_STRIP &&
                 U32(DglPrimitive::TriangleFan) == GL_TRIANGLE_FAN && U32(DglPrimitive::Quads) == GL_QUADS &&
                 U32(DglPrimitive::QuadStrip) == GL_QUAD_STRIP && U32(DglPrimitive::Polygon) == GL_POLYGON,
              "primitive values are GL's modes");

void dglSetColor(const ColorF& color)
{
   dglFlush();
   glColor4f(color.red, color.green, color.blue, color.alpha);
}

void dglSetColor(const ColorI& color)
{
   dglFlush();
   glColor4ub(color.red, color.green, color.blue, color.alpha);
}

void dglSetLineWidth(F32 width)
{
   dglFlush();
   glLineWidth(width);
}

namespace
{
   // The overloads let sendList choose the GL call by point type; glVertex2f puts 2D points at z
   // 0.
   void sendVertex(const Point2F& p) { glVertex2f(p.x, p.y); }
   void sendVertex(const Point3F& p) { glVertex3f(p.x, p.y, p.z); }

   /// One glBegin .. glEnd of the vertices, each after what before(i) sends for it.
   template <class Vertex, class Before>
   void sendList(DglPrimitive type, const Vertex* vertices, U32 count, Before before)
   {
      // Must precede glBegin, since GL accepts little besides per-vertex data until glEnd.
      dglFlush();
      glBegin(GLenum(type));
      for (U32 i = 0; i < count; ++i)
      {
         // Goes before the vertex because glVertex takes the colour and texture coordinate current
         // at that moment.
         before(i);
         sendVertex(vertices[i]);
      }
      glEnd();
   }
}

void dglDrawPrimitive(DglPrimitive type, const Point2F* vertices, U32 count)
{
   sendList(type, vertices, count, [](U32) {});
}

void dglDrawPrimitive(DglPrimitive type, const Point3F* vertices, U32 count)
{
   sendList(type, vertices, count, [](U32) {});
}

void dglDrawPrimitive(DglPrimitive type, const S16* coordinates, U32 count)
{
   dglFlush();
   glEnableClientState(GL_VERTEX_ARRAY);
   // The stride is 4 bytes, one x, y pair, so a count of 3 reads 6 values. GL reads the caller's
   // array during glDrawArrays, so it need not outlive this call.
   glVertexPointer(2, GL_SHORT, 2 * sizeof(S16), coordinates);
   glDrawArrays(GLenum(type), 0, GLsizei(count));
   glDisableClientState(GL_VERTEX_ARRAY);
}

void dglDrawPrimitive(DglPrimitive type, const Point2F* vertices, const ColorF* colors, U32 count)
{
   // The colors array must hold at least count entries, as it is indexed in step with the
   // vertices.
   sendList(type, vertices, count, [colors](U32 i) {
      glColor4f(colors[i].red, colors[i].green, colors[i].blue, colors[i].alpha);
   });
}

void dglDrawPrimitive(DglPrimitive type, const Point2F* vertices, const Point2F* texCoords, U32 count)
{
   sendList(type, vertices, count, [texCoords](U32 i) { glTexCoord2f(texCoords[i].x, texCoords[i].y); });
}

void dglDrawPrimitive(DglPrimitive type, const Point3F* vertices, const Point2F* texCoords, U32 count)
{
   sendList(type, vertices, count, [texCoords](U32 i) { glTexCoord2f(texCoords[i].x, texCoords[i].y); });
}
