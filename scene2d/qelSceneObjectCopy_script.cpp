// qelSceneObjectCopy_script.cpp -- script methods that duplicate scene objects: copy, clone, clone with behaviors, copy files.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneObject.h"

// Lets scripts duplicate scene objects: each method parses its text arguments and hands the work
// to the qelSceneObject member of the same name. Copying overwrites the object the method is
// called on, while cloning returns the id of a new object, or 0 when the member returns null.
ConsoleMethod(qelSceneObject, copy, bool, 3, 4, "(sourceObject [, copyFields]) - becomes a copy of the source")
{
   qelSceneObject* source = nullptr;
   if (!Sim::findObject(argv[2], source))
   {
      Con::warnf("qelSceneObject::copy() - Couldn't find/Invalid object '%s'.", argv[2]);
      return false;
   }
   // The count is tested first because argv[3] exists only when the optional argument was given;
   // otherwise the flag is false.
   return object->copy(source, argc > 3 && Platform::atob(argv[3]));
}

ConsoleMethod(qelSceneObject, clone, S32, 2, 3, "([copyFields]) - the new object's id, 0 on failure")
{
   qelSceneObject* created = object->clone(argc > 2 && Platform::atob(argv[2]));
   return created ? S32(created->getId()) : 0;
}

ConsoleMethod(qelSceneObject, cloneWithBehaviors, S32, 2, 2, "() - the new object's id, 0 on failure")
{
   qelSceneObject* created = object->cloneWithBehaviors();
   return created ? S32(created->getId()) : 0;
}

ConsoleMethod(qelSceneObject, saveCopy, bool, 3, 3, "(fileName)") { return object->saveCopy(argv[2]); }
ConsoleMethod(qelSceneObject, loadCopy, bool, 3, 3, "(fileName)") { return object->loadCopy(argv[2]); }
