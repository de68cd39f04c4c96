// guiStackCtrlTest.cpp -- the stack control: where children land and how the stack sizes itself.
#include "guiTestSupport.h"

#include "gui/controls/guiStackCtrl.h"

namespace
{
   class GuiStackTest : public GuiTest
   {
   protected:
      GuiStackControl* stack(const char* fields, const char* children)
      {
         std::string text = std::string("new GuiControl(Screen) { Extent = \"640 480\"; new GuiStackControl(Stack) { ") +
                            fields + children + "}; };";
         eval(text.c_str());
         canvas->setContent(control("Screen"));
         return static_cast<GuiStackControl*>(control("Stack"));
      }
      static RectI bounds(const char* name) { return control(name)->getBounds(); }
   };
}

TEST_F(GuiStackTest, VerticalStackPlacesVisibleChildrenAndFitsItsHeight)
{
   GuiStackControl* s = stack("Extent = \"100 300\"; Padding = 5;",
                              "new GuiControl(A) { Extent = \"10 20\"; };"
                              "new GuiControl(Hidden) { Position = \"7 7\"; Extent = \"10 50\"; Visible = false; };"
                              "new GuiControl(B) { Extent = \"10 30\"; };"
                              "new GuiControl(C) { Extent = \"10 40\"; };");
   EXPECT_EQ(bounds("A"), RectI(0, 0, 100, 20));
   EXPECT_EQ(bounds("B"), RectI(0, 25, 100, 30));
   EXPECT_EQ(bounds("C"), RectI(0, 60, 100, 40));
   EXPECT_EQ(bounds("Hidden"), RectI(7, 7, 10, 50));
   EXPECT_EQ(s->getExtent(), Point2I(100, 105));

   // A child that resizes itself lays the stack out again.
   control("A")->setExtent(Point2I(100, 40));
   EXPECT_EQ(bounds("C").point.y, 80);
   EXPECT_EQ(s->getExtent().y, 125);

   // Shrinking children shrink the stack, but not below MinExtent.
   control("B")->deleteObject();
   control("C")->deleteObject();
   control("A")->setExtent(Point2I(100, 2));
   EXPECT_EQ(s->getExtent().y, 24);
}

TEST_F(GuiStackTest, HorizontalStackGrowsButNeverShrinks)
{
   GuiStackControl* s = stack("StackingType = \"Horizontal\"; Extent = \"50 60\"; Padding = 2;",
                              "new GuiControl(A) { Extent = \"30 10\"; };"
                              "new GuiControl(B) { Extent = \"40 10\"; };");
   EXPECT_EQ(bounds("A"), RectI(0, 0, 30, 60));
   EXPECT_EQ(bounds("B"), RectI(32, 0, 40, 60));
   EXPECT_EQ(s->getExtent(), Point2I(74, 60));
   control("B")->deleteObject();
   EXPECT_EQ(s->getExtent(), Point2I(74, 60));
}

TEST_F(GuiStackTest, DynamicFrozenAndBottomToTop)
{
   // Wider than tall: a dynamic stack lays out horizontally.
   GuiStackControl* s = stack("StackingType = \"Dynamic\"; Extent = \"200 50\";",
                              "new GuiControl(A) { Extent = \"30 10\"; };"
                              "new GuiControl(B) { Extent = \"40 10\"; };");
   EXPECT_EQ(bounds("B"), RectI(30, 0, 40, 50));

   // Frozen: nothing moves until the stack is thawed and updated.
   s->freeze(true);
   control("A")->setExtent(Point2I(60, 50));
   EXPECT_EQ(bounds("B").point.x, 30);
   s->freeze(false);
   eval("Stack.updateStack();");
   EXPECT_EQ(bounds("B").point.x, 60);

   // Bottom to top: the first child at the bottom, the others above it, no overlap.
   eval("Stack.StackingType = \"Vertical\"; Stack.VertStacking = \"Bottom to Top\"; Stack.Padding = 4;");
   s->resize(Point2I(0, 0), Point2I(100, 200));
   EXPECT_EQ(bounds("A"), RectI(0, 54, 100, 50));
   EXPECT_EQ(bounds("B"), RectI(0, 0, 100, 50));
}
