// shape3DDrawTest.cpp -- 3D shape objects drawn by a scene window under llvmpipe: filling their box, scale, the D3D switch, the state left behind, one golden picture.
//
// The golden picture lives in tests/scene2d/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_scene2d --gtest_filter='Shape3DDraw*'
// and look at it before committing.
#include "gui/sceneWindowFixture.h"

#include "dgl/goldenPicture.h"
#include "scene2d/shape3d/qelShape3D.h"
#include "shapes3d/shapeWriter.h"

#include <filesystem>
#include <fstream>

namespace
{
   class Shape3DDrawTest : public SceneWindowFixture
   {
   protected:
      void SetUp() override
      {
         SceneWindowFixture::SetUp();
         if (IsSkipped() || HasFatalFailure())
            return;
         // The quad of the fixture shape lies in its x-z plane; its checker
         // texture has red, green, blue and white quarters.
         std::filesystem::create_directories(path("shapes"));
         writeShape("shapes/quad.dts", shapeWriter::simpleShape());
         writePicture("shapes/checker.png", 8, [](S32 x, S32 y) {
            return y < 4 ? (x < 4 ? ColorI(255, 0, 0) : ColorI(0, 255, 0))
                         : (x < 4 ? ColorI(0, 0, 255) : ColorI(255, 255, 255));
         });
         ResourceManager::get()->addResPath(path("").c_str());
         Con::setVariable("$pref::Video::displayDevice", "OpenGL");
         // A quarter turn about x (z up in script axes) shows the quad's face.
         eval(("new qelShape3D(Square) { scenegraph = Scene; shape = \"" + path("shapes/quad.dts") + "\"; };"
               "Square.setArea(4, 4, 44, 44); Square.setShapeRotation(-90, 0, 0);"
               "new qelShape3D(Wide) { scenegraph = Scene; };"
               "Wide.copy(Square); Wide.setArea(52, 4, 92, 24);"
               "new qelShape3D(Small) { scenegraph = Scene; };"
               "Small.copy(Square); Small.setArea(52, 32, 92, 60); Small.setShapeScale(0.5);")
                 .c_str());
      }
      void writeShape(const char* name, const shapeWriter::ShapeModel& model)
      {
         const std::vector<U8> bytes = shapeWriter::writeShape(model);
         std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
      /// A square RGB picture of `size` pixels, coloured by `colourAt(x, y)`.
      template <class ColourAt>
      void writePicture(const char* name, S32 size, ColourAt colourAt)
      {
         GBitmap picture{U32(size), U32(size), false, GBitmap::RGB};
         for (S32 y = 0; y < size; y++)
            for (S32 x = 0; x < size; x++)
            {
               const ColorI c = colourAt(x, y);
               U8* p = picture.getAddress(x, y);
               p[0] = c.red;
               p[1] = c.green;
               p[2] = c.blue;
            }
         FileStream out;
         ASSERT_TRUE(out.open(path(name).c_str(), FileStream::Write));
         ASSERT_TRUE(picture.writePNG(out));
         out.close();
      }
      void TearDown() override
      {
         Con::setVariable("$pref::Video::displayDevice", "");
         SceneWindowFixture::TearDown();
      }
      glScene::Picture render()
      {
         drawWindow();
         return glScene::readBack();
      }
      /// A window's depth buffer is never cleared and may hold anything:
      /// here the nearest depth everywhere.
      glScene::Picture renderOverStaleDepth()
      {
         glClearDepth(0.0);
         glClear(GL_DEPTH_BUFFER_BIT);
         glClearDepth(1.0);
         return render();
      }

      static bool lit(const ColorI& c) { return glScene::rgb(c) != "0,0,0"; }

      static S32 litPixels(const glScene::Picture& picture)
      {
         S32 count = 0;
         for (S32 y = 0; y < Height; y++)
            for (S32 x = 0; x < Width; x++)
               count += lit(picture.at(x, y));
         return count;
      }

      /// The pixels a shape drew alone that are the same with something behind it.
      static S32 pixelsKept(const glScene::Picture& alone, const glScene::Picture& over)
      {
         S32 count = 0;
         for (S32 y = 0; y < Height; y++)
            for (S32 x = 0; x < Width; x++)
               count += lit(alone.at(x, y)) && glScene::rgb(over.at(x, y)) == glScene::rgb(alone.at(x, y));
         return count;
      }
   };
}

TEST_F(Shape3DDrawTest, ShapesFillTheirBoxesAndLeaveTheStateAsTheyFoundIt)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // A filled shape vector drawn after the shapes, over part of Square.
   eval("new qelShapeVector(Patch) { scenegraph = Scene; FillMode = true; FillColor = \"1 0 1\"; LineColor = \"1 0 1\";"
        "  Layer = 0; }; Patch.setArea(4, 48, 44, 60); Patch.setPolyPrimitive(4);"
        "Square.Layer = 1; Wide.Layer = 1; Small.Layer = 1;");
   const RectI viewport = dglGetViewport();
   const glScene::Picture picture = render();
   glScene::expectFlatState();
   EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
   EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
   EXPECT_EQ(dglGetViewport(), viewport);

   // The quarters of each shape, at their middles (the texture repeats, so
   // its edges blend with the opposite ones).
   struct Probe
   {
      S32 x, y;
      const char* colour;
   };
   const Probe probes[] = {
      { 14, 14, "255,0,0" }, { 34, 14, "0,255,0" }, { 14, 34, "0,0,255" }, { 34, 34, "255,255,255" },   // Square
      { 62, 9, "255,0,0" },  { 82, 9, "0,255,0" },  { 62, 19, "0,0,255" }, { 82, 19, "255,255,255" },   // Wide
      { 66, 42, "255,0,0" }, { 78, 50, "255,255,255" },                                                // Small
      { 20, 54, "255,0,255" },                                                                          // Patch
   };
   for (const Probe& p : probes)
      EXPECT_EQ(glScene::rgb(picture.at(p.x, p.y)), p.colour) << p.x << "," << p.y;
   // Square and Wide reach the corners of their boxes and no further; Small
   // keeps to the middle half of its box.
   const auto lit = [&](S32 x, S32 y) { return glScene::rgb(picture.at(x, y)) != "0,0,0"; };
   for (const Point2I& inside : { Point2I(4, 4), Point2I(43, 43), Point2I(52, 4), Point2I(91, 23), Point2I(62, 39) })
      EXPECT_TRUE(lit(inside.x, inside.y)) << inside.x << "," << inside.y;
   for (const Point2I& outside : { Point2I(3, 3), Point2I(44, 44), Point2I(51, 4), Point2I(92, 24), Point2I(56, 35) })
      EXPECT_FALSE(lit(outside.x, outside.y)) << outside.x << "," << outside.y;
   glScene::expectGoldenPicture(picture, RectI(0, 0, 96, 64), glScene::goldenFile("shape3D.png"));

   // The Direct3D device of old preference files draws no shapes.
   Con::setVariable("$pref::Video::displayDevice", "d3d");
   const glScene::Picture hidden = render();
   EXPECT_EQ(glScene::rgb(hidden.at(20, 20)), "0,0,0");
   EXPECT_EQ(glScene::rgb(hidden.at(20, 54)), "255,0,255");
}

// A shape on a nearer layer draws whole over a sprite or a scroller that
// fills the view behind it: exactly the pixels it draws alone, over stale
// depth, and after what is drawn behind left a colour the scene's alpha test
// turns away (a scroller faded out).
TEST_F(Shape3DDrawTest, ShapesDrawWholeOverSpritesAndScrollersBehind)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   addGridCells();
   std::filesystem::copy_file(std::string(OMBRASTEL_TEST_DATA) + "/imageMap/full.png", path("full.png"));
   ResourceManager::get()->addResPath(path("").c_str());
   // The fixture shape's sequence would turn it away as the ticks pass.
   eval(("Wide.delete(); Small.delete(); Square.Layer = 2; Square.setTimeScale(0);"
         "datablock qelImageMapDatablock(Whole) { imageName = \"" + path("full.png") + "\"; imageMode = FULL; };")
           .c_str());
   const glScene::Picture alone = renderOverStaleDepth();
   const S32 shapePixels = litPixels(alone);
   ASSERT_GT(shapePixels, 1000);

   struct Behind
   {
      const char* back;
      bool shows;   // the sprite or scroller itself is seen beside the shape
   };
   const Behind behind[] = {
      { "new qelStaticSprite(Back) { scenegraph = Scene; imageMap = Cells; frame = 5; Layer = 30; };", true },
      { "new qelScroller(Back) { scenegraph = Scene; imageMap = Whole; Layer = 30; };", true },
      { "new qelScroller(Back) { scenegraph = Scene; imageMap = Whole; Layer = 30; }; Back.setBlendColour(1, 1, 1, 0);",
        false },
   };
   for (const Behind& b : behind)
   {
      eval(b.back);
      eval("Back.setArea(0, 0, 96, 64);");
      scene->stepFixedTick();   // a scroller draws from its first tick on
      const glScene::Picture over = renderOverStaleDepth();
      EXPECT_EQ(pixelsKept(alone, over), shapePixels) << b.back;
      EXPECT_EQ(lit(over.at(70, 50)), b.shows) << b.back;
      eval("Back.delete();");
   }
}

// Shapes with depth, their faces lit and untextured, over a sprite under
// part of them: the faces sort by depth among themselves and draw whole on
// both sides of the sprite's edge.  "Crossed" holds two faces that cross
// along the middle of its box: the plain one nearer on the right, the green
// one nearer on the left; "Square" is the quad of the other tests tilted
// halfway through its sequence, one face from near to far.
TEST_F(Shape3DDrawTest, ShapesWithDepthDrawWholeOverASpriteUnderPartOfThem)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   addGridCells();
   shapeWriter::ShapeModel crossed = shapeWriter::simpleShape();
   shapeWriter::Mesh& faces = crossed.meshes[0];
   faces.verts = {{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, -1},    // z = x, material "plain" (no file)
                  {-1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, 1}};   // z = -x, material "green"
   faces.norms = {{-1, 0, 1}, {-1, 0, 1}, {-1, 0, 1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
   faces.tverts = {{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
   faces.prims = {{0, 6, 0}, {6, 6, 1}};
   faces.indices = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
   faces.vertsPerFrame = 8;
   faces.bounds[1] = -1;
   faces.bounds[4] = 1;
   crossed.radius = 1.8f;
   crossed.materials = {{"plain", 3}, {"green", 3}};
   crossed.sequences.clear();
   crossed.nodeRotations.clear();
   crossed.nodeTranslations.clear();
   writeShape("shapes/crossed.dts", crossed);
   writePicture("shapes/green.png", 4, [](S32, S32) { return ColorI(0, 255, 0); });
   ResourceManager::get()->addResPath(path("").c_str());
   eval(("Wide.delete(); Small.delete();"
         "new qelShape3D(Crossed) { scenegraph = Scene; shape = \"" + path("shapes/crossed.dts") + "\"; Layer = 2; };"
         "Crossed.setArea(24, 8, 72, 56);"
         "Square.Layer = 2; Square.setArea(24, 8, 72, 56); Square.setShapeRotation(30, 20, 0);"
         "Square.playAnimation(\"spin\", 0.5); Square.setTimeScale(0);")
           .c_str());

   for (const char* shape : { "Crossed", "Square" })
   {
      SCOPED_TRACE(shape);
      eval((std::string("Crossed.setVisible(false); Square.setVisible(false); ") + shape + ".setVisible(true);").c_str());
      const glScene::Picture alone = renderOverStaleDepth();
      const S32 shapePixels = litPixels(alone);
      EXPECT_GT(shapePixels, 300);
      eval("new qelStaticSprite(Back) { scenegraph = Scene; imageMap = Cells; frame = 5; Layer = 30; };"
           "Back.setArea(0, 0, 48, 64);");
      const glScene::Picture over = renderOverStaleDepth();
      EXPECT_EQ(pixelsKept(alone, over), shapePixels);
      EXPECT_TRUE(lit(over.at(10, 60)));   // the sprite, beside the shape
      EXPECT_FALSE(lit(over.at(90, 60)));
      eval("Back.delete();");
   }
   // The faces of Crossed meet at the middle of its box.
   eval("Square.setVisible(false); Crossed.setVisible(true);");
   const glScene::Picture crossing = render();
   for (const S32 y : { 16, 32, 48 })
   {
      EXPECT_EQ(glScene::rgb(crossing.at(36, y)), "0,255,0") << y;
      EXPECT_EQ(glScene::rgb(crossing.at(60, y)), "255,255,255") << y;
   }
}
