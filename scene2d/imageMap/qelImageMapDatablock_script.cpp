// qelImageMapDatablock_script.cpp -- script methods of image maps and the recompile of every map.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"

namespace
{
   // Formats two integers as the space-separated pair that scripts read as a size, so 64 and 32
   // give "64 32". The text goes into a console return buffer because a local array would be gone
   // once the method returns. 32 bytes always suffice: two S32 values take at most 11 characters
   // each, plus the space and the terminator, 24 in all.
   const char* pairResult(S32 a, S32 b)
   {
      char* buffer = Con::allocReturnBuffer(32);
      Platform::sprintf(buffer, 32, "%d %d", a, b);
      return buffer;
   }

   /// The frame record of argv[2], or null after the range warning.
   const qelImageMapFrame* frameArg(qelImageMapDatablock* map, const char* text)
   {
      const S32 frame = Platform::atoi(text);
      // Stricter than the map's own frame getters, which read the last frame for a number out of
      // range. A map without frames rejects every number, and the warning then gives the range as
      // 0 to -1.
      if (frame < 0 || frame >= S32(map->getFrames().size()))
      {
         Con::warnf("qelImageMapDatablock::getImageMapFrameSize() - Invalid Frame; Allowed range is 0 to %d",
                    S32(map->getFrames().size()) - 1);
         return nullptr;
      }
      // Points into the map's own frame list, so use it at once and don't keep it across a compile
      // or clear.
      return &map->getFrames()[U32(frame)];
   }

   // Same contract as frameArg, for pages; method only fills in the name shown in the warning.
   const qelImageMapTexturePage* pageArg(qelImageMapDatablock* map, const char* text, const char* method)
   {
      const S32 page = Platform::atoi(text);
      if (page < 0 || page >= S32(map->getPages().size()))
      {
         Con::warnf("qelImageMapDatablock::%s() - Invalid Texture Page; Allowed range is 0 to %d", method,
                    S32(map->getPages().size()) - 1);
         return nullptr;
      }
      return &map->getPages()[U32(page)];
   }
}

ConsoleMethod(qelImageMapDatablock, compile, bool, 2, 2, "() - compiles the map again; true on success")
{
   return object->compileAndReport();
}

ConsoleMethod(qelImageMapDatablock, setFilterMode, void, 3, 3, "(NONE|SMOOTH)")
{
   const S32 mode = qelImageMapDatablock::getFilterModeFromName(argv[2]);
   // An unknown label returns before setFilter, so the map keeps its current filter.
   if (mode < 0)
   {
      Con::warnf("qelImageMapDatablock::setFilterMode() - Invalid Filter Mode Specified! (%s)", argv[2]);
      qelImageMapDatablock::warnInvalidFilterMode(argv[2]);
      return;
   }
   object->setFilter(mode);
}

ConsoleMethod(qelImageMapDatablock, getFilterMode, const char*, 2, 2, "()")
{
   return qelImageMapDatablock::getFilterModeName(object->getFilterMode());
}

ConsoleMethod(qelImageMapDatablock, getImageMapMode, const char*, 2, 2, "()")
{
   return qelImageMapDatablock::getImageModeName(object->getImageMode());
}

ConsoleMethod(qelImageMapDatablock, getSrcBitmapName, const char*, 2, 2, "()")
{
   return object->getImageName() ? object->getImageName() : "";
}

ConsoleMethod(qelImageMapDatablock, getSrcBitmapSize, const char*, 2, 2, "() - \"width height\"")
{
   return pairResult(object->getSourceWidth(), object->getSourceHeight());
}

ConsoleMethod(qelImageMapDatablock, getFrameCount, S32, 2, 2, "()")
{
   return object->getFrameCount();
}

ConsoleMethod(qelImageMapDatablock, getFrameSize, const char*, 3, 3, "(frame) - \"width height\"")
{
   const qelImageMapFrame* frame = frameArg(object, argv[2]);
   // The size is that of the frame in the source image, without any filter border. A rejected
   // frame gives an empty string.
   return frame ? pairResult(frame->pageWidth, frame->pageHeight) : "";
}

ConsoleMethod(qelImageMapDatablock, getFrameTexturePage, S32, 3, 3, "(frame)")
{
   const qelImageMapFrame* frame = frameArg(object, argv[2]);
   // 0 is also a real page number, so only the warning tells a rejected frame from one on the
   // first page.
   return frame ? frame->page : 0;
}

ConsoleMethod(qelImageMapDatablock, getTexturePageCount, S32, 2, 2, "()")
{
   return S32(object->getPages().size());
}

ConsoleMethod(qelImageMapDatablock, getTexturePageSize, const char*, 3, 3, "(page) - \"width height\"")
{
   const qelImageMapTexturePage* page = pageArg(object, argv[2], "getImageMapTextureSize");
   return page ? pairResult(page->width, page->height) : "";
}

ConsoleMethod(qelImageMapDatablock, getTexturePageFrameCount, S32, 3, 3, "(page)")
{
   const qelImageMapTexturePage* page = pageArg(object, argv[2], "getTexturePageFrameCount");
   return page ? page->frameCount : 0;
}

ConsoleFunction(recompileAllImageMaps, void, 1, 1, "() - compiles every image map again, in set order")
{
   // Collected first: a compile's callbacks may change the set.
   SimSet* set = qelBaseDatablock::getDatablockSet();
   // Ids are kept rather than pointers, so a map deleted by an earlier map's callback is looked up
   // as null and skipped.
   Vector<SimObjectId> maps;
   for (U32 i = 0; i < set->size(); ++i)
      if (dynamic_cast<qelImageMapDatablock*>(set->objectAt(S32(i))))
         maps.pushBack(set->objectAt(S32(i))->getId());
   // The result of each compile is ignored, so one failing map does not stop the rest. Maps added
   // during this loop are not visited.
   for (U32 i = 0; i < maps.size(); ++i)
      if (qelImageMapDatablock* map = dynamic_cast<qelImageMapDatablock*>(Sim::findObjectById(maps[i])))
         map->compileAndReport();
}
