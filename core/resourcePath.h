// resourcePath.h -- path texts of the resource tree: normal form, splitting, archive entry names, folder containment.
#pragma once

#include "platform/types.h"

/// Paths of the resource tree are absolute, '/'-separated and in normal
/// form: no "." or ".." components, no empty components, no trailing '/'
/// (the root itself is "/").  Every key of the resource manager and every
/// path the write rule judges is first brought into this form, so that
/// "a/./b", "a//b" and "a/x/../b" name one file, and "<folder>/../x" is seen
/// for what it is.
namespace ResourcePath
{
   /// Size of the path buffers of the resource tree (1023 characters + NUL).
   constexpr U32 MaxPath = 1024;

   /// The normal form of path in buffer: '\' read as '/'; a relative path is
   /// taken below base (the working folder when null; base must be absolute);
   /// "." and empty components vanish and ".." removes the component before
   /// it, never going above "/".  Null reads as "".  False, with an empty
   /// buffer, when the result does not fit size - 1 characters.
   bool normalize(const char* path, char* buffer, U32 size, const char* base = nullptr);

   /// Splits a normal-form path at its last '/': the folder (the text before
   /// it, or "/" for a file at the root) goes to directory, the rest to name.
   /// Both buffers hold size bytes.  False when there is no '/', the name is
   /// empty or a part does not fit.
   bool split(const char* path, char* directory, char* name, U32 size);

   /// Joins folder and name with one '/' (none added after a folder ending in
   /// '/').  False, with an empty buffer, when it does not fit.
   bool join(const char* folder, const char* name, char* buffer, U32 size);

   /// Whether path lies inside folder or is folder itself: path begins with
   /// folder (compared exactly) and the next character ends the text or is
   /// '/'.  Both in normal form; folder "/" contains every absolute path.
   bool isInside(const char* path, const char* folder);

   enum class EntryJoin
   {
      Joined,   ///< buffer holds the entry's path in the resource tree
      Unsafe,   ///< the name is absolute or has a ".." component
      Empty,    ///< nothing is left of the name (a folder record)
      TooLong,  ///< the result does not fit
   };

   /// The resource path of an archive entry: the archive's folder, the
   /// archive's name without its extension, then the entry's name ('\' read
   /// as '/', "." and empty components dropped).  So "game/data.zip" holding
   /// "images/a.png" gives "game/data/images/a.png".  A name that could
   /// leave the archive's folder -- absolute, or with a ".." component -- is
   /// refused.  The buffer is empty unless the result is Joined.
   EntryJoin joinArchiveEntry(const char* archiveDirectory, const char* archiveName, const char* entryName,
                              char* buffer, U32 size);
} // namespace ResourcePath
