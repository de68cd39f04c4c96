// shapeMeshWriteTest.cpp -- mesh records written back and read again, encoded normals, and silhouettes filled into shadow masks.
#include "shapeTestSupport.h"

#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsMesh.h"
#include "shapes3d/tsShapeStreams.h"

#include <algorithm>

using namespace shapeWriter;
using shapeTest::readShape;

namespace
{
   // Starts from a copy of the 32-bit bytes and appends the 16-bit and 8-bit ones, so two whole
   // records can be compared with a single ==.
   std::vector<U8> concat(const TSShapeOutStreams& s)
   {
      std::vector<U8> all(s.bytes32());
      all.insert(all.end(), s.bytes16().begin(), s.bytes16().end());
      all.insert(all.end(), s.bytes8().begin(), s.bytes8().end());
      return all;
   }

   /// The mesh written, read into a fresh mesh of its class, and written again.
   struct RoundTrip
   {
      std::unique_ptr<TSMesh> mesh;
      // The record of the mesh passed in, then the record of the mesh read back from it.
      std::vector<U8> first, second;
      // Stays false unless the read succeeded and used up all three streams. Callers assert it
      // before they look at the other members.
      bool assembled = false;
   };

   // Feeds the record of one mesh straight back into a new mesh, without a shape file around it.
   // What assembly would otherwise take from the shape, the node count and the shared-data table,
   // has to be supplied here.
   RoundTrip roundTrip(const TSMesh& original, S32 numNodes)
   {
      RoundTrip r;
      TSShapeOutStreams out;
      original.writeRecord(out);
      r.first = concat(out);
      // The class is chosen before anything is read, from the original's type. The static_casts on
      // RoundTrip::mesh in the tests below rely on this choice.
      switch (original.getMeshType())
      {
      case TSMesh::SkinMeshType: r.mesh.reset(new TSSkinMesh); break;
      case TSMesh::SortedMeshType: r.mesh.reset(new TSSortedMesh); break;
      default: r.mesh.reset(new TSMesh); break;
      }
      TSShapeStreams in(out.bytes32().data(), U32(out.bytes32().size()), out.bytes16().data(),
                        U32(out.bytes16().size()), out.bytes8().data(), U32(out.bytes8().size()));
      // One slot, as a single mesh is assembled. The context holds a plain pointer to this table,
      // so the table has to stay alive until assemble has returned.
      Vector<TSMeshShared> shared;
      shared.setSize(1);
      TSMeshAssembly ctx;
      ctx.numNodes = numNodes;
      ctx.shared = &shared;
      // Leftover data counts as failure: if the writer put out more than the reader takes,
      // assemble could succeed and still leave bytes in a stream. The && order means the streams
      // are only examined once assemble has returned true.
      r.assembled = r.mesh->assemble(in, ctx) && in.ok() && in.left32() == 0 && in.left16() == 0 && in.left8() == 0;
      TSShapeOutStreams again;
      r.mesh->writeRecord(again);
      r.second = concat(again);
      return r;
   }

   // A one-mesh shape whose sorted mesh has two strips over the same four indices, the second
   // using just the first three, and two clusters.
   ShapeModel sortedShape()
   {
      ShapeModel m = simpleShape();
      Mesh sorted = quadMesh();
      sorted.type = 3;
      sorted.prims = {{0, 4, TSMesh::Primitive::Strip}, {0, 3, TSMesh::Primitive::Strip}};
      sorted.indices = {0, 1, 3, 2};
      // The two clusters differ in k (0.5 and 0) and in their front link (1 and -1), so a field
      // read from the wrong place or the wrong cluster shows up in SkinAndClusterTablesSurvive.
      sorted.clusters = {{0, 1, {0, 1, 0}, 0.5f, 1, -1}, {1, 2, {0, 1, 0}, 0.0f, -1, -1}};
      sorted.startCluster = {0};
      sorted.firstVerts = {0};
      sorted.numVerts = {4};
      sorted.firstTVerts = {0};
      sorted.alwaysWriteDepth = 1;
      m.meshes = {sorted};
      return m;
   }
}

// Sends one mesh of each class through roundTrip and compares it in two ways. Equal bytes show
// that reading and writing agree with each other; the field checks show that the copy also matches
// the original, which equal bytes would not reveal for a field the writer leaves out.
TEST(ShapeMeshWrite, RecordsReadBackAsWritten)
{
   ConsoleCapture console;
   ShapeModel merged = simpleShape();
   // One merge index, so that the standard record has a merge table for the size check at the end
   // of the loop.
   merged.meshes[0].merge = {0};
   struct Case { const char* name; ShapeModel model; };
   for (const Case& c : {Case{"standard", merged}, Case{"skin", skinShape()}, Case{"sorted", sortedShape()}})
   {
      SCOPED_TRACE(c.name);
      std::unique_ptr<TSShape> shape = readShape(c.model);
      ASSERT_TRUE(shape);
      // Refers into the shape, which therefore has to outlive every comparison below.
      const TSMesh& original = *shape->meshes[0];
      RoundTrip r = roundTrip(original, S32(shape->nodes.size()));
      ASSERT_TRUE(r.assembled);
      EXPECT_EQ(r.first, r.second);
      const TSMesh& copy = *r.mesh;
      EXPECT_EQ(copy.getMeshType(), original.getMeshType());
      EXPECT_EQ(copy.flags, original.flags);
      EXPECT_EQ(copy.bounds, original.bounds);
      EXPECT_EQ(copy.vertsPerFrame, original.vertsPerFrame);
      // Asserted rather than expected, because the loop below indexes both arrays by the copy's
      // size. The primitives are handled the same way.
      ASSERT_EQ(copy.verts.size, original.verts.size);
      for (U32 v = 0; v < copy.verts.size; ++v)
         EXPECT_EQ(copy.verts[v], original.verts[v]);
      ASSERT_EQ(copy.primitives.size(), original.primitives.size());
      for (U32 p = 0; p < copy.primitives.size(); ++p)
      {
         EXPECT_EQ(copy.primitives[p].start, original.primitives[p].start);
         EXPECT_EQ(copy.primitives[p].numElements, original.primitives[p].numElements);
         EXPECT_EQ(copy.primitives[p].matIndex, original.primitives[p].matIndex);
      }
      EXPECT_EQ(copy.mergeIndices.size(), original.mergeIndices.size());
   }
}

// Checks single values in the tables that only skins and sorted meshes have, since the test above
// compares just the fields common to all meshes.
TEST(ShapeMeshWrite, SkinAndClusterTablesSurvive)
{
   ConsoleCapture console;
   std::unique_ptr<TSShape> skinned = readShape(skinShape());
   ASSERT_TRUE(skinned);
   // Skinned first: the record keeps the file's vertices, not the skinned ones.
   Vector<MatrixF> nodes;
   nodes.setSize(2);
   nodes[0].identity();
   nodes[1].identity();
   nodes[1].setPosition(Point3F(0, 4, 0));
   // Has to come before roundTrip: the point is to write a mesh that has already been posed.
   static_cast<TSSkinMesh*>(skinned->meshes[0])->updateSkin(nodes);
   RoundTrip r = roundTrip(*skinned->meshes[0], 2);
   ASSERT_TRUE(r.assembled);
   const TSSkinMesh& skin = static_cast<const TSSkinMesh&>(*r.mesh);
   ASSERT_EQ(skin.verts.size, 4u);
   // y is still 0, although node 1 was placed 4 units along y.
   EXPECT_EQ(skin.verts[1], Point3F(1, 0, -1));
   // Five weights for four vertices, so some vertex is listed more than once. The weight, vertex
   // and bone tables run in parallel: entry 3 ties vertex 2 to bone 1.
   ASSERT_EQ(skin.weights.size, 5u);
   EXPECT_EQ(skin.weights[2], 0.5f);
   EXPECT_EQ(skin.vertexIndex[3], 2);
   EXPECT_EQ(skin.boneIndex[3], 1);
   EXPECT_EQ(skin.nodeIndex[1], 1);
   EXPECT_EQ(skin.initialTransforms.size, 2u);

   std::unique_ptr<TSShape> sorted = readShape(sortedShape());
   ASSERT_TRUE(sorted);
   // Assigning to r destroys the skin mesh that the reference skin points to, so skin must not be
   // used from here on.
   r = roundTrip(*sorted->meshes[0], 1);
   ASSERT_TRUE(r.assembled);
   const TSSortedMesh& mesh = static_cast<const TSSortedMesh&>(*r.mesh);
   ASSERT_EQ(mesh.clusters.size(), 2u);
   EXPECT_EQ(mesh.clusters[0].k, 0.5f);
   EXPECT_EQ(mesh.clusters[0].frontCluster, 1);
   EXPECT_EQ(mesh.clusters[1].backCluster, -1);
   EXPECT_TRUE(mesh.alwaysWriteDepth);
   EXPECT_EQ(mesh.numVerts[0], 4);
}

TEST(ShapeMeshWrite, EncodedNormalsPickTheNearestEntry)
{
   // The fixed leading entries encode to themselves.
   EXPECT_EQ(TSMesh::encodeNormal(Point3F(0.565061f, -0.270644f, -0.779396f)), 0);
   EXPECT_EQ(TSMesh::encodeNormal(Point3F(-0.309804f, -0.731114f, 0.607860f)), 1);
   EXPECT_EQ(TSMesh::encodeNormal(Point3F(-0.867412f, 0.472957f, 0.154619f)), 2);
   // Every entry is a unit normal that encodes to itself, and any direction
   // decodes close to where it pointed.
   for (U32 i = 0; i < 256; ++i)
   {
      // A code is one byte, hence 256 entries, and the loop covers every code there is.
      const Point3F& n = TSMesh::decodeNormal(U8(i));
      EXPECT_NEAR(n.len(), 1.0f, 1e-4f) << i;
      // This also requires the entries to be distinct: of two equal ones, at least one could not
      // encode to its own index.
      EXPECT_EQ(TSMesh::encodeNormal(n), i) << i;
   }
   // The directions are unit vectors too (0.36 + 0.64 = 1 for the last), so the dot product is the
   // cosine of the error. Above 0.95 means within about 18 degrees.
   for (const Point3F& dir : {Point3F(0, 0, 1), Point3F(0, 0, -1), Point3F(1, 0, 0), Point3F(0.6f, 0.0f, 0.8f)})
      EXPECT_GT(mathDot(TSMesh::decodeNormal(TSMesh::encodeNormal(dir)), dir), 0.95f);
   // A zero normal ties everywhere: the first entry.
   EXPECT_EQ(TSMesh::encodeNormal(Point3F(0, 0, 0)), 0);
}

namespace
{
   // At 32 pixels a side, each row of the mask is exactly one U32.
   constexpr S32 MaskSize = 32;

   // Rows follow each other and x counts from the lowest bit of a word: pixel (20, 20) is bit 20
   // of word 20. x and y must lie in 0 to 31, as nothing here checks them.
   bool bit(const std::vector<U32>& mask, S32 x, S32 y)
   {
      return (mask[U32(y * (MaskSize / 32) + x / 32)] >> (x % 32)) & 1u;
   }

   /// x and z of the quad into the mask: x' = scale * x + 8, y' = 8 - scale * z
   /// (the quad seen from the front, as the rasterisers' winding wants it).
   MatrixF shadowProjection(F32 scale)
   {
      // Starts as the identity, so the last two rows need no setting. With scale 8, x = 1 lands on
      // 16 and z = 1 on row 0, while the origin lands on (8, 8).
      MatrixF m(true);
      m(0, 0) = scale;
      m(0, 1) = 0;
      m(0, 2) = 0;
      m(0, 3) = 8;
      m(1, 0) = 0;
      m(1, 1) = 0;
      m(1, 2) = -scale;
      m(1, 3) = 8;
      return m;
   }
}

// Draws the quad once per case and samples two pixels: (8, 8), where the quad's middle lands, and
// (20, 20), which lies past its edge at 16 when the scale is 8. Scale 1000 sends x = 1 to 1008, so
// there both pixels must be set.
TEST(ShapeMeshShadow, SilhouetteFillsTheMask)
{
   ConsoleCapture console;
   constexpr U32 Strip = TSMesh::Primitive::Strip, Fan = TSMesh::Primitive::Fan;
   struct Case
   {
      const char* name;
      U32 type;
      U32 materialFlags;
      F32 scale;
      bool centre, outside;
   };
   const Case cases[] = {
      {"triangles", 0, 3, 8.0f, true, false},
      {"strip", Strip, 3, 8.0f, true, false},
      {"fan", Fan, 3, 8.0f, false, false},
      {"translucent", 0, TSMaterialList::Translucent, 8.0f, false, false},
      // Far outside the mask: clamped to its edges, so it covers it all.
      {"clamped", 0, 3, 1000.0f, true, true},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      ShapeModel m = simpleShape();
      // Type 0 keeps the primitives simpleShape came with. The other types replace them with one
      // primitive over all four vertices.
      if (c.type != 0)
      {
         m.meshes[0].prims = {{0, 4, c.type}};
         m.meshes[0].indices = {0, 3, 1, 2};
      }
      std::unique_ptr<TSShape> shape = readShape(m);
      ASSERT_TRUE(shape);
      TSMaterialList list;
      list.push("quad", c.materialFlags);
      // One bit per pixel, 32 words in all. It has to start cleared, because the cases that expect
      // no shadow look for bits that are still 0.
      std::vector<U32> mask(MaskSize * MaskSize / 32, 0u);
      shape->meshes[0]->renderShadow(0, shadowProjection(c.scale), MaskSize, mask.data(), &list);
      EXPECT_EQ(bit(mask, 8, 8), c.centre);
      EXPECT_EQ(bit(mask, 20, 20), c.outside);
      if (!c.centre)
      {
         // Two sampled pixels could miss a stray span, so the cases that draw nothing require all
         // 32 words to be zero.
         EXPECT_EQ(std::count(mask.begin(), mask.end(), 0u), S32(mask.size()));
      }
   }
}
