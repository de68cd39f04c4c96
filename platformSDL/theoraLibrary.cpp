// theoraLibrary.cpp -- the Theora entry table and the library behind it.
#include "platform/theoraLibrary.h"

#define OMBRASTEL_LAZY_LIBRARY gTheoraLibrary
OMBRASTEL_DEFINE_LAZY_LIBRARY(OMBRASTEL_THEORA_FUNCTIONS, "libtheoradec.so.1", "Theora", "movies cannot play",
                              "Theora is not available: its library could not be loaded")
#undef OMBRASTEL_LAZY_LIBRARY
