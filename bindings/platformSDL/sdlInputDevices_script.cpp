// sdlInputDevices_script.cpp -- script functions of the input devices.
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "platform/platformInput.h"
#include "platformSDL/sdlInputDevices.h"

#include <cstdio>
#include <cstdlib>

// Lets scripts grab and release the keyboard, mouse and joysticks and ask about their state. The
// functions that use a device fetch the input manager afresh and accept that there may be none.
// Two things are tracked separately: the setting kept by Platform, and whether the manager holds
// the device. The mouse and joystick functions update both, while the keyboard functions read the
// setting at most and leave it unchanged.
ConsoleFunction(activateKeyboard, bool, 1, 1, "()")
{
   InputManager* manager = Platform::inputManager();
   return manager && manager->isEnabled() && Platform::isDirectInputActive() && Platform::keyboardSettingEnabled() &&
          manager->grabKeyboard();
}

ConsoleFunction(deactivateKeyboard, void, 1, 1, "()")
{
   if (InputManager* manager = Platform::inputManager())
      manager->releaseKeyboard();
}

ConsoleFunction(enableMouse, bool, 1, 1, "()")
{
   InputManager* manager = Platform::inputManager();
   if (!manager || !manager->isEnabled())
      return false;
   // Already enabled and held: success without a second grab or another console message.
   if (Platform::mouseSettingEnabled() && manager->isMouseActive())
      return true;
   Platform::setMouseSetting(true);
   // The grab result replaces the setting, so a failed grab turns it back to false. While
   // DirectInput is inactive nothing is grabbed, the setting stays true and the function returns
   // true.
   if (Platform::isDirectInputActive())
      Platform::setMouseSetting(manager->grabMice());
   if (Platform::mouseSettingEnabled())
      Con::printf("DirectInput mouse enabled.");
   else
      Con::warnf("DirectInput mouse failed to enable!");
   return Platform::mouseSettingEnabled();
}

ConsoleFunction(disableMouse, void, 1, 1, "()")
{
   InputManager* manager = Platform::inputManager();
   // A mouse whose setting is already off returns here, with no release and no message.
   if (!manager || !manager->isEnabled() || !Platform::mouseSettingEnabled())
      return;
   manager->releaseMice();
   Platform::setMouseSetting(false);
   Con::printf("DirectInput mouse disabled.");
}

ConsoleFunction(enableJoystick, bool, 1, 1, "()")
{
   InputManager* manager = Platform::inputManager();
   if (!manager || !manager->isEnabled())
      return false;
   if (Platform::joystickSettingEnabled() && manager->isJoystickActive())
      return true;
   Platform::setJoystickSetting(true);
   // As for the mouse, the setting made above survives when DirectInput is inactive; otherwise it
   // becomes whatever the grab returned.
   if (Platform::isDirectInputActive())
      Platform::setJoystickSetting(manager->grabJoysticks());
   if (Platform::joystickSettingEnabled())
      Con::printf("DirectInput joystick enabled.");
   else
      Con::warnf("DirectInput joystick failed to enable!");
   return Platform::joystickSettingEnabled();
}

ConsoleFunction(disableJoystick, void, 1, 1, "()")
{
   InputManager* manager = Platform::inputManager();
   if (!manager || !manager->isEnabled() || !Platform::joystickSettingEnabled())
      return;
   manager->releaseJoysticks();
   Platform::setJoystickSetting(false);
   Con::printf("DirectInput joystick disabled.");
}

ConsoleFunction(echoInputState, void, 1, 1, "()")
{
   InputManager* manager = Platform::inputManager();
   if (!manager || !manager->isEnabled())
   {
      Con::printf("DirectInput is not enabled.");
      return;
   }
   // Setting and grab state are printed side by side because they can differ: a mouse that is
   // wanted but not held prints "Mouse is enabled and inactive".
   Con::printf("DirectInput is enabled %s.", Platform::isDirectInputActive() ? "and active" : "but inactive");
   Con::printf("- Keyboard is %sabled and %sactive.", Platform::keyboardSettingEnabled() ? "en" : "dis",
               manager->isKeyboardActive() ? "" : "in");
   Con::printf("- Mouse is %sabled and %sactive.", Platform::mouseSettingEnabled() ? "en" : "dis",
               manager->isMouseActive() ? "" : "in");
   Con::printf("- Joystick is %sabled and %sactive.", Platform::joystickSettingEnabled() ? "en" : "dis",
               manager->isJoystickActive() ? "" : "in");
}

ConsoleFunction(getJoystickAxes, const char*, 2, 2, "(instance)")
{
   InputManager* manager = Platform::inputManager();
   // Text that is not a number becomes 0 through atoi and so asks for instance 0.
   InputDevice* device = manager ? manager->findInstance(U32(std::atoi(argv[1]))) : nullptr;
   if (!device)
      return "";
   // The text must outlive this call, hence a console return buffer instead of a local array.
   // snprintf cuts the result to 95 characters plus the terminator.
   char* text = Con::allocReturnBuffer(96);
   std::snprintf(text, 96, "%u%s", device->axisCount(), device->axisLetters());
   return text;
}

ConsoleFunction(isJoystickDetected, bool, 1, 1, "()")
{
   return Platform::anyJoystickMade();
}
