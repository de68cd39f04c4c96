// guiFrames.cpp -- times whole canvas frames of N text controls or N bordered controls in a 1024 x 768 window.
//
//    bench_guiFrames <folder> <texts|rects> <controls> [frames]
//
// "texts": N GuiTextCtrls on a grid of 51 x 15 cells (20 columns), each
// showing "Text <i>" in DejaVu Sans 11, white.  "rects": N GuiControls on a
// grid of 25 x 30 cells (40 columns), each 24 x 29, filled and outlined by
// its profile (border 1).  The folder takes the font cache.  One frame is a
// clear and a canvas render with its buffer swap (vertical sync off, the
// render waits for GL to finish).  After a warm-up it prints
// "ms <mean ms per frame> draws <GL draw calls per frame> main <mean
// processor ms per frame of the main thread>".
// bench/guiVsLove.sh runs it beside the same frames in LÖVE.
#include "bench/support/benchWindow.h"
#include "console/console.h"
#include "console/objects/simManager.h"
#include "dgl/gl/glEntryPoints.h"
#include "gui/core/guiCanvas.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   // Every way the engine draws, counted by wrapping the called pointers.
   U32 gDraws = 0;
   decltype(GLEntry::called_glDrawArrays) gDrawArrays = nullptr;
   decltype(GLEntry::called_glBegin) gBegin = nullptr;
   decltype(GLEntry::called_glRecti) gRecti = nullptr;
   void countDrawArrays(GLenum mode, GLint first, GLsizei count) { ++gDraws; gDrawArrays(mode, first, count); }
   void countBegin(GLenum mode) { ++gDraws; gBegin(mode); }
   void countRecti(GLint x1, GLint y1, GLint x2, GLint y2) { ++gDraws; gRecti(x1, y1, x2, y2); }

   void eval(const std::string& text)
   {
      Con::evaluate(text.c_str(), false, "guiFrames.cs");
   }

   int run(const char* folder, bool texts, U32 count, U32 frames)
   {
      if (!BenchWindow::openWindow("gui frames"))
         return 1;
      Con::setVariable("$GUI::fontCacheDirectory", folder);
      eval("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 11; };"
           "new GuiControlProfile(BenchText) { fontType = \"DejaVu Sans\"; fontSize = 11; "
           "   fontColor = \"255 255 255\"; };"
           "new GuiControlProfile(BenchRect) { opaque = 1; fillColor = \"40 80 160\"; border = 1; "
           "   borderColor = \"255 255 255\"; };"
           "new GuiControl(Root) { profile = GuiDefaultProfile; extent = \"1024 768\"; };");
      GuiControl* root = dynamic_cast<GuiControl*>(Sim::findObject("Root"));
      if (!root)
      {
         std::fprintf(stderr, "the root control could not be made\n");
         return 1;
      }
      std::string make;
      for (U32 i = 0; i < count; i++)
      {
         char line[256];
         if (texts)
            std::snprintf(line, sizeof(line),
                          "Root.add(new GuiTextCtrl() { profile = BenchText; position = \"%u %u\"; "
                          "extent = \"51 15\"; text = \"Text %u\"; });",
                          (i % 20) * 51, (i / 20) % 51 * 15, i);
         else
            std::snprintf(line, sizeof(line),
                          "Root.add(new GuiControl() { profile = BenchRect; position = \"%u %u\"; "
                          "extent = \"24 29\"; });",
                          (i % 40) * 25, (i / 40) % 25 * 30);
         make += line;
      }
      eval(make);
      GuiCanvas* canvas = BenchWindow::makeCanvas(root);

      gDrawArrays = GLEntry::called_glDrawArrays;
      gBegin = GLEntry::called_glBegin;
      gRecti = GLEntry::called_glRecti;
      GLEntry::called_glDrawArrays = countDrawArrays;
      GLEntry::called_glBegin = countBegin;
      GLEntry::called_glRecti = countRecti;

      auto frame = [&] {
         glClear(GL_COLOR_BUFFER_BIT);
         canvas->renderFrame(false, true);
      };
      const BenchWindow::Timing timing = BenchWindow::timeFrames(10, frames, frame, [] { gDraws = 0; });
      std::printf("ms %.3f draws %.1f main %.3f\n", timing.ms, double(gDraws) / frames, timing.mainMs);
      return 0;
   }
}

int main(int argc, char** argv)
{
   if (argc < 4 || (std::strcmp(argv[2], "texts") != 0 && std::strcmp(argv[2], "rects") != 0))
   {
      std::fprintf(stderr, "usage: %s <folder> <texts|rects> <controls> [frames]\n", argv[0]);
      return 2;
   }
   BenchWindow::startEngine("GUI_FRAMES_CONSOLE");
   BenchWindow::exit(run(argv[1], std::strcmp(argv[2], "texts") == 0, U32(std::atoi(argv[3])),
                         argc > 4 ? U32(std::atoi(argv[4])) : 100));
}
