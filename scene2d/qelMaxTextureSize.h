// qelMaxTextureSize.h -- the largest texture side the GL driver accepts.
#pragma once

#include "platform/types.h"

/// GL_MAX_TEXTURE_SIZE as the driver reports it; 0 while no GL library is loaded.
S32 qelQueryMaxTextureSize();
