// platformPaths.h -- folders, paths, file tests and directory walks of the platform layer.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// Finds the on-disk spelling of a path whose letter case may differ from
   /// the disk's: the file system is case-sensitive, the engine is not.  "\" is
   /// taken for "/".  Each component that does not exist as written is matched
   /// ignoring ASCII case against its folder's entries (an exact match wins;
   /// among several spellings the first in byte order).  Components after the
   /// first one that matches nothing are kept as written, so a new file keeps
   /// the spelling it was asked for inside an existing folder of another case.
   /// Writes at most size - 1 characters and a NUL; true when the result names
   /// an existing entry.
   bool resolveOnDiskPath(const char* path, char* buffer, U32 size);
} // namespace Platform
