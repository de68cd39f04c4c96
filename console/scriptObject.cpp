// scriptObject.cpp -- ScriptObject: script callbacks around registration.
#include "console/scriptObject.h"

#include "console/console.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(ScriptObject);

ScriptObject::ScriptObject() : SimObject(LinkClassName | LinkSuperClassName) {}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(getId()));
   Con::executefOnObject(this, 2, "onAdd", id);
   return true;
}

void ScriptObject::onRemove()
{
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(getId()));
   Con::executefOnObject(this, 2, "onRemove", id);
   Parent::onRemove();
}
