// redBook.cpp -- the CD audio device list, the current device and the last error text.
#include "platform/redBook.h"

#include "platform/platformMemory.h"
#include "platform/platformString.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
   std::vector<RedBookDevice*> gDevices;
   // The device last given to openDevice, or null; it need not be in gDevices.
   RedBookDevice* gCurrent = nullptr;
   std::string gLastError;
   RedBookDevice::PlayFinishedHook gPlayFinished = nullptr;

   const char* const NoDeviceOpen = "No device is currently open";
}

RedBookDevice::~RedBookDevice()
{
   // The name was made by Platform::strdup, so it goes back through Platform::free.
   Platform::free(mDeviceName);
}

void RedBookDevice::setDeviceName(const char* name)
{
   Platform::free(mDeviceName);
   mDeviceName = name ? Platform::strdup(name) : nullptr;
}

void RedBookDevice::addToList(RedBookDevice* device)
{
   if (device)
      gDevices.push_back(device);
}

void RedBookDevice::destroyDevices()
{
   // Closing comes first because it calls into the device; it also clears gCurrent, so no pointer
   // to a deleted device stays behind.
   if (gCurrent)
      closeCurrent();
   for (RedBookDevice* device : gDevices)
      delete device;
   gDevices.clear();
}

U32 RedBookDevice::getDeviceCount()
{
   return U32(gDevices.size());
}

const char* RedBookDevice::deviceName(U32 index)
{
   if (index >= gDevices.size())
   {
      storeErrorText("Invalid device index");
      return "";
   }
   return gDevices[index]->getDeviceName();
}

RedBookDevice* RedBookDevice::getCurrentDevice()
{
   return gCurrent;
}

bool RedBookDevice::openDevice(RedBookDevice* device)
{
   if (!device)
   {
      storeErrorText("Invalid device passed");
      return false;
   }
   closeCurrent();   // with none open this stores a text that the open replaces
   // Made current before open runs and left so if open fails, so closeCurrent still reaches its
   // close. Passing the device that is already current closes it and opens it again.
   gCurrent = device;
   return device->open();
}

bool RedBookDevice::openByName(const char* name)
{
   if (!name)
   {
      storeErrorText("Invalid device name");
      return false;
   }
   for (RedBookDevice* device : gDevices)
      if (Platform::stricmp(device->getDeviceName(), name) == 0)
         return openDevice(device);
   storeErrorText("Failed to find device");
   return false;
}

bool RedBookDevice::closeCurrent()
{
   if (!gCurrent)
   {
      storeErrorText(NoDeviceOpen);
      return false;
   }
   RedBookDevice* device = gCurrent;
   // Cleared ahead of the close call, so no device is current afterwards even when close fails;
   // the caller still gets its result.
   gCurrent = nullptr;
   return device->close();
}

const char* RedBookDevice::errorText()
{
   return gLastError.c_str();
}

void RedBookDevice::storeErrorText(const char* text)
{
   // The limit counts characters without the end mark: 1023 are stored, 1024 are replaced.
   if (!text || std::strlen(text) > MaxErrorText)
      gLastError = "Invalid error string passed";
   else
      gLastError = text;
}

void RedBookDevice::onPlayFinished()
{
   if (gPlayFinished)
      gPlayFinished();
}

void RedBookDevice::setPlayFinishedHook(PlayFinishedHook hook)
{
   gPlayFinished = hook;
}
