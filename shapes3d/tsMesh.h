// tsMesh.h -- shape meshes: standard, skinned, sorted and decal meshes, their records, repacking, bounds, skinning and morph.
#pragma once

#include "core/vector.h"
#include "math/box.h"
#include "math/matrix.h"

class TSShapeStreams;
class TSShapeOutStreams;
class TSShape;
class TSMaterialList;
struct TSMeshAssembly;

/// A view of a mesh array: the mesh's own storage, its parent's, or (while a
/// skin is drawn) the skinning scratch arrays.
template <typename T>
struct TSMeshArray
{
   T* address = nullptr;
   U32 size = 0;

   T& operator[](U32 i) const { return address[i]; }
   T* begin() const { return address; }
   T* end() const { return address + size; }
   void point(Vector<T>& storage)
   {
      address = storage.address();
      size = storage.size();
   }
};

/// A standard mesh: frames of vertices, normals and texture coordinates and
/// the primitives that index them.  Vertex v of frame f is entry
/// f * vertsPerFrame + v; texture coordinates likewise by material frame.
///
/// Record (32-bit stream unless marked; "P" = only when parentMesh is -1):
///
///   | guard | frames | material frames | parent |
///   | bounds (6 F32) | center (3 F32) | radius (S32) |
///   | n verts | P: 3 F32 each | n tverts | P: 2 F32 each |
///   | P: 3 F32 normal per vert | P, version 22+: 8-bit encoded normal per vert (skipped) |
///   | n prims | 16-bit: start, count per prim | material word per prim |
///   | n indices | 16-bit each | n merge indices | 16-bit each |
///   | verts per frame | flags | guard |
///
/// Invariant after a successful assemble: every primitive lies inside the
/// index list and every index inside one frame's vertices (the reader
/// refuses meshes that break it).
class TSMesh
{
public:
   enum : U32
   {
      StandardMeshType = 0,
      SkinMeshType = 1,
      DecalMeshType = 2,
      SortedMeshType = 3,
      NullMeshType = 4,
      TypeMask = 3,

      Billboard = 0x80000000u,
      HasDetailTexture = 0x40000000u,
      BillboardZAxis = 0x20000000u,
      UseEncodedNormals = 0x10000000u,
   };

   struct Primitive
   {
      enum : U32
      {
         Triangles = 0x00000000u,
         Strip = 0x40000000u,
         Fan = 0x80000000u,
         TypeMask = 0xC0000000u,
         NoMaterial = 0x10000000u,
         MaterialMask = 0x0FFFFFFFu,
      };
      // Wider than the file's S16 so that short strips merged into one
      // triangle list at load cannot overflow.
      S32 start;
      S32 numElements;
      U32 matIndex;
   };

   TSMesh() = default;
   virtual ~TSMesh() = default;
   TSMesh(const TSMesh&) = delete;
   TSMesh& operator=(const TSMesh&) = delete;

   U32 getMeshType() const { return flags & TypeMask; }

   /// Reads the record; false (streams failed) for a short or inconsistent one.
   virtual bool assemble(TSShapeStreams& s, TSMeshAssembly& ctx);
   virtual S32 getNumPolys() const;
   /// The box, center and radius of the frame's vertices under the transform
   /// (all vertices for a negative frame; a skin's initial vertices).  Zero
   /// everything for a mesh without vertices.
   virtual void computeBounds(const MatrixF& transform, Box3F& box, S32 frame, Point3F* centerOut,
                              F32* radiusOut) const;

   /// Writes the record back in the layout of the current version (the
   /// encoded normal of each float normal in the byte stream).  The
   /// primitives are the repacked ones, which read back unchanged.
   virtual void writeRecord(TSShapeOutStreams& s) const;

   /// Fills the frame's silhouette into a one-bit mask of size x size pixels
   /// (layout of BitRender): the vertices go through rows 0 and 1 of
   /// `projection` (x and y, with translation), rounded toward zero and
   /// clamped to the mask.  Nothing for a mesh without primitives, whose
   /// first material is translucent, or whose first primitive is a fan.
   virtual void renderShadow(S32 frame, const MatrixF& projection, S32 size, U32* bits, TSMaterialList* materials);

   /// The encoded-normal table: the index of the entry nearest the normal
   /// (largest dot product, the first on ties), and the entry of an index.
   static U8 encodeNormal(const Point3F& normal);
   static const Point3F& decodeNormal(U8 code);

   /// Draws the frame with its material frame through the GL arrays
   /// (tsShapeRender.cpp): billboard turn, merge morph, one draw per
   /// primitive, materials set only when the material word changes.
   virtual void render(S32 frame, S32 matFrame, TSMaterialList* materials);

   /// The extra passes drawn over the frame (tsShapeRender.cpp): the
   /// primitives whose material has a detail map, with that map scaled by
   /// the material's detail scale; the primitives whose material may be
   /// environment-mapped, with the material's reflectance map bound on the
   /// active unit and the colour alpha at the material's reflection amount
   /// times `envAlpha`.  Skins draw their last skinned vertices.
   void renderDetailMap(S32 frame, S32 matFrame, TSMaterialList* materials);
   void renderEnvironmentMap(S32 frame, S32 matFrame, TSMaterialList* materials, F32 envAlpha);

   /// Moves the last mergeIndices.size vertices of the frame toward their
   /// targets as t falls from 1 to 0, saving the old values in `saved`
   /// (positions and normals).  restoreMerge puts them back.
   void morphMerge(S32 frame, F32 t, Vector<Point3F>& savedVerts, Vector<Point3F>& savedNorms);
   void restoreMerge(S32 frame, const Vector<Point3F>& savedVerts, const Vector<Point3F>& savedNorms);

   /// The first vertex entry of a frame, clamped to the frames that exist.
   U32 frameStart(S32 frame) const;
   U32 matFrameStart(S32 matFrame) const;

   U32 flags = 0;
   Box3F bounds;
   Point3F center;
   F32 radius = 0.0f;
   S32 parentMesh = -1;
   S32 numFrames = 0;
   S32 numMatFrames = 0;
   S32 vertsPerFrame = 0;
   TSMeshArray<Point3F> verts;
   TSMeshArray<Point3F> norms;
   TSMeshArray<Point2F> tverts;
   TSMeshArray<U8> encodedNorms;
   Vector<Primitive> primitives;
   Vector<U16> indices;
   Vector<U16> mergeIndices;
   S32 vertexBufferOffset = -1;
   S32 mergeBufferStart = 0;

protected:
   /// Points the GL arrays at the frame's data and draws primitives [first, end).
   void drawPrimitives(U32 vertexStart, U32 tvertStart, S32 first, S32 end, TSMaterialList* materials);
   bool assembleStandard(TSShapeStreams& s, TSMeshAssembly& ctx);
   void writeStandard(TSShapeOutStreams& s) const;
   /// Hands the primitives over the `count` vertices at `points` (which
   /// every index stays below) to the mask rasteriser.
   void rasterise(const Point3F* points, U32 count, const MatrixF& projection, S32 size, U32* bits,
                  TSMaterialList* materials) const;
   /// Checks the primitives, indices and merge indices against the vertex
   /// tables, given the number of vertices an index may reach.
   bool checkTables(U32 vertexLimit) const;

   Vector<Point3F> mOwnVerts, mOwnNorms;
   Vector<Point2F> mOwnTVerts;
   Vector<U8> mOwnEncodedNorms;
};

/// Vertices weighted to nodes, recomputed before each draw.  The three
/// weight arrays run in parallel; the entries of one vertex are consecutive.
///
/// Record: the standard record, then ("P" = only without a parent)
///   | n initial verts | P: 3 F32 each, 3 F32 normal each, v22+: 8-bit byte each |
///   | n initial transforms | P: 16 F32 each |
///   | n weights | P: vertex indices, bone indices (S32), weights (F32) |
///   | n bones | P: node per bone | guard |
class TSSkinMesh : public TSMesh
{
public:
   TSSkinMesh() { flags = SkinMeshType; }

   bool assemble(TSShapeStreams& s, TSMeshAssembly& ctx) override;
   void computeBounds(const MatrixF& transform, Box3F& box, S32 frame, Point3F* centerOut,
                      F32* radiusOut) const override;

   /// Skins with the current node transforms, then draws.
   void render(S32 frame, S32 matFrame, TSMaterialList* materials) override;
   /// Skins with the node transforms of the detail draw in progress (outside
   /// one, keeps the last skinned vertices), then fills the silhouette.
   void renderShadow(S32 frame, const MatrixF& projection, S32 size, U32* bits, TSMaterialList* materials) override;
   void writeRecord(TSShapeOutStreams& s) const override;

   /// Skins with the node transforms: points verts and norms at the
   /// process-wide scratch arrays and fills them.
   void updateSkin(const Vector<MatrixF>& nodeTransforms);

   TSMeshArray<F32> weights;
   TSMeshArray<S32> boneIndex;
   TSMeshArray<S32> vertexIndex;
   TSMeshArray<S32> nodeIndex;
   TSMeshArray<MatrixF> initialTransforms;
   TSMeshArray<Point3F> initialVerts;
   TSMeshArray<Point3F> initialNorms;

private:
   Vector<F32> mOwnWeights;
   Vector<S32> mOwnBoneIndex, mOwnVertexIndex, mOwnNodeIndex;
   Vector<MatrixF> mOwnInitialTransforms;
   Vector<Point3F> mOwnInitialVerts, mOwnInitialNorms;
};

/// Primitives grouped in clusters, drawn in an order picked from the camera.
///
/// Record: the standard record, then
///   | n clusters | 8 words each: first prim, end prim, normal (3 F32), offset, front, back |
///   | 4 counted S32 arrays: start cluster, first vert, num verts, first tvert (per frame) |
///   | always-write-depth | guard |
class TSSortedMesh : public TSMesh
{
public:
   struct Cluster
   {
      S32 startPrimitive;
      S32 endPrimitive;  ///< exclusive
      Point3F normal;
      F32 k;
      S32 frontCluster;  ///< -1 = none
      S32 backCluster;
   };

   TSSortedMesh() { flags = SortedMeshType; }

   bool assemble(TSShapeStreams& s, TSMeshAssembly& ctx) override;
   /// Primitives of the clusters reached from cluster 0 by the front links,
   /// each counted as strip (numElements - 2).
   S32 getNumPolys() const override;
   /// Draws the clusters in camera order.
   void render(S32 frame, S32 matFrame, TSMaterialList* materials) override;
   void writeRecord(TSShapeOutStreams& s) const override;
   /// The clusters to draw from the frame's start cluster for a camera at
   /// `camera` (object space), at most one visit per cluster.
   void clusterOrder(S32 frame, const Point3F& camera, Vector<S32>& out) const;

   Vector<Cluster> clusters;
   Vector<S32> startCluster, firstVerts, numVerts, firstTVerts;
   bool alwaysWriteDepth = false;
};

/// A mesh meant to be projected on its object's mesh; read and linked, not drawn.
///
/// Record: | v19-: guard, 15 skipped words | n prims, 16-bit start/count, material word each |
///   | n indices, 16-bit each | v19-: 3 skipped words, guard | n start prims, S32 each |
///   | v19+: texgen S (4 F32 per start prim), then T | material | guard |
class TSDecalMesh
{
public:
   bool assemble(TSShapeStreams& s, TSMeshAssembly& ctx);

   TSMesh* targetMesh = nullptr;
   Vector<TSMesh::Primitive> primitives;
   Vector<U16> indices;
   Vector<S32> startPrimitive;
   Vector<Point4F> texGenS, texGenT;
   S32 materialIndex = -1;
};

/// The arrays a mesh slot recorded, for later meshes naming it as parent.
struct TSMeshShared
{
   bool owned = false;
   bool skin = false;
   TSMeshArray<Point3F> verts, norms;
   TSMeshArray<Point2F> tverts;
   TSMeshArray<U8> encodedNorms;
   TSMeshArray<F32> weights;
   TSMeshArray<S32> boneIndex, vertexIndex, nodeIndex;
   TSMeshArray<MatrixF> initialTransforms;
   TSMeshArray<Point3F> initialVerts, initialNorms;
};

/// What a mesh needs from the shape being assembled.
struct TSMeshAssembly
{
   S32 version = 24;
   S32 numNodes = 0;
   S32 slot = 0;
   /// Per slot (per skin while old skins are read).
   Vector<TSMeshShared>* shared = nullptr;
};

/// The triangle form of the primitives: short strips merged per material
/// into triangle lists (the strip minimum is 1 + 2 indices).
void tsRepackPrimitives(const Vector<TSMesh::Primitive>& inPrims, const Vector<U16>& inIndices,
                        Vector<TSMesh::Primitive>& outPrims, Vector<U16>& outIndices);
