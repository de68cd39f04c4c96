// sceneWindowRenderTest.cpp -- a scene window drawing its scene on a real GL context: layers, blending, the quad batch, debug overlays (golden picture), the banner.
//
// The golden picture lives in tests/gui/data/golden; rewrite it with
//    OMBRASTEL_UPDATE_GOLDEN=1 build-test/tests/test_gui --gtest_filter='SceneWindowRender*'
// and look at it before committing.
#include "sceneWindowFixture.h"

#include "dgl/dgl.h"
#include "dgl/goldenPicture.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   /// The least a drawable kind does: its world quad filled in its blend
   /// colour (after applyBlendState), or, with a texture, one quad through
   /// the shared quad batch; then the debug overlays.
   class PaintObject : public qelSceneObject
   {
   public:
      TextureHandle texture;

      void draw(const RectF& viewArea, const RectF& visibleArea) override
      {
         const Point2F* quad = getWorldQuad();
         if (texture)
         {
            dglQueueQuad(quad, texture, Point2F(0.0f, 0.0f), Point2F(1.0f, 1.0f));
         }
         else
         {
            applyBlendState();
            glBegin(GL_QUADS);
            for (U32 i = 0; i < 4; i++)
               glVertex2f(quad[i].x, quad[i].y);
            glEnd();
         }
         qelSceneObject::draw(viewArea, visibleArea);
      }
   };

   class SceneWindowRenderTest : public SceneWindowFixture
   {
   protected:
      /// A painted object over the corners given, in the layer given.
      PaintObject* paint(const char* name, F32 x0, F32 y0, F32 x1, F32 y1, S32 layer, const char* fields = "")
      {
         PaintObject* object = new PaintObject;
         EXPECT_TRUE(object->registerObjectWithName(name));
         object->setArea(Point2F(x0, y0), Point2F(x1, y1));
         object->setLayer(layer);
         scene->addToScene(object);
         eval((std::string(name) + "." + "setBlendColor(\"1 1 1 1\");" + fields).c_str());
         return object;
      }
      void render() { window->onRender(Point2I(0, 0), RectI(0, 0, Width, Height)); }
   };
}

TEST_F(SceneWindowRenderTest, LayersBatchesBlendingAndOverlays)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   paint("Back", 10, 10, 50, 40, 3, "Back.setBlendColor(0, 0, 1);");
   PaintObject* tiles = paint("Tiles", 30, 20, 60, 50, 2);
   {
      static const ColorI texels[4] = {glScene::Red, glScene::Green, glScene::White, glScene::Blue};
      GBitmap* bitmap = new GBitmap(2, 2, false, GBitmap::RGB);
      for (S32 i = 0; i < 4; i++)
      {
         U8* p = bitmap->getAddress(i % 2, i / 2);
         p[0] = texels[i].red;
         p[1] = texels[i].green;
         p[2] = texels[i].blue;
      }
      tiles->texture = TextureHandle("render_corners", bitmap);
      tiles->texture.setFilterNearest();
   }
   paint("Glass", 45, 30, 70, 55, 1, "Glass.setBlendColor(1, 0, 0, 0.5);");
   // In front: overlays only (the kind paints nothing visible with blending off and alpha 0).
   paint("Marked", 74, 8, 90, 24, 0,
         "Marked.setRotation(30); Marked.setBlendColor(0, 0, 0, 0); Marked.setDebugOn(1, 7);"
         "Marked.setSortPoint(0.5, -0.5); Marked.addLinkPoint(\"1 1\"); Marked.setDebugOn(2);");
   paint("Limited", 80, 40, 84, 44, 0,
         "Limited.setBlendColor(0, 0, 0, 0); Limited.setWorldLimit(NULL, \"76 36\", \"92 60\"); Limited.setDebugOn(4);");
   paint("Away", 500, 500, 510, 510, 0);   // out of view: never a potential render
   scene->stepFixedTick();
   render();
   glScene::expectFlatState();

   glScene::Picture picture = glScene::readBack();
   EXPECT_TRUE(guiRender::sameRgb(picture.at(15, 15), ColorI(0, 0, 255)));   // back layer only
   EXPECT_TRUE(guiRender::sameRgb(picture.at(32, 22), glScene::Red));        // the batched quad over it
   // The front layer's half-clear red glass goes over the batched quad's blue texel: the batch
   // was drawn after its own layer, before the next.
   const ColorI mixed = picture.at(57, 47);
   EXPECT_NEAR(mixed.red, 128, 2);
   EXPECT_EQ(mixed.green, 0);
   EXPECT_NEAR(mixed.blue, 128, 2);
   EXPECT_EQ(scene->getRenderStats().actualRenders, scene->getRenderStats().potentialRenders);
   EXPECT_EQ(scene->getRenderStats().potentialRenders, 5u);   // the five in view (the tile map hides itself each tick)
   glScene::expectGoldenPicture(glScene::goldenFile("sceneWindowLayers.png"), Width, Height);

   // The hidden object is left out of one render and is visible again afterwards.
   glClear(GL_COLOR_BUFFER_BIT);
   eval("Window.setDontRenderObject(Glass);");
   render();
   EXPECT_TRUE(guiRender::sameRgb(glScene::readBack().at(65, 52), ColorI(0, 0, 0)));
   EXPECT_TRUE(dynamic_cast<qelSceneObject*>(Sim::findObject("Glass"))->getVisible());
   // Layer masks leave layers out.
   glClear(GL_COLOR_BUFFER_BIT);
   eval("Window.setDontRenderObject(\"\"); Window.setRenderLayers(3, 40);");
   render();
   picture = glScene::readBack();
   EXPECT_TRUE(guiRender::sameRgb(picture.at(32, 22), ColorI(0, 0, 255)));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(65, 52), ColorI(0, 0, 0)));
}

TEST_F(SceneWindowRenderTest, BannerZoomAndEmptyWindows)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   paint("Box", 0, 0, 96, 64, 5);
   eval("Scene.DebugRendering = 1; Window.setDebugBanner(\"DejaVu Sans\", 8, \"1 1 1\", \"0 1 0 1\");");
   scene->stepFixedTick();
   render();
   glScene::expectFlatState();
   EXPECT_TRUE(guiRender::sameRgb(glScene::readBack().at(1, 1), glScene::Green));   // the banner over the scene

   // A zoom at or below zero draws a 1 x 1 view; a window of no size draws nothing; neither fails.
   for (const char* setup : {"Window.setCurrentCameraZoom(0);", "Window.setCurrentCameraZoom(-3);",
                             "Window.resize(0, 0, 0, 0);"})
   {
      eval(setup);
      render();
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << setup;
   }
   // Without a scene nothing is drawn, not even the children.
   glClear(GL_COLOR_BUFFER_BIT);
   eval("Window.resetSceneGraph();");
   render();
   EXPECT_TRUE(guiRender::sameRgb(glScene::readBack().at(1, 1), ColorI(0, 0, 0)));
}

TEST_F(SceneWindowRenderTest, LayerSortModesDecideWhichOverlapIsInFront)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   paint("Low", 10, 20, 40, 50, 4, "Low.setBlendColor(1, 0, 0);");    // added first, further down the screen
   paint("High", 20, 10, 50, 40, 4, "High.setBlendColor(0, 1, 0);");  // added later, further up
   scene->stepFixedTick();
   struct Case
   {
      S32 mode;
      ColorI front;
   } cases[] = {
      {qelSceneGraph::SortNormal, glScene::Green},          // later key in front
      {qelSceneGraph::SortYAxis, glScene::Red},             // larger y in front
      {qelSceneGraph::SortNegativeYAxis, glScene::Green},
      {qelSceneGraph::SortXAxis, glScene::Green},           // larger x in front
      {qelSceneGraph::SortNegativeXAxis, glScene::Red},
   };
   for (const Case& c : cases)
   {
      scene->setLayerSortMode(4, c.mode);
      glClear(GL_COLOR_BUFFER_BIT);
      render();
      EXPECT_TRUE(guiRender::sameRgb(glScene::readBack().at(30, 30), c.front)) << c.mode;
   }
}

TEST_F(SceneWindowRenderTest, ScriptThatTakesTheSceneAwayDuringTheDrawIsSurvived)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   eval("function SceneThief::onUpdateScene(%this) { $updates++; Window.resetSceneGraph(); Window.delete(); }"
        "new qelSceneGraph(Stolen) { class = \"SceneThief\"; };"
        "Window.setSceneGraph(Stolen); $updates = 0;");
   render();
   EXPECT_EQ(Con::getIntVariable("$updates"), 1);
   EXPECT_EQ(Sim::findObject("Window"), nullptr);
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneWindowRenderTest, MountAndCollisionOverlays)
{
   if (IsSkipped() || HasFatalFailure())
      return;
   // The scene's mask adds collision bounds to every object that collides; each object adds its own modes.
   paint("Hull", 12, 22, 36, 46, 2,
         "Hull.setBlendColor(0, 0, 0, 0); Hull.setCollisionActive(1, 0); Hull.setDebugOn(3);");
   paint("Turret", 40, 28, 48, 36, 1,
         "Turret.setBlendColor(0, 0, 0, 0); Turret.mount(Hull, \"1 -1\"); Turret.setDebugOn(3);");
   paint("Round", 60, 10, 84, 34, 1,
         "Round.setBlendColor(0, 0, 0, 0); Round.setCollisionActive(1, 1); Round.CollisionDetectionMode = CIRCLE;");
   eval("Scene.DebugRendering = 32;");
   scene->stepFixedTick();
   render();
   glScene::expectFlatState();
   glScene::expectGoldenPicture(glScene::goldenFile("sceneWindowMountAndCollision.png"), Width, Height);
}
