// materialDatablockTest.cpp -- the 2D datablock base and the collision material applied to bodies.
#include "console/consoleCapture.h"
#include "console/objects/simManager.h"
#include "scene2d/physics/qelCollisionMaterialDatablock.h"
#include "scene2d/physics/qelPhysics.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   // Each test starts and shuts down its own Sim, so datablocks declared by one test's script do
   // not carry over into the next. gtest builds the fixture before SetUp and destroys it after
   // TearDown, so mConsole outlives the Sim.
   class MaterialTest : public ::testing::Test
   {
   protected:
      void SetUp() override { Sim::init(); }
      void TearDown() override { Sim::shutdown(); }
      std::string eval(const char* text) { return Con::evaluate(text); }
      ConsoleCapture mConsole;
   };
}

TEST_F(MaterialTest, DatablockSetFollowsMembership)
{
   // Has to run before the first datablock is declared: the set answers 0 only while it has no
   // members.
   EXPECT_EQ(eval("return getQELDatablockSet();"), "0");
   eval("datablock qelCollisionMaterialDatablock(Rubber) { restitution = 0.5; };");
   std::string id = eval("return getQELDatablockSet();");
   EXPECT_NE(id, "0");
   EXPECT_EQ(eval("return Rubber.getIsValid();"), "1");
   EXPECT_EQ(eval("return Rubber.getDatablockClassName();"), "qelCollisionMaterialDatablock");
   // Nothing named Other is declared in this test, yet the getter returns the name.
   eval("Rubber.setDefaultConfigDatablock(Other);");
   EXPECT_EQ(eval("return Rubber.getDefaultConfigDatablock();"), "Other");
   eval("Rubber.delete();");
   EXPECT_FALSE(qelBaseDatablock::getDatablockSet()->isProperlyAdded());   // the last member left
   EXPECT_EQ(eval("return getQELDatablockSet();"), "0");                  // and its old id names nothing
   // A set that emptied and dropped out must register again for the next datablock, not only for
   // the first one ever made.
   eval("datablock qelCollisionMaterialDatablock(Ice) { friction = 0; };");
   EXPECT_TRUE(qelBaseDatablock::getDatablockSet()->isProperlyAdded());
}

TEST_F(MaterialTest, AppliesInOrder)
{
   // Lead gives both mass and density so that the order shows: the mass read back is 2, which is
   // 100 times the density 0.02, not 99.
   eval("datablock qelCollisionMaterialDatablock(Lead) { friction = 0.7; restitution = 0.1; density = 0.02;"
        " mass = 99; inertialmoment = 5; forceScale = 2; damping = 0.3; };"
        "datablock qelCollisionMaterialDatablock(Anchor) { automassinertia = false; mass = 0; };"
        "datablock qelCollisionMaterialDatablock(Pillar) { immovable = true; };");
   qelCollisionMaterialDatablock* material = nullptr;
   qelPhysics body;
   body.initialise(nullptr, "body");

   ASSERT_TRUE(Sim::findObject("Lead", material));
   material->applyTo(body);
   EXPECT_FLOAT_EQ(body.getFriction(), 0.7f);
   EXPECT_FLOAT_EQ(body.getRestitution(), 0.1f);
   EXPECT_NEAR(body.getMass(), 2.0f, 1e-5f);   // density after mass: the polygon decides
   EXPECT_FLOAT_EQ(body.getForceScale(), 2.0f);
   EXPECT_TRUE(body.getDampingActive());

   // Anchor never sets immovable; with automassinertia off its mass of 0 has to replace the 2 left
   // by Lead and pin the body.
   ASSERT_TRUE(Sim::findObject("Anchor", material));
   material->applyTo(body);
   EXPECT_TRUE(body.isImmovable());

   // A fresh body is needed, since the first is already immovable and would pass the last check
   // whatever Pillar did.
   qelPhysics pillar;
   pillar.initialise(nullptr, "pillar");
   ASSERT_TRUE(Sim::findObject("Pillar", material));
   material->applyTo(pillar);
   EXPECT_NEAR(pillar.getMass(), 1.0f, 1e-5f);   // keeps its computed mass
   EXPECT_TRUE(pillar.isImmovable());
}
