// guiConsoleTextCtrl.h -- GuiConsoleTextCtrl: a read-out of a script expression evaluated again every frame.
#pragma once

#include "gui/core/guiControl.h"

#include <string>

/// Every frame the expression is evaluated (as "$temp = <expression>;", so
/// the global $temp is overwritten) and the answer is drawn on white,
/// justified by the profile.  With the profile's autoSizeWidth (and
/// autoSizeHeight) the control takes the answer's size every frame.
class GuiConsoleTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiConsoleTextCtrl);
   GuiConsoleTextCtrl();
   ~GuiConsoleTextCtrl() override;
   static void initPersistFields();

   /// The expression; null for none.
   virtual void setText(const char* text);
   const char* getResult() const { return mHasResult ? mResult.c_str() : nullptr; }

   const char* getValue() override { return mExpression; }
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;

private:
   StringTableEntry mExpression;
   std::string mResult;
   bool mHasResult = false;
   Resource<GFont> mFont;
};
