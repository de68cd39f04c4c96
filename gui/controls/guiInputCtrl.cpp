// guiInputCtrl.cpp -- the raw input control.
#include "gui/controls/guiInputCtrl.h"

#include "console/console.h"
#include "input/actionMap.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

// Takes the mouse lock and first responder role on waking, turns raw input into script calls, and
// gives both up on sleeping. Presses of ordinary keys, buttons and hats are reported at once,
// modifier keys only on release.
IMPLEMENT_CONOBJECT(GuiInputCtrl);

namespace
{
   // Relies on the modifier key codes forming one unbroken range.
   bool isModifierKey(U16 code) { return code >= KEY_LCONTROL && code <= KEY_RSHIFT; }
}

bool GuiInputCtrl::onWake()
{
   // The profile must be in place before the parent wakes.
   if (!mProfile)
   {
      GuiControlProfile* profile = nullptr;
      if (Sim::findObject("GuiInputCtrlProfile", profile))
         setProfile(profile);
   }
   if (!Parent::onWake())
      return false;
   lockMouse();
   setFirstResponder();
   return true;
}

void GuiInputCtrl::onSleep()
{
   Parent::onSleep();
   unlockMouse();
   clearFirstResponder();
}

bool GuiInputCtrl::onInputEvent(const InputEvent& event)
{
   // A modifier press is left unhandled so that it can become part of a combination: Ctrl then A
   // reports the A press with "1", and letting go of Ctrl reports "0".
   const bool pressable = event.objType == InputObjectButton || event.objType == InputObjectHat ||
                          (event.objType == InputObjectKey && !isModifierKey(event.objInst));
   if (event.action == InputActionMake && pressable)
   {
      char device[32];
      if (!ActionMap::getDeviceName(event.deviceType, event.deviceInst, device, sizeof(device)))
         return false;
      const char* text = ActionMap::buildActionString(&event);
      if (!text || !text[0])
         return false;
      char described[128];
      Platform::strcpyCut(described, sizeof(described), text);
      Con::executefOnObject(this, 4, "onInputEvent", device, described, "1");
      return true;
   }
   if (event.action == InputActionBreak && event.objType == InputObjectKey && isModifierKey(event.objInst))
   {
      char key[32];
      if (!ActionMap::getKeyString(event.objInst, key, sizeof(key)))
         return false;
      Con::executefOnObject(this, 4, "onInputEvent", "keyboard", key, "0");
      return true;
   }
   return false;
}
