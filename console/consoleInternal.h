// consoleInternal.h -- declarations shared by the console runtime's own files; other subsystems include console.h.
#pragma once

#include "platform/types.h"

namespace Con
{
   /// The value of an object field path "object.field[.field...]": the first
   /// part names an object (name, path or id), each further part a field of the
   /// current object whose value names the next object.  "" for a missing
   /// object or field, or a path of one part.
   const char* getObjectFieldPath(const char* path);

   /// Completion over the methods of the object named by `objectName`;
   /// false when no such object exists (the completion then does nothing).
   bool completeObjectMethod(const char* objectName, const char* prevText, S32 baseLen, bool forward, const char** result);

   /// Writes text in the escaped form of script literals; out holds 4 bytes
   /// per input byte plus the terminator.  (The scanner owns it.)
   void expandEscape(char* out, const char* text);

   /// The call depth used to indent printed lines while tracing (0 when off).
   U32 getTraceIndent();
}
