// consoleSimCalls.cpp -- the console's calls that reach Sim objects: object methods, field paths, method completion, hand-over from other threads.
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/consoleInternal.h"
#include "console/consoleNamespace.h"
#include "console/simEvent.h"
#include "console/simGroup.h"
#include "console/simManager.h"
#include "console/simObject.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

namespace Con
{
   const char* getObjectFieldPath(const char* path)
   {
      if (!path)
         return "";
      const char* dot = Platform::strchr(path, '.');
      if (!dot)
         return "";
      std::string objectName(path, dot - path);
      SimObject* object = Sim::findObject(objectName.c_str());
      std::string value;
      const char* part = dot + 1;
      while (object)
      {
         const char* next = Platform::strchr(part, '.');
         std::string field = next ? std::string(part, next - part) : std::string(part);
         value = object->getDataField(StringTable::insert(field.c_str()), nullptr);
         if (!next)
            return copyToReturnBuffer(value.c_str());
         if (value.empty())
            return "";
         object = Sim::findObject(value.c_str());
         part = next + 1;
      }
      return "";
   }

   bool completeObjectMethod(const char* objectName, const char* prevText, S32 baseLen, bool forward, const char** result)
   {
      *result = nullptr;
      SimObject* object = Sim::findObject(objectName);
      if (!object)
         return false;
      *result = object->tabComplete(prevText, baseLen, forward);
      return true;
   }

   const char* execute(SimObject* object, S32 argc, const char* argv[], bool ignoreComponents)
   {
      if (argc < 2 || !object)
         return "";
      // Components arrive with their own subsystem, which forwards the call
      // to them here before the object's own method runs.
      Namespace* ns = object->getNamespace();
      if (!ns)
      {
         if (object->getId() != 0)
            warnfType(LogTypeScriptError, "Con::execute - %d has no namespace: %s", S32(object->getId()), argv[0]);
         return "";
      }
      StringTableEntry name = StringTable::lookup(argv[0]);
      Namespace::Entry* entry = name ? ns->lookup(name) : nullptr;
      if (!entry)
      {
         clearStringStackFunctionOffset();
         return "";
      }

      char idBuffer[16];
      Platform::sprintf(idBuffer, sizeof(idBuffer), "%d", S32(object->getId()));
      const char* savedArg = argv[1];
      argv[1] = idBuffer;
      SimObject* savedThis = gEvalState.thisObject;
      gEvalState.thisObject = object;
      const char* result;
      {
         // The method may delete its own object; it ends after the call.
         SimObjectPin pin(object);
         result = entry->execute(argc, argv, object);
      }
      gEvalState.thisObject = savedThis;
      argv[1] = savedArg;
      return result;
   }

   const char* executefOnObject(SimObject* object, S32 count, ...)
   {
      const S32 MaxArgs = 128;
      const char* argv[MaxArgs];
      if (count > MaxArgs - 1)
         count = MaxArgs - 1;
      if (count < 1)
         return "";
      va_list args;
      va_start(args, count);
      for (S32 i = 0; i < count; ++i)
         argv[i + 1] = va_arg(args, const char*);
      va_end(args);
      argv[0] = argv[1];
      return execute(object, count + 1, argv);
   }

   bool postThreadCall(ThreadCall* call)
   {
      SimGroup* root = Sim::getRootGroup();
      if (!root || !Sim::isInitialized())
         return false;
      return Sim::postEvent(root, new SimConsoleThreadExecEvent(call), Sim::CurrentTime) != 0;
   }
}
