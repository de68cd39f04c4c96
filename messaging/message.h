// message.h -- Message: a script object sent through message queues, kept alive by references.
#pragma once

#include "console/objects/simObject.h"

/// Created by "newmsg" (its name becomes its class namespace) or by "new".
/// References: each holder adds one; when the last is released the message
/// is deleted.  A dispatch holds one for its duration.
class Message : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(Message);

   Message();

   void addReference() { mRefCount++; }
   /// Deletes the message when the count drops to 0 or below.
   void freeReference();
   S32 getRefCount() const { return mRefCount; }

   /// The script class name ("class") when set, else the engine class name.
   const char* getType();

   /// Calls the script "onAdd" / "onRemove" (no arguments after %this).
   bool onAdd() override;
   void onRemove() override;

private:
   S32 mRefCount = 0;
};
