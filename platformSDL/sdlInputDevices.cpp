// sdlInputDevices.cpp -- joysticks and game controllers through SDL2: the input manager, devices and their events.
#include "platformSDL/sdlPlatformState.h"
#include "platform/log.h"

#include "core/vector.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/inputCodes.h"
#include "platform/platformInput.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"
#include "platformSDL/sdlInputDevices.h"

#include <cstdio>

namespace
{
   /// Settings bound to script globals once the manager started.
   bool& gKeyboardEnabled = Platform::inputSettings().keyboardEnabled;
   // These are references into the settings object, so setMouseSetting and setJoystickSetting
   // write straight through to it, and a change made there is seen here at once.
   bool& gMouseEnabled = Platform::inputSettings().mouseEnabled;
   bool& gJoystickEnabled = Platform::inputSettings().joystickEnabled;

   /// Platform input state.
   InputManager* gManager = nullptr;
   bool gDirectInputActive = false;
   // The three WasOn flags carry the grab state from deactivateDirectInput to the next
   // activateDirectInput. They start true so that the first activation is limited by the settings
   // alone.
   bool gKeyboardWasOn = true;
   bool gMouseWasOn = true;
   bool gJoystickWasOn = true;
   U32 gDeviceModifiers = 0;
   U32 gJoystickCount = 0;   ///< joysticks the last enumeration made
   bool gJoystickLayerUp = false;

   bool enableDirectInputSetting() { return Video::prefFlag(Platform::inputSettings().enableDirectInput); }

   void queueInput(U16 deviceType, U32 instance, U16 objType, U16 objInst, U8 action, F32 value)
   {
      // Without a game object there is no queue, so the input is dropped and not kept for later.
      if (!Game)
         return;
      InputEvent event;
      event.deviceType = deviceType;
      event.deviceInst = instance;
      event.objType = objType;
      event.objInst = objInst;
      event.action = action;
      event.value = value;
      // Only the low eight bits of the modifiers set by setDirectInputModifiers reach the event.
      event.modifier = U8(gDeviceModifiers);
      Game->queueEvent(&event);
   }

   /// SDL's controller axes in the engine's axis order: left stick X and Y,
   /// left trigger as Z, right stick as the X and Y rotations, right trigger
   /// as the Z rotation.
   U16 controllerAxisCode(U8 axis)
   {
      switch (axis)
      {
         case SDL_CONTROLLER_AXIS_LEFTX: return SI_XAXIS;
         case SDL_CONTROLLER_AXIS_LEFTY: return SI_YAXIS;
         case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return SI_ZAXIS;
         case SDL_CONTROLLER_AXIS_RIGHTX: return SI_RXAXIS;
         case SDL_CONTROLLER_AXIS_RIGHTY: return SI_RYAXIS;
         case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return SI_RZAXIS;
         default: return SI_SLIDER;
      }
   }
}

// ---- InputDevice ------------------------------------------------------------------------------

InputDevice::InputDevice(SDL_JoystickID id, U32 instance, bool controller)
   : mId(id), mInstance(instance), mIsController(controller)
{
   // The longest result is 8 letters plus 10 digits and the terminator, 19 bytes, so it fits in
   // the 30 of mName.
   std::snprintf(mName, sizeof(mName), "joystick%u", instance);
}

// A controller's joystick handle belongs to the controller and goes with it, so only one of the
// two is closed. The else keeps it from being closed twice.
InputDevice::~InputDevice()
{
   if (mController)
      SDL_GameControllerClose(mController);
   else if (mJoystick)
      SDL_JoystickClose(mJoystick);
}

bool InputDevice::setUp(S32 deviceIndex)
{
   if (mIsController)
   {
      mController = SDL_GameControllerOpen(deviceIndex);
      // This handle is borrowed from the open controller; it must not be closed on its own.
      mJoystick = mController ? SDL_GameControllerGetJoystick(mController) : nullptr;
   }
   else
      mJoystick = SDL_JoystickOpen(deviceIndex);
   if (!mJoystick)
   {
      Log::printf("  CreateDevice failed for the %s input device!", mName);
      return false;
   }
   // The device index is good only for opening, as it shifts when devices come and go. SDL's
   // events carry the instance id, so the id given to the constructor is replaced here and
   // findDevice matches on this one.
   mId = SDL_JoystickInstanceID(mJoystick);

   // The object list: axes by kind, then buttons, then hats.
   mObjects.clear();
   if (mIsController)
   {
      // Axes are pushed in SDL's numbering, so an SDL axis number indexes mObjects directly.
      // postAxis depends on that.
      for (U8 axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; axis++)
         mObjects.pushBack({controllerAxisCode(axis), 0});
      mAxisCount = SDL_CONTROLLER_AXIS_MAX;
      mButtonCount = SDL_CONTROLLER_BUTTON_MAX;
      mHatCount = 1;   // the direction pad
   }
   else
   {
      mAxisCount = U32(SDL_JoystickNumAxes(mJoystick));
      mButtonCount = U32(SDL_JoystickNumButtons(mJoystick));
      mHatCount = U32(SDL_JoystickNumHats(mJoystick));
      // The first six axes get fixed kinds with index 0 and the rest become numbered sliders. With
      // eight axes, axes 6 and 7 become slider 0 and slider 1.
      U32 sliders = 0;
      for (U32 axis = 0; axis < mAxisCount; axis++)
      {
         static const U16 kinds[6] = {SI_XAXIS, SI_YAXIS, SI_ZAXIS, SI_RXAXIS, SI_RYAXIS, SI_RZAXIS};
         if (axis < 6)
            mObjects.pushBack({kinds[axis], 0});
         else
            mObjects.pushBack({SI_SLIDER, U16(sliders++)});
      }
   }
   // mLastHat has no initial value in the class, so it must be centred here before postHat
   // compares against it.
   for (U32 i = 0; i < 4; i++)
      mLastHat[i] = 0;
   return true;
}

// Acquiring only opens the gate that the post methods check; the SDL device has been open since
// setUp.
bool InputDevice::grab()
{
   mAcquired = true;
   return true;
}

// The hats are forgotten without posting breaks. A direction held at this moment therefore gets no
// break event, and after the next grab the first hat report is compared with a centred hat.
bool InputDevice::letGo()
{
   mAcquired = false;
   for (U32 i = 0; i < 4; i++)
      mLastHat[i] = 0;
   return true;
}

// An axis outside the object list is reported as slider 0, so postAxis needs no range check of its
// own.
U16 InputDevice::axisType(U32 axis) const { return axis < mObjects.size() ? mObjects[axis].type : U16(SI_SLIDER); }
U16 InputDevice::axisIndex(U32 axis) const { return axis < mObjects.size() ? mObjects[axis].index : 0; }

// Maps the raw value onto -1 to 1: -32768 gives -65535 / 65535 = -1, and 32767 gives 65535 / 65535
// = 1. A raw 0 gives 1 / 65535, about 0.000015, so a centred stick is not exactly zero.
void InputDevice::postAxis(U32 axis, S32 raw)
{
   if (!mAcquired)
      return;
   // SDL's range is -32768..32767: (2v - min - max) / (max - min).
   F32 value = F32(2.0 * raw + 1.0) / 65535.0f;
   queueInput(JoystickDeviceType, mInstance, axisType(axis), axisIndex(axis), InputActionMove, value);
}

void InputDevice::postButton(U32 button, bool down)
{
   // Buttons are limited to 32 consecutive codes from KEY_BUTTON0; higher numbers are dropped so
   // that they do not run into other codes.
   if (!mAcquired || button > 31)
      return;
   queueInput(JoystickDeviceType, mInstance, InputObjectButton, U16(KEY_BUTTON0 + button),
              down ? InputActionMake : InputActionBreak, down ? 1.0f : 0.0f);
}

// Turns the state of a whole hat into events for single directions by comparing it with the last
// state. Going from up (1) to up and right (3) posts only a make for right; going from up (1) to
// right (2) posts a break for up and then a make for right.
void InputDevice::postHat(U32 hat, U8 bits)
{
   if (!mAcquired || hat >= 4)
      return;
   static const U8 kOrder[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
   static const U16 kFirst[4] = {SI_UPOV, SI_RPOV, SI_DPOV, SI_LPOV};
   static const U16 kLater[4] = {SI_UPOV2, SI_RPOV2, SI_DPOV2, SI_LPOV2};
   // Hats 1 to 3 share the second set of codes, so the events do not tell which of them moved.
   // Each still has its own entry in mLastHat.
   const U16* codes = hat == 0 ? kFirst : kLater;
   U8 previous = mLastHat[hat];
   mLastHat[hat] = bits;
   for (U32 i = 0; i < 4; i++)
      if ((previous & kOrder[i]) && !(bits & kOrder[i]))
         queueInput(JoystickDeviceType, mInstance, InputObjectHat, codes[i], InputActionBreak, 0.0f);
   for (U32 i = 0; i < 4; i++)
      if (!(previous & kOrder[i]) && (bits & kOrder[i]))
         queueInput(JoystickDeviceType, mInstance, InputObjectHat, codes[i], InputActionMake, 1.0f);
}

void InputDevice::postControllerButton(U8 button, bool down)
{
   // Pad buttons arrive one at a time, while postHat wants the full state, so the bit is merged
   // into the last state. With up held (1), pressing right gives 1 | 2 = 3, and releasing up then
   // gives 3 & ~1 = 2.
   U8 bit = 0;
   switch (button)
   {
      case SDL_CONTROLLER_BUTTON_DPAD_UP: bit = SDL_HAT_UP; break;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: bit = SDL_HAT_RIGHT; break;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: bit = SDL_HAT_DOWN; break;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: bit = SDL_HAT_LEFT; break;
      default: postButton(button, down); return;
   }
   // The direction pad is the controller's hat.
   postHat(0, down ? U8(mLastHat[0] | bit) : U8(mLastHat[0] & ~bit));
}

const char* InputDevice::axisLetters() const
{
   // The buffer is shared by all devices, so a result must be used or copied before the next call.
   // At two characters per axis the loop stops after 39 axes, 78 characters, which leaves room for
   // the terminator.
   static char letters[80];
   U32 n = 0;
   for (U32 i = 0; i < mObjects.size() && n + 2 < sizeof(letters); i++)
   {
      static const char kLetters[] = "XYZRUVS";
      letters[n++] = '\t';
      // This relies on the axis codes running without gaps from SI_XAXIS to SI_SLIDER in the order
      // of the letters.
      letters[n++] = kLetters[mObjects[i].type - SI_XAXIS];
   }
   letters[n] = 0;
   return letters;
}

// ---- InputManager -------------------------------------------------------------------------------

InputManager::~InputManager() { tearDown(); }

// Starts from a clean state: old devices are closed and instance numbers begin at 0 again. No
// device is opened here.
bool InputManager::startUp()
{
   tearDown();
   if (!gSDLLibrary.isAvailable())
      return false;
   gDeviceModifiers = 0;
   gJoystickCount = 0;
   mEnabled = true;
   return true;
}

void InputManager::openDevices()
{
   if (!mEnabled || mDevicesOpened)
      return;
   // The flag is set before the joystick layer starts, so a failed start is not tried again on
   // each call. Only tearDown, which startUp also runs, clears it.
   mDevicesOpened = true;
   if (!Platform::initSDLJoysticks())
      return;
   S32 count = SDL_NumJoysticks();
   for (S32 i = 0; i < count; i++)
      addDevice(i);
}

// The instance number comes from gJoystickCount, which rises only on success, so a device that
// fails to open leaves no gap. Numbers are not reused after a removal: with joystick0 and
// joystick1 made, unplugging one and plugging it in again gives joystick2.
void InputManager::addDevice(S32 deviceIndex)
{
   auto* device = new InputDevice(-1, gJoystickCount, SDL_IsGameController(deviceIndex) == SDL_TRUE);
   if (!device->setUp(deviceIndex))
   {
      delete device;
      return;
   }
   gJoystickCount++;
   mDevices.pushBack(device);
   // A device plugged in while the joysticks are grabbed must be acquired too, or its events would
   // be dropped.
   if (mJoysticksActive)
      device->grab();
}

void InputManager::removeDevice(SDL_JoystickID id)
{
   for (U32 i = 0; i < mDevices.size(); i++)
      if (mDevices[i]->id() == id)
      {
         // Deleting the device closes its SDL handle. The loop must end after the erase, since the
         // remaining entries have moved.
         delete mDevices[i];
         mDevices.erase(i);
         return;
      }
}

// Can be called repeatedly. It leaves SDL's joystick layer running and gJoystickCount as it was,
// so the count can still be asked for afterwards.
void InputManager::tearDown()
{
   for (InputDevice* device : mDevices)
      delete device;
   mDevices.clear();
   mEnabled = false;
   mDevicesOpened = false;
   mKeyboardActive = mMouseActive = mJoysticksActive = false;
}

InputDevice* InputManager::findDevice(SDL_JoystickID id)
{
   for (InputDevice* device : mDevices)
      if (device->id() == id)
         return device;
   return nullptr;
}

InputDevice* InputManager::findInstance(U32 instance)
{
   openDevices();
   for (InputDevice* device : mDevices)
      if (device->instance() == instance)
         return device;
   return nullptr;
}

bool InputManager::grabKeyboard()
{
   // The keyboard always arrives through the window: there is no device to acquire.
   mKeyboardActive = false;
   return false;
}

bool InputManager::grabMice()
{
   mMouseActive = false;
   return false;
}

bool InputManager::grabJoysticks()
{
   // gDirectInputActive must already be set when this is called, which is why activateDirectInput
   // sets it before grabbing.
   if (!mEnabled || !gDirectInputActive || !gJoystickEnabled)
      return false;
   openDevices();
   // The |= does not short-circuit, so each device is grabbed. With no devices the result is false
   // and the joysticks count as inactive.
   bool any = false;
   for (InputDevice* device : mDevices)
      any |= device->grab();
   mJoysticksActive = any;
   return any;
}

void InputManager::releaseKeyboard() { mKeyboardActive = false; }
void InputManager::releaseMice() { mMouseActive = false; }

void InputManager::releaseJoysticks()
{
   if (!mEnabled || !mJoysticksActive)
      return;
   for (InputDevice* device : mDevices)
      device->letGo();
   mJoysticksActive = false;
}

// SDL reports an opened controller both through joystick events and through controller events. The
// isController checks drop the joystick copy, so an input is not posted twice. A recognised event
// returns true even when no device matches it.
bool InputManager::translate(const SDL_Event& event)
{
   switch (event.type)
   {
      case SDL_JOYDEVICEADDED:
         // For an added device SDL gives a device index, for a removed one an instance id, hence
         // the conversion here only. SDL also announces devices that were attached at start, so
         // the search keeps those made by openDevices from being added again.
         if (mEnabled && !findDevice(SDL_JoystickGetDeviceInstanceID(event.jdevice.which)))
            addDevice(event.jdevice.which);
         return true;
      case SDL_JOYDEVICEREMOVED:
         removeDevice(event.jdevice.which);
         return true;
      case SDL_JOYAXISMOTION:
         if (InputDevice* device = findDevice(event.jaxis.which))
            if (!device->isController())
               device->postAxis(event.jaxis.axis, event.jaxis.value);
         return true;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
         if (InputDevice* device = findDevice(event.jbutton.which))
            if (!device->isController())
               device->postButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
         return true;
      case SDL_JOYHATMOTION:
         if (InputDevice* device = findDevice(event.jhat.which))
            if (!device->isController())
               device->postHat(event.jhat.hat, event.jhat.value);
         return true;
      // Controller arrivals and removals are also announced as joystick events, which are handled
      // above, so these are only consumed.
      case SDL_JOYBALLMOTION:
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERDEVICEREMAPPED:
         return true;
      case SDL_CONTROLLERAXISMOTION:
         if (InputDevice* device = findDevice(event.caxis.which))
            device->postAxis(event.caxis.axis, event.caxis.value);
         return true;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
         if (InputDevice* device = findDevice(event.cbutton.which))
            device->postControllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
         return true;
      default:
         return false;
   }
}

// ---- Platform -----------------------------------------------------------------------------------

namespace Platform
{
   bool initSDLJoysticks()
   {
      if (gJoystickLayerUp)
         return true;
      // The hints must be set before the subsystem starts to take effect there. The second keeps
      // joystick events coming while the window has no focus; acquisition decides whether they are
      // posted.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
      // On failure gJoystickLayerUp stays false, so a later call may try again.
      if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
         return false;
      gJoystickLayerUp = true;
      return true;
   }

   bool isJoystickLayerUp() { return gJoystickLayerUp; }

   InputManager* inputManager() { return gManager; }

   void initInputDevices()
   {
      Log::printf("Input Init:");
      destroyInputDevices();
      // destroyInputDevices removes only an enabled manager. One that was disabled is still here
      // and is kept as it is; enableInputManager can restart it.
      if (!gManager)
      {
         gManager = new InputManager;
         if (gManager->startUp())
         {
            Platform::publishInputSettings();
            Log::printf("   DirectInput enabled.");
         }
         else
         {
            Log::printf("   DirectInput not enabled.");
            delete gManager;
            gManager = nullptr;
         }
      }
      CursorStack::create();
      if (!CursorStack::instance())
         Log::printf("   Cursor Manager not enabled.");
      setModifierKeys(0);
      scheduleCharacterTable();
      Log::printf("%s", "");
   }

   void destroyInputDevices()
   {
      if (gManager && gManager->isEnabled())
      {
         gManager->tearDown();
         delete gManager;
         gManager = nullptr;
         gDirectInputActive = false;
      }
   }

   bool enableInputManager()
   {
      // Restarts an existing manager that was disabled. The result is false both when there is no
      // manager and when it is already enabled.
      if (gManager && !gManager->isEnabled())
         return gManager->startUp();
      return false;
   }

   void disableInputManager()
   {
      if (gManager && gManager->isEnabled())
      {
         // The devices count stays that of the last enumeration.
         gManager->openDevices();
         // tearDown closes the devices but does not touch gJoystickCount, so anyJoystickMade still
         // answers from the enumeration just made.
         gManager->tearDown();
      }
   }

   void activateDirectInput()
   {
      // The modifiers are cleared even when the checks below end the call, so keys held before a
      // focus change do not stay set.
      gDeviceModifiers = 0;
      setModifierKeys(0);
      if (!enableDirectInputSetting() || !gManager || !gManager->isEnabled() || gDirectInputActive)
         return;
      Log::printf("Activating DirectInput...");
      // This must come before the grabs, because grabJoysticks refuses while the flag is false.
      gDirectInputActive = true;
      if (gKeyboardEnabled && gKeyboardWasOn)
         gManager->grabKeyboard();
      if (Video::isFullScreen() && gMouseEnabled && gMouseWasOn)
         gManager->grabMice();
      else
         gManager->releaseMice();
      if (gJoystickEnabled && gJoystickWasOn)
         gManager->grabJoysticks();
   }

   void deactivateDirectInput()
   {
      if (!gManager || !gManager->isEnabled() || !gDirectInputActive)
         return;
      // The states are read before the releases, which clear them. Joysticks that were already
      // released by then stay released at the next activation.
      gKeyboardWasOn = gManager->isKeyboardActive();
      gMouseWasOn = gManager->isMouseActive();
      gJoystickWasOn = gManager->isJoystickActive();
      gManager->releaseKeyboard();
      gManager->releaseMice();
      gManager->releaseJoysticks();
      gDirectInputActive = false;
      Log::printf("DirectInput deactivated.");
   }

   bool isDirectInputActive() { return gDirectInputActive; }
   bool isInputManagerEnabled() { return gManager && gManager->isEnabled(); }
   void pollInputDevices() {}

   void requestWindowActivation()
   {
      if (winState.window)
         SDL_RaiseWindow(winState.window);
      // Without a window nothing else will ever activate the devices.
      activateDirectInput();
   }

   void setDirectInputModifiers(U32 modifiers) { gDeviceModifiers = modifiers; }
   // Tells whether a joystick was made since the last startUp, so it stays true after that
   // joystick is unplugged. inputDeviceCount gives the number present now.
   bool anyJoystickMade()
   {
      if (gManager)
         gManager->openDevices();
      return gJoystickCount != 0;
   }

   U32 inputDeviceCount()
   {
      if (!gManager)
         return 0;
      gManager->openDevices();
      return gManager->deviceCount();
   }

   bool translateDeviceEvent(const SDL_Event& event)
   {
      // SDL numbers its joystick and controller events in one stretch between these two bounds.
      // Events inside it are consumed even without a manager or when translate does not know them.
      if (event.type < SDL_JOYAXISMOTION || event.type > SDL_CONTROLLERSENSORUPDATE)
         return false;
      if (gManager)
         gManager->translate(event);
      return true;
   }

   bool keyboardSettingEnabled() { return gKeyboardEnabled; }
   bool mouseSettingEnabled() { return gMouseEnabled; }
   bool joystickSettingEnabled() { return gJoystickEnabled; }
   void setMouseSetting(bool on) { gMouseEnabled = on; }
   void setJoystickSetting(bool on) { gJoystickEnabled = on; }
}
