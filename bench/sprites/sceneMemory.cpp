// sceneMemory.cpp -- heap bytes per scene item: animated sprites, static sprites without a picture, static tiles.
//
//    bench_sceneMemory [count] [picture.png]
//
// Headless (no window).  For each kind it adds `count` items (default 50,000)
// to a scene and prints the heap bytes in use after minus before, divided by
// the count (glibc's mallinfo2: what the objects asked for, with the heap's
// own per-block overhead).  The kinds are those of bench/spriteVsLove.sh:
//  - "sprite": a qelAnimatedSprite at a seeded place, 32 x 32, playing an
//    eight-frame walk over one image map of 32 x 32 cells from its own start frame;
//  - "static sprite": a qelStaticSprite with no image map;
//  - "static tile": one cell of a tile layer of the scene's tile map showing
//    one frame of the image map (the layer and the map are counted once, in
//    the figure for all `count` cells).
// The picture defaults to the test pictures' 8-cell grid (16 x 16 cells are
// cut as 32 x 32 by default here, which changes no byte count).
#include "bench/support/benchWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "scene2d/imageMap/qelImageMapDatablock.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelTileMap.h"
#include "scene2d/sprites/qelAnimatedSprite.h"
#include "scene2d/sprites/qelStaticSprite.h"
#include "scene2d/tiles/qelTileLayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <string>

namespace
{
   constexpr F32 SpriteSize = 32.0f;
   constexpr U32 CellCount = 8;

   size_t heapInUse()
   {
      return mallinfo2().uordblks;
   }

   S32 textureLimit()
   {
      return 2048;
   }

   void eval(const std::string& text)
   {
      Con::evaluate(text.c_str(), false, "sceneMemory.cs");
   }

   /// Heap bytes per item that `add` leaves behind, printed with the name.
   void measure(const char* name, U32 count, const std::function<void()>& add)
   {
      malloc_trim(0);
      const size_t before = heapInUse();
      add();
      const size_t after = heapInUse();
      std::printf("%-14s %8u items %12.0f bytes %9.1f bytes each\n", name, count, double(after - before),
                  double(after - before) / count);
      std::fflush(stdout);
   }
}

int main(int argc, char** argv)
{
   const U32 count = argc > 1 ? U32(std::strtoul(argv[1], nullptr, 10)) : 50000u;
   const std::string picture = argc > 2 ? argv[2] : OMBRASTEL_SOURCE_DIR "/tests/scene2d/data/imageMap/grid.png";
   if (count == 0 || !std::filesystem::exists(picture))
   {
      std::fprintf(stderr, "usage: %s [count > 0] [picture.png]\n", argv[0]);
      return 2;
   }
   BenchWindow::startEngine("SCENE_MEMORY_CONSOLE");
   ResourceManager::get()->addResPath(std::filesystem::path(picture).parent_path().c_str());
   qelImageMapDatablock::setMaxTextureSizeQuery(&textureLimit);
   Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
   Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
   std::string frameList;
   for (U32 i = 0; i < CellCount; i++)
      frameList += (i ? " " : "") + std::to_string(i);
   eval("datablock qelImageMapDatablock(Cells) { imageName = \"" + picture +
        "\"; cellWidth = 16; cellHeight = 16; cellCountY = 2; filterMode = NONE; };"
        "datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"" + frameList +
        "\"; animationTime = 0.4; };"
        "new qelSceneGraph(Scene);");
   qelSceneGraph* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   if (!scene)
   {
      std::fprintf(stderr, "the scene could not be made\n");
      return 1;
   }
   // One of each first, so that what the first item of a kind makes once
   // (string table entries, name tables) is not counted.
   auto addSprite = [&](BenchWindow::Seeded& seeded) {
      const F32 x = F32(seeded.next() % 992u), y = F32(seeded.next() % 736u);
      const S32 start = S32(seeded.next() % CellCount);
      qelAnimatedSprite* sprite = new qelAnimatedSprite;
      sprite->registerObject();
      scene->addToScene(sprite);
      sprite->setArea(Point2F(x, y), Point2F(x + SpriteSize, y + SpriteSize));
      if (!sprite->playAnimation("Walk", false, start, false, false, false))
      {
         std::fprintf(stderr, "the animation could not start\n");
         std::exit(1);
      }
   };
   auto addStatic = [&](BenchWindow::Seeded& seeded) {
      const F32 x = F32(seeded.next() % 992u), y = F32(seeded.next() % 736u);
      qelStaticSprite* sprite = new qelStaticSprite;
      sprite->registerObject();
      scene->addToScene(sprite);
      sprite->setArea(Point2F(x, y), Point2F(x + SpriteSize, y + SpriteSize));
   };
   BenchWindow::Seeded seeded;
   addSprite(seeded);
   addStatic(seeded);
   scene->stepFixedTick();

   measure("sprite", count, [&] {
      for (U32 i = 0; i < count; i++)
         addSprite(seeded);
      scene->stepFixedTick();
   });
   measure("static sprite", count, [&] {
      for (U32 i = 0; i < count; i++)
         addStatic(seeded);
      scene->stepFixedTick();
   });

   qelTileMap* tileMap = dynamic_cast<qelTileMap*>(scene->getGlobalTileMap());
   if (!tileMap)
   {
      std::fprintf(stderr, "the scene has no tile map\n");
      return 1;
   }
   const U32 columns = 250, rows = (count + columns - 1) / columns;
   measure("static tile", count, [&] {
      const std::string id = Con::evaluate(("return Scene.getGlobalTileMap().createTileLayer(" +
                                            std::to_string(columns) + ", " + std::to_string(rows) + ", 16, 16);")
                                              .c_str(),
                                           false, "sceneMemory.cs");
      qelTileLayer* layer = dynamic_cast<qelTileLayer*>(Sim::findObject(id.c_str()));
      if (!layer)
      {
         std::fprintf(stderr, "the tile layer could not be made\n");
         std::exit(1);
      }
      for (U32 i = 0; i < count; i++)
         if (!layer->setStaticTile(i % columns, i / columns, "Cells", i % CellCount))
         {
            std::fprintf(stderr, "a static tile could not be set\n");
            std::exit(1);
         }
   });
   BenchWindow::exit(0);
}
