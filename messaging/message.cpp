// message.cpp -- Message: references, type and script callbacks.
#include "messaging/message.h"

#include "console/consoleCalls.h"

IMPLEMENT_CONOBJECT(Message);

Message::Message() : SimObject(LinkClassName | LinkSuperClassName) {}

void Message::freeReference()
{
   if (--mRefCount <= 0)
      // Registered or not: deleteObject waits for every pin holder.
      deleteObject();
}

const char* Message::getType()
{
   StringTableEntry scriptClass = getClassNamespace();
   return scriptClass && *scriptClass ? scriptClass : getClassName();
}

bool Message::onAdd()
{
   if (!Parent::onAdd())
      return false;
   linkNamespaces();
   Con::executefOnObject(this, 1, "onAdd");
   return true;
}

void Message::onRemove()
{
   Con::executefOnObject(this, 1, "onRemove");
   unlinkNamespaces();
   Parent::onRemove();
}
