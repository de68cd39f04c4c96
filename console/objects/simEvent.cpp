// simEvent.cpp -- timed script calls and calls handed over from other threads.
#include "console/objects/simEvent.h"

#include "console/consoleCalls.h"
#include "console/consoleInternal.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/simObject.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

// Copies a call's arguments into an event and later runs them as a method on an object, a function
// of a named namespace or a global function. The constructor first measures the texts, a null one
// counting as empty, then lays the pointer array and the texts into one block, which the
// destructor frees in one go. A call from another thread is either processed or, if its event is
// deleted first, cancelled.
SimConsoleEvent::SimConsoleEvent(S32 argc, const char** argv, bool onObject) : mArgc(argc < 0 ? 0 : argc), mOnObject(onObject)
{
   dsize_t size = sizeof(char*) * dsize_t(mArgc);
   for (S32 i = 0; i < mArgc; ++i)
      size += Platform::strlen(argv[i] ? argv[i] : "") + 1;
   char* block = new char[size ? size : 1];
   mArgv = reinterpret_cast<char**>(block);
   char* text = block + sizeof(char*) * dsize_t(mArgc);
   for (S32 i = 0; i < mArgc; ++i)
   {
      const char* arg = argv[i] ? argv[i] : "";
      dsize_t len = Platform::strlen(arg);
      std::memcpy(text, arg, len + 1);
      mArgv[i] = text;
      text += len + 1;
   }
}

SimConsoleEvent::~SimConsoleEvent()
{
   delete[] reinterpret_cast<char*>(mArgv);
}

const char* SimConsoleEvent::run(SimObject* object)
{
   const char** argv = const_cast<const char**>(mArgv);
   if (mOnObject)
      return Con::execute(object, mArgc, argv);
   if (mArgc < 1)
      return "";

   // "Namespace::function": that namespace's function, silently nothing when missing.
   const char* sep = Platform::strstr(mArgv[0], "::");
   if (sep)
   {
      // For "Game::start" the namespace is the first 4 characters and the function name begins at
      // sep + 2.
      StringTableEntry nsName = StringTable::insertN(mArgv[0], U32(sep - mArgv[0]));
      StringTableEntry fnName = StringTable::lookup(sep + 2);
      Namespace* ns = Namespace::find(nsName);
      Namespace::Entry* entry = fnName ? ns->lookup(fnName) : nullptr;
      if (!entry)
         return "";
      return entry->execute(mArgc, argv, nullptr);
   }
   return Con::executeFunction(mArgc, argv);
}

void SimConsoleEvent::process(SimObject* object)
{
   run(object);
}

SimConsoleThreadExecEvent::~SimConsoleThreadExecEvent()
{
   if (mCall)
      mCall->cancel();
}

void SimConsoleThreadExecEvent::process(SimObject* object)
{
   Con::ThreadCall* call = mCall;
   // Cleared before the call runs, so that the destructor does not cancel a call already
   // processed.
   mCall = nullptr;
   call->process();
}
