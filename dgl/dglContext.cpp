// dglContext.cpp -- the one drawing context of the process.
#include "dgl/dglContext.h"

namespace
{
   DglContext gContext;
}

DglContext& dglContext()
{
   return gContext;
}
