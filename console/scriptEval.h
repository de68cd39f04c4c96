// scriptEval.h -- interpreter settings and the interpreter's seam to script objects.
#pragma once

#include "platform/types.h"

#include <string>

class SimObject;
class Namespace;

namespace ScriptEval
{
   /// Script function calls may nest this deep by default.  A call past the
   /// limit (or one that would exhaust the C++ stack) prints an error with
   /// the script position and stops every running script function: each
   /// returns at once with an empty result, frames popped, and the engine
   /// goes on.  The setting is the script global "$Con::maxCallDepth".
   constexpr S32 DefaultMaxCallDepth = 1000;

   S32 getMaxCallDepth();
   void setMaxCallDepth(S32 depth);
   /// Address of the setting, for binding it to a script global.
   S32* maxCallDepthSetting();
   /// Script function calls running now.
   U32 getCallDepth();
   /// True while scripts are being stopped after the depth limit was hit.
   bool isUnwinding();

   // ---- Objects (filled in by the object model) -------------------------------

   /// The object a text names (name, path or id); null for a text with a blank.
   SimObject* findObject(const char* text);
   /// Id of the first member of group whose internal name is name; 0 when none.
   S64 findChildByInternalName(SimObject* group, StringTableEntry name, bool recursive, const char* position);
   std::string getObjectField(SimObject* object, StringTableEntry field, const char* index);
   void setObjectField(SimObject* object, StringTableEntry field, const char* index, const char* value);
   /// The method entry visible from the object's namespace chain.
   void* lookupMethodEntry(SimObject* object, StringTableEntry name);
   /// Prints "  Object %s(%d) %s" for an unknown method.
   void printObjectChain(SimObject* object);
}
