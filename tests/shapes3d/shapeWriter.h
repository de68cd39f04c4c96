// shapeWriter.h -- test fixture generator: shape files (".dts") written from a plain description, by the documented layout.
//
// Nothing outside the project writes these files, so the tests build their
// fixtures here.  ShapeModel mirrors what a file holds; writeShape lays it
// out for versions 19 to 24 (the three word streams with their guards, the
// sequences, the material list).  The fields a version does not store are
// left out.
#pragma once

#include "platform/types.h"

#include <cstring>
#include <string>
#include <vector>

namespace shapeWriter
{
   // The default is the identity rotation: w at the S16 maximum stands for 1.0. The writers use
   // such a value for nodes without a default rotation.
   struct Q16 { S16 x = 0, y = 0, z = 0, w = 32767; };
   struct P3 { F32 x = 0, y = 0, z = 0; };

   // `name` is an index into ShapeModel::names and `parent` an index into the node list, with -1
   // for a root. The writers copy both as they stand, so a wrong index ends up in the file.
   struct Node { S32 name, parent; };
   // The object's meshes are a run in ShapeModel::meshes: `numMeshes` entries from `firstMesh` on.
   // `node` is the index of the node that carries it.
   struct Object { S32 name, numMeshes, firstMesh, node; };
   struct Decal { S32 name, numMeshes, firstMesh, object; };
   struct Ifl { S32 name, slot; };
   // Both writers store these by column, not by record. writeOldShape stores the three first-index
   // columns and ignores the three counts, so the counts matter to writeShape alone.
   struct SubShape { S32 firstNode, firstObject, firstDecal, numNodes, numObjects, numDecals; };
   struct ObjectState { F32 vis; S32 frame, matFrame; };
   struct Trigger { U32 state; F32 pos; };
   // writeOldShape stops after `size`; the two errors and `polys` reach the file through
   // writeShape.
   struct Detail { S32 name, subShape, objectDetail; F32 size, avgError = -1, maxError = -1; S32 polys = 0; };
   struct Prim { S16 start, count; U32 mat; };
   struct Cluster { S32 first, end; P3 normal; F32 k; S32 front, back; };

   // One struct serves all mesh types and both writers. The type and the version decide which
   // fields are read, so a field set for another type has no effect on the bytes.
   struct Mesh
   {
      U32 type = 0;  ///< 0 standard, 1 skin, 2 decal, 3 sorted, other: null
      // A parent other than -1 makes writeStandard and writeSkinPart keep their counts but leave
      // out the data that is shared with the parent, such as vertices, normals and weights.
      // Primitives, indices and merge entries are still written.
      S32 frames = 1, matFrames = 1, parent = -1;
      F32 bounds[6] = {};
      P3 center;
      S32 radius = 0;
      std::vector<P3> verts;
      std::vector<std::pair<F32, F32>> tverts;
      // When the list is shorter than `verts`, the writers fill up with (0, 0, 1).
      std::vector<P3> norms;  ///< one per vertex (written only without a parent)
      std::vector<Prim> prims;
      std::vector<U16> indices;
      std::vector<U16> merge;
      // Not derived from `verts`: set it by hand, as quadMesh does, or the file says 0.
      S32 vertsPerFrame = 0;
      U32 flags = 0;
      // skin
      std::vector<P3> initialVerts, initialNorms;
      std::vector<std::vector<F32>> initialTransforms;  ///< 16 floats each
      // `vertexIndex`, `boneIndex` and `weights` are parallel: entry i says that one bone moves
      // one vertex by one weight. Keep them equally long, since writeSkinPart stores a single
      // count for the three, taken from `weights`.
      std::vector<S32> vertexIndex, boneIndex;
      std::vector<F32> weights;
      std::vector<S32> boneNodes;
      // sorted
      std::vector<Cluster> clusters;
      std::vector<S32> startCluster, firstVerts, numVerts, firstTVerts;
      U32 alwaysWriteDepth = 0;
      // decal
      std::vector<S32> startPrims;
      S32 decalMaterial = 0;
      /// Files before version 18: the indices as written (U32 each); empty: `indices`.
      std::vector<U32> oldIndices;
      /// Counts written in place of the real ones (-1: the real one).
      S32 forcedVertCount = -1;
   };

   struct Sequence
   {
      S32 name = 0;
      // Stored whole from version 22 on. Before that, just the bits 0x08, 0x10 and 0x20 survive,
      // as one byte apiece.
      U32 flags = 0;
      S32 keyframes = 1;
      F32 duration = 1.0f;
      S32 priority = 0, firstGround = 0, numGround = 0;
      S32 baseRot = 0, baseTrans = 0, baseScale = 0, baseObjectState = 0, baseDecalState = 0;
      S32 firstTrigger = 0, numTriggers = 0;
      F32 toolBegin = 0.0f;
      // Each list holds member numbers, in any order, that writeSet turns into bits. Numbers must
      // lie below 192, the size of a set.
      std::vector<U32> rot, trans, scale, decal, ifl, vis, frame, matFrame;  ///< members
      U32 extraSetWords = 0;  ///< zero words appended to the rotation set beyond six
      S32 oldFirstKey = 0;    ///< files before version 17: the first old keyframe record
   };

   struct Material
   {
      // At most 255 bytes, because writeMaterials stores the length in a single byte.
      std::string name;
      U32 flags = 3;
      S32 reflectance = -1, bump = -1, detail = -1;
      F32 detailScale = 1.0f, reflection = 1.0f;
   };

   // The tables refer to each other by index, and the writers check none of these references. A
   // test that adds a node, say, must also adjust the subshape's node count, as skinShape does.
   struct ShapeModel
   {
      S32 version = 24;
      // Its low 16 bits go into the upper half of the file's first word, above the version.
      S32 exporterVersion = 0;
      std::vector<Node> nodes;
      std::vector<Object> objects;
      std::vector<Decal> decals;
      std::vector<Ifl> ifls;
      std::vector<SubShape> subShapes;
      std::vector<Q16> defaultRotations;  ///< one per node (identity when short)
      std::vector<P3> defaultTranslations;
      // Holds the sequences' keyframes without the nodes' default states. Formats before version
      // 22 want the defaults ahead of them in one table; the writers join the two and shift the
      // sequence bases to match.
      std::vector<Q16> nodeRotations;
      std::vector<P3> nodeTranslations;
      std::vector<F32> uniformScales;
      std::vector<P3> alignedScales, arbitraryFactors;
      // No count of its own is stored: the file carries the size of `arbitraryFactors`, so the two
      // lists must be equally long.
      std::vector<Q16> arbitraryRots;
      std::vector<P3> groundTranslations;
      // Counted by `groundTranslations`, so it needs one entry for each of those.
      std::vector<Q16> groundRotations;
      std::vector<ObjectState> objectStates;
      std::vector<S32> decalStates;
      std::vector<Trigger> triggers;
      std::vector<Detail> details;
      std::vector<Mesh> meshes;
      std::vector<std::string> names;
      S32 smallestSize = 0, smallestDetail = 0;
      F32 radius = 1.0f, tubeRadius = 1.0f;
      P3 center;
      F32 bounds[6] = {-1, -1, -1, 1, 1, 1};
      // version 22 and older
      std::vector<Mesh> skins;
      // writeShape writes one entry per detail and uses 0 where these lists are short.
      // writeOldShape stores `detailFirstSkin` exactly as given and does not use `detailNumSkins`.
      std::vector<S32> detailFirstSkin, detailNumSkins;
      std::vector<Sequence> sequences;
      std::vector<Material> materials;
      bool writeMaterials = true;
      /// Files before version 17: old keyframe records (rotation, object-state, decal-state bases).
      std::vector<std::vector<S32>> oldKeyframes;
   };

   /// The three streams with their running guard.
   class Streams
   {
   public:
      // The vectors are public because callers append 16-bit and 8-bit values directly. Order
      // matters within a stream but not between streams, as the three are joined only at the end
      // of writeShape.
      std::vector<U32> w32;
      std::vector<U16> w16;
      std::vector<U8> w8;

      void u32(U32 v) { w32.push_back(v); }
      void s32(S32 v) { w32.push_back(U32(v)); }
      void f32(F32 v)
      {
         U32 bits;
         // Copying the bits keeps the float's exact pattern, which a cast to U32 would turn into a
         // rounded-down integer.
         std::memcpy(&bits, &v, 4);
         w32.push_back(bits);
      }
      void p3(const P3& p)
      {
         f32(p.x);
         f32(p.y);
         f32(p.z);
      }
      void q16(const Q16& q)
      {
         w16.push_back(U16(q.x));
         w16.push_back(U16(q.y));
         w16.push_back(U16(q.z));
         w16.push_back(U16(q.w));
      }
      // Puts the same running number into all three streams, so a reader that has taken too much
      // or too little from one of them finds a mismatch. The number counts calls: adding or
      // dropping one shifts all later guards. The 8-bit copy wraps to 0 after 255.
      void guard()
      {
         w32.push_back(U32(mGuard));
         w16.push_back(U16(mGuard));
         w8.push_back(U8(mGuard));
         ++mGuard;
      }

   private:
      S32 mGuard = 0;
   };

   /// Little-endian bytes appended to a file.
   class Bytes
   {
   public:
      std::vector<U8> data;
      void u8(U8 v) { data.push_back(v); }
      void u32(U32 v)
      {
         // Shifting gives the low byte first whatever the host's byte order: 0x01020304 is stored
         // as 04 03 02 01.
         for (int i = 0; i < 4; ++i)
            data.push_back(U8(v >> (8 * i)));
      }
      void s32(S32 v) { u32(U32(v)); }
      void f32(F32 v)
      {
         U32 bits;
         std::memcpy(&bits, &v, 4);
         u32(bits);
      }
      // Copies memory as it lies, so it suits text and byte streams. Wider values go through u32
      // to get their byte order fixed.
      void raw(const void* p, size_t n)
      {
         const U8* b = static_cast<const U8*>(p);
         data.insert(data.end(), b, b + n);
      }
   };

   // Splits each primitive over two streams: `start` and `count` as 16-bit values, the material as
   // a 32-bit word after the primitive count. quadMesh's single primitive gives 0, 6 in the 16-bit
   // stream and 1, material in the 32-bit one.
   inline void writePrims(Streams& s, const std::vector<Prim>& prims)
   {
      s.s32(S32(prims.size()));
      for (const Prim& p : prims)
      {
         s.w16.push_back(U16(p.start));
         s.w16.push_back(U16(p.count));
      }
      for (const Prim& p : prims)
         s.u32(p.mat);
   }

   // Writes the part that standard, skin and sorted meshes share, between two guards. It does not
   // write the type word; writeShape does that for the mesh list, while the skin list has none.
   inline void writeStandard(Streams& s, const Mesh& m, S32 version)
   {
      s.guard();
      s.s32(m.frames);
      s.s32(m.matFrames);
      s.s32(m.parent);
      for (F32 b : m.bounds)
         s.f32(b);
      s.p3(m.center);
      s.s32(m.radius);
      const bool own = m.parent == -1;
      // A forced count changes this word alone. The vertices that follow are still the real ones,
      // so a file can claim more or fewer than it holds.
      s.s32(m.forcedVertCount >= 0 ? m.forcedVertCount : S32(m.verts.size()));
      if (own)
         for (const P3& v : m.verts)
            s.p3(v);
      // The count is written even when the parent supplies the coordinates.
      s.s32(S32(m.tverts.size()));
      if (own)
         for (const auto& t : m.tverts)
         {
            s.f32(t.first);
            s.f32(t.second);
         }
      if (own)
      {
         // No count precedes the normals: their number is that of the real vertices, whatever
         // length `norms` has.
         for (size_t i = 0; i < m.verts.size(); ++i)
            s.p3(i < m.norms.size() ? m.norms[i] : P3{0, 0, 1});
         // From version 22 on, one more byte per vertex goes to the 8-bit stream. It is 0 here;
         // leaving it out would put the next 8-bit guard in the wrong place.
         if (version >= 22)
            for (size_t i = 0; i < m.verts.size(); ++i)
               s.w8.push_back(0);
      }
      writePrims(s, m.prims);
      s.s32(S32(m.indices.size()));
      for (U16 i : m.indices)
         s.w16.push_back(i);
      s.s32(S32(m.merge.size()));
      for (U16 i : m.merge)
         s.w16.push_back(i);
      s.s32(m.vertsPerFrame);
      s.u32(m.flags);
      s.guard();
   }

   // Continues a mesh right after writeStandard's closing guard and ends with one guard of its
   // own. As there, counts are written in any case and the data just for a mesh without a parent.
   inline void writeSkinPart(Streams& s, const Mesh& m, S32 version)
   {
      const bool own = m.parent == -1;
      s.s32(S32(m.initialVerts.size()));
      if (own)
      {
         for (const P3& v : m.initialVerts)
            s.p3(v);
         for (size_t i = 0; i < m.initialVerts.size(); ++i)
            s.p3(i < m.initialNorms.size() ? m.initialNorms[i] : P3{0, 0, 1});
         if (version >= 22)
            for (size_t i = 0; i < m.initialVerts.size(); ++i)
               s.w8.push_back(0);
      }
      s.s32(S32(m.initialTransforms.size()));
      // The file gives the number of matrices but not their length, so an inner list of other than
      // 16 floats would shift what follows.
      if (own)
         for (const auto& t : m.initialTransforms)
            for (F32 f : t)
               s.f32(f);
      // One count covers three columns: for skinQuad, 5, then five vertex numbers, five bone
      // numbers and five weights.
      s.s32(S32(m.weights.size()));
      if (own)
      {
         for (S32 v : m.vertexIndex)
            s.s32(v);
         for (S32 b : m.boneIndex)
            s.s32(b);
         for (F32 w : m.weights)
            s.f32(w);
      }
      s.s32(S32(m.boneNodes.size()));
      if (own)
         for (S32 n : m.boneNodes)
            s.s32(n);
      s.guard();
   }

   // The type also sets how many guards are used: two for a standard mesh, three for a skin or
   // sorted one, one for a decal. Other types write nothing at all, so for a null mesh the
   // caller's type word is the whole record.
   inline void writeMesh(Streams& s, const Mesh& m, S32 version)
   {
      switch (m.type)
      {
      case 0: writeStandard(s, m, version); break;
      case 1:
         writeStandard(s, m, version);
         writeSkinPart(s, m, version);
         break;
      case 3:
         writeStandard(s, m, version);
         s.s32(S32(m.clusters.size()));
         for (const Cluster& c : m.clusters)
         {
            s.s32(c.first);
            s.s32(c.end);
            s.p3(c.normal);
            s.f32(c.k);
            s.s32(c.front);
            s.s32(c.back);
         }
         // The four tables have a count each and may differ in length; their order here is the
         // order in the file.
         for (const std::vector<S32>* t : {&m.startCluster, &m.firstVerts, &m.numVerts, &m.firstTVerts})
         {
            s.s32(S32(t->size()));
            for (S32 v : *t)
               s.s32(v);
         }
         s.u32(m.alwaysWriteDepth);
         s.guard();
         break;
      // A decal has no standard part: no opening guard, vertices or bounds, just primitives,
      // indices and its own tables.
      case 2:
         writePrims(s, m.prims);
         s.s32(S32(m.indices.size()));
         for (U16 i : m.indices)
            s.w16.push_back(i);
         s.s32(S32(m.startPrims.size()));
         for (S32 p : m.startPrims)
            s.s32(p);
         // Two groups of four floats per start entry, with no count of their own: 3 entries give 6
         // groups, or 24 floats. The values are fixed at (1, 0, 0, 0).
         for (size_t i = 0; i < 2 * m.startPrims.size(); ++i)
         {
            s.f32(1.0f);
            s.f32(0.0f);
            s.f32(0.0f);
            s.f32(0.0f);
         }
         s.s32(m.decalMaterial);
         s.guard();
         break;
      default: break;
      }
   }

   inline void writeSet(Bytes& b, const std::vector<U32>& members, U32 extraWords = 0)
   {
      U32 words[6] = {};
      // Member 37 sets bit 5 of word 1, as 37 / 32 = 1 and 37 % 32 = 5. A duplicate sets the same
      // bit again. The array has six words, so 191 is the highest member it can take.
      for (U32 n : members)
         words[n / 32] |= 1u << (n % 32);
      b.u32(0);
      // The stored length includes the extra words, which follow the six real ones with all their
      // bits set. With 2 extra words the length is 8 and the whole set takes 10 words.
      b.u32(6 + extraWords);
      for (U32 w : words)
         b.u32(w);
      for (U32 i = 0; i < extraWords; ++i)
         b.u32(0xFFFFFFFFu);
   }

   /// `nodeOffset`: files before version 22 count their keyframe and ground
   /// tables from after the nodes' default states, which they store first.
   inline void writeSequence(Bytes& b, const Sequence& q, S32 version, bool withName = true, S32 nodeOffset = 0)
   {
      // From version 22 on the default states have tables of their own, so keyframes start at 0
      // and the caller's offset must not be added.
      if (version >= 22)
         nodeOffset = 0;
      // Sequence files pass false, as they store the name as text in front of the record.
      if (withName)
         b.s32(q.name);
      if (version >= 22)
         b.u32(q.flags);
      if (version >= 17)
         b.s32(q.keyframes);
      else
      {
         // Versions up to 16 give a range of old keyframe records, end excluded, in place of a
         // count: first key 4 with 2 keyframes is stored as 4, 6.
         b.s32(q.oldFirstKey);
         b.s32(q.oldFirstKey + q.keyframes);
      }
      b.f32(q.duration);
      // These bytes stand in for the flags word. Flags of 0x10, as in simpleShape, become 0, 1, 0.
      if (version <= 21)
      {
         b.u8((q.flags & 0x08) ? 1 : 0);
         b.u8((q.flags & 0x10) ? 1 : 0);
         b.u8((q.flags & 0x20) ? 1 : 0);
      }
      b.s32(q.priority);
      b.s32(q.firstGround + nodeOffset);
      b.s32(q.numGround);
      // From version 22 on each kind of track has its own base. Versions 17 to 21 share one
      // between rotation and translation, so `baseTrans` and `baseScale` are dropped; with two
      // nodes, a `baseRot` of 0 is stored as 2. Older versions have no bases here, as their
      // keyframe records carry them.
      if (version >= 22)
      {
         b.s32(q.baseRot);
         b.s32(q.baseTrans);
         b.s32(q.baseScale);
         b.s32(q.baseObjectState);
         b.s32(q.baseDecalState);
      }
      else if (version >= 17)
      {
         b.s32(q.baseRot + nodeOffset);
         b.s32(q.baseObjectState);
         b.s32(q.baseDecalState);
      }
      if (version >= 9)
      {
         b.s32(q.firstTrigger);
         b.s32(q.numTriggers);
      }
      if (version >= 8)
         b.f32(q.toolBegin);
      // The sets have no tags, so a reader knows them by their order alone. Before version 22 this
      // one also speaks for translations: a node listed just in `trans` leaves no trace in the
      // file.
      writeSet(b, q.rot, q.extraSetWords);
      if (version >= 22)
      {
         writeSet(b, q.trans);
         writeSet(b, q.scale);
      }
      // Versions up to 16 have two more sets, one here and one at the end. They are written empty
      // to keep the others in place.
      if (version <= 16)
         writeSet(b, {});
      if (version >= 11)
         writeSet(b, q.decal);
      if (version >= 6)
         writeSet(b, q.ifl);
      writeSet(b, q.vis);
      writeSet(b, q.frame);
      writeSet(b, q.matFrame);
      if (version <= 16)
         writeSet(b, {});
   }

   // After the names, each property is a column over all materials, not part of a record. A
   // version adds whole columns, so a version 20 file ends with the detail scales and has no
   // reflection column.
   inline void writeMaterials(Bytes& b, const ShapeModel& m)
   {
      b.u8(1);
      b.u32(U32(m.materials.size()));
      for (const Material& mat : m.materials)
      {
         b.u8(U8(mat.name.size()));
         b.raw(mat.name.data(), mat.name.size());
      }
      if (m.version >= 2)
         for (const Material& mat : m.materials)
            b.u32(mat.flags);
      if (m.version >= 5)
      {
         for (const Material& mat : m.materials)
            b.s32(mat.reflectance);
         for (const Material& mat : m.materials)
            b.s32(mat.bump);
         for (const Material& mat : m.materials)
            b.s32(mat.detail);
      }
      if (m.version >= 12)
         for (const Material& mat : m.materials)
            b.f32(mat.detailScale);
      if (m.version >= 21)
         for (const Material& mat : m.materials)
            b.f32(mat.reflection);
   }

   /// The file's bytes for versions 19 to 24.
   inline std::vector<U8> writeShape(const ShapeModel& m)
   {
      // Works in two stages: the model's tables are spread over the three streams, then the
      // streams are joined into one block behind a four-word header. Sequences and materials
      // follow the block as plain bytes.
      const S32 v = m.version;
      Streams s;
      const S32 numNodes = S32(m.nodes.size());
      // All table sizes come first, ahead of the first guard, so a reader knows them before any
      // data. Each must agree with the loop that writes the table further down.
      s.s32(numNodes);
      s.s32(S32(m.objects.size()));
      s.s32(S32(m.decals.size()));
      s.s32(S32(m.subShapes.size()));
      s.s32(S32(m.ifls.size()));
      // Before version 22 one count covers rotations and translations together, defaults included:
      // simpleShape's one node and two keyframes give 3. The two keyframe lists must then be
      // equally long.
      if (v >= 22)
      {
         s.s32(S32(m.nodeRotations.size()));
         s.s32(S32(m.nodeTranslations.size()));
         s.s32(S32(m.uniformScales.size()));
         s.s32(S32(m.alignedScales.size()));
         s.s32(S32(m.arbitraryFactors.size()));
      }
      else
         s.s32(S32(m.nodeRotations.size()) + numNodes);
      if (v >= 24)
         s.s32(S32(m.groundTranslations.size()));
      s.s32(S32(m.objectStates.size()));
      s.s32(S32(m.decalStates.size()));
      s.s32(S32(m.triggers.size()));
      s.s32(S32(m.details.size()));
      s.s32(S32(m.meshes.size()));
      // Must cover the same versions as the skin block near the end, or that block has no count.
      if (v <= 22)
         s.s32(S32(m.skins.size()));
      s.s32(S32(m.names.size()));
      s.s32(m.smallestSize);
      s.s32(m.smallestDetail);

      s.guard();
      s.f32(m.radius);
      s.f32(m.tubeRadius);
      s.p3(m.center);
      for (F32 b : m.bounds)
         s.f32(b);
      s.guard();
      // Five words per node: the model supplies two, and the last three are fixed at -1.
      for (const Node& n : m.nodes)
      {
         s.s32(n.name);
         s.s32(n.parent);
         s.s32(-1);
         s.s32(-1);
         s.s32(-1);
      }
      s.guard();
      for (const Object& o : m.objects)
      {
         s.s32(o.name);
         s.s32(o.numMeshes);
         s.s32(o.firstMesh);
         s.s32(o.node);
         s.s32(-1);
         s.s32(-1);
      }
      s.guard();
      for (const Decal& d : m.decals)
      {
         s.s32(d.name);
         s.s32(d.numMeshes);
         s.s32(d.firstMesh);
         s.s32(d.object);
         s.s32(-1);
      }
      s.guard();
      for (const Ifl& f : m.ifls)
      {
         s.s32(f.name);
         s.s32(f.slot);
         s.s32(0);
         s.s32(0);
         s.s32(0);
      }
      s.guard();
      // Subshapes are stored by column, with a guard between the three first-index columns and the
      // three count columns.
      for (const SubShape& ss : m.subShapes)
         s.s32(ss.firstNode);
      for (const SubShape& ss : m.subShapes)
         s.s32(ss.firstObject);
      for (const SubShape& ss : m.subShapes)
         s.s32(ss.firstDecal);
      s.guard();
      for (const SubShape& ss : m.subShapes)
         s.s32(ss.numNodes);
      for (const SubShape& ss : m.subShapes)
         s.s32(ss.numObjects);
      for (const SubShape& ss : m.subShapes)
         s.s32(ss.numDecals);
      s.guard();
      // The loops run over the nodes, not the lists: missing defaults become identity and zero,
      // and surplus ones are ignored. The keyframes follow directly, so in each stream keyframe 0
      // sits at index `numNodes`, which is what the older versions' shifted bases rely on.
      for (S32 i = 0; i < numNodes; ++i)
         s.q16(size_t(i) < m.defaultRotations.size() ? m.defaultRotations[size_t(i)] : Q16());
      for (S32 i = 0; i < numNodes; ++i)
         s.p3(size_t(i) < m.defaultTranslations.size() ? m.defaultTranslations[size_t(i)] : P3());
      for (const P3& t : m.nodeTranslations)
         s.p3(t);
      for (const Q16& q : m.nodeRotations)
         s.q16(q);
      s.guard();
      // The guard belongs to the version-dependent block. Hence the guard after the object states
      // is number 11 in version 24, 10 in versions 22 and 23, and 9 before that.
      if (v >= 22)
      {
         for (F32 f : m.uniformScales)
            s.f32(f);
         for (const P3& p : m.alignedScales)
            s.p3(p);
         for (const P3& p : m.arbitraryFactors)
            s.p3(p);
         for (const Q16& q : m.arbitraryRots)
            s.q16(q);
         s.guard();
      }
      // Versions below 24 store no ground frames here, so a model's ground tables are then left
      // out.
      if (v >= 24)
      {
         for (const P3& p : m.groundTranslations)
            s.p3(p);
         for (const Q16& q : m.groundRotations)
            s.q16(q);
         s.guard();
      }
      for (const ObjectState& o : m.objectStates)
      {
         s.f32(o.vis);
         s.s32(o.frame);
         s.s32(o.matFrame);
      }
      s.guard();
      for (S32 d : m.decalStates)
         s.s32(d);
      s.guard();
      for (const Trigger& t : m.triggers)
      {
         s.u32(t.state);
         s.f32(t.pos);
      }
      s.guard();
      for (const Detail& d : m.details)
      {
         s.s32(d.name);
         s.s32(d.subShape);
         s.s32(d.objectDetail);
         s.f32(d.size);
         s.f32(d.avgError);
         s.f32(d.maxError);
         s.s32(d.polys);
      }
      s.guard();
      for (const Mesh& mesh : m.meshes)
      {
         s.u32(mesh.type);
         writeMesh(s, mesh, v);
      }
      s.guard();
      // Names are zero-terminated and have no lengths or offsets. The indices used elsewhere count
      // them from the start, so a name must not contain a zero byte.
      for (const std::string& name : m.names)
      {
         s.w8.insert(s.w8.end(), name.begin(), name.end());
         s.w8.push_back(0);
      }
      s.guard();
      if (v <= 22)
      {
         // Two columns with one entry per detail, not interleaved pairs.
         for (size_t d = 0; d < m.details.size(); ++d)
            s.s32(d < m.detailFirstSkin.size() ? m.detailFirstSkin[d] : 0);
         for (size_t d = 0; d < m.details.size(); ++d)
            s.s32(d < m.detailNumSkins.size() ? m.detailNumSkins[d] : 0);
         s.guard();
         // Members of this list carry no type word. Both parts are written whatever `type` says.
         for (const Mesh& skin : m.skins)
         {
            writeStandard(s, skin, v);
            writeSkinPart(s, skin, v);
         }
         s.guard();
      }

      // The block: 32-bit words, then the 16-bit and 8-bit parts padded to whole words.
      while (s.w16.size() % 2)
         s.w16.push_back(0);
      while (s.w8.size() % 4)
         s.w8.push_back(0);
      // Offsets count 32-bit words from the start of the block, which is why both shorter streams
      // are padded first. With 100 words, 5 halves (padded to 6) and 7 bytes (padded to 8),
      // `start16` is 100, `start8` is 103 and the total is 105.
      const U32 start16 = U32(s.w32.size());
      const U32 start8 = start16 + U32(s.w16.size() / 2);
      const U32 total = start8 + U32(s.w8.size() / 4);
      Bytes b;
      // Version 24 with exporter version 2 gives 0x00020018. Narrowing to U16 first keeps a
      // negative exporter version out of the lower half.
      b.u32(U32(v) | (U32(U16(m.exporterVersion)) << 16));
      b.u32(total);
      b.u32(start16);
      b.u32(start8);
      for (U32 w : s.w32)
         b.u32(w);
      for (U16 h : s.w16)
      {
         b.u8(U8(h));
         b.u8(U8(h >> 8));
      }
      b.raw(s.w8.data(), s.w8.size());
      // From here on the data is outside the streams: plain little-endian bytes without guards or
      // padding.
      b.u32(U32(m.sequences.size()));
      for (const Sequence& q : m.sequences)
         writeSequence(b, q, v, true, numNodes);
      // Without materials the file simply ends after the sequences; no flag or count marks their
      // absence.
      if (m.writeMaterials)
         writeMaterials(b, m);
      return b.data;
   }

   /// A quad of two triangles (one triangle list) in the x-z plane, facing -y.
   inline Mesh quadMesh(F32 half = 1.0f, U32 material = 0)
   {
      Mesh m;
      m.verts = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
      m.norms = {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}};
      m.tverts = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      m.prims = {{0, 6, material}};
      // Seen from the -y side both triangles run clockwise, and they share the edge from vertex 0
      // to vertex 2. Reversing the order would turn the faces away from their normals.
      m.indices = {0, 2, 1, 0, 3, 2};
      m.vertsPerFrame = 4;
      // The first three bounds are the minimum and the last three the maximum. Entries 1 and 4
      // stay 0 because the quad is flat in y.
      m.bounds[0] = -half;
      m.bounds[2] = -half;
      m.bounds[3] = half;
      m.bounds[5] = half;
      m.radius = 1;
      return m;
   }

   /// One root node carrying one object with one quad mesh, one detail of
   /// size 100, one material; names "root", "quad", "detail100", "spin"; one
   /// cyclic sequence "spin" turning the root through two keyframes.
   inline ShapeModel simpleShape(S32 version = 24)
   {
      ShapeModel m;
      m.version = version;
      // The name numbers below are positions in this list, so new names go at the end, as
      // skinShape does with "arm".
      m.names = {"root", "quad", "detail100", "spin"};
      m.nodes = {{0, -1}};
      m.objects = {{1, 1, 0, 0}};
      m.subShapes = {{0, 0, 0, 1, 1, 0}};
      m.objectStates = {{1.0f, 0, 0}};
      m.details = {{2, 0, 0, 100.0f}};
      m.meshes = {quadMesh()};
      m.materials = {{"checker", 3}};
      // Keyframes 0 and 1: identity, then half a turn about z.
      m.nodeRotations = {Q16(), Q16{0, 0, 32767, 0}};
      // Parallel to the rotations: one entry per keyframe. One member times two keyframes needs
      // two entries, starting at the sequence's base of 0.
      m.nodeTranslations = {P3(), P3{0, 0, 1}};
      Sequence spin;
      spin.name = 3;
      spin.flags = 0x10;
      spin.keyframes = 2;
      spin.rot = {0};
      spin.trans = {0};
      m.sequences = {spin};
      return m;
   }
}

namespace shapeWriter
{
   /// The quad as a skin: vertices 0 and 3 follow bone 0 (node 0), vertices 1
   /// and 2 bone 1 (node 1); vertex 2 is shared half and half.
   inline Mesh skinQuad()
   {
      Mesh m = quadMesh();
      m.type = 1;
      // The quad's own vertices stay in `verts` too, so both parts of the written skin hold the
      // same four points.
      m.initialVerts = m.verts;
      m.initialNorms = m.norms;
      const std::vector<F32> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      m.initialTransforms = {identity, identity};
      // Read the three lists by column: vertex 2 appears twice, at entries 2 and 3, with bones 0
      // and 1 at 0.5 each. The weights of each vertex add up to 1.
      m.vertexIndex = {0, 1, 2, 2, 3};
      m.boneIndex = {0, 1, 0, 1, 0};
      m.weights = {1.0f, 1.0f, 0.5f, 0.5f, 1.0f};
      // `boneIndex` points into this list, and this list points to nodes. Bone and node numbers
      // happen to be equal here.
      m.boneNodes = {0, 1};
      return m;
   }

   /// simpleShape with a second node "arm" (child of the root) and the quad as a skin.
   inline ShapeModel skinShape(S32 version = 24)
   {
      ShapeModel m = simpleShape(version);
      m.names.push_back("arm");
      // Name 4 is the "arm" just added. The subshape's node count must grow as well, or the new
      // node would lie outside its range.
      m.nodes.push_back({4, 0});
      m.subShapes[0].numNodes = 2;
      // From version 23 on writeShape has no separate skin list, so the skin takes the quad's
      // place as mesh 0 and the existing object refers to it unchanged.
      if (version >= 23)
         m.meshes = {skinQuad()};
      else
      {
         // Older files keep skins apart: the object becomes one made from the skin list.
         m.meshes.clear();
         // With the mesh list empty, the object's mesh index would point at nothing. Its state and
         // the subshape's object count have to go with it.
         m.objects.clear();
         m.subShapes[0].numObjects = 0;
         m.objectStates.clear();
         m.skins = {skinQuad()};
         m.detailFirstSkin = {0};
         m.detailNumSkins = {1};
      }
      return m;
   }
}

namespace shapeWriter
{
   // Writes one mesh as a plain run of bytes with no guards. The parent, bounds, center, radius
   // and merge list are not part of this layout, and `forcedVertCount` has no effect.
   inline void writeOldMesh(Bytes& b, const Mesh& m, S32 version, bool skin)
   {
      b.s32(m.frames);
      b.s32(m.matFrames);
      b.s32(S32(m.verts.size()));
      for (const P3& v : m.verts)
      {
         b.f32(v.x);
         b.f32(v.y);
         b.f32(v.z);
      }
      b.s32(S32(m.tverts.size()));
      for (const auto& t : m.tverts)
      {
         b.f32(t.first);
         b.f32(t.second);
      }
      // Unlike in writeStandard, the normals have a count of their own; it is the vertex count,
      // with gaps filled by (0, 0, 1).
      b.s32(S32(m.verts.size()));
      for (size_t i = 0; i < m.verts.size(); ++i)
      {
         const P3 n = i < m.norms.size() ? m.norms[i] : P3{0, 0, 1};
         b.f32(n.x);
         b.f32(n.y);
         b.f32(n.z);
      }
      b.s32(S32(m.prims.size()));
      for (const Prim& p : m.prims)
      {
         // Version 18 stores start and count as two bytes each, low byte first; older versions use
         // four bytes for each.
         if (version >= 18)
         {
            b.u8(U8(p.start));
            b.u8(U8(U16(p.start) >> 8));
            b.u8(U8(p.count));
            b.u8(U8(U16(p.count) >> 8));
         }
         else
         {
            b.s32(p.start);
            b.s32(p.count);
         }
         b.u32(p.mat);
      }
      // `oldIndices` is meant for versions below 18. Keep it empty in version 18, where the
      // elements come from `indices`.
      b.s32(S32(m.oldIndices.empty() ? m.indices.size() : m.oldIndices.size()));
      if (version >= 18)
         for (U16 i : m.indices)
         {
            b.u8(U8(i));
            b.u8(U8(i >> 8));
         }
      else if (!m.oldIndices.empty())
         for (U32 i : m.oldIndices)
            b.u32(i);
      else
         for (U16 i : m.indices)
            b.u32(i);
      b.s32(m.vertsPerFrame);
      b.u32(m.flags);
      // A standard mesh is complete here; a skin's extra tables follow without any marker.
      if (!skin)
         return;
      const auto points = [&](const std::vector<P3>& list) {
         b.s32(S32(list.size()));
         for (const P3& v : list)
         {
            b.f32(v.x);
            b.f32(v.y);
            b.f32(v.z);
         }
      };
      points(m.initialVerts);
      points(m.initialNorms);
      b.s32(S32(m.initialTransforms.size()));
      for (const auto& t : m.initialTransforms)
         for (F32 f : t)
            b.f32(f);
      // Here each list has its own count, and the bone nodes come before the weights, whereas
      // writeSkinPart puts them last.
      for (const std::vector<S32>* list : {&m.vertexIndex, &m.boneIndex, &m.boneNodes})
      {
         b.s32(S32(list->size()));
         for (S32 v : *list)
            b.s32(v);
      }
      b.s32(S32(m.weights.size()));
      for (F32 w : m.weights)
         b.f32(w);
   }

   /// The file's bytes for versions up to 18 (standard and skin meshes).
   inline std::vector<U8> writeOldShape(const ShapeModel& m)
   {
      // Writes straight into one byte sequence: each table's count stands directly in front of it,
      // and there are neither guards nor a header of sizes.
      const S32 v = m.version;
      Bytes b;
      b.u32(U32(v) | (U32(U16(m.exporterVersion)) << 16));
      b.f32(m.radius);
      b.f32(m.tubeRadius);
      b.f32(m.center.x);
      b.f32(m.center.y);
      b.f32(m.center.z);
      for (F32 f : m.bounds)
         b.f32(f);
      b.u32(U32(m.nodes.size()));
      for (const Node& n : m.nodes)
      {
         b.s32(n.name);
         b.s32(n.parent);
         if (v <= 16)
            b.u8(0);
      }
      b.u32(U32(m.objects.size()));
      for (const Object& o : m.objects)
      {
         b.s32(o.name);
         b.s32(o.numMeshes);
         b.s32(o.firstMesh);
         b.s32(o.node);
      }
      b.u32(U32(m.decals.size()));
      for (const Decal& d : m.decals)
      {
         b.s32(d.name);
         b.s32(d.numMeshes);
         b.s32(d.firstMesh);
         b.s32(d.object);
      }
      b.u32(U32(m.ifls.size()));
      for (const Ifl& f : m.ifls)
      {
         b.s32(f.name);
         b.s32(f.slot);
      }
      // The count is given once for three columns; a zero word leads the second and the third.
      b.u32(U32(m.subShapes.size()));
      for (const SubShape& ss : m.subShapes)
         b.s32(ss.firstNode);
      b.u32(0);
      for (const SubShape& ss : m.subShapes)
         b.s32(ss.firstObject);
      b.u32(0);
      for (const SubShape& ss : m.subShapes)
         b.s32(ss.firstDecal);
      // Versions up to 15 reach meshes through an index list. It maps each mesh to itself (0, 1, 2
      // and so on), so `firstMesh` means the same as in later versions.
      if (v <= 15)
      {
         b.u32(U32(m.meshes.size()));
         for (size_t i = 0; i < m.meshes.size(); ++i)
            b.s32(S32(i));
      }
      if (v <= 16)
      {
         // The count is the number of records. Record lengths are not stored, so all inner lists
         // must have the length the format expects.
         b.u32(U32(m.oldKeyframes.size()));
         for (const auto& k : m.oldKeyframes)
            for (S32 w : k)
               b.s32(w);
      }
      const size_t numNodes = m.nodes.size();
      // One table holds the nodes' default states and then the keyframes, with rotation and
      // translation side by side. With one node and two keyframes it has 3 entries, and entry 2 is
      // nodeRotations[1]. A missing translation becomes zero.
      b.u32(U32(numNodes + m.nodeRotations.size()));
      for (size_t i = 0; i < numNodes + m.nodeRotations.size(); ++i)
      {
         const bool def = i < numNodes;
         const Q16 q = def ? (i < m.defaultRotations.size() ? m.defaultRotations[i] : Q16()) : m.nodeRotations[i - numNodes];
         const P3 t = def ? (i < m.defaultTranslations.size() ? m.defaultTranslations[i] : P3())
                          : (i - numNodes < m.nodeTranslations.size() ? m.nodeTranslations[i - numNodes] : P3());
         // Low byte first; the change to U16 makes the shift work on the plain bit pattern of a
         // negative component.
         for (S16 c : {q.x, q.y, q.z, q.w})
         {
            b.u8(U8(c));
            b.u8(U8(U16(c) >> 8));
         }
         b.f32(t.x);
         b.f32(t.y);
         b.f32(t.z);
      }
      b.u32(U32(m.objectStates.size()));
      for (const ObjectState& o : m.objectStates)
      {
         b.f32(o.vis);
         b.s32(o.frame);
         b.s32(o.matFrame);
      }
      b.u32(U32(m.decalStates.size()));
      for (S32 d : m.decalStates)
         b.s32(d);
      b.u32(U32(m.triggers.size()));
      for (const Trigger& t : m.triggers)
      {
         b.u32(t.state);
         b.f32(t.pos);
      }
      b.u32(U32(m.details.size()));
      for (const Detail& d : m.details)
      {
         b.s32(d.name);
         b.s32(d.subShape);
         b.s32(d.objectDetail);
         b.f32(d.size);
      }
      b.u32(U32(m.sequences.size()));
      // Passes the node count so that the bases skip the default states at the head of the table
      // above.
      for (const Sequence& q : m.sequences)
         writeSequence(b, q, v, true, S32(numNodes));
      b.u32(U32(m.meshes.size()));
      for (const Mesh& mesh : m.meshes)
      {
         // Types above 1 leave just this word in the file.
         b.u32(mesh.type);
         if (mesh.type <= 1)
            writeOldMesh(b, mesh, v, mesh.type == 1);
      }
      b.u32(U32(m.names.size()));
      for (const std::string& name : m.names)
      {
         // Names carry a length and no terminator here, the reverse of writeShape.
         b.u32(U32(name.size()));
         b.raw(name.data(), name.size());
      }
      // This layout has skins after the materials, so a word says whether the material list is
      // present.
      b.u32(m.writeMaterials ? 1 : 0);
      if (m.writeMaterials)
         writeMaterials(b, m);
      b.u32(U32(m.skins.size()));
      for (const Mesh& skin : m.skins)
         writeOldMesh(b, skin, v, true);
      // Written just when there are skins. The first-skin entries have no count, so
      // `detailFirstSkin` itself must have the right length; nothing is filled in.
      if (!m.skins.empty())
      {
         b.u32(0);
         for (S32 first : m.detailFirstSkin)
            b.s32(first);
      }
      return b.data;
   }
}

namespace shapeWriter
{
   /// A sequence file: node names, keyframe tables, named sequences, triggers.
   struct SequenceFile
   {
      S32 version = 24;
      std::vector<std::string> nodeNames;
      // A bare number: the file states how many object states there are, and writeSequenceFile
      // writes none of them.
      S32 objectStates = 0;
      std::vector<Q16> rotations;
      std::vector<P3> translations;
      // The string is the name that is stored; the Sequence's own `name` index is not written.
      std::vector<std::pair<std::string, Sequence>> sequences;
      std::vector<Trigger> triggers;
   };

   // Uses the same sequence records as the shape writers, but names nodes and sequences by text,
   // since such a file has no name table to index.
   inline std::vector<U8> writeSequenceFile(const SequenceFile& f)
   {
      Bytes b;
      const auto name = [&](const std::string& text) {
         b.u32(U32(text.size()));
         b.raw(text.data(), text.size());
      };
      b.u32(U32(f.version));
      b.u32(U32(f.nodeNames.size()));
      for (const std::string& n : f.nodeNames)
         name(n);
      b.u32(0);
      b.u32(U32(f.objectStates));
      const auto quat = [&](const Q16& q) {
         for (S16 c : {q.x, q.y, q.z, q.w})
         {
            b.u8(U8(c));
            b.u8(U8(U16(c) >> 8));
         }
      };
      // From version 22 on rotations and translations are separate tables and may differ in
      // length. Before that they are pairs under the rotation count: short translations are filled
      // with zero, surplus ones dropped.
      if (f.version >= 22)
      {
         b.u32(U32(f.rotations.size()));
         for (const Q16& q : f.rotations)
            quat(q);
         b.u32(U32(f.translations.size()));
         for (const P3& p : f.translations)
         {
            b.f32(p.x);
            b.f32(p.y);
            b.f32(p.z);
         }
         for (int i = 0; i < 4; ++i)
            b.u32(0);  // no scales of any kind, no ground frames
      }
      else
      {
         b.u32(U32(f.rotations.size()));
         for (size_t i = 0; i < f.rotations.size(); ++i)
         {
            quat(f.rotations[i]);
            const P3 p = i < f.translations.size() ? f.translations[i] : P3();
            b.f32(p.x);
            b.f32(p.y);
            b.f32(p.z);
         }
      }
      b.u32(0);
      b.u32(U32(f.sequences.size()));
      for (const auto& [seqName, seq] : f.sequences)
      {
         name(seqName);
         // Before version 22 this offset moves the bases past the first entries, one per node
         // name, while the tables are written just as given. Such a file's rotations therefore
         // need those default entries at the front.
         writeSequence(b, seq, f.version, false, S32(f.nodeNames.size()));
      }
      // The same version limit as for the trigger fields in writeSequence; the two must change
      // together.
      if (f.version >= 9)
      {
         b.u32(U32(f.triggers.size()));
         for (const Trigger& t : f.triggers)
         {
            b.u32(t.state);
            b.f32(t.pos);
         }
      }
      return b.data;
   }

   /// A file moving node "root" up through two keyframes (z = 5, then 7) in a
   /// sequence named `sequenceName`.
   inline SequenceFile liftFile(const std::string& sequenceName = "lift")
   {
      SequenceFile f;
      f.nodeNames = {"root"};
      // Both rotations are the identity, so the sequence changes nothing but the node's height.
      f.rotations = {Q16(), Q16()};
      f.translations = {P3{0, 0, 5}, P3{0, 0, 7}};
      Sequence seq;
      seq.keyframes = 2;
      // Node 0 is in both sets, so it needs two keyframes in each table: one member times
      // `keyframes`.
      seq.rot = {0};
      seq.trans = {0};
      f.sequences = {{sequenceName, seq}};
      return f;
   }
}
