// consoleSimCalls.cpp -- the console's calls that reach Sim objects: object methods, field paths, method completion.
//
// Sim objects are built on top of the console; until they exist in this
// build no object can be found, so these calls find nothing.
#include "console/console.h"
#include "console/consoleInternal.h"

namespace Con
{
   const char* getObjectFieldPath(const char* path)
   {
      return "";
   }

   bool completeObjectMethod(const char* objectName, const char* prevText, S32 baseLen, bool forward, const char** result)
   {
      *result = nullptr;
      return false;
   }

   bool postThreadCall(ThreadCall* call)
   {
      return false;
   }

   const char* execute(SimObject* object, S32 argc, const char* argv[], bool ignoreComponents)
   {
      return "";
   }

   const char* executefOnObject(SimObject* object, S32 count, ...)
   {
      return "";
   }
}
