// sceneWindowMouseTest.cpp -- mouse events through the canvas into a scene window: window and object callbacks, enter and leave, locked objects, attached controls.
#include "guiTestSupport.h"

#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   /// A scene window as the canvas's content; every mouse callback of the
   /// window and of scene objects appends "<who> <callback>;" to $log.
   class SceneMouseTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         eval("new qelSceneGraph(Scene);"
              "new qelSceneWindow(Window);"
              "Window.setSceneGraph(Scene);"
              "new qelSceneObject(A) { scenegraph = Scene; Position = \"-10 0\"; Size = \"4 4\"; UseMouseEvents = 1; };"
              "new qelSceneObject(B) { scenegraph = Scene; Position = \"10 0\"; Size = \"4 4\"; UseMouseEvents = 1; };"
              "new qelSceneObject(Deaf) { scenegraph = Scene; Position = \"0 10\"; Size = \"4 4\"; };"
              "$log = \"\";");
         for (const char* name : {"onMouseEnter", "onMouseLeave", "onMouseMove", "onMouseDown", "onMouseUp"})
         {
            std::string text = std::string("function qelSceneObject::") + name +
                               "(%this, %modifiers, %point, %clicks) { $log = $log @ %this.getName() @ \" " + name +
                               ";\"; }";
            eval(text.c_str());
         }
         window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(window, nullptr);
         canvas->setContent(window);
         window->resize(Point2I(0, 0), Point2I(640, 480));   // 0.15625 world units per pixel
         log();   // script functions outlive a test: what the set-up called is not the test's
      }
      /// The mouse to a world point.
      void moveTo(F32 x, F32 y)
      {
         const Point2F local = window->sceneToWindow(Point2F(x, y));
         const Point2I global = window->localToGlobal(Point2I(S32(local.x), S32(local.y)));
         mouseMove(global.x, global.y);
      }
      std::string log()
      {
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
      qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }

      qelSceneWindow* window = nullptr;
      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SceneMouseTest, WindowCallbacksCarryModifiersWorldPointAndClicks)
{
   eval("function Window::onMouseDown(%this, %modifiers, %point, %clicks)"
        "{ $log = $log @ \"down \" @ %modifiers @ \"|\" @ %point @ \"|\" @ %clicks @ \";\"; }");
   moveTo(10, 0);
   log();
   click();
   EXPECT_EQ(log(), "down 0|10.000000 0.000000|1;");   // object events are off by default

   // Without a scene the point stays in window pixels.
   eval("Window.resetSceneGraph();");
   const Point2I corner = window->localToGlobal(Point2I(5, 7));
   mouseMove(corner.x, corner.y);
   click();
   EXPECT_EQ(log(), "down 0|5.000000 7.000000|1;");
}

TEST_F(SceneMouseTest, CursorPositionInWorldUnits)
{
   eval("Window.setMousePosition(\"10 5\");");
   EXPECT_EQ(std::string(Con::evaluate("return Window.getMousePosition();", false, "test.cs")), "10.000000 5.000000");
   eval("function Window::onExtentChange(%this, %bounds) { $log = %bounds; }"
        "Window.resize(1, 2, 320, 240);");
   EXPECT_EQ(log(), "1 2 320 240");
   // The same cursor (384, 272) over a smaller window at (1, 2): the world point follows the new view.
   EXPECT_EQ(std::string(Con::evaluate("return Window.getMousePosition();", false, "test.cs")), "69.687500 46.875000");
   capture.clear();
   eval("Window.resetSceneGraph(); Window.setMousePosition(0, 0);");
   EXPECT_TRUE(capture.saw("qelSceneWindow::setMousePosition() - No scene attached to window!"));
}

TEST_F(SceneMouseTest, ObjectsHearLeaveBeforeEnterBeforeTheEvent)
{
   eval("Window.setUseWindowMouseEvents(false); Window.setUseObjectMouseEvents(true);");
   moveTo(-10, 0);
   EXPECT_EQ(log(), "A onMouseEnter;A onMouseMove;");
   moveTo(-9, 0);
   EXPECT_EQ(log(), "A onMouseMove;");
   moveTo(10, 0);
   EXPECT_EQ(log(), "A onMouseLeave;B onMouseEnter;B onMouseMove;");
   click();
   EXPECT_EQ(log(), "B onMouseDown;B onMouseUp;");
   moveTo(0, 10);   // onto an object without mouse events
   EXPECT_EQ(log(), "B onMouseLeave;");
   moveTo(0, 10.5f);
   EXPECT_EQ(log(), "");

   // An object that stops taking mouse events is dropped quietly.
   moveTo(-10, 0);
   log();
   eval("A.setUseMouseEvents(false);");
   moveTo(-9.5f, 0);
   moveTo(10, 0);
   EXPECT_EQ(log(), "B onMouseEnter;B onMouseMove;");

   // Deleting an object under the mouse leaves nothing dangling.
   eval("B.delete();");
   moveTo(30, 0);
   EXPECT_EQ(log(), "");
}

TEST_F(SceneMouseTest, MouseLockedObjectsHearEveryEventOnce)
{
   eval("Window.setUseObjectMouseEvents(true); B.setMouseLocked(true);");
   EXPECT_TRUE(object("B")->getMouseLocked());
   moveTo(-10, 0);
   EXPECT_EQ(log(), "B onMouseMove;A onMouseEnter;A onMouseMove;");
   moveTo(10, 0);
   EXPECT_EQ(log(), "B onMouseMove;A onMouseLeave;B onMouseEnter;");
   eval("B.setMouseLocked(false);");
   moveTo(10.5f, 0);
   EXPECT_EQ(log(), "B onMouseMove;");

   capture.clear();
   eval("new qelSceneObject(Loose); Loose.setMouseLocked(true);");
   EXPECT_TRUE(capture.saw("qelSceneObject::setMouseLocked - Object is not in a scenegraph!"));
   EXPECT_FALSE(object("Loose")->getMouseLocked());
}

TEST_F(SceneMouseTest, AttachedControlsFollowTheirObjects)
{
   eval("new GuiControl(Badge) { Extent = \"20 10\"; };"
        "new GuiControl(Frame);"
        "A.attachGui(Badge, Window);"
        "B.attachGui(Frame, Window, true);");
   GuiControl* badge = control("Badge");
   GuiControl* frame = control("Frame");
   EXPECT_EQ(badge->getParent(), window);
   scene->stepFixedTick();

   // Centred on A, size kept.
   const Point2F centre = window->sceneToWindow(Point2F(-10, 0));
   EXPECT_EQ(badge->getPosition(), Point2I(S32(centre.x - 10), S32(centre.y - 5)));
   EXPECT_EQ(badge->getExtent(), Point2I(20, 10));
   // Spanning B's bounds on screen, and growing with it.
   const Point2F min = window->sceneToWindow(Point2F(8, -2));
   const Point2F max = window->sceneToWindow(Point2F(12, 2));
   EXPECT_EQ(frame->getPosition(), Point2I(S32(min.x), S32(min.y)));
   EXPECT_EQ(frame->getExtent(), Point2I(S32(max.x - min.x), S32(max.y - min.y)));
   const Point2I before = frame->getExtent();
   eval("B.setSize(\"8 8\");");
   scene->stepFixedTick();
   EXPECT_GT(frame->getExtent().x, before.x);

   // A deleted control is forgotten; the object goes on.
   eval("Frame.delete();");
   scene->stepFixedTick();
   EXPECT_FALSE(object("B")->hasAttachedGui());

   // A window that shows another scene lets the control go at the next update.
   capture.clear();
   eval("new qelSceneGraph(Other); Window.setSceneGraph(Other);");
   scene->stepFixedTick();
   EXPECT_TRUE(capture.saw("qelSceneObject::updateAttachedGui() - qelSceneWindow is not attached to my qelSceneGraph!"));
   EXPECT_FALSE(object("A")->hasAttachedGui());
   EXPECT_EQ(badge->getParent(), window);   // stays where it is

   capture.clear();
   eval("A.attachGui(NoSuchControl, Window); A.attachGui(Badge, Scene);");
   EXPECT_TRUE(capture.saw("qelSceneObject::attachGui() - Couldn't find GuiControl NoSuchControl!"));
   EXPECT_TRUE(capture.saw("qelSceneObject::attachGui() - Couldn't find qelSceneWindow Scene!"));
}

TEST_F(SceneMouseTest, AClickInTheSceneTakesTheKeysFromATextField)
{
   eval("new GuiTextEditCtrl(Field) { Position = \"10 10\"; Extent = \"100 24\"; profile = FocusProfile; };"
        "Window.add(Field);"
        "function Field::onValidate(%this) { $log = $log @ \"field validated;\"; }");
   mouseMove(20, 20);
   click();
   ASSERT_TRUE(control("Field")->isFirstResponder());
   moveTo(10, 0);
   click();
   EXPECT_EQ(canvas->mFirstResponder.get(), nullptr);
   EXPECT_EQ(log(), "field validated;");
   EXPECT_EQ(control("Window")->mFirstResponder.get(), nullptr) << "the window still names the field as its focus";

   // A window whose profile takes key focus takes the keys itself.
   mouseMove(20, 20);
   click();
   eval("Window.setProfile(FocusProfile);");
   moveTo(10, 0);
   click();
   EXPECT_TRUE(window->isFirstResponder());
}
