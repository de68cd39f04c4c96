// shapeConstructorTest.cpp -- the shape constructor datablock: sequence files imported into the base shape, names, failures, packing.
#include "shapeTestSupport.h"

#include "core/bitStream.h"
#include "core/stringTable.h"
#include "shapes3d/tsShapeConstructor.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsThread.h"
#include "support/gameFolder.h"

using namespace shapeWriter;

namespace
{
   // Writes small shape and sequence files into a game folder, preloads TSShapeConstructor objects
   // that name them, and inspects the resulting TSShape. The fixture supplies a base shape and one
   // sequence file, and tests add further files and rescan before loading them. Constructors
   // naming the same base file work on one shared loaded shape, so imported sequences and the
   // sequencesConstructed flag carry over from one constructor to the next while that shape stays
   // loaded. Failures are checked through the error text and the captured console lines.
   std::string asText(const std::vector<U8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

   class ShapeConstructorTest : public ::testing::Test
   {
   protected:
      GameFolder game;

      void SetUp() override
      {
         ShapeModel base = simpleShape();
         base.names.push_back("hand");
         // Each pair is a name index and a parent. "hand" is name 4, and nodes 1 and 2 both use it
         // under node 0, which gives the duplicate name tests two targets. numNodes has to grow
         // along with this list.
         base.nodes = {{0, -1}, {4, 0}, {4, 0}};
         base.subShapes[0].numNodes = 3;
         game.write("shapes/base.dts", asText(writeShape(base)));
         game.write("shapes/lift.dsq", asText(writeSequenceFile(liftFile())));
         game.rescan();
      }

      /// A constructor of the base shape with the given sequence fields (null: unset).
      void fields(TSShapeConstructor& c, std::initializer_list<const char*> sequences)
      {
         // Fills the sequence slots from index 0 in the order given. A null entry leaves a gap,
         // and slots past the list keep what they had.
         c.mShape = StringTable::insert("shapes/base.dts");
         S32 i = 0;
         for (const char* s : sequences)
            c.mSequence[i++] = s ? StringTable::insert(s) : nullptr;
      }
      // Reads the handle that preload fills, so call it after preload. It also works after a
      // failed import, because the base shape itself was loaded.
      TSShape* shapeOf(TSShapeConstructor& c) { return static_cast<TSShape*>(c.mShapeHandle.getInstance()); }
   };
}

TEST_F(ShapeConstructorTest, ImportedSequencePlaysOnTheShape)
{
   TSShapeConstructor c;
   // The word after the file name becomes the name of the imported sequence.
   fields(c, {"shapes/lift.dsq walk01"});
   char error[256] = "";
   ASSERT_TRUE(c.preload(true, error)) << error;
   TSShape* shape = shapeOf(c);
   ASSERT_TRUE(shape);
   // The base shape brings one sequence of its own, so the import lands at index 1.
   ASSERT_EQ(shape->sequences.size(), 2u);
   EXPECT_STREQ(shape->getName(shape->sequences[1].nameIndex), "walk01");
   EXPECT_TRUE(shape->sequencesConstructed);

   TSShapeInstance inst(shape);
   TSThread* t = inst.addThread();
   inst.setSequence(t, 1, 0.5f);
   inst.animate();
   // Checking a node position shows that the keys arrived and were tied to the right node, not
   // merely that a sequence was added.
   EXPECT_EQ(inst.nodeTransforms[0].getPosition(), Point3F(0, 0, 6));

   // A second preload imports nothing more.
   ASSERT_TRUE(c.preload(true, error));
   // The flag set by the first preload stops the second from adding the same sequence again.
   EXPECT_EQ(shape->sequences.size(), 2u);
}

TEST_F(ShapeConstructorTest, SequenceNamesFromTheField)
{
   game.write("shapes/b.dsq", asText(writeSequenceFile(liftFile("own"))));
   game.rescan();
   TSShapeConstructor c;
   // The name is the last word of the field: "b c" after the tab gives "c", which also replaces
   // the "own" passed to the file's maker. A field with no name part gives "lift" here.
   fields(c, {"shapes/lift.dsq", "shapes/b.dsq\tb c"});
   char error[256] = "";
   ASSERT_TRUE(c.preload(true, error)) << error;
   TSShape* shape = shapeOf(c);
   ASSERT_EQ(shape->sequences.size(), 3u);
   EXPECT_STREQ(shape->getName(shape->sequences[1].nameIndex), "lift");
   EXPECT_STREQ(shape->getName(shape->sequences[2].nameIndex), "c");
}

TEST_F(ShapeConstructorTest, DuplicatedNodesMapInOrder)
{
   SequenceFile f = liftFile();
   // Two file nodes share one name, so they can only be told apart by order: the first goes to
   // shape node 1 and the second to node 2.
   f.nodeNames = {"hand", "hand"};
   f.rotations = {Q16(), Q16(), Q16(), Q16()};
   f.translations = {P3{}, P3{}, P3{0, 1, 0}, P3{0, 2, 0}};
   f.sequences[0].second.rot = {0, 1};
   f.sequences[0].second.trans = {0, 1};
   game.write("shapes/hands.dsq", asText(writeSequenceFile(f)));
   // One "hand" more than the base shape has. The tracks still use only file nodes 0 and 1, so the
   // surplus name alone must make the import fail.
   f.nodeNames = {"hand", "hand", "hand"};
   game.write("shapes/three.dsq", asText(writeSequenceFile(f)));
   game.rescan();

   TSShapeConstructor c;
   fields(c, {"shapes/hands.dsq"});
   char error[256] = "";
   ASSERT_TRUE(c.preload(true, error)) << error;
   const TSShape::Sequence& seq = shapeOf(c)->sequences[1];
   // The file's node set {0, 1} must come out as shape nodes 1 and 2. Bit 0 would be set if file
   // indexes were used unmapped.
   EXPECT_TRUE(seq.rotationMatters.test(1));
   EXPECT_TRUE(seq.rotationMatters.test(2));
   EXPECT_FALSE(seq.rotationMatters.test(0));

   TSShapeConstructor d;
   d.mShape = StringTable::insert("shapes/base.dts");
   ResourceHandle fresh(ResourceManager::get()->load("shapes/base.dts"));
   // This is the shape that c has already completed. Without resetting the flag, d would skip its
   // import and the failure would never be reached.
   static_cast<TSShape*>(fresh.getInstance())->sequencesConstructed = false;
   fields(d, {"shapes/three.dsq"});
   game.clear();
   EXPECT_FALSE(d.preload(true, error));
   EXPECT_STREQ(error, "Load sequence shapes/three.dsq failed for shapes/base.dts");
   EXPECT_TRUE(game.saw("Sequence import failed: sequence node \"hand\" duplicated more in sequence than in shape."));
   // The two are the base shape's own sequence and the one c imported from hands.dsq.
   EXPECT_EQ(shapeOf(d)->sequences.size(), 2u);  // the failed import left the shape as it was
}

TEST_F(ShapeConstructorTest, FailuresAndTheirMessages)
{
   SequenceFile lost = liftFile();
   lost.nodeNames = {"elbow"};
   game.write("shapes/lost.dsq", asText(writeSequenceFile(lost)));
   SequenceFile future = liftFile();
   // One above 24, the newest version the seeds of the shape corpus use.
   future.version = 25;
   game.write("shapes/future.dsq", asText(writeSequenceFile(future)));
   game.rescan();
   char error[256] = "";
   {
      TSShapeConstructor c;
      // The missing file comes first, which shows that the loop goes on to import later files yet
      // still reports failure with the missing file's name.
      fields(c, {"shapes/none.dsq", "shapes/lift.dsq"});
      EXPECT_FALSE(c.preload(true, error));
      EXPECT_STREQ(error, "Missing sequence shapes/none.dsq for shapes/base.dts");
      EXPECT_EQ(shapeOf(c)->sequences.size(), 2u);  // the file that opened is imported
      // The flag stays false after a failure, so the shape is not taken as complete by a later
      // preload.
      EXPECT_FALSE(shapeOf(c)->sequencesConstructed);
   }
   {
      TSShapeConstructor c;
      fields(c, {"shapes/lost.dsq"});
      game.clear();
      EXPECT_FALSE(c.preload(true, error));
      EXPECT_TRUE(game.saw("Sequence import failed:  sequence node \"elbow\" not found in base shape."));
      // A refused import must not leave its node names behind in the shape's name table.
      EXPECT_EQ(shapeOf(c)->findName("elbow"), -1);
   }
   {
      TSShapeConstructor c;
      fields(c, {"shapes/future.dsq"});
      game.clear();
      EXPECT_FALSE(c.preload(true, error));
      EXPECT_TRUE(game.saw("Sequence import failed:  shape exporter newer than running executable."));
   }
   {
      TSShapeConstructor c;
      c.mShape = StringTable::insert("shapes/nothing.dts");
      EXPECT_FALSE(c.preload(true, error));
   }
}

TEST_F(ShapeConstructorTest, PackingSendsTheSetFields)
{
   TSShapeConstructor c;
   // The gap at index 1 serves two checks: packing closes it, while preload stops at it.
   fields(c, {"shapes/lift.dsq", nullptr, "shapes/b.dsq"});
   std::vector<U8> buffer(8192);
   BitStream out(buffer.data(), S32(buffer.size()));
   c.packData(&out);
   BitStream in(buffer.data(), S32(buffer.size()));
   TSShapeConstructor r;
   r.unpackData(&in);
   EXPECT_STREQ(r.mShape, "shapes/base.dts");
   EXPECT_STREQ(r.mSequence[0], "shapes/lift.dsq");
   // Only set fields are sent, so the file from index 2 arrives at index 1 and positions are not
   // kept.
   EXPECT_STREQ(r.mSequence[1], "shapes/b.dsq");
   EXPECT_EQ(r.mSequence[2], nullptr);

   // The preload stops at the first unset field.
   char error[256] = "";
   // This test never writes b.dsq, so success shows that preload did not go past the gap to look
   // for it.
   ASSERT_TRUE(c.preload(true, error));
   EXPECT_EQ(shapeOf(c)->sequences.size(), 2u);

   TSShapeConstructor full;
   // With every slot used there is no unset field to mark the end, and the entry at index 126 must
   // still arrive.
   for (S32 i = 0; i < TSShapeConstructor::MaxSequences; ++i)
      full.mSequence[i] = StringTable::insert("x.dsq");
   BitStream all(buffer.data(), S32(buffer.size()));
   full.packData(&all);
   BitStream back(buffer.data(), S32(buffer.size()));
   TSShapeConstructor fullCopy;
   fullCopy.unpackData(&back);
   EXPECT_STREQ(fullCopy.mSequence[126], "x.dsq");
}

TEST_F(ShapeConstructorTest, ScriptDatablock)
{
   game.eval("datablock TSShapeConstructor(LiftShape) { baseShape = \"shapes/base.dts\"; "
             "sequence0 = \"shapes/lift.dsq raise\"; };");
   EXPECT_NE(game.eval("return nameToID(LiftShape);"), "-1");
   EXPECT_EQ(game.eval("return LiftShape.sequence0;"), "shapes/lift.dsq raise");
   ResourceHandle handle(ResourceManager::get()->load("shapes/base.dts"));
   TSShape* shape = static_cast<TSShape*>(handle.getInstance());
   ASSERT_TRUE(shape);
   // Sequence 0 is the base shape's own, so "raise" from the field is found at 1.
   EXPECT_EQ(shape->findSequence(shape->findName("raise")), 1);

   // The base shape has its sequences now: another constructor of it imports nothing.
   game.eval("datablock TSShapeConstructor(AgainShape) { baseShape = \"shapes/base.dts\"; "
             "sequence0 = \"shapes/gone.dsq\"; };");
   // gone.dsq does not exist, yet the datablock registers, because the completed shape means the
   // field is never opened.
   EXPECT_NE(game.eval("return nameToID(AgainShape);"), "-1");

   // A different base file is needed for the failure: its shape has no completed flag yet, so the
   // missing sequence is noticed and the datablock is not registered.
   game.write("shapes/other.dts", asText(writeShape(simpleShape())));
   game.rescan();
   game.clear();
   game.eval("datablock TSShapeConstructor(BrokenShape) { baseShape = \"shapes/other.dts\"; "
             "sequence0 = \"shapes/gone.dsq\"; };");
   EXPECT_EQ(game.eval("return nameToID(BrokenShape);"), "-1");
   bool reported = false;
   // Searches within each line, since the error may be printed as part of a longer message.
   for (const std::string& line : GameFolder::lines())
      reported = reported || line.find("Missing sequence shapes/gone.dsq for shapes/other.dts") != std::string::npos;
   EXPECT_TRUE(reported);
}
