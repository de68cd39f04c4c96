// dynamicConsoleMethodComponent.h -- a component that passes every script method called on it on to its enabled children.
#pragma once

#include "components/simComponent.h"

/// Forwarding order: the children from the last added to the first (each
/// one that is enabled, through Con::execute, so a child that forwards
/// passes the call further down), then, when asked, the object's own method.
/// A child removed or deleted by an earlier call is skipped; a deleted child
/// is never called.
class DynamicConsoleMethodComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   DECLARE_CONOBJECT(DynamicConsoleMethodComponent);

   /// argv[0] is the method name, argv[1] the slot for the object's id.  The
   /// result is the object's own method's when callOnThis is set, else "".
   virtual const char* callMethodOnComponents(S32 argc, const char** argv, bool callOnThis);
   virtual const char* callMethod(S32 argc, const char** argv, bool callOnThis);

   /// routing -1: the object's own namespace has the method; -2: a child has it.
   bool canHandleMethod(const char* methodName, S32& routing) override;
   /// callMethod without the object's own method.
   bool passMethodToComponents(S32 argc, const char** argv) override;
};
