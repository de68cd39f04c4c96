// consoleVariables.h -- the console's global variables: read, set, bind to engine values.
#pragma once

#include "platform/types.h"

namespace Con
{
   // ---- Variables ----------------------------------------------------------------
   //
   // All on the global variables.  A name without its '$' gets one; names that
   // differ only in case are one variable.

   void setVariable(const char* name, const char* value);
   void setBoolVariable(const char* name, bool value);
   void setIntVariable(const char* name, S32 value);
   void setFloatVariable(const char* name, F32 value);

   /// The text of a global variable, "" when missing.  A name of the form
   /// object.field[.field...] (no '$', not a global function name) reads that
   /// field of that object.  The text is borrowed: valid until the variable
   /// changes or the next script call.
   const char* getVariable(const char* name);
   /// The default when the text is empty, else the text read as bool ("true"
   /// in any case or a non-zero number), integer or float.
   bool getBoolVariable(const char* name, bool def = false);
   S32 getIntVariable(const char* name, S32 def = 0);
   F32 getFloatVariable(const char* name, F32 def = 0.0f);

   /// Sets "%name" in the innermost call frame; the caller makes sure one exists.
   void setLocalVariable(const char* name, const char* value);

   /// Binds the global variable to program memory of console type `type`:
   /// reads and writes from scripts go through the type into *dataPtr.
   bool addVariable(const char* name, S32 type, void* dataPtr);
   /// addVariable for a secret such as a password: export leaves it out,
   /// so it is never printed or written into a preferences file.
   bool addSecretVariable(const char* name, S32 type, void* dataPtr);
   /// addVariable for a setting that scripts may leave unset (text that
   /// reads "" until set): export leaves it out while it reads "", as it
   /// leaves out a global that was never set.
   bool addOptionalVariable(const char* name, S32 type, void* dataPtr);
   /// Removes the global variable (a binding included); false when missing.
   bool removeVariable(const char* name);

   /// "$" + name / "%" + name in a buffer of the calling thread, valid until
   /// its next call.
   const char* prependDollar(const char* name);
   const char* prependPercent(const char* name);
}
