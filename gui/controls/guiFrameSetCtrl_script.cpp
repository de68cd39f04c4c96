// guiFrameSetCtrl_script.cpp -- the frame set's script methods: cell settings, columns, rows and divider offsets.
#include "gui/controls/guiFrameSetCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

namespace
{
   /// The state named exactly by text (all three when absent: "dynamic"); false for an unknown name.
   bool frameStateOf(S32 argc, const char** argv, S32& state)
   {
      // argc counts the method name and the object as well, so with only an index given it is 3
      // and argv[3] must not be read.
      if (argc < 4)
      {
         state = GuiFrameSetCtrl::FrameStateAuto;
         return true;
      }
      // The position in this list is the stored value, so the order has to follow FrameState:
      // "alwaysOff" is found at 1, which is FrameStateOff.
      static const char* const names[] = {"alwaysOn", "alwaysOff", "dynamic"};
      for (S32 i = 0; i < 3; i++)
         if (!std::strcmp(argv[3], names[i]))
         {
            state = i;
            return true;
         }
      // state is left unwritten here, so a caller may use it only after a true result. The
      // comparison is case-sensitive: "AlwaysOn" ends up here.
      return false;
   }

   GuiFrameSetCtrl::FrameDetail* frameAt(GuiFrameSetCtrl* object, const char* index)
   {
      GuiControl* child;
      GuiFrameSetCtrl::FrameDetail* detail;
      // child and detail start uninitialised and are read only when the lookup succeeds; a failed
      // lookup gives null, which the callers test before writing.
      return object->findFrameContents(Platform::atoi(index), &child, &detail) ? detail : nullptr;
   }

   /// Removes the last offset; the error when there is none.
   void removeLast(GuiFrameSetCtrl* object, Vector<S32>& offsets, const char* error)
   {
      if (offsets.empty())
      {
         Con::errorf("%s", error);
         return;
      }
      // Always drops the last column or row, and the balance is asked for because the remaining
      // cells have to share the extent anew.
      offsets.popBack();
      object->computeSizes(true);
   }

   // A bad index logs the error and yields 0, which is also a possible offset, so only the console
   // message tells the two apart.
   S32 offsetAt(const Vector<S32>& offsets, const char* index, const char* error)
   {
      const S32 i = Platform::atoi(index);
      if (i < 0 || i >= S32(offsets.size()))
      {
         Con::errorf("%s", error);
         return 0;
      }
      return offsets[U32(i)];
   }

   // Keeps the offsets in ascending order by refusing a value that passes a neighbour; equal
   // values are allowed. With offsets 0, 100, 200, index 1 accepts 0 to 200 and refuses 201. The
   // first and last entries have just one neighbour to be checked against.
   void setOffset(GuiFrameSetCtrl* object, Vector<S32>& offsets, const char* index, const char* value,
                  const char* rangeError, const char* offsetError)
   {
      const S32 i = Platform::atoi(index);
      if (i < 0 || i >= S32(offsets.size()))
      {
         Con::errorf("%s", rangeError);
         return;
      }
      const S32 offset = Platform::atoi(value);
      if ((i > 0 && offset < offsets[U32(i - 1)]) || (i + 1 < S32(offsets.size()) && offset > offsets[U32(i + 1)]))
      {
         Con::errorf("%s", offsetError);
         return;
      }
      offsets[U32(i)] = offset;
      // No balance is requested, unlike after adding or removing, since the offset just set is
      // meant to stay.
      object->computeSizes();
   }
}

ConsoleMethod(GuiFrameSetCtrl, frameBorder, void, 3, 4, "(index, [state]): alwaysOn, alwaysOff or dynamic")
{
   S32 state;
   // An unknown index or state name changes nothing and logs nothing here.
   if (GuiFrameSetCtrl::FrameDetail* detail = frameAt(object, argv[2]))
      if (frameStateOf(argc, argv, state))
         detail->mBorderEnable = state;
}

ConsoleMethod(GuiFrameSetCtrl, frameMovable, void, 3, 4, "(index, [state]): alwaysOn, alwaysOff or dynamic")
{
   S32 state;
   if (GuiFrameSetCtrl::FrameDetail* detail = frameAt(object, argv[2]))
      if (frameStateOf(argc, argv, state))
         detail->mBorderMovable = state;
}

ConsoleMethod(GuiFrameSetCtrl, frameMinExtent, void, 5, 5, "(index, width, height)")
{
   // Negative sizes are raised to 0, so "-5" and "20" store (0, 20).
   if (GuiFrameSetCtrl::FrameDetail* detail = frameAt(object, argv[2]))
      detail->mMinExtent.set(std::max(0, Platform::atoi(argv[3])), std::max(0, Platform::atoi(argv[4])));
}

ConsoleMethod(GuiFrameSetCtrl, addColumn, void, 2, 2, "()")
{
   // The 0 is only a placeholder: after 0, 100 it breaks the ascending order that setOffset relies
   // on, so the balancing call must follow at once.
   object->mColumnOffsets.pushBack(0);
   object->computeSizes(true);
}

ConsoleMethod(GuiFrameSetCtrl, addRow, void, 2, 2, "()")
{
   object->mRowOffsets.pushBack(0);
   object->computeSizes(true);
}

ConsoleMethod(GuiFrameSetCtrl, removeColumn, void, 2, 2, "()")
{
   removeLast(object, object->mColumnOffsets, "No columns exist to remove");
}

ConsoleMethod(GuiFrameSetCtrl, removeRow, void, 2, 2, "()")
{
   removeLast(object, object->mRowOffsets, "No rows exist to remove");
}

ConsoleMethod(GuiFrameSetCtrl, getColumnCount, S32, 2, 2, "()")
{
   return S32(object->mColumnOffsets.size());
}

ConsoleMethod(GuiFrameSetCtrl, getRowCount, S32, 2, 2, "()")
{
   return S32(object->mRowOffsets.size());
}

ConsoleMethod(GuiFrameSetCtrl, getColumnOffset, S32, 3, 3, "(index)")
{
   return offsetAt(object->mColumnOffsets, argv[2], "Column index out of range");
}

ConsoleMethod(GuiFrameSetCtrl, getRowOffset, S32, 3, 3, "(index)")
{
   return offsetAt(object->mRowOffsets, argv[2], "Row index out of range");
}

ConsoleMethod(GuiFrameSetCtrl, setColumnOffset, void, 4, 4, "(index, offset)")
{
   setOffset(object, object->mColumnOffsets, argv[2], argv[3], "Column index out of range", "Invalid column offset");
}

ConsoleMethod(GuiFrameSetCtrl, setRowOffset, void, 4, 4, "(index, offset)")
{
   setOffset(object, object->mRowOffsets, argv[2], argv[3], "Row index out of range", "Invalid row offset");
}
