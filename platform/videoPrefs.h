// videoPrefs.h -- the display and render preferences shared by the video layer, the display devices and GL detection.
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

   /// What the display devices and GL detection decide about the card, and
   /// the settings they read.  The texts follow the rules of Prefs (the
   /// script layer binds each to the global named beside it); the three
   /// texture flags are bound by the texture manager when it is created.
   struct RenderPrefs
   {
      StringTableEntry disableSystemProfiling = "";          ///< $DisableSystemProfiling
      StringTableEntry allowTexGen = "";                     ///< $pref::OpenGL::allowTexGen
      StringTableEntry environmentMaps = "";                 ///< $pref::environmentMaps
      StringTableEntry disableEXTCompiledVertexArray = "";   ///< $pref::OpenGL::...
      StringTableEntry noEnvColor = "";
      StringTableEntry disableARBTextureCompression = "";
      StringTableEntry disableEXTFogCoord = "";
      StringTableEntry noDrawArraysAlpha = "";
      StringTableEntry interiorLockArrays = "";              ///< $pref::Interior::lockArrays
      StringTableEntry fogTexture = "";                      ///< $pref::TS::fogTexture
      StringTableEntry skipFirstFog = "";                    ///< $pref::TS::skipFirstFog
      // What the current context offers: $<name>Supported.
      StringTableEntry swapIntervalSupported = "";
      StringTableEntry fogCoordSupported = "";
      StringTableEntry textureCompressionSupported = "";
      StringTableEntry anisotropySupported = "";
      StringTableEntry palettedTextureSupported = "";
      // $pref::OpenGL::force16BitTexture, forcePalettedTexture, disableSubImage.
      bool force16BitTexture = false;
      bool forcePalettedTexture = false;
      bool disableSubImage = false;
   };

   /// The one set, living for the whole program.
   RenderPrefs& renderPrefs();

   /// A preference read as a flag: fallback while it is "", else Platform::atob.
   bool prefFlag(StringTableEntry pref, bool fallback = false);
   /// Stores a flag the way the console stores one: "1" or "0".
   void setPrefFlag(StringTableEntry& pref, bool value);
   /// Stores a copy of the text (null stores "").
   void setPrefText(StringTableEntry& pref, const char* text);
}
