// materialList.cpp -- material lists: reading both stream forms and loading each material's texture.
#include "dgl/materialList.h"

#include "console/consoleOutput.h"
#include "core/stream.h"

#include <cstdio>
#include <cstring>

namespace
{
   constexpr U32 MaxLineLength = 1023;
   constexpr U32 MaxPathLength = 512;

   /// What follows the last '/' or '\' of a name.
   const char* baseName(const char* name)
   {
      const char* base = name;
      for (const char* walk = name; *walk; ++walk)
         if (*walk == '/' || *walk == '\\')
            base = walk + 1;
      return base;
   }

   /// Why the text form could not write the name back as its line `index`;
   /// null when it can.  An empty line ends that form, a line break splits
   /// the name, and a first byte 0 or 1 would read as another form.
   const char* textFormFault(const char* name, U32 index)
   {
      if (!name[0])
         return "is empty";
      if (std::strpbrk(name, "\r\n"))
         return "holds a line break";
      if (index == 0 && name[0] == 1)
         return "starts with byte 1";
      return nullptr;
   }

   char* copyOf(const char* text)
   {
      if (!text)
         return nullptr;
      const size_t length = std::strlen(text);
      char* copy = new char[length + 1];
      std::memcpy(copy, text, length + 1);
      return copy;
   }
}

MaterialList::MaterialList() {}

MaterialList::MaterialList(const MaterialList& other)
   : ResourceInstance(), mClampToEdge(other.mClampToEdge), mTextureType(other.mTextureType)
{
   for (U32 i = 0; i < other.mMaterialNames.size(); ++i)
   {
      mMaterialNames.pushBack(copyOf(other.mMaterialNames[i]));
      mMaterials.pushBack(other.mMaterials[i]);
   }
}

MaterialList::~MaterialList()
{
   // Not the virtual: a derived list's own free has already run with its destructor.
   MaterialList::free();
}

void MaterialList::free()
{
   for (char* name : mMaterialNames)
      delete[] name;
   mMaterialNames.clear();
   for (TextureHandle& handle : mMaterials)
      handle.release();
   mMaterials.clear();
}

U32 MaterialList::push(const char* name)
{
   mMaterialNames.pushBack(copyOf(name));
   mMaterials.pushBack(TextureHandle());
   return mMaterialNames.size() - 1;
}

const char* MaterialList::getMaterialName(U32 index) const
{
   if (index >= mMaterialNames.size() || !mMaterialNames[index])
      return "";
   return mMaterialNames[index];
}

const TextureHandle& MaterialList::getMaterial(U32 index) const
{
   static const TextureHandle none;
   return index < mMaterials.size() ? mMaterials[index] : none;
}

void MaterialList::loadMaterial(U32 index, const char* folder)
{
   if (index >= mMaterialNames.size())
      return;
   TextureHandle& handle = mMaterials[index];
   if (handle.getObject())
      return;
   const char* name = mMaterialNames[index];
   if (!name || !*name)
      return;
   char path[MaxPathLength];
   if (folder && *folder)
      std::snprintf(path, sizeof(path), "%s/%s", folder, name);
   else
      std::snprintf(path, sizeof(path), "%s", name);
   handle.set(path, mTextureType, mClampToEdge);
}

bool MaterialList::load(const char* folder)
{
   bool all = true;
   for (U32 i = 0; i < mMaterialNames.size(); ++i)
   {
      loadMaterial(i, folder);
      const char* name = mMaterialNames[i];
      if (name && *name && mMaterials[i].isNull())
         all = false;
   }
   return all;
}

bool MaterialList::read(Stream& stream)
{
   free();
   U8 first = 0;
   if (!stream.readU8(&first))
      return false;
   if (first == 0)
      return true;
   if (first == 1)
      return readCounted(stream);
   return readText(stream, first);
}

bool MaterialList::readCounted(Stream& stream)
{
   U32 count = 0;
   if (!stream.readU32(&count))
      return false;
   // No storage is reserved from the count: a corrupt count only runs until
   // the stream ends.
   for (U32 i = 0; i < count; ++i)
   {
      char buffer[Stream::StringBufferSize];
      stream.readString(buffer);
      if (stream.getStatus() != Stream::Ok)
         return false;
      const char* name = baseName(buffer);
      if (const char* fault = textFormFault(name, i))
      {
         Con::errorf("MaterialList::read() - material name %u %s; the list is refused.", i, fault);
         return false;
      }
      push(name);
   }
   return true;
}

bool MaterialList::readText(Stream& stream, U8 firstByte)
{
   char line[MaxLineLength + 1];
   U32 length = 0;
   U8 byte = firstByte;
   for (;;)
   {
      if (byte == '\n')
      {
         if (length > 0 && line[length - 1] == '\r')
            --length;
         if (length == 0)
            return true;
         line[length] = 0;
         push(baseName(line));
         length = 0;
      }
      else if (length < MaxLineLength)
         line[length++] = char(byte);

      if (!stream.readU8(&byte))
         break;
   }
   if (stream.getStatus() != Stream::EOS)
      return false;
   if (length > 0 && line[length - 1] == '\r')
      --length;
   if (length > 0)
   {
      line[length] = 0;
      push(baseName(line));
   }
   return true;
}
