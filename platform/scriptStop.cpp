// scriptStop.cpp -- the one script stop request of the process.
#include "platform/scriptStop.h"

namespace Platform
{
   std::atomic<bool> gScriptStopRequested{ false };
}
