// resourceLateFiles.h -- where a missed resource look-up still looks on the disk: files other programs made after the walks.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

/// The resource manager knows the files its walks listed and those the
/// engine itself writes.  A file another program puts into the game's
/// folders while the engine runs is found when it is asked for: a look-up
/// that misses looks on the disk for that one path (no walk) when it lies
/// below a folder the manager walked or the preferences folder, outside the
/// excluded folder names.  One set of rules for the one manager.
class ResourceLateFiles
{
public:
   /// A folder the manager walked (normal form); late files below it count.
   void noteWalked(const char* folder);
   /// The walked folders, for setModPaths to start them again from the mods.
   std::vector<std::string>& walked() { return mWalked; }
   /// removePath's patterns: what they took stays out even while it is on
   /// the disk (the manager matches them as it matches its own paths).
   std::vector<std::string>& removed() { return mRemoved; }
   /// The size of the plain file at `normal` (normal form; `directory` is
   /// its folder) when it lies where late files count, is on the disk
   /// whatever the letter case of the request, and no folder on its way
   /// below the walked one is named in `excludedNames` (';'-separated);
   /// else -1.
   S32 look(const char* normal, const char* directory, const char* excludedNames) const;

private:
   /// The length of the walked folder (or the preferences folder) that
   /// holds directory, 0 when none does.
   size_t searchedRoot(const char* directory) const;

   std::vector<std::string> mWalked;
   std::vector<std::string> mRemoved;
};
