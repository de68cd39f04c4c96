// openALBinding_script.cpp -- script functions that older game scripts still call and that do nothing here.
#include "console/consoleRegistration.h"
#include "platform/openALBinding.h"

// Extensions are bound by OpenALBinding::load; scripts written for drivers
// that needed an explicit call keep working.
ConsoleFunction(OpenALRegisterExtensions, void, 1, 1, "()")
{
   emptyFunction();
}

ConsoleFunction(qelAssert, void, 3, 3, "(condition, message)")
{
   emptyFunction();
}
