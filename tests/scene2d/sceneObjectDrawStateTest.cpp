// sceneObjectDrawStateTest.cpp -- a scene object's blending, debug-mode and mouse script methods, and what its draw does without a GL picture.
#include "console/simTestFixture.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

namespace
{
   // Drives one object, Thing, standing in a scene, mostly through script text, and compares what
   // the script getters answer with what the C++ getters hold. SetUp builds both for each test and
   // keeps the C++ pointer; eval runs script for its effect, while call returns the text a script
   // expression yields. Within a test the steps build on each other, so the factors, colour or
   // mask left by one step are part of the next expected value.
   class DrawStateTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         eval("new qelSceneGraph(Scene); new qelSceneObject(Thing) { scenegraph = Scene; };");
         thing = dynamic_cast<qelSceneObject*>(Sim::findObject("Thing"));
         ASSERT_NE(thing, nullptr);
      }
      static std::string call(const char* text) { return Con::evaluate(text, false, "test.cs"); }
      qelSceneObject* thing = nullptr;
   };
}

TEST_F(DrawStateTest, BlendingMethods)
{
   EXPECT_EQ(call("return Thing.getBlending();"), "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA");
   // Names match ignoring case; a source name that is no source factor falls back with a message.
   eval("Thing.setBlending(1, srcAlpha, one);");
   EXPECT_TRUE(capture.saw("qelSceneObject::setBlending() - Invalid srcBlendFactor 'srcAlpha', defaulting to SRC_ALPHA!"));
   EXPECT_EQ(call("return Thing.getBlending();"), "1 SRC_ALPHA ONE");
   eval("Thing.setBlending(0, dst_color, nonsense);");
   EXPECT_TRUE(capture.saw(
      "qelSceneObject::setBlending() - Invalid dstBlendFactor 'nonsense', defaulting to ONE_MINUS_SRC_ALPHA!"));
   EXPECT_EQ(call("return Thing.getBlending();"), "0 DST_COLOR ONE_MINUS_SRC_ALPHA");
   // Unlike setBlending, which falls back to a default factor, the single setter stores -1 for an
   // unknown name, and that reads back as empty text.
   eval("Thing.setSrcBlendFactor(bogus);");
   EXPECT_EQ(thing->getSrcBlendFactor(), -1);
   EXPECT_EQ(call("return Thing.getSrcBlendFactor();"), "");
   eval("Thing.SrcBlendFactor = \"one\";");   // the field takes names too
   EXPECT_EQ(thing->getSrcBlendFactor(), 1);

   // The rows run in order on the same object. Three components set alpha to 1, the refused
   // two-number call keeps the 0.8 of the row before, and setBlendAlpha replaces just the fourth
   // component. Reordering rows changes the expected colours.
   struct Case
   {
      const char* call;
      const char* colour;
   } colours[] = {
      {"Thing.setBlendColor(\"0.1 0.2 0.3\");", "0.100000 0.200000 0.300000 1.000000"},
      {"Thing.setBlendColour(\"0.1 0.2 0.3 0.4\");", "0.100000 0.200000 0.300000 0.400000"},
      {"Thing.setBlendColour(0.5, 0.6, 0.7);", "0.500000 0.600000 0.700000 1.000000"},
      {"Thing.setBlendColor(0.5, 0.6, 0.7, 0.8);", "0.500000 0.600000 0.700000 0.800000"},
      {"Thing.setBlendColour(0.5, 0.6);", "0.500000 0.600000 0.700000 0.800000"},   // refused, kept
      {"Thing.setBlendAlpha(0.25);", "0.500000 0.600000 0.700000 0.250000"},
   };
   for (const Case& c : colours)
   {
      eval(c.call);
      EXPECT_EQ(call("return Thing.getBlendColour();"), c.colour) << c.call;
   }
   EXPECT_TRUE(capture.saw("qelSceneObject::setBlendColour() - Invalid Number of parameters!"));
   EXPECT_EQ(call("return Thing.getBlendAlpha();"), "0.25");
}

TEST_F(DrawStateTest, DebugModesAndMouseFlags)
{
   // Mode n is bit n of the mask, so modes 1 and 2 give 2 + 4 = 6. The bad mode 9 is skipped
   // without refusing the others.
   eval("Thing.setDebugOn(\"1 2 9\");");
   EXPECT_EQ(thing->getDebugMask(), 6u);
   EXPECT_TRUE(capture.saw("qelSceneObject::setDebugOn() - Invalid debug mode specified (9); skipped!"));
   eval("Thing.setDebugOn(5, 7);");
   EXPECT_EQ(thing->getDebugMask(), 6u | 32u | 128u);
   // Takes 4 and 128 out of 6 + 32 + 128, leaving 2 + 32.
   eval("Thing.setDebugOff(2, 7);");
   EXPECT_EQ(thing->getDebugMask(), 2u | 32u);
   // No mode at all and a list of nine are both refused whole, so the mask stays as it was.
   eval("Thing.setDebugOn(\"\"); Thing.setDebugOn(\"1 1 1 1 1 1 1 1 1\"); Thing.setDebugOff(\"\");");
   EXPECT_TRUE(capture.saw("qelSceneObject::setDebugOn() - Invalid number of parameters!"));
   EXPECT_TRUE(capture.saw("qelSceneObject::setDebugOff() - Invalid number of parameters!"));
   EXPECT_EQ(thing->getDebugMask(), 2u | 32u);

   eval("Thing.setUseMouseEvents(true);");
   EXPECT_EQ(call("return Thing.getUseMouseEvents();"), "1");
   // Locking twice must still leave a single entry in the scene's list.
   eval("Thing.setMouseLocked(true); Thing.setMouseLocked(true);");
   EXPECT_EQ(call("return Thing.getMouseLocked();"), "1");
   EXPECT_EQ(Sim::findObject("Scene") ? dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"))->getMouseLockedObjects().size()
                                      : 0u,
             1u);
   // Leaving the scene ends the lock.
   eval("Thing.removeFromScene();");
   EXPECT_EQ(call("return Thing.getMouseLocked();"), "0");
}

TEST_F(DrawStateTest, ContactHistoryFollowsDebugModeSix)
{
   const RectF view(-10, -10, 20, 20);
   thing->getBody().setContactHistoryEnabled(true);
   qelCollisionStatus contact;
   contact.srcPhysics = &thing->getBody();
   contact.contactCount = 1;
   thing->getBody().recordContact(contact);
   // Makes sure there is an entry to lose, or the zero expected at the end would prove nothing.
   ASSERT_EQ(thing->getBody().getContactHistory().size(), 1u);
   // Mask 1 alone (the scene's banner) draws nothing of the object, and mode 6 off drops the history.
   thing->setDebugMask(1);
   thing->draw(view, view);
   EXPECT_FALSE(thing->getBody().getContactHistoryEnabled());
   EXPECT_EQ(thing->getBody().getContactHistory().size(), 0u);
}
