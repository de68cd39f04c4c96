// pythonInterpreter.h -- test helper: the python3 that test peers and scripts run on.
#pragma once

#include <unistd.h>

/// Debian's python3 (installed with the test tools) when present: a
/// version-manager wrapper found first on the path can take seconds to
/// start on a loaded machine, longer than a test waits for its peer.
inline const char* pythonInterpreter()
{
   return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}
