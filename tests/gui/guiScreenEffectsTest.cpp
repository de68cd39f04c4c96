// guiScreenEffectsTest.cpp -- the effect canvas (capture, tinted redraw, tick timeline, single instance) and the vector field test control, on a real GL context.
#include "guiRenderSupport.h"

#include "gui/controls/guiVectorFieldCtrl.h"
#include "gui/shiny/guiEffectCanvas.h"
#include "platform/platformProcess.h"

#include <cmath>
#include <cstdlib>

namespace
{
   class GuiScreenEffectsTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped())
            return;
         setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
         eval("new GuiControlProfile(WhiteLook) { opaque = true; fillColor = \"255 255 255\"; modal = true; };"
              "new GuiControlProfile(RedLook) { opaque = true; fillColor = \"255 0 0\"; modal = true; };");
      }
      /// A white block of 100 x 100 at (20, 20) on a black screen.
      void makeScreen()
      {
         eval("new GuiControl(Screen) { Profile = PassProfile; Extent = \"640 480\";"
              "   new GuiControl() { Profile = WhiteLook; Position = \"20 20\"; Extent = \"100 100\"; }; };");
      }
   };
}

TEST_F(GuiScreenEffectsTest, EffectCanvasDrawsPlainlyUntilACaptureThenTintsForItsTicks)
{
   makeScreen();
   auto* effect = new GuiEffectCanvas;
   ASSERT_TRUE(effect->registerObjectWithName("EffectCanvas"));
   effect->setContent(control("Screen"));
   effect->renderFrame(false, false);
   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(50, 50)), "255,255,255") << "without a capture it is a plain canvas";
   EXPECT_FALSE(effect->isEffectActive());

   eval("EffectCanvas.startEffect();");
   effect->renderFrame(false, false);
   picture = glScene::readBack();
   EXPECT_TRUE(effect->isEffectActive());
   // The captured frame comes back through the field, whose texture
   // coordinates are nudged by 0.01: 1024 texels wide, the block moves about
   // 10 pixels to the left.
   EXPECT_GT(picture.at(15, 50).green, 200);
   EXPECT_LT(picture.at(114, 50).green, 60);
   EXPECT_GT(picture.at(50, 50).green, 200);
   EXPECT_EQ(glScene::rgb(picture.at(300, 300)), "0,0,0");

   for (S32 tick = 0; tick <= GuiEffectCanvas::EffectTicks; tick++)
      effect->stepFixedTick();
   EXPECT_TRUE(effect->isEffectActive()) << "101 ticks with a fresh capture on each";
   effect->stepFixedTick();
   EXPECT_FALSE(effect->isEffectActive());
   effect->renderFrame(false, false);
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(50, 50)), "255,255,255");

   // A new content restarts the count.
   eval("EffectCanvas.startEffect();");
   effect->renderFrame(false, false);
   effect->stepFixedTick();
   EXPECT_EQ(effect->getTickCount(), 1u);
   effect->setContent(control("Screen"));
   EXPECT_EQ(effect->getTickCount(), 0u);
   effect->deleteObject();
}

TEST_F(GuiScreenEffectsTest, ASecondRunningInstanceGetsFalseFromCreateEffectCanvas)
{
   ASSERT_TRUE(Platform::claimSingleInstance("CorvexTest"));
   EXPECT_EXIT(std::exit(std::string(Con::evaluate("return createEffectCanvas(\"second\");", false, nullptr)) == "0" ? 3 : 0),
               testing::ExitedWithCode(3), "");
   Platform::releaseSingleInstance();
}

TEST_F(GuiScreenEffectsTest, VectorFieldControlSwirlsWithItsSizeAndDrawsOnlyAGreenWash)
{
   std::filesystem::create_directories(folder / "common");
   ASSERT_TRUE(guiRender::writePieces(path("common/TestMap.png"), {Point2I(48, 40)}, {ColorI(9, 9, 9)}, true));
   ResourceManager::get()->addResPath(folder.c_str());
   // The test bitmap's name is relative to the game's folder.
   const std::filesystem::path previous = std::filesystem::current_path();
   std::filesystem::current_path(folder);
   eval("new GuiControl(Screen) { Profile = PassProfile; Extent = \"640 480\"; };"
        "new GuiVectorFieldCtrl(Field) { Profile = PassProfile; Position = \"10 10\"; Extent = \"60 60\";"
        "   new GuiControl() { Profile = RedLook; Position = \"0 0\"; Extent = \"60 60\"; }; };");
   std::filesystem::current_path(previous);
   auto* field = dynamic_cast<GuiVectorFieldCtrl*>(control("Field"));
   ASSERT_NE(field, nullptr);
   ASSERT_NE(field->getField(), nullptr);
   // Never resized: maxima 1 and no swirl.
   EXPECT_EQ(field->getField()->getMaxU(), 1.0f);
   EXPECT_EQ(field->getField()->getPoint(0, 0).x, field->getField()->getGridPoint(0, 0).x);

   field->resize(Point2I(10, 10), Point2I(80, 80));
   const VectorField* swirled = field->getField();
   EXPECT_FLOAT_EQ(swirled->getMaxU(), 48.0f / 64.0f);
   EXPECT_FLOAT_EQ(swirled->getMaxV(), 40.0f / 64.0f);
   // Every point turns about the middle of the texture by r pi / 64, r its
   // grid distance from the grid's centre: near the centre by less than pi / 64.
   const auto expected = [&](S32 i, S32 j) {
      const Point2F grid = swirled->getGridPoint(i, j);
      const F32 dx = F32(i) - 8.0f, dy = F32(j) - 10.5f;
      const F32 angle = std::sqrt(dx * dx + dy * dy) * F32(M_PI) / 64.0f;
      const F32 u = (grid.x - 0.5f) * std::cos(angle) - (grid.y - 0.5f) * std::sin(angle);
      const F32 v = u * std::sin(angle) + (grid.y - 0.5f) * std::cos(angle);
      return Point2F(u + 0.5f, v + 0.5f);
   };
   for (const Point2I& at : {Point2I(8, 10), Point2I(0, 0), Point2I(15, 20), Point2I(3, 17)})
   {
      EXPECT_NEAR(swirled->getPoint(at.x, at.y).x, expected(at.x, at.y).x, 1e-4f) << at.x << "," << at.y;
      EXPECT_NEAR(swirled->getPoint(at.x, at.y).y, expected(at.x, at.y).y, 1e-4f) << at.x << "," << at.y;
   }

   control("Screen")->addObject(field);
   canvas->setContent(control("Screen"));
   const glScene::Picture picture = frame();
   const ColorI inside = picture.at(40, 40);
   EXPECT_EQ(inside.red, 0) << "children are not drawn";
   EXPECT_GE(inside.green, 10);
   EXPECT_LE(inside.green, 16);
   EXPECT_EQ(glScene::rgb(picture.at(200, 200)), "0,0,0");
}
