// sdlInputDevices.h -- the input manager and its joystick / game controller devices (platform layer only).
#pragma once

#include "core/vector.h"
#include "platform/types.h"
#include "platformSDL/sdlLibrary.h"

/// One attached joystick or game controller.  A controller reports its sticks
/// and triggers as axes (X, Y, Z = left trigger, the X / Y / Z rotations =
/// right stick and right trigger), its buttons as button0.. in SDL's order,
/// and its direction pad as the first hat.  Events are posted only while
/// the device is acquired.
class InputDevice
{
public:
   InputDevice(SDL_JoystickID id, U32 instance, bool controller);
   ~InputDevice();

   /// Opens SDL device `deviceIndex` and builds the object list; false, with
   /// "  CreateDevice failed for the %s input device!", when it cannot be opened.
   bool setUp(S32 deviceIndex);
   bool grab();
   bool letGo();
   bool isAcquired() const { return mAcquired; }

   void postAxis(U32 axis, S32 raw);
   void postButton(U32 button, bool down);
   /// Breaks of the directions that went off, then makes of those that came
   /// on, each in the order up, right, down, left.
   void postHat(U32 hat, U8 bits);
   void postControllerButton(U8 button, bool down);

   SDL_JoystickID id() const { return mId; }
   U32 instance() const { return mInstance; }
   bool isController() const { return mIsController; }
   const char* name() const { return mName; }
   U32 axisCount() const { return mAxisCount; }
   U16 axisType(U32 axis) const;
   U16 axisIndex(U32 axis) const;
   /// A tab and one letter (X Y Z R U V S) per axis object, in order.
   const char* axisLetters() const;

private:
   struct AxisObject
   {
      U16 type;    ///< axis code 523-529
      U16 index;   ///< running count of that kind
   };

   SDL_JoystickID mId;
   U32 mInstance;
   bool mIsController;
   SDL_Joystick* mJoystick = nullptr;
   SDL_GameController* mController = nullptr;
   char mName[30];
   bool mAcquired = false;
   U32 mAxisCount = 0;
   U32 mButtonCount = 0;
   U32 mHatCount = 0;
   U8 mLastHat[4];
   Vector<AxisObject> mObjects;
};

/// The manager of the attached devices (made by `Platform::initInputDevices`).
class InputManager
{
public:
   ~InputManager();
   /// Enables the manager when SDL's library is there (false otherwise).
   /// The joystick layer itself starts on the first need of the devices
   /// (`openDevices`), so a game that never asks for them never loads SDL.
   bool startUp();
   /// Starts SDL's joystick layer and makes one device per attached one,
   /// once after each `startUp`; later ones come as SDL reports them.
   void openDevices();
   void tearDown();
   bool isEnabled() const { return mEnabled; }

   bool grabKeyboard();
   bool grabMice();
   bool grabJoysticks();
   void releaseKeyboard();
   void releaseMice();
   void releaseJoysticks();
   bool isKeyboardActive() const { return mKeyboardActive; }
   bool isMouseActive() const { return mMouseActive; }
   bool isJoystickActive() const { return mJoysticksActive; }

   /// Device and hot-plug events; true when the event was one of them.
   bool translate(const SDL_Event& event);
   InputDevice* findDevice(SDL_JoystickID id);
   /// The device of a script's instance number (opens the devices first).
   InputDevice* findInstance(U32 instance);
   U32 deviceCount() const { return mDevices.size(); }

private:
   void addDevice(S32 deviceIndex);
   void removeDevice(SDL_JoystickID id);

   Vector<InputDevice*> mDevices;
   bool mEnabled = false;
   bool mDevicesOpened = false;
   bool mKeyboardActive = false;
   bool mMouseActive = false;
   bool mJoysticksActive = false;
};

namespace Platform
{
   InputManager* inputManager();
   bool keyboardSettingEnabled();
   bool mouseSettingEnabled();
   bool joystickSettingEnabled();
   void setMouseSetting(bool on);
   void setJoystickSetting(bool on);
}
