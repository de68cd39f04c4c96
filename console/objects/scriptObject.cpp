// scriptObject.cpp -- ScriptObject: script callbacks around registration.
#include "console/objects/scriptObject.h"

#include "console/language/compiler.h"
#include "console/consoleCalls.h"
#include "console/language/consoleNamespace.h"
#include "core/stringTable.h"

IMPLEMENT_CONOBJECT(ScriptObject);

ScriptObject::ScriptObject() : SimObject(LinkClassName | LinkSuperClassName) {}

bool ScriptObject::onAdd()
{
   if (!Parent::onAdd())
      return false;
   callScriptCallbackWithId(this, ScriptCallback::OnAdd);
   return true;
}

void ScriptObject::onRemove()
{
   callScriptCallbackWithId(this, ScriptCallback::OnRemove);
   Parent::onRemove();
}

void callScriptCallbackWithId(SimObject* object, ScriptCallback callback)
{
   // Interned once: string table pointers live until shutdown.
   static const StringTableEntry onAddName = StringTable::insert("onAdd");
   static const StringTableEntry onRemoveName = StringTable::insert("onRemove");
   StringTableEntry name = callback == ScriptCallback::OnAdd ? onAddName : onRemoveName;
   // Most objects' chains define neither callback.  The call would find no
   // function and only reset the argument offset: so much, without making
   // the call.  (The look-up reads the namespace tables as they are now, so
   // a callback defined later, or a chain relinked, is seen at once.)
   Namespace* ns = object->getNamespace();
   if (ns && !ns->lookup(name))
   {
      Con::clearStringStackFunctionOffset();
      return;
   }
   char id[16];
   scriptFormatInt(id, sizeof(id), S32(object->getId()));   // "%d", without printf: every object's onAdd and onRemove
   Con::executefOnObject(object, 2, name, id);
}
