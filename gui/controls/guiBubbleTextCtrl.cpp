// guiBubbleTextCtrl.cpp -- the bubble label: building and closing its pop-up.
#include "gui/controls/guiBubbleTextCtrl.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"

// Toggles a pop-up from a label: onMouseDown calls openBubble or closeBubble depending on mPopped.
// openBubble makes three controls, nests text in popup in dialog, pushes the dialog on the canvas
// and locks the mouse. closeBubble undoes this, and also clears up after a build that failed half
// way.
IMPLEMENT_CONOBJECT(GuiBubbleTextCtrl);

namespace
{
   /// A registered control of the class, with the fields set by name; the
   /// tagged text class falls back to a text control where it is missing.
   GuiControl* makeControl(const char* className, const char* const* fields)
   {
      GuiControl* control = dynamic_cast<GuiControl*>(ConsoleObject::createByName(className));
      if (!control)
      {
         Con::warnf("GuiBubbleTextCtrl - there is no %s class; a GuiTextCtrl shows the text.", className);
         control = new GuiTextCtrl;
      }
      // The list holds name and value pairs, ended by a null name.
      for (; fields[0]; fields += 2)
         control->setDataField(StringTable::insert(fields[0]), nullptr, fields[1]);
      if (!control->registerObject())
      {
         delete control;
         return nullptr;
      }
      return control;
   }
}

void GuiBubbleTextCtrl::closeBubble()
{
   // Each pointer is tested because a failed build can leave some of them null. The dialog leaves
   // the canvas before it is deleted.
   mPopped = false;
   unlockMouse();
   if (GuiCanvas* canvas = findCanvas())
      if (mDialog)
         canvas->popDialog(mDialog);
   if (mBubbleText)
      mBubbleText->deleteObject();
   if (mPopup)
      mPopup->deleteObject();
   if (mDialog)
      mDialog->deleteObject();
}

void GuiBubbleTextCtrl::openBubble(const Point2I& at)
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return;
   static const char* const dialogFields[] = {"profile", "GuiModelessDialogProfile", "horizSizing", "width",
                                              "vertSizing", "height", "extent", "640 480", nullptr};
   static const char* const popupFields[] = {"profile", "GuiBubblePopupProfile", nullptr};
   static const char* const textFields[] = {"profile", "GuiBubbleTextProfile", "position", "2 2", "extent", "296 51",
                                            nullptr};
   mBubbleText = makeControl("GuiMLTextCtrl", textFields);
   mPopup = makeControl("GuiControl", popupFields);
   mDialog = makeControl("GuiControl", dialogFields);
   // mPopped is still false here, so the next click tries to open the bubble again.
   if (!mBubbleText || !mPopup || !mDialog)
   {
      closeBubble();
      return;
   }
   // The fallback control takes the text directly; another class gets it through its "setText"
   // script method.
   if (GuiTextCtrl* text = dynamic_cast<GuiTextCtrl*>(mBubbleText.get()))
      text->setText(mText);
   else
      Con::executefOnObject(mBubbleText, 2, "setText", mText);
   mPopup->addObject(mBubbleText);
   mDialog->addObject(mPopup);
   // The text is 296 by 51 at (2, 2), so 300 by 55 leaves a margin of 2 pixels on each side.
   mPopup->resize(at, Point2I(300, 55));
   canvas->pushDialog(mDialog, 0);
   lockMouse();
   mPopped = true;
}

void GuiBubbleTextCtrl::onMouseDown(const GuiEvent& event)
{
   SimObjectPin pin(this);
   if (mPopped)
      closeBubble();
   else
      openBubble(event.mousePoint);
}
