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
   // Generates shape and sequence files in memory and compares them byte for byte with the seeds
   // stored in the corpus folders. Shape seeds are also passed to the reader, which must refuse
   // exactly those whose name starts with "bad_"; sequence seeds are only compared. When the
   // update variable is set, the stored files are written before the comparison, so the same run
   // then checks the fresh copies.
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
      // "sticker" was just added as name 4, which the decal's first value refers to. The decal
      // count of the subshape below must agree with this list.
      decal.decals = {{4, 1, 1, 0}};
      decal.decalStates = {0};
      decal.subShapes[0].numDecals = 1;
      out["decal_v24"] = writeShape(decal);

      ShapeModel strips = simpleShape();
      // Each entry is a start, a count and flag bits. The three ranges overlap but stay within the
      // four indices below, so the seed mixes primitive kinds and remains valid.
      strips.meshes[0].prims = {{0, 4, 0x40000000u}, {1, 2, 0x40000000u}, {0, 3, 0x10000000u}};
      strips.meshes[0].indices = {0, 1, 3, 2};
      out["strips_v24"] = writeShape(strips);

      ShapeModel merge = simpleShape();
      merge.meshes[0].merge = {0};
      out["merge_v24"] = writeShape(merge);

      // These versions go through a separate writer for the old layout, and only those up to 16
      // are given old keyframes.
      for (S32 v : {13, 16, 18})
      {
         ShapeModel old = simpleShape(v);
         if (v <= 16)
            old.oldKeyframes = {{1, 0, 0}};
         out["old_v" + std::to_string(v)] = writeOldShape(old);
      }
      ShapeModel oldSkin = skinShape(18);
      out["old_skin_v18"] = writeOldShape(oldSkin);

      // Uniform, aligned and arbitrary scale sequences, a blend, visibility keys and triggers.
      ShapeModel anim = simpleShape();
      anim.uniformScales = {1.0f, 2.0f};
      anim.alignedScales = {P3{1, 1, 1}, P3{1, 2, 3}};
      anim.arbitraryFactors = {P3{1, 1, 1}, P3{2, 2, 2}};
      anim.arbitraryRots = {Q16(), Q16{0, 0, 23170, 23170}};
      anim.objectStates = {{1.0f, 0, 0}, {0.0f, 0, 0}, {1.0f, 0, 0}};
      anim.triggers = {{0x80000001u, 0.25f}, {0xC0000002u, 0.75f}};
      // Adds one sequence for each scale kind, copied from the base sequence, so the three differ
      // only in that flag bit.
      for (U32 kind : {0x01u, 0x02u, 0x04u})
      {
         Sequence seq = anim.sequences[0];
         seq.flags = 0x10 | 0x20 | kind;
         seq.scale = {0};
         seq.vis = {0};
         // The visibility keys start at the second object state, whose visibility is 0, leaving
         // state 0 out of the animation.
         seq.baseObjectState = 1;
         seq.numTriggers = 2;
         anim.sequences.push_back(seq);
      }
      // Index 0 is the base shape's own sequence, so this makes the first added one the blend.
      anim.sequences[1].flags |= 0x08;
      out["anim_v24"] = writeShape(anim);

      ShapeModel badIndex = simpleShape();
      // Index 9 lies beyond the mesh's vertices, so the file is complete but its content must be
      // refused.
      badIndex.meshes[0].indices[2] = 9;
      out["bad_index_v24"] = writeShape(badIndex);
      std::vector<U8> cut = writeShape(simpleShape());
      // Half of a valid file: the reader has to notice that the data runs out.
      cut.resize(cut.size() / 2);
      out["bad_cut_v24"] = cut;
      return out;
   }
}

namespace
{
   const std::string SequenceCorpusFolder = std::string(OMBRASTEL_SOURCE_DIR) + "/fuzz/corpus/shapeSequence";

   /// Sequence files for the import fuzz target (node names of its base shape: "root", "hand").
   std::map<std::string, std::vector<U8>> sequenceSeeds()
   {
      std::map<std::string, std::vector<U8>> out;
      for (S32 v : {16, 21, 24})
      {
         SequenceFile f = liftFile();
         f.version = v;
         // The order is the reverse of the base shape's, so an import that matched nodes by
         // position instead of name would go wrong.
         f.nodeNames = {"hand", "root"};
         // Files before version 22 get four entries here, so versions 16 and 21 carry two more
         // than version 24.
         f.rotations.resize(v < 22 ? 4 : 2);
         f.translations.resize(v < 22 ? 4 : 2);
         f.sequences[0].second.rot = {0};
         f.sequences[0].second.trans = {0};
         f.sequences[0].second.flags = 0x30;
         f.sequences[0].second.numTriggers = 1;
         f.triggers = {{0x80000001u, 0.5f}};
         out["lift_v" + std::to_string(v)] = writeSequenceFile(f);
      }
      return out;
   }

   void writeSeeds(const std::string& folder, const std::map<std::string, std::vector<U8>>& seeds)
   {
      std::filesystem::create_directories(folder);
      for (const auto& [name, bytes] : seeds)
      {
         // Binary mode keeps line ending translation from altering bytes, which the exact
         // comparison would report. Seeds no longer generated are not deleted from the folder.
         std::ofstream out(folder + "/" + name, std::ios::binary);
         out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      }
   }

   std::vector<U8> readSeed(const std::string& file)
   {
      // A file that cannot be opened yields an empty vector, so a missing seed shows up as out of
      // date.
      std::ifstream in(file, std::ios::binary);
      return std::vector<U8>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
   }
}

TEST(ShapeCorpus, SeedsReadAsNamed)
{
   ConsoleCapture console;
   const std::map<std::string, std::vector<U8>> made = seeds();
   const std::map<std::string, std::vector<U8>> sequences = sequenceSeeds();
   // Only the presence of the variable counts, so even the value 0 rewrites the seeds.
   if (std::getenv("OMBRASTEL_UPDATE_CORPUS"))
   {
      writeSeeds(CorpusFolder, made);
      writeSeeds(SequenceCorpusFolder, sequences);
   }
   for (const auto& [name, bytes] : sequences)
      EXPECT_EQ(readSeed(SequenceCorpusFolder + "/" + name), bytes) << name << " out of date";
   for (const auto& [name, bytes] : made)
   {
      SCOPED_TRACE(name);
      EXPECT_EQ(readSeed(CorpusFolder + "/" + name), bytes) << "seed out of date: run with OMBRASTEL_UPDATE_CORPUS=1";
      // rfind with position 0 tests for a prefix: "bad_cut_v24" gives 0, so the read must fail,
      // while names without the prefix must be read.
      EXPECT_EQ(bool(shapeTest::readShape(bytes)), name.rfind("bad_", 0) != 0);
   }
}
