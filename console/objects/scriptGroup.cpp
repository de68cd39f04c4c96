// scriptGroup.cpp -- ScriptGroup: script callbacks around registration.
#include "console/objects/scriptGroup.h"

#include "console/objects/scriptObject.h"

// Brackets a group's registration with script calls: onAdd is called only after the parent's onAdd
// has succeeded, and onRemove while the parent's onRemove is still to come.
IMPLEMENT_CONOBJECT(ScriptGroup);

ScriptGroup::ScriptGroup()
{
   mNSLinkMask = LinkClassName | LinkSuperClassName;
}

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callScriptCallbackWithId(this, ScriptCallback::OnAdd);
   return true;
}

void ScriptGroup::onRemove()
{
   callScriptCallbackWithId(this, ScriptCallback::OnRemove);
   Parent::onRemove();
}
