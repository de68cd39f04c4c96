// sceneFileTest.cpp -- scene files, copies, clones, copy files and the scene's script text.
#include "../support/gameFolder.h"
#include "console/consoleRegistration.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstring>

/// A scene object whose record cannot be written: a save that fails half-way.
class qelUnsavableObject : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelUnsavableObject);
   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override
   {
      // The base class writes its record first and false comes back afterwards, so the saver
      // learns of the failure when data has already gone to the stream.
      Parent::saveStream(stream, saveKey, serialId);
      return false;
   }
};
IMPLEMENT_CONOBJECT(qelUnsavableObject);

/// A class that is no scene object and counts its constructions.
class qelCountedObject : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(qelCountedObject);
   // Counting in the constructor also catches an object that is made and thrown away again before
   // it is registered, which a look at the object ids would miss.
   qelCountedObject() { constructed()++; }
   // The counter is a function-local static: it starts at zero, is shared by all instances and is
   // never reset. ClassNamesAreCheckedBeforeAnythingIsMade compares it with 0, so no test may
   // create this class earlier in the same process.
   static int& constructed()
   {
      static int count = 0;
      return count;
   }
};
IMPLEMENT_CONOBJECT(qelCountedObject);

namespace
{
   // Gives each test a folder for its files and a script-made scene called Scene, to which the raw
   // pointer scene also refers. Once a script deletes that scene, as the script text test does,
   // the pointer must not be used again.
   class SceneFileTest : public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         eval("new qelSceneGraph(Scene);");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
      }
      static void eval(const char* text) { Con::evaluate(text, false, "test.cs"); }
      static const char* evalText(const char* text) { return Con::evaluate(text, false, "test.cs"); }
      // Yields null for an unknown name and also for an object of another class, so a caller that
      // uses the result unchecked depends on the name being there.
      static qelSceneObject* object(const char* name) { return dynamic_cast<qelSceneObject*>(Sim::findObject(name)); }

      /// A scene with a bit of everything: settings, a mount, a custom polygon, an old tile map.
      void buildScene()
      {
         // The creation order matters. The scene's own tile map is the first member, followed by
         // Ship, Gun and Rock; one test edits the tile map's record at a fixed offset and another
         // looks for the ship under member number 2.
         eval("Scene.setConstantForce(\"0 9.8\", true);"
              "new qelSceneObject(Ship) { scenegraph = Scene; Position = \"10 -4\"; Size = \"8 4\"; Rotation = 33.3;"
              "   Layer = 5; GraphGroup = 2; LinearVelocity = \"1.25 0.5\"; CollisionActiveSend = true;"
              "   CollisionResponseMode = BOUNCE; BlendColor = \"0.2 0.4 0.6 0.8\"; WorldLimitMode = CLAMP;"
              "   WorldLimitMin = \"-100 -100\"; WorldLimitMax = \"100 100\"; Lifetime = 12.5; FlipX = true; };"
              "new qelSceneObject(Gun) { scenegraph = Scene; Size = \"1 2\"; Rotation = 10; };"
              "new qelSceneObject(Rock) { scenegraph = Scene; Position = \"-3 3\"; Paused = true; };");
         const Point2F pentagon[5] = { Point2F(0.0f, -1.0f), Point2F(0.95f, -0.3f), Point2F(0.6f, 0.8f),
                                       Point2F(-0.6f, 0.8f), Point2F(-0.95f, -0.3f) };
         object("Rock")->setCollisionPolyCustom(5, pentagon);
         // The offset counts in half sizes of the parent: 0.5 -0.5 on the 8 by 4 ship lies at (2,
         // -1) from its centre, before any rotation. The result is -1 when the mount is refused.
         ASSERT_NE(object("Gun")->mountAtOffset(object("Ship"), Point2F(0.5f, -0.5f), 0.0f, true, true, true, true),
                   -1);
         // Three ticks of 0.032 seconds let the ship move and the gun follow it, so a save holds
         // values that differ from those in the script. Rock is paused and stays at -3 3, which
         // ClonesAndCopies relies on.
         for (U32 i = 0; i < 3; i++)
            scene->stepFixedTick();
      }

      // As a member, the folder is constructed before SetUp runs its first script and lives until
      // the test is over.
      GameFolder game;
      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(SceneFileTest, SaveLoadSaveIsByteIdentical)
{
   buildScene();
   ASSERT_TRUE(scene->saveScene(game.path("first.scn").c_str()));
   const std::string first = game.read("first.scn");
   // Tag, settings and object count take up the first 40 bytes, so a longer file has at least the
   // start of a record.
   ASSERT_GT(first.size(), 40u);
   EXPECT_EQ(first.compare(0, 4, "2DSG"), 0);
   // Each save is a pass of its own: a second one writes the whole scene again.
   ASSERT_TRUE(scene->saveScene(game.path("again.scn").c_str()));
   EXPECT_EQ(game.read("again.scn"), first);

   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   ASSERT_TRUE(other->loadScene(game.path("first.scn").c_str()));
   // A new scene brings its own tile map and the file holds one too. Equal counts show that
   // loading does not leave both.
   EXPECT_EQ(other->getSceneObjectCount(), scene->getSceneObjectCount());
   ASSERT_TRUE(other->saveScene(game.path("second.scn").c_str()));
   // Comparing bytes covers the whole record of each object without naming its fields: a value
   // that is written but not restored makes the second file differ.
   EXPECT_EQ(game.read("second.scn"), first);

   // The mount came back: the child follows its parent.
   Vector<qelSceneObject*> loaded;
   other->collectSceneObjects(loaded);
   qelSceneObject* gun = nullptr;
   // The gun is found by its mount, not by name, because the first scene is still alive and its
   // own Gun holds that name. buildScene mounts one object, so the match is unique.
   for (qelSceneObject* o : loaded)
      if (o->isMounted())
         gun = o;
   ASSERT_NE(gun, nullptr);
   EXPECT_EQ(gun->getSize(), Point2F(1.0f, 2.0f));
   EXPECT_EQ(gun->getMountParent()->getSize(), Point2F(8.0f, 4.0f));
   // The constant force belongs to the scene's settings and not to an object's record, so it is
   // checked separately.
   EXPECT_EQ(other->getConstantForce(), Point2F(0.0f, 9.8f));
}

TEST_F(SceneFileTest, VersionTwoFilesLoadAndSaveAsThree)
{
   buildScene();
   ASSERT_TRUE(scene->saveScene(game.path("v3.scn").c_str()));
   std::string v3 = game.read("v3.scn");
   // Version 2: the same settings, then F32 0, F32 0, U32 1 before the count.
   std::string v2 = v3;
   // Byte 4 is the low byte of the version number that follows the four-character tag. Values this
   // small need no other byte changed.
   v2[4] = 2;
   // The length is passed along with these bytes, since the array is mostly zeros and cannot be
   // treated as a terminated string.
   const char extra[12] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 };
   // Offset 36 is where the four count bytes start in version 3. After the insertion the count
   // sits at 48 and the first record at 52 instead of 40.
   v2.insert(36, extra, 12);
   game.write("v2.scn", v2);
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   ASSERT_TRUE(other->loadScene(game.path("v2.scn").c_str()));
   ASSERT_TRUE(other->saveScene(game.path("again.scn").c_str()));
   // The load must skip exactly the 12 extra bytes; one more or fewer would misread the count and
   // everything after it. Saving then drops them again, which gives the version 3 bytes back.
   EXPECT_EQ(game.read("again.scn"), v3);
}

TEST_F(SceneFileTest, EveryTruncationFailsCleanly)
{
   buildScene();
   ASSERT_TRUE(scene->saveScene(game.path("whole.scn").c_str()));
   std::string whole = game.read("whole.scn");
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   // Tries each prefix from the empty file to one byte short of the whole. The same scene takes
   // all of them, so a failed load must also leave it fit for the next.
   for (size_t length = 0; length < whole.size(); length++)
   {
      // The stream is told of the shortened length, so a read past the cut fails although the
      // buffer behind it goes on.
      MemStream in(U32(length), &whole[0], true, false);
      // Context and list are made anew in each pass, so pointers to objects from a failed load are
      // not carried into the next one. Both context fields are set before loadStream is called.
      qelStreamLoadContext context;
      Vector<qelSceneObject*> loaded;
      context.graph = other;
      context.loaded = &loaded;
      ASSERT_FALSE(other->loadStream(in, context)) << length;
      // Objects read before the cut must be taken out again, so a cut in the last record still
      // leaves a count of zero.
      ASSERT_EQ(other->getSceneObjectCount(), 0u) << length;
   }
   // The full length goes through the same setup and succeeds, which shows that the failures above
   // came from the cut alone.
   MemStream in(U32(whole.size()), &whole[0], true, false);
   qelStreamLoadContext context;
   Vector<qelSceneObject*> loaded;
   context.graph = other;
   context.loaded = &loaded;
   EXPECT_TRUE(other->loadStream(in, context));
}

TEST_F(SceneFileTest, ClassNamesAreCheckedBeforeAnythingIsMade)
{
   buildScene();
   ASSERT_TRUE(scene->saveScene(game.path("good.scn").c_str()));
   const std::string good = game.read("good.scn");
   // The first record's class name ("qelTileMap", 10 characters) follows the count at 40.
   ASSERT_EQ(good.compare(41, 10, "qelTileMap"), 0);
   struct Case
   {
      const char* name;
      const char* message;
   };
   // One name is unknown; the other three are real classes that are not scene objects. The last of
   // them also counts its constructions.
   const Case cases[] = {
      { "NoSuchClass", "qelSceneGraph::loadScene() - Could not create Classname 'NoSuchClass' for Scene-Load." },
      { "SimObject", "qelSceneGraph::loadScene() - Could not create Classname 'SimObject' for Scene-Load." },
      { "qelSceneGraph", "qelSceneGraph::loadScene() - Could not create Classname 'qelSceneGraph' for Scene-Load." },
      { "qelCountedObject",
        "qelSceneGraph::loadScene() - Could not create Classname 'qelCountedObject' for Scene-Load." },
   };
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Keeps the 40 bytes before the first record, then writes a new length byte and name, and
      // continues at 51, just past the old name (41 + 10). With "NoSuchClass" the length byte is
      // 11 and the file grows by one byte.
      std::string bad = good.substr(0, 40);
      bad += char(std::strlen(c.name));
      bad += c.name;
      bad += good.substr(51);
      game.write("bad.scn", bad);
      // Registering an object uses up an id, so an unchanged next id also rules out one that was
      // registered and deleted again.
      const SimObjectId nextId = Sim::getNextObjectId();
      // The captured lines are shared between cases; clearing them ties the message found below to
      // this load.
      GameFolder::lines().clear();
      EXPECT_FALSE(other->loadScene(game.path("bad.scn").c_str()));
      EXPECT_TRUE(game.saw(c.message));
      EXPECT_EQ(Sim::getNextObjectId(), nextId);   // nothing was registered
      EXPECT_EQ(qelCountedObject::constructed(), 0);   // nor made
      EXPECT_EQ(other->getSceneObjectCount(), 0u);
   }
}

TEST_F(SceneFileTest, GridSettingsPastTheLimitAreRefused)
{
   // An empty scene is enough here, since the grid values sit in the settings ahead of the
   // records.
   ASSERT_TRUE(scene->saveScene(game.path("plain.scn").c_str()));
   const std::string plain = game.read("plain.scn");
   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   struct Case
   {
      F32 binSize;
      U32 binCount;
      const char* message;
   };
   // The first case pairs an ordinary size with a count past the limit. In the second the size
   // itself fits an F32, but 1e38 x 1024 is beyond the largest one, about 3.4e38.
   const Case cases[] = {
      { 20.0f, 3647, "qelSceneGraph::loadStream() - Invalid container bins (size 20, count 3647)!" },
      { 1e38f, 1024, "qelSceneGraph::loadStream() - Invalid container bins (size 1e+38, count 1024)!" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.message);
      std::string bad = plain;   // bin size at 8, bin count at 12
      std::memcpy(&bad[8], &c.binSize, 4);
      std::memcpy(&bad[12], &c.binCount, 4);
      game.write("bad.scn", bad);
      GameFolder::lines().clear();
      EXPECT_FALSE(other->loadScene(game.path("bad.scn").c_str()));
      EXPECT_TRUE(game.saw(c.message));
      // Even after a refused load the container must hold a grid within the limit.
      EXPECT_LE(other->getContainer().getBinCount(), qelSceneContainer::MaxBinCount);
   }
   // Scripts and the datablock meet the same limit: the default grid instead.
   eval("Other.initialise(20, 3647, true, true);"
        "datablock qelSceneGraphDatablock(HugeScene) { containerBinCount = 3647; };"
        "new qelSceneGraph(Configured) { config = HugeScene; };");
   // A refused count is replaced by the default of 256 and not cut down to the maximum.
   EXPECT_EQ(other->getContainer().getBinCount(), 256u);
   qelSceneGraph* configured = dynamic_cast<qelSceneGraph*>(Sim::findObject("Configured"));
   ASSERT_NE(configured, nullptr);
   EXPECT_EQ(configured->getContainer().getBinCount(), 256u);
}

TEST_F(SceneFileTest, FailedSaveKeepsThePreviousFile)
{
   buildScene();
   ASSERT_TRUE(scene->saveScene(game.path("keep.scn").c_str()));
   const std::string before = game.read("keep.scn");
   // Broken joins the scene last, after the objects that can be written, so the save has work
   // behind it when it fails.
   eval("new qelUnsavableObject(Broken) { scenegraph = Scene; };");
   GameFolder::lines().clear();
   EXPECT_FALSE(scene->saveScene(game.path("keep.scn").c_str()));
   EXPECT_TRUE(game.saw("qelSceneGraph::saveScene() - Could not Write Object Class 'qelUnsavableObject'(" +
                        std::to_string(object("Broken")->getId()) + ") to File for Scene-Save."));
   // Writing straight over keep.scn would have destroyed the old contents by the time the failure
   // was known.
   EXPECT_EQ(game.read("keep.scn"), before);
}

TEST_F(SceneFileTest, ClonesAndCopies)
{
   buildScene();
   qelSceneObject* ship = object("Ship");
   qelSceneObject* clone = ship->clone(false);
   ASSERT_NE(clone, nullptr);
   EXPECT_TRUE(clone->isProperlyAdded());
   EXPECT_EQ(clone->getSceneGraph(), scene);
   EXPECT_FALSE(clone->isMounted());
   EXPECT_EQ(clone->getPosition(), ship->getPosition());
   EXPECT_EQ(clone->getBody().getLinearVelocity(), ship->getBody().getLinearVelocity());
   EXPECT_EQ(clone->getLayer(), 5);
   EXPECT_TRUE(clone->getCollisionActiveSendFlag());
   // The order key is the one value a clone must not share, because it tells objects of one layer
   // apart.
   EXPECT_NE(clone->getLayerOrderKey(), ship->getLayerOrderKey());

   // A copy file read into another object makes it equal to the first, but for key and mount.
   ASSERT_TRUE(object("Rock")->saveCopy(game.path("rock.copy").c_str()));
   eval("new qelSceneObject(Pebble) { scenegraph = Scene; };");
   qelSceneObject* pebble = object("Pebble");
   // Read before loadCopy, so the comparison below proves that the file's key was not taken over.
   const S32 key = pebble->getLayerOrderKey();
   ASSERT_TRUE(pebble->loadCopy(game.path("rock.copy").c_str()));
   EXPECT_EQ(pebble->getLayerOrderKey(), key);
   EXPECT_TRUE(pebble->getPaused());
   EXPECT_EQ(pebble->getBody().getBasisPolygon().size(), 5u);
   EXPECT_EQ(pebble->getPosition(), Point2F(-3.0f, 3.0f));

   GameFolder::lines().clear();
   eval("new qelSceneObject(Loose);");
   // A clone joins the scene of its original, so an object without a scene gives null and a
   // message.
   EXPECT_EQ(object("Loose")->clone(false), nullptr);
   EXPECT_TRUE(game.saw("qelSceneObject::clone() - Cannot Clone Object (" + std::to_string(object("Loose")->getId()) +
                        "); not in a scene!"));
   // The class is derived from the ship's class, yet the copy is refused: the types must be the
   // same, and a common base is not enough.
   eval("new qelUnsavableObject(Other) { scenegraph = Scene; };");
   EXPECT_FALSE(object("Other")->copy(ship, false));
   EXPECT_TRUE(game.saw("qelSceneObject::copy() - Cannot Copy; Objects are not the same type! "
                        "(qelSceneObject)->(qelUnsavableObject)"));
}

TEST_F(SceneFileTest, ScriptTextKeepsMountsAndLeavesTheLiveObjectAlone)
{
   buildScene();
   qelSceneObject* gun = object("Gun");
   qelSceneObject* ship = object("Ship");
   const F32 rotation = gun->getRotation();
   // Script text stores a mounted object's rotation relative to its parent: the world rotation
   // less the mount rotation and the ship's own. Making the mount again adds them back.
   const F32 relative = rotation - ship->getMountRotation() - ship->getRotation();
   ASSERT_TRUE(scene->save(game.path("scene.cs").c_str()));
   // The text holds the relative value, but the live gun must still have its world rotation, to
   // the last bit.
   EXPECT_EQ(gun->getRotation(), rotation);
   const std::string text = game.read("scene.cs");
   EXPECT_NE(text.find("mountToID = \"2\""), std::string::npos) << text;   // the ship is the second member
   char line[64];
   // The number is formatted with %g, as in the saved text, so that both are rounded to the same
   // six digits.
   Platform::sprintf(line, sizeof(line), "Rotation = \"%g\"", F64(relative));
   EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
   // The mount field belongs to the text alone; a value left on the live object would turn up as a
   // stray dynamic field.
   EXPECT_STREQ(gun->getDataField(StringTable::insert("mountToID"), nullptr), "");

   // Read back: the mount is made again and the fields are gone.
   eval("Scene.delete();");
   // The old scene was deleted first, so the names Scene, Ship and Gun now lead to the objects
   // this script makes.
   eval(("exec(\"" + game.path("scene.cs") + "\");").c_str());
   qelSceneGraph* loaded = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   ASSERT_NE(loaded, nullptr);
   // By now the whole script has run and all members exist, so the stored member number can be
   // turned into a mount.
   loaded->performPostInit();
   qelSceneObject* newGun = object("Gun");
   ASSERT_NE(newGun, nullptr);
   ASSERT_TRUE(newGun->isMounted());
   EXPECT_EQ(newGun->getMountParent(), object("Ship"));
   EXPECT_STREQ(newGun->getDataField(StringTable::insert("mountToID"), nullptr), "");
}

TEST_F(SceneFileTest, ConfigDatablockSeedsTheContainer)
{
   eval("datablock qelSceneGraphDatablock(SmallScene) { containerBinSize = 5; containerBinCount = 16; };"
        "new qelSceneGraph(Configured) { config = SmallScene; };");
   qelSceneGraph* configured = dynamic_cast<qelSceneGraph*>(Sim::findObject("Configured"));
   ASSERT_NE(configured, nullptr);
   EXPECT_EQ(configured->getContainer().getBinSize(), 5.0f);
   EXPECT_EQ(configured->getContainer().getBinCount(), 16u);
   // The scene made without a config keeps the default count, so the datablock's values stay with
   // the scene that names it.
   EXPECT_EQ(scene->getContainer().getBinCount(), 256u);
}
