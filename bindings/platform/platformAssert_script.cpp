// platformAssert_script.cpp -- $FP::DisableAsserts, the switch that ends an assertion without a box.
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "platform/platformAssert.h"

namespace
{
   /// Bound as text, so that the global reads back exactly what was set.
   void bindDisableAsserts()
   {
      Con::addOptionalVariable("$FP::DisableAsserts", TypeCaseString, &PlatformAssert::smDisableAsserts);
   }

   ConsoleInitHook gBindDisableAsserts(&bindDisableAsserts);
}
