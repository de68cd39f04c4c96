// openGLDevice_script.cpp -- the script functions the card profile scripts call.
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "dgl/gl/openGLDevice.h"

// Turns the string arguments of two script calls into booleans and passes them, with the vendor
// and renderer texts, to OpenGLDevice's card profile functions.
ConsoleFunction(addCardProfile, void, 16, 16,
                "(vendor, renderer, safeMode, lockArray, subImage, fogTexture, noEnvColor, clipHigh, deleteContext, "
                "texCompress, interiorLock, skipFirstFog, only16, noArraysAlpha, proFile)")
{
   bool flags[12];
   // argv[0] is the function's own name, so the twelve flags sit in argv[3] to argv[14], in the
   // order of the usage text, and argv[15] is proFile.
   for (S32 i = 0; i < 12; i++)
      flags[i] = Platform::atob(argv[3 + i]);
   OpenGLDevice::addCardProfile(argv[1], argv[2], flags, argv[15]);
}

ConsoleFunction(addOSCardProfile, void, 6, 6, "(vendor, renderer, allowOpenGL, allowD3D, preferOpenGL)")
{
   OpenGLDevice::addOSCardProfile(argv[1], argv[2], Platform::atob(argv[3]), Platform::atob(argv[4]),
                                  Platform::atob(argv[5]));
}
