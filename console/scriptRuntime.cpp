// scriptRuntime.cpp -- the one script runtime, made first and gone last.
#include "console/scriptRuntime.h"

// Priority 101 is the first one programs may use: the runtime is built
// before every other static object and destroyed after them.
__attribute__((init_priority(101))) ScriptRuntime Script::detail::runtime;
