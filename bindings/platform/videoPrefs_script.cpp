// videoPrefs_script.cpp -- the display and render preferences as their script globals ($pref::Video::..., $pref::OpenGL::...).
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "platform/videoPrefs.h"

namespace
{
   // Pairs a script global with a member of Video::Prefs. Holding a member pointer rather than an
   // address lets the table be constant data that needs no Prefs object until binding.
   struct PrefBinding
   {
      const char* name;
      StringTableEntry Video::Prefs::*field;
   };

   // The binding loop walks this whole table, so a new preference needs only a row here and a
   // StringTableEntry field in Video::Prefs.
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

   // A separate type from PrefBinding because a pointer to member is tied to its class: a
   // RenderPrefs field cannot be stored as a Video::Prefs one.
   struct RenderPrefBinding
   {
      const char* name;
      StringTableEntry Video::RenderPrefs::*field;
   };

   // Names with and without the $pref:: prefix are bound in the same way; the prefix makes no
   // difference to the loop below.
   const RenderPrefBinding gRenderPrefBindings[] = {
      {"$DisableSystemProfiling", &Video::RenderPrefs::disableSystemProfiling},
      {"$pref::OpenGL::allowTexGen", &Video::RenderPrefs::allowTexGen},
      {"$pref::environmentMaps", &Video::RenderPrefs::environmentMaps},
      {"$pref::OpenGL::disableEXTCompiledVertexArray", &Video::RenderPrefs::disableEXTCompiledVertexArray},
      {"$pref::OpenGL::noEnvColor", &Video::RenderPrefs::noEnvColor},
      {"$pref::OpenGL::disableARBTextureCompression", &Video::RenderPrefs::disableARBTextureCompression},
      {"$pref::OpenGL::disableEXTFogCoord", &Video::RenderPrefs::disableEXTFogCoord},
      {"$pref::OpenGL::noDrawArraysAlpha", &Video::RenderPrefs::noDrawArraysAlpha},
      {"$pref::Interior::lockArrays", &Video::RenderPrefs::interiorLockArrays},
      {"$pref::TS::fogTexture", &Video::RenderPrefs::fogTexture},
      {"$pref::TS::skipFirstFog", &Video::RenderPrefs::skipFirstFog},
      {"$SwapIntervalSupported", &Video::RenderPrefs::swapIntervalSupported},
      {"$FogCoordSupported", &Video::RenderPrefs::fogCoordSupported},
      {"$TextureCompressionSupported", &Video::RenderPrefs::textureCompressionSupported},
      {"$AnisotropySupported", &Video::RenderPrefs::anisotropySupported},
      {"$PalettedTextureSupported", &Video::RenderPrefs::palettedTextureSupported},
   };

   /// Bound as case-kept text, so that each global reads back what was set.
   void bindVideoPrefs()
   {
      // Taken by reference because the addresses of its fields are handed to the console; binding
      // a local copy would leave the globals pointing at dead memory.
      Video::Prefs& prefs = Video::prefs();
      // Applying the member pointer to the object gives the field's address: the first row binds
      // $pref::Video::resolution to &prefs.resolution.
      for (const PrefBinding& binding : gPrefBindings)
         Con::addOptionalVariable(binding.name, TypeCaseString, &(prefs.*binding.field));
      Video::RenderPrefs& render = Video::renderPrefs();
      for (const RenderPrefBinding& binding : gRenderPrefBindings)
         Con::addOptionalVariable(binding.name, TypeCaseString, &(render.*binding.field));
   }

   // Constructed with the other statics and given only the function's address. Both tables are
   // constant data, so they are ready whenever the function runs.
   ConsoleInitHook gBindVideoPrefs(&bindVideoPrefs);
}
