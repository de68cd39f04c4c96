// guiCheckBoxCtrl.cpp -- the check box with its three-state cycle, and the radio button.
#include "gui/controls/guiCheckBoxCtrl.h"

#include "console/console.h"
#include "dgl/dgl.h"

// Draws toggle and radio buttons as a box picture beside a caption and adds an optional third
// state, inactive. With mUseInactiveState the mouse handlers skip the base class's active test and
// onAction runs its own cycle; without it they defer to Parent. onWake has the profile build its
// bitmap rectangles, and hasBox guards their use in drawing and in the indent.
IMPLEMENT_CONOBJECT(GuiCheckBoxCtrl);
IMPLEMENT_CONOBJECT(GuiRadioCtrl);

namespace
{
   // onRender picks indices 0 to 3, so fewer rectangles than this would be read past their end.
   constexpr S32 BoxPieces = 4;
}

GuiCheckBoxCtrl::GuiCheckBoxCtrl()
{
   mBounds.extent.set(140, 30);
   mStateOn = false;
   mButtonType = ButtonTypeCheck;
}

GuiRadioCtrl::GuiRadioCtrl()
{
   mButtonType = ButtonTypeRadio;
}

void GuiCheckBoxCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("useInactiveState", TypeBool, Offset(mUseInactiveState, GuiCheckBoxCtrl));
}

bool GuiCheckBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (mProfile)
      mProfile->buildBitmapArray();
   return true;
}

bool GuiCheckBoxCtrl::hasBox() const
{
   GuiControlProfile* profile = mProfile;
   return profile && S32(profile->mBitmapArrayRects.size()) >= BoxPieces;
}

S32 GuiCheckBoxCtrl::getBoxIndent() const
{
   // A box 14 pixels wide puts the caption at 16.
   return hasBox() ? mProfile->mBitmapArrayRects[0].extent.x + 2 : 0;
}

void GuiCheckBoxCtrl::setStateValue(S32 value)
{
   if (!mUseInactiveState)
   {
      setStateOn(value != 0);
      return;
   }
   if (value < 0)
   {
      setActive(false);
      return;
   }
   // Activation comes first because setStateOn does nothing on an inactive button.
   setActive(true);
   setStateOn(value > 0);
}

const char* GuiCheckBoxCtrl::getValue()
{
   if (mUseInactiveState && !mActive)
      return "-1";
   return Parent::getValue();
}

void GuiCheckBoxCtrl::onMouseDown(const GuiEvent& event)
{
   if (mUseInactiveState)
      press();
   else
      Parent::onMouseDown(event);
}

void GuiCheckBoxCtrl::onMouseUp(const GuiEvent& event)
{
   if (mUseInactiveState)
      release();
   else
      Parent::onMouseUp(event);
}

void GuiCheckBoxCtrl::onAction()
{
   if (!mUseInactiveState)
   {
      Parent::onAction();
      return;
   }
   SimObjectPin pin(this);
   if (mButtonType == ButtonTypeCheck)
   {
      // Starting inactive, three clicks make getValue answer "1", "0" and "-1". The console
      // variable gets true, false and false, so it cannot tell off from inactive.
      if (!mActive)
      {
         setActive(true);
         mStateOn = true;
      }
      else if (mStateOn)
         mStateOn = false;
      else
         setActive(false);
      if (mConsoleVariable && mConsoleVariable[0])
         Con::setBoolVariable(mConsoleVariable, mStateOn);
      // The command runs before "onClick" here, the reverse of the base class. It may delete the
      // box, in which case the callback is skipped.
      if (mConsoleCommand && mConsoleCommand[0])
         Con::evaluate(mConsoleCommand, false, nullptr);
      if (isDeleted())
         return;
   }
   setUpdate();
   callScript("onClick");
}

void GuiCheckBoxCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
   {
      renderChildren(offset, updateRect);
      return;
   }
   const ColorI& textColor = mMouseOver ? profile->fontColorHL() : profile->fontColor();
   dglClearBitmapModulation();
   S32 textStart = 0;
   TextureObject* texture = profile->mTextureHandle.getTextureObject();
   if (hasBox() && texture)
   {
      const RectI& first = profile->mBitmapArrayRects[0];
      // On and held gives 1 + 2 = 3, off and held 0 + 2 = 2; an inactive box takes 2 whatever its
      // other flags.
      S32 index = !mActive ? 2 : (mStateOn ? 1 : 0) + (mDepressed ? 2 : 0);
      // The box is centred vertically: 14 pixels high in a control of 30, it starts 8 down.
      dglDrawBitmapRegion(texture, Point2I(offset.x, offset.y + (mBounds.extent.y - first.extent.y) / 2),
                          profile->mBitmapArrayRects[U32(index)]);
      textStart = first.extent.x + 2;
   }
   if (mButtonText && mButtonText[0])
   {
      dglSetBitmapModulation(textColor.toColorF());
      renderJustifiedText(Point2I(offset.x + textStart, offset.y),
                          Point2I(mBounds.extent.x - mBounds.extent.y, mBounds.extent.y), mButtonText);
   }
   renderChildren(offset, updateRect);
}
