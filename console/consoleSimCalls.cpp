// consoleSimCalls.cpp -- the object model's side of the console: object ids, names and namespaces, and calls handed over from other threads.
#include "console/consoleInternal.h"

#include "console/objects/simEvent.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "console/objects/simObject.h"

namespace Con
{
   bool postThreadCall(ThreadCall* call)
   {
      SimGroup* root = Sim::getRootGroup();
      if (!root || !Sim::isInitialized())
         return false;
      return Sim::postEvent(root, new SimConsoleThreadExecEvent(call), Sim::CurrentTime) != 0;
   }

   S32 getObjectId(SimObject* object)
   {
      return object ? S32(object->getId()) : 0;
   }

   StringTableEntry getObjectName(SimObject* object)
   {
      return object ? object->getName() : nullptr;
   }

   Namespace* getObjectNamespace(SimObject* object)
   {
      return object ? object->getNamespace() : nullptr;
   }

   void callComponentsFirst(SimObject* object, S32 argc, const char** argv)
   {
      object->passMethodToComponents(argc, argv);
   }
}
