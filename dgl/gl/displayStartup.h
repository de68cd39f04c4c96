// displayStartup.h -- display start-up when the canvas is made: device probes and the preferred device and mode.
#pragma once

#include "platform/types.h"

namespace DisplayStartup
{
   /// Run when a script creates the canvas: probes and installs the display
   /// devices (logging each), stores the title and extent, and opens the
   /// device and mode the preferences ask for.  Without a display, or
   /// without a GL library, nothing opens: the messages say why and the
   /// engine goes on without a window.  True when a device opened.
   bool startVideo(S32 width, S32 height, const char* title);
   /// Clears the remembered mode, reads `$pref::Video::fullScreen` and the mode
   /// text, and tries the preferred device, then "OpenGL", "D3D" and "Voodoo2".
   bool openDisplayFromPrefs();
}
