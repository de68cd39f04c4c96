// tsShape.h -- a loaded 3D shape: nodes, objects with one mesh per detail, decals, sequences with keyframe tables, names, materials.
#pragma once

#include "core/resourceManager.h"
#include "core/vector.h"
#include "math/box.h"
#include "math/quat.h"
#include "shapes3d/tsIntegerSet.h"

class Stream;
class TSMesh;
class TSDecalMesh;
class TSMaterialList;
class TSBillboardDetail;
class TSShapeStreams;

/// A rotation stored in four S16: each component times 32767, truncated.
struct Quat16
{
   S16 x = 0, y = 0, z = 0, w = 32767;

   QuatF getQuatF() const { return QuatF(x / 32767.0f, y / 32767.0f, z / 32767.0f, w / 32767.0f); }
   /// A component past +-1 (a blend of unnormalised rotations from a file)
   /// saturates; one that is no number stores 0.
   void set(const QuatF& q)
   {
      x = component(q.x);
      y = component(q.y);
      z = component(q.z);
      w = component(q.w);
   }
   static S16 component(F32 v)
   {
      const F32 scaled = v * 32767.0f;
      if (scaled != scaled)
         return 0;
      return S16(scaled >= 32767.0f ? 32767.0f : scaled <= -32767.0f ? -32767.0f : scaled);
   }
   bool operator==(const Quat16& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

/// The loaded, immutable shape that any number of TSShapeInstances animate
/// and draw.  Table indices are S32 with -1 for none.
///
/// Shape file, versions 19 to 24 (little-endian; older files are rewritten
/// into the same three streams by TSShapeOldReader):
///
///   | U32 | version (bits 0-7), exporter version (bits 16-31)            |
///   | U32 | words in the block                                           |
///   | U32 | start of the 16-bit part, in words                           |
///   | U32 | start of the 8-bit part, in words                            |
///   | ... | the block: 32-bit, 16-bit and 8-bit streams, each read in    |
///   |     | order (counts, bounds, nodes, objects, decals, lists,        |
///   |     | sub-shapes, default and keyframe node tables, states,        |
///   |     | triggers, details, meshes, names, version 22-: skins), with  |
///   |     | a guard taken from all three at fixed points                 |
///   | U32 | sequences, then each sequence record with its name index     |
///   | ... | the material list (TSMaterialList)                           |
///
/// Invariants once `read` succeeded (the reader refuses any file that breaks
/// them, so the instance code indexes without checks):
///  - every index stored in a record lies inside its table or is -1; a node's
///    parent comes before it;
///  - each sequence's keyframe tables lie inside the shape's tables (its base
///    plus keyframes times the members of its set);
///  - meshes with a parent share the parent's arrays, which live as long as
///    the shape.
class TSShape : public ResourceInstance
{
public:
   static constexpr S32 CurrentVersion = 24;

   struct Node { S32 nameIndex, parentIndex, firstObject, firstChild, nextSibling; };
   struct Object { S32 nameIndex, numMeshes, startMeshIndex, nodeIndex, nextSibling, firstDecal; };
   struct Decal { S32 nameIndex, numMeshes, startMeshIndex, objectIndex, nextSibling; };
   struct IflMaterial { S32 nameIndex, materialSlot, firstFrame, firstFrameOffTimeIndex, numFrames; };
   struct ObjectState { F32 vis; S32 frameIndex; S32 matFrameIndex; };
   struct DecalState { S32 frameIndex; };
   struct Detail
   {
      S32 nameIndex;
      S32 subShapeNum;      ///< negative: a billboard detail
      S32 objectDetailNum;  ///< billboards: packed parameters
      F32 size;             ///< pixels; negative: never selected
      F32 averageError;     ///< -1: not given
      F32 maxError;         ///< -1: not given
      S32 polyCount;        ///< recomputed at assembly
   };
   struct Trigger
   {
      enum : U32
      {
         StateOn = 0x80000000u,
         InvertOnReverse = 0x40000000u,
         StateMask = 0x3FFFFFFFu,
      };
      U32 state;
      F32 pos;  ///< 0..1 within the sequence
   };

   struct Sequence
   {
      enum Flags : U32
      {
         UniformScale = 0x01,
         AlignedScale = 0x02,
         ArbitraryScale = 0x04,
         Blend = 0x08,
         Cyclic = 0x10,
         MakeTriggers = 0x20,
         AnyScale = 0x07,
      };
      enum DirtyFlags : U32
      {
         TransformDirty = 0x01,
         VisDirty = 0x02,
         FrameDirty = 0x04,
         MatFrameDirty = 0x08,
         DecalDirty = 0x10,
         IflDirty = 0x20,
      };

      S32 nameIndex = -1;
      S32 numKeyframes = 0;
      F32 duration = 0.0f;
      S32 baseRotation = 0, baseTranslation = 0, baseScale = 0, baseObjectState = 0, baseDecalState = 0;
      S32 firstGroundFrame = 0, numGroundFrames = 0, firstTrigger = 0, numTriggers = 0;
      F32 toolBegin = 0.0f;
      TSIntegerSet rotationMatters, translationMatters, scaleMatters;
      TSIntegerSet visMatters, frameMatters, matFrameMatters, decalMatters, iflMatters;
      S32 priority = 0;
      U32 flags = 0;
      U32 dirtyFlags = 0;

      bool testFlags(U32 f) const { return (flags & f) != 0; }
      bool isBlend() const { return testFlags(Blend); }
      bool isCyclic() const { return testFlags(Cyclic); }
      bool animatesScale() const { return testFlags(AnyScale); }
      /// The objects whose states the sequence keys: visibility, frame and
      /// material-frame sets together.
      TSIntegerSet objectStateSet() const
      {
         TSIntegerSet s = visMatters;
         s.overlap(frameMatters);
         s.overlap(matFrameMatters);
         return s;
      }
   };

   enum ShapeFlags : U32
   {
      UniformScale = 0x01,
      AlignedScale = 0x02,
      ArbitraryScale = 0x04,
      AnyScale = 0x07,
      IflInit = 0x40,
      HasTranslucency = 0x80,
   };

   TSShape();
   ~TSShape() override;

   Vector<Node> nodes;
   Vector<Object> objects;
   Vector<Decal> decals;
   Vector<IflMaterial> iflMaterials;
   Vector<ObjectState> objectStates;
   Vector<DecalState> decalStates;
   Vector<S32> subShapeFirstNode, subShapeFirstObject, subShapeFirstDecal;
   Vector<S32> subShapeNumNodes, subShapeNumObjects, subShapeNumDecals;
   Vector<Detail> details;
   Vector<Quat16> defaultRotations;
   Vector<Point3F> defaultTranslations;
   Vector<S32> subShapeFirstTranslucentObject;
   /// One per mesh slot; null for an empty slot and for decal slots (owned).
   Vector<TSMesh*> meshes;
   /// One per mesh slot; set only for decal meshes (owned).
   Vector<TSDecalMesh*> decalMeshes;
   Vector<F32> alphaIn, alphaOut;

   Vector<Sequence> sequences;
   Vector<Quat16> nodeRotations;
   Vector<Point3F> nodeTranslations;
   Vector<F32> nodeUniformScales;
   Vector<Point3F> nodeAlignedScales;
   Vector<Quat16> nodeArbitraryScaleRots;
   Vector<Point3F> nodeArbitraryScaleFactors;
   Vector<Quat16> groundRotations;
   Vector<Point3F> groundTranslations;
   Vector<Trigger> triggers;
   Vector<F32> iflFrameOffTimes;
   /// One per detail; set for billboard details once built (owned).
   Vector<TSBillboardDetail*> billboardDetails;
   /// Interned texts (owned copies when no string table exists).
   Vector<const char*> names;

   TSMaterialList* materialList = nullptr;

   F32 radius = 0.0f;
   F32 tubeRadius = 0.0f;
   Point3F center;
   Box3F bounds;
   S32 exporterVersion = 0;
   F32 smallestVisibleSize = 0.0f;
   S32 smallestVisibleDetail = 0;
   S32 version = -1;
   U32 flags = 0;
   bool sequencesConstructed = false;
   S32 vertexBuffer = -1;
   S32 textureCallbackKey = -1;
   bool skinsAreObjects = false;
   bool vertexBufferDynamic = false;
   Vector<S32> objectRefillStart;
   S32 mergeBufferSize = 0;

   /// Reads a shape file of any version up to CurrentVersion and assembles
   /// it.  False, with a console error, for a future version, a truncated
   /// file, or a count or index that does not fit its table; the shape is
   /// then unusable and must be deleted.
   bool read(Stream& stream);
   /// One sequence record (name index only when asked); bit sets of more
   /// than six words keep their first six.  False when the stream fails.
   bool readSequence(Stream& stream, Sequence& seq, bool readNameIndex, S32 fileVersion,
                     S32* oldFirstKeyframe = nullptr);

   /// The name with that index; "" for an index outside the table.
   const char* getName(S32 index) const;
   /// The first index whose name equals the text ignoring case; -1 when none.
   S32 findName(const char* text) const;
   /// The first sequence with that name index; -1 when none.
   S32 findSequence(S32 nameIndex) const;
   /// The first detail with that name index; -1 when none.
   S32 findDetail(S32 nameIndex) const;
   /// Adds a name (interned) unless present; its index.
   S32 addName(const char* text);

   /// Rebuilds the tree links, scale flags, alpha fades, polygon counts,
   /// merge-buffer offsets and translucent objects.
   void computeDerived();
   /// The translucent-object search alone (also after the image-file lists load).
   void findTranslucentObjects();
   /// Whether every index of the tables lies inside its table (see the class
   /// invariants); the reader runs it after assembly and after imports.
   bool checkIndices() const;

   /// Appends the nodes' keyframes, sequences and triggers of a sequence
   /// file, mapping its nodes onto the shape's by name.  False, with a
   /// console error and the shape as it was, for a future version, a node
   /// the shape lacks, or a file that is short or inconsistent.
   bool importSequences(Stream& stream);

   /// Loads every image-file list of the shape from the shape's folder once.
   void readIflMaterials(const char* path);

   /// The resource create function for ".dts".
   static ResourceInstance* construct(Stream& stream);

private:
   friend class TSShapeAssembler;
   /// Names copied here when no string table exists (owned).
   Vector<char*> ownedNames;
};

/// An index moved by an offset; -1 (none, refused where a table needs it)
/// when a corrupt file makes the sum leave the S32 range.
inline S32 tsOffsetIndex(S32 index, S64 offset)
{
   const S64 sum = S64(index) + offset;
   return sum < S64(-0x7FFFFFFF) || sum > S64(0x7FFFFFFF) ? -1 : S32(sum);
}

/// A sequence's scale kind from its flags: 0 uniform, 1 aligned, 2 arbitrary.
inline S32 tsScaleKind(U32 flags)
{
   return (flags & TSShape::Sequence::ArbitraryScale) ? 2 : (flags & TSShape::Sequence::AlignedScale) ? 1 : 0;
}
