// guiButtonCtrl.cpp -- the button base, the push button and the border button.
#include "gui/controls/guiButtonCtrl.h"

#include "audio/audio.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

// Holds button behaviour in one base class, with two subclasses that differ in drawing. Mouse
// release, accelerator release and key release all lead to onAction, which updates a toggle or
// radio state, calls "onClick" and then hands over to Parent. mDepressed is the momentary held
// state those three paths test before firing, while mStateOn is the lasting on or off state. Radio
// buttons agree through messageSiblings and onMessage, with the group number as the message.
IMPLEMENT_CONOBJECT(GuiButtonBaseCtrl);
IMPLEMENT_CONOBJECT(GuiButtonCtrl);
IMPLEMENT_CONOBJECT(GuiBorderButtonCtrl);

namespace
{
   const EnumTable::Enums gButtonTypeEnums[] = {
      {GuiButtonBaseCtrl::ButtonTypePush, "PushButton"},
      {GuiButtonBaseCtrl::ButtonTypeCheck, "ToggleButton"},
      {GuiButtonBaseCtrl::ButtonTypeRadio, "RadioButton"},
   };
   // The 3 is the number of entries above and has to change with them.
   const EnumTable gButtonTypeTable(3, gButtonTypeEnums);

   /// Return or space with no modifier: the keys that work a held button.
   bool isActivationKey(const GuiEvent& event)
   {
      return event.modifier == 0 && (event.keyCode == KEY_RETURN || event.keyCode == KEY_SPACE);
   }
}

// ---- GuiButtonBaseCtrl -------------------------------------------------------------------------

GuiButtonBaseCtrl::GuiButtonBaseCtrl()
{
   mButtonText = StringTable::insert("Button", true);
   mButtonTextID = StringTable::insert("");
   mActive = true;
}

void GuiButtonBaseCtrl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiButtonBaseCtrl B;
   addGroup("GuiButtonBaseCtrl");
   addField("text", TypeCaseString, Offset(mButtonText, B));
   addField("textID", TypeString, Offset(mButtonTextID, B));
   addField("groupNum", TypeS32, Offset(mRadioGroup, B));
   addField("buttonType", TypeEnum, Offset(mButtonType, B), 1, &gButtonTypeTable);
   addField("useMouseEvents", TypeBool, Offset(mUseMouseEvents, B));
   endGroup("GuiButtonBaseCtrl");
}

void GuiButtonBaseCtrl::setText(const char* text)
{
   mButtonText = StringTable::insert(text ? text : "", true);
}

S32 GuiButtonBaseCtrl::setTextID(const char* variableName)
{
   S32 id = Con::getIntVariable(variableName, -1);
   if (id == -1)
      return -1;
   // The variable's name is kept, not its id, so each onWake reads the id again and follows a
   // change of string.
   mButtonTextID = StringTable::insert(variableName);
   setTextIndex(id);
   return id;
}

void GuiButtonBaseCtrl::setTextIndex(S32 id)
{
   // An id without a localized string leaves the caption as it was.
   if (const char* text = getLocalizedString(U32(id)))
      setText(text);
}

void GuiButtonBaseCtrl::setStateOn(bool on)
{
   if (!mActive)
      return;
   if (mButtonType == ButtonTypeCheck)
      mStateOn = on;
   else if (mButtonType == ButtonTypeRadio)
   {
      messageSiblings(mRadioGroup);
      // Assigned after the message: should the broadcast reach this button too, onMessage would
      // turn it on, and the requested value has to win.
      mStateOn = on;
   }
   setUpdate();
}

bool GuiButtonBaseCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A bound console variable overrides the stored state on waking; an unset one counts as off.
   if (mConsoleVariable && mConsoleVariable[0])
      mStateOn = Con::getBoolVariable(mConsoleVariable, false);
   if (mButtonTextID && mButtonTextID[0])
      setTextID(mButtonTextID);
   return true;
}

const char* GuiButtonBaseCtrl::getValue()
{
   return mStateOn ? "1" : "0";
}

// Unlike setStateOn, this also works on an inactive button and for every button type, and it
// copies the state to the console variable. Siblings in a radio group are not told. Null counts as
// an empty string.
void GuiButtonBaseCtrl::setValue(const char* value)
{
   mStateOn = Platform::atob(value ? value : "");
   if (mConsoleVariable && mConsoleVariable[0])
      Con::setBoolVariable(mConsoleVariable, mStateOn);
   setUpdate();
}

void GuiButtonBaseCtrl::playSound(AudioProfile* profile)
{
   if (profile)
      alxPlay(alxCreateSourceFromProfile(profile));
}

void GuiButtonBaseCtrl::callScript(const char* name)
{
   if (isMethod(name))
      Con::executefOnObject(this, 1, name);
}

void GuiButtonBaseCtrl::press()
{
   SimObjectPin pin(this);
   if (mProfile && mProfile->mCanKeyFocus)
      setFirstResponder();
   if (mProfile)
      playSound(mProfile->mSoundButtonDown);
   lockMouse();
   mDepressed = true;
   setUpdate();
}

// onAction runs while mDepressed is still set, so a callback sees the button as held. The pin
// keeps the object usable for the last assignment even if a script deletes the button.
void GuiButtonBaseCtrl::release()
{
   SimObjectPin pin(this);
   unlockMouse();
   setUpdate();
   if (mDepressed)
      onAction();
   mDepressed = false;
}

void GuiButtonBaseCtrl::onMouseDown(const GuiEvent& event)
{
   if (mActive)
      press();
}

void GuiButtonBaseCtrl::onMouseUp(const GuiEvent& event)
{
   if (mActive)
      release();
}

void GuiButtonBaseCtrl::onMouseEnter(const GuiEvent& event)
{
   SimObjectPin pin(this);
   setUpdate();
   if (mUseMouseEvents)
      callScript("onMouseEnter");
   // A locked mouse means the drag began on this button and has come back, so it is pressed again
   // without the hover sound.
   if (isMouseLocked())
      mDepressed = true;
   else if (mActive && mProfile)
      playSound(mProfile->mSoundButtonOver);
   mMouseOver = true;
}

void GuiButtonBaseCtrl::onMouseLeave(const GuiEvent& event)
{
   SimObjectPin pin(this);
   setUpdate();
   if (mUseMouseEvents)
      callScript("onMouseLeave");
   // Lifting the button here is what makes a release outside it fire nothing.
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
}

void GuiButtonBaseCtrl::onRightMouseUp(const GuiEvent& event)
{
   SimObjectPin pin(this);
   callScript("onRightClick");
}

void GuiButtonBaseCtrl::acceleratorKeyPress(U32 index)
{
   if (!mActive)
      return;
   mDepressed = true;
   if (mProfile && mProfile->mTabable)
      setFirstResponder();
}

void GuiButtonBaseCtrl::acceleratorKeyRelease(U32 index)
{
   if (!mActive)
      return;
   SimObjectPin pin(this);
   if (mDepressed)
   {
      // Cleared before the action, unlike in release, so callbacks see the button already up.
      mDepressed = false;
      onAction();
   }
   setUpdate();
}

bool GuiButtonBaseCtrl::onKeyDown(const GuiEvent& event)
{
   // An inactive button reports the key as handled, which keeps it from Parent.
   if (!mActive)
      return true;
   if (isActivationKey(event))
   {
      if (mProfile)
         playSound(mProfile->mSoundButtonDown);
      return true;
   }
   return Parent::onKeyDown(event);
}

bool GuiButtonBaseCtrl::onKeyUp(const GuiEvent& event)
{
   if (!mActive)
      return true;
   if (mDepressed && isActivationKey(event))
   {
      onAction();
      return true;
   }
   return Parent::onKeyUp(event);
}

// The state and the console variable change before "onClick", so the callback reads the new value:
// a toggle that was off has mStateOn true by then. The pin lets isDeleted be asked after the
// script has run.
void GuiButtonBaseCtrl::onAction()
{
   if (!mActive)
      return;
   SimObjectPin pin(this);
   if (mButtonType == ButtonTypeCheck)
   {
      mStateOn = !mStateOn;
      if (mConsoleVariable && mConsoleVariable[0])
         Con::setBoolVariable(mConsoleVariable, mStateOn);
   }
   else if (mButtonType == ButtonTypeRadio)
   {
      mStateOn = true;
      messageSiblings(mRadioGroup);
   }
   setUpdate();
   callScript("onClick");
   // A button deleted by its own "onClick" runs no command.
   if (isDeleted())
      return;
   Parent::onAction();
}

void GuiButtonBaseCtrl::onMessage(GuiControl* sender, S32 message)
{
   Parent::onMessage(sender, message);
   if (message == mRadioGroup && mButtonType == ButtonTypeRadio)
   {
      setUpdate();
      // Each radio button that gets its group's message keeps only the sender on. If A is on and B
      // of the same group sends, A finds another sender and goes off.
      mStateOn = sender == this;
   }
}

// ---- GuiButtonCtrl -----------------------------------------------------------------------------

GuiButtonCtrl::GuiButtonCtrl()
{
   mBounds.extent.set(140, 30);
   // Replaces the base class's "Button" caption, so a new push button starts blank.
   mButtonText = StringTable::insert("");
}

bool GuiButtonCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Four states of nine pieces each need 36 rectangles; with fewer, onRender draws the filled
   // border instead.
   mHasTheme = mProfile && mProfile->buildBitmapArray() > 35;
   return true;
}

void GuiButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
   {
      renderChildren(offset, updateRect);
      return;
   }
   RectI r(offset, mBounds.extent);
   const ColorI& textColor = !mActive ? profile->fontColorNA() : (mMouseOver ? profile->fontColorHL() : profile->fontColor());
   // A toggle or radio button that is on looks pressed even when nobody holds it.
   const bool pressed = mDepressed || mStateOn;
   if (mHasTheme)
   {
      // The first match wins, in the order hover, pressed, normal, inactive.
      S32 state = mMouseOver ? 3 : (pressed ? 2 : (mActive ? 1 : 4));
      guiRenderNinePieceBorder(r, state, profile);
   }
   else if (profile->mBorder != 0)
   {
      if (pressed)
         guiRenderFilledBorder(r, profile->mBorderColorHL, profile->mFillColorHL);
      else
         guiRenderFilledBorder(r, profile->mBorderColor, profile->mFillColor);
   }
   dglSetBitmapModulation(textColor.toColorF());
   // The shift follows mDepressed alone, so the caption of a button that is on but not held stays
   // in place.
   Point2I textAt = mDepressed ? offset + Point2I(1, 1) : offset;
   renderJustifiedText(textAt, mBounds.extent, mButtonText);
   renderChildren(offset, updateRect);
}

// ---- GuiBorderButtonCtrl -----------------------------------------------------------------------

void GuiBorderButtonCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   // An inactive button gets no frame at all. The outlines are inset by 0, 1 and 2 pixels, so they
   // never overlap: at 100 by 30 they measure 100 by 30, 98 by 28 and 96 by 26, and a hovered
   // button that is held shows all three.
   if (mActive && profile)
   {
      const ColorI& color = profile->fontColorHL();
      if (mMouseOver)
         dglDrawRect(RectI(offset + Point2I(2, 2), mBounds.extent - Point2I(4, 4)), color);
      if (mStateOn || mDepressed)
      {
         dglDrawRect(RectI(offset, mBounds.extent), color);
         dglDrawRect(RectI(offset + Point2I(1, 1), mBounds.extent - Point2I(2, 2)), color);
      }
   }
   renderChildren(offset, updateRect);
}
