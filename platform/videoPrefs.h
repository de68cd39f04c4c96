// videoPrefs.h -- the display preferences ($pref::Video::...) shared by the video layer and the display devices.
#pragma once

#include "platform/types.h"

namespace Video
{
   /// Each preference holds the text a script or the engine last gave it, ""
   /// until then.  The script layer binds `$pref::Video::<name>` to each
   /// field at console start-up, so scripts and engine see one value and a
   /// global reads back exactly what was set.  Texts are interned or
   /// literals; change them through setPrefText / setPrefFlag.
   struct Prefs
   {
      StringTableEntry resolution = "";          ///< full-screen mode, "w h bpp"
      StringTableEntry windowedRes = "";         ///< windowed mode, "w h bpp"
      StringTableEntry fullScreen = "";
      StringTableEntry displayDevice = "";       ///< the device opened last
      StringTableEntry allowOpenGL = "";
      StringTableEntry allowD3D = "";
      StringTableEntry preferOpenGL = "";
      StringTableEntry appliedPref = "";
      StringTableEntry clipHigh = "";            ///< leave out modes above 1152 x 864
      StringTableEntry only16 = "";              ///< leave out 32-bit modes
      StringTableEntry safeModeOn = "";
      StringTableEntry deleteContext = "";
      StringTableEntry disableVerticalSync = "";
      StringTableEntry profiledVendor = "";      ///< the card the profile was made for
      StringTableEntry profiledRenderer = "";
      StringTableEntry defaultsVendor = "";
      StringTableEntry defaultsRenderer = "";
   };

   /// The one set, living for the whole program.
   Prefs& prefs();

   /// A preference read as a flag: fallback while it is "", else Platform::atob.
   bool prefFlag(StringTableEntry pref, bool fallback = false);
   /// Stores a flag the way the console stores one: "1" or "0".
   void setPrefFlag(StringTableEntry& pref, bool value);
   /// Stores a copy of the text (null stores "").
   void setPrefText(StringTableEntry& pref, const char* text);
}
