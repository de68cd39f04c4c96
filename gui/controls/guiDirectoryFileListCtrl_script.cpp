// guiDirectoryFileListCtrl_script.cpp -- the script methods of the folder file list.
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "console/consoleRegistration.h"

// Hands script calls on to the file list control. Script arguments begin at argv[2], after the
// method name and the object.
ConsoleMethod(GuiDirectoryFileListCtrl, setFilter, void, 3, 3, "(filter) tab-separated name patterns")
{
   object->setFilter(argv[2]);
}

ConsoleMethod(GuiDirectoryFileListCtrl, setPath, bool, 3, 4, "(path [, filter])")
{
   // A missing filter is passed as null, which setPath takes as keeping the current one.
   return object->setPath(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFiles, const char*, 2, 2, "()")
{
   return object->getSelectedFiles();
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFile, const char*, 2, 2, "()")
{
   return object->getSelectedFile();
}
