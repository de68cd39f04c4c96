// tsShapeIfl.cpp -- image-file lists (".ifl"): the frames of an animated material, each a texture with a duration.
#include "shapes3d/tsShape.h"

#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "shapes3d/tsMaterialList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   constexpr U32 MaxPathLength = 255;
   constexpr U32 MaxLineLength = 511;

   /// One line of a list: "texture[.ext] [duration]"; false for an empty line.
   bool parseIflLine(char* line, std::string& texture, S32& duration)
   {
      // Turning tabs into spaces first leaves a single separator to test for below; the caller's
      // buffer is changed in place.
      for (char* c = line; *c; ++c)
         if (*c == '\t')
            *c = ' ';
      char* walk = line;
      while (*walk == ' ')
         ++walk;
      if (!*walk)
         return false;
      char* nameEnd = walk;
      while (*nameEnd && *nameEnd != ' ')
         ++nameEnd;
      texture.assign(walk, nameEnd);
      // Cuts at the first dot, not the last: "wall.01.png" becomes "wall".
      const size_t dot = texture.find('.');
      if (dot != std::string::npos)
         texture.resize(dot);
      // atoi skips the blanks before the number and gives 0 when there is none, so a missing, zero
      // or negative duration counts as 1.
      duration = std::atoi(nameEnd);
      if (duration <= 0)
         duration = 1;
      return true;
   }
}

void TSShape::readIflMaterials(const char* path)
{
   // Without a material list the flag stays clear, so a later call can still do the work.
   if ((flags & IflInit) || !materialList)
      return;
   ResourceManager* manager = ResourceManager::get();
   for (IflMaterial& ifl : iflMaterials)
   {
      // New frames go to the end of both tables, so the sizes before reading are where this list's
      // run begins.
      ifl.firstFrame = S32(materialList->size());
      ifl.firstFrameOffTimeIndex = S32(iflFrameOffTimes.size());
      ifl.numFrames = 0;

      std::string listName = getName(ifl.nameIndex);
      for (char& c : listName)
         if (c == '\\')
            c = '/';
      // getName accepts an index outside the table, but writing the slash form back does not,
      // hence the range test.
      if (ifl.nameIndex >= 0 && U32(ifl.nameIndex) < names.size())
         names[U32(ifl.nameIndex)] = StringTable::isCreated() ? StringTable::insert(listName.c_str())
                                                              : names[U32(ifl.nameIndex)];
      std::string file = path && *path ? std::string(path) + "/" + listName : listName;

      // A list that cannot be read shows the slot's own texture.
      Stream* stream = nullptr;
      if (file.size() <= MaxPathLength && manager)
         stream = manager->openStreamByName(file.c_str());
      if (!stream || stream->getStatus() != Stream::Ok)
      {
         if (stream)
            manager->closeStream(stream);
         // numFrames stays 0 here. A path longer than MaxPathLength ends up here too, as it is not
         // opened.
         ifl.firstFrame = ifl.materialSlot;
         continue;
      }

      S32 total = 0;
      for (;;)
      {
         char line[MaxLineLength + 1];
         stream->readLine(line, sizeof(line));
         // The status is kept until the line has been parsed, because the last line may arrive
         // together with the end of the stream.
         const bool last = stream->getStatus() != Stream::Ok;
         std::string texture;
         S32 duration = 0;
         if (parseIflLine(line, texture, duration))
         {
            materialList->push(texture.c_str(), TSMaterialList::IflFrame);
            total += duration;
            // Stores the running end time in seconds, at 30 units a second: durations 3 and 6 give
            // 0.1 and 0.3.
            iflFrameOffTimes.pushBack(F32(total) / 30.0f);
            ++ifl.numFrames;
         }
         if (last)
            break;
      }
      manager->closeStream(stream);
   }
   // Has to follow the loop, since the frames just pushed add materials to the list it looks at.
   findTranslucentObjects();
   flags |= IflInit;
}
