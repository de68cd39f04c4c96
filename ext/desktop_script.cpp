// desktop_script.cpp -- Set_Desktop and Print_Screen: desktop services this platform does not offer.
//
// Linux desktops have no common wallpaper service, and printing a screen copy
// needs a print system the engine does not talk to; both functions keep their
// script signatures, change nothing and say so on the console.
#include "console/console.h"
#include "console/consoleRegistration.h"

ConsoleFunction(Set_Desktop, const char*, 2, 2, "(imagePath) Makes an image the desktop wallpaper where the platform allows it.")
{
   Con::warnf("Set_Desktop - setting the desktop wallpaper is not available on this platform; \"%s\" was not applied.",
              argv[1]);
   return "";
}

ConsoleFunction(Print_Screen, void, 4, 4, "(scale, xOffset, yOffset) Prints the screen where the platform allows it.")
{
   Con::warnf("Print_Screen - printing the screen is not available on this platform; nothing was printed.");
}
