// tsMaterialList.h -- a shape's material list: names and textures plus per-material flags, map links, detail scales and reflection amounts.
#pragma once

#include "dgl/materialList.h"

/// The material list of a shape.  After the names (MaterialList), the
/// shape file stores one array over all materials for each table, in this
/// order and by the file's version:
///
///   | version | table               | older files get          |
///   |---------|---------------------|--------------------------|
///   | 2+      | flags (U32)         | 3 (repeat S and T)       |
///   | 5+      | reflectance map S32 | the material itself      |
///   | 5+      | bump map S32        | -1                       |
///   | 5+      | detail map S32      | -1                       |
///   | 12+     | detail scale F32    | 1.0                      |
///   | 21+     | reflection amount   | 1.0                      |
///
/// Invariant: the six tables have one entry per material; a map link is -1
/// or the index of a material of the list.
class TSMaterialList : public MaterialList
{
public:
   enum Flags : U32
   {
      SWrap = 0x1,
      TWrap = 0x2,
      Translucent = 0x4,
      Additive = 0x8,
      Subtractive = 0x10,
      SelfIlluminating = 0x20,
      NeverEnvMap = 0x40,
      NoMipMap = 0x80,
      MipMapZeroBorder = 0x100,
      AuxiliaryMap = 0x8000000,
      IflFrame = 0x10000000,
      /// Maps and frames: no translucent-object search nor environment check.
      AnyMap = 0xE0000000u,
   };

   TSMaterialList() = default;
   TSMaterialList(const TSMaterialList& other);
   ~TSMaterialList() override;

   /// Names, then the tables of the version; links outside the list become
   /// -1.  True when the stream is still "Ok".
   bool read(Stream& stream, S32 fileVersion);
   /// Texture type by flags (NoMipMap: 0; MipMapZeroBorder: 11; else 4).
   void loadMaterial(U32 index, const char* path) override;
   void free() override;

   /// Appends a material; a reflectance map of -1 names the material itself.
   U32 push(const char* name, U32 flags, S32 reflectanceMap = -1, S32 bumpMap = -1, S32 detailMap = -1,
            F32 detailScale = 1.0f, F32 reflectionAmount = 1.0f);

   /// 0 for an index out of range.
   U32 getFlags(U32 index) const { return index < mFlags.size() ? mFlags[index] : 0; }
   void setFlags(U32 index, U32 value)
   {
      if (index < mFlags.size())
         mFlags[index] = value;
   }
   /// The map material's texture; an empty handle when the link is -1.
   const TextureHandle& getReflectanceMap(U32 index) const;
   const TextureHandle& getDetailMap(U32 index) const;
   S32 getReflectanceMapIndex(U32 index) const { return index < mReflectanceMaps.size() ? mReflectanceMaps[index] : -1; }
   S32 getDetailMapIndex(U32 index) const { return index < mDetailMaps.size() ? mDetailMaps[index] : -1; }
   S32 getBumpMapIndex(U32 index) const { return index < mBumpMaps.size() ? mBumpMaps[index] : -1; }
   F32 getDetailScale(U32 index) const { return index < mDetailScales.size() ? mDetailScales[index] : 1.0f; }
   F32 getReflectionAmount(U32 index) const
   {
      return index < mReflectionAmounts.size() ? mReflectionAmounts[index] : 1.0f;
   }
   /// Material `to` shows the texture and flags of material `from`.
   void copyMaterial(U32 to, U32 from);
   /// Replaces a material's texture with the file at `path`, loaded with the
   /// material's texture type; false, with the old texture kept, when the
   /// index is out of range or the file cannot be loaded.
   bool setMaterialTexture(U32 index, const char* path, bool clampToEdge);

private:
   Vector<U32> mFlags;
   Vector<S32> mReflectanceMaps;
   Vector<S32> mBumpMaps;
   Vector<S32> mDetailMaps;
   Vector<F32> mDetailScales;
   Vector<F32> mReflectionAmounts;
};
