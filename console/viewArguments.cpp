// viewArguments.cpp -- reading the arguments of an engine function's views form.
#include "console/viewArguments.h"

#include "console/language/numberText.h"
#include "platform/platformString.h"

S32 ViewCall::readNumber(const char* text)
{
   return Platform::atoi(text);
}

const char* ViewCall::writeDigits(const Arg& arg, U32& length)
{
   length = U32(scriptFormatInt(arg.scratch, ScratchSize, arg.number));
   return arg.scratch;
}
