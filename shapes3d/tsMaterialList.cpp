// tsMaterialList.cpp -- reading a shape's material tables and loading each material with the texture type its flags ask for.
#include "shapes3d/tsMaterialList.h"

#include "core/stream.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
   // Keeps six tables in step with the base list's names: flags, three link maps, detail scales
   // and reflection amounts, each indexed by material. push and read fill one entry per name; read
   // starts from defaults and overwrites those that the file's version holds. The flags pick the
   // texture type when a material is loaded or replaced, and a negative link makes the map getters
   // return the shared empty handle below.
   const TextureHandle sNoTexture;

   /// Whether the name's last extension is ".ifl", ignoring case.
   bool isIflName(const char* name)
   {
      const char* dot = name ? std::strrchr(name, '.') : nullptr;
      return dot && Platform::stricmp(dot, ".ifl") == 0;
   }
}

TSMaterialList::TSMaterialList(const TSMaterialList& other)
   : MaterialList(other), mFlags(other.mFlags), mReflectanceMaps(other.mReflectanceMaps),
     mBumpMaps(other.mBumpMaps), mDetailMaps(other.mDetailMaps), mDetailScales(other.mDetailScales),
     mReflectionAmounts(other.mReflectionAmounts)
{
}

TSMaterialList::~TSMaterialList()
{
   TSMaterialList::free();
}

void TSMaterialList::free()
{
   mFlags.clear();
   mReflectanceMaps.clear();
   mBumpMaps.clear();
   mDetailMaps.clear();
   mDetailScales.clear();
   mReflectionAmounts.clear();
   MaterialList::free();
}

U32 TSMaterialList::push(const char* name, U32 flags, S32 reflectanceMap, S32 bumpMap, S32 detailMap,
                         F32 detailScale, F32 reflectionAmount)
{
   const U32 index = MaterialList::push(name);
   mFlags.pushBack(flags);
   // Here -1 links the material to itself, whereas the bump and detail maps store their -1
   // unchanged.
   mReflectanceMaps.pushBack(reflectanceMap == -1 ? S32(index) : reflectanceMap);
   mBumpMaps.pushBack(bumpMap);
   mDetailMaps.pushBack(detailMap);
   mDetailScales.pushBack(detailScale);
   mReflectionAmounts.pushBack(reflectionAmount);
   return index;
}

bool TSMaterialList::read(Stream& stream, S32 fileVersion)
{
   TSMaterialList::free();
   // A failed name list leaves the stream failed: the tables below keep
   // their defaults, one entry per name read.
   MaterialList::read(stream);
   const U32 n = size();
   mFlags.setSize(n);
   mReflectanceMaps.setSize(n);
   mBumpMaps.setSize(n);
   mDetailMaps.setSize(n);
   mDetailScales.setSize(n);
   mReflectionAmounts.setSize(n);
   for (U32 i = 0; i < n; ++i)
   {
      mFlags[i] = 3;
      mReflectanceMaps[i] = S32(i);
      mBumpMaps[i] = -1;
      mDetailMaps[i] = -1;
      mDetailScales[i] = 1.0f;
      mReflectionAmounts[i] = 1.0f;
   }
   // A short stream leaves the defaults in what it did not reach.
   const auto readTable = [&](auto& table, auto reader) {
      // The reader is a Stream member function, so one loop serves all three value types. The
      // calls below must keep their order, because each table is stored whole, one after another.
      for (U32 i = 0; i < n && stream.getStatus() == Stream::Ok; ++i)
         (stream.*reader)(&table[i]);
   };
   if (stream.getStatus() == Stream::Ok)
   {
      // A version 5 file holds the flags and the three maps; its scales and amounts stay at 1.
      if (fileVersion >= 2)
         readTable(mFlags, &Stream::readU32);
      if (fileVersion >= 5)
      {
         readTable(mReflectanceMaps, &Stream::readS32);
         readTable(mBumpMaps, &Stream::readS32);
         readTable(mDetailMaps, &Stream::readS32);
      }
      if (fileVersion >= 12)
         readTable(mDetailScales, &Stream::readF32);
      if (fileVersion >= 21)
         readTable(mReflectionAmounts, &Stream::readF32);
   }

   for (U32 i = 0; i < n; ++i)
   {
      if (fileVersion < 16 && (mFlags[i] & Translucent))
         mFlags[i] |= NeverEnvMap;
      // The slot stays, with a null name, so later indices and links do not shift.
      if ((mFlags[i] & AuxiliaryMap) || (fileVersion < 6 && isIflName(mMaterialNames[i])))
      {
         delete[] mMaterialNames[i];
         mMaterialNames[i] = nullptr;
      }
      // Links are drawn through: one that names no material of the list is none.
      for (Vector<S32>* links : {&mReflectanceMaps, &mBumpMaps, &mDetailMaps})
         if ((*links)[i] < -1 || (*links)[i] >= S32(n))
            (*links)[i] = -1;
   }
   // After a failure the list is still usable by index, since the tables were sized and given
   // defaults before reading.
   return stream.getStatus() == Stream::Ok;
}

namespace
{
   TextureHandleType materialTextureType(U32 flags)
   {
      using F = TSMaterialList::Flags;
      // NoMipMap wins when both flags are set.
      return (flags & F::NoMipMap) ? BitmapTexture : (flags & F::MipMapZeroBorder) ? ClearBorderTexture : HeldTexture;
   }
}

void TSMaterialList::loadMaterial(U32 index, const char* path)
{
   // The type is set in the member for the base call alone, then put back.
   const TextureHandleType saved = mTextureType;
   mTextureType = materialTextureType(getFlags(index));
   MaterialList::loadMaterial(index, path);
   mTextureType = saved;
}

bool TSMaterialList::setMaterialTexture(U32 index, const char* path, bool clampToEdge)
{
   if (index >= mMaterials.size())
      return false;
   // Loaded into a local handle first, so a failed load keeps the old texture.
   TextureHandle texture;
   if (!texture.set(path, materialTextureType(getFlags(index)), clampToEdge))
      return false;
   mMaterials[index] = texture;
   return true;
}

const TextureHandle& TSMaterialList::getReflectanceMap(U32 index) const
{
   const S32 link = getReflectanceMapIndex(index);
   // The result is a reference, so a missing link needs a lasting empty handle rather than a
   // temporary.
   return link < 0 ? sNoTexture : getMaterial(U32(link));
}

const TextureHandle& TSMaterialList::getDetailMap(U32 index) const
{
   const S32 link = getDetailMapIndex(index);
   return link < 0 ? sNoTexture : getMaterial(U32(link));
}

void TSMaterialList::copyMaterial(U32 to, U32 from)
{
   if (to >= size() || from >= size())
      return;
   // Only the texture and the flags are copied; the name, links, detail scale and reflection
   // amount of `to` stay.
   mMaterials[to] = mMaterials[from];
   mFlags[to] = mFlags[from];
}
