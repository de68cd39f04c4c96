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

/// The callbacks that script objects and script groups make.
enum class ScriptCallback
{
   OnAdd,      ///< "onAdd", after registration
   OnRemove,   ///< "onRemove", as unregistration starts
};

/// Calls the script callback on the object with the object's id as its one
/// argument after %this, as `Con::executefOnObject` does; nothing runs when
/// the object's namespace chain has no such function (as defined now).
/// Only for classes that pass no methods to components.
void callScriptCallbackWithId(SimObject* object, ScriptCallback callback);
