// consoleSimCalls.cpp -- stand-ins for the object model's side of the console; the object model takes this file over.
//
// Sim objects are built on top of the console.  Until they exist no text
// names an object (ScriptEval::findObject finds none), so these are never
// reached with a real object, and no call can be handed over from another
// thread (such calls return null).  The object model replaces each with its
// own definition (see consoleInternal.h) and deletes this file.
#include "console/consoleInternal.h"

namespace Con
{
   bool postThreadCall(ThreadCall* call)
   {
      return false;
   }

   S32 getObjectId(SimObject* object)
   {
      return 0;
   }

   StringTableEntry getObjectName(SimObject* object)
   {
      return nullptr;
   }

   Namespace* getObjectNamespace(SimObject* object)
   {
      return nullptr;
   }

   void callComponentsFirst(SimObject* object, S32 argc, const char** argv)
   {
   }
}
