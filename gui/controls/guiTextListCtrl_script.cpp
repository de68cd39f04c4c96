// guiTextListCtrl_script.cpp -- the text list's script methods.
#include "gui/controls/guiTextListCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

namespace
{
   // Connects script calls on a text list to the control's own methods. Script arguments start at
   // argv[2] and arrive as text, so the wrappers convert them before passing them on. Rows are
   // named by id or by index: the id lookups go through findEntryById, where -1 means no such row,
   // and the methods that read a row by index check the range before touching an entry. Rows and
   // selection live in the control, not here.
   bool readIncreasing(S32 argc, const char** argv)
   {
      // argc counts two leading slots, so sort(1) arrives with argc 3 and sorts increasing, while
      // sort(1, false) has argc 4 and reads argv[3]. The count is tested first because the short
      // form has no argv[3].
      return argc < 4 || Platform::atob(argv[3]);
   }
}

ConsoleMethod(GuiTextListCtrl, getSelectedId, S32, 2, 2, "()")
{
   return object->getSelectedId();
}

ConsoleMethod(GuiTextListCtrl, setSelectedById, void, 3, 3, "(id)")
{
   const S32 index = object->findEntryById(Platform::atoi(argv[2]));
   // An unknown id leaves the current selection as it was.
   if (index != -1)
      object->selectCell(Point2I(0, index));
}

ConsoleMethod(GuiTextListCtrl, setSelectedRow, void, 3, 3, "(index)")
{
   object->selectCell(Point2I(0, Platform::atoi(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, getSelectedRow, S32, 2, 2, "()")
{
   return object->getSelectedRow();
}

ConsoleMethod(GuiTextListCtrl, clearSelection, void, 2, 2, "()")
{
   // The cell (-1, -1) lies outside the grid and stands for no selection.
   object->selectCell(Point2I(-1, -1));
}

ConsoleMethod(GuiTextListCtrl, addRow, S32, 4, 5, "(id, text [, index]) the row count before the call")
{
   // Read before the insertion, so a list of three rows returns 3, with or without an index.
   const S32 count = object->getRowCount();
   if (argc == 5)
      object->insertEntry(Platform::atoi(argv[2]), argv[3], Platform::atoi(argv[4]));
   else
      object->addEntry(Platform::atoi(argv[2]), argv[3]);
   return count;
}

ConsoleMethod(GuiTextListCtrl, setRowById, void, 4, 4, "(id, text)")
{
   object->setEntry(Platform::atoi(argv[2]), argv[3]);
}

ConsoleMethod(GuiTextListCtrl, getRowId, S32, 3, 3, "(index)")
{
   const S32 index = Platform::atoi(argv[2]);
   // With three rows, indices 0 to 2 reach getEntry and others give -1.
   return index < 0 || index >= object->getRowCount() ? -1 : object->getEntry(index).id;
}

ConsoleMethod(GuiTextListCtrl, getRowTextById, const char*, 3, 3, "(id)")
{
   const S32 index = object->findEntryById(Platform::atoi(argv[2]));
   return index == -1 ? "" : Con::copyToReturnBuffer(object->getEntry(index).text.c_str());
}

ConsoleMethod(GuiTextListCtrl, getRowNumById, S32, 3, 3, "(id)")
{
   return object->findEntryById(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, getRowText, const char*, 3, 3, "(index)")
{
   const S32 index = Platform::atoi(argv[2]);
   if (index < 0 || index >= object->getRowCount())
      return "";
   // The text is copied to the return buffer, so the result does not depend on the entry's own
   // string, which a later call may change.
   return Con::copyToReturnBuffer(object->getEntry(index).text.c_str());
}

ConsoleMethod(GuiTextListCtrl, removeRowById, void, 3, 3, "(id)")
{
   object->removeEntry(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, removeRow, void, 3, 3, "(index)")
{
   object->removeEntryAt(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, clear, void, 2, 2, "()")
{
   object->clear();
}

ConsoleMethod(GuiTextListCtrl, rowCount, S32, 2, 2, "()")
{
   return object->getRowCount();
}

ConsoleMethod(GuiTextListCtrl, scrollVisible, void, 3, 3, "(row)")
{
   object->scrollCellVisible(Point2I(0, Platform::atoi(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, findTextIndex, S32, 3, 3, "(text)")
{
   return object->findEntryByText(argv[2]);
}

ConsoleMethod(GuiTextListCtrl, setRowActive, void, 4, 4, "(id, active)")
{
   object->setEntryActive(Platform::atoi(argv[2]), Platform::atob(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, isRowActive, bool, 3, 3, "(id)")
{
   return object->isEntryActive(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, sort, void, 3, 4, "(column [, increasing])")
{
   object->sortColumn(Platform::atoi(argv[2]), readIncreasing(argc, argv));
}

ConsoleMethod(GuiTextListCtrl, sortNumerical, void, 3, 4, "(column [, increasing])")
{
   object->sortColumnAsNumbers(Platform::atoi(argv[2]), readIncreasing(argc, argv));
}
