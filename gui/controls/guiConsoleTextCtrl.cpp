// guiConsoleTextCtrl.cpp -- the expression read-out: evaluation, autosizing and drawing.
#include "gui/controls/guiConsoleTextCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleVariables.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"

#include <string>

// Evaluates a script expression before each render, keeps the answer as text and draws it on a
// white box. beforeRender does the evaluation and any autosizing, so onRender works with the size
// and result of the same frame. The font is taken at wake or in setText and dropped at sleep;
// without it the box is drawn without text.
IMPLEMENT_CONOBJECT(GuiConsoleTextCtrl);

GuiConsoleTextCtrl::GuiConsoleTextCtrl()
{
   mExpression = StringTable::insert("");
}

GuiConsoleTextCtrl::~GuiConsoleTextCtrl()
{
   mFont.clear();
}

void GuiConsoleTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("GuiConsoleTextCtrl");
   addField("expression", TypeCaseString, Offset(mExpression, GuiConsoleTextCtrl));
   endGroup("GuiConsoleTextCtrl");
}

void GuiConsoleTextCtrl::setText(const char* text)
{
   // Null or empty text stops the evaluation but does not clear mHasResult, so the last answer
   // stays on show.
   mExpression = text ? StringTable::insert(text, true) : nullptr;
   if (GuiControlProfile* profile = getProfile())
   {
      // setText may be called before the control wakes, so the font is fetched here too, with a
      // reference on the profile held while it is read.
      profile->incRefCount();
      mFont = profile->mFont;
      profile->decRefCount();
   }
   setUpdate();
}

bool GuiConsoleTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mFont = mProfile->mFont;
   return true;
}

void GuiConsoleTextCtrl::onSleep()
{
   Parent::onSleep();
   mFont.clear();
}

void GuiConsoleTextCtrl::beforeRender()
{
   if (mExpression && mExpression[0])
   {
      // The text is pasted in unquoted, so it must be a valid right-hand side: 1 + 2 becomes
      // "$temp = 1 + 2;".
      const std::string script = std::string("$temp = ") + mExpression + ";";
      // The answer of the assignment is the value it gave $temp.
      Con::evaluate(script.c_str(), false, nullptr);
      // Copied at once, because other read-outs assign the same global.
      mResult = Con::getVariable("$temp");
      mHasResult = true;
   }
   GuiControlProfile* profile = getProfile();
   GFont* font = mFont;
   if (!mHasResult || !profile || !font)
      return;
   if (profile->mAutoSizeWidth)
   {
      // The 4 is the margin of 2 that onRender leaves on either side of the text.
      const S32 width = S32(font->measureText(reinterpret_cast<const UTF8*>(mResult.c_str()))) + 4;
      const S32 height = profile->mAutoSizeHeight ? font->getHeight() + 4 : getExtent().y;
      resize(getPosition(), Point2I(width, height));
   }
   else if (profile->mAutoSizeHeight)
      resize(getPosition(), Point2I(getExtent().x, font->getHeight() + 4));
}

void GuiConsoleTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // One past the last pixel, hence the - 1 in the outline's corners.
   const Point2I far = offset + getExtent();
   dglDrawRectFill(RectI(offset, getExtent()), ColorI(255, 255, 255, 255));
   const ColorI outline(0, 0, 0, 0);
   dglDrawLinePoints(Point2I(offset.x, offset.y), Point2I(far.x - 1, offset.y), outline);
   dglDrawLinePoints(Point2I(far.x - 1, offset.y), Point2I(far.x - 1, far.y - 1), outline);
   dglDrawLinePoints(Point2I(far.x - 1, far.y - 1), Point2I(offset.x, far.y - 1), outline);
   dglDrawLinePoints(Point2I(offset.x, far.y - 1), Point2I(offset.x, offset.y), outline);

   GuiControlProfile* profile = getProfile();
   GFont* font = mFont;
   if (mHasResult && profile && font)
   {
      const S32 textWidth = S32(font->measureText(reinterpret_cast<const UTF8*>(mResult.c_str())));
      // Left is the default, 1 is right and 2 is centred: text 40 wide in a control of 100 starts
      // at 2, 58 or 30.
      S32 x = 2;
      if (profile->mAlignment == 1)
         x = getExtent().x - textWidth - 2;
      else if (profile->mAlignment == 2)
         x = (getExtent().x - textWidth) / 2;
      dglSetBitmapModulation(profile->fontColor().toColorF());
      dglDrawText(font, localToGlobal(Point2I(x, 0)), reinterpret_cast<const UTF8*>(mResult.c_str()),
                  profile->mFontColors, 9);
   }
   renderChildren(offset, updateRect);
}
