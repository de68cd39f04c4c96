// guiTextCtrl.cpp -- the static text control and its script methods.
#include "gui/controls/guiTextCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "platform/platformString.h"

#include <cstring>
#include <strings.h>

// Keeps one line of text in mText and draws it with the profile's font. setText is the central
// path: string ids, the bound variable and script calls end there, and it refreshes the font, the
// size and the variable together. The font is held only between onWake and onSleep, or from a
// setText call, and autoSize does nothing without it.
IMPLEMENT_CONOBJECT(GuiTextCtrl);

namespace
{
   // dest needs room for maxLength + 1 bytes: with maxLength 3, "hello" becomes "hel" plus the
   // terminator.
   void copyCut(char* dest, const char* src, S32 maxLength)
   {
      S32 length = S32(std::strlen(src));
      if (length > maxLength)
         length = maxLength;
      std::memcpy(dest, src, size_t(length));
      dest[length] = 0;
   }
}

GuiTextCtrl::GuiTextCtrl()
{
   mInitialText = StringTable::insert("");
   mInitialTextID = StringTable::insert("");
   mText[0] = 0;
}

bool GuiTextCtrl::setTextField(void* object, const char* data)
{
   static_cast<GuiTextCtrl*>(object)->setText(data);
   return true;
}

const char* GuiTextCtrl::getTextField(void* object, const char* data)
{
   return static_cast<GuiTextCtrl*>(object)->mText;
}

void GuiTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addFieldWithAccessors("text", TypeCaseString, Offset(mInitialText, GuiTextCtrl), &setTextField, &getTextField);
   addField("textID", TypeString, Offset(mInitialTextID, GuiTextCtrl));
   addField("maxLength", TypeS32, Offset(mMaxStrLen, GuiTextCtrl));
}

bool GuiTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Copied directly because setText does nothing while there is no profile.
   copyCut(mText, mInitialText ? mInitialText : "", MAX_STRING_LENGTH);
   return true;
}

void GuiTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // A string id takes precedence over the literal text.
   if (mInitialTextID && mInitialTextID[0])
      setTextID(mInitialTextID);
   else
      setText(mInitialText);
}

bool GuiTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The font must be set before autoSize below can measure anything.
   mFont = mProfile ? mProfile->mFont : Resource<GFont>();
   if (mInitialTextID && mInitialTextID[0])
      setTextID(mInitialTextID);
   const char* bound = getVariable();
   if (bound && bound[0])
   {
      char cut[MAX_STRING_LENGTH + 1];
      // The clamp keeps the copy inside cut: a maxLength of -3 becomes 0 and 5000 becomes 1024. A
      // non-empty variable is applied after the string id, so it wins.
      S32 maxLength = mMaxStrLen < 0 ? 0 : (mMaxStrLen > MAX_STRING_LENGTH ? MAX_STRING_LENGTH : mMaxStrLen);
      copyCut(cut, bound, maxLength);
      setValue(cut);
   }
   autoSize();
   return true;
}

void GuiTextCtrl::onSleep()
{
   Parent::onSleep();
   mFont.clear();
}

void GuiTextCtrl::autoSize()
{
   GuiControlProfile* profile = mProfile;
   GFont* font = mFont.getPointer();
   if (!profile || !font)
      return;
   // Without autoSizeHeight the old height stays; with it, a font 14 high gives a control 18 high.
   if (profile->mAutoSizeWidth)
      resize(mBounds.point, Point2I(S32(font->measureText(mText)),
                                    profile->mAutoSizeHeight ? font->getHeight() + 4 : mBounds.extent.y));
   else if (profile->mAutoSizeHeight)
      resize(mBounds.point, Point2I(mBounds.extent.x, font->getHeight() + 4));
}

void GuiTextCtrl::setText(const char* text)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
      return;
   if (text)
      copyCut(mText, text, MAX_STRING_LENGTH);
   // The pin and the extra profile reference span the calls below, since the local profile pointer
   // is used again at the end.
   SimObjectPin pin(this);
   profile->incRefCount();
   mFont = profile->mFont;
   autoSize();
   setVariable(mText);
   setUpdate();
   profile->decRefCount();
}

S32 GuiTextCtrl::setTextID(const char* variableName)
{
   S32 id = Con::getIntVariable(variableName, -1);
   if (id == -1)
      return -1;
   // Remembering the name lets the next onWake look the string up again.
   mInitialTextID = StringTable::insert(variableName);
   setTextIndex(id);
   return id;
}

void GuiTextCtrl::setTextIndex(S32 id)
{
   if (const char* text = getLocalizedString(U32(id)))
      setText(text);
}

void GuiTextCtrl::beforeRender()
{
   const char* bound = getVariable();
   // An empty variable never clears the text.
   if (bound && bound[0] && strcasecmp(bound, mText) != 0)
      setText(bound);
}

void GuiTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (GuiControlProfile* profile = mProfile)
   {
      dglSetBitmapModulation(profile->fontColor().toColorF());
      renderJustifiedText(offset, mBounds.extent, mText);
   }
   renderChildren(offset, updateRect);
}

ConsoleMethod(GuiTextCtrl, setText, void, 3, 3, "(text)")
{
   object->setText(argv[2]);
}

ConsoleMethod(GuiTextCtrl, setTextID, void, 3, 3, "(variableName)")
{
   object->setTextID(argv[2]);
}
