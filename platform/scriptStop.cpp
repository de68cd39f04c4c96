// scriptStop.cpp -- the one script stop request of the process, and its orderly quit mark.
#include "platform/scriptStop.h"

namespace Platform
{
   std::atomic<bool> gScriptStopRequested{ false };
   std::atomic<bool> gOrderlyQuitBegun{ false };
}
