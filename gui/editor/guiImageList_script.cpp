// guiImageList_script.cpp -- the image list's script methods.
#include "gui/editor/guiImageList.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Passes script calls on to the image list, turning id arguments from text into numbers; results
// for absent entries come from the list itself.
ConsoleMethod(GuiImageList, insert, S32, 3, 3, "(fileName): the new id, -1 when it does not load")
{
   return object->insert(argv[2]);
}

ConsoleMethod(GuiImageList, remove, bool, 3, 3, "(id)")
{
   return object->remove(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiImageList, clear, bool, 2, 2, "(): every entry; ids restart at 1")
{
   object->clear();
   return true;
}

ConsoleMethod(GuiImageList, getIndex, S32, 3, 3, "(fileName): its id, -1 when absent")
{
   return object->getIndex(argv[2]);
}

ConsoleMethod(GuiImageList, getImage, const char*, 3, 3, "(id): its file name, \"\" when absent")
{
   // The pointer is either the entry's interned name or an empty literal, so no return buffer is
   // needed.
   return object->getImage(Platform::atoi(argv[2]));
}

ConsoleMethod(GuiImageList, count, S32, 2, 2, "()")
{
   return S32(object->count());
}
