// shape3DTest.cpp -- 3D shape objects: refusals without a shape, axes and units, animation, triggers, detail, skins, files and copies.
#include "../support/gameFolder.h"
#include "core/bitStream.h"
#include "core/memStream.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/shape3d/qelShape3D.h"
#include "shapes3d/shapeWriter.h"
#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsThread.h"

#include "core/fileStream.h"

#include <cmath>

namespace
{
   // Drives qelShape3D mostly through script text and compares the returned strings, the console
   // messages and the C++ state of the same object. Before a test runs, shape files are built in
   // memory and written to a game folder, whose object also runs the script and captures the
   // messages. A test starts with a Scene and a Box that holds no shape, so one that needs a shape
   // loads it first. The loops over refused calls clear the captured messages before a call, so
   // that an earlier row cannot satisfy a later check.
   constexpr U32 Cyclic = 0x10, MakeTriggers = 0x20;

   /// simpleShape ("checker" material, cyclic "spin") with a second detail
   /// and a plain sequence "wave" of 0.064 seconds that sets trigger 1 at
   /// 0.2 and trigger 3 at 0.25: both within one tick.
   shapeWriter::ShapeModel testShape()
   {
      // Names and sequences are referred to by index, so the order of the pushes matters:
      // "detail50" becomes name 4 and "wave" name 5, as the detail and the sequence below expect.
      // The copied sequence is appended after "spin", which makes "spin" sequence 0 and "wave"
      // sequence 1 in the tests.
      shapeWriter::ShapeModel m = shapeWriter::simpleShape();
      m.names.push_back("detail50");
      m.names.push_back("wave");
      m.details.push_back({4, 0, 0, 50.0f});
      shapeWriter::Sequence wave = m.sequences[0];
      wave.name = 5;
      wave.flags = MakeTriggers;
      wave.duration = 0.064f;
      wave.firstTrigger = 0;
      wave.numTriggers = 2;
      // The low bits are a mask, not a number: 1 is bit 0 for trigger 1, and 4 is bit 2 for
      // trigger 3. The positions are fractions of the duration, so they fall at 0.0128 and 0.016
      // seconds.
      m.triggers = {{0x80000001u, 0.2f}, {0x80000004u, 0.25f}};
      m.sequences.push_back(wave);
      return m;
   }

   // Built from the iterator range, so the length comes from the vector and zero bytes inside the
   // binary shape do not end the string early.
   std::string bytesOf(const shapeWriter::ShapeModel& m)
   {
      const std::vector<U8> bytes = shapeWriter::writeShape(m);
      return std::string(bytes.begin(), bytes.end());
   }

   class Shape3DTest : public ::testing::Test
   {
   protected:
      // Writes two shapes that load (box.dts with two sequences, still.dts with none) and two
      // files that must be refused: a shape cut off in the middle and plain text under another
      // extension.
      void SetUp() override
      {
         game.write("shapes/box.dts", bytesOf(testShape()));
         shapeWriter::ShapeModel still = shapeWriter::simpleShape();
         still.sequences.clear();
         game.write("shapes/still.dts", bytesOf(still));
         const std::string whole = bytesOf(testShape());
         game.write("shapes/cut.dts", whole.substr(0, whole.size() / 2));
         game.write("shapes/notes.txt", "not a shape");
         game.eval("new qelSceneGraph(Scene); new qelShape3D(Box) { scenegraph = Scene; size = \"20 10\"; };");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         box = dynamic_cast<qelShape3D*>(Sim::findObject("Box"));
         // A fatal failure here keeps the test body from running, so the tests use box without
         // checking it again.
         ASSERT_NE(box, nullptr);
         // Drops what the setup itself printed; the files written above stay.
         game.clear();
      }
      std::string eval(const std::string& text) { return game.eval(text); }

      GameFolder game;
      // Plain pointers to objects that script created and can delete. After Box.delete() the
      // pointer box must not be used.
      qelSceneGraph* scene = nullptr;
      qelShape3D* box = nullptr;
   };
}

// The rows run in order on one Box. The three failed loads come first, so the later rows also show
// that a refused file leaves no half-loaded instance behind.
TEST_F(Shape3DTest, WithoutAShapeEveryMethodSaysSoAndFails)
{
   struct Case
   {
      const char* call;
      const char* result;
      const char* message;
   };
   // The texts are matched as they stand. Note that the messages for getCurrentDetailLevel and
   // getCurrentIntraDetailLevel carry other method names than the script calls do.
   const Case cases[] = {
      { "Box.setShape(\"shapes/missing.dts\")", "0", "qelShape3D::setShape() - Could not load shape 'shapes/missing.dts'." },
      { "Box.setShape(\"shapes/cut.dts\")", "0", "qelShape3D::setShape() - Could not load shape 'shapes/cut.dts'." },
      { "Box.setShape(\"shapes/notes.txt\")", "0", "qelShape3D::setShape() - Could not load shape 'shapes/notes.txt'." },
      { "Box.setSkin(\"red\", \"base\")", "0", "qelShape3D::setSkin() - Cannot set skin without a shape! SkinSet:red/SkinName:base" },
      { "Box.getTextureFileList()", "", "qelShape3D::getTextureFileList() - Cannot get a texture list from an invalid shape" },
      { "Box.playAnimation(\"spin\")", "0", "qelShape3D::playAnimation() - Cannot play animation without valid shape!" },
      { "Box.playAnimationSequence(0)", "0",
        "qelShape3D::playAnimationSequence() - Cannot play animation sequence without valid shape!" },
      { "Box.setTimeScale(2)", "0", "qelShape3D::setTimeScale() - Cannot set time-scale without valid shape!" },
      { "Box.setTriggerActive(true)", "0",
        "qelShape3D::setTriggerActive() - Cannot set trigger status without valid shape!" },
      { "Box.setDetailLevel(0)", "0",
        "qelShape3D::setDetailLevel() - Cannot set current detail-level without valid shape!" },
      { "Box.getDetailLevelCount()", "0",
        "qelShape3D::getDetailLevelCount() - Cannot retrieve detail-level count without valid shape!" },
      { "Box.getCurrentDetailLevel()", "0",
        "qelShape3D::getDetailLevel() - Cannot retrieve detail-level without valid shape!" },
      { "Box.getCurrentIntraDetailLevel()", "0",
        "qelShape3D::getDetailIntraLevel() - Cannot retrieve detail intra-level without valid shape!" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      game.clear();
      // Results are compared as script strings: a refused call gives "0", while the texture list
      // gives an empty string.
      EXPECT_EQ(eval(std::string("return ") + c.call + ";"), c.result);
      EXPECT_TRUE(game.saw(c.message));
      EXPECT_EQ(box->getInstance(), nullptr);
   }
   // A failed load drops the shape held before.
   EXPECT_EQ(eval("return Box.setShape(\"shapes/box.dts\");"), "1");
   // Box holds a valid shape at this point, so this covers a failed load over a good one, unlike
   // the rows above.
   EXPECT_EQ(eval("return Box.setShape(\"shapes/missing.dts\");"), "0");
   EXPECT_EQ(box->getInstance(), nullptr);
   // The name of a shape missing here survives a save and load.
   EXPECT_EQ(eval("return Box.shape;"), "shapes/missing.dts");
   eval("new qelShape3D(Copy) { scenegraph = Scene; }; Copy.copy(Box);");
   EXPECT_EQ(eval("return Copy.shape;"), "shapes/missing.dts");
   // Nothing to draw, nothing to animate: a tick passes quietly.
   scene->stepFixedTick();
}

// Script setters take degrees and the script's axis order; the object keeps radians with the
// second and third components swapped. So (0, 180, 90) is kept as 0, pi/2, pi. Offset and scale
// are swapped in the same way, without a change of unit.
TEST_F(Shape3DTest, VectorsExchangeScriptAndDrawingAxes)
{
   struct Case
   {
      const char* call;
      const char* getter;
      const char* expected;
   };
   // The getters return the kept form, so a get followed by a set is not a round trip: feeding the
   // offset "1 3 2" back to setShapeOffset would store "1 2 3". A single scale value fills the
   // three components.
   const Case cases[] = {
      { "Box.setShapeRotation(\"90 0 0\")", "getShapeRotation", "1.570796 0.000000 0.000000" },
      { "Box.setShapeRotation(0, 180, 90)", "getShapeRotation", "0.000000 1.570796 3.141593" },
      { "Box.setShapeAngularVelocity(\"0 0 90\")", "getShapeAngularVelocity", "0.000000 1.570796 0.000000" },
      { "Box.setShapeOffset(1, 2, 3)", "getShapeOffset", "1.000000 3.000000 2.000000" },
      { "Box.setShapeScale(2)", "getShapeScale", "2.000000 2.000000 2.000000" },
      { "Box.setShapeScale(\"1 2 3\")", "getShapeScale", "1.000000 3.000000 2.000000" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      EXPECT_EQ(eval(std::string("return ") + c.call + ";"), "1");
      EXPECT_EQ(eval(std::string("return Box.") + c.getter + "();"), c.expected);
   }
   // Still true from the "0 0 90" velocity row, as the rows after it change just the offset and
   // the scale.
   EXPECT_TRUE(box->getSpinning());
   // Fields show the kept form and set it unchanged.
   EXPECT_EQ(eval("return Box.shapeOffset;"), "1 3 2");
   eval("Box.shapeRotation = \"0 0 1.5\"; Box.shapeAngularVelocity = \"0 0 0\";");
   EXPECT_EQ(eval("return Box.getShapeRotation();"), "0.000000 0.000000 1.500000");
   // The same rotation as axis and angle: 1.5 radians, about the negative z axis. The comparison
   // is on text, so the sign of the negative zero counts too.
   EXPECT_EQ(eval("return Box.getShapeAngularRotation();"), "0.000000 -0.000000 -1.000000 1.500000");
   // Writing a zero velocity through the field has to switch the spin off as well.
   EXPECT_FALSE(box->getSpinning());

   // Here the third member holds the expected message. A scale of zero is refused with the same
   // text as a negative one. Three numbers in total are not enough: they must come as one string
   // of three or as three single arguments, so "1 2" followed by 3 fails.
   const Case refused[] = {
      { "Box.setShapeScale(\"1 0 1\")", "getShapeScale", "qelShape3D::setShapeScale() - Scale components cannot be negative!" },
      { "Box.shapeScale = \"-1 1 1\"", "getShapeScale", "qelShape3D::setShapeScale() - Scale components cannot be negative!" },
      { "Box.setShapeScale(1, 2)", "getShapeScale", "qelShape3D::setShapeScale() - Invalid number of parameters!" },
      { "Box.setShapeRotation(90)", "getShapeRotation", "qelShape3D::setShapeRotation() - Invalid number of parameters!" },
      { "Box.setShapeRotation(\"1 2\", 3)", "getShapeRotation", "qelShape3D::setShapeRotation() - Invalid number of parameters!" },
      { "Box.setShapeAngularVelocity(\"1 2 3 4\")", "getShapeAngularVelocity",
        "qelShape3D::setShapeAngularVelocity() - Invalid number of parameters!" },
      { "Box.setShapeOffset(\"1 2\", 3, 4)", "getShapeOffset", "qelShape3D::setShapeOffset() - Invalid number of parameters!" },
   };
   for (const Case& c : refused)
   {
      SCOPED_TRACE(c.call);
      // Read just before the call, so a row does not depend on the values that earlier rows left.
      const std::string before = eval(std::string("return Box.") + c.getter + "();");
      game.clear();
      // Run without "return", because one row is a field assignment rather than a method call.
      eval(std::string(c.call) + ";");
      EXPECT_TRUE(game.saw(c.expected));
      EXPECT_EQ(eval(std::string("return Box.") + c.getter + "();"), before);
   }
}

TEST_F(Shape3DTest, AnimationsPlayByNameOrIndexWithTheirStartChecks)
{
   ASSERT_EQ(eval("return Box.setShape(\"shapes/box.dts\");"), "1");
   // Loading a shape that has sequences creates the thread at once, before any animation is asked
   // for.
   ASSERT_NE(box->getThread(), nullptr);
   EXPECT_EQ(box->getInstance()->getCurrentDetail(), 0);

   EXPECT_EQ(eval("return Box.playAnimation(\"SPIN\", 1.5);"), "1");   // names ignore case
   EXPECT_TRUE(game.saw("qelShape3D::playAnimation() - Cannot set start-time to >1 on cyclic animations!"));
   // An out-of-range start is corrected, not refused: the call returns 1 and 1.5 becomes 0.9999,
   // just short of the end of the cycle. Below, -1 becomes 0 in the same way.
   EXPECT_FLOAT_EQ(box->getThread()->getPos(), 0.9999f);
   // The field gives the name as the shape spells it, not the "SPIN" that was passed in.
   EXPECT_EQ(eval("return Box.animation;"), "spin");
   game.clear();
   EXPECT_EQ(eval("return Box.playAnimation(\"wave\", -1);"), "1");
   EXPECT_TRUE(game.saw("qelShape3D::playAnimation() - Cannot set start-time to <0!"));
   EXPECT_EQ(box->getThread()->getPos(), 0.0f);
   EXPECT_EQ(eval("return Box.playAnimationSequence(0, 0.5, 0.25);"), "1");
   EXPECT_EQ(box->getThread()->getSequenceIndex(), 0);
   // The third argument, 0.25, asks for a transition, so the thread moves over to sequence 0
   // instead of jumping there.
   EXPECT_TRUE(box->getThread()->isTransitioning());
   EXPECT_EQ(eval("return Box.animation;"), "wave");   // by index: the name stays
   EXPECT_EQ(eval("return Box.setTimeScale(0.5);"), "1");
   EXPECT_EQ(box->getThread()->getTimeScale(), 0.5f);

   struct Case
   {
      const char* call;
      const char* message;
   };
   // With two sequences the valid indexes are 0 and 1, so 2 and -1 test the values just outside
   // both ends.
   const Case refused[] = {
      { "Box.playAnimation(\"jump\")", "qelShape3D::playAnimationName() - Attempt to play invalid sequence name 'jump'." },
      { "Box.playAnimation(\"root\")", "qelShape3D::playAnimationName() - Attempt to play invalid sequence name 'root'." },
      { "Box.playAnimationSequence(2)",
        "qelShape3D::playAnimationSequence() - Attempt to play animation sequence 2; object only has 2 animation sequences!" },
      { "Box.playAnimationSequence(-1)",
        "qelShape3D::playAnimationSequence() - Attempt to play animation sequence -1; object only has 2 animation sequences!" },
   };
   for (const Case& c : refused)
   {
      SCOPED_TRACE(c.call);
      game.clear();
      EXPECT_EQ(eval(std::string("return ") + c.call + ";"), "0");
      EXPECT_TRUE(game.saw(c.message));
      // Sequence 0 was started before the loop; a refused call must leave it playing.
      EXPECT_EQ(box->getThread()->getSequenceIndex(), 0);
   }

   // A shape without sequences has no thread.
   ASSERT_EQ(eval("return Box.setShape(\"shapes/still.dts\");"), "1");
   EXPECT_EQ(box->getThread(), nullptr);
   game.clear();
   // Three calls joined into one string, so "000" means that the three of them failed. The
   // messages differ from those of an object without a shape: here a shape is loaded, but it has
   // nothing to play.
   EXPECT_EQ(eval("return Box.playAnimation(\"spin\") @ Box.playAnimationSequence(0) @ Box.setTimeScale(1);"), "000");
   EXPECT_TRUE(game.saw("qelShape3D::playAnimation() - Cannot play animation; shape has no animations!"));
   EXPECT_TRUE(game.saw("qelShape3D::playAnimationSequence() - Cannot play animation; shape has no animations!"));
   EXPECT_TRUE(game.saw("qelShape3D::setTimeScale() - Cannot set time-scale; shape has no animations!"));
}

// The callbacks append the trigger number and a space to $fired, so the string records both which
// triggers came and their order. Box uses the class callback, while Doomed and Reshaped have their
// own under their object names. Those two delete the object or drop its shape in the middle of a
// dispatch, which the tick must survive.
TEST_F(Shape3DTest, TriggersReachTheScriptInOrderEvenWhenTheObjectGoes)
{
   // Globals outlive a test: another one may have left $fired set.
   eval("$fired = \"\"; function qelShape3D::onAnimationTrigger(%this, %n) { $fired = $fired @ %n @ \" \"; }"
        "function Doomed::onAnimationTrigger(%this, %n) { $fired = $fired @ %n @ \" \"; %this.delete(); }"
        "function Reshaped::onAnimationTrigger(%this, %n) { $fired = $fired @ %n @ \" \"; %this.setShape(\"\"); }");
   ASSERT_EQ(eval("return Box.setShape(\"shapes/box.dts\");"), "1");
   // Off: the states are cleared when triggers go on, nothing is sent.
   eval("Box.playAnimation(\"wave\");");
   scene->stepFixedTick();
   // The tick has passed both trigger positions, so an empty string shows that the switch held
   // them back, not that the time was too short.
   EXPECT_EQ(eval("return $fired;"), "");
   eval("Box.setTriggerActive(true); Box.playAnimation(\"wave\");");
   scene->stepFixedTick();
   EXPECT_EQ(eval("return $fired;"), "1 3 ");

   for (const char* name : { "Doomed", "Reshaped" })
   {
      SCOPED_TRACE(name);
      eval(std::string("$fired = \"\"; new qelShape3D(") + name + ") { scenegraph = Scene; shape = \"shapes/box.dts\"; };" +
           name + ".setTriggerActive(true);" + name + ".playAnimation(\"wave\");");
      // Trigger 1 comes first and its callback removes the object or the shape, so trigger 3 of
      // the same tick must not be sent. The second tick checks that nothing is left over to be
      // sent or touched later.
      scene->stepFixedTick();
      scene->stepFixedTick();
      EXPECT_EQ(eval("return $fired;"), "1 ");
   }
   EXPECT_EQ(Sim::findObject("Doomed"), nullptr);
   // Dropping the shape must leave the object itself alive, so it is looked up again and has no
   // instance.
   qelShape3D* reshaped = dynamic_cast<qelShape3D*>(Sim::findObject("Reshaped"));
   ASSERT_NE(reshaped, nullptr);
   EXPECT_EQ(reshaped->getInstance(), nullptr);
}

TEST_F(Shape3DTest, DetailLevelsAreCheckedAndKept)
{
   // A new object draws the whole of detail 0, as its new instance has it.
   EXPECT_EQ(eval("return Box.detailLevel SPC Box.intraDetailLevel;"), "0 1");
   ASSERT_EQ(eval("return Box.setShape(\"shapes/box.dts\");"), "1");
   // One detail from the simple shape and the one that testShape() adds.
   EXPECT_EQ(eval("return Box.getDetailLevelCount();"), "2");
   EXPECT_EQ(eval("return Box.setDetailLevel(1, 0.25);"), "1");
   EXPECT_EQ(box->getDetailLevel(), 1);
   EXPECT_EQ(box->getIntraDetailLevel(), 0.25f);
   struct Case
   {
      const char* call;
      const char* message;
   };
   // The last row pairs a valid level with a bad intra value: the call is refused as a whole, so
   // the level stays 1 and does not become 0.
   const Case refused[] = {
      { "Box.setDetailLevel(2)", "qelShape3D::setDetailLevel() - Cannot set detail (2); valid detail levels are 0 to 1!" },
      { "Box.setDetailLevel(-1)", "qelShape3D::setDetailLevel() - Cannot set detail (-1); valid detail levels are 0 to 1!" },
      { "Box.setDetailLevel(0, 1.5)",
        "qelShape3D::setDetailLevel() - Cannot set intra-detail (1.500000); must be in the range 0.0 to 1.0!" },
   };
   for (const Case& c : refused)
   {
      SCOPED_TRACE(c.call);
      game.clear();
      EXPECT_EQ(eval(std::string("return ") + c.call + ";"), "0");
      EXPECT_TRUE(game.saw(c.message));
      EXPECT_EQ(box->getDetailLevel(), 1);
   }
   // The fields: the level with intra 1, then intra at the instance's level.
   eval("Box.detailLevel = 0; Box.intraDetailLevel = 0.5;");
   EXPECT_EQ(box->getDetailLevel(), 0);
   // The order of the two assignments matters: setting the level puts intra back to 1, so intra
   // has to be written after it.
   EXPECT_EQ(box->getIntraDetailLevel(), 0.5f);
   // A new shape keeps the object's choice.
   ASSERT_EQ(eval("return Box.setShape(\"shapes/box.dts\");"), "1");
   EXPECT_EQ(box->getIntraDetailLevel(), 0.5f);
}

TEST_F(Shape3DTest, SkinsAndTheTextureListComeFromBesideTheShape)
{
   // Created before the shape is loaded, since this test needs real textures behind the materials.
   TextureManager::create();
   // Writes a 4 by 4 picture of one red value, makes its folder if needed and rescans so that the
   // new file can be found. An ASSERT inside a lambda leaves just the lambda: the test is marked
   // as failed but runs on.
   const auto writePng = [&](const std::string& name, U8 red) {
      GBitmap bitmap(4, 4, false, GBitmap::RGB);
      for (S32 y = 0; y < 4; y++)
         for (S32 x = 0; x < 4; x++)
         {
            U8* p = bitmap.getAddress(x, y);
            p[0] = red;
            p[1] = p[2] = 0;
         }
      std::filesystem::create_directories(std::filesystem::path(game.path(name)).parent_path());
      FileStream out;
      ASSERT_TRUE(out.open(game.path(name).c_str(), FileStream::Write));
      ASSERT_TRUE(bitmap.writePNG(out));
      // Closed before the rescan, so the file is complete when the game folder is read again.
      out.close();
      game.rescan();
   };
   writePng("shapes/checker.png", 40);
   writePng("shapes/red/red.png", 255);
   ASSERT_EQ(eval("return Box.setShape(\"shapes/box.dts\");"), "1");
   // The shape's own texture is listed with its full path, a skin texture further down with the
   // path relative to the game folder.
   EXPECT_EQ(eval("return Box.getTextureFileList();"), game.path("shapes/checker.png"));
   // With the name "base", the set "red" leads to shapes/red/red beside the shape.
   EXPECT_EQ(eval("return Box.setSkin(\"red\", \"base\");"), "1");
   EXPECT_FALSE(box->getInstance()->getMaterialList()->getMaterial(0).isNull());
   EXPECT_EQ(eval("return Box.getTextureFileList();"), "shapes/red/red.png");
   // The shape's own list is untouched: another object shows the old texture.
   eval("new qelShape3D(Other) { scenegraph = Scene; shape = \"shapes/box.dts\"; };");
   EXPECT_EQ(eval("return Other.getTextureFileList();"), game.path("shapes/checker.png"));

   // An unknown skin leaves the texture as it was, with a message.
   game.clear();
   // The result is still 1: a skin texture that is not found is reported by a message and not as a
   // failed call.
   EXPECT_EQ(eval("return Box.setSkin(\"blue\", \"base\");"), "1");
   EXPECT_TRUE(game.saw("qelShape3D::setSkin() - Could not load skin texture 'shapes/blue/blue'; material 'checker' keeps its "
                        "texture."));
   EXPECT_EQ(eval("return Box.getTextureFileList();"), "shapes/red/red.png");
   // Both objects go before the texture manager does, because their materials hold textures from
   // it.
   eval("Box.delete(); Other.delete();");
   TextureManager::preDestroy();
   TextureManager::destroy();
}

TEST_F(Shape3DTest, ScenesFilesAndCopiesKeepTheShape)
{
   eval("Box.setShape(\"shapes/box.dts\"); Box.setDetailLevel(1, 0.75); Box.setShapeRotation(\"30 0 0\");"
        "Box.setShapeAngularVelocity(\"0 0 45\"); Box.setShapeOffset(1, 2, 3); Box.setShapeScale(\"1 2 3\");"
        "Box.playAnimation(\"wave\"); Box.setTriggerActive(true);"
        "new qelShape3D(Empty) { scenegraph = Scene; };");
   // One tick is enough to make the orientation differ from the Euler angles, and the checks on
   // copies below rely on that difference.
   scene->stepFixedTick();   // the spin turns the rotation on
   const QuatF turned = box->getRotationQuat();
   ASSERT_TRUE(scene->saveScene(game.path("shapes.scn").c_str()));
   const std::string first = game.read("shapes.scn");

   eval("new qelSceneGraph(Other);");
   qelSceneGraph* other = dynamic_cast<qelSceneGraph*>(Sim::findObject("Other"));
   // Cleared so that the next check on the messages covers the load alone.
   game.clear();
   ASSERT_TRUE(other->loadScene(game.path("shapes.scn").c_str()));
   // The text after << is evaluated just when the check fails, so front() is not called on an
   // empty list.
   EXPECT_TRUE(game.lines().empty()) << game.lines().front();
   Vector<qelSceneObject*> objects;
   other->collectSceneObjects(objects);
   std::vector<qelShape3D*> loaded;
   for (qelSceneObject* object : objects)
      if (qelShape3D* shape = dynamic_cast<qelShape3D*>(object))
         loaded.push_back(shape);
   // Box and Empty, in the order in which they were created; the indexes below rely on it.
   ASSERT_EQ(loaded.size(), 2u);
   qelShape3D* copy = loaded[0];
   ASSERT_NE(copy->getInstance(), nullptr);
   EXPECT_EQ(copy->getDetailLevel(), 1);
   EXPECT_EQ(copy->getIntraDetailLevel(), 0.75f);
   EXPECT_TRUE(copy->getTriggerActive());
   EXPECT_NEAR(copy->getRotationQuat().x, turned.x, 1e-6f);
   EXPECT_NEAR(copy->getRotationQuat().w, turned.w, 1e-6f);
   EXPECT_NEAR(copy->getShapeAngularVelocity().y, box->getShapeAngularVelocity().y, 1e-6f);
   EXPECT_EQ(copy->getShapeOffset(), box->getShapeOffset());
   EXPECT_EQ(copy->getShapeScale(), box->getShapeScale());
   EXPECT_EQ(loaded[1]->getInstance(), nullptr);
   ASSERT_TRUE(other->saveScene(game.path("again.scn").c_str()));
   // Saving the loaded scene must give the same text again. This catches a value lost or changed
   // on the way that the single checks above do not read.
   EXPECT_EQ(game.read("again.scn"), first);

   // A stream copy is the saved record; a field copy (cloneWithBehaviors)
   // plays the animation from its start and takes its orientation from the
   // Euler angles, without the spin so far, and leaves the triggers off.
   eval("new qelShape3D(Twin) { scenegraph = Scene; }; Twin.copy(Box);");
   qelShape3D* twin = dynamic_cast<qelShape3D*>(Sim::findObject("Twin"));
   ASSERT_NE(twin, nullptr);
   EXPECT_TRUE(twin->getTriggerActive());
   EXPECT_NEAR(twin->getRotationQuat().z, box->getRotationQuat().z, 1e-6f);   // degrees on the way: rounding
   qelShape3D* clone = dynamic_cast<qelShape3D*>(Sim::findObject(eval("return Box.cloneWithBehaviors();").c_str()));
   ASSERT_NE(clone, nullptr);
   ASSERT_NE(clone->getThread(), nullptr);
   // Sequence 1 is "wave", so the clone found its animation by the name kept in the field.
   EXPECT_EQ(clone->getThread()->getSequenceIndex(), 1);
   EXPECT_EQ(clone->getThread()->getPos(), 0.0f);
   EXPECT_EQ(clone->getIntraDetailLevel(), 0.75f);
   EXPECT_EQ(clone->getShapeRotation(), box->getShapeRotation());
   // Box has turned for one tick while the clone starts from the equal Euler angles, so the two
   // orientations must differ.
   EXPECT_NE(clone->getRotationQuat(), box->getRotationQuat());
   EXPECT_FALSE(clone->getTriggerActive());
   EXPECT_EQ(clone->getShapeScale(), box->getShapeScale());
   EXPECT_EQ(clone->getShapeOffset(), box->getShapeOffset());

   // Damaged blocks are refused: a wrong id, a scale of zero.
   InfiniteBitStream out;
   ASSERT_TRUE(box->saveStream(out, scene->nextSaveKey(), 1));
   std::string bytes(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
   qelStreamLoadContext context;
   context.graph = scene;
   // The record ends with the scale, three floats of 4 bytes, so 12 bytes back is its x. If a
   // field is ever saved after the scale, this offset has to move.
   const size_t scaleAt = bytes.size() - 12;
   std::string zeroScale = bytes;
   // Four zero bytes are the float 0. The damage is done to a copy, so that bytes is still whole
   // for the wrong id.
   std::memset(&zeroScale[scaleAt], 0, 4);
   MemStream zeroIn(U32(zeroScale.size()), &zeroScale[0], true, false);
   EXPECT_FALSE(twin->loadStream(zeroIn, context));
   const size_t blockAt = bytes.find("2DS3");
   ASSERT_NE(blockAt, std::string::npos);
   // Turns the id "2DS3" into "2DSX" and leaves the rest of the record as it was.
   bytes[blockAt + 3] = 'X';
   MemStream in(U32(bytes.size()), &bytes[0], true, false);
   game.clear();
   EXPECT_FALSE(twin->loadStream(in, context));
   EXPECT_TRUE(game.saw("qelShape3D::loadStream() - Invalid Stream Header ID!"));
   // Twin had the same scale as Box from the copy, and neither refused load may change it.
   EXPECT_EQ(twin->getShapeScale(), box->getShapeScale());
}

TEST_F(Shape3DTest, ScriptTextKeepsTheShapeAndSkipsDefaults)
{
   // The default datablock set here is taken back at the end of the test, as it is a setting
   // outside the objects.
   eval("setDefaultSceneObjectDatablock(new qelSceneObjectDatablock(Defaults));"
        "new qelShape3D(Plain) { scenegraph = Scene; shape = \"shapes/box.dts\"; animation = \"wave\";"
        "  shapeScale = \"2 2 2\"; };");
   InfiniteBitStream out;
   Sim::findObject("Plain")->write(out, 0);
   const std::string saved(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
   EXPECT_NE(saved.find("shapeScale = \"2 2 2\""), std::string::npos) << saved;
   // Neither the offset nor the detail level was set on Plain, so the text must not mention them.
   EXPECT_EQ(saved.find("shapeOffset"), std::string::npos) << saved;
   EXPECT_EQ(saved.find("detailLevel"), std::string::npos) << saved;
   game.clear();
   // The old object is deleted first, so that the saved text can create one under the same name;
   // pointers must be looked up again afterwards.
   eval("Plain.delete();" + saved);
   EXPECT_TRUE(game.lines().empty()) << game.lines().front();
   qelShape3D* plain = dynamic_cast<qelShape3D*>(Sim::findObject("Plain"));
   ASSERT_NE(plain, nullptr);
   ASSERT_NE(plain->getThread(), nullptr);
   // Playing "wave" needs a loaded shape, so the index 1 shows that both the shape and the
   // animation came back from the text.
   EXPECT_EQ(plain->getThread()->getSequenceIndex(), 1);
   EXPECT_EQ(plain->getShapeScale(), Point3F(2.0f, 2.0f, 2.0f));
   eval("setDefaultSceneObjectDatablock(\"\");");
}
