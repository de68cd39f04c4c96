// guiImageList.h -- a script object that keeps image files loaded as textures under numeric ids.
#pragma once

#include "console/objects/simObject.h"
#include "dgl/textureManager.h"

#include <vector>

/// Ids start at 1 after creation or `clear` and are never reused until
/// then; each entry holds its texture loaded while it is in the list.
class GuiImageList : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(GuiImageList);
   GuiImageList() {}
   ~GuiImageList() override;

   /// The new entry's id; -1 for an empty name or a file that does not load.
   S32 insert(const char* fileName);
   /// False when no entry has the id.
   bool remove(S32 id);
   void clear();
   /// The id of the first entry named so (ignoring case); -1 when none.
   S32 getIndex(const char* fileName) const;
   /// "" when no entry has the id.
   const char* getImage(S32 id) const;
   U32 count() const { return U32(mEntries.size()); }
   TextureHandle getTexture(S32 id) const;

private:
   struct Entry
   {
      StringTableEntry fileName;
      TextureHandle texture;
      S32 id;
   };
   std::vector<Entry> mEntries;
   S32 mLastId = 0;
};
