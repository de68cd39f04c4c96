// consoleInternal.h -- declarations shared by the console runtime's own files; other subsystems include console.h.
#pragma once

#include "platform/types.h"
#include "platform/countingSemaphore.h"

class Namespace;
class SimObject;

#include <atomic>
#include <string>
#include <vector>

namespace Con
{
   /// A script function call handed from another thread to the main thread.
   /// Both threads hold a reference; the record (with its copies of the
   /// arguments and of the result) is freed by whichever finishes last, so
   /// neither thread ever reads the other's buffers.
   class ThreadCall
   {
   public:
      ThreadCall(S32 argc, const char** argv);

      /// Main thread: runs the call, keeps a copy of its result, wakes the
      /// caller and drops the main thread's reference.
      void process();
      /// Main thread: for a hand-over dropped without running (the event was
      /// deleted unprocessed): wakes the caller with no result and drops the
      /// main thread's reference.
      void cancel();
      /// Either thread: drops one reference; the last one frees the record.
      void release();

      std::vector<std::string> args;
      std::string result;
      bool failed = false;
      CountingSemaphore done;

   private:
      std::atomic<S32> mRefCount;
   };

   /// The value of an object field path "object.field[.field...]": the first
   /// part names an object (name, path or id), each further part a field of the
   /// current object whose value names the next object.  "" for a missing
   /// object or field, or a path of one part.
   const char* getObjectFieldPath(const char* path);

   // ---- Object-model seam ----------------------------------------------------------
   // The console reaches Sim objects only through these calls (and
   // ScriptEval::findObject / getObjectField, shared with the interpreter).
   // The object model defines them; console/consoleSimCalls.cpp holds
   // stand-ins until it does.

   /// Hands the call to the main thread (a Sim event posted on the root group
   /// at the current Sim time, whose processing calls `ThreadCall::process`,
   /// or `ThreadCall::cancel` when the event is deleted unprocessed).  False
   /// when it could not be posted.
   bool postThreadCall(ThreadCall* call);
   /// The object's id (0 for an object never registered).
   S32 getObjectId(SimObject* object);
   /// The object's name, null when it has none.
   StringTableEntry getObjectName(SimObject* object);
   /// The namespace the object's methods are found in, null when none.
   Namespace* getObjectNamespace(SimObject* object);
   /// Passes the method call to the object's components, when it has any
   /// (SimObject::passMethodToComponents; not to the object itself).
   void callComponentsFirst(SimObject* object, S32 argc, const char** argv);

   /// The call depth used to indent printed lines while tracing (0 when off).
   U32 getTraceIndent();
}
