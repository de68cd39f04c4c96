// kindsDrawTest.cpp -- chunked sprites, scrollers, shape vectors and text objects drawn by a scene window (pixels and one golden picture).
//
// The golden picture lives in tests/scene2d/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_scene2d --gtest_filter='KindsDraw*'
// and look at it before committing.
#include "gui/sceneWindowFixture.h"

#include "dgl/goldenPicture.h"
#include "scene2d/chunked/qelChunkedSprite.h"

#include <filesystem>

namespace
{
   // Adds a chunked image datablock and an image map to the scene window fixture, with pictures
   // and font cache in its temporary folder.
   class KindsDrawTest : public SceneWindowFixture
   {
   protected:
      void SetUp() override
      {
         SceneWindowFixture::SetUp();
         // A skip or fatal failure in the base SetUp only returns from that function, so it has to
         // be checked here before anything uses the window or the managers.
         if (IsSkipped() || HasFatalFailure())
            return;
         // big.png: 600 x 300, red; full.png: an orange 256 x 128 FULL map.
         ASSERT_TRUE(guiRender::writePieces(path("big.png"), { Point2I(600, 300) }, { ColorI(255, 0, 0, 255) }, true));
         std::filesystem::copy_file(std::string(OMBRASTEL_TEST_DATA) + "/imageMap/full.png",
                                    path("full.png"));
         // Added only after both pictures are in the folder, and before the datablocks below load
         // them by path.
         ResourceManager::get()->addResPath(path("").c_str());
         Con::setVariable("$GUI::fontCacheDirectory", path("fonts").c_str());
         eval(("datablock qelChunkedImageDatablock(Big) { imageName = \"" + path("big.png") + "\"; };"
               "datablock qelImageMapDatablock(Sky) { imageName = \"" + path("full.png") + "\"; imageMode = FULL; };")
                 .c_str());
      }
      // Advances the scene by one fixed tick and then draws it, so a readBack() after this call
      // sees the scene as that tick left it.
      void render()
      {
         scene->stepFixedTick();
         drawWindow();
      }
   };
}

// The 600 x 300 picture is cut into chunks of at most 256 x 256. Across that gives 256 + 256 + 88,
// three chunks, and down it gives 256 + 44, two chunks.
TEST_F(KindsDrawTest, ChunkedImagesAreCutIntoChunksAndRefuseBadInput)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   qelChunkedImageDatablock* big = dynamic_cast<qelChunkedImageDatablock*>(Sim::findObject("Big"));
   ASSERT_NE(big, nullptr);
   const ChunkedTextureHandle texture = big->getChunkedTexture();
   EXPECT_EQ(texture.getTextureCountWidth(), 3);
   EXPECT_EQ(texture.getTextureCountHeight(), 2);
   // The last chunk both ways holds only the 88 x 44 remainder, in a texture rounded up to powers
   // of two, 128 x 64. Drawing has to stop at the used part, or the filler would show at the
   // picture's right and bottom edges.
   const TextureObject* corner = texture.getSubTexture(2, 1).getTextureObject();
   ASSERT_NE(corner, nullptr);
   EXPECT_EQ(corner->bitmapWidth, 88u);    // reaches u = 88 / 128
   EXPECT_EQ(corner->texWidth, 128u);
   EXPECT_EQ(corner->bitmapHeight, 44u);   // reaches v = 44 / 64
   EXPECT_EQ(corner->texHeight, 64u);

   eval("datablock qelChunkedImageDatablock(Missing) { imageName = \"nowhere.png\"; };"
        "new qelChunkedSprite(Picture) { scenegraph = Scene; };");
   EXPECT_TRUE(capture.saw("qelChunkedImageDatablock::calculateChunkedImage() - Failed to load Chunked-Image!: "
                           "imageName \"nowhere.png\" did not load"));
   qelChunkedSprite* picture = dynamic_cast<qelChunkedSprite*>(Sim::findObject("Picture"));
   ASSERT_NE(picture, nullptr);
   struct Case
   {
      const char* call;
      U32 across, down;
      const char* message;
   };
   // The cases run in order on one sprite, so the expected repeats carry over. A call with too few
   // values keeps the 4 and 5 set before it, 0 is raised to 1, and 99999999 is lowered to 1024. A
   // null message means that only the repeats are checked.
   const Case cases[] = {
      { "Picture.setRepeat(\"2 3\");", 2, 3, nullptr },
      { "Picture.setRepeat(4, 5);", 4, 5, nullptr },
      { "Picture.setRepeat(\"7\");", 4, 5, "qelChunkedSprite::setRepeat() - Invalid number of parameters!" },
      { "Picture.setRepeat(0, 4);", 1, 4, "qelChunkedSprite::setRepeat() - Repeats cannot be less than one!" },
      { "Picture.setRepeat(1, 99999999);", 1, 1024, "qelChunkedSprite::setRepeat() - Repeats cannot be more than 1024!" },
      { "Picture.setChunkedImage(Missing);", 1, 1024,
        "qelChunkedSprite::setChunkedImage() - qelChunkedImageDatablock Datablock is invalid! (Missing): no object "
        "has that name" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      eval(c.call);
      EXPECT_EQ(picture->getRepeatX(), c.across);
      EXPECT_EQ(picture->getRepeatY(), c.down);
      if (c.message)
      {
         EXPECT_TRUE(capture.saw(c.message));
      }
   }
   // The datablock whose picture failed to load was not kept under its name, so assigning it must
   // leave the sprite without an image.
   EXPECT_EQ(picture->getChunkedImage(), nullptr);
   // Without an image it draws nothing, and the block holds 0 and the repeats.
   render();
   EXPECT_EQ(glScene::rgb(glScene::readBack().at(1, 1)), "0,0,0");
}

// The four objects occupy separate quarters of the 96 x 64 window, so each pixel checked below can
// come from one kind only.
TEST_F(KindsDrawTest, EachKindDrawsInsideItsBox)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // Chunked sprite top left (repeated 2 x 1), filled shape top right,
   // scroller bottom left, text bottom right.
   eval("new qelChunkedSprite(Picture) { scenegraph = Scene; };"
        "Picture.setChunkedImage(Big); Picture.setRepeat(2, 1); Picture.setArea(4, 4, 44, 24);"
        "new qelShapeVector(Shape) { scenegraph = Scene; FillMode = true; FillColor = \"0 1 0\"; LineColor = \"1 1 1\"; };"
        "Shape.setArea(52, 4, 92, 24); Shape.setPolyPrimitive(3);"
        "new qelScroller(Back) { scenegraph = Scene; imageMap = Sky; };"
        "Back.setArea(4, 32, 44, 60); Back.setScroll(10, 0);"
        "new qelTextObject(Label) { scenegraph = Scene; font = \"DejaVu Sans\"; fontSizes = \"12 24\"; lineHeight = 20;"
        "  text = \"Ab\"; TextColor = \"1 1 0 1\"; };"
        "Label.setPosition(72, 46);");
   render();
   glScene::expectFlatState();
   glScene::Picture picture = glScene::readBack();
   EXPECT_EQ(glScene::rgb(picture.at(10, 10)), "255,0,0");    // the chunked image
   // The box spans x = 4 to 44, so each of the two repeats is 20 wide and x = 40 lies in the
   // second.
   EXPECT_EQ(glScene::rgb(picture.at(40, 20)), "255,0,0");    // its second repeat
   // Just outside the sprite's box, which starts at (4, 4).
   EXPECT_EQ(glScene::rgb(picture.at(2, 2)), "0,0,0");
   EXPECT_EQ(glScene::rgb(picture.at(70, 14)), "0,255,0");    // inside the triangle
   EXPECT_EQ(glScene::rgb(picture.at(20, 46)), "255,165,0");  // the scroller's orange
   // Counts yellowish pixels around the label instead of testing fixed ones, since glyph shapes
   // and smoothed edges can differ between font renderers. The scroller's orange (255, 165, 0)
   // would pass the same colour test, so the search has to start to the right of its box, which
   // ends at x = 44.
   S32 textPixels = 0;
   for (S32 y = 34; y < 60; y++)
      for (S32 x = 52; x < 94; x++)
         textPixels += picture.at(x, y).red > 128 && picture.at(x, y).green > 128 && picture.at(x, y).blue < 64;
   EXPECT_GT(textPixels, 10);
   // Compares the whole window last, after the single pixels above have shown which kind is wrong.
   // The tolerance is the one for pictures with text in them.
   glScene::expectGoldenPicture(picture, RectI(0, 0, 96, 64), glScene::goldenFile("objectKinds.png"),
                                glScene::TextGoldenTolerance);
}
