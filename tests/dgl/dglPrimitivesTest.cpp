// dglPrimitivesTest.cpp -- vertex lists and the state calls under llvmpipe: drawn in order inside a batch, colour changes where they were set.
#include "glSceneSupport.h"

#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglVertexList.h"

using glScene::GLSceneTest;

namespace
{
   using namespace glScene;

   Rows corner(S32 w, S32 h)
   {
      return asText(readBack(), RectI(0, 0, w, h), Key);
   }

   /// The corners of the w x h rectangle at (x, y), clockwise from the top left.
   struct Box
   {
      Point2F corners[4];
      Box(F32 x, F32 y, F32 w, F32 h)
         : corners{Point2F(x, y), Point2F(x + w, y), Point2F(x + w, y + h), Point2F(x, y + h)}
      {
      }
   };
}

// Code above dgl draws through these calls in the middle of the canvas's
// batch without flushing it: each call sends what is queued first, so the
// queued fill lies under the quad and the clip rectangle's projection is loaded.
TEST_F(GLSceneTest, ListsAndStateCallsInsideABatchDrawAfterWhatIsQueued)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   dglBeginBatch();
   dglSetClipRect(RectI(0, 0, Width, Height));
   dglDrawRectFill(RectI(2, 1, 6, 4), Red);
   dglPushMatrix();
   dglTranslate(5.0f, 2.0f);
   dglSetColor(Green);
   const Box quad(0.0f, 0.0f, 5.0f, 3.0f);
   dglDrawPrimitive(DglPrimitive::Quads, quad.corners, 4);
   dglPopMatrix();
   dglSetClipRect(RectI(0, 0, Width, Height));
   dglDrawRectFill(RectI(9, 0, 2, 2), Blue);
   dglEndBatch();
   EXPECT_EQ(corner(12, 6), (Rows{".........BB.",
                                  "..RRRRRR.BB.",
                                  "..RRRGGGGG..",
                                  "..RRRGGGGG..",
                                  "..RRRGGGGG..",
                                  "............"}));
   expectFlatState();
}

// Vertices added before the first colour take the current colour; a colour
// set after the last vertex is current afterwards.
TEST_F(GLSceneTest, VertexListColoursApplyFromWhereTheyWereSet)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   dglSetColor(Red);
   DglVertexList list;
   const Box first(1.0f, 1.0f, 2.0f, 2.0f), second(4.0f, 1.0f, 2.0f, 2.0f);
   for (const Point2F& p : first.corners)
      list.add(p);
   list.setColor(ColorF(0.0f, 1.0f, 0.0f, 1.0f));
   for (const Point2F& p : second.corners)
      list.add(p);
   list.setColor(ColorF(0.0f, 0.0f, 1.0f, 1.0f));
   list.draw(DglPrimitive::Quads);
   const Box after(7.0f, 1.0f, 2.0f, 2.0f);
   dglDrawPrimitive(DglPrimitive::Quads, after.corners, 4);
   EXPECT_EQ(corner(10, 4), (Rows{"..........",
                                  ".RR.GG.BB.",
                                  ".RR.GG.BB.",
                                  ".........."}));
}
