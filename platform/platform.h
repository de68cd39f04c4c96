// platform.h -- the Platform services every engine module may call (include this, not the parts).
#pragma once

#include "platform/types.h"
#include "platform/platformString.h"
#include "platform/platformMemory.h"
#include "platform/platformAssert.h"
#include "platform/platformProcess.h"
#include "platform/platformFile.h"
#include "platform/platformPaths.h"
