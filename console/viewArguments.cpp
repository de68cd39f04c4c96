// viewArguments.cpp -- reading the arguments of an engine function's views form.
#include "console/viewArguments.h"

#include "console/language/numberText.h"
#include "platform/platformString.h"

S32 ViewCall::numberOf(const Arg& arg)
{
   return arg.text ? Platform::atoi(arg.text) : arg.number;
}

const char* ViewCall::textOf(const Arg& arg, U32& length)
{
   if (arg.text)
   {
      length = arg.length;
      return arg.text;
   }
   length = U32(scriptFormatInt(arg.scratch, ScratchSize, arg.number));
   return arg.scratch;
}
