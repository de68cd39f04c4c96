// guiToolControlsRenderTest.cpp -- tool pieces that need a GL context: the image list's textures, the separator's line, the ruler's ticks.
#include "guiRenderSupport.h"

#include "gui/editor/guiImageList.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/editor/guiEditorRuler.h"
#include "gui/editor/guiSeparatorCtrl.h"

#include <cctype>

namespace
{
   class GuiToolControlsRenderTest : public guiRender::GuiRenderTest
   {
   protected:
      // Puts "return" in front of the text, which must therefore be a single expression ending in
      // a semicolon.
      static std::string run(const char* text) { return Con::evaluate((std::string("return ") + text).c_str(), false, "t.cs"); }
   };
}

TEST_F(GuiToolControlsRenderTest, ImageListIdsCountFromOneAfterClear)
{
   if (IsSkipped())
      return;
   std::filesystem::copy_file(std::string(OMBRASTEL_SOURCE_DIR) + "/tests/scene2d/data/imageMap/grid.png",
                              path("grid.png"));
   ResourceManager::get()->addResPath(path("").c_str());
   const std::string file = path("grid.png");
   eval("new GuiImageList(Images);");
   // Inserting the same file twice makes two entries with ids of their own; the list does not
   // merge them.
   const std::string insert = "Images.insert(\"" + file + "\");";
   EXPECT_EQ(run(insert.c_str()), "1");
   EXPECT_EQ(run(insert.c_str()), "2");
   EXPECT_EQ(run("Images.insert(\"nowhere.png\");"), "-1");
   EXPECT_EQ(run("Images.count();"), "2");
   EXPECT_EQ(run("Images.remove(1);"), "1");
   EXPECT_EQ(run("Images.count();"), "1");
   // A removed id answers with an empty name. The other entry keeps its id 2, as the lookup below
   // confirms.
   EXPECT_EQ(run("Images.getImage(1);"), "");
   std::string upper = file;
   // An upper-case path must still find the entry, so the lookup ignores case. The cast to U8
   // matters because toupper is undefined for negative char values.
   for (char& c : upper)
      c = char(std::toupper(U8(c)));
   EXPECT_EQ(run(("Images.getIndex(\"" + upper + "\");").c_str()), "2");
   EXPECT_EQ(run("Images.clear();"), "1");
   // Clearing starts the numbering again: the next id is 1, not 3.
   EXPECT_EQ(run(insert.c_str()), "1");
}

TEST_F(GuiToolControlsRenderTest, SeparatorsDrawAnEtchedLineInsideTheirMargins)
{
   if (IsSkipped())
      return;
   // The fill is pure blue while the border and highlight colours are red and green, so a pixel
   // that is not blue belongs to a drawn line.
   eval("new GuiControlProfile(SepProfile) { opaque = true; fillColor = \"0 0 255\"; borderColor = \"255 0 0\";"
        "   bevelColorHL = \"0 255 0\"; };"
        "new GuiControl(Screen) { Extent = \"640 480\"; profile = SepProfile;"
        "   new GuiSeparatorCtrl(Sep) { Position = \"10 10\"; profile = SepProfile; };"
        "   new GuiSeparatorCtrl(Hidden) { Position = \"40 10\"; profile = SepProfile; Invisible = true; };"
        "};");
   canvas->setContent(control("Screen"));
   const glScene::Picture picture = frame();
   // Default extent 12 x 35: a 2-pixel line at x + 6 from y + 2 to y + 33.
   const ColorI fill(0, 0, 255, 255);
   // Sep stands at x 10, so its line starts at x 16. x 14 lies beside it, and y 11 falls in the
   // margin above its start at y 12. The last point, x 46, is where the line of Hidden would be.
   EXPECT_FALSE(guiRender::sameRgb(picture.at(16, 20), fill));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(14, 20), fill));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(16, 11), fill));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(46, 20), fill));
}

TEST_F(GuiToolControlsRenderTest, RulerTicksFollowTheScrolledContent)
{
   if (IsSkipped())
      return;
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Scroll) { Position = \"0 100\"; Extent = \"200 200\"; hScrollBar = \"alwaysOn\";"
        "      new GuiControl(Content) { Extent = \"800 150\"; }; };"
        "   new GuiEditorRuler(Ruler) { Extent = \"200 12\"; refCtrl = \"Scroll\"; };"
        "};");
   canvas->setContent(control("Screen"));
   auto* scroll = static_cast<GuiScrollCtrl*>(control("Scroll"));
   scroll->scrollTo(35, 0);
   const S32 sx = scroll->getChildPosition().x;
   // Makes sure the content really moved; with no scrolling, a ruler that ignores the offset would
   // pass the checks below.
   ASSERT_LT(sx, -30);
   frame();
   const glScene::Picture picture = frame();
   const ColorI black(0, 0, 0, 255), white(255, 255, 255, 255);
   // Content x 100 gives a 9-pixel tick from y 1; content x 40 a 6-pixel one from y 4.
   EXPECT_TRUE(guiRender::sameRgb(picture.at(100 + sx, 1), black));
   // For the shorter tick y 3 is still background and y 4 is its first pixel. The next column is
   // white, so the tick is one pixel wide.
   EXPECT_TRUE(guiRender::sameRgb(picture.at(40 + sx, 3), white));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(40 + sx, 4), black));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(41 + sx, 8), white));
}
