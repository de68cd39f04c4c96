// sceneWindowScriptTest.cpp -- the scene window's script methods: argument shapes, results and refusals.
#include "guiTestSupport.h"

#include "gui/scene2d/qelSceneWindow.h"

namespace
{
   // Fixture that gives each test a fresh scene and a window showing it, reachable from script
   // under the global names Scene and Window.
   class SceneWindowScriptTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         // The position and extent are relied on below: 4 6 is the offset between window and
         // canvas points, and 200 x 150 has the same shape as a 100 x 75 camera, at two pixels to
         // the unit.
         eval("new qelSceneGraph(Scene);"
              "new qelSceneWindow(Window) { Position = \"4 6\"; Extent = \"200 150\"; };"
              "Window.setSceneGraph(Scene);");
      }
      // The text needs its own "return" for a value to come back. The value is a string, so the
      // tests compare printed forms, such as six decimals for points.
      static std::string call(const std::string& text) { return Con::evaluate(text.c_str(), false, "test.cs"); }
   };
}

TEST_F(SceneWindowScriptTest, CameraAreaShapes)
{
   // setup is a whole script statement, while query is a bare method name that the loop wraps in a
   // return. Corners may come in either order: "10 10 0 0" reads back as 0 0 10 10. A position
   // with a size is a centre: 1 2 with 30 x 40 spans 1 - 15 = -14 to 16 across and 2 - 20 = -18 to
   // 22 down.
   struct Case
   {
      const char* setup;
      const char* query;
      const char* expected;
   } cases[] = {
      {"Window.setCurrentCameraArea(\"10 10 0 0\");", "getCurrentCameraArea", "0.000000 0.000000 10.000000 10.000000"},
      {"Window.setCurrentCameraArea(\"0 0\", \"10 20\");", "getCurrentCameraSize", "10.000000 20.000000"},
      {"Window.setCurrentCameraArea(0, 0, 10, 20);", "getCurrentCameraPosition", "5.000000 10.000000"},
      {"Window.setCurrentCameraPosition(\"1 2\");", "getCurrentCameraSize", "100.000000 75.000000"},   // size kept
      {"Window.setCurrentCameraPosition(\"1 2 30 40\");", "getCurrentCameraArea", "-14.000000 -18.000000 16.000000 22.000000"},
      {"Window.setCurrentCameraPosition(\"1 2\", \"30 40\");", "getCurrentCameraSize", "30.000000 40.000000"},
      {"Window.setCurrentCameraPosition(1, 2);", "getCurrentCameraPosition", "1.000000 2.000000"},
      {"Window.setCurrentCameraPosition(1, 2, 30, 40);", "getCurrentCameraSize", "30.000000 40.000000"},
      // The target spans its corners inclusively: one unit more than the current area.
      {"Window.setTargetCameraArea(0, 0, 10, 10); Window.startCameraMove(0);", "getCurrentCameraSize",
       "11.000000 11.000000"},
      {"Window.setCurrentCameraZoom(2.5);", "getCurrentCameraZoom", "2.5"},
   };
   for (const Case& c : cases)
   {
      // Every row starts from a 100 x 75 view around the origin at zoom 1. The row that sets only
      // a position expects exactly that size back, so it would fail on the camera left by the row
      // before it.
      eval("Window.setCurrentCameraArea(-50, -37.5, 50, 37.5); Window.setCurrentCameraZoom(1);");
      eval(c.setup);
      EXPECT_EQ(call(std::string("return Window.") + c.query + "();"), c.expected) << c.setup;
   }
}

// The rows share one window with no reset between them, because the checks after the loop read the
// state that the refused calls leave behind.
TEST_F(SceneWindowScriptTest, BadShapesAreRefusedWithTheirMessages)
{
   struct Case
   {
      const char* call;
      const char* message;
   } cases[] = {
      {"Window.setCurrentCameraArea(1, 2, 3);", "qelSceneWindow::setCurrentCameraArea() - Invalid number of parameters!"},
      {"Window.setTargetCameraArea(\"1 2 3\");", "qelSceneWindow::setTargetCameraArea() - Invalid number of parameters!"},
      {"Window.setViewLimitOn(1, 2, 3);", "qelSceneWindow::setViewLimitOn() - Invalid number of parameters!"},
      {"Window.setCurrentCameraPosition(1, 2, 3);",
       "qelSceneWindow::setCurrentCameraPosition() - Invalid number of parameters!"},
      {"Window.setMousePosition(1);", "qelSceneWindow::setMousePosition() - Invalid number of parameters!"},
      {"Window.getWorldPoint(\"1 2\", 3);", "qelSceneWindow::getWorldPoint() - Invalid number of parameters!"},
      {"Window.getWindowPoint(1);", "qelSceneWindow::getWindowPoint() - Invalid number of parameters!"},
      {"Window.getCanvasPoint(1);", "qelSceneWindow::getCanvasPoint() - Invalid number of parameters!"},
      {"Window.getIsWindowPoint(1);", "qelSceneWindow::getIsWindowPoint() - Invalid number of parameters!"},
      {"Window.setRenderLayers(\"\");", "qelSceneWindow::setRenderLayers() - Invalid number of parameters!"},
      {"Window.setRenderLayers(3, 40);", "qelSceneWindow::setRenderLayers() - Invalid layer specified (40); skipped!"},
      {"Window.setRenderGroups(\"1 -2\");", "qelSceneWindow::setRenderGroups() - Invalid group specified (-2); skipped!"},
      {"Window.setObjectMouseEventLayerFilter(32);",
       "qelSceneWindow::setObjectMouseEventLayerFilter() - Invalid layer specified (32); skipped!"},
      {"Window.setObjectMouseEventGroupFilter(\"\");",
       "qelSceneWindow::setObjectMouseEventGroupFilter() - Invalid number of parameters!"},
      {"Window.mount(NoSuchThing);", "qelSceneWindow::mount() - Couldn't find/Invalid object 'NoSuchThing'."},
      {"new qelSceneObject(Ship) { scenegraph = Scene; }; Window.mount(Ship, \"1 2 3\");",
       "qelSceneWindow::mount() - Invalid number of parameters!"},
      {"Window.setSceneGraph(NoScene);", "qelSceneWindow::setSceneGraph() - Couldn't find object 'NoScene'."},
      {"Window.setDebugBanner(\"DejaVu Sans\", 8, \"1 1 1\", \"1 1\");",
       "qelSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at least three elements! (1 1)"},
      {"Window.setDebugBanner(\"DejaVu Sans\", 8, \"1 1\");",
       "qelSceneWindow::setDebugBanner() - Invalid debug text colour specified; Must be at least three elements! (1 1)"},
   };
   for (const Case& c : cases)
   {
      // Emptied for each row, so that a message can only come from the call under test.
      capture.clear();
      eval(c.call);
      EXPECT_TRUE(capture.saw(c.message)) << c.call;
   }
   // The mask has one bit per layer number: 1 << 3 is 8. A bad number is skipped without dropping
   // the good ones beside it.
   EXPECT_EQ(call("return Window.getRenderLayerMask();"), "8");   // layer 3 kept, 40 skipped
   // Likewise group 1 gives 1 << 1 = 2, and -2 adds nothing.
   EXPECT_EQ(call("return Window.getRenderGroupMask();"), "2");
   // A refused query hands the script an empty string, not a point.
   EXPECT_EQ(call("return Window.getWorldPoint(\"1 2\", 3);"), "");
   // Neither the unknown object nor the bad offset on a real one may leave the camera mounted.
   EXPECT_EQ(call("return Window.getIsCameraMounted();"), "0");
}

TEST_F(SceneWindowScriptTest, MountShapesAndCoordinates)
{
   // Mount offsets count in half sizes from the centre. With a half size of 5, "1 1" lands at 20 +
   // 5, 10 + 5 = 25 15, and 1, -1 at 25 5.
   eval("new qelSceneObject(Ship) { scenegraph = Scene; Position = \"20 10\"; Size = \"10 10\"; };");
   struct Case
   {
      const char* call;
      const char* position;
   } cases[] = {
      {"Window.mount(Ship);", "20.000000 10.000000"},
      {"Window.mount(Ship, \"1 1\");", "25.000000 15.000000"},
      {"Window.mount(Ship, 1, -1, 0);", "25.000000 5.000000"},
      {"Window.mount(Ship, \"0 0\", 5, false);", "0.000000 0.000000"},
   };
   for (const Case& c : cases)
   {
      // Back at the origin, so that the last row's 0 0 shows a camera that mounting did not move
      // at once, not a leftover of the row before.
      eval("Window.dismount(); Window.setCurrentCameraPosition(0, 0);");
      eval(c.call);
      // Checked apart from the position, since in the last row the position alone looks the same
      // as no mount at all.
      EXPECT_EQ(call("return Window.getIsCameraMounted();"), "1") << c.call;
      EXPECT_EQ(call("return Window.getCurrentCameraPosition();"), c.position) << c.call;
   }
   // The area 0 0 to 100 75 over 200 x 150 pixels makes window pixel 100 75 the world point 50
   // 37.5.
   eval("Window.dismount(); Window.setCurrentCameraArea(0, 0, 100, 75);");
   EXPECT_EQ(call("return Window.getWindowExtents();"), "4 6 200 150");
   EXPECT_EQ(call("return Window.getWorldPoint(100, 75);"), "50.000000 37.500000");
   // Canvas points add the window's position: 4 + 10 and 6 + 20.
   EXPECT_EQ(call("return Window.getCanvasPoint(\"10 20\");"), "14 26");
   // The point is in world units: 99.9 74.9 falls on pixel 199.8 149.8, just inside.
   EXPECT_EQ(call("return Window.getIsWindowPoint(\"99.9 74.9\");"), "1");
   EXPECT_EQ(call("return Window.getIsWindowPoint(100, 75);"), "0");   // right and bottom edges are outside
   EXPECT_EQ(call("return Window.getIsWindowPoint(-0.1, 0);"), "0");
   EXPECT_EQ(call("return Window.getSceneGraph();"), std::to_string(Sim::findObject("Scene")->getId()));
   // These take ready-made bit masks, layers first, not lists of numbers as setRenderLayers does.
   // The mouse filter gets a different pair, so reading back 5 6 also shows that it leaves the
   // render masks alone.
   eval("Window.setRenderMasks(5, 6); Window.setObjectMouseEventFilter(3, 4, true);");
   EXPECT_EQ(call("return Window.getRenderLayerMask() SPC Window.getRenderGroupMask();"), "5 6");
   // The setter reports success as 1, and the getter returns the object's id even though it was
   // set by name.
   EXPECT_EQ(call("return Window.setDontRenderObject(Ship) SPC Window.getDontRenderObject();"),
             "1 " + std::to_string(Sim::findObject("Ship")->getId()));
   EXPECT_EQ(call("return $EventModifier::ALT SPC $EventModifier::CTRL;"), "48 12");
}
