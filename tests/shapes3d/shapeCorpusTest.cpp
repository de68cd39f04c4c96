// shapeCorpusTest.cpp -- the fuzz seeds of the shape reader: made by the fixture generator, each read as its name says.
//
// OMBRASTEL_UPDATE_CORPUS=1 writes the seeds again from the generator first.
#include "shapeTestSupport.h"

#include "core/fileStream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace shapeWriter;

namespace
{
   const std::string CorpusFolder = std::string(OMBRASTEL_SOURCE_DIR) + "/fuzz/corpus/shape";

   /// The seeds by file name; those named "bad_*" must be refused.
   std::map<std::string, std::vector<U8>> seeds()
   {
      std::map<std::string, std::vector<U8>> out;
      for (S32 v : {19, 21, 22, 23, 24})
         out["simple_v" + std::to_string(v)] = writeShape(simpleShape(v));
      out["skin_v24"] = writeShape(skinShape(24));
      out["skin_list_v22"] = writeShape(skinShape(22));

      ShapeModel sorted = simpleShape();
      Mesh mesh = quadMesh();
      mesh.type = 3;
      mesh.clusters = {{0, 1, {0, 1, 0}, 0.0f, -1, -1}};
      mesh.startCluster = {0};
      mesh.firstVerts = {0};
      mesh.numVerts = {4};
      mesh.firstTVerts = {0};
      sorted.meshes = {mesh};
      out["sorted_v24"] = writeShape(sorted);

      ShapeModel decal = simpleShape();
      Mesh decalMesh;
      decalMesh.type = 2;
      decalMesh.prims = {{0, 3, 0}};
      decalMesh.indices = {0, 1, 2};
      decalMesh.startPrims = {0};
      decal.meshes.push_back(decalMesh);
      decal.names.push_back("sticker");
      decal.decals = {{4, 1, 1, 0}};
      decal.decalStates = {0};
      decal.subShapes[0].numDecals = 1;
      out["decal_v24"] = writeShape(decal);

      ShapeModel strips = simpleShape();
      strips.meshes[0].prims = {{0, 4, 0x40000000u}, {1, 2, 0x40000000u}, {0, 3, 0x10000000u}};
      strips.meshes[0].indices = {0, 1, 3, 2};
      out["strips_v24"] = writeShape(strips);

      ShapeModel merge = simpleShape();
      merge.meshes[0].merge = {0};
      out["merge_v24"] = writeShape(merge);

      for (S32 v : {13, 16, 18})
      {
         ShapeModel old = simpleShape(v);
         if (v <= 16)
            old.oldKeyframes = {{1, 0, 0}};
         out["old_v" + std::to_string(v)] = writeOldShape(old);
      }
      ShapeModel oldSkin = skinShape(18);
      out["old_skin_v18"] = writeOldShape(oldSkin);

      ShapeModel badIndex = simpleShape();
      badIndex.meshes[0].indices[2] = 9;
      out["bad_index_v24"] = writeShape(badIndex);
      std::vector<U8> cut = writeShape(simpleShape());
      cut.resize(cut.size() / 2);
      out["bad_cut_v24"] = cut;
      return out;
   }
}

TEST(ShapeCorpus, SeedsReadAsNamed)
{
   ConsoleCapture console;
   const std::map<std::string, std::vector<U8>> made = seeds();
   if (std::getenv("OMBRASTEL_UPDATE_CORPUS"))
   {
      std::filesystem::create_directories(CorpusFolder);
      for (const auto& [name, bytes] : made)
      {
         std::ofstream out(CorpusFolder + "/" + name, std::ios::binary);
         out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
   }
   for (const auto& [name, bytes] : made)
   {
      SCOPED_TRACE(name);
      std::ifstream in(CorpusFolder + "/" + name, std::ios::binary);
      const std::vector<U8> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(stored, bytes) << "seed out of date: run with OMBRASTEL_UPDATE_CORPUS=1";
      EXPECT_EQ(bool(shapeTest::readShape(bytes)), name.rfind("bad_", 0) != 0);
   }
}
