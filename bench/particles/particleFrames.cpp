// particleFrames.cpp -- times whole frames of N live particles in a 1024 x 768 scene window.
//
//    bench_particleFrames <cells.png> <particles> [frames]
//
// One particle effect covers the view; its emitters (AREA, 1,000 particles a
// second each at most, as many as N needs) give particles of 2 s life, 8 x 8
// units, moving at 40 units a second in every direction, drawn with the
// picture's first 32 x 32 cell.  After 2.2 s of scene ticks (the particles
// reach their steady count) and ten warm-up frames, a frame is one fixed
// tick of the scene, a clear and a canvas render with its buffer swap.  It
// prints "ms <mean ms per frame> tick <mean ms of the frame's scene tick>
// live <particles alive at the end> main <mean processor ms of the main
// thread>", then "tick-best" and "main-best".
// bench/particleVsLove.sh runs it beside the same frames in LÖVE
// (bench/love-particles/main.lua).
#include "bench/support/benchWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "dgl/gl/glEntryPoints.h"
#include "gui/core/guiCanvas.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/particles/qelParticleEffect.h"
#include "scene2d/particles/qelParticleEmitter.h"
#include "scene2d/qelSceneGraph.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
   constexpr F32 Life = 2.0f;
   constexpr U32 MaxRatePerEmitter = 1000;

   void eval(const std::string& text)
   {
      Con::evaluate(text.c_str(), false, "particleFrames.cs");
   }

   int run(const char* picture, U32 count, U32 frames)
   {
      if (!BenchWindow::openWindow("particle frames"))
         return 1;
      const std::string folder = std::filesystem::path(picture).parent_path().string();
      ResourceManager::get()->addResPath(folder.c_str());
      Con::setVariable("$GUI::fontCacheDirectory", folder.c_str());
      Con::setVariable("$pref::QEL::imageMapFixedMaxTextureSize", "0");
      Con::setVariable("$pref::QEL::imageMapPreloadDefault", "1");
      const U32 emitters = (count + U32(MaxRatePerEmitter * Life) - 1) / U32(MaxRatePerEmitter * Life);
      const F32 rate = F32(count) / (Life * F32(emitters));
      eval("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };"
           "datablock qelImageMapDatablock(Cells) { imageName = \"" + std::string(picture) +
           "\"; cellWidth = 32; cellHeight = 32; filterMode = NONE; };"
           "new qelSceneGraph(Scene);"
           "new qelSceneWindow(Window) { Extent = \"1024 768\"; };"
           "Window.setSceneGraph(Scene);"
           "Window.setCurrentCameraArea(0, 0, 1024, 768);"
           "new qelParticleEffect(Fx) { scenegraph = Scene; };");
      qelSceneWindow* window = dynamic_cast<qelSceneWindow*>(Sim::findObject("Window"));
      qelSceneGraph* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
      qelParticleEffect* effect = dynamic_cast<qelParticleEffect*>(Sim::findObject("Fx"));
      if (!window || !scene || !effect)
      {
         std::fprintf(stderr, "the scene could not be made (is %s a readable PNG?)\n", picture);
         return 1;
      }
      effect->setArea(Point2F(0.0f, 0.0f), Point2F(F32(BenchWindow::Width), F32(BenchWindow::Height)));
      for (U32 i = 0; i < emitters; i++)
         eval("$em = Fx.addEmitter(); $em.setEmitterType(AREA); $em.setImageMap(Cells, 0);"
              "$em.selectGraph(quantity_base); $em.setDataKeyValue(0, " + std::to_string(rate) + ");"
              "$em.selectGraph(particlelife_base); $em.setDataKeyValue(0, " + std::to_string(Life) + ");"
              "$em.selectGraph(sizex_base); $em.setDataKeyValue(0, 8);"
              "$em.selectGraph(sizey_base); $em.setDataKeyValue(0, 8);"
              "$em.selectGraph(speed_base); $em.setDataKeyValue(0, 1);"
              "$em.selectGraph(emissionforce_base); $em.setDataKeyValue(0, 40);");
      eval("Fx.playEffect();");
      GuiCanvas* canvas = BenchWindow::makeCanvas(window);
      for (F32 t = 0.0f; t < Life * 1.1f; t += qelSceneGraph::TickSeconds)
         scene->stepFixedTick();

      BenchWindow::SceneFrames sceneFrames{scene, canvas};
      const BenchWindow::Timing timing =
         BenchWindow::timeFrames(10, frames, [&] { sceneFrames.frame(); }, [&] { sceneFrames.restart(); });
      S32 live = 0;
      for (S32 i = 0; i < effect->getEmitterCount(); i++)
         live += effect->emitterAt(U32(i))->getActiveParticleCount();
      std::printf("ms %.3f tick %.3f live %d main %.3f tick-best %.3f main-best %.3f\n", timing.ms,
                  sceneFrames.tickMs / frames, live, timing.mainMs, sceneFrames.tickBestMs, timing.mainBestMs);
      return 0;
   }
}

int main(int argc, char** argv)
{
   if (argc < 3)
   {
      std::fprintf(stderr, "usage: %s <cells.png> <particles> [frames]\n", argv[0]);
      return 2;
   }
   const U32 count = U32(std::strtoul(argv[2], nullptr, 10));
   const U32 frames = argc > 3 ? U32(std::strtoul(argv[3], nullptr, 10)) : 100u;
   BenchWindow::startEngine("PARTICLE_FRAMES_CONSOLE");
   const int status = count > 0 && frames > 0 ? run(argv[1], count, frames) : 2;
   BenchWindow::exit(status);
}
