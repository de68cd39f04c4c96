// simObjectTypes.cpp -- console types of object pointers held in fields: by name or id, and by name only.
#include "console/simObject.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simManager.h"
#include "platform/platform.h"

// Turns object pointers held in fields into text and back. Reading copies a name or id into a
// return buffer; writing looks the text up through Sim::findObject and stores what it returns. The
// two types differ in reading an unnamed object: one gives its id, the other an empty text.
ConsoleType(SimObjectPtr, TypeSimObjectPtr, sizeof(SimObject*))

ConsoleGetType(TypeSimObjectPtr)
{
   SimObject* object = *static_cast<SimObject**>(dptr);
   char* buffer = Con::allocReturnBuffer(256);
   if (!object)
      buffer[0] = 0;
   else if (object->getName())
      Platform::strcpyCut(buffer, 256, object->getName());
   else
      Platform::sprintf(buffer, 256, "%d", S32(object->getId()));
   return buffer;
}

ConsoleSetType(TypeSimObjectPtr)
{
   if (argc == 1)
      *static_cast<SimObject**>(dptr) = Sim::findObject(argv[0]);
   else
      Con::printf("(TypeSimObjectPtr) Cannot set multiple args to a single S32.");
}

ConsoleType(SimObjectPtr, TypeSimObjectName, sizeof(SimObject*))

ConsoleGetType(TypeSimObjectName)
{
   SimObject* object = *static_cast<SimObject**>(dptr);
   char* buffer = Con::allocReturnBuffer(128);
   Platform::strcpyCut(buffer, 128, object && object->getName() ? object->getName() : "");
   return buffer;
}

// Both types write by the same look-up; any argument count other than one leaves the field as it
// was.
ConsoleSetType(TypeSimObjectName)
{
   if (argc == 1)
      *static_cast<SimObject**>(dptr) = Sim::findObject(argv[0]);
   else
      Con::printf("(TypeSimObjectName) Cannot set multiple args to a single S32.");
}
