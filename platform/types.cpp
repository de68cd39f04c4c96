// types.cpp -- compile-time checks of the engine's number types.
#include "platform/types.h"

static_assert(sizeof(U8) == 1 && sizeof(U16) == 2 && sizeof(U32) == 4 && sizeof(U64) == 8, "integer sizes");
static_assert(makeFourCC('X', 'C', 'H', 'K') == 0x4B484358u, "fourCC byte order");
