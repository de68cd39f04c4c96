// materialList.h -- an ordered list of material names, each with the texture loaded for it from a folder.
#pragma once

#include "core/resourceManager.h"
#include "core/vector.h"
#include "dgl/textureManager.h"

class Stream;

/// Material names with one texture handle each (the 3D shapes' material list
/// derives from it).
///
/// Stream layout read by `read` (little-endian):
///
///   counted form:  | U8 1 | U32 count | count x (U8 length, length chars) |
///   text form:     first byte other than 0 and 1 starts the first line; one
///                  name per line (at most 1023 characters kept, a trailing
///                  CR dropped), up to the first empty line or the end of
///                  the stream
///   empty list:    | U8 0 |
///
/// In both forms a name keeps only what follows its last '/' or '\'.
///
/// Invariant: the name and texture vectors have the same length; a name is
/// an owned copy, null for a slot without a material.
class MaterialList : public ResourceInstance
{
public:
   MaterialList();
   /// Copies the names; holds the same textures; same clamp flag and type.
   MaterialList(const MaterialList& other);
   MaterialList& operator=(const MaterialList&) = delete;
   ~MaterialList() override;

   /// Loads the texture of one material: nothing for an index out of range,
   /// an empty name, or a texture that is loaded and still keeps its bitmap;
   /// otherwise TextureHandle::set with "folder/name" (the name alone without
   /// a folder; at most 511 characters), the list's type and clamp flag.
   virtual void loadMaterial(U32 index, const char* folder);
   /// Frees every name, releases every texture and empties the list.
   virtual void free();

   /// loadMaterial for every index; true when every material with a
   /// non-empty name has a texture afterwards (missing ones are reported by
   /// the texture manager and stay empty).
   bool load(const char* folder);
   /// Appends a copy of the name (null counts as none) and an empty texture;
   /// returns its index.
   U32 push(const char* name);
   /// Frees the list, then reads either form.  False when the stream fails
   /// (the text form also ends cleanly at the end of the stream) or when the
   /// counted form holds a name the text form could not hold (empty, with a
   /// line break, or a first name starting with byte 1), with a console
   /// error; the names read so far stay.
   bool read(Stream& stream);

   U32 size() const { return mMaterialNames.size(); }
   bool empty() const { return mMaterialNames.empty(); }
   /// "" for an index out of range or a slot without a name.
   const char* getMaterialName(U32 index) const;
   /// An empty handle for an index out of range.
   const TextureHandle& getMaterial(U32 index) const;

   void setTextureType(TextureHandleType type) { mTextureType = type; }
   TextureHandleType getTextureType() const { return mTextureType; }
   void setClampToEdge(bool clamp) { mClampToEdge = clamp; }
   bool getClampToEdge() const { return mClampToEdge; }

protected:
   Vector<char*> mMaterialNames;
   Vector<TextureHandle> mMaterials;
   bool mClampToEdge = false;
   TextureHandleType mTextureType = BitmapTexture;

private:
   bool readCounted(Stream& stream);
   bool readText(Stream& stream, U8 firstByte);
};
