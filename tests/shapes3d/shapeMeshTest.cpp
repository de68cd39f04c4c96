// shapeMeshTest.cpp -- mesh repacking, polygon counts, bounds, skinning, the merge morph, and the derived shape tables.
#include "shapeTestSupport.h"

#include "shapes3d/tsMesh.h"

using namespace shapeWriter;
using shapeTest::readShape;

namespace
{
   using Prims = std::vector<TSMesh::Primitive>;

   // The two outputs belong together: the primitives' start values index into these indices, not
   // into the ones passed in.
   struct Repacked
   {
      Vector<TSMesh::Primitive> prims;
      Vector<U16> indices;
   };

   // Copies the standard vectors into the engine's own type, which tsRepackPrimitives() takes, and
   // starts it on empty outputs.
   Repacked repack(const Prims& prims, const std::vector<U16>& indices)
   {
      Vector<TSMesh::Primitive> in;
      for (const TSMesh::Primitive& p : prims)
         in.pushBack(p);
      Vector<U16> idx;
      for (U16 i : indices)
         idx.pushBack(i);
      Repacked out;
      tsRepackPrimitives(in, idx, out.prims, out.indices);
      return out;
   }

   constexpr U32 Strip = TSMesh::Primitive::Strip;
   constexpr U32 Fan = TSMesh::Primitive::Fan;
}

TEST(ShapeMesh, RepackingKeepsLongStripsAndMergesShortOnes)
{
   // Long strips and triangle lists stay as they are, each its own primitive.
   Repacked r = repack({{0, 5, Strip | 1}, {0, 6, 1}, {0, 6, 1}}, {0, 1, 2, 3, 4, 5});
   ASSERT_EQ(r.prims.size(), 3u);
   // The word holds the kind of primitive and the material number together, and both must survive.
   EXPECT_EQ(r.prims[0].matIndex, Strip | 1);
   // The indices are laid end to end: the strip takes 0 to 4, the first list 5 to 10, and the
   // second starts at 11 even though both lists share a source range.
   EXPECT_EQ(r.prims[1].start, 5);
   EXPECT_EQ(r.prims[2].start, 11);

   // A strip of two indices draws nothing; a short fan likewise.
   r = repack({{0, 2, Strip}, {0, 1, Fan}}, {0, 1});
   EXPECT_EQ(r.prims.size(), 0u);
}

TEST(ShapeMesh, PolygonCounts)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.meshes[0].prims = {{0, 5, Strip}, {0, 6, 0}};
   m.meshes[0].indices = {0, 1, 2, 3, 0, 2};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   // A strip of n indices makes n - 2 triangles and a list n / 3: 5 - 2 = 3 and 6 / 3 = 2.
   EXPECT_EQ(shape->meshes[0]->getNumPolys(), 3 + 2);
   EXPECT_EQ(shape->details[0].polyCount, 5);
}

TEST(ShapeMesh, SortedMeshCountsTheFrontChain)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   Mesh sorted = quadMesh();
   // Type 3 makes the reader build a sorted mesh, which the static_cast below relies on.
   sorted.type = 3;
   sorted.prims = {{0, 4, Strip}, {0, 3, Strip}};
   sorted.indices = {0, 1, 3, 2};
   // Cluster 0 -> front 1 -> front 0 again: a loop in a file must not hang.
   sorted.clusters = {{0, 1, {0, 1, 0}, 0.0f, 1, 1}, {1, 2, {0, 1, 0}, 0.0f, 0, 0}};
   // One entry per frame in each of these tables; the mesh has a single frame.
   sorted.startCluster = {0};
   sorted.firstVerts = {0};
   sorted.numVerts = {4};
   sorted.firstTVerts = {0};
   m.meshes = {sorted};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   const TSSortedMesh* mesh = static_cast<const TSSortedMesh*>(shape->meshes[0]);
   // Each cluster on the chain is counted once: a strip of 4 gives 2 triangles, a strip of 3 gives
   // 1, and the link back to cluster 0 ends the walk.
   EXPECT_EQ(mesh->getNumPolys(), 2 + 1);
   Vector<S32> order;
   mesh->clusterOrder(0, Point3F(0, -10, 0), order);
   // The back links form a loop as well, so the ordering too must visit each cluster just once
   // from whichever side it is seen.
   EXPECT_EQ(order.size(), 2u);
}

TEST(ShapeMesh, BoundsOfAFrame)
{
   ConsoleCapture console;
   std::unique_ptr<TSShape> shape = readShape(simpleShape());
   ASSERT_TRUE(shape);
   MatrixF shift(true);
   shift.setPosition(Point3F(10, 0, 0));
   Box3F box;
   Point3F center;
   F32 radius = 0;
   // The quad reaches from -1 to 1 in x and z; shifted by 10 it spans 9 to 11. The radius is the
   // distance from the centre to a corner, sqrt(1 + 1).
   shape->meshes[0]->computeBounds(shift, box, 0, &center, &radius);
   EXPECT_EQ(box.min, Point3F(9, 0, -1));
   EXPECT_EQ(box.max, Point3F(11, 0, 1));
   EXPECT_EQ(center, Point3F(10, 0, 0));
   EXPECT_FLOAT_EQ(radius, std::sqrt(2.0f));

   // No vertices: an empty box at the origin.
   TSMesh empty;
   // The shift is not applied to the empty box, which would otherwise end up at x = 10.
   empty.computeBounds(shift, box, -1, &center, &radius);
   EXPECT_EQ(box.max, Point3F(0, 0, 0));
   EXPECT_EQ(radius, 0.0f);
}

TEST(ShapeMesh, SkinFollowsItsBones)
{
   ConsoleCapture console;
   std::unique_ptr<TSShape> shape = readShape(skinShape());
   ASSERT_TRUE(shape);
   ASSERT_EQ(shape->meshes[0]->getMeshType(), TSMesh::SkinMeshType);
   TSSkinMesh* skin = static_cast<TSSkinMesh*>(shape->meshes[0]);
   Vector<MatrixF> nodes;
   nodes.setSize(2);
   nodes[0].identity();
   nodes[1].identity();
   nodes[1].setPosition(Point3F(0, 4, 0));
   // Rewrites the mesh's own vertices and normals from one transform per node.
   skin->updateSkin(nodes);
   EXPECT_EQ(skin->verts[0], Point3F(-1, 0, -1));
   EXPECT_EQ(skin->verts[1], Point3F(1, 4, -1));
   // Half of bone 0 at y = 0 and half of bone 1 at y = 4 make y = 2.
   EXPECT_EQ(skin->verts[2], Point3F(1, 2, 1));  // half on each bone
   // The tolerance allows for small rounding in the length of the blended normal.
   EXPECT_NEAR(skin->norms[2].len(), 1.0f, 0.002f);
}

TEST(ShapeMesh, MergeMorphMovesTheLastVerticesTowardTheirTargets)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   // The entries belong to the last vertices of the frame: one entry for four vertices means
   // vertex 3.
   m.meshes[0].merge = {0};  // vertex 3 merges into vertex 0
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSMesh* mesh = shape->meshes[0];
   Vector<Point3F> savedVerts, savedNorms;
   // 1 leaves the vertex in its own place and 0 puts it on its target. The call saves the vertices
   // it moves for restoreMerge().
   mesh->morphMerge(0, 1.0f, savedVerts, savedNorms);
   EXPECT_EQ(mesh->verts[3], Point3F(-1, 0, 1));
   mesh->restoreMerge(0, savedVerts, savedNorms);
   mesh->morphMerge(0, 0.0f, savedVerts, savedNorms);
   EXPECT_EQ(mesh->verts[3], Point3F(-1, 0, -1));
   // There was no restore after the morph to 0, so the vertex already sits on its target and that
   // place is what gets saved. Restoring undoes the latest morph and not the ones before it.
   mesh->morphMerge(0, 0.5f, savedVerts, savedNorms);
   mesh->restoreMerge(0, savedVerts, savedNorms);
   EXPECT_EQ(mesh->verts[3], Point3F(-1, 0, -1));
   EXPECT_EQ(shape->mergeBufferSize, 1);
}

TEST(ShapeDerived, TreeLinksAndFades)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.names.push_back("n");
   // Nodes 1 and 2 are children of the root and node 3 is a child of node 1; the file stores just
   // the parents, and the child and sibling links are derived.
   m.nodes = {{0, -1}, {4, 0}, {4, 0}, {4, 1}};
   m.subShapes[0].numNodes = 4;
   m.details = {{2, 0, 0, 100.0f}, {2, 0, 0, 50.0f}, {2, 0, 0, -1.0f}};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   EXPECT_EQ(shape->nodes[0].firstChild, 1);
   EXPECT_EQ(shape->nodes[1].nextSibling, 2);
   EXPECT_EQ(shape->nodes[1].firstChild, 3);
   EXPECT_EQ(shape->nodes[1].firstObject, -1);
   // None of these details is a billboard, so no fade has a positive width.
   const F32 in[] = {-1, 0, 0}, out[] = {-1, -1, 0};
   for (U32 k = 0; k < 3; ++k)
   {
      EXPECT_EQ(shape->alphaIn[k], in[k]) << k;
      EXPECT_EQ(shape->alphaOut[k], out[k]) << k;
   }

   m.details = {{2, 0, 0, 100.0f}, {2, -1, 0, 20.0f}};
   shape = readShape(m);
   ASSERT_TRUE(shape);
   // With a billboard as the next detail, detail 0 gets a width of 0.15 for the billboard coming
   // in and 0.1 for itself going out, as fractions within the detail.
   EXPECT_FLOAT_EQ(shape->alphaIn[0], 0.15f);
   EXPECT_FLOAT_EQ(shape->alphaOut[0], 0.1f);
}

TEST(ShapeDerived, TranslucentObjectAndScaleFlags)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.names.push_back("glass");
   // The second object uses mesh 1 on the root node and has its own default state, pushed below.
   m.objects.push_back({4, 1, 1, 0});
   m.objectStates.push_back({1.0f, 0, 0});
   m.meshes.push_back(quadMesh(1.0f, 1));
   m.subShapes[0].numObjects = 2;
   m.materials.push_back({"glass", 0x4});
   m.sequences[0].flags |= 0x02;  // aligned scale
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   // Object 0 is opaque, so the translucent ones start at index 1.
   EXPECT_EQ(shape->subShapeFirstTranslucentObject[0], 1);
   // Compared as a whole word, so a further flag set by mistake would fail as well.
   EXPECT_EQ(shape->flags, U32(TSShape::HasTranslucency | TSShape::AlignedScale));
}

TEST(ShapeDerived, OldSkinsBecomeObjects)
{
   ConsoleCapture console;
   // Version 22 keeps skins apart from the objects, with a count per detail saying how many belong
   // to it.
   ShapeModel m = skinShape(22);
   m.skins.push_back(skinQuad());
   m.detailNumSkins = {2};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   // One object per skin of the detail's range, each with one mesh.
   ASSERT_EQ(shape->objects.size(), 2u);
   EXPECT_EQ(shape->objects[0].numMeshes, 1);
   EXPECT_EQ(shape->objects[1].startMeshIndex, 1);
   EXPECT_EQ(shape->subShapeNumObjects[0], 2);
   ASSERT_EQ(shape->objectStates.size(), 2u);
   EXPECT_EQ(shape->objectStates[1].vis, 1.0f);
   // The default states of the two new objects go in front, so the states of the sequence start at
   // 2.
   EXPECT_EQ(shape->sequences[0].baseObjectState, 2);
   EXPECT_EQ(shape->meshes[1]->getMeshType(), TSMesh::SkinMeshType);
}
