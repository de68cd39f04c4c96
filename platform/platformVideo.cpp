// platformVideo.cpp -- the video layer: installed display devices, device and mode switches, gamma adjustment.
#include "platform/platformVideo.h"
#include "platform/log.h"

#include "platform/gameInterface.h"
#include "platform/platformInput.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   /// The video layer's one state record.
   struct VideoState
   {
      std::vector<DisplayDevice*> devices;   ///< owned, in installation order
      DisplayDevice* current = nullptr;
      Resolution mode;
      bool fullScreen = false;
      bool changing = false;            ///< a device call runs: window messages it causes are ignored
      bool texturesReleased = false;    ///< the game was told to release its textures and has not restored them
      bool deviceReady = false;
      bool minimized = false;
      F32 gammaAdjust = 0.0f;
      F32 baseGamma = -1.0f;            ///< -1 until read from the device
      Video::DeactivateGameHook deactivateGame = nullptr;
      Video::ReactivateGameHook reactivateGame = nullptr;
      Video::ActivatedHook activated = nullptr;
   };

   VideoState& state()
   {
      static VideoState s;
      return s;
   }

   /// Sets the changing flag around one device call.
   struct ChangingScope
   {
      // Holds the value found on entry, so the end of a nested scope leaves the flag set for the
      // outer one.
      bool previous;
      ChangingScope() : previous(state().changing) { state().changing = true; }
      ~ChangingScope() { state().changing = previous; }
   };

   void releaseGameTextures()
   {
      // The flag makes release and restore strict pairs: if deactivate already released the
      // textures, a device switch before reactivation does not release them a second time.
      if (!state().texturesReleased)
      {
         if (Game)
            Game->releaseTextures();
         state().texturesReleased = true;
      }
   }

   void restoreGameTextures()
   {
      if (state().texturesReleased)
      {
         if (Game)
            Game->restoreTextures();
         state().texturesReleased = false;
      }
   }

   /// Applies base + adjustment when the base gamma is known or the device reports it now.
   void applyGamma()
   {
      VideoState& s = state();
      if (!s.current)
         return;
      // The base is read once and then kept. With a base of 1.0, adjustments of 0.2 and then 0.5
      // give 1.2 and 1.5; reading the adjusted device again would give 1.7.
      if (s.baseGamma < 0.0f)
      {
         F32 gamma;
         ChangingScope changing;
         // A device that cannot report leaves the base at -1, so the next call asks again.
         if (!s.current->getGammaCorrection(gamma))
            return;
         s.baseGamma = gamma;
      }
      ChangingScope changing;
      s.current->setGammaCorrection(s.baseGamma + s.gammaAdjust);
   }

   /// The mode of the full-screen or windowed preference as "%d %d %d".
   Resolution modeFromPrefs(bool fullScreen)
   {
      const char* text = fullScreen ? Video::prefs().resolution : Video::prefs().windowedRes;
      S32 fields[3] = {0, 0, 0};
      Platform::scanInts(text, fields, 3);
      return Resolution(fields[0], fields[1], fields[2]);
   }

   // Deletes without calling shutdown. setDevice, which removes only a device that was not
   // requested, has already shut this one down if it was current.
   void removeDevice(DisplayDevice* device)
   {
      VideoState& s = state();
      for (size_t i = 0; i < s.devices.size(); i++)
         if (s.devices[i] == device)
         {
            s.devices.erase(s.devices.begin() + i);
            break;
         }
      if (s.current == device)
         s.current = nullptr;
      delete device;
   }
}

// ---- DisplayDevice ---------------------------------------------------------------------

bool DisplayDevice::setResolution(U32 width, U32 height, U32 bpp)
{
   return setScreenMode(width, height, bpp, Video::isFullScreen(), false, true);
}

bool DisplayDevice::toggleFullScreen()
{
   Resolution mode = Video::getResolution();
   return setScreenMode(mode.w, mode.h, mode.bpp, !Video::isFullScreen(), false, true);
}

void DisplayDevice::applyModeLimits(bool clipHigh, bool only16)
{
   // Runs from the back because erase moves the later entries down one place, and those have been
   // checked already. The index is signed so that it can reach -1, which also ends the loop at
   // once for an empty list.
   for (S32 i = S32(mResolutionList.size()) - 1; i >= 0; i--)
   {
      const Resolution& mode = mResolutionList[i];
      if ((clipHigh && (mode.w > 1152 || mode.h > 864)) || (only16 && mode.bpp == 32))
         mResolutionList.erase(mResolutionList.begin() + i);
   }
}

Resolution DisplayDevice::nearestMode(const Resolution& request, bool depthCounts) const
{
   if (mResolutionList.empty())
      return request;
   S32 best = -1;
   S64 bestDistance = 0;
   for (U32 i = 0; i < mResolutionList.size(); i++)
   {
      const Resolution& mode = mResolutionList[i];
      if (mode == request || (!depthCounts && mode.w == request.w && mode.h == request.h))
         return mode;
      // In 64 bits: a script may ask for any size up to the S32 limits.
      S64 distance = std::abs(S64(mode.h) - request.h) + std::abs(S64(mode.w) - request.w);
      // A wrong depth weighs as much as one pixel. For a request of 1000x700, 800x600 scores 100 +
      // 200 = 300 and 1024x768 scores 68 + 24 = 92, so 1024x768 wins even at the wrong depth, with
      // 93.
      if (depthCounts && mode.bpp != request.bpp)
         distance += 1;
      if (best < 0 || distance < bestDistance)
      {
         best = S32(i);
         bestDistance = distance;
      }
   }
   return mResolutionList[size_t(best)];
}

// ---- Video ---------------------------------------------------------------------------------

namespace Video
{
   bool installDevice(DisplayDevice* device)
   {
      if (!device)
         return false;
      state().devices.push_back(device);
      return true;
   }

   DisplayDevice* findDevice(const char* name)
   {
      for (DisplayDevice* device : state().devices)
         if (std::strcmp(device->getName(), name) == 0)
            return device;
      return nullptr;
   }

   U32 getDeviceCount() { return U32(state().devices.size()); }
   DisplayDevice* getDeviceAt(U32 index) { return index < state().devices.size() ? state().devices[index] : nullptr; }
   DisplayDevice* getDevice() { return state().current; }
   bool isDeviceReady() { return state().deviceReady; }
   bool texturesReleased() { return state().texturesReleased; }
   F32 gammaAdjustment() { return state().gammaAdjust; }

   void setCurrentMode(const Resolution& mode, bool fullScreen)
   {
      state().mode = mode;
      state().fullScreen = fullScreen;
   }

   void setGameActivationHooks(DeactivateGameHook deactivate, ReactivateGameHook reactivate)
   {
      state().deactivateGame = deactivate;
      state().reactivateGame = reactivate;
   }

   void setActivatedHook(ActivatedHook hook)
   {
      state().activated = hook;
   }

   // Looks the device up, shuts down a different current one, lets the preferences redirect the
   // request or drop the rival device, then activates. A redirect calls this function again with
   // the other name and returns that call's result.
   bool setDevice(const char* name, U32 width, U32 height, U32 bpp, bool fullScreen)
   {
      VideoState& s = state();
      DisplayDevice* requested = findDevice(name);
      DisplayDevice* openGL = findDevice("OpenGL");
      DisplayDevice* d3d = findDevice("D3D");
      bool openGLRequest = Platform::stricmp(name, "OpenGL") == 0;
      bool d3dRequest = Platform::stricmp(name, "D3D") == 0;
      // Tested before anything is torn down, so an unknown name leaves the current device running.
      if (!requested)
      {
         Log::warnf("\"%s\" display device not found!", name);
         return false;
      }

      if (s.current && s.current != requested)
      {
         Log::printf("Deactivating the previous display device...");
         releaseGameTextures();
         ChangingScope changing;
         s.current->shutdown();
      }

      // The allow-OpenGL preference only chooses between devices: with no
      // Direct3D device installed (always so on this platform) OpenGL is
      // never refused, redirected or removed.
      Prefs& prefs = Video::prefs();
      bool skipPreference = false;
      if (openGL && d3d && !prefFlag(prefs.allowOpenGL))
      {
         if (openGLRequest)
         {
            // The caller's size gives way to the stored preference. The second call carries the
            // name D3D, so it passes this branch by, removes OpenGL and goes on to activate.
            Resolution mode = modeFromPrefs(fullScreen);
            return setDevice("D3D", mode.w, mode.h, mode.bpp, fullScreen);
         }
         // Reached only when OpenGL was not requested, so requested still points at a live device.
         removeDevice(openGL);
         skipPreference = true;
      }
      else if (d3d)
      {
         if (!prefFlag(prefs.allowD3D))
         {
            if (d3dRequest)
            {
               // The same redirect the other way round. With no OpenGL device installed, the
               // second call ends in the not-found warning and returns false.
               Resolution mode = modeFromPrefs(fullScreen);
               return setDevice("OpenGL", mode.w, mode.h, mode.bpp, fullScreen);
            }
            removeDevice(d3d);
            skipPreference = true;
         }
         else if (openGLRequest && !prefFlag(prefs.preferOpenGL) && !prefFlag(prefs.appliedPref))
         {
            Resolution mode = modeFromPrefs(fullScreen);
            // Set before the redirect, so this diversion happens once: while the flag stays set, a
            // later OpenGL request is carried out.
            setPrefFlag(prefs.appliedPref, true);
            return setDevice("D3D", mode.w, mode.h, mode.bpp, fullScreen);
         }
      }
      if (!skipPreference)
         setPrefFlag(prefs.appliedPref, true);

      Log::printf("Activating the %s display device...", name);
      s.current = requested;
      bool result;
      {
         // The inner block ends the scope right after the device call, so the flag has its former
         // value again when the textures are restored and the hook runs.
         ChangingScope changing;
         result = requested->activate(width, height, bpp, fullScreen);
      }
      s.deviceReady = true;
      s.minimized = false;
      // After a failed activation the textures stay marked as released, which leaves the restoring
      // to a later successful switch or a reactivate.
      if (result)
      {
         restoreGameTextures();
         applyGamma();
         if (s.activated)
            s.activated();
      }

      S32 maxTextureSize = requested->maxTextureSize();
      if (maxTextureSize > 0)
         Log::printf("Max Texture Size reported as: %d", maxTextureSize);
      else
         Log::warnf("Max Texture Size reported as: %d !", maxTextureSize);
      return result;
   }

   bool setScreenMode(U32 width, U32 height, U32 bpp, bool fullScreen)
   {
      if (!state().current)
         return false;
      // Lasts until the function returns, so a deactivate or reactivate that the mode change sets
      // off returns at once.
      ChangingScope changing;
      // Each zero is replaced on its own: 1024, 0, 0 asks for 1024x600 at 32 bits.
      return state().current->setScreenMode(width ? width : 800, height ? height : 600, bpp ? bpp : 32, fullScreen,
                                            false, true);
   }

   bool setResolution(U32 width, U32 height, U32 bpp)
   {
      if (!state().current)
         return false;
      ChangingScope changing;
      return state().current->setResolution(width, height, bpp ? bpp : U32(state().mode.bpp));
   }

   bool toggleFullScreen()
   {
      if (!state().current)
         return false;
      ChangingScope changing;
      return state().current->toggleFullScreen();
   }

   Resolution getResolution() { return state().mode; }
   bool isFullScreen() { return state().fullScreen; }

   const char* getDriverInfo()
   {
      if (!state().current)
         return "";
      return state().current->getDriverInfo();
   }

   void swapBuffers()
   {
      if (state().current)
         state().current->swapBuffers();
   }

   bool getGammaCorrection(F32& gamma)
   {
      if (!state().current)
         return false;
      ChangingScope changing;
      return state().current->getGammaCorrection(gamma);
   }

   // Goes straight to the device and leaves baseGamma and gammaAdjust alone, so once the base is
   // known the next applyGamma or full reactivate overwrites this value.
   bool setGammaCorrection(F32 gamma)
   {
      if (!state().current)
         return false;
      ChangingScope changing;
      return state().current->setGammaCorrection(gamma);
   }

   bool setVerticalSync(bool on)
   {
      if (!state().current)
         return false;
      ChangingScope changing;
      return state().current->setVerticalSync(on);
   }

   void deactivate(bool force)
   {
      VideoState& s = state();
      // Shutting down and minimising can themselves cost the window its focus; without this test
      // that message would start a second deactivation inside the first.
      if (s.changing)
         return;
      // A window that merely loses the focus keeps its device and its textures; only the input
      // side is stopped then.
      bool markInactive = force || s.fullScreen;
      deactivateGame(markInactive);
      if (markInactive && s.current)
      {
         ChangingScope changing;
         releaseGameTextures();
         s.current->shutdown();
         Platform::showWindowMinimized();
         s.minimized = true;
         s.deviceReady = false;
      }
   }

   void reactivate(bool force)
   {
      VideoState& s = state();
      if (s.changing)
         return;
      if (s.current && (force || s.fullScreen))
      {
         {
            ChangingScope changing;
            s.current->activate(s.mode.w, s.mode.h, s.mode.bpp, s.fullScreen);
         }
         s.minimized = false;
         s.deviceReady = true;
         restoreGameTextures();
         if (s.baseGamma >= 0.0f)
         {
            ChangingScope changing;
            s.current->setGammaCorrection(s.baseGamma + s.gammaAdjust);
         }
      }
      // Runs for a plain window as well, matching deactivate, and comes last so that the device
      // and textures are back before input resumes.
      reactivateGame();
   }

   void deactivateGame(bool markInactive)
   {
      if (state().deactivateGame)
      {
         state().deactivateGame(markInactive);
         return;
      }
      if (Platform::isDirectInputActive())
         Platform::deactivateDirectInput();
      if (Platform::isInputManagerEnabled())
         Platform::disableInputManager();
   }

   void reactivateGame()
   {
      if (state().reactivateGame)
      {
         state().reactivateGame();
         return;
      }
      if (!Platform::isInputManagerEnabled())
         Platform::enableInputManager();
      if (!Platform::isDirectInputActive())
         Platform::requestWindowActivation();
      if (Game)
         Game->repaintWindow();
   }

   // The current device is shut down before the loop deletes it. A second call finds no current
   // device and an empty list, so it does nothing more.
   void destroy()
   {
      VideoState& s = state();
      if (s.current)
      {
         ChangingScope changing;
         s.current->shutdown();
      }
      s.current = nullptr;
      for (DisplayDevice* device : s.devices)
         delete device;
      s.devices.clear();
      s.deviceReady = false;
   }

   void shutdown() { destroy(); }

   void resetMode()
   {
      state().mode = Resolution();
      state().fullScreen = false;
   }

   std::string getResolutionList()
   {
      DisplayDevice* device = state().current;
      if (!device)
         return std::string();
      return resolutionListText(device);
   }

   std::string resolutionListText(DisplayDevice* device)
   {
      // The limits erase from the device's own list, so clearing a preference later does not bring
      // the modes back, and nearestMode chooses from the shortened list too.
      device->applyModeLimits(prefFlag(prefs().clipHigh), prefFlag(prefs().only16));
      std::string text;
      for (const Resolution& mode : device->getResolutions())
      {
         // Large enough for every value: three numbers of up to 11 characters, two blanks and the
         // end mark make 36.
         char entry[40];
         std::snprintf(entry, sizeof(entry), "%d %d %d", mode.w, mode.h, mode.bpp);
         if (!text.empty())
            text += '\t';
         text += entry;
      }
      return text;
   }

   void setGammaAdjustment(F32 adjust)
   {
      VideoState& s = state();
      bool changed = adjust != s.gammaAdjust;
      // Stored before applyGamma, which reads it from the state. Without a current device the
      // value waits there until setDevice activates one successfully.
      s.gammaAdjust = adjust;
      if (changed)
         applyGamma();
   }
}

namespace Platform
{
   Resolution parseModeText(const char* text)
   {
      // Fields the text does not reach keep these values: "1024" gives 1024x600 at 16 bits, and
      // null or empty text gives all three defaults.
      Resolution mode(800, 600, 16);
      char copy[256];
      strcpyCut(copy, sizeof(copy), text ? text : "");
      S32* fields[3] = {&mode.w, &mode.h, &mode.bpp};
      U32 field = 0;
      char* cursor = copy;
      while (field < 3)
      {
         // Skips a whole run of separators, so "1024 x 768" reads the same as "1024x768".
         while (*cursor == ' ' || *cursor == 'x' || *cursor == 'X' || *cursor == '\t')
            cursor++;
         if (!*cursor)
            break;
         char* end = cursor;
         while (*end && *end != ' ' && *end != 'x' && *end != 'X' && *end != '\t')
            end++;
         // The word is ended here for atoi, then the separator is put back so the next round
         // starts on it. After the last word the saved character is the end mark itself, which
         // stops the loop. A word that is not a number stores 0, not the default.
         char saved = *end;
         *end = 0;
         *fields[field++] = std::atoi(cursor);
         *end = saved;
         cursor = end;
      }
      return mode;
   }
}
