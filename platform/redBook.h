// redBook.h -- CD audio devices: one per CD drive, the current device, and the last error text scripts read.
#pragma once

#include "platform/types.h"

/// A CD drive that plays audio tracks.  The platform makes one per drive at
/// start-up (`enumerateDrives`) and deletes them at shutdown
/// (`destroyDevices`); at most one device is current.
///
/// Every operation that fails stores a readable text in the last error
/// (`errorText`); a successful device operation stores the empty text.
/// Main thread only.
class RedBookDevice
{
public:
   static constexpr U32 MaxErrorText = 1023;

   RedBookDevice() = default;
   virtual ~RedBookDevice();
   RedBookDevice(const RedBookDevice&) = delete;
   RedBookDevice& operator=(const RedBookDevice&) = delete;

   virtual bool open() = 0;
   virtual bool close() = 0;
   /// Plays the track (from 0) to its end; `onPlayFinished` when it ends.
   virtual bool play(U32 track) = 0;
   virtual bool stop() = 0;
   virtual bool getTrackCount(U32* count) = 0;
   /// Volume 0..1.
   virtual bool getVolume(F32* volume) = 0;
   virtual bool setVolume(F32 volume) = 0;

   bool isAcquired() const { return mAcquired; }
   const char* getDeviceName() const { return mDeviceName ? mDeviceName : ""; }
   /// Keeps a copy of name.
   void setDeviceName(const char* name);

   // ---- The device list ----

   /// Adds a device of every CD drive (the platform's own kind of device);
   /// none where the platform has no CD audio.
   static void enumerateDrives();
   /// Takes ownership of the device.
   static void addToList(RedBookDevice* device);
   /// Closes the current device and deletes every device.
   static void destroyDevices();
   static U32 getDeviceCount();
   /// The device's name; "" and "Invalid device index" past the end.
   static const char* deviceName(U32 index);
   static RedBookDevice* getCurrentDevice();

   /// "Invalid device passed" for null; else closes the current device and
   /// opens this one as the current device.
   static bool openDevice(RedBookDevice* device);
   /// The first device whose name equals name ignoring case:
   /// "Invalid device name" for null, "Failed to find device" for none.
   static bool openByName(const char* name);
   /// "No device is currently open" when none; else the device's close, and
   /// no device is current afterwards.
   static bool closeCurrent();

   /// The last error text ("" after a success).
   static const char* errorText();
   /// Stores a copy; null or a text of 1024 characters or more stores
   /// "Invalid error string passed".
   static void storeErrorText(const char* text);

   /// A track played to its end: runs the installed hook (the script layer
   /// calls "RedBookCallback" with "PlayFinished"); nothing without one.
   static void onPlayFinished();
   typedef void (*PlayFinishedHook)();
   /// Null removes the hook.
   static void setPlayFinishedHook(PlayFinishedHook hook);

protected:
   bool mAcquired = false;

private:
   char* mDeviceName = nullptr;
};
