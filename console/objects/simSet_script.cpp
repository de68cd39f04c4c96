// simSet_script.cpp -- script methods of SimSet.
#include "console/objects/simSet.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// Exposes set operations to scripts, turning names or ids into objects through Sim::findObject and
// handing objects back as ids. An object that cannot be found is reported on the console by add,
// remove and isMember, while the reordering methods quietly do nothing.
ConsoleMethod(SimSet, listObjects, void, 2, 2, "()")
{
   object->listObjects();
}

ConsoleMethod(SimSet, add, void, 3, 0, "(object, [object]*)")
{
   // Each argument stands alone: one that is not found is reported and the rest are still added.
   for (S32 i = 2; i < argc; ++i)
   {
      if (SimObject* member = Sim::findObject(argv[i]))
         object->addObject(member);
      else
         Con::printf("Set::add: Object \"%s\" doesn't exist", argv[i]);
   }
}

ConsoleMethod(SimSet, remove, void, 3, 0, "(object, [object]*)")
{
   for (S32 i = 2; i < argc; ++i)
   {
      SimObject* member = Sim::findObject(argv[i]);
      // An unknown object and a non-member get the same message.
      if (member && object->isMember(member))
         object->removeObject(member);
      else
         Con::printf("Set::remove: Object \"%s\" does not exist in set", argv[i]);
   }
}

ConsoleMethod(SimSet, clear, void, 2, 2, "()")
{
   object->clear();
}

ConsoleMethod(SimSet, reorderChild, void, 4, 4, "(object, target)")
{
   SimObject* child = Sim::findObject(argv[2]);
   SimObject* target = Sim::findObject(argv[3]);
   // Both must exist, because a null target would tell SimSet::reorderChild to move the child to
   // the end.
   if (child && target)
      object->reorderChild(child, target);
}

ConsoleObjectMethod(SimSet, getCount, S32, "()")
{
   return S32(object->size());
}

ConsoleNumberArgumentsMethod(SimSet, getObject, S32, 3, 3, Con::NumberAt2, "(index)")
{
   SimObject* member = object->objectAt(Con::numberArgument(argv, 2));
   if (!member)
   {
      Con::printf("Set::getObject index out of range.");
      // Failure is -1 here, whereas findObjectByInternalName answers 0.
      return -1;
   }
   return S32(member->getId());
}

ConsoleMethod(SimSet, isMember, bool, 3, 3, "(object)")
{
   SimObject* member = Sim::findObject(argv[2]);
   if (!member)
   {
      Con::printf("SimSet::isMember: %s is not an object.", argv[2]);
      return false;
   }
   return object->isMember(member);
}

ConsoleMethod(SimSet, findObjectByInternalName, S32, 3, 4, "(internalName, [searchChildren])")
{
   StringTableEntry name = StringTable::insert(argv[2]);
   bool searchChildren = argc > 3 && Platform::atob(argv[3]);
   SimObject* found = object->findObjectByInternalName(name, searchChildren);
   return found ? S32(found->getId()) : 0;
}

ConsoleMethod(SimSet, bringToFront, void, 3, 3, "(object)")
{
   SimObject* child = Sim::findObject(argv[2]);
   // Moves the child before the current first member; if it is that member, the order stays. A
   // non-member is refused by reorderChild.
   if (child && !object->empty())
      object->reorderChild(child, object->first());
}

ConsoleMethod(SimSet, pushToBack, void, 3, 3, "(object)")
{
   if (SimObject* child = Sim::findObject(argv[2]))
      object->reorderChild(child, nullptr);
}
