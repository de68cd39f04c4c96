// videoPrefs_script.cpp -- the display preferences as the script globals $pref::Video::...
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/consoleTypes.h"
#include "platform/videoPrefs.h"

namespace
{
   struct PrefBinding
   {
      const char* name;
      StringTableEntry Video::Prefs::*field;
   };

   const PrefBinding gPrefBindings[] = {
      {"$pref::Video::resolution", &Video::Prefs::resolution},
      {"$pref::Video::windowedRes", &Video::Prefs::windowedRes},
      {"$pref::Video::fullScreen", &Video::Prefs::fullScreen},
      {"$pref::Video::displayDevice", &Video::Prefs::displayDevice},
      {"$pref::Video::allowOpenGL", &Video::Prefs::allowOpenGL},
      {"$pref::Video::allowD3D", &Video::Prefs::allowD3D},
      {"$pref::Video::preferOpenGL", &Video::Prefs::preferOpenGL},
      {"$pref::Video::appliedPref", &Video::Prefs::appliedPref},
      {"$pref::Video::clipHigh", &Video::Prefs::clipHigh},
      {"$pref::Video::only16", &Video::Prefs::only16},
      {"$pref::Video::safeModeOn", &Video::Prefs::safeModeOn},
      {"$pref::Video::deleteContext", &Video::Prefs::deleteContext},
      {"$pref::Video::disableVerticalSync", &Video::Prefs::disableVerticalSync},
      {"$pref::Video::profiledVendor", &Video::Prefs::profiledVendor},
      {"$pref::Video::profiledRenderer", &Video::Prefs::profiledRenderer},
      {"$pref::Video::defaultsVendor", &Video::Prefs::defaultsVendor},
      {"$pref::Video::defaultsRenderer", &Video::Prefs::defaultsRenderer},
   };

   /// Bound as case-kept text, so that each global reads back what was set.
   void bindVideoPrefs()
   {
      Video::Prefs& prefs = Video::prefs();
      for (const PrefBinding& binding : gPrefBindings)
         Con::addOptionalVariable(binding.name, TypeCaseString, &(prefs.*binding.field));
   }

   ConsoleInitHook gBindVideoPrefs(&bindVideoPrefs);
}
