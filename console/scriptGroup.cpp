// scriptGroup.cpp -- ScriptGroup: script callbacks around registration.
#include "console/scriptGroup.h"

#include "console/console.h"
#include "platform/platform.h"

// Hands script the object's id as decimal text, once the parent has accepted the registration and
// again before the parent's own removal.
IMPLEMENT_CONOBJECT(ScriptGroup);

ScriptGroup::ScriptGroup()
{
   mNSLinkMask = LinkClassName | LinkSuperClassName;
}

bool ScriptGroup::onAdd()
{
   // A refused registration gets no onAdd callback.
   if (!Parent::onAdd())
      return false;
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(getId()));
   Con::executefOnObject(this, 2, "onAdd", id);
   return true;
}

void ScriptGroup::onRemove()
{
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(getId()));
   Con::executefOnObject(this, 2, "onRemove", id);
   Parent::onRemove();
}
