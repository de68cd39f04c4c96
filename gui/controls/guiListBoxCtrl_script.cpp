// guiListBoxCtrl_script.cpp -- the script methods of the list box.
#include "gui/controls/guiListBoxCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <string>
#include <vector>

namespace
{
   /// A colour of exactly three words (red, green, blue; alpha 1); false
   /// with the console error otherwise.
   bool readItemColor(const char* text, ColorF& color)
   {
      // Each blank, tab, newline or the terminating null closes the current word. Runs of
      // separators add nothing, because an empty word is never pushed, so "1  0 0.5" gives three
      // words. The loop ends only after the null has been handled, so that the last word is stored
      // too.
      std::vector<std::string> words;
      std::string word;
      for (const char* p = text;; ++p)
      {
         if (*p == 0 || *p == ' ' || *p == '\t' || *p == '\n')
         {
            if (!word.empty())
               words.push_back(word);
            word.clear();
            if (*p == 0)
               break;
         }
         else
            word += *p;
      }
      // The count is checked before anything is converted, so on failure the caller's color keeps
      // its former value.
      if (words.size() != 3)
      {
         Con::errorf("GuiListBoxCtrl::addItem() - Invalid number of parameters for the color!");
         return false;
      }
      color.set(Platform::atof(words[0].c_str()), Platform::atof(words[1].c_str()), Platform::atof(words[2].c_str()),
                1.0f);
      return true;
   }
}

ConsoleMethod(GuiListBoxCtrl, setMultipleSelection, void, 3, 3, "(allow)")
{
   object->setMultipleSelection(Platform::atob(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, clearItems, void, 2, 2, "()")
{
   object->clearItems();
}

ConsoleMethod(GuiListBoxCtrl, clearSelection, void, 2, 2, "()")
{
   object->clearSelection();
}

// Leaving out the second argument means select: setSelected(3) adds row 3 to the selection,
// setSelected(3, false) takes it out.
ConsoleMethod(GuiListBoxCtrl, setSelected, void, 3, 4, "(index [, selected])")
{
   const S32 index = Platform::atoi(argv[2]);
   if (argc < 4 || Platform::atob(argv[3]))
      object->addSelection(index);
   else
      object->removeSelection(index);
}

ConsoleMethod(GuiListBoxCtrl, getItemCount, S32, 2, 2, "()")
{
   return object->getItemCount();
}

ConsoleMethod(GuiListBoxCtrl, getSelCount, S32, 2, 2, "()")
{
   return object->getSelCount();
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItem, S32, 2, 2, "()")
{
   return object->getSelectedItem();
}

ConsoleMethod(GuiListBoxCtrl, getSelectedItems, const char*, 2, 2, "() the selected indices, each followed by a blank")
{
   Vector<S32> selected;
   object->getSelectedItems(selected);
   // Scripts get three forms: "-1" for no selection, the bare index for one item, and a
   // blank-terminated list such as "2 5 7 " for several.
   if (selected.empty())
      return "-1";
   if (selected.size() == 1)
      return Con::getIntArg(selected[0]);
   std::string all;
   for (S32 index : selected)
      all += std::to_string(index) + " ";
   // The string is local, so its text has to be copied to the console's return buffer before the
   // method ends.
   return Con::copyToReturnBuffer(all.c_str());
}

ConsoleMethod(GuiListBoxCtrl, findItemText, S32, 3, 4, "(text [, caseSensitive])")
{
   return object->findItemText(argv[2], argc > 3 && Platform::atob(argv[3]));
}

ConsoleMethod(GuiListBoxCtrl, setCurSel, void, 3, 3, "(index)")
{
   object->setCurSel(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, setCurSelRange, void, 3, 4, "(start [, stop])")
{
   // Without a stop argument 999999 is passed as the end, so setCurSelRange(4) asks for rows 4 to
   // 999999.
   object->setCurSelRange(Platform::atoi(argv[2]), argc > 3 ? Platform::atoi(argv[3]) : 999999);
}

ConsoleMethod(GuiListBoxCtrl, addItem, void, 3, 4, "(text [, color])")
{
   if (argc < 4)
   {
      object->addItem(argv[2]);
      return;
   }
   ColorF color;
   // A colour that can't be read adds no item at all, not an item without a swatch.
   if (readItemColor(argv[3], color))
      object->addItemWithColor(argv[2], color);
}

ConsoleMethod(GuiListBoxCtrl, setItemColor, void, 4, 4, "(index, color)")
{
   ColorF color;
   // With an unreadable colour the item isn't touched and keeps the swatch it had.
   if (readItemColor(argv[3], color))
      object->setItemColor(Platform::atoi(argv[2]), color);
}

ConsoleMethod(GuiListBoxCtrl, clearItemColor, void, 3, 3, "(index)")
{
   object->clearItemColor(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, insertItem, void, 4, 4, "(text, index)")
{
   // The script order is text, then index, the reverse of the C++ method. Item data can't be given
   // from script and is 0.
   object->insertItem(Platform::atoi(argv[3]), argv[2], 0);
}

ConsoleMethod(GuiListBoxCtrl, deleteItem, void, 3, 3, "(index)")
{
   object->deleteItem(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, getItemText, const char*, 3, 3, "(index)")
{
   return object->getItemText(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiListBoxCtrl, setItemText, void, 4, 4, "(index, text)")
{
   object->setItemText(Platform::atoi(argv[2]), argv[3]);
}
