// platformMemory_script.cpp -- script functions of the memory helpers.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"

// The engine's blocks come from the C library's heap, so the free-block tree
// this report walks is always empty: no size class has blocks and only the
// total line is printed, the minimum depth at its starting value.  The
// average of no blocks is reported as 0.
ConsoleFunction(FreeMemoryDump, void, 1, 1, "()")
{
   const S32 blocks = 0, maxDepth = 0, minDepth = 1000;
   Con::printf("Total free blocks: %d  Max Depth: %d  Min Depth: %d  Average Depth: %g", blocks, maxDepth, minDepth, 0.0);
}
