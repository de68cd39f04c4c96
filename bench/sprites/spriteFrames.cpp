// spriteFrames.cpp -- times whole frames of N animated sprites in a 1024 x 768 scene window.
//
//    bench_spriteFrames <cells.png> <sprites> [outside] [frames]
//
// The picture is a strip of 32 x 32 cells; every sprite plays the walk over
// all of them (0.4 s a cycle) from its own start frame, at a seeded place in
// the view.  With "outside" = 1 every second sprite stands to the right of
// the view, where the scene container leaves it out.  One frame is a fixed
// tick of the scene (the animations advance), a clear and a canvas render with its
// buffer swap (vertical sync off, the render waits for GL to finish).  After
// a warm-up it prints "ms <mean ms per frame> draws <draw calls per frame>
// tick <mean ms of the frame's scene tick> main <mean processor ms per frame
// of the main thread>" (the serial part: llvmpipe's threads not counted),
// then "tick-best" and "main-best": the least of one frame, which a loaded
// machine disturbs less.
// With SPRITE_FRAMES_CONSOLE set, the engine's console lines go to standard
// output, with the count of sprites drawn in the first frame.
// bench/spriteVsLove.sh runs it beside the same frames in LÖVE.
#include "bench/support/benchWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"
#include "gui/core/guiCanvas.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "platform/platformWindow.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/sprites/qelAnimatedSprite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
   constexpr S32 ViewWidth = BenchWindow::Width;
   constexpr S32 ViewHeight = BenchWindow::Height;
   constexpr F32 SpriteSize = 32.0f;
   constexpr U32 CellCount = 8;

   void eval(const std::string& text)
   {
      Con::evaluate(text.c_str(), false, "spriteFrames.cs");
   }

   int run(const char* picture, U32 count, bool outside, U32 frames)
   {
      if (!BenchWindow::openWindow("sprite frames"))
         return 1;
      // The picture's folder takes the font cache too.
      const std::string folder = std::filesystem::path(picture).parent_path().string();
      ResourceManager::get()->addResPath(folder.c_str());
      Con::setVariable("$GUI::fontCacheDirectory", folder.c_str());
      Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
      Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
      std::string frameList;
      for (U32 i = 0; i < CellCount; i++)
         frameList += (i ? " " : "") + std::to_string(i);
      eval("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
           "datablock qelImageMapDatablock(Cells) { imageName = \"" + std::string(picture) +
           "\"; cellWidth = 32; cellHeight = 32; filterMode = NONE; };"
           "datablock qelAnimationDatablock(Walk) { imageMap = Cells; animationFrames = \"" + frameList +
           "\"; animationTime = 0.4; };"
           "new qelSceneGraph(Scene);"
           "new qelSceneWindow(Window) { Extent = \"1024 768\"; };"
           "Window.setSceneGraph(Scene);"
           "Window.setCurrentCameraArea(0, 0, 1024, 768);");
      qelSceneWindow* window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
      qelSceneGraph* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
      if (!window || !scene)
      {
         std::fprintf(stderr, "the scene could not be made (is %s a readable PNG?)\n", picture);
         return 1;
      }
      GuiCanvas* canvas = BenchWindow::makeCanvas(window);

      BenchWindow::Seeded seeded;   // the same places as bench/love/main.lua
      for (U32 i = 0; i < count; i++)
      {
         F32 x = F32(seeded.next() % U32(ViewWidth - SpriteSize));
         const F32 y = F32(seeded.next() % U32(ViewHeight - SpriteSize));
         const S32 start = S32(seeded.next() % CellCount);
         if (outside && i % 2 == 1)
            x += 2.0f * ViewWidth;
         qelAnimatedSprite* sprite = new qelAnimatedSprite;
         sprite->registerObject();
         scene->addToScene(sprite);
         sprite->setArea(Point2F(x, y), Point2F(x + SpriteSize, y + SpriteSize));
         if (!sprite->playAnimation("Walk", false, start, false, false, false))
         {
            std::fprintf(stderr, "the animation could not start\n");
            return 1;
         }
      }

      // The scene window itself draws no background: every frame clears first.
      BenchWindow::SceneFrames sceneFrames{scene, canvas};
      auto frame = [&] { sceneFrames.frame(); };
      if (std::getenv("SPRITE_FRAMES_CONSOLE"))
      {
         // One frame, to show that the window and every sprite in view are drawn.
         frame();
         S32 w = 0, h = 0;
         Platform::windowExtent(w, h);
         std::printf("window %d %d, scene window %d %d, rendered %u of %u\n", w, h, window->getExtent().x,
                     window->getExtent().y, scene->getRenderStats().actualRenders,
                     scene->getRenderStats().potentialRenders);
      }
      const BenchWindow::Timing timing = BenchWindow::timeFrames(10, frames, frame, [&] {
         dglResetBatchDraws();
         sceneFrames.restart();
      });
      std::printf("ms %.3f draws %.1f tick %.3f main %.3f tick-best %.3f main-best %.3f\n", timing.ms,
                  double(dglGetBatchStats().draws) / frames, sceneFrames.tickMs / frames, timing.mainMs,
                  sceneFrames.tickBestMs, timing.mainBestMs);
      return 0;
   }
}

int main(int argc, char** argv)
{
   if (argc < 3)
   {
      std::fprintf(stderr, "usage: %s <cells.png> <sprites> [outside 0|1] [frames]\n", argv[0]);
      return 2;
   }
   BenchWindow::startEngine("SPRITE_FRAMES_CONSOLE");   // with it, what the engine says while the scene is made
   BenchWindow::exit(run(argv[1], U32(std::atoi(argv[2])), argc > 3 && std::atoi(argv[3]) != 0,
                         argc > 4 ? U32(std::atoi(argv[4])) : 100));
}
