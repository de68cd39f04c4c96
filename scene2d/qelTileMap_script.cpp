// qelTileMap_script.cpp -- script methods of tile maps: layers and tile map files.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "scene2d/qelScriptArgs.h"
#include "scene2d/tiles/qelTileLayer.h"

ConsoleMethod(qelTileMap, createTileLayer, S32, 3, 6, "(countX, countY, sizeX, sizeY) - the new layer's id or 0")
{
   // One four-word argument, two two-word arguments or four arguments.
   const char* words[4] = { nullptr, nullptr, nullptr, nullptr };
   char text[4][64];
   auto take = [&](S32 slot, const char* source, S32 index) {
      Platform::sprintf(text[slot], sizeof(text[slot]), "%s", qelGetWord(source, index));
      words[slot] = text[slot];
   };
   if (argc == 3 && qelGetWordCount(argv[2]) == 4)
      for (S32 i = 0; i < 4; i++)
         take(i, argv[2], i);
   else if (argc == 4 && qelGetWordCount(argv[2]) == 2 && qelGetWordCount(argv[3]) == 2)
      for (S32 i = 0; i < 4; i++)
         take(i, argv[2 + i / 2], i % 2);
   else if (argc == 6)
      for (S32 i = 0; i < 4; i++)
         words[i] = argv[2 + i];
   else
   {
      Con::warnf("qelTileMap::createTileLayer() - Invalid number of parameters!");
      return 0;
   }
   return object->createTileLayer(U32(Platform::atoi(words[0])), U32(Platform::atoi(words[1])),
                                  Platform::atof(words[2]), Platform::atof(words[3]));
}

ConsoleMethod(qelTileMap, addTileLayer, void, 3, 3, "(layer)")
{
   qelTileLayer* layer = nullptr;
   if (!Sim::findObject(argv[2], layer))
   {
      Con::errorf("Unable to find layer %s for qelTileMap::addTileLayer", argv[2]);
      return;
   }
   object->addTileLayer(layer);
}

ConsoleMethod(qelTileMap, removeTileLayer, void, 3, 3, "(layer)")
{
   qelTileLayer* layer = nullptr;
   if (!Sim::findObject(argv[2], layer))
   {
      Con::errorf("Unable to find layer %s for qelTileMap::removeTileLayer", argv[2]);
      return;
   }
   object->removeTileLayer(layer);
}

ConsoleMethod(qelTileMap, deleteAllLayers, void, 2, 2, "()") { object->deleteAllLayers(); }
ConsoleMethod(qelTileMap, deleteTileLayer, void, 3, 3, "(index)") { object->deleteTileLayer(Platform::atoi(argv[2])); }
ConsoleMethod(qelTileMap, deleteTileLayerId, void, 3, 3, "(id)") { object->deleteTileLayerId(Platform::atoi(argv[2])); }
ConsoleMethod(qelTileMap, getTileLayerCount, S32, 2, 2, "()") { return S32(object->getTileLayerCount()); }
ConsoleMethod(qelTileMap, getTileLayer, S32, 3, 3, "(index) - the layer's id or -1") { return object->getTileLayer(Platform::atoi(argv[2])); }
ConsoleMethod(qelTileMap, setAllLayersToParent, void, 2, 2, "()") { object->setAllLayersToParent(); }
ConsoleMethod(qelTileMap, loadTileMapDataBlock, bool, 3, 3, "(datablock)") { return object->loadTileMapDataBlock(argv[2]); }
ConsoleMethod(qelTileMap, loadTileMap, bool, 3, 3, "(file)") { return object->loadTileMap(argv[2]); }
ConsoleMethod(qelTileMap, saveTileMap, bool, 3, 3, "(file)") { return object->saveTileMap(argv[2]); }
