// scriptPaths.h -- file names as scripts write them: short forms for saving, the mod folder and the folder of a script path.
//
// Expanding "./" and "~/" is Con::resolveScriptPath (console.h).
#pragma once

#include "platform/types.h"

namespace Con
{
   /// The short form of a file name for saving with objects: a name below the
   /// working folder or, failing that, the script root (prefix compared
   /// ignoring case) becomes relative to it; any other name is copied, cut to
   /// the buffer.  Always true.
   bool collapseScriptPath(char* buffer, U32 bufferSize, const char* name);

   /// The first folder of a path below the game root, interned.  An absolute
   /// path (leading '/' or ':' as second character) must begin with the
   /// script root (ignoring case), which is removed with its '/'.  Null when
   /// the path is empty, lies outside the root or has no further '/'.
   StringTableEntry modFolderOf(const char* path);

   /// The part before the last '/', interned case-sensitively; null without '/'.
   StringTableEntry folderOf(const char* path);
}
