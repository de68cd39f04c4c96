// scriptObject.cpp -- ScriptObject: script callbacks around registration.
#include "console/objects/scriptObject.h"

#include "console/language/compiler.h"
#include "console/consoleCalls.h"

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
   char id[16];
   scriptFormatInt(id, sizeof(id), S32(object->getId()));   // "%d", without printf: every object's onAdd and onRemove
   Con::executefOnObject(object, 2, callback, id);
}
