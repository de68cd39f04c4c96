// shapeMaterialTest.cpp -- the shape material tables by file version, and image-file lists read beside the shape.
#include "shapeTestSupport.h"

#include "shapes3d/tsMaterialList.h"
#include "support/gameFolder.h"

using namespace shapeWriter;
using shapeTest::readShape;

namespace
{
   TSMaterialList* readList(TSMaterialList& list, const std::vector<Material>& materials, S32 version)
   {
      ShapeModel m;
      // The writer lays the table out for this version and the reader is told the same one; if
      // they differed, the fields would be read at the wrong places.
      m.version = version;
      m.materials = materials;
      Bytes b;
      writeMaterials(b, m);
      MemStream stream(U32(b.data.size()), b.data.data(), true, false);
      // An EXPECT, since ASSERT cannot be used in a function that returns a value.
      EXPECT_TRUE(list.read(stream, version));
      return &list;
   }
}

TEST(ShapeMaterials, TablesByVersion)
{
   ConsoleCapture console;
   TSMaterialList list;
   readList(list, {{"wood", 0x4}, {"anim.IFL", 0}}, 1);
   EXPECT_EQ(list.getFlags(0), 3u);  // no flags stored: repeat in both directions
   // With no reflectance index stored, a material serves as its own reflectance map.
   EXPECT_EQ(list.getReflectanceMapIndex(1), 1);
   EXPECT_STREQ(list.getMaterialName(1), "");  // an image-file list before version 6

   readList(list, {{"glass", 0x4}}, 15);
   // Bit 0x40 is added when a version 15 table is read; from version 16 the flags come through as
   // stored.
   EXPECT_EQ(list.getFlags(0), 0x44u);
   readList(list, {{"glass", 0x4}, {"anim.ifl", 0}}, 16);
   EXPECT_EQ(list.getFlags(0), 0x4u);
   EXPECT_STREQ(list.getMaterialName(1), "anim.ifl");

   Material aux{"bump", 0x8000000};
   // After the flags come the reflectance, bump and detail indices, then the detail scale and the
   // reflection amount.
   Material base{"base", 3, 5, 0, 0, 2.0f, 0.5f};  // reflectance 5 names no material
   readList(list, {base, aux}, 24);
   // A material marked as an auxiliary map loses its name.
   EXPECT_STREQ(list.getMaterialName(1), "");
   // Index 5 lies outside a list of two, so it becomes -1, "none"; the detail index 0 is in range
   // and is kept.
   EXPECT_EQ(list.getReflectanceMapIndex(0), -1);
   EXPECT_EQ(list.getDetailMapIndex(0), 0);
   EXPECT_EQ(list.getDetailScale(0), 2.0f);
   EXPECT_EQ(list.getReflectionAmount(0), 0.5f);

   TSMaterialList copy(list);
   EXPECT_EQ(copy.size(), 2u);
   // The values kept beside the base list's names and flags have to be copied too.
   EXPECT_EQ(copy.getDetailScale(0), 2.0f);
}

TEST(ShapeMaterials, ImageFileListsFromTheShapeFolder)
{
   GameFolder game;
   // Covers a count, a missing count, a zero count, both kinds of line end and a last line without
   // one. A missing or zero count lasts one frame.
   game.write("shapes/anim.ifl", "a.png 2\nb.png\r\nc 0");
   game.write("shapes/tabs.ifl", "\tframe1.png\t3\n\n");
   game.rescan();

   ShapeModel m = simpleShape();
   m.names.push_back("anim.ifl");
   m.names.push_back("sub\\tabs.ifl");
   m.names.push_back("missing.ifl");
   m.materials = {{"anim.ifl", 3}, {"tabs.ifl", 3}, {"missing.ifl", 3}};
   m.ifls = {{4, 0}, {5, 1}, {6, 2}};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   game.write("shapes/sub/tabs.ifl", "\tframe1.png\t3\n\n");
   // The list in the subfolder was written after the first scan, so it would not be found without
   // another.
   game.rescan();
   shape->readIflMaterials("shapes");

   const TSShape::IflMaterial& anim = shape->iflMaterials[0];
   // Frames are appended behind the three materials of the file, so a, b and c become 3 to 5.
   EXPECT_EQ(anim.firstFrame, 3);
   ASSERT_EQ(anim.numFrames, 3);
   EXPECT_STREQ(shape->materialList->getMaterialName(3), "a");
   EXPECT_STREQ(shape->materialList->getMaterialName(4), "b");
   EXPECT_STREQ(shape->materialList->getMaterialName(5), "c");
   EXPECT_EQ(shape->materialList->getFlags(3), U32(TSMaterialList::IflFrame));
   // Off times add up in thirtieths of a second: 2, then 2 + 1, then 3 + 1.
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[0], 2.0f / 30.0f);
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[1], 3.0f / 30.0f);
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[2], 4.0f / 30.0f);

   const TSShape::IflMaterial& tabs = shape->iflMaterials[1];
   // The backslash in the stored name has been turned into a slash.
   EXPECT_STREQ(shape->getName(tabs.nameIndex), "sub/tabs.ifl");
   ASSERT_EQ(tabs.numFrames, 1);
   EXPECT_STREQ(shape->materialList->getMaterialName(U32(tabs.firstFrame)), "frame1");
   // Each list counts its time from zero: 3/30, not 4/30 + 3/30.
   EXPECT_FLOAT_EQ(shape->iflFrameOffTimes[U32(tabs.firstFrameOffTimeIndex)], 3.0f / 30.0f);

   // A list that cannot be opened shows the slot's own texture.
   EXPECT_EQ(shape->iflMaterials[2].firstFrame, 2);
   EXPECT_EQ(shape->iflMaterials[2].numFrames, 0);
   EXPECT_TRUE(shape->flags & TSShape::IflInit);

   // Once per shape.
   shape->readIflMaterials("shapes");
   // Three materials, three frames of the first list and one of the second; reading twice would
   // otherwise append the four frames again.
   EXPECT_EQ(shape->materialList->size(), 7u);
}
