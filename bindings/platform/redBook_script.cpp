// redBook_script.cpp -- the redbook* script functions over the current CD audio device, and "RedBookCallback" when a track ends.
#include "platform/redBook.h"

#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"

namespace
{
   /// The current device, or null after storing the no-device text.
   RedBookDevice* current()
   {
      RedBookDevice* device = RedBookDevice::getCurrentDevice();
      if (!device)
         RedBookDevice::storeErrorText("No device is currently open");
      return device;
   }

   // Runs as a plain function pointer called by the device code. The 2 counts the function name as
   // well as its one argument.
   void tellScriptPlayFinished()
   {
      Con::executef(2, "RedBookCallback", "PlayFinished");
   }

   // Its constructor installs the hook while static objects are being set up, so no start-up code
   // has to call it.
   struct InstallPlayFinishedHook
   {
      InstallPlayFinishedHook() { RedBookDevice::setPlayFinishedHook(&tellScriptPlayFinished); }
   } gInstallPlayFinishedHook;
}

ConsoleFunction(redbookOpen, bool, 1, 2, "([device])")
{
   // Without an argument the name of device 0 is looked up and opened.
   return RedBookDevice::openByName(argc > 1 ? argv[1] : RedBookDevice::deviceName(0));
}

ConsoleFunction(redbookClose, bool, 1, 1, "()")
{
   // Goes straight to the device class rather than through current(), so the no-device text is not
   // stored here.
   return RedBookDevice::closeCurrent();
}

ConsoleFunction(redbookPlay, bool, 2, 2, "(track)")
{
   RedBookDevice* device = current();
   // The && stops at a null device, so the script gets false and the text stored by current()
   // explains why. The track goes through a signed conversion first: "-1" would arrive as
   // 4294967295.
   return device && device->play(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(redbookStop, bool, 1, 1, "()")
{
   RedBookDevice* device = current();
   return device && device->stop();
}

ConsoleFunction(redbookGetTrackCount, S32, 1, 1, "()")
{
   RedBookDevice* device = current();
   U32 count = 0;
   // 0 stands for no device and for a failed query as well as for a count of zero, so the number
   // alone does not tell a script which it was.
   if (!device || !device->getTrackCount(&count))
      return 0;
   return S32(count);
}

ConsoleFunction(redbookGetVolume, F32, 1, 1, "()")
{
   RedBookDevice* device = current();
   F32 volume = 0.0f;
   if (!device || !device->getVolume(&volume))
      return 0.0f;
   return volume;
}

ConsoleFunction(redbookSetVolume, bool, 2, 2, "(volume)")
{
   RedBookDevice* device = current();
   return device && device->setVolume(Platform::atof(argv[1]));
}

ConsoleFunction(redbookGetDeviceCount, S32, 1, 1, "()")
{
   return S32(RedBookDevice::getDeviceCount());
}

ConsoleFunction(redbookGetDeviceName, const char*, 2, 2, "(index)")
{
   // The index is passed on unsigned, so a negative one reaches deviceName as a very large number.
   return RedBookDevice::deviceName(U32(Platform::atoi(argv[1])));
}

ConsoleFunction(redbookGetLastError, const char*, 1, 1, "()")
{
   return RedBookDevice::errorText();
}
