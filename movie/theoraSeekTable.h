// theoraSeekTable.h -- key positions of a Theora movie, recorded while playing and read back from a seek file for fast seeks.
#pragma once

#include "platform/types.h"

#include <vector>

class Stream;

/// One decoded frame and where it lies in the file.
struct TheoraSeekEntry
{
   S32 frame = 0;
   S32 keyFrame = 0;        ///< the key frame this frame depends on
   F32 time = 0.0f;         ///< seconds
   S32 pagePosition = 0;    ///< file position of the Ogg page read before the frame
   S32 pageNumber = 0;
   S64 granule = 0;
};

/// Entries in ascending frame order when recorded; a loaded file keeps the
/// order of its lines.
///
/// Seek file: text, one entry per line, lines end CR LF:
///
///   "%d %d %f %d %d %lld"
///    frame, key frame, time, page number, page position, granule position
///
/// (the page number comes before the page position in the file, unlike the
/// entry's field order).
class TheoraSeekTable
{
public:
   /// Replaces the entries with the lines of a seek file: reading stops at
   /// the first empty line, at the end, or at a line that does not hold all
   /// six numbers.  True when at least one entry was read.
   bool load(Stream& stream);
   /// Writes every entry as one line; false when a write failed.
   bool save(Stream& stream) const;

   /// Appends a recorded frame, only when its number is greater than the
   /// last entry's (so replays and loops add nothing twice).
   void record(const TheoraSeekEntry& entry);
   void clear() { mEntries.clear(); }

   /// The entry with the target frame (or time), else the entry before the
   /// first larger one; the first entry when the target is below all of
   /// them; null when it is above all (or the table is empty).
   const TheoraSeekEntry* findFrame(S32 frame) const;
   const TheoraSeekEntry* findTime(F64 seconds) const;
   /// The entry holding exactly this frame number, or null.
   const TheoraSeekEntry* findExactFrame(S32 frame) const;

   U32 size() const { return U32(mEntries.size()); }
   const TheoraSeekEntry& operator[](U32 index) const { return mEntries[index]; }

private:
   template <typename Key>
   const TheoraSeekEntry* find(Key key) const;

   std::vector<TheoraSeekEntry> mEntries;
};
