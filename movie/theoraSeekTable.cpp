// theoraSeekTable.cpp -- seek file lines and look-ups of a Theora movie's key positions.
#include "movie/theoraSeekTable.h"

#include "core/stream.h"

#include <cstdio>

// Moves key positions between memory and a text seek file, and answers look-ups by frame or by
// time. load and save share one line layout, so their format strings must change together. Both
// kinds of look-up run through the template find, which reads the matching field through keyOf.
bool TheoraSeekTable::load(Stream& stream)
{
   mEntries.clear();
   char line[256];
   for (;;)
   {
      if (stream.getStatus() != Stream::Ok)
         break;
      // Cleared first, so a readLine that stores nothing counts as an empty line and ends the
      // loop.
      line[0] = '\0';
      stream.readLine(line, sizeof(line));
      if (!line[0])
         break;
      TheoraSeekEntry entry;
      long long granule = 0;
      if (std::sscanf(line, "%d %d %f %d %d %lld", &entry.frame, &entry.keyFrame, &entry.time, &entry.pageNumber,
                      &entry.pagePosition, &granule) != 6)
         break;
      entry.granule = S64(granule);
      mEntries.push_back(entry);
   }
   return !mEntries.empty();
}

bool TheoraSeekTable::save(Stream& stream) const
{
   for (const TheoraSeekEntry& entry : mEntries)
   {
      char line[256];
      std::snprintf(line, sizeof(line), "%d %d %f %d %d %lld", entry.frame, entry.keyFrame, F64(entry.time),
                    entry.pageNumber, entry.pagePosition, (long long)entry.granule);
      if (!stream.writeLine(line))
         return false;
   }
   return true;
}

void TheoraSeekTable::record(const TheoraSeekEntry& entry)
{
   if (mEntries.empty() || entry.frame > mEntries.back().frame)
      mEntries.push_back(entry);
}

namespace
{
   // The unnamed second parameter only picks the overload by the key's type.
   S32 keyOf(const TheoraSeekEntry& entry, S32) { return entry.frame; }
   F64 keyOf(const TheoraSeekEntry& entry, F64) { return F64(entry.time); }
}

// Stops at the first entry at or above the key, so it relies on ascending order. With frames 0, 10
// and 20, key 15 gives 10, key -1 gives 0 and key 25 gives null.
template <typename Key>
const TheoraSeekEntry* TheoraSeekTable::find(Key key) const
{
   for (size_t i = 0; i < mEntries.size(); i++)
   {
      const Key value = keyOf(mEntries[i], key);
      if (value == key)
         return &mEntries[i];
      if (value > key)
         return i ? &mEntries[i - 1] : &mEntries[0];
   }
   return nullptr;
}

const TheoraSeekEntry* TheoraSeekTable::findFrame(S32 frame) const
{
   return find<S32>(frame);
}

const TheoraSeekEntry* TheoraSeekTable::findTime(F64 seconds) const
{
   return find<F64>(seconds);
}

const TheoraSeekEntry* TheoraSeekTable::findExactFrame(S32 frame) const
{
   for (const TheoraSeekEntry& entry : mEntries)
      if (entry.frame == frame)
         return &entry;
   return nullptr;
}
