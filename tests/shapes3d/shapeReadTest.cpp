// shapeReadTest.cpp -- reading shape files of versions 19-24: tables, sequences, materials, and refusal of broken files.
#include "shapeTestSupport.h"

#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"

#include <functional>
#include <string>

using namespace shapeWriter;
using shapeTest::readShape;

// Writes the same model in each version and expects the same tables back, whatever the layout of
// the file. The one expectation that depends on the version is skinsAreObjects.
TEST(ShapeRead, SimpleShapeTables)
{
   ConsoleCapture console;
   for (S32 version : {19, 20, 21, 22, 23, 24})
   {
      SCOPED_TRACE(version);
      std::unique_ptr<TSShape> shape = readShape(simpleShape(version));
      ASSERT_TRUE(shape);
      EXPECT_EQ(shape->version, version);
      ASSERT_EQ(shape->nodes.size(), 1u);
      ASSERT_EQ(shape->objects.size(), 1u);
      EXPECT_EQ(shape->nodes[0].firstObject, 0);
      EXPECT_STREQ(shape->getName(shape->objects[0].nameIndex), "quad");
      // The stored name is in lower case, so this also shows that the lookup ignores case.
      EXPECT_EQ(shape->findName("SPIN"), 3);
      // findSequence takes a name index, not a sequence index: name 3 belongs to sequence 0.
      EXPECT_EQ(shape->findSequence(3), 0);
      EXPECT_EQ(shape->findName("nothing"), -1);
      ASSERT_EQ(shape->sequences.size(), 1u);
      EXPECT_TRUE(shape->sequences[0].isCyclic());
      EXPECT_EQ(shape->sequences[0].dirtyFlags, U32(TSShape::Sequence::TransformDirty));
      ASSERT_EQ(shape->nodeRotations.size(), 2u);
      // Rotations are stored in a packed form and expanded by getQuatF. A z of 1 is a half turn
      // about the z axis.
      EXPECT_FLOAT_EQ(shape->nodeRotations[1].getQuatF().z, 1.0f);
      ASSERT_TRUE(shape->meshes[0]);
      EXPECT_EQ(shape->details[0].polyCount, 2);
      EXPECT_EQ(shape->alphaIn[0], 0.0f);
      EXPECT_EQ(shape->alphaOut[0], -1.0f);
      // False for 19 to 22, true for 23 and 24.
      EXPECT_EQ(shape->skinsAreObjects, version >= 23);
      ASSERT_TRUE(shape->materialList);
      EXPECT_STREQ(shape->materialList->getMaterialName(0), "checker");
      EXPECT_EQ(shape->materialList->getFlags(0), 3u);
      EXPECT_EQ(shape->materialList->getReflectanceMapIndex(0), -1);
   }
}

// The first word of the file carries more than the version, so the test changes its parts
// separately and checks that they do not affect each other.
TEST(ShapeRead, VersionWord)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.exporterVersion = 24;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->exporterVersion, 24);

   // Bits 8-15 are not part of the version.
   std::vector<U8> bytes = writeShape(simpleShape());
   // The file is little-endian, so byte 1 holds bits 8 to 15 of the word.
   bytes[1] = 0x7F;
   EXPECT_TRUE(readShape(bytes));

   // Byte 1 is still 0x7F, so the low half of the word is 0x7F19. The message has to say 25
   // (0x19), which shows that the extra bits are dropped before the version is compared and
   // reported.
   bytes[0] = 25;
   EXPECT_FALSE(readShape(bytes));
   EXPECT_TRUE(console.saw(
      "Error: attempt to load a version 25 dts-shape, can currently only load version 24 and before."));
}

TEST(ShapeRead, OldSequenceRecords)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape(21);
   // The booleans take bits 3, 4 and 5. With the middle one clear that gives 0x08 + 0x20 = 0x28,
   // the value expected below.
   m.sequences[0].flags = 0x08 | 0x20;  // the three booleans 1, 0, 1
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   const TSShape::Sequence& seq = shape->sequences[0];
   EXPECT_EQ(seq.flags, 0x28u);
   EXPECT_TRUE(seq.translationMatters == seq.rotationMatters);
   EXPECT_FALSE(seq.scaleMatters.testAll());
}

TEST(ShapeRead, LongBitSetKeepsSixWordsAndStaysInStep)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   // The reader has to step over the surplus words. If it stopped early, everything after the set
   // would be read from the wrong place, which is why the material name, stored near the end of
   // the file, is checked as well.
   m.sequences[0].extraSetWords = 3;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->sequences[0].rotationMatters.count(), 1u);
   EXPECT_STREQ(shape->materialList->getMaterialName(0), "checker");
}

// Null and unknown mesh types do not fail the load: their slots stay in the table as null
// pointers, so the indices of later meshes do not shift.
TEST(ShapeRead, MeshSlots)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   // Slot 1 is a null type, slot 2 an unknown type, slot 3 a mesh whose parent is slot 0.
   Mesh nullMesh;
   nullMesh.type = 4;
   Mesh unknown;
   unknown.type = 7;
   Mesh child = quadMesh();
   child.parent = 0;
   // The order matters: a parent has to come before its child, and a mesh naming itself or a later
   // one is refused (see "parent mesh not before" below).
   m.meshes = {quadMesh(), nullMesh, unknown, child};
   m.objects = {{1, 4, 0, 0}};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->meshes.size(), 4u);
   EXPECT_FALSE(shape->meshes[1]);
   EXPECT_FALSE(shape->meshes[2]);
   ASSERT_TRUE(shape->meshes[3]);
   // Equal addresses, not just equal contents: the child uses its parent's vertex arrays, so it
   // must not be used after the parent is gone.
   EXPECT_EQ(shape->meshes[3]->verts.address, shape->meshes[0]->verts.address);
   EXPECT_EQ(shape->meshes[3]->tverts.address, shape->meshes[0]->tverts.address);
   EXPECT_EQ(shape->meshes[3]->verts.size, 4u);
}

TEST(ShapeRead, EveryCutOfAFileIsRefused)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   // A sorted mesh is added so that some of the cuts fall inside its cluster tables.
   Mesh sorted = quadMesh();
   sorted.type = 3;
   sorted.clusters = {{0, 1, {0, 1, 0}, 0.0f, -1, -1}};
   sorted.startCluster = {0};
   sorted.firstVerts = {0};
   sorted.numVerts = {4};
   sorted.firstTVerts = {0};
   m.meshes.push_back(sorted);
   m.objects[0].numMeshes = 2;
   const std::vector<U8> bytes = writeShape(m);
   // The whole file has to load first, or the refusals below would prove nothing.
   ASSERT_TRUE(readShape(bytes));
   // The material list is not needed for the shape: cuts inside it still load.
   const size_t tablesEnd = bytes.size() - 1 - 4 - 1 - 7 - 4 * 6;
   // tablesEnd lies 1 + 4 + 1 + 7 + 24 = 37 bytes before the end of the file. The longest cut
   // tried is one byte short of it, and the shortest is an empty buffer.
   for (size_t cut = 0; cut < tablesEnd; ++cut)
   {
      std::vector<U8> shortBytes(bytes.begin(), bytes.begin() + ptrdiff_t(cut));
      EXPECT_FALSE(readShape(shortBytes)) << "cut at " << cut;
   }
}

namespace
{
   struct BrokenCase
   {
      const char* what;
      // Edits the model before it is written, so the file stays well-formed apart from the values
      // changed here.
      std::function<void(ShapeModel&)> breakIt;
   };
}

TEST(ShapeRead, IndicesOutsideTheirTablesAreRefused)
{
   ConsoleCapture console;
   // Most values sit just past a limit: vertex index 4 with four vertices, two meshes where one
   // exists, node 1 in a one-node shape, or a base rotation of 1 when two keyframes need entries 1
   // and 2 of a two-entry table. The huge vertex count is different: its size in bytes would not
   // fit in 32 bits.
   const std::vector<BrokenCase> cases = {
      {"node parent after the node", [](ShapeModel& m) { m.nodes[0].parent = 0; }},
      {"object node", [](ShapeModel& m) { m.objects[0].node = 5; }},
      {"object meshes", [](ShapeModel& m) { m.objects[0].numMeshes = 2; }},
      {"name index", [](ShapeModel& m) { m.objects[0].name = 40; }},
      {"sub-shape objects", [](ShapeModel& m) { m.subShapes[0].numObjects = 3; }},
      {"detail sub-shape", [](ShapeModel& m) { m.details[0].subShape = 2; }},
      {"missing object state", [](ShapeModel& m) { m.objectStates.clear(); }},
      {"primitive past the indices", [](ShapeModel& m) { m.meshes[0].prims[0].count = 9; }},
      {"index past the vertices", [](ShapeModel& m) { m.meshes[0].indices[1] = 4; }},
      {"merge target", [](ShapeModel& m) { m.meshes[0].merge = {7}; }},
      {"parent mesh not before", [](ShapeModel& m) { m.meshes[0].parent = 0; }},
      {"huge vertex count", [](ShapeModel& m) { m.meshes[0].forcedVertCount = 0x7FFFFFFF; }},
      {"sequence rotations", [](ShapeModel& m) { m.sequences[0].baseRot = 1; }},
      {"sequence node set", [](ShapeModel& m) { m.sequences[0].rot = {0, 1}; }},
      {"sequence triggers", [](ShapeModel& m) { m.sequences[0].numTriggers = 1; }},
      {"sequence object states", [](ShapeModel& m) { m.sequences[0].vis = {0}; }},
      {"sequence name index", [](ShapeModel& m) { m.names.resize(3); }},
   };
   for (const BrokenCase& c : cases)
   {
      SCOPED_TRACE(c.what);
      // A new model for each case, so that one case's damage does not carry over into the next.
      ShapeModel m = simpleShape();
      c.breakIt(m);
      // Without this, the message of an earlier case would satisfy the check below.
      console.clear();
      EXPECT_FALSE(readShape(m));
      EXPECT_TRUE(console.saw("Error: bad shape file."));
   }
}

// This refusal has a message of its own that gives the sequence's name, unlike the general one for
// broken tables.
TEST(ShapeRead, SequenceWithoutKeyframesFailsTheLoad)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.sequences[0].keyframes = 0;
   EXPECT_FALSE(readShape(m));
   EXPECT_TRUE(console.saw("Error: shape sequence 'spin' has no keyframes."));
}

TEST(ShapeRead, HeaderSizesBeyondTheFile)
{
   ConsoleCapture console;
   std::vector<U8> bytes = writeShape(simpleShape());
   // With its two low bytes at 0xFF the count is at least 65535 words, or 262140 bytes, far more
   // than this small file holds.
   bytes[4] = 0xFF;  // total words
   bytes[5] = 0xFF;
   EXPECT_FALSE(readShape(bytes));
   // Written afresh to undo the patched size, so that the cut alone causes the second refusal. Ten
   // bytes end inside the 16-byte header.
   bytes = writeShape(simpleShape());
   EXPECT_FALSE(readShape(std::vector<U8>(bytes.begin(), bytes.begin() + 10)));
   EXPECT_TRUE(console.saw("Error: bad shape file."));
}

TEST(ShapeRead, GuardValuesAreNotChecked)
{
   ConsoleCapture console;
   std::vector<U8> bytes = writeShape(simpleShape());
   // The first guard follows the 19 header words of a version-24 block.
   const size_t guard = 16 + 19 * 4;
   // The guard is at byte 16 + 76 = 92. Finding the expected 0 there is a check on the offset
   // before the byte is overwritten.
   ASSERT_EQ(bytes[guard], 0);
   bytes[guard] = 77;
   EXPECT_TRUE(readShape(bytes));
}

// Old files keep the ground frames among the node states. The test follows three of them into the
// ground table and checks that the sequence's first frame is renumbered to match.
TEST(ShapeRead, OldGroundFramesMoveOutOfTheNodeStates)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape(21);
   // Ten nodes; node states 2, 3 and 4 (after the defaults) are the ground frames.
   m.names.push_back("n");
   m.nodes.clear();
   // Each node hangs from the one before it; for node 0 the formula gives -1, no parent.
   for (S32 i = 0; i < 10; ++i)
      m.nodes.push_back({4, i - 1});
   m.subShapes[0].numNodes = 10;
   // Two states for the sequence's keyframes and three for the ground frames.
   m.nodeRotations.resize(5);
   m.nodeTranslations.resize(5);
   // Each x equals its state's index, so a moved frame shows where it came from: states 2 to 4
   // must arrive as x = 2 to 4.
   for (S32 i = 0; i < 5; ++i)
      m.nodeTranslations[size_t(i)] = P3{F32(i), 0, 0};
   m.sequences[0].firstGround = 2;  // 12 in the file: counted after the ten defaults
   m.sequences[0].numGround = 3;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->groundTranslations.size(), 3u);
   EXPECT_EQ(shape->groundTranslations[0].x, 2.0f);
   EXPECT_EQ(shape->groundTranslations[2].x, 4.0f);
   // Counts within the ground table now, no longer among the node states.
   EXPECT_EQ(shape->sequences[0].firstGroundFrame, 0);
   EXPECT_EQ(shape->sequences[0].baseScale, 0);
}
