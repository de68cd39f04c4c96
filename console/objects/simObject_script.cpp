// simObject_script.cpp -- script methods of SimObject.
#include "console/objects/simObject.h"

#include "console/consoleCalls.h"
#include "console/language/consoleNamespace.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"

#include <vector>

// Gives scripts their methods on an object: saving, names, fields, namespaces, class tests, calls
// by name and deletion. A typical body converts the string arguments, forwards to the object and
// converts the result back, with an empty string for a missing name or namespace and -1 for a
// missing group. Static fields are numbered by dataFieldAt, which getFieldCount and getField share
// so that their indexes agree; dynamic fields are read by position from the object's field
// dictionary.
ConsoleMethod(SimObject, save, bool, 3, 4, "(fileName, [selectedOnly])")
{
   // Saves always land in the preferences folder.
   char expanded[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), argv[2]))
      return false;
   StringTableEntry path = getPrefsPath(expanded);
   // The write check comes before makeDirectories, so a refused path leaves no new folders behind.
   if (!path || !path[0] || !ResourceManager::checkWrite("SimObject::save", path))
      return false;
   Platform::makeDirectories(path);
   bool selectedOnly = argc > 3 && Platform::atob(argv[3]);
   return object->save(path, selectedOnly);
}

ConsoleMethod(SimObject, setName, void, 3, 3, "(newName)")
{
   object->assignName(argv[2]);
}

ConsoleObjectMethod(SimObject, getName, const char*, "()")
{
   return object->getName() ? object->getName() : "";
}

ConsoleObjectMethod(SimObject, getClassName, const char*, "()")
{
   return object->getClassName();
}

ConsoleMethod(SimObject, getFieldValue, const char*, 3, 3, "(fieldName)")
{
   return object->getDataField(StringTable::insert(argv[2]), nullptr);
}

ConsoleMethod(SimObject, setFieldValue, bool, 4, 4, "(fieldName, value)")
{
   object->setDataField(StringTable::insert(argv[2]), nullptr, argv[3]);
   return true;
}

ConsoleMethod(SimObject, getFieldType, const char*, 3, 3, "(fieldName)")
{
   // Goes from field name to type id to console type; an id with no console type yields an empty
   // string.
   ConsoleBaseType* type = ConsoleBaseType::getType(object->getFieldType(StringTable::insert(argv[2])));
   return type ? type->getTypeClassName() : "";
}

// The arguments arrive as call, object, method, extras, while Con::execute is given the method
// first and the object second, so those two change places and the extras move down one slot. With
// argc 5 and extras a and b, args holds method, object, a, b.
ConsoleMethod(SimObject, call, const char*, 2, 0, "(methodName, [args]*)")
{
   // The registration lets argc be 2, which would size args at 1 and put the write to args[1] past
   // its end.
   if (argc < 3)
      return "";
   std::vector<const char*> args(argc - 1);
   args[0] = argv[2];
   args[1] = argv[1];
   for (S32 i = 3; i < argc; ++i)
      args[i - 1] = argv[i];
   return Con::execute(object, argc - 1, args.data());
}

ConsoleMethod(SimObject, setInternalName, void, 3, 3, "(name)")
{
   object->setInternalName(argv[2]);
}

ConsoleObjectMethod(SimObject, getInternalName, const char*, "()")
{
   return object->getInternalName() ? object->getInternalName() : "";
}

ConsoleMethod(SimObject, dumpClassHierarchy, void, 2, 2, "()")
{
   object->dumpClassHierarchy();
}

ConsoleMethod(SimObject, isMemberOfClass, bool, 3, 3, "(className)")
{
   // Starts at the object's own class and climbs through its parents, so the class itself matches
   // too; case is ignored.
   for (AbstractClassRep* rep = object->getClassRep(); rep; rep = rep->getParentClass())
      if (Platform::stricmp(rep->getClassName(), argv[2]) == 0)
         return true;
   return false;
}

ConsoleObjectMethod(SimObject, getId, S32, "()")
{
   return S32(object->getId());
}

ConsoleObjectMethod(SimObject, getGroup, S32, "()")
{
   return object->getGroup() ? S32(object->getGroup()->getId()) : -1;
}

ConsoleObjectMethod(SimObject, delete, void, "()")
{
   // The engine keeps its own groups and sets until shutdown; freeing one
   // here would leave the engine holding freed memory.
   if (SimObject* engineObject = Sim::findEngineObjectWithin(object))
   {
      const char* name = engineObject->getName() ? engineObject->getName() : "";
      // The object found may be this one or one held inside it, and the message tells the script
      // which case stopped the deletion.
      if (engineObject == object)
         Con::errorf("SimObject::delete - '%s' belongs to the engine and cannot be deleted.", name);
      else
         Con::errorf("SimObject::delete - %d holds the engine's '%s' and cannot be deleted.", S32(object->getId()),
                     name);
      return;
   }
   object->deleteObject();
}

ConsoleObjectMethod(SimObject, getDynamicFieldCount, S32, "()")
{
   return object->getFieldDictionary() ? S32(object->getFieldDictionary()->getCount()) : 0;
}

ConsoleNumberArgumentsMethod(SimObject, getDynamicField, const char*, 3, 3, Con::NumberAt2, "(index)")
{
   S32 index = Con::numberArgument(argv, 2);
   DynamicFieldTable* table = object->getFieldDictionary();
   // A negative index is read as 0, so -3 gives the first entry, whereas getField answers an empty
   // string for -3. An object without a dictionary takes the same path as an index past the end.
   const DynamicFieldTable::Entry* entry = table ? table->entryAt(index < 0 ? 0 : U32(index)) : nullptr;
   if (!entry)
   {
      Con::warnf("Invalid dynamic field index passed to SimObject::getDynamicField!");
      return "";
   }
   char* buffer = Con::allocReturnBuffer(256);
   Platform::sprintf(buffer, 256, "%s", entry->name());
   return buffer;
}

namespace
{
   /// The index-th static field that is neither a group record nor deprecated; null past the end.
   const AbstractClassRep::Field* dataFieldAt(SimObject* object, S32 index, S32* count)
   {
      S32 seen = 0;
      const AbstractClassRep::Field* found = nullptr;
      for (const AbstractClassRep::Field& field : object->getClassRep()->getFieldList())
      {
         // Skipped records do not advance seen. With types 5, -1, 7, index 1 selects the third
         // record.
         if (field.type < 0)
            continue;
         // The loop runs on after a match because count must receive the full total.
         if (seen == index)
            found = &field;
         seen++;
      }
      if (count)
         *count = seen;
      return found;
   }
}

ConsoleObjectMethod(SimObject, getFieldCount, S32, "()")
{
   S32 count = 0;
   // The count starts at 0, so -1 matches no field and the call serves just for the total.
   dataFieldAt(object, -1, &count);
   return count;
}

ConsoleNumberArgumentsMethod(SimObject, getField, const char*, 3, 3, Con::NumberAt2, "(index)")
{
   const AbstractClassRep::Field* field = dataFieldAt(object, Con::numberArgument(argv, 2), nullptr);
   return field ? field->fieldName : "";
}

ConsoleMethod(SimObject, dump, void, 2, 2, "()")
{
   object->dump();
}

ConsoleObjectMethod(SimObject, getType, S32, "()")
{
   return S32(object->getType());
}

ConsoleMethod(SimObject, isMethod, bool, 3, 3, "(methodName)")
{
   return object->isMethod(argv[2]);
}

ConsoleNumberArgumentsMethod(SimObject, isChildOfGroup, bool, 3, 3, Con::NumberAt2, "(groupId)")
{
   // An unknown id and an object that is no group both end as null here, and the answer is then
   // false.
   SimGroup* group = dynamic_cast<SimGroup*>(Sim::findObjectById(SimObjectId(Con::numberArgument(argv, 2))));
   return group && object->isChildOfGroup(group);
}

ConsoleMethod(SimObject, getClassNamespace, const char*, 2, 2, "()")
{
   return object->getClassNamespace() ? object->getClassNamespace() : "";
}

ConsoleMethod(SimObject, getSuperClassNamespace, const char*, 2, 2, "()")
{
   return object->getSuperClassNamespace() ? object->getSuperClassNamespace() : "";
}

ConsoleMethod(SimObject, setClassNamespace, void, 2, 3, "(name)")
{
   // The name may be left out, and an empty string is then passed on.
   object->setClassNamespace(argc > 2 ? argv[2] : "");
}

ConsoleMethod(SimObject, setSuperClassNamespace, void, 2, 3, "(name)")
{
   object->setSuperClassNamespace(argc > 2 ? argv[2] : "");
}

ConsoleMethod(SimObject, addFieldFilter, void, 3, 3, "(fieldName)")
{
   object->addFieldFilter(argv[2]);
}

ConsoleMethod(SimObject, removeFieldFilter, void, 3, 3, "(fieldName)")
{
   object->removeFieldFilter(argv[2]);
}
