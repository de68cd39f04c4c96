// guiCanvasBatchTest.cpp -- the canvas frame drawn as one batch: the pixels of drawing each control at once, in few GL draws.
#include "guiRenderSupport.h"

#include "gui/scene2d/qelSceneWindow.h"

#include <filesystem>
#include <functional>
#include <string>

namespace
{
   /// Every way GL is asked to draw, counted while it lives.
   struct DrawCounter
   {
      inline static U32 draws = 0;
      inline static decltype(GLEntry::called_glDrawArrays) drawArrays = nullptr;
      inline static decltype(GLEntry::called_glBegin) begin = nullptr;
      DrawCounter()
      {
         draws = 0;
         drawArrays = GLEntry::called_glDrawArrays;
         begin = GLEntry::called_glBegin;
         GLEntry::called_glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
            ++draws;
            drawArrays(mode, first, count);
         };
         GLEntry::called_glBegin = [](GLenum mode) {
            ++draws;
            begin(mode);
         };
      }
      ~DrawCounter()
      {
         GLEntry::called_glDrawArrays = drawArrays;
         GLEntry::called_glBegin = begin;
      }
   };

   class GuiCanvasBatchTest : public GuiRenderTest
   {
   protected:
      /// A screen of `count` controls made by `make(i)` (script for one control).
      void show(U32 count, const std::function<std::string(U32)>& make)
      {
         std::string script = "new GuiControl(Screen) { Extent = \"640 480\"; profile = PassProfile; ";
         for (U32 i = 0; i < count; ++i)
            script += make(i);
         eval((script + "};").c_str());
         canvas->setContent(control("Screen"));
         canvas->setCursorOn(false);
      }
      /// The batched frame and the controls drawn one by one must be the same picture.
      void expectFrameAsOneByOne()
      {
         glClear(GL_COLOR_BUFFER_BIT);
         const glScene::Picture batched = frame();
         const glScene::Picture oneByOne = controlByControl();
         S32 differing = 0;
         for (S32 y = 0; y < glScene::Height; ++y)
            for (S32 x = 0; x < glScene::Width; ++x)
               if (batched.at(x, y) != oneByOne.at(x, y) && ++differing <= 5)
                  ADD_FAILURE() << "pixel " << x << "," << y << ": batched " << glScene::rgb(batched.at(x, y))
                                << ", one by one " << glScene::rgb(oneByOne.at(x, y));
         EXPECT_EQ(0, differing);
      }
      /// The same controls drawn one by one, each at once, as before batching.
      glScene::Picture controlByControl()
      {
         glClear(GL_COLOR_BUFFER_BIT);
         const RectI window(0, 0, glScene::Width, glScene::Height);
         dglSetClipRect(window);
         control("Screen")->onRender(Point2I(0, 0), window);
         return glScene::readBack();
      }
   };
}

TEST_F(GuiCanvasBatchTest, AFrameOfLabelsAndFramedControlsIsTheSameInAFewDraws)
{
   if (IsSkipped())
      return;
   eval("new GuiControlProfile(Label) { fontType = \"DejaVu Sans\"; fontSize = 12; fontColor = \"250 250 200\"; };"
        "new GuiControlProfile(Framed) { opaque = true; fillColor = \"40 80 160 200\"; border = 1;"
        "   borderColor = \"255 255 255 180\"; };");
   // Labels whose glyphs stand out of their controls, then translucent framed
   // controls over some of them, overlapping each other and the screen's edge.
   show(240, [](U32 i) {
      char text[256];
      if (i < 120)
         std::snprintf(text, sizeof(text),
                       "new GuiTextCtrl() { profile = Label; position = \"%u %u\"; extent = \"45 13\"; "
                       "text = \"Label %u jy\"; };",
                       i % 12 * 53, i / 12 * 48, i);
      else
         std::snprintf(text, sizeof(text),
                       "new GuiControl() { profile = Framed; position = \"%d %u\"; extent = \"%u 17\"; };",
                       S32(i % 12 * 53) - 9, (i - 120) / 12 * 48 + 7, 30 + i % 7 * 9);
      return std::string(text);
   });
   frame();   // the glyphs' first use fills the font sheet

   {
      glClear(GL_COLOR_BUFFER_BIT);
      DrawCounter counter;
      frame();
      EXPECT_EQ(2u, DrawCounter::draws);   // the glyphs, then the fills and frames
   }
   expectFrameAsOneByOne();
}

TEST_F(GuiCanvasBatchTest, ASceneWindowAmongControlsDrawsThroughItsOwnProjection)
{
   if (IsSkipped())
      return;
   // The scene window sets its own projection and viewport with raw GL
   // between controls whose drawing is queued before and after it.
   std::filesystem::copy_file(std::string(OMBRASTEL_SOURCE_DIR) + "/tests/scene2d/data/imageMap/grid.png",
                              path("grid.png"));
   ResourceManager::get()->addResPath(path("").c_str());
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
   Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
   eval(("datablock qelImageMapDatablock(Cells) { imageName = \"" + path("grid.png") +
         "\"; cellWidth = 16; cellHeight = 16; filterMode = NONE; };"
         "new qelSceneGraph(Scene);"
         "new qelStaticSprite(Rock) { scenegraph = Scene; imageMap = Cells; frame = 5; };"
         "Rock.setArea(4, 4, 36, 36);"
         "new GuiControlProfile(Label) { fontType = \"DejaVu Sans\"; fontSize = 12; fontColor = \"250 250 200\"; };"
         "new GuiControlProfile(Framed) { opaque = true; fillColor = \"40 80 160 200\"; border = 1;"
         "   borderColor = \"255 255 255 180\"; };")
           .c_str());
   show(4, [](U32 i) {
      const char* controls[] = {
         "new GuiControl() { profile = Framed; position = \"20 20\"; extent = \"200 100\"; };",
         "new qelSceneWindow(Window) { position = \"40 30\"; extent = \"96 64\"; };",
         "new GuiTextCtrl() { profile = Label; position = \"30 40\"; extent = \"150 20\"; text = \"over the scene\"; };",
         "new GuiControl() { profile = Framed; position = \"100 50\"; extent = \"60 60\"; };"};
      return std::string(controls[i]);
   });
   eval("Window.setSceneGraph(Scene); Window.setCurrentCameraArea(0, 0, 96, 64);");
   frame();
   expectFrameAsOneByOne();
}
