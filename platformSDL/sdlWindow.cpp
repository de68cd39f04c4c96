// sdlWindow.cpp -- the game window over SDL2: event pump and translation, focus, mouse lock, cursors, clipboard.
#include "platformSDL/sdlPlatformState.h"
#include "platform/log.h"

#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/inputCodes.h"
#include "platform/platformInput.h"
#include "platform/platformMessageBox.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"
#include "platform/windowEvents.h"
#include "platformSDL/sdlKeyTables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Owns the game window and turns SDL's event stream into the engine's input, focus and quit
// events. frameStep drains SDL_PollEvent into translateSDLEvent, which offers an event to the
// device code first and then passes window, key and text events to their handlers; the results go
// to Game->queueEvent. State lives in two records: winState, shared with the GL code, and the
// private WindowState behind ws(). createGameWindow brings SDL video up itself when needed, and
// terminateWindowing takes everything down in dependency order. Relative mouse mode is derived in
// applyRelativeMode from the lock, activation and suspension flags, so code that changes one of
// them must call it again.
WinPlatformState winState;

namespace
{
   /// The window layer's own state (see platformWindow.h for the rules).
   struct WindowState
   {
      // While this is false, translateSDLEvent drops everything except joystick and controller
      // events.
      bool platformInitialized = false;
      bool videoStarted = false;
      // Set on deactivation and cleared on activation. It turns relative mode off while the player
      // is away without forgetting that the mouse is locked.
      bool recentreSuspended = false;
      // True from minimising until restoring. Focus changes in between do not touch windowActive
      // or run the activation steps.
      bool suppressActivation = false;
      bool mouseLocked = false;
      // Drives the mouse lock. It can differ from appActive, because a focus change while
      // minimised updates appActive alone.
      bool windowActive = true;
      bool appActive = false;   ///< the player is in the game (focus came and has not gone since)
      bool capsLock = false;
      // Set when focus leaves; the reset itself waits for the next focus gain.
      bool keyboardResetPending = false;
      bool imeEnabled = false;
      /// The pointer just entered the window: the motion SDL reports with it
      /// carries the crossing's place, which is stale when the window moved
      /// after it was mapped under the pointer (it is centred after it opens).
      bool motionFromCrossing = false;
      // SI_* bits of the modifier keys now held; events carry the low eight bits.
      U32 modifiers = 0;
      // Left, right, middle: the order of KEY_BUTTON0 and the two codes after it.
      bool buttonHeld[3] = {false, false, false};
      S32 wheelAccumulator = 0;
      // Kept apart from the window, so a title set before the window exists, or before it is
      // replaced, is used for the next one.
      char title[512] = "Nemoral Window";
      S32 width = 0;
      S32 height = 0;
      U16 lastKeyCharacter = 0;   ///< character of the last key press, to tell typed text from composed text
      // Indexed by shape id and filled on first use by applyCursorShape; shutdownSDLVideo frees
      // them.
      SDL_Cursor* cursors[9] = {};
   };

   // A function-local static is built on the first call, so code that runs during static
   // initialisation can use it too.
   WindowState& ws()
   {
      static WindowState s;
      return s;
   }

   CursorStack* gCursorStack = nullptr;

   // The common way out for key, button, wheel and axis events. Without a game object the event is
   // dropped, not kept for later.
   void postInputEvent(U16 deviceType, U16 objType, U16 objInst, U8 action, F32 value, U16 character, U8 modifiers)
   {
      if (!Game)
         return;
      InputEvent event;
      event.deviceInst = 0;
      event.deviceType = deviceType;
      event.objType = objType;
      event.objInst = objInst;
      event.action = action;
      event.value = value;
      event.ascii = character;
      event.modifier = modifiers;
      Game->queueEvent(&event);
   }

   void callFocusChange(bool active)
   {
      if (Game && Game->isRunning())
         Platform::windowEvents().focusChanged(active);
   }

   // Returns one of the MR* answers. If SDL cannot show the box, the text goes to standard error
   // and the unattended answer is returned, so the caller gets a usable result either way.
   S32 sdlMessageBox(const char* title, const char* text, S32 buttons, S32 icon)
   {
      Uint32 flags = icon == Platform::MIStop ? SDL_MESSAGEBOX_ERROR
                     : icon == Platform::MIWarning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
      SDL_MessageBoxButtonData ok[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Platform::MROk, "OK"}};
      SDL_MessageBoxButtonData okCancel[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Platform::MROk, "OK"},
                                             {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Platform::MRCancel, "Cancel"}};
      SDL_MessageBoxButtonData retryCancel[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Platform::MRRetry, "Retry"},
                                                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Platform::MRCancel, "Cancel"}};
      // The button ids are the values returned, so Yes answers MROk and No answers MRDontSave;
      // callers never see the labels.
      SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Platform::MROk, "Yes"},
                                          {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Platform::MRDontSave, "No"}};
      SDL_MessageBoxButtonData yesNoCancel[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Platform::MROk, "Yes"},
                                                {0, Platform::MRDontSave, "No"},
                                                {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Platform::MRCancel, "Cancel"}};
      SDL_MessageBoxData data = {};
      data.flags = flags;
      data.window = winState.window;
      data.title = title;
      data.message = text;
      switch (buttons)
      {
         case Platform::MBOkCancel: data.buttons = okCancel; data.numbuttons = 2; break;
         case Platform::MBRetryCancel: data.buttons = retryCancel; data.numbuttons = 2; break;
         case Platform::MBSaveDontSave: data.buttons = yesNo; data.numbuttons = 2; break;
         case Platform::MBSaveDontSaveCancel: data.buttons = yesNoCancel; data.numbuttons = 3; break;
         default: data.buttons = ok; data.numbuttons = 1; break;
      }
      int answer = 0;
      // The frame stops while the box is up; focusAway keeps paints coming.
      winState.focusAway = true;
      // This blocks until the box closes. focusAway therefore has to be cleared right after it,
      // before either return path.
      bool shown = SDL_ShowMessageBox(&data, &answer) == 0;
      winState.focusAway = false;
      if (!shown)
      {
         std::fprintf(stderr, "%s: %s\n", title, text);
         return Platform::unattendedAnswer(buttons);
      }
      // Closing the box without a button answers as no one answering would.
      return answer < 0 ? Platform::unattendedAnswer(buttons) : answer;
   }

   // Computes the mode afresh from three flags, so calling it repeatedly is harmless. Locked,
   // active and not suspended gives relative motion; anything else frees the pointer.
   void applyRelativeMode()
   {
      if (!winState.window)
         return;
      bool relative = ws().mouseLocked && ws().windowActive && !ws().recentreSuspended;
      SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
   }

   void activationStep()
   {
      Platform::applyMouseConfinementStep();
      // The suspension must be lifted before applyRelativeMode, which would otherwise still
      // compute false and leave a locked mouse in absolute mode.
      ws().recentreSuspended = false;
      applyRelativeMode();
      if (Game)
         Game->repaintWindow();
      Platform::activateDirectInput();
   }

   void deactivationStep()
   {
      Platform::applyMouseConfinementStep();
      ws().recentreSuspended = true;
      applyRelativeMode();
      static const U16 codes[3] = {KEY_BUTTON0, KEY_BUTTON0 + 1, KEY_BUTTON0 + 2};
      // A button released over another window may never be reported here, so a release is posted
      // now for each one still held. postMouseButtonEvent clears its buttonHeld entry as it goes,
      // so a second deactivation posts nothing more.
      for (U32 i = 0; i < 3; i++)
         if (ws().buttonHeld[i])
            Platform::postMouseButtonEvent(InputActionBreak, codes[i]);
      Platform::deactivateDirectInput();
   }

   /// The pointer's place in the game window, asked of the display now;
   /// false when it lies outside the window.
   bool pointerInWindow(int& x, int& y)
   {
      // Needs a game window. With the pointer at 500,300 on the desktop and the window at 400,200,
      // the result is 100,100. The right and bottom edges are exclusive: in a window 640 wide, x
      // 639 is inside and 640 is not.
      int globalX = 0, globalY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
      SDL_GetGlobalMouseState(&globalX, &globalY);
      SDL_GetWindowPosition(winState.window, &windowX, &windowY);
      SDL_GetWindowSize(winState.window, &width, &height);
      x = globalX - windowX;
      y = globalY - windowY;
      return x >= 0 && y >= 0 && x < width && y < height;
   }

   // Does not check Game; the caller must have done so.
   void postMouseMove(int x, int y)
   {
      MouseMoveEvent move;
      move.xPos = x;
      move.yPos = y;
      move.modifier = U8(ws().modifiers);
      Game->queueEvent(&move);
   }

   void handleWindowEvent(const SDL_WindowEvent& event)
   {
      WindowState& s = ws();
      // A change of screen mode replaces the game window: what the old one still reports (its
      // focus leaving as it closes) is no news of the player.
      if (winState.window && event.windowID != SDL_GetWindowID(winState.window))
         return;
      switch (event.event)
      {
         case SDL_WINDOWEVENT_MOVED:
            if (Game)
               Game->repaintWindow();
            break;
         case SDL_WINDOWEVENT_ENTER:
            // Consumed by the next motion event, which then asks the display for the position
            // instead of using the one it carries.
            s.motionFromCrossing = true;
            break;
         case SDL_WINDOWEVENT_SIZE_CHANGED:
         {
            S32 width = event.data1;
            S32 height = event.data2;
            // The extent is stored before the video code is called, so windowExtent already
            // answers with the new size during that call.
            Platform::storeWindowExtent(width, height);
            Video::reactivateGame();
            // Only a size strictly between 640x480 and the work area is remembered as the windowed
            // resolution. On a 1920x1040 work area, 1280x720 is stored as "1280 720 16", while a
            // window 1920 wide is not stored, so filling the screen does not overwrite the
            // preference.
            if (width > 640 && width < winState.workAreaRight && height > 480 && height < winState.workAreaBottom)
            {
               char text[32];
               std::snprintf(text, sizeof(text), "%d %d %d", width, height, 16);
               Video::setPrefText(Video::prefs().windowedRes, text);
            }
            break;
         }
         case SDL_WINDOWEVENT_MINIMIZED:
            // Set before anything else here, so that focus events arriving while the window is
            // minimised stop short of the activation steps.
            s.suppressActivation = true;
            Video::deactivateGame(true);
            callFocusChange(false);
            if (s.windowActive)
               activationStep();
            else
               deactivationStep();
            break;
         case SDL_WINDOWEVENT_RESTORED:
            // Both flags are set before activationStep, because the confinement and relative mode
            // it applies read windowActive.
            s.suppressActivation = false;
            s.windowActive = true;
            callFocusChange(true);
            activationStep();
            break;
         case SDL_WINDOWEVENT_FOCUS_GAINED:
         case SDL_WINDOWEVENT_FOCUS_LOST:
         {
            bool active = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // The game is activated when the player comes back to it, not each time a new window
            // takes the focus: in full screen, activating makes a new window, which would take
            // the focus again, and so on for ever.
            if (active == s.appActive)
               break;
            // Recorded before the video code runs. If reactivating makes a new window and that
            // window reports focus too, the comparison above finds nothing changed and the cycle
            // ends.
            s.appActive = active;
            if (active)
            {
               Video::reactivate(false);
               // Keys may have changed state while another window had the keyboard, so the held
               // modifiers and caps lock are refreshed before focusGained is announced.
               if (s.keyboardResetPending)
               {
                  s.keyboardResetPending = false;
                  Platform::resetKeyboardState();
               }
               Platform::windowEvents().focusGained();
            }
            else
            {
               s.keyboardResetPending = true;
               Video::deactivate(false);
            }
            // While minimised, the video code and appActive have followed the focus, but
            // windowActive and the mouse wait for the restore event.
            if (s.suppressActivation)
               break;
            // Has to change before the step below, which reads it to decide on confinement and
            // relative mode.
            s.windowActive = active;
            callFocusChange(active);
            if (active)
               activationStep();
            else
               deactivationStep();
            break;
         }
         case SDL_WINDOWEVENT_CLOSE:
            // A handler (the game's onClosePressed) keeps the window open.
            if (!Platform::windowEvents().closePressed() && Game)
            {
               QuitRequestEvent quit;
               Game->queueEvent(&quit);
            }
            break;
         default:
            break;
      }
   }

   // Works in a fixed order: update the modifier bits, then caps lock, then derive the character
   // from both, then post the event. The character is remembered so that handleTextInput can
   // recognise the same keystroke when it comes again as text.
   void handleKeyEvent(const SDL_KeyboardEvent& event)
   {
      WindowState& s = ws();
      bool make = event.type == SDL_KEYDOWN;
      U32 code = Platform::sdlKeyToKeyCode(event.keysym.scancode, event.keysym.sym);
      if (code == 0)
         return;

      // Stays 0 for ordinary keys; otherwise it is the one modifier bit this key controls. Left
      // and right keys have separate bits, so releasing one Shift while the other is held keeps
      // the shifted state.
      U32 bit = 0;
      switch (code)
      {
         case KEY_LSHIFT: bit = SI_LSHIFT; break;
         case KEY_RSHIFT: bit = SI_RSHIFT; break;
         case KEY_LCONTROL: bit = SI_LCTRL; break;
         case KEY_RCONTROL: bit = SI_RCTRL; break;
         case KEY_LALT: bit = SI_LALT; break;
         case KEY_RALT: bit = SI_RALT; break;
         default: break;
      }
      if (bit)
      {
         if (make)
            s.modifiers |= bit;
         else
            s.modifiers &= ~bit;
      }
      // Repeats are skipped, because a held key would otherwise flip the state over and over.
      if (make && !event.repeat && code == KEY_CAPSLOCK)
         s.capsLock = !s.capsLock;

      U16 character = 0;
      if (make)
      {
         // Shift and caps lock cancel out for letters: with caps lock on and Shift held, the A key
         // gives 'a'. For the digit 1 caps lock is ignored and Shift alone decides.
         bool shifted = (s.modifiers & SI_SHIFT) != 0;
         U16 plain = Platform::keyCodeToCharacter(code, CharPlain);
         // Caps lock shifts letters only.
         if (s.capsLock && plain >= 'a' && plain <= 'z')
            shifted = !shifted;
         // Right Alt is tested first, so its character survives even if Ctrl is reported as held
         // too. Ctrl or left Alt without it leaves the character 0, which marks a shortcut rather
         // than typing.
         if (s.modifiers & SI_RALT)
            character = Platform::keyCodeToCharacter(code, CharAltGr);
         else if ((s.modifiers & (SI_CTRL | SI_LALT)) == 0)
            character = shifted ? Platform::keyCodeToCharacter(code, CharShifted) : plain;
         // Stored on each press, even as 0, so an earlier key's character cannot swallow later
         // text.
         s.lastKeyCharacter = character;
      }

      U8 action = !make ? InputActionBreak : (event.repeat ? InputActionRepeat : InputActionMake);
      // A modifier key's own event carries no modifier bits, so pressing Shift arrives as plain
      // Shift and not as Shift+Shift. Releases carry character 0 and value 0.
      postInputEvent(KeyboardDeviceType, InputObjectKey, U16(code), action, make ? 1.0f : 0.0f, character,
                     bit ? 0 : U8(s.modifiers));
      Platform::setDirectInputModifiers(s.modifiers);
   }

   // Delivers text that no single key press explains, such as composed or input-method text.
   // Without enableIme the event is ignored, since key events already carry plain characters.
   void handleTextInput(const SDL_TextInputEvent& event)
   {
      if (!ws().imeEnabled)
         return;
      // Decode the UTF-8 text into UTF-16 units.
      U16 units[64];
      U32 count = 0;
      const U8* p = reinterpret_cast<const U8*>(event.text);
      // One code point can need two units, so the loop goes on only while two are free. That keeps
      // both surrogate writes inside the array.
      while (*p && count + 2 <= 64)
      {
         U32 c = *p++;
         // The lead byte tells how many continuation bytes follow, and the mask strips its length
         // bits. For C3 A9, extra is 1 and c becomes 3; adding the low six bits of A9 gives 0xE9,
         // which is é.
         S32 extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
         c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
         // Stops at the first byte that is not a continuation. The terminating zero is not one
         // either, so a cut-off sequence cannot carry the read past the end of the text.
         for (; extra > 0 && (*p & 0xC0) == 0x80; extra--)
            c = (c << 6) | (*p++ & 0x3F);
         if (c >= 0x10000)
         {
            // Code points above 0xFFFF become a surrogate pair. U+1F600 leaves 0xF600, whose upper
            // bits give 0xD83D and whose low ten bits give 0xDE00.
            c -= 0x10000;
            units[count++] = U16(0xD800 + (c >> 10));
            units[count++] = U16(0xDC00 + (c & 0x3FF));
         }
         else
            units[count++] = U16(c);
      }
      // Plain typing already gave its character with the key press.
      if (count == 1 && units[0] == ws().lastKeyCharacter)
      {
         // One key press accounts for one piece of text. Clearing the character lets the same one
         // through if it arrives again without a new press.
         ws().lastKeyCharacter = 0;
         return;
      }
      for (U32 i = 0; i < count; i++)
         Platform::postImeCharEvent(units[i]);
   }
}

// ---- The cursor stack ------------------------------------------------------------------

CursorStack* CursorStack::instance() { return gCursorStack; }

// Shape 0 goes in as the base entry that pop leaves in place. A second call changes nothing.
void CursorStack::create()
{
   if (!gCursorStack)
   {
      gCursorStack = new CursorStack;
      gCursorStack->mShapes.push_back(0);
   }
}

// Resetting the pointer makes instance() answer null, which pushCursorShape and popCursorShape
// check, and lets create() start afresh.
void CursorStack::destroy()
{
   delete gCursorStack;
   gCursorStack = nullptr;
}

void CursorStack::push(S32 id)
{
   mShapes.push_back(id);
   showShape(id);
}

void CursorStack::pop()
{
   // The last entry stays, so an unmatched pop cannot empty the stack and back() below has an
   // element to read.
   if (mShapes.size() < 2)
      return;
   mShapes.pop_back();
   showShape(mShapes.back());
}

S32 CursorStack::top() const { return mShapes.empty() ? 0 : mShapes.back(); }
U32 CursorStack::depth() const { return U32(mShapes.size()); }

void CursorStack::showShape(S32 id)
{
   // A negative id takes its place on the stack but leaves the visible shape alone, so its push
   // and pop still balance.
   if (id >= 0)
      Platform::applyCursorShape(id);
}

// ---- Platform ----------------------------------------------------------------------------

namespace
{
   /// SDL_VIDEODRIVER is set (and not empty): the driver is chosen on purpose.
   bool isVideoDriverChosen()
   {
      // An empty value counts as unset, so exporting the variable as "" does not allow an
      // off-screen driver.
      const char* driver = std::getenv("SDL_VIDEODRIVER");
      return driver && driver[0];
   }

   /// The SDL driver for the display the environment names: "x11" for
   /// DISPLAY alone, "wayland" for WAYLAND_DISPLAY alone, "" (SDL's own
   /// order) for both, null for neither.
   const char* namedDisplayDriver()
   {
      const char* x11 = std::getenv("DISPLAY");
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      bool hasX11 = x11 && x11[0];
      bool hasWayland = wayland && wayland[0];
      if (hasX11 && hasWayland)
         return "";
      if (hasX11)
         return "x11";
      return hasWayland ? "wayland" : nullptr;
   }

   /// SDL's drivers that show nothing; true for none at all.
   bool isOffscreenDriver(const char* driver)
   {
      return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
   }

   void reportNoDisplay(const char* why)
   {
      Log::errorf("Video Init: no display is available (%s); running without a window.", why);
   }
}

namespace Platform
{
   bool initSDLVideo()
   {
      if (winState.videoInitialized)
         return true;
      // Hints must be in place before SDL_InitSubSystem, which reads them. This one stops SDL from
      // catching SIGINT and SIGTERM and turning them into quit events.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      // createGameWindow destroys the old window before it makes the new one. By default SDL would
      // post a quit event when the last window closes, and translateSDLEvent would pass that on as
      // a request to leave the game.
      SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
      // SDL blocks the screen saver by default while video is up; this leaves it to the desktop.
      SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
      // Without a display SDL would quietly fall back to its off-screen
      // driver: a window nobody sees.  Only a driver chosen on purpose may be
      // an off-screen one (the tests choose it).
      bool driverChosen = isVideoDriverChosen();
      if (!driverChosen)
      {
         const char* named = namedDisplayDriver();
         if (!named)
         {
            reportNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
            return false;
         }
         // Only the named display's driver is tried, so no other one can
         // stand in for it ("" leaves SDL its own order).
         SDL_SetHint(SDL_HINT_VIDEODRIVER, named);
      }
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      {
         reportNoDisplay(SDL_GetError());
         return false;
      }
      // Initialising can succeed on a driver that shows nothing, so the driver that actually
      // started is checked as well.
      if (!driverChosen && isOffscreenDriver(SDL_GetCurrentVideoDriver()))
      {
         // Undoes the successful start. videoInitialized is still false, so a later call tries
         // again from the beginning.
         SDL_QuitSubSystem(SDL_INIT_VIDEO);
         reportNoDisplay("the display could not be opened");
         return false;
      }
      winState.videoInitialized = true;
      // Text input is on only while a text control asks for it.
      SDL_StopTextInput();

      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
      {
         winState.desktopWidth = mode.w;
         winState.desktopHeight = mode.h;
         S32 bits = S32(SDL_BITSPERPIXEL(mode.format));
         // SDL counts 24 significant bits for formats that store a pixel in 32, so 24 is reported
         // as 32; a 16-bit desktop stays 16.
         winState.desktopBpp = bits == 24 ? 32 : bits;
      }
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      {
         // These are edges, not sizes. With a 60-pixel panel on the left of a 1920-wide desktop, x
         // is 60 and w is 1860, which gives 1920.
         winState.workAreaRight = usable.x + usable.w;
         winState.workAreaBottom = usable.y + usable.h;
      }
      else
      {
         // Without usable bounds the whole desktop stands in, or 0 by 0 if its mode could not be
         // read either.
         winState.workAreaRight = winState.desktopWidth;
         winState.workAreaBottom = winState.desktopHeight;
      }

      // Message boxes need a real desktop; the off-screen drivers keep the
      // standard-error fallback, which never waits.
      if (!isOffscreenDriver(SDL_GetCurrentVideoDriver()))
         setMessageBoxHandler(&sdlMessageBox);
      return true;
   }

   // The window and cursors go while SDL video is still up, since they belong to it. A second call
   // returns at once, and the cleared cursor slots let a later start create them again.
   void shutdownSDLVideo()
   {
      if (!winState.videoInitialized)
         return;
      destroyGameWindow();
      for (SDL_Cursor*& cursor : ws().cursors)
      {
         if (cursor)
            SDL_FreeCursor(cursor);
         cursor = nullptr;
      }
      // A handler installed by other code in the meantime is left in place.
      if (getMessageBoxHandler() == &sdlMessageBox)
         setMessageBoxHandler(nullptr);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      winState.videoInitialized = false;
      ws().videoStarted = false;
   }

   void markVideoStarted() { ws().videoStarted = true; }
   bool isVideoStarted() { return ws().videoStarted; }

   // Clears the held state without posting releases. Caps lock is read back from SDL, because
   // handleKeyEvent merely toggles its copy and would stay inverted if the key was used in another
   // window.
   void resetKeyboardState()
   {
      WindowState& s = ws();
      s.buttonHeld[0] = s.buttonHeld[1] = s.buttonHeld[2] = false;
      s.modifiers = 0;
      s.capsLock = winState.videoInitialized && (SDL_GetModState() & KMOD_CAPS) != 0;
   }

   void setPlatformInitialized(bool initialized) { ws().platformInitialized = initialized; }

   void terminateWindowing()
   {
      // Comes first, so window events arriving during the teardown are dropped. The mouse is freed
      // while the window still exists, and SDL video goes last because the steps before it may
      // still need it.
      ws().platformInitialized = false;
      confineMouse(false);
      Video::destroy();
      destroyInputDevices();
      shutdownSDLVideo();
   }

   void frameStep()
   {
      // Joysticks work without a display, so events are pumped when either layer is up.
      if (winState.videoInitialized || isJoystickLayerUp())
      {
         SDL_Event event;
         // The queue is emptied completely each frame; the devices are polled afterwards, once the
         // focus and key changes of this frame have been handled.
         while (SDL_PollEvent(&event))
            translateSDLEvent(event);
      }
      // Background: another program's window has the keyboard.
      setInBackground(ws().videoStarted && winState.window &&
                      (SDL_GetWindowFlags(winState.window) & SDL_WINDOW_INPUT_FOCUS) == 0);
      pollInputDevices();
   }

   void translateSDLEvent(const SDL_Event& event)
   {
      WindowState& s = ws();
      // Device events are tried before the platformInitialized check, so a controller can be
      // handled before the window layer is ready.
      if (translateDeviceEvent(event))
         return;
      if (!s.platformInitialized)
         return;
      switch (event.type)
      {
         case SDL_QUIT:
            if (Game)
            {
               QuitRequestEvent quit;
               Game->queueEvent(&quit);
            }
            break;
         case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
         case SDL_MOUSEMOTION:
            // A locked mouse reports movement per axis, and an axis that did not move posts
            // nothing. An unlocked one posts a position in the window.
            if (s.mouseLocked)
            {
               // Relative mode: the movement itself, as the recentring reported it.
               if (event.motion.xrel)
                  postInputEvent(MouseDeviceType, SI_XAXIS, 0, InputActionMove, F32(event.motion.xrel), 0,
                                 U8(s.modifiers));
               if (event.motion.yrel)
                  postInputEvent(MouseDeviceType, SI_YAXIS, 0, InputActionMove, F32(event.motion.yrel), 0,
                                 U8(s.modifiers));
            }
            else if (Game)
            {
               int x = event.motion.x, y = event.motion.y;
               int nowX = 0, nowY = 0;
               // If the pointer has already left the window again, the event's own position is
               // kept.
               if (s.motionFromCrossing && pointerInWindow(nowX, nowY))
               {
                  x = nowX;
                  y = nowY;
               }
               postMouseMove(x, y);
            }
            // Cleared in locked mode too, so an old crossing cannot affect the first motion after
            // unlocking.
            s.motionFromCrossing = false;
            break;
         case SDL_MOUSEBUTTONDOWN:
         case SDL_MOUSEBUTTONUP:
         {
            U16 code;
            // SDL numbers the middle button before the right one, while the engine's codes put
            // right second and middle third, so the mapping is written out instead of computed.
            switch (event.button.button)
            {
               case SDL_BUTTON_LEFT: code = KEY_BUTTON0; break;
               case SDL_BUTTON_RIGHT: code = KEY_BUTTON0 + 1; break;
               case SDL_BUTTON_MIDDLE: code = KEY_BUTTON0 + 2; break;
               case SDL_BUTTON_X1: code = KEY_BUTTON0 + 3; break;
               case SDL_BUTTON_X2: code = KEY_BUTTON0 + 4; break;
               // Buttons beyond the fifth have no code here and are ignored.
               default: return;
            }
            postMouseButtonEvent(event.type == SDL_MOUSEBUTTONDOWN ? InputActionMake : InputActionBreak, code);
            break;
         }
         case SDL_MOUSEWHEEL:
         {
            // A flipped wheel reports the opposite sign, so negating it gives the same direction
            // on both settings.
            S32 notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
               notches = -notches;
            // One notch counts as 120, the threshold in postMouseWheelEvent, so a whole notch is
            // posted at once.
            postMouseWheelEvent(notches * 120);
            break;
         }
         case SDL_KEYDOWN:
         case SDL_KEYUP:
            handleKeyEvent(event.key);
            break;
         case SDL_TEXTINPUT:
            handleTextInput(event.text);
            break;
         default:
            break;
      }
   }

   void postMouseButtonEvent(U8 action, U16 code)
   {
      WindowState& s = ws();
      // Capture during a drag makes SDL deliver the motion and release even when the pointer
      // leaves the window. A locked mouse cannot leave, so it needs none.
      if (!s.mouseLocked && winState.videoInitialized)
         SDL_CaptureMouse(action == InputActionMake ? SDL_TRUE : SDL_FALSE);
      // Only the first three buttons are tracked, which are the ones deactivationStep releases.
      if (code >= KEY_BUTTON0 && code <= KEY_BUTTON0 + 2)
         s.buttonHeld[code - KEY_BUTTON0] = action == InputActionMake;
      postInputEvent(MouseDeviceType, InputObjectButton, code, action, action == InputActionMake ? 1.0f : 0.0f, 0,
                     U8(s.modifiers));
   }

   void postMouseWheelEvent(S32 delta)
   {
      WindowState& s = ws();
      // Small deltas add up until they reach a notch in either direction. Two steps of 50 post
      // nothing; a third makes 150, which is posted whole, and the sum starts again from 0 without
      // carrying the extra 30.
      s.wheelAccumulator += delta;
      if (s.wheelAccumulator >= 120 || s.wheelAccumulator <= -120)
      {
         postInputEvent(MouseDeviceType, SI_ZAXIS, 0, InputActionMove, F32(s.wheelAccumulator), 0, U8(s.modifiers));
         s.wheelAccumulator = 0;
      }
   }

   // Posts a press and a release together, since text has no key that is held. The key code is 0,
   // so receivers go by the character; character 8 alone is given the backspace key code.
   void postImeCharEvent(U16 character)
   {
      U16 code = character == 8 ? KEY_BACKSPACE : 0;
      postInputEvent(KeyboardDeviceType, InputObjectKey, code, InputActionMake, 0.0f, character, 0);
      postInputEvent(KeyboardDeviceType, InputObjectKey, code, InputActionBreak, 0.0f, character, 0);
   }

   // ---- Window -------------------------------------------------------------------------

   void* createGameWindow(S32 width, S32 height, bool fullScreen)
   {
      if (!initSDLVideo())
         return nullptr;
      // Runs before the new window is made. If there is no old window it returns at once, so a
      // pixel format already set on the drawable survives.
      destroyGameWindow();
      Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
      if (fullScreen)
         flags |= SDL_WINDOW_FULLSCREEN;
      // SDL takes the GL attributes into account here, so applyPixelFormatAttributes has to have
      // run by now for the chosen format to count.
      winState.window = SDL_CreateWindow(ws().title, 0, 0, width, height, flags);
      if (!winState.window)
      {
         Log::errorf("Platform::createGameWindow - %s", SDL_GetError());
         return nullptr;
      }
      SDL_SetWindowMinimumSize(winState.window, 640, 480);
      // The GL functions reach the window through the drawable, so both pointers must change
      // together, as they do in destroyGameWindow.
      winState.drawable.window = winState.window;
      storeWindowExtent(width, height);
      return winState.window;
   }

   void destroyGameWindow()
   {
      if (!winState.window)
         return;
      if (winState.context)
      {
         // The context is released and deleted while its window still exists; the window goes
         // last.
         SDL_GL_MakeCurrent(winState.window, nullptr);
         SDL_GL_DeleteContext(winState.context);
         winState.context = nullptr;
      }
      SDL_DestroyWindow(winState.window);
      winState.window = nullptr;
      winState.drawable.window = nullptr;
      // With the index back at 0, ownSetPixelFormat accepts any format for the next window.
      winState.drawable.pixelFormat = 0;
   }

   bool hasGameWindow() { return winState.window != nullptr; }

   // The argument is ignored. In a work area ending at 1920, a window 1280 wide is placed at x
   // 320; one as wide as the area or wider goes to 0, so its left edge stays visible.
   void centreWindowOnDesktop(bool)
   {
      if (!winState.window)
         return;
      S32 w, h;
      SDL_GetWindowSize(winState.window, &w, &h);
      S32 x = U32(w) < U32(winState.workAreaRight) ? (winState.workAreaRight - w) / 2 : 0;
      S32 y = U32(h) < U32(winState.workAreaBottom) ? (winState.workAreaBottom - h) / 2 : 0;
      SDL_SetWindowPosition(winState.window, x, y);
   }

   bool hasMenuBar() { return false; }

   void showWindowMinimized()
   {
      if (winState.window)
         SDL_MinimizeWindow(winState.window);
   }

   void showWindowRestored()
   {
      if (winState.window)
         SDL_RestoreWindow(winState.window);
   }

   void retitleWindow(const char* title)
   {
      if (!title || !title[0])
         return;
      // Stored even when there is no window, because createGameWindow takes its title from here.
      // An empty or null title keeps the old one.
      strcpyCut(ws().title, sizeof(ws().title), title);
      if (winState.window)
         SDL_SetWindowTitle(winState.window, ws().title);
   }

   // Points into the stored buffer, so the text changes with the next retitleWindow.
   const char* windowTitle() { return ws().title; }

   void windowExtent(S32& width, S32& height)
   {
      width = ws().width;
      height = ws().height;
   }

   void storeWindowExtent(S32 width, S32 height)
   {
      ws().width = width;
      ws().height = height;
   }

   // bpp is not used. Leaving full screen succeeds whenever there is a window; entering it fails
   // if SDL has no suitable mode or refuses the switch.
   bool changeDisplayMode(S32 width, S32 height, S32 bpp, bool fullScreen)
   {
      if (!winState.window)
         return false;
      if (!fullScreen)
      {
         restoreDesktopMode();
         return true;
      }
      // The format and refresh rate stay 0, which tells SDL to fill them in from the desktop's.
      SDL_DisplayMode wanted = {};
      wanted.w = width;
      wanted.h = height;
      SDL_DisplayMode closest;
      if (!SDL_GetClosestDisplayMode(0, &wanted, &closest))
         return false;
      // The mode is set before the switch, because SDL_WINDOW_FULLSCREEN uses the display mode the
      // window has at that moment.
      if (SDL_SetWindowDisplayMode(winState.window, &closest) != 0)
         return false;
      if (SDL_SetWindowFullscreen(winState.window, SDL_WINDOW_FULLSCREEN) != 0)
         return false;
      // Set once every step has succeeded; restoreDesktopMode relies on it to know that there is
      // something to undo.
      winState.fullScreenMode = true;
      return true;
   }

   void restoreDesktopMode()
   {
      if (winState.window && winState.fullScreenMode)
         SDL_SetWindowFullscreen(winState.window, 0);
      winState.fullScreenMode = false;
   }

   bool hasSwapControl()
   {
      // The swap interval belongs to the current context, so without one the probe could say
      // nothing.
      if (!winState.videoInitialized || !SDL_GL_GetCurrentContext())
         return false;
      // Setting the interval the context already has is the only portable probe.
      return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
   }

   // ramp must hold 768 values: 256 for red, then 256 for green, then 256 for blue. setGammaRamp
   // reads the same layout.
   bool getGammaRamp(U16* ramp)
   {
      return winState.window && SDL_GetWindowGammaRamp(winState.window, ramp, ramp + 256, ramp + 512) == 0;
   }

   bool setGammaRamp(const U16* ramp)
   {
      return winState.window && SDL_SetWindowGammaRamp(winState.window, ramp, ramp + 256, ramp + 512) == 0;
   }

   // ---- Focus and mouse ------------------------------------------------------------------

   void applyMouseConfinementStep()
   {
      if (!winState.window)
         return;
      if (!ws().windowActive)
      {
         SDL_ShowCursor(SDL_ENABLE);
         return;
      }
      // The grab keeps the pointer inside the window; relative mode is a separate setting made by
      // applyRelativeMode.
      SDL_SetWindowGrab(winState.window, ws().mouseLocked ? SDL_TRUE : SDL_FALSE);
   }

   void confineMouse(bool locked)
   {
      // The flag is stored first because both steps below read it. Without a window they do
      // nothing, and the stored lock is applied by a later activation.
      ws().mouseLocked = locked;
      applyMouseConfinementStep();
      applyRelativeMode();
   }

   bool isMouseLocked() { return ws().mouseLocked; }
   bool isWindowActive() { return ws().windowActive; }
   void setModifierKeys(U32 modifiers) { ws().modifiers = modifiers; }
   U32 getModifierKeys() { return ws().modifiers; }

   void enableIme()
   {
      // The flag lets handleTextInput deliver text, while SDL_StartTextInput makes SDL produce it;
      // both are needed.
      ws().imeEnabled = true;
      if (winState.videoInitialized)
         SDL_StartTextInput();
   }

   void disableIme()
   {
      ws().imeEnabled = false;
      if (winState.videoInitialized)
         SDL_StopTextInput();
   }

   // ---- Cursor ------------------------------------------------------------------------------

   void applyCursorShape(S32 id)
   {
      // The order is the engine's shape numbering, shared with the names in cursorShapeId and the
      // slots in WindowState::cursors.
      static const SDL_SystemCursor kShapes[9] = {
         SDL_SYSTEM_CURSOR_ARROW,  SDL_SYSTEM_CURSOR_WAIT,    SDL_SYSTEM_CURSOR_CROSSHAIR,
         SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS,  SDL_SYSTEM_CURSOR_SIZEALL,
         SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZENWSE,
      };
      if (id < 0 || id > 8 || !winState.videoInitialized)
         return;
      // A reference into the cache, so a newly created cursor is kept there. If creation fails the
      // slot stays null, the present cursor remains, and the next call tries again.
      SDL_Cursor*& cursor = ws().cursors[id];
      if (!cursor)
         cursor = SDL_CreateSystemCursor(kShapes[id]);
      if (cursor)
         SDL_SetCursor(cursor);
   }

   void pushCursorShape(S32 id)
   {
      if (CursorStack* stack = CursorStack::instance())
         stack->push(id);
   }

   void popCursorShape()
   {
      if (CursorStack* stack = CursorStack::instance())
         stack->pop();
   }

   // Case does not matter. A null or unknown name gives 0, the same as "Arrow", so the caller
   // cannot tell the two apart.
   S32 cursorShapeId(const char* name)
   {
      static const char* const kNames[8] = {"Arrow", "Wait", "Plus", "ResizeVert", "ResizeHorz", "ResizeAll",
                                            "ibeam", "ResizeNESW"};
      for (S32 i = 0; i < 8; i++)
         if (name && stricmp(name, kNames[i]) == 0)
            return i;
      return 0;
   }

   void setCursorVisible(bool visible)
   {
      if (winState.videoInitialized)
         SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
   }

   // The position is relative to the window, not to the desktop.
   void moveCursorTo(S32 x, S32 y)
   {
      if (winState.window)
         SDL_WarpMouseInWindow(winState.window, x, y);
   }

   // SDL has no query for these; the values are the common desktop defaults.
   U32 doubleClickInterval() { return 500; }
   S32 doubleClickWidth() { return 4; }
   S32 doubleClickHeight() { return 4; }

   // ---- Clipboard -------------------------------------------------------------------------

   const char* readClipboardText()
   {
      if (!winState.videoInitialized || !SDL_HasClipboardText())
         return "";
      char* text = SDL_GetClipboardText();
      if (!text)
         return "";
      // The returned pointer stays valid until this thread reads non-empty clipboard text again;
      // callers that need it longer must copy it. The copy is made before SDL's buffer goes back
      // through SDL_free, which has to match SDL's own allocation.
      thread_local std::string copy;
      copy = text;
      SDL_free(text);
      return copy.c_str();
   }

   bool writeClipboardText(const char* text)
   {
      // An empty string is accepted and passed on; only null is refused.
      if (!text || !winState.videoInitialized)
         return false;
      return SDL_SetClipboardText(text) == 0;
   }
}
