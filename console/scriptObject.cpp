// scriptObject.cpp -- ScriptObject: script callbacks around registration.
#include "console/scriptObject.h"

#include "console/consoleCalls.h"
#include "platform/platform.h"

// Passes the object's id to script callbacks through one shared helper, after the parent's onAdd
// succeeds and before the parent's onRemove runs.
IMPLEMENT_CONOBJECT(ScriptObject);

ScriptObject::ScriptObject() : SimObject(LinkClassName | LinkSuperClassName) {}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callScriptCallbackWithId(this, "onAdd");
   return true;
}

void ScriptObject::onRemove()
{
   callScriptCallbackWithId(this, "onRemove");
   Parent::onRemove();
}

void callScriptCallbackWithId(SimObject* object, const char* callback)
{
   // Sixteen bytes hold any S32 as text: the longest, -2147483648, takes 11 characters and the
   // terminator.
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(object->getId()));
   Con::executefOnObject(object, 2, callback, id);
}
