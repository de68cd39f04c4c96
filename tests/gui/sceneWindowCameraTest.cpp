// sceneWindowCameraTest.cpp -- the scene window's camera: views with zoom and limits, timed moves and undo, shake, mounting.
#include "guiTestSupport.h"

#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   /// A 200 x 150 window on a scene; its camera starts at (-50, -37.5, 100, 75).
   class SceneCameraTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         eval("new qelSceneGraph(Scene);"
              "new qelSceneWindow(Window) { Extent = \"200 150\"; };"
              "Window.setSceneGraph(Scene);");
         window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(window, nullptr);
         ASSERT_NE(scene, nullptr);
      }
      static std::string call(const char* text) { return Con::evaluate(text, false, "test.cs"); }
      void windowTicks(U32 n)
      {
         for (U32 i = 0; i < n; i++)
            window->stepFixedTick();
      }
      RectF view()
      {
         qelCameraView camera = window->getCurrentCamera();
         window->calculateCameraView(camera);
         return camera.viewArea;
      }
      static void expectRect(const RectF& r, F32 x, F32 y, F32 w, F32 h, const char* what)
      {
         EXPECT_NEAR(r.point.x, x, 1e-4f) << what;
         EXPECT_NEAR(r.point.y, y, 1e-4f) << what;
         EXPECT_NEAR(r.extent.x, w, 1e-4f) << what;
         EXPECT_NEAR(r.extent.y, h, 1e-4f) << what;
      }

      qelSceneWindow* window = nullptr;
      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SceneCameraTest, ViewFollowsZoomAndViewLimits)
{
   struct Case
   {
      const char* setup;
      F32 x, y, w, h;
   } cases[] = {
      {"Window.setCurrentCameraZoom(1);", -50, -37.5f, 100, 75},
      {"Window.setCurrentCameraZoom(2);", -25, -18.75f, 50, 37.5f},
      {"Window.setCurrentCameraZoom(0);", 0, 0, 1, 1},         // no size left: 1 x 1 at the shifted corner
      {"Window.setCurrentCameraZoom(-1);", 50, 37.5f, 1, 1},
      {"Window.setViewLimitOn(0, 0, 40, 40);", -30, -17.5f, 100, 75},   // narrower limit: centred on it
      {"Window.setViewLimitOn(\"-100 -100\", \"20 100\");", -80, -37.5f, 100, 75},   // shifted inside
      {"Window.setViewLimitOn(\"20 100 -100 -100\");", -80, -37.5f, 100, 75},        // corners in any order
   };
   for (const Case& c : cases)
   {
      eval("Window.setViewLimitOff(); Window.setCurrentCameraZoom(1);");
      eval(c.setup);
      expectRect(view(), c.x, c.y, c.w, c.h, c.setup);
   }
}

TEST_F(SceneCameraTest, ConversionsUseTheCameraAsItIsNow)
{
   EXPECT_EQ(call("Window.getWorldPoint(\"0 0\");"), "-50.000000 -37.500000");
   // No render in between: the conversion must not use the view of the last calculation.
   eval("Window.setCurrentCameraPosition(\"10 10 100 75\");");
   EXPECT_EQ(call("Window.getWorldPoint(0, 0);"), "-40.000000 -27.500000");
   EXPECT_EQ(call("Window.getWindowPoint(\"10 10\");"), "100.000000 75.000000");
   eval("Window.setCurrentCameraZoom(2);");
   EXPECT_EQ(call("Window.getWorldPoint(\"200 150\");"), "35.000000 28.750000");

   // A window of no size still converts to finite numbers.
   window->resize(Point2I(0, 0), Point2I(0, 0));
   const Point2F p = window->windowToScene(Point2F(1.0f, 1.0f));
   EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
   const Point2F q = window->sceneToWindow(Point2F(3.0f, 3.0f));
   EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(SceneCameraTest, LinearAndSigmoidMovesBlendAndComplete)
{
   eval("Window.setCameraInterpolationMode(linear);"
        "Window.setTargetCameraPosition(\"50 0\");"   // keeps the size
        "Window.startCameraMove(0.32);");
   EXPECT_TRUE(window->isCameraMoving());
   windowTicks(1);
   EXPECT_NEAR(window->getCameraPosition().x, 0.0f, 1e-4f);   // the first tick renders the start
   windowTicks(5);   // render time 0.16: half way
   EXPECT_NEAR(window->getCameraPosition().x, 25.0f, 1e-3f);
   window->blendBetweenTicks(0.5f);   // half a tick further
   EXPECT_NEAR(window->getCameraPosition().x, 27.5f, 1e-3f);
   windowTicks(6);
   EXPECT_FALSE(window->isCameraMoving());
   EXPECT_EQ(window->getCameraPosition(), Point2F(50.0f, 0.0f));
   EXPECT_EQ(window->getUndoDepth(), 1u);

   eval("Window.setCameraInterpolationMode(SIGMOID);"
        "Window.setTargetCameraPosition(\"150 0\");"
        "Window.startCameraMove(0.32);");
   windowTicks(3);   // t = 0.2: the steep curve has hardly left the start
   EXPECT_LT(window->getCameraPosition().x, 50.1f);
   windowTicks(3);   // t = 0.5: exactly half way
   EXPECT_NEAR(window->getCameraPosition().x, 100.0f, 1e-3f);
   window->stopCameraMove();
   EXPECT_FALSE(window->isCameraMoving());
   EXPECT_EQ(window->getTargetCamera().area.point, window->getCurrentCamera().area.point);   // stays where it is
}

TEST_F(SceneCameraTest, UndoStackAndImmediateMoves)
{
   // A move with no time completes at once, and so does one with a negative time (which would never finish).
   for (const char* time : {"0", "-1"})
   {
      eval("Window.setCurrentCameraPosition(\"0 0 100 75\");");
      eval((std::string("Window.setTargetCameraPosition(\"20 0\"); Window.startCameraMove(") + time + ");").c_str());
      EXPECT_FALSE(window->isCameraMoving()) << time;
      EXPECT_EQ(window->getCameraPosition(), Point2F(20.0f, 0.0f)) << time;
   }
   EXPECT_EQ(window->getUndoDepth(), 2u);
   eval("Window.undoCameraMove(0);");
   EXPECT_EQ(window->getCameraPosition(), Point2F(0.0f, 0.0f));   // the camera as it was before the move
   EXPECT_EQ(window->getUndoDepth(), 1u);

   // A move to where the camera is does not start and pushes nothing.
   eval("Window.startCameraMove(1);");
   EXPECT_FALSE(window->isCameraMoving());
   EXPECT_EQ(window->getUndoDepth(), 1u);

   for (S32 i = 1; i <= 70; i++)
   {
      window->setTargetCameraPosition(F32(i), 0.0f, 100.0f, 75.0f);
      window->startCameraMove(0.0f);
   }
   EXPECT_EQ(window->getUndoDepth(), U32(qelSceneWindow::MaxUndoDepth));
   window->undoCameraMove(0.0f);
   EXPECT_EQ(window->getCameraPosition(), Point2F(69.0f, 0.0f));
}

TEST_F(SceneCameraTest, ShakeDecaysAndStops)
{
   window->startCameraShake(4.0f, 2.0f);
   EXPECT_TRUE(window->isCameraShaking());
   windowTicks(1);
   EXPECT_NEAR(window->getShakeMagnitude(), 4.0f - 2.0f * 0.032f, 1e-5f);
   windowTicks(61);   // 1.984 s
   EXPECT_TRUE(window->isCameraShaking());
   windowTicks(1);
   EXPECT_FALSE(window->isCameraShaking());
   EXPECT_EQ(window->getShakeOffset(), Point2F(0.0f, 0.0f));
   window->startCameraShake(0.0f, 0.0f);
   EXPECT_FALSE(window->isCameraShaking());
}

TEST_F(SceneCameraTest, MountedCameraFollowsOnEveryTickAndRefusesAreaCommands)
{
   eval("new qelSceneObject(Ship) { scenegraph = Scene; Position = \"10 5\"; Size = \"4 4\"; LinearVelocity = \"10 0\"; };"
        "Window.mount(Ship);");
   EXPECT_TRUE(window->isCameraMounted());
   EXPECT_EQ(window->getCameraPosition(), Point2F(10.0f, 5.0f));   // sent to the mount at once

   // Ticks that land exactly on boundaries get no blend: the camera still follows.
   scene->stepFixedTick();
   EXPECT_NEAR(window->getCameraPosition().x, 10.32f, 1e-4f);
   scene->stepFixedTick();
   EXPECT_NEAR(window->getCameraPosition().x, 10.64f, 1e-4f);

   struct Refusal
   {
      const char* call;
      const char* message;
   } refusals[] = {
      {"Window.setCurrentCameraArea(0, 0, 10, 10);",
       "qelSceneWindow::setCurrentCameraArea - Cannot use this command when camera is mounted!"},
      {"Window.setCurrentCameraPosition(0, 0);",
       "qelSceneWindow::setCurrentCameraPosition - Cannot use this command when camera is mounted!"},
      {"Window.setTargetCameraArea(0, 0, 10, 10);",
       "qelSceneWindow::setTargetCameraArea - Cannot use this command when camera is mounted!"},
      {"Window.setTargetCameraPosition(0, 0);",
       "qelSceneWindow::setTargetCameraPosition - Cannot use this command when camera is mounted!"},
      {"Window.undoCameraMove(0);",
       "qelSceneWindow::undoCameraMove - Cannot use this command when camera is mounted!"},
   };
   for (const Refusal& r : refusals)
   {
      capture.clear();
      const Point2F before = window->getCameraPosition();
      eval(r.call);
      EXPECT_TRUE(capture.saw(r.message)) << r.call;
      EXPECT_EQ(window->getCameraPosition(), before) << r.call;
   }
   // Zoom stays allowed.
   eval("Window.setCurrentCameraZoom(2);");
   EXPECT_FLOAT_EQ(window->getCurrentCamera().zoom, 2.0f);

   // Leaving the scene takes the camera off the object.
   eval("Ship.removeFromScene();");
   EXPECT_FALSE(window->isCameraMounted());
   EXPECT_EQ(dynamic_cast<qelSceneObject*>(Sim::findObject("Ship"))->getLinkPoints().size(), 0u);
}

TEST_F(SceneCameraTest, MountForceAndSendToMount)
{
   eval("new qelSceneObject(Buoy) { scenegraph = Scene; Position = \"100 0\"; Size = \"4 4\"; };"
        "Window.setCurrentCameraPosition(\"0 0\");"
        "Window.mount(Buoy, \"0 0\", 10, false);");
   EXPECT_EQ(window->getCameraPosition(), Point2F(0.0f, 0.0f));   // stays until the object's step pulls it
   scene->stepFixedTick();
   EXPECT_NEAR(window->getCameraPosition().x, 32.0f, 1e-3f);   // 32 % of the distance per tick
   scene->stepFixedTick();
   EXPECT_NEAR(window->getCameraPosition().x, 32.0f + 0.32f * 68.0f, 1e-3f);
   window->blendBetweenTicks(0.5f);   // half way back to the tick before
   EXPECT_NEAR(window->getCameraPosition().x, (32.0f + 53.76f) * 0.5f, 1e-3f);

   // Deleting the window releases the object's link point and its camera.
   eval("Window.delete();");
   qelSceneObject* buoy = dynamic_cast<qelSceneObject*>(Sim::findObject("Buoy"));
   EXPECT_EQ(buoy->getCameraWindow(), nullptr);
   EXPECT_EQ(buoy->getLinkPoints().size(), 0u);
   scene->stepFixedTick();
}

TEST_F(SceneCameraTest, DeletingTheSceneDetachesItsWindows)
{
   eval("new qelSceneObject(Ship) { scenegraph = Scene; };  Window.mount(Ship); Scene.delete();");
   EXPECT_EQ(window->getSceneGraph(), nullptr);
   EXPECT_FALSE(window->isCameraMounted());
   EXPECT_EQ(call("Window.getSceneGraph();"), "");
}
