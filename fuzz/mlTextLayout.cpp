// mlTextLayout.cpp -- fuzz target: arbitrary tag soup laid out by the rich text control at an arbitrary width; the layout ends and stays inside the text.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/text/mlTextTags.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
   std::filesystem::path gFolder;

   void removeFolder()
   {
      std::error_code ignored;
      std::filesystem::remove_all(gFolder, ignored);
   }

   void writePicture(const char* name, U32 width, U32 height)
   {
      GBitmap bitmap(width, height, false, GBitmap::RGB);
      FileStream stream;
      if (stream.open((gFolder / name).c_str(), FileStream::Write))
         bitmap.writePNG(stream);
   }

   /// A control with the default profile, and pictures named "b10", "b50"
   /// and "b200" (by width) that bitmap tags can place.
   GuiMLTextCtrl* setUp()
   {
      static GuiMLTextCtrl* control = nullptr;
      if (control)
         return control;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      Con::init();
      Con::setVariable("$Con::logBufferEnabled", "0");
      Sim::init();
      TextureManager::create();
      gFolder = std::filesystem::temp_directory_path() / ("ombrastel-mlfuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(gFolder / "fonts");
      std::atexit(removeFolder);
      writePicture("b10.png", 10, 40);
      writePicture("b50.png", 50, 30);
      writePicture("b200.png", 200, 20);
      ResourceManager::create();
      ResourceManager::get()->addResPath(gFolder.c_str());
      Con::setVariable("$GUI::fontCacheDirectory", (gFolder / "fonts").c_str());
      Con::evaluate("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\"; fontSize = 14; };", false,
                    nullptr);
      GuiControlProfile* profile = nullptr;
      Sim::findObject("GuiDefaultProfile", profile);
      control = new GuiMLTextCtrl;
      control->registerObject();
      control->setProfile(profile);
      return control;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   GuiMLTextCtrl* control = setUp();
   if (size < 2)
      return 0;
   const S32 width = 1 + S32((data[0] | (data[1] << 8)) % 700);
   std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
   text = text.c_str();   // the control's text ends at the first NUL

   control->resize(Point2I(0, 0), Point2I(width, 20));
   control->setText(text.c_str(), U32(text.size()));
   control->reflow();

   if (!control->getLines())
      std::abort();   // the profile's font loads, so every layout ends a line
   const U32 length = control->getTextLength();
   S32 lastY = 0;
   for (GuiMLTextCtrl::Line* line = control->getLines(); line; line = line->next)
   {
      if (line->y < lastY || line->height < 1)
         std::abort();   // lines go down the page
      lastY = line->y;
      for (GuiMLTextCtrl::Atom* atom = line->atomList; atom; atom = atom->next)
         if (atom->textStart + atom->length > length)
            std::abort();   // atoms show the text, nothing past it
   }
   for (S32 y = -5; y < control->getLaidOutHeight() + 10; y += 7)
      for (S32 x = -5; x < width + 10; x += 37)
      {
         control->atomAtPoint(Point2I(x, y));
         const S32 position = control->textPositionAt(Point2I(x, y));
         if (position > S32(length))
            std::abort();
      }
   control->setCursorPosition(S32(length / 2));
   Point2I top, bottom;
   ColorI color;
   control->getCaretGeometry(top, bottom, color);

   char stripped[64];
   MLText::stripControlChars(text.c_str(), stripped, sizeof(stripped));
   return 0;
}
