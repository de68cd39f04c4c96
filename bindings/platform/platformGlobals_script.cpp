// platformGlobals_script.cpp -- the platform's own settings as script globals: $platform, the bind address, input.
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "platform/net.h"
#include "platform/platformInput.h"
#include "platform/platformLifecycle.h"

namespace
{
   /// Texts read back exactly as set and stay out of export while "".
   void bindPlatformGlobals()
   {
      Con::addOptionalVariable("$platform", TypeCaseString, &Platform::scriptPlatformName());
      Con::addOptionalVariable("$Pref::Net::BindAddress", TypeCaseString, &netBindAddressSetting());
      Con::addOptionalVariable("$enableDirectInput", TypeCaseString, &Platform::inputSettings().enableDirectInput);
   }

   ConsoleInitHook gBindPlatformGlobals(&bindPlatformGlobals);

   /// The device flags become globals once an input manager has started.
   void publishInputSettings()
   {
      Platform::InputSettings& settings = Platform::inputSettings();
      Con::addVariable("$pref::Input::KeyboardEnabled", TypeBool, &settings.keyboardEnabled);
      Con::addVariable("$pref::Input::MouseEnabled", TypeBool, &settings.mouseEnabled);
      Con::addVariable("$pref::Input::JoystickEnabled", TypeBool, &settings.joystickEnabled);
   }

   struct InstallInputSettingsPublisher
   {
      InstallInputSettingsPublisher() { Platform::setInputSettingsPublisher(&publishInputSettings); }
   } gInstallInputSettingsPublisher;
}
