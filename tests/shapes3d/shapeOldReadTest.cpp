// shapeOldReadTest.cpp -- shape files of version 18 and older, rewritten into the newer streams and assembled the same way.
#include "shapeTestSupport.h"

#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShapeStreams.h"

#include <cstring>

using namespace shapeWriter;
using shapeTest::readShape;

namespace
{
   /// simpleShape as an old file: no merge indices, the base of each
   /// sequence counted after the nodes' default states.
   ShapeModel oldShape(S32 version)
   {
      ShapeModel m = simpleShape(version);
      if (version <= 16)
         m.oldKeyframes = {{1, 0, 0}};  // rotation base 1: past the root's default state
      return m;
   }
}

TEST(ShapeOldRead, SimpleShapeOfEveryOldVersion)
{
   ConsoleCapture console;
   for (S32 version : {13, 15, 16, 17, 18})
   {
      SCOPED_TRACE(version);
      console.clear();
      std::unique_ptr<TSShape> shape = readShape(writeOldShape(oldShape(version)));
      ASSERT_TRUE(shape);
      EXPECT_TRUE(console.saw("... Shape with old version."));
      EXPECT_STREQ(shape->getName(shape->objects[0].nameIndex), "quad");
      ASSERT_TRUE(shape->meshes[0]);
      EXPECT_EQ(shape->meshes[0]->getNumPolys(), 2);
      // Bounds are recomputed from the vertices for old files.
      EXPECT_EQ(shape->meshes[0]->bounds.max, Point3F(1, 0, 1));
      ASSERT_EQ(shape->sequences.size(), 1u);
      EXPECT_EQ(shape->sequences[0].baseRotation, 0);
      EXPECT_EQ(shape->sequences[0].numKeyframes, 2);
      EXPECT_FLOAT_EQ(shape->nodeRotations[1].getQuatF().z, 1.0f);
      EXPECT_STREQ(shape->materialList->getMaterialName(0), "checker");
   }
}

TEST(ShapeOldRead, SubShapeCountsFromTheirFirsts)
{
   ConsoleCapture console;
   ShapeModel m = oldShape(18);
   m.names.push_back("n");
   m.nodes = {{0, -1}, {4, 0}, {4, 0}, {4, -1}, {4, 3}};
   m.subShapes = {{0, 0, 0, 0, 0, 0}, {3, 1, 0, 0, 0, 0}};
   m.sequences.clear();
   std::unique_ptr<TSShape> shape = readShape(writeOldShape(m));
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->subShapeNumNodes[0], 3);
   EXPECT_EQ(shape->subShapeNumNodes[1], 2);
   EXPECT_EQ(shape->subShapeNumObjects[0], 1);
   EXPECT_EQ(shape->subShapeNumObjects[1], 0);
}

TEST(ShapeOldRead, WideIndicesKeepTheirLowHalf)
{
   ConsoleCapture console;
   ShapeModel m = oldShape(16);
   m.meshes[0].prims = {{0, 3, 0}};
   m.meshes[0].oldIndices = {1, 2, 65539};
   std::unique_ptr<TSShape> shape = readShape(writeOldShape(m));
   ASSERT_TRUE(shape);
   const Vector<U16>& idx = shape->meshes[0]->indices;
   ASSERT_EQ(idx.size(), 3u);
   EXPECT_EQ(idx[2], 3);
}

TEST(ShapeOldRead, DefaultDecalStatesAndSmallestDetail)
{
   ConsoleCapture console;
   ShapeModel m = oldShape(13);
   m.names.push_back("d");
   m.decals = {{4, 0, 0, -1}, {4, 0, 0, -1}, {4, 0, 0, -1}, {4, 0, 0, -1}};
   m.subShapes[0].numDecals = 4;
   m.decalStates = {7};
   m.details = {{2, 0, 0, 40.0f}, {2, 0, 0, 10.0f}, {2, 0, 0, -1.0f}};
   std::unique_ptr<TSShape> shape = readShape(writeOldShape(m));
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->decalStates.size(), 5u);
   EXPECT_EQ(shape->decalStates[0].frameIndex, -1);
   EXPECT_EQ(shape->decalStates[4].frameIndex, 7);
   EXPECT_EQ(shape->smallestVisibleSize, 10.0f);
   EXPECT_EQ(shape->smallestVisibleDetail, 1);
}

TEST(ShapeOldRead, SizesPastTheIntegerRangeSaturate)
{
   // The smallest visible size is an integer in newer files; the worked-out mesh radius is written as one.
   ConsoleCapture console;
   ShapeModel m = oldShape(18);
   m.details = {{2, 0, 0, 1e30f}};
   m.meshes[0].verts[0] = P3{-3e38f, 0, 0};
   m.meshes[0].verts[1] = P3{3e38f, 0, 0};
   std::unique_ptr<TSShape> shape = readShape(writeOldShape(m));
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->smallestVisibleSize, 2147483648.0f);
   ASSERT_TRUE(shape->meshes[0]);
   TSShapeOutStreams out;
   shape->meshes[0]->writeRecord(out);
   S32 radius = 0;
   std::memcpy(&radius, out.bytes32().data() + 4 * 13, 4);   // after the guard, frames, parent, bounds and center
   EXPECT_EQ(radius, 2147483647);
}

TEST(ShapeOldRead, OldExportersGetZeroBorderMipsOnClampedTranslucency)
{
   ConsoleCapture console;
   ShapeModel m = oldShape(18);
   m.exporterVersion = 110;
   m.materials = {{"a", 0x4}, {"b", 0x5}};
   std::unique_ptr<TSShape> shape = readShape(writeOldShape(m));
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->materialList->getFlags(0), 0x104u);
   EXPECT_EQ(shape->materialList->getFlags(1), 0x5u);
}

TEST(ShapeOldRead, KeyframeRangeAndTransposedTables)
{
   ConsoleCapture console;
   ShapeModel m = oldShape(16);
   // Two nodes animated over two keyframes, stored keyframe by keyframe.
   m.names.push_back("arm");
   m.nodes.push_back({4, 0});
   m.subShapes[0].numNodes = 2;
   m.nodeRotations = {Q16{1, 0, 0, 0}, Q16{2, 0, 0, 0}, Q16{3, 0, 0, 0}, Q16{4, 0, 0, 0}};
   m.nodeTranslations.resize(4);
   m.sequences[0].rot = {0, 1};
   m.sequences[0].oldFirstKey = 1;
   m.oldKeyframes = {{0, 0, 0}, {2, 0, 0}};
   std::unique_ptr<TSShape> shape = readShape(writeOldShape(m));
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->sequences[0].numKeyframes, 2);
   EXPECT_EQ(shape->sequences[0].baseRotation, 0);
   // Node by node now: node 0's keys (1, 3), then node 1's (2, 4).
   EXPECT_EQ(shape->nodeRotations[0].x, 1);
   EXPECT_EQ(shape->nodeRotations[1].x, 3);
   EXPECT_EQ(shape->nodeRotations[2].x, 2);
   EXPECT_EQ(shape->nodeRotations[3].x, 4);
}

TEST(ShapeOldRead, EveryCutOfAnOldFileIsRefused)
{
   ConsoleCapture console;
   const std::vector<U8> bytes = writeOldShape(oldShape(18));
   ASSERT_TRUE(readShape(bytes));
   // The skin count comes after the material list: every part is needed.
   for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_FALSE(readShape(std::vector<U8>(bytes.begin(), bytes.begin() + ptrdiff_t(cut)))) << cut;
}
