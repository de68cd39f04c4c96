// platformInput.h -- input devices (joysticks and game controllers), their activation and the window's input posts.
#pragma once

#include "platform/types.h"

/// The input manager owns one device per attached joystick or game
/// controller.  Keyboard and mouse always arrive through the game window's
/// events; the keyboard and mouse settings below are kept and reported for
/// scripts, but no separate keyboard or mouse device exists on this platform.
/// Devices deliver events only while acquired: while the game window is
/// active, `$enableDirectInput` is true and `$pref::Input::JoystickEnabled`
/// is set (or, without a window, after `enableJoystick`).  Main thread only.
namespace Platform
{
   /// The input settings: the three device flags (`$pref::Input::KeyboardEnabled`,
   /// `MouseEnabled`, `JoystickEnabled`) and `$enableDirectInput` (a flag as
   /// text, "" until set: off).
   struct InputSettings
   {
      bool keyboardEnabled = true;
      bool mouseEnabled = false;
      bool joystickEnabled = false;
      StringTableEntry enableDirectInput = "";
   };
   /// The one set, living for the whole program.
   InputSettings& inputSettings();
   /// Runs once, when the first input manager starts: the script layer ties
   /// the device flags to their globals then (null: nothing to run).
   typedef void (*InputSettingsPublisher)();
   void setInputSettingsPublisher(InputSettingsPublisher publisher);
   /// The input layer's call: runs the publisher the first time only.
   void publishInputSettings();

   /// "Input Init:": makes and starts the manager, the cursor stack and the
   /// character table.  Touches no display and loads no SDL: the joystick
   /// layer starts, and the attached devices are enumerated, on the first
   /// question about them (`anyJoystickMade`, `inputDeviceCount`, a script's
   /// device look-up, acquiring the joysticks).
   void initInputDevices();
   /// Tears the manager down when it is enabled.
   void destroyInputDevices();
   bool enableInputManager();
   void disableInputManager();
   /// Window activation: acquires the kinds the settings ask for.
   void activateDirectInput();
   void deactivateDirectInput();
   bool isDirectInputActive();
   bool isInputManagerEnabled();
   /// Once a frame: devices deliver through the event pump; nothing else to read.
   void pollInputDevices();
   void requestWindowActivation();
   /// The modifier state key events of the devices carry.
   void setDirectInputModifiers(U32 modifiers);
   /// True when the last enumeration made at least one joystick (enumerating
   /// first when the manager has not yet).
   bool anyJoystickMade();
   /// Number of attached devices the manager made (enumerating first, too).
   U32 inputDeviceCount();

   // ---- Posting window input (also used by tests and journal tools) ----------------

   /// A mouse button make (1) or break (2) of code 256.. with value 1 or 0.
   void postMouseButtonEvent(U8 action, U16 code);
   /// Adds to the wheel accumulator; posts "zaxis" when it reaches +-120.
   void postMouseWheelEvent(S32 delta);
   /// A typed character with no key: make then break, code "backspace" for 8.
   void postImeCharEvent(U16 character);
}
