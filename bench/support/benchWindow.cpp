// benchWindow.cpp -- the engine's start, the window and the frame timing of the whole-frame bench programs.
#include "bench/support/benchWindow.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gl/displayStartup.h"
#include "dgl/gl/glEntryPoints.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace BenchWindow
{
   namespace
   {
      // Processor time the calling thread has used, in milliseconds: 2 s and 500000000 ns give
      // 2500.0. It stands still while the thread sleeps or waits, so the difference of two
      // readings leaves blocked time out.
      double mainThreadMs()
      {
         timespec now{};
         clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
         return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
      }
   }

   void startEngine(const char* echoVariable)
   {
      // The "C" locale makes the C library read and print numbers with a decimal point, whatever
      // the user's environment asks for.
      std::setlocale(LC_ALL, "C");
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      TextureManager::create();
      ResourceManager::create();
      Con::init();
      Sim::init();
      // Only the variable's presence counts, so a value of "0" turns the echo on too.
      if (std::getenv(echoVariable))
         Con::addConsumer(Con::stdoutConsumer);
   }

   bool openWindow(const char* title)
   {
      // The size is repeated here as text: a change of Width or Height in the header has to be
      // made in this string too.
      Con::setVariable("$pref::Video::fullScreen", "0");
      Con::setVariable("$pref::Video::windowedRes", "1024 768 32");
      Con::setVariable("$pref::Video::disableVerticalSync", "1");
      if (!DisplayStartup::startVideo(Width, Height, title))
      {
         std::fprintf(stderr, "no GL display could be opened\n");
         return false;
      }
      Video::setVerticalSync(false);
      return true;
   }

   GuiCanvas* makeCanvas(GuiControl* content)
   {
      GuiCanvas* canvas = new GuiCanvas;
      canvas->registerObject();
      canvas->setContent(content);
      // Like the LÖVE sides, every frame starts from a black screen.
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      return canvas;
   }

   void SceneFrames::frame()
   {
      // The tick is timed by the wall clock, unlike the best frame in runTimedFrames, so other
      // processes can lengthen it. The clear and the render lie outside the span.
      const auto tickStart = std::chrono::steady_clock::now();
      scene->stepFixedTick();
      const std::chrono::duration<double, std::milli> tickSpent = std::chrono::steady_clock::now() - tickStart;
      tickMs += tickSpent.count();
      // The start value of 1.0e9 gives way to the first tick. Ticks of 3.0, 2.0 and 2.5 ms leave
      // tickMs at 7.5 and tickBestMs at 2.0.
      tickBestMs = std::min(tickBestMs, tickSpent.count());
      glClear(GL_COLOR_BUFFER_BIT);
      canvas->renderFrame(false, true);
   }

   namespace
   {
      /// The timed frames alone, in a function of their own so that a profiler
      /// can be told to count inside it only (valgrind --toggle-collect).
      [[gnu::noinline]] Timing runTimedFrames(U32 frames, const std::function<void()>& frame)
      {
         const auto begin = std::chrono::steady_clock::now();
         const double mainBegin = mainThreadMs();
         double best = 0.0;
         for (U32 i = 0; i < frames; i++)
         {
            const double frameBegin = mainThreadMs();
            frame();
            const double frameSpent = mainThreadMs() - frameBegin;
            // The first frame sets the value outright, since a minimum against the initial 0.0
            // would stay 0.0.
            best = i == 0 ? frameSpent : std::min(best, frameSpent);
         }
         const double mainSpent = mainThreadMs() - mainBegin;
         const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
         // With no frames the divisor is 1, which avoids 0 / 0. For 200 frames, 3000 ms of wall
         // time and 1000 ms of processor time give means of 15 and 5 ms.
         const double count = frames ? double(frames) : 1.0;
         return {spent.count() / count, mainSpent / count, best};
      }
   }

   Timing timeFrames(U32 warmUp, U32 frames, const std::function<void()>& frame, const std::function<void()>& restart)
   {
      // Both functions must hold a callable, as calling an empty std::function throws; restart
      // runs even when warmUp is 0.
      for (U32 i = 0; i < warmUp; i++)
         frame();
      restart();
      return runTimedFrames(frames, frame);
   }

   void exit(int status)
   {
      // _Exit runs no destructors or atexit handlers and need not flush the C streams, so results
      // still buffered for a pipe or a file could be lost without this flush.
      std::fflush(stdout);
      std::_Exit(status);
   }
}
