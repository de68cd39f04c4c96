// sdlLibrary.h -- SDL2 opened on first use: the one header engine code reaches SDL through.
#pragma once

#include "platform/lazyLibrary.h"

// SDL's declarations give the types, constants and function signatures; no
// call reaches SDL's symbols directly (the engine does not link libSDL2).
#include <SDL.h>

/// Every SDL function the engine calls.  A new one needs its entry here and
/// its redirect at the end of this file (a call without one fails to link).
#define OMBRASTEL_SDL_FUNCTIONS(X) \
   X(SDL_CaptureMouse)                    \
   X(SDL_CreateSystemCursor)              \
   X(SDL_CreateWindow)                    \
   X(SDL_DestroyWindow)                   \
   X(SDL_FreeCursor)                      \
   X(SDL_GL_CreateContext)                \
   X(SDL_GL_DeleteContext)                \
   X(SDL_GL_GetCurrentContext)            \
   X(SDL_GL_GetCurrentWindow)             \
   X(SDL_GL_GetProcAddress)               \
   X(SDL_GL_GetSwapInterval)              \
   X(SDL_GL_MakeCurrent)                  \
   X(SDL_GL_SetAttribute)                 \
   X(SDL_GL_SetSwapInterval)              \
   X(SDL_GL_SwapWindow)                   \
   X(SDL_GameControllerClose)             \
   X(SDL_GameControllerGetJoystick)       \
   X(SDL_GameControllerOpen)              \
   X(SDL_GetClipboardText)                \
   X(SDL_GetClosestDisplayMode)           \
   X(SDL_GetCurrentVideoDriver)           \
   X(SDL_GetDesktopDisplayMode)           \
   X(SDL_GetDisplayMode)                  \
   X(SDL_GetDisplayUsableBounds)          \
   X(SDL_GetError)                        \
   X(SDL_GetGlobalMouseState)             \
   X(SDL_GetModState)                     \
   X(SDL_GetNumDisplayModes)              \
   X(SDL_GetWindowFlags)                  \
   X(SDL_GetWindowID)                     \
   X(SDL_GetWindowPosition)               \
   X(SDL_GetWindowGammaRamp)              \
   X(SDL_GetWindowSize)                   \
   X(SDL_HasClipboardText)                \
   X(SDL_InitSubSystem)                   \
   X(SDL_IsGameController)                \
   X(SDL_JoystickClose)                   \
   X(SDL_JoystickGetDeviceInstanceID)     \
   X(SDL_JoystickInstanceID)              \
   X(SDL_JoystickNumAxes)                 \
   X(SDL_JoystickNumButtons)              \
   X(SDL_JoystickNumHats)                 \
   X(SDL_JoystickOpen)                    \
   X(SDL_MinimizeWindow)                  \
   X(SDL_NumJoysticks)                    \
   X(SDL_PollEvent)                       \
   X(SDL_QuitSubSystem)                   \
   X(SDL_RaiseWindow)                     \
   X(SDL_RestoreWindow)                   \
   X(SDL_SetClipboardText)                \
   X(SDL_SetCursor)                       \
   X(SDL_SetHint)                         \
   X(SDL_SetRelativeMouseMode)            \
   X(SDL_SetWindowDisplayMode)            \
   X(SDL_SetWindowFullscreen)             \
   X(SDL_SetWindowGammaRamp)              \
   X(SDL_SetWindowGrab)                   \
   X(SDL_SetWindowMinimumSize)            \
   X(SDL_SetWindowPosition)               \
   X(SDL_SetWindowSize)                   \
   X(SDL_SetWindowTitle)                  \
   X(SDL_ShowCursor)                      \
   X(SDL_ShowMessageBox)                  \
   X(SDL_ShowWindow)                      \
   X(SDL_StartTextInput)                  \
   X(SDL_StopTextInput)                   \
   X(SDL_WaitEventTimeout)                \
   X(SDL_WarpMouseInWindow)               \
   X(SDL_WasInit)                         \
   X(SDL_free)

/// libSDL2, opened by the first SDL call.  While it is not there, calls
/// answer as SDL answers a failure (-1, null, SDL_FALSE, 0; SDL_GetError says
/// SDL is missing), so every caller's failure path covers it.
extern LazyLibrary gSDLLibrary;

// Routes the engine's SDL calls through entries that are filled from the library at run time, so
// the program starts even where libSDL2 is absent. The function list is an X-macro: expanded here
// with the declaring macro and in sdlLibrary.cpp with the defining one, so the two sets of entries
// cannot drift apart. SDL.h has to come before the redirects below, because they would otherwise
// rename SDL's own declarations. The redirects are plain name replacements without parameters, so
// taking a function's address, as in &SDL_CreateWindow, yields the entry as well. Code that
// includes SDL.h alone bypasses them and fails to link.
OMBRASTEL_SDL_FUNCTIONS(OMBRASTEL_LAZY_DECLARE_ENTRY)

// Calls keep SDL's names; each one goes through its entry.
#define SDL_CaptureMouse ombrastelSDL_CaptureMouse
#define SDL_CreateSystemCursor ombrastelSDL_CreateSystemCursor
#define SDL_CreateWindow ombrastelSDL_CreateWindow
#define SDL_DestroyWindow ombrastelSDL_DestroyWindow
#define SDL_FreeCursor ombrastelSDL_FreeCursor
#define SDL_GL_CreateContext ombrastelSDL_GL_CreateContext
#define SDL_GL_DeleteContext ombrastelSDL_GL_DeleteContext
#define SDL_GL_GetCurrentContext ombrastelSDL_GL_GetCurrentContext
#define SDL_GL_GetCurrentWindow ombrastelSDL_GL_GetCurrentWindow
#define SDL_GL_GetProcAddress ombrastelSDL_GL_GetProcAddress
#define SDL_GL_GetSwapInterval ombrastelSDL_GL_GetSwapInterval
#define SDL_GL_MakeCurrent ombrastelSDL_GL_MakeCurrent
#define SDL_GL_SetAttribute ombrastelSDL_GL_SetAttribute
#define SDL_GL_SetSwapInterval ombrastelSDL_GL_SetSwapInterval
#define SDL_GL_SwapWindow ombrastelSDL_GL_SwapWindow
#define SDL_GameControllerClose ombrastelSDL_GameControllerClose
#define SDL_GameControllerGetJoystick ombrastelSDL_GameControllerGetJoystick
#define SDL_GameControllerOpen ombrastelSDL_GameControllerOpen
#define SDL_GetClipboardText ombrastelSDL_GetClipboardText
#define SDL_GetClosestDisplayMode ombrastelSDL_GetClosestDisplayMode
#define SDL_GetCurrentVideoDriver ombrastelSDL_GetCurrentVideoDriver
#define SDL_GetDesktopDisplayMode ombrastelSDL_GetDesktopDisplayMode
#define SDL_GetDisplayMode ombrastelSDL_GetDisplayMode
#define SDL_GetDisplayUsableBounds ombrastelSDL_GetDisplayUsableBounds
#define SDL_GetError ombrastelSDL_GetError
#define SDL_GetGlobalMouseState ombrastelSDL_GetGlobalMouseState
#define SDL_GetModState ombrastelSDL_GetModState
#define SDL_GetNumDisplayModes ombrastelSDL_GetNumDisplayModes
#define SDL_GetWindowFlags ombrastelSDL_GetWindowFlags
#define SDL_GetWindowID ombrastelSDL_GetWindowID
#define SDL_GetWindowPosition ombrastelSDL_GetWindowPosition
#define SDL_GetWindowGammaRamp ombrastelSDL_GetWindowGammaRamp
#define SDL_GetWindowSize ombrastelSDL_GetWindowSize
#define SDL_HasClipboardText ombrastelSDL_HasClipboardText
#define SDL_InitSubSystem ombrastelSDL_InitSubSystem
#define SDL_IsGameController ombrastelSDL_IsGameController
#define SDL_JoystickClose ombrastelSDL_JoystickClose
#define SDL_JoystickGetDeviceInstanceID ombrastelSDL_JoystickGetDeviceInstanceID
#define SDL_JoystickInstanceID ombrastelSDL_JoystickInstanceID
#define SDL_JoystickNumAxes ombrastelSDL_JoystickNumAxes
#define SDL_JoystickNumButtons ombrastelSDL_JoystickNumButtons
#define SDL_JoystickNumHats ombrastelSDL_JoystickNumHats
#define SDL_JoystickOpen ombrastelSDL_JoystickOpen
#define SDL_MinimizeWindow ombrastelSDL_MinimizeWindow
#define SDL_NumJoysticks ombrastelSDL_NumJoysticks
#define SDL_PollEvent ombrastelSDL_PollEvent
#define SDL_QuitSubSystem ombrastelSDL_QuitSubSystem
#define SDL_RaiseWindow ombrastelSDL_RaiseWindow
#define SDL_RestoreWindow ombrastelSDL_RestoreWindow
#define SDL_SetClipboardText ombrastelSDL_SetClipboardText
#define SDL_SetCursor ombrastelSDL_SetCursor
#define SDL_SetHint ombrastelSDL_SetHint
#define SDL_SetRelativeMouseMode ombrastelSDL_SetRelativeMouseMode
#define SDL_SetWindowDisplayMode ombrastelSDL_SetWindowDisplayMode
#define SDL_SetWindowFullscreen ombrastelSDL_SetWindowFullscreen
#define SDL_SetWindowGammaRamp ombrastelSDL_SetWindowGammaRamp
#define SDL_SetWindowGrab ombrastelSDL_SetWindowGrab
#define SDL_SetWindowMinimumSize ombrastelSDL_SetWindowMinimumSize
#define SDL_SetWindowPosition ombrastelSDL_SetWindowPosition
#define SDL_SetWindowSize ombrastelSDL_SetWindowSize
#define SDL_SetWindowTitle ombrastelSDL_SetWindowTitle
#define SDL_ShowCursor ombrastelSDL_ShowCursor
#define SDL_ShowMessageBox ombrastelSDL_ShowMessageBox
#define SDL_ShowWindow ombrastelSDL_ShowWindow
#define SDL_StartTextInput ombrastelSDL_StartTextInput
#define SDL_StopTextInput ombrastelSDL_StopTextInput
#define SDL_WaitEventTimeout ombrastelSDL_WaitEventTimeout
#define SDL_WarpMouseInWindow ombrastelSDL_WarpMouseInWindow
#define SDL_WasInit ombrastelSDL_WasInit
#define SDL_free ombrastelSDL_free
