// scriptObject.cpp -- ScriptObject: script callbacks around registration.
#include "console/objects/scriptObject.h"

#include "console/language/compiler.h"
#include "console/consoleCalls.h"
#include "console/language/consoleNamespace.h"
#include "console/scriptRuntime.h"
#include "core/freeListPool.h"
#include "core/stringTable.h"

IMPLEMENT_CONOBJECT(ScriptObject);

// Address sanitizer builds keep each object its own heap block, so that a
// use after deletion is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SCRIPT_OBJECT_POOL 0
#else
#define SCRIPT_OBJECT_POOL 1
#endif

namespace
{
#if SCRIPT_OBJECT_POOL
   static_assert(alignof(ScriptObject) <= 8, "the pool hands out 8-byte aligned blocks");

   FreeListPool<sizeof(ScriptObject)>& scriptObjectPool()
   {
      // Blocks of 16 KB: below the size the heap maps on its own.
      static FreeListPool<sizeof(ScriptObject)> pool(16376 / sizeof(ScriptObject));
      return pool;
   }
#endif
}

void* ScriptObject::operator new(std::size_t size)
{
#if SCRIPT_OBJECT_POOL
   if (size == sizeof(ScriptObject))
      return scriptObjectPool().alloc();
#endif
   return ::operator new(size);
}

void ScriptObject::operator delete(void* block, std::size_t size)
{
#if SCRIPT_OBJECT_POOL
   if (size == sizeof(ScriptObject))
   {
      scriptObjectPool().free(block);
      return;
   }
#endif
   ::operator delete(block);
}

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

namespace
{
   StringTableEntry scriptCallbackName(ScriptCallback callback)
   {
      // Interned once: string table pointers live until shutdown.
      static const StringTableEntry onAddName = StringTable::insert("onAdd");
      static const StringTableEntry onRemoveName = StringTable::insert("onRemove");
      return callback == ScriptCallback::OnAdd ? onAddName : onRemoveName;
   }

   /// The call itself, apart: most objects never make it.
   __attribute__((noinline)) void callScriptCallbackNow(SimObject* object, ScriptCallback callback)
   {
      char id[16];
      scriptFormatInt(id, sizeof(id), S32(object->getId()));   // "%d", without printf: every object's onAdd and onRemove
      Con::executefOnObject(object, 2, scriptCallbackName(callback), id);
   }
}

void callScriptCallbackWithId(SimObject* object, ScriptCallback callback)
{
   // Most objects' chains define neither callback.  The call would find no
   // function and only reset the argument offset: so much, without making
   // the call.  (The look-up reads the namespace tables as they are now, so
   // a callback defined later, or a chain relinked, is seen at once.)
   if (Namespace* ns = object->getNamespace())
   {
      NamespaceState::CallbackAnswer& known = Script::runtime()->namespaces.callbackAnswers[U32(callback)];
      U32 generation = Namespace::getGeneration();
      if (known.nameSpace != ns || known.generation != generation)
         known = { ns, generation, ns->lookup(scriptCallbackName(callback)) != nullptr };
      if (!known.defined)
      {
         Con::clearStringStackFunctionOffset();
         return;
      }
   }
   callScriptCallbackNow(object, callback);
}

#undef SCRIPT_OBJECT_POOL
