// guiButtonCtrl.h -- the button base (push, toggle and radio behaviour, sounds, callbacks), the push button and the border button.
#pragma once

#include "gui/core/guiControl.h"

class AudioProfile;

/// Everything a button does, drawn as a plain control.  Mouse: a press locks
/// the mouse and holds the button down; dragging off lifts it (still locked),
/// dragging back presses it again, and only a release while pressed fires
/// `onAction`.  Keyboard: Return or space fire only while the button is held
/// down (by the mouse or an accelerator).  Radio buttons of one group under
/// one parent keep exactly one on.
///
/// Script callbacks (each only when the namespace defines it): "onClick" on
/// every action, "onAction" when there is no command, "onMouseEnter" and
/// "onMouseLeave" with useMouseEvents, "onRightClick".
class GuiButtonBaseCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum ButtonType
   {
      ButtonTypePush = 0,
      ButtonTypeCheck = 1,   ///< "ToggleButton"
      ButtonTypeRadio = 2,
   };

   DECLARE_CONOBJECT(GuiButtonBaseCtrl);
   GuiButtonBaseCtrl();
   static void initPersistFields();

   void setText(const char* text);
   const char* getText() const { return mButtonText; }
   /// The string id held by the named variable: shows that string and answers
   /// the id; an unset variable (or -1) answers -1 and changes nothing.
   S32 setTextID(const char* variableName);
   void setTextIndex(S32 id);
   /// Nothing on an inactive button; a push button keeps its state.
   void setStateOn(bool on);
   bool getStateOn() const { return mStateOn; }
   bool isDepressed() const { return mDepressed; }
   bool isMouseOver() const { return mMouseOver; }
   S32 getButtonType() const { return mButtonType; }

   bool onWake() override;
   const char* getValue() override;
   void setValue(const char* value) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   void acceleratorKeyPress(U32 index) override;
   void acceleratorKeyRelease(U32 index) override;
   bool onKeyDown(const GuiEvent& event) override;
   bool onKeyUp(const GuiEvent& event) override;
   void onAction() override;
   void onMessage(GuiControl* sender, S32 message) override;

protected:
   /// The press steps without the active test (the three-state check box
   /// is pressed while inactive).
   void press();
   /// The release steps without the active test.
   void release();
   /// Plays a one-shot interface sound (no position); nothing for null.
   static void playSound(AudioProfile* profile);
   /// Calls a script callback of no arguments when the namespace defines it.
   void callScript(const char* name);

   StringTableEntry mButtonText;
   StringTableEntry mButtonTextID;
   bool mDepressed = false;
   bool mMouseOver = false;
   bool mStateOn = false;
   S32 mButtonType = ButtonTypePush;
   S32 mRadioGroup = -1;
   bool mUseMouseEvents = false;
};

/// A button drawn from the profile: with a bitmap array of at least 36
/// pieces as a nine-piece frame per state (normal 1, pressed 2, hover 3,
/// inactive 4), else as a filled border; the caption centred by the
/// profile's justification, one pixel right and down while pressed.
class GuiButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiButtonCtrl);
   GuiButtonCtrl();

   bool onWake() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

protected:
   bool mHasTheme = false;
};

/// A button drawn only as highlight frames in the profile's fontColorHL:
/// an inner outline while hovered, a double outline while pressed or on.
class GuiBorderButtonCtrl : public GuiButtonBaseCtrl
{
   typedef GuiButtonBaseCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiBorderButtonCtrl);

   void onRender(Point2I offset, const RectI& updateRect) override;
};
