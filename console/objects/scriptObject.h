// scriptObject.h -- general-purpose script objects whose behaviour lives in their name, class and super class namespaces.
#pragma once

#include "console/objects/simObject.h"

/// Tells its script when it is added ("onAdd") and removed ("onRemove"),
/// each with the object's id after %this.
class ScriptObject : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(ScriptObject);

   ScriptObject();
   bool onAdd() override;
   void onRemove() override;
};

/// Calls the script callback (such as "onAdd") on the object with the
/// object's id as its one argument after %this.
void callScriptCallbackWithId(SimObject* object, const char* callback);
