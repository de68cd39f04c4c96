// scriptObject.h -- general-purpose script objects whose behaviour lives in their name, class and super class namespaces.
#pragma once

#include "console/objects/simObject.h"

#include <cstddef>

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

   /// Script objects are made and deleted by the thousand, on the script
   /// thread: their memory is recycled through a pool (all of it goes back
   /// to the heap when the last one is deleted).  A size other than this
   /// class's (a derived class) comes from the heap.
   static void* operator new(std::size_t size);
   static void operator delete(void* block, std::size_t size);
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
