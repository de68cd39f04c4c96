// triggerTest.cpp -- triggers: enter, stay and leave over ticks, switches, deletion inside callbacks, copies and the "2DTR" block.
#include "console/simTestFixture.h"
#include "core/memStream.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/triggers/qelTrigger.h"

#include <string>

namespace
{
   class TriggerTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         // A box crosses the gate at 3.2 units a tick: in it from tick 2 to tick 4.
         eval("new qelSceneGraph(Scene);"
              "$log = \"\";"
              "function named(%obj) { return isObject(%obj) ? %obj.getName() : %obj; }"
              "function Gate::onEnter(%this, %obj) { $log = $log @ \"enter:\" @ named(%obj) @ \" \"; }"
              "function Gate::onStay(%this, %obj) { $log = $log @ \"stay:\" @ named(%obj) @ \" \"; }"
              "function Gate::onLeave(%this, %obj) { $log = $log @ \"leave:\" @ named(%obj) @ \" \"; }"
              "new qelTrigger(Gate) { scenegraph = Scene; Position = \"8 0\"; Size = \"4 20\"; };"
              "new qelSceneObject(Box) { scenegraph = Scene; Size = \"2 2\"; LinearVelocity = \"100 0\";"
              "  CollisionActiveSend = 1; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         gate = dynamic_cast<qelTrigger*>(Sim::findObject("Gate"));
         ASSERT_NE(gate, nullptr);
      }
      void ticks(U32 n)
      {
         for (U32 i = 0; i < n; i++)
            scene->stepFixedTick();
      }
      static std::string log() { return Con::getVariable("$log"); }

      qelSceneGraph* scene = nullptr;
      qelTrigger* gate = nullptr;
   };
}

TEST_F(TriggerTest, EnterStayLeaveFollowTheTicks)
{
   EXPECT_TRUE(gate->getIsTrigger());
   eval("Gate.setStayCallback();");
   std::string seen;
   for (int i = 0; i < 8; i++)
   {
      ticks(1);
      seen += std::to_string(i + 1) + ":" + log() + "|";
      Con::setVariable("$log", "");
   }
   EXPECT_EQ(seen, "1:|2:enter:Box |3:stay:Box |4:stay:Box |5:leave:Box |6:|7:|8:|");
   // The trigger never pushes: the box kept its speed.
   EXPECT_EQ(dynamic_cast<qelSceneObject*>(Sim::findObject("Box"))->getBody().getLinearVelocity(), Point2F(100.0f, 0.0f));

   // Switched off: silence.
   eval("Gate.setEnterCallback(false); Gate.setLeaveCallback(0); Gate.setStayCallback(false);"
        "Box.setPosition(\"0 0\");");
   ticks(8);
   EXPECT_EQ(log(), "");
   EXPECT_EQ(std::string(Con::evaluate("return Gate.getEnterCallback() @ Gate.getStayCallback() @ Gate.getLeaveCallback();",
                                       false, nullptr)),
             "000");
}

// An object resting in the trigger stays inside while another passes through, whichever of
// the two sends collisions and whichever was made first.
TEST_F(TriggerTest, ObjectsRestingInsideStayWhileAnotherPasses)
{
   const char* const rock = "new qelSceneObject(Rock) { scenegraph = Scene; Position = \"9 7\"; Size = \"1 1\";"
                            "  CollisionActiveReceive = 1; CollisionActiveSend = %s; };";
   const char* const runner = "new qelSceneObject(Runner) { scenegraph = Scene; Position = \"-10 -5\"; Size = \"2 2\";"
                              "  LinearVelocity = \"%s 0\"; CollisionActiveSend = %s; CollisionActiveReceive = %s; };";
   eval("Box.delete();");
   for (int rockFirst = 0; rockFirst < 2; rockFirst++)
      for (int rockSends = 0; rockSends < 2; rockSends++)
         for (int runnerFlags = 1; runnerFlags < 4; runnerFlags++)
            for (const char* speed : { "20", "100" })
            {
               char rockText[256], runnerText[256];
               Platform::sprintf(rockText, sizeof(rockText), rock, rockSends ? "1" : "0");
               Platform::sprintf(runnerText, sizeof(runnerText), runner, speed, runnerFlags & 1 ? "1" : "0",
                                 runnerFlags & 2 ? "1" : "0");
               eval(rockFirst ? rockText : runnerText);
               eval(rockFirst ? runnerText : rockText);
               Con::setVariable("$log", "");
               ticks(40);
               const std::string seen = log();
               EXPECT_EQ(seen.find("leave:Rock"), std::string::npos)
                  << rockFirst << rockSends << runnerFlags << " " << speed << ": " << seen;
               EXPECT_EQ(seen.find("enter:Rock"), 0u) << seen;
               eval("Rock.delete(); Runner.delete();");
               ticks(1);   // the rock's leave
            }
}

// An object deleted after it entered leaves with its id; one deleted by a
// callback before it was reported entering is never named.
TEST_F(TriggerTest, DeletedObjectsLeaveByIdOnlyOnceEntered)
{
   eval("new qelSceneObject(Twin) { scenegraph = Scene; Size = \"2 2\"; LinearVelocity = \"100 0\";"
        "  CollisionActiveSend = 1; Position = \"0 1\"; };"
        "function Gate::onEnter(%this, %obj) { $log = $log @ \"enter:\" @ named(%obj) @ \" \"; Twin.delete(); }");
   ticks(3);
   EXPECT_EQ(log(), "enter:Box ");
   const std::string box = std::to_string(Sim::findObject("Box")->getId());
   eval("Box.delete();");
   ticks(3);
   EXPECT_EQ(log(), "enter:Box leave:" + box + " ");
   EXPECT_TRUE(gate->getCurrentContacts().empty());
   // The trigger deleting itself in a callback.
   eval("new qelSceneObject(Box) { scenegraph = Scene; Size = \"2 2\"; LinearVelocity = \"100 0\";"
        "  CollisionActiveSend = 1; };"
        "function Gate::onEnter(%this, %obj) { %this.delete(); }");
   ticks(4);
   EXPECT_EQ(Sim::findObject("Gate"), nullptr);
}

// A zone that counts what is inside returns to 0 whichever way its objects
// are deleted: between ticks or inside its own callbacks, by delete() or
// safeDelete(), after entering or in the very callback that reports it.
TEST_F(TriggerTest, CountInsideReturnsToZeroAsObjectsAreDeleted)
{
   eval("Box.delete();"
        "new qelTrigger(Zone) { scenegraph = Scene; Position = \"50 0\"; Size = \"20 20\"; StayCallback = 1; };"
        "$inside = 0; $left = \"\";"
        "function doom(%obj) { if (%obj.doom $= \"delete\") %obj.delete(); else if (%obj.doom $= \"safeDelete\") %obj.safeDelete(); }"
        "function Zone::onEnter(%this, %obj) { $inside++; if (!%obj.doomOnStay) doom(%obj); }"
        "function Zone::onStay(%this, %obj) { if (%obj.doomOnStay) doom(%obj); }"
        "function Zone::onLeave(%this, %obj) { $inside--; $left = $left @ %obj @ \" \"; }"
        "function rock(%y, %doom, %onStay) {"
        "  %r = new qelSceneObject() { scenegraph = Scene; Position = 50 SPC %y; Size = \"1 1\"; CollisionActiveReceive = 1; };"
        "  %r.doom = %doom; %r.doomOnStay = %onStay; return %r; }");
   const auto count = [] { return std::string(Con::evaluate("return $inside;", false, nullptr)); };
   const auto left = [] { return std::string(Con::evaluate("return $left;", false, nullptr)); };

   // Resting inside, deleted between ticks.
   const std::string a = Con::evaluate("return rock(-8);", false, nullptr);
   const std::string b = Con::evaluate("return rock(-6);", false, nullptr);
   ticks(3);
   EXPECT_EQ(count(), "2");
   eval(("$left = \"\";" + a + ".delete(); " + b + ".safeDelete();").c_str());
   ticks(3);
   EXPECT_EQ(count(), "0");
   EXPECT_EQ(left(), a + " " + b + " ");

   // Deleted by the zone's own callbacks: in onEnter, or in a later onStay.
   const std::string c = Con::evaluate("return rock(-4, \"delete\");", false, nullptr);
   const std::string d = Con::evaluate("return rock(-2, \"safeDelete\");", false, nullptr);
   const std::string e = Con::evaluate("return rock(0, \"delete\", 1);", false, nullptr);
   const std::string f = Con::evaluate("return rock(2, \"safeDelete\", 1);", false, nullptr);
   eval("$left = \"\";");
   ticks(4);
   EXPECT_EQ(count(), "0");
   for (const std::string& id : { c, d, e, f })
      EXPECT_NE(left().find(id + " "), std::string::npos) << id << " in " << left();
   EXPECT_EQ(left().size(), (c + d + e + f).size() + 4);   // each exactly once
   EXPECT_TRUE(dynamic_cast<qelTrigger*>(Sim::findObject("Zone"))->getCurrentContacts().empty());
   ticks(3);
   EXPECT_EQ(count(), "0");
}

TEST_F(TriggerTest, FlagsSurviveCopiesAndTheBlock)
{
   eval("Gate.StayCallback = true; Gate.LeaveCallback = \"false\";");
   EXPECT_TRUE(gate->getStayCallback());
   EXPECT_FALSE(gate->getLeaveCallback());
   // Through the stream record (copy) and field by field (copyTo).
   eval("new qelTrigger(Copy) { scenegraph = Scene; }; new qelTrigger(Other) { scenegraph = Scene; };"
        "Copy.copy(Gate);");
   for (const char* name : { "Copy", "Other" })
   {
      qelTrigger* copy = dynamic_cast<qelTrigger*>(Sim::findObject(name));
      ASSERT_NE(copy, nullptr);
      if (!Platform::stricmp(name, "Other"))
         gate->copyTo(copy);
      EXPECT_TRUE(copy->getEnterCallback()) << name;
      EXPECT_TRUE(copy->getStayCallback()) << name;
      EXPECT_FALSE(copy->getLeaveCallback()) << name;
   }

   U8 buffer[4096];
   MemStream stream(sizeof(buffer), buffer, true, true);
   ASSERT_TRUE(gate->saveStream(stream, 77, 1));
   const U32 size = stream.getPosition();
   EXPECT_EQ(buffer[size - 11], '2');   // "2DTR", version 3, the three flags
   EXPECT_EQ(buffer[size - 3], 1);
   EXPECT_EQ(buffer[size - 2], 1);
   EXPECT_EQ(buffer[size - 1], 0);
   eval("new qelTrigger(Loaded) { scenegraph = Scene; };");
   qelTrigger* loaded = dynamic_cast<qelTrigger*>(Sim::findObject("Loaded"));
   stream.setPosition(0);
   qelStreamLoadContext context;
   context.graph = scene;
   ASSERT_TRUE(loaded->loadStream(stream, context));
   EXPECT_TRUE(loaded->getEnterCallback());
   EXPECT_TRUE(loaded->getStayCallback());
   EXPECT_FALSE(loaded->getLeaveCallback());

   // Another version is refused with a message.
   buffer[size - 7] = 4;
   stream.setPosition(0);
   EXPECT_FALSE(loaded->loadStream(stream, context));
   EXPECT_TRUE(capture.saw("qelTrigger::loadStream() - Could not find handler for Version 4!"));
}
