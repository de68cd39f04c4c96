// guiImageList.cpp -- the image list: loading, finding and releasing its textures.
#include "gui/editor/guiImageList.h"

#include "core/stringTable.h"

#include <strings.h>

// Holds a list of loaded textures, each under the id that insert handed out. The lookups walk the
// list from the front, and remove and clear release a texture before dropping its entry.
IMPLEMENT_CONOBJECT(GuiImageList);

GuiImageList::~GuiImageList()
{
   clear();
}

S32 GuiImageList::insert(const char* fileName)
{
   StringTableEntry name = StringTable::insert(fileName ? fileName : "");
   if (!*name)
      return -1;
   // The file is loaded before an id is drawn, so a failed load uses none up. Inserting a name
   // twice makes two entries.
   TextureHandle texture(name, BitmapTexture, false);
   if (!texture)
      return -1;
   mEntries.push_back({name, texture, ++mLastId});
   return mLastId;
}

bool GuiImageList::remove(S32 id)
{
   for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
      if (it->id == id)
      {
         it->texture.release();
         mEntries.erase(it);
         return true;
      }
   return false;
}

void GuiImageList::clear()
{
   while (!mEntries.empty())
   {
      mEntries.front().texture.release();
      mEntries.erase(mEntries.begin());
   }
   // Ids restart, so one kept from before may later name a different image.
   mLastId = 0;
}

S32 GuiImageList::getIndex(const char* fileName) const
{
   for (const Entry& entry : mEntries)
      if (fileName && strcasecmp(entry.fileName, fileName) == 0)
         return entry.id;
   return -1;
}

const char* GuiImageList::getImage(S32 id) const
{
   for (const Entry& entry : mEntries)
      if (entry.id == id)
         return entry.fileName;
   return "";
}

TextureHandle GuiImageList::getTexture(S32 id) const
{
   for (const Entry& entry : mEntries)
      if (entry.id == id)
         return entry.texture;
   return TextureHandle();
}
