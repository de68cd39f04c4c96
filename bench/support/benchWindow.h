// benchWindow.h -- what the whole-frame bench programs share: the engine's start, a 1024 x 768 window and timed frames.
#pragma once

#include "platform/types.h"

#include <functional>

class GuiCanvas;
class GuiControl;
class qelSceneGraph;

namespace BenchWindow
{
   constexpr S32 Width = 1024;
   constexpr S32 Height = 768;

   /// Starts what the frames need (string table, textures, resources, console,
   /// objects).  With the environment variable `echoVariable` set, the
   /// console's lines go to standard output.
   void startEngine(const char* echoVariable);
   /// Opens the window with vertical sync off; false, after a message on
   /// standard error, when no GL display can be opened.
   bool openWindow(const char* title);
   /// A registered canvas showing `content`, clearing to black.
   GuiCanvas* makeCanvas(GuiControl* content);

   struct Timing
   {
      double ms;      ///< mean wall-clock ms per frame
      double mainMs;  ///< mean processor ms per frame of the main thread (GL's own threads not counted)
      double mainBestMs;  ///< the least of those of one frame: less disturbed by other processes
   };
   /// Runs `warmUp` frames, then `restart` (to zero what the caller counts),
   /// then times `frames` frames.
   Timing timeFrames(U32 warmUp, U32 frames, const std::function<void()>& frame, const std::function<void()>& restart);

   /// A frame of a scene window: one fixed tick of the scene (timed), a clear
   /// and a canvas render with its buffer swap.
   struct SceneFrames
   {
      qelSceneGraph* scene;
      GuiCanvas* canvas;
      double tickMs = 0.0;         ///< the scene ticks' ms since the last restart
      double tickBestMs = 1.0e9;   ///< the least of one tick since then
      void frame();
      void restart()
      {
         tickMs = 0.0;
         tickBestMs = 1.0e9;
      }
   };

   /// The engine's seeded sequence, shared with the LÖVE sides: x = x * 1103515245 + 12345 (mod 2^31).
   struct Seeded
   {
      U32 state = 1;
      U32 next()
      {
         state = (state * 1103515245u + 12345u) & 0x7fffffffu;
         return state;
      }
   };

   /// Ends the process at once with `status`: the operating system takes the
   /// window, the objects and the GL context.
   [[noreturn]] void exit(int status);
}
