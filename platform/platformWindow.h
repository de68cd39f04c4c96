// platformWindow.h -- the game window, the per-frame message pump, focus, mouse lock, cursors, clipboard and text input.
#pragma once

#include "platform/types.h"

#include <vector>

/// The game window's services.  The window exists only after a display
/// device opened it (the display start-up); before that, and without any
/// display, every call here is a harmless no-op (queries answer "none").
/// Main thread only.
namespace Platform
{
   // ---- Start, end and the frame ----------------------------------------------------

   /// Window-layer start-up steps of `Platform::initialize`: clears the key
   /// state and the modifier set.  Touches no display.
   void resetKeyboardState();
   /// Marks the platform initialised (window events are translated only then).
   void setPlatformInitialized(bool initialized);
   /// Ends the window layer: releases the mouse, destroys the video devices and
   /// the input devices, shuts SDL video down.
   void terminateWindowing();

   /// Once per frame: mouse recentring, the window and device event pump
   /// (events become platform events on the game interface, a window close
   /// becomes a quit request), background detection (the time manager's
   /// background flag: another program's window has the focus), device polling.
   void frameStep();

   // ---- The window ---------------------------------------------------------------------

   /// Creates the game window (title from `retitleWindow`), positioned at 0,0;
   /// full screen is a borderless desktop-sized window until a display mode is
   /// set.  Null without a display.  The window takes the pixel format set on
   /// the game drawable beforehand.
   void* createGameWindow(S32 width, S32 height, bool fullScreen);
   void destroyGameWindow();
   bool hasGameWindow();
   /// Centres the window on the desktop work area.
   void centreWindowOnDesktop(bool hasMenuBar);
   bool hasMenuBar();
   void showWindowMinimized();
   void showWindowRestored();
   /// Ignored for null or empty text; else stored (at most 511 characters)
   /// and shown when the window exists.
   void retitleWindow(const char* title);
   const char* windowTitle();
   void windowExtent(S32& width, S32& height);
   void storeWindowExtent(S32 width, S32 height);

   /// Desktop mode switches for full screen; false when the display refuses.
   bool changeDisplayMode(S32 width, S32 height, S32 bpp, bool fullScreen);
   void restoreDesktopMode();
   /// True when the current GL context takes a swap interval (vertical
   /// sync can be switched); the interval is left as it was.  False without
   /// a context.
   bool hasSwapControl();
   /// Reads / writes the window's gamma ramp (3 x 256 U16: red, green, blue).
   bool getGammaRamp(U16* ramp);
   bool setGammaRamp(const U16* ramp);

   // ---- Focus and mouse --------------------------------------------------------------

   /// Script `lockMouse`: confines the mouse to the window (relative mode) and
   /// keeps it centred while the window is active.
   void confineMouse(bool locked);
   bool isMouseLocked();
   bool isWindowActive();
   void setModifierKeys(U32 modifiers);
   U32 getModifierKeys();

   /// Text entry (the input method): characters typed while on arrive as
   /// character events as well.  Text controls switch it.
   void enableIme();
   void disableIme();

   // ---- Cursor --------------------------------------------------------------------------

   /// Cursor shape ids: 0 arrow, 1 wait, 2 cross, 3 west-east, 4 north-south,
   /// 5 move-all, 6 I-beam, 7 north-east/south-west, 8 north-west/south-east.
   void applyCursorShape(S32 id);
   /// Pushes on the cursor stack and shows it (nothing when the stack does not exist).
   void pushCursorShape(S32 id);
   /// Pops; the last shape is never popped.
   void popCursorShape();
   /// The id of a script cursor name (case-insensitive), 0 for unknown names.
   S32 cursorShapeId(const char* name);
   void setCursorVisible(bool visible);
   /// Window-relative position.
   void moveCursorTo(S32 x, S32 y);
   U32 doubleClickInterval();
   S32 doubleClickWidth();
   S32 doubleClickHeight();

   // ---- Clipboard -------------------------------------------------------------------------

   /// The clipboard's text, valid until the next call on this thread; "" when
   /// it holds no text or there is no display.
   const char* readClipboardText();
   /// True when the clipboard now holds a copy of the text.
   bool writeClipboardText(const char* text);
}

/// The cursor-shape stack: the arrow at the bottom, the shown shape on top.
class CursorStack
{
public:
   /// The stack, or null before the input layer made it.
   static CursorStack* instance();
   static void create();
   static void destroy();

   void push(S32 id);
   /// Nothing with fewer than two entries.
   void pop();
   S32 top() const;
   U32 depth() const;
   static void showShape(S32 id);

private:
   std::vector<S32> mShapes;
};
