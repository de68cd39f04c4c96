// pathFinding_script.cpp -- the script face of the path finders.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "ext/wzList.h"
#include "ext/wzPathFinders.h"
#include "ext/wzRegister.h"
#include "platform/platform.h"

#include <string>
#include <vector>

using namespace Ferrowyn;

namespace
{
   /// The id of a new registered wzList holding path's texts in order.
   S32 pathList(const std::vector<std::string>& path)
   {
      // addTailText copies each text, so the list does not depend on the vector, which is gone
      // once the calling method returns. An empty path still makes a list, one with no elements.
      wzList* list = new wzList;
      for (const std::string& step : path)
         list->addTailText(step.c_str());
      return S32(wzRegister(list));
   }
}

ConsoleFunction(wzMatrixBasedCreate, S32, 3, 3, "(rows, cols) A new grid, every cell blocked.")
{
   // argv[0] holds the function's name, so the arguments start at 1. In the ConsoleMethods below
   // argv[1] is the object as well, and theirs start at 2.
   return S32(wzRegister(wzMatrixBased::create(Platform::atoi(argv[1]), Platform::atoi(argv[2]))));
}

ConsoleMethod(wzMatrixBased, setActive, void, 5, 5, "(row, col, walkable)")
{
   // Any non-zero number makes the cell walkable, so 1 and -1 do the same; 0 blocks it.
   object->setActive(Platform::atoi(argv[2]), Platform::atoi(argv[3]), Platform::atoi(argv[4]) != 0);
}

ConsoleMethod(wzMatrixBased, isActive, bool, 4, 4, "(row, col) The cell is walkable.")
{
   return object->isActive(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(wzMatrixBased, getPath, S32, 6, 6,
              "(startRow, startCol, goalRow, goalCol) A new wzList of \"col row\" texts, start first; empty when there is no path.")
{
   // The arguments go in row first, while the usage text gives each step as "col row", so a script
   // that passes a step back in has to swap the pair.
   return pathList(object->findPath(Platform::atoi(argv[2]), Platform::atoi(argv[3]), Platform::atoi(argv[4]),
                                    Platform::atoi(argv[5])));
}

ConsoleMethod(wzMapNodeBased, setNodes, void, 4, 4,
              "(list, count) Reads count records (x, y, active, k, then k target and cost pairs) from a wzList.")
{
   wzList* list = nullptr;
   // The lookup fails for an unknown object and for one of another class alike; returning here
   // keeps the null pointer from being dereferenced below and leaves the nodes as they were.
   if (!Sim::findObject(argv[2], list))
   {
      Con::warnf("wzMapNodeBased::setNodes - '%s' is not a wzList.", argv[2]);
      return;
   }
   object->setNodes(*list, Platform::atoi(argv[3]));
}

ConsoleMethod(wzMapNodeBased, setActive, void, 4, 4, "(index, active)")
{
   object->setActive(Platform::atoi(argv[2]), Platform::atoi(argv[3]) != 0);
}

ConsoleMethod(wzMapNodeBased, isActive, bool, 3, 3, "(index)")
{
   return object->isActive(Platform::atoi(argv[2]));
}

ConsoleMethod(wzMapNodeBased, getPath, S32, 4, 4, "(start, goal) A new wzList of node indexes, start first; empty when there is no path.")
{
   return pathList(object->findPath(Platform::atoi(argv[2]), Platform::atoi(argv[3])));
}
