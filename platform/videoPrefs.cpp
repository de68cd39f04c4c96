// videoPrefs.cpp -- the display and render preferences' storage and their flag and text forms.
#include "platform/videoPrefs.h"

#include "platform/platformString.h"
#include "platform/stringInterner.h"

namespace Video
{
   Prefs& prefs()
   {
      static Prefs set;
      return set;
   }

   RenderPrefs& renderPrefs()
   {
      static RenderPrefs set;
      return set;
   }

   bool prefFlag(StringTableEntry pref, bool fallback)
   {
      return pref && *pref ? Platform::atob(pref) : fallback;
   }

   void setPrefFlag(StringTableEntry& pref, bool value)
   {
      pref = value ? "1" : "0";
   }

   void setPrefText(StringTableEntry& pref, const char* text)
   {
      pref = Platform::internString(text, true);
   }
}
