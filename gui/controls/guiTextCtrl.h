// guiTextCtrl.h -- one line of text in the profile's font, colour and justification.
#pragma once

#include "gui/core/guiControl.h"

/// The text comes from the definition ("text"), a bound script variable
/// (watched every frame) or the language table by string id.  With the
/// profile's autoSizeWidth / autoSizeHeight the control fits its text.
/// Base of the text edit, window, tab page, pop-up and progress controls.
class GuiTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum
   {
      MAX_STRING_LENGTH = 1024,
   };

   DECLARE_CONOBJECT(GuiTextCtrl);
   GuiTextCtrl();
   static void initPersistFields();

   /// Null keeps the text (the size and the bound variable are still
   /// refreshed); at most 1024 characters are kept.  Nothing without a profile.
   virtual void setText(const char* text = nullptr);
   /// The string id held by the named variable (-1 when unset): answers it
   /// and shows that string; -1 changes nothing.
   virtual S32 setTextID(const char* variableName);
   virtual void setTextIndex(S32 id);

   bool onAdd() override;
   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;
   const char* getValue() override { return mText; }
   void setValue(const char* value) override { setText(value); }

   const char* getText() const { return mText; }

protected:
   StringTableEntry mInitialText;
   StringTableEntry mInitialTextID;
   char mText[MAX_STRING_LENGTH + 1];
   S32 mMaxStrLen = MAX_STRING_LENGTH;
   Resource<GFont> mFont;

private:
   void autoSize();
   static bool setTextField(void* object, const char* data);
   static const char* getTextField(void* object, const char* data);
};
