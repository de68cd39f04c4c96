// sceneObjectConfigTest.cpp -- scene objects taking their settings from config datablocks, and the fields that read through to lists.
#include "console/simTestFixture.h"
#include "core/memStream.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneObjectDatablock.h"

namespace
{
   class ConfigTest : public SimTest
   {
   protected:
      void TearDown() override
      {
         qelSceneObjectDatablock::setDefault(nullptr);
         SimTest::TearDown();
      }
      static qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }
      static qelSceneObjectDatablock* config(const char* name)
      {
         return dynamic_cast<qelSceneObjectDatablock*>(Sim::findObject(name));
      }
      static std::string result(const char* script) { return Con::evaluate(script, false, nullptr); }
      static std::string scriptText(const char* name)
      {
         static char buffer[16384];
         MemStream stream(sizeof(buffer), buffer, true, true);
         Sim::findObject(name)->write(stream, 0);
         return std::string(buffer, stream.getPosition());
      }
   };
}

TEST_F(ConfigTest, ConfigAppliesItsFieldsThroughTheSettersAndTracksItsUsers)
{
   eval("datablock qelSceneObjectDatablock(ShipConfig) { Position = \"5 6\"; Size = \"4 2\"; Layer = 7;"
        "   WorldLimitMode = clamp; LinkPoints = \"0 -1 0.5 0.5\"; CollisionPolyList = \"-1 -1 1 -1 0 1\";"
        "   Lifetime = 3; Restitution = 2; hull = 100; };"
        "new qelSceneObject(Ship) { config = ShipConfig; };");
   qelSceneObject* ship = object("Ship");
   ASSERT_NE(ship, nullptr);
   EXPECT_EQ(ship->getPosition(), Point2F(5.0f, 6.0f));
   EXPECT_EQ(ship->getSize(), Point2F(4.0f, 2.0f));
   EXPECT_EQ(ship->getLayer(), 7);
   EXPECT_EQ(ship->layerMask, 1u << 7);
   EXPECT_EQ(ship->getWorldLimitMode(), qelSceneObject::LimitClamp);
   EXPECT_EQ(ship->getLinkPoints().size(), 2u);
   EXPECT_EQ(ship->getBody().getBasisPolygon().size(), 3u);
   EXPECT_TRUE(ship->getLifetimeActive());
   // A value the object refuses keeps the object's own, with the setter's message.
   EXPECT_FLOAT_EQ(ship->getBody().getRestitution(), 1.0f);
   EXPECT_TRUE(capture.saw("qelSceneObject::setRestitution() - Restitution must be in the range (0->1)! (2.000000)"));
   EXPECT_EQ(result("return Ship.hull;"), "100");
   EXPECT_EQ(result("return Ship.getConfigDatablock();"), "ShipConfig");
   EXPECT_EQ(result("return Ship.config;"), "ShipConfig");
   EXPECT_EQ(result("return Ship.LinkPoints;"), "0.000 -1.000 0.500 0.500");
   EXPECT_TRUE(config("ShipConfig")->getUsers().isMember(ship));
   EXPECT_NE(ship->getGroup(), config("ShipConfig")->getGroup());   // the datablock's own fields stay its own

   // "none" in any case clears the config; the settings stay.
   eval("Ship.setConfigDatablock(none);");
   EXPECT_EQ(result("return Ship.getConfigDatablock();"), "");
   EXPECT_FALSE(config("ShipConfig")->getUsers().isMember(ship));
   EXPECT_EQ(ship->getLayer(), 7);

   // A name that is no config datablock leaves the old one and changes nothing else.
   eval("Ship.setConfigDatablock(ShipConfig); new SimObject(NotAConfig); Ship.setConfigDatablock(NotAConfig);");
   EXPECT_EQ(ship->getConfigDatablock(), nullptr);
   EXPECT_FALSE(config("ShipConfig")->getUsers().isMember(ship));

   // A deleted config is forgotten by its users.
   eval("Ship.setConfigDatablock(ShipConfig); ShipConfig.delete();");
   EXPECT_EQ(ship->getConfigDatablock(), nullptr);

   // A config naming a config of its own is taken once.
   eval("datablock qelSceneObjectDatablock(Loop) { config = Loop; Layer = 2; }; Ship.setConfigDatablock(Loop);");
   EXPECT_EQ(ship->getLayer(), 2);
   EXPECT_STRCASEEQ(result("return Ship.getConfigDatablock();").c_str(), "Loop");   // names are interned ignoring case
}

// Values equal to the default datablock's are not applied: an object keeps
// what it already has for them.
TEST_F(ConfigTest, DefaultDatablockValuesAreSkipped)
{
   eval("datablock qelSceneObjectDatablock(Defaults) { Layer = 3; };"
        "datablock qelSceneObjectDatablock(Rock) { Layer = 3; GraphGroup = 4; };"
        "setDefaultSceneObjectDatablock(Defaults); setDefaultSceneObjectDatablock(NoSuchThing);"
        "new qelSceneObject(Stone) { Layer = 9; Size = \"1 1\"; };"
        "Stone.setConfigDatablock(Rock);");
   EXPECT_EQ(qelSceneObjectDatablock::getDefault(), config("Defaults"));
   qelSceneObject* stone = object("Stone");
   EXPECT_EQ(stone->getLayer(), 9);
   EXPECT_EQ(stone->getGraphGroup(), 4);
   EXPECT_EQ(stone->getSize(), Point2F(1.0f, 1.0f));   // equal in both, so not applied
}

TEST_F(ConfigTest, ListFieldsReplaceTheirWholeList)
{
   eval("new qelSceneObject(Box) { LinkPoints = \"0.5 0 -1 1 7\"; };");
   qelSceneObject* box = object("Box");
   ASSERT_EQ(box->getLinkPoints().size(), 2u);   // the odd last word is ignored
   eval("Box.LinkPoints = \"0 0\";");
   ASSERT_EQ(box->getLinkPoints().size(), 1u);
   EXPECT_EQ(box->getLinkPoints()[0].localOffset, Point2F(0.0f, 0.0f));

   // A point outside -1..+1 refuses the whole polygon; the quad stays.
   eval("Box.CollisionPolyList = \"-1 -1 1.0001 -1 0 1\";");
   EXPECT_EQ(box->getBody().getBasisPolygon().size(), 4u);
   EXPECT_TRUE(capture.saw("qelSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to "
                           "+1! '(1.000100,-1.000000)'"));
   eval("Box.CollisionPolyList = \"\";");
   EXPECT_EQ(box->getBody().getBasisPolygon().size(), 4u);
   eval("Box.CollisionPolyList = \"-1 -1 1 -1 0 1\";");
   EXPECT_EQ(result("return Box.CollisionPolyList;"), "-1.000 -1.000 1.000 -1.000 0.000 1.000");
}

TEST_F(ConfigTest, CopiesShareTheConfigAndScriptTextLeavesOutWhatItSupplies)
{
   eval("datablock qelSceneObjectDatablock(RockConfig) { Layer = 3; Size = \"2 2\"; };"
        "new qelSceneGraph(Scene);"
        "new qelSceneObject(Rock) { scenegraph = Scene; config = RockConfig; Position = \"7 8\"; };"
        "new qelSceneObject(Boulder) { scenegraph = Scene; config = RockConfig; Layer = 4; };"
        "$twin = Rock.cloneWithBehaviors();");
   qelSceneObject* twin = dynamic_cast<qelSceneObject*>(Sim::findObject(result("return $twin;").c_str()));
   ASSERT_NE(twin, nullptr);
   EXPECT_EQ(twin->getConfigDatablock(), config("RockConfig"));
   EXPECT_TRUE(config("RockConfig")->getUsers().isMember(twin));
   EXPECT_EQ(twin->getPosition(), Point2F(7.0f, 8.0f));

   const std::string rock = scriptText("Rock");
   EXPECT_NE(rock.find("config = \"RockConfig\""), std::string::npos) << rock;
   EXPECT_EQ(rock.find("Layer ="), std::string::npos) << rock;
   EXPECT_EQ(rock.find("Size ="), std::string::npos) << rock;
   EXPECT_NE(rock.find("Position ="), std::string::npos) << rock;
   EXPECT_NE(scriptText("Boulder").find("Layer = \"4\""), std::string::npos) << scriptText("Boulder");

   // Without a config the default datablock's values are left out.
   eval("datablock qelSceneObjectDatablock(Defaults) { Layer = 6; };"
        "setDefaultSceneObjectDatablock(Defaults);"
        "new qelSceneObject(Plain) { Layer = 6; };");
   EXPECT_EQ(scriptText("Plain").find("Layer ="), std::string::npos) << scriptText("Plain");
}
