// scriptHost.cpp -- the installed script-system side, or safe do-nothing answers without one.
#include "platform/scriptHost.h"

#include <cstring>
#include <vector>

namespace
{
   // Only the address of the table is kept, so the table must outlive its installation. Each
   // forwarder below tests both this pointer and the one hook it needs, so a table may leave hooks
   // null.
   const ScriptHost::Hooks* gHooks = nullptr;
}

namespace ScriptHost
{
   void install(const Hooks* hooks)
   {
      gHooks = hooks;
   }

   const Hooks* installed()
   {
      return gHooks;
   }

   const char* getVariable(const char* name)
   {
      return gHooks && gHooks->getVariable ? gHooks->getVariable(name) : "";
   }

   bool getBoolVariable(const char* name, bool def)
   {
      return gHooks && gHooks->getBoolVariable ? gHooks->getBoolVariable(name, def) : def;
   }

   void setVariable(const char* name, const char* value)
   {
      if (gHooks && gHooks->setVariable)
         gHooks->setVariable(name, value);
   }

   void setBoolVariable(const char* name, bool value)
   {
      if (gHooks && gHooks->setBoolVariable)
         gHooks->setBoolVariable(name, value);
   }

   void bindBoolVariable(const char* name, bool* value)
   {
      if (gHooks && gHooks->bindBoolVariable)
         gHooks->bindBoolVariable(name, value);
   }

   bool isFunction(const char* name)
   {
      return gHooks && gHooks->isFunction && gHooks->isFunction(name);
   }

   const char* call(const char* name, const char* arg)
   {
      if (!gHooks || !gHooks->call)
         return "";
      const char* argv[2] = {name, arg};
      // A null arg gives argc 1, so the hook is told of the name alone; an empty string still
      // counts as an argument and gives argc 2.
      return gHooks->call(arg ? 2 : 1, argv);
   }

   const char* evaluate(const char* text)
   {
      return gHooks && gHooks->evaluate ? gHooks->evaluate(text) : "";
   }

   char* allocReturnBuffer(U32 size)
   {
      if (gHooks && gHooks->allocReturnBuffer)
         return gHooks->allocReturnBuffer(size);
      // Without a script system the text only has to outlive the caller's
      // use of it: one buffer per thread, reused by the next call.
      thread_local std::vector<char> buffer;
      // Size 0 still gets one zeroed character, so data() points at real storage. A larger request
      // may move that storage, which ends the use of pointers from earlier calls on this thread.
      buffer.assign(size ? size : 1, '\0');
      return buffer.data();
   }

   char* copyToReturnBuffer(const char* text)
   {
      // Text must not be null. The length leaves out the terminator, so "abc" asks for 4 bytes
      // below and the copy carries the final zero along.
      size_t length = std::strlen(text);
      char* copy = allocReturnBuffer(U32(length + 1));
      std::memcpy(copy, text, length + 1);
      return copy;
   }
}
