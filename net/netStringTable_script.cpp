// netStringTable_script.cpp -- the tagged-string script functions: make, read, build and release tagged values.
#include "net/netStringTable.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
   /// The id of a tagged value: the number after a leading byte 1, or from
   /// the start of a text without one.
   U32 tagIdOf(const char* tag)
   {
      if (!tag)
         return 0;
      return U32(Platform::atoi(tag[0] == 1 ? tag + 1 : tag));
   }

   /// Byte 1 followed by the id in decimal, in a return buffer.
   const char* taggedValue(U32 id)
   {
      char* out = Con::allocReturnBuffer(16);
      Platform::sprintf(out, 16, "%c%u", 1, id);
      return out;
   }
}

ConsoleFunction(addTaggedString, const char*, 2, 2, "(string text) Enters the text in the tagged string table and returns its tagged value.")
{
   NetStringTable& table = NetStringTable::global();
   U32 id = table.addString(argv[1]);
   // The script's reference replaces the one addString made.
   table.incStringRefScript(id);
   table.removeString(id, false);
   return taggedValue(id);
}

ConsoleFunction(removeTaggedString, void, 2, 2, "(tag) Drops one script reference of a tagged value.")
{
   // The id follows the first character, whatever it is.
   const char* tag = argv[1];
   U32 id = tag[0] ? U32(Platform::atoi(tag + 1)) : 0;
   NetStringTable::global().removeString(id, true);
}

ConsoleFunction(getTaggedString, const char*, 2, 2, "(tag) The text of a tagged value; empty when it is not in the table.")
{
   const char* text = NetStringTable::global().lookupString(tagIdOf(argv[1]));
   return text ? Con::copyToReturnBuffer(text) : "";
}

ConsoleFunction(buildTaggedString, const char*, 2, 11,
                "(tag, arg1, ... arg9) The tag's text with %1 to %9 replaced by the arguments.")
{
   // At most 511 characters; the text ends at the first %n whose argument is
   // missing or does not fit.  Tagged arguments are copied as they are.
   const U32 Capacity = 512;
   char* out = Con::allocReturnBuffer(Capacity);
   out[0] = 0;
   const char* text = NetStringTable::global().lookupString(tagIdOf(argv[1]));
   if (!text)
      return out;
   U32 length = 0;
   for (const char* p = text; *p && length + 1 < Capacity; p++)
   {
      if (p[0] == '%' && p[1] >= '1' && p[1] <= '9')
      {
         S32 argIndex = p[1] - '0' + 1;
         if (argIndex >= argc)
            break;
         U32 argLength = U32(std::strlen(argv[argIndex]));
         if (length + argLength + 1 > Capacity)
            break;
         std::memcpy(out + length, argv[argIndex], argLength);
         length += argLength;
         p++;
         continue;
      }
      out[length++] = *p;
   }
   out[length] = 0;
   return out;
}
