// guiSeparatorCtrl.h -- an etched dividing line, vertical or horizontal, with an optional caption on horizontal ones.
#pragma once

#include "gui/core/guiControl.h"

class GuiSeparatorCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiSeparatorCtrl);
   GuiSeparatorCtrl();
   static void initPersistFields();

   enum Type
   {
      Vertical = 0,
      Horizontal = 1,
   };

   /// The plain control, the line (sunken, 2 pixels thick), the children again on top.
   void onRender(Point2I offset, const RectI& updateRect) override;

   StringTableEntry mCaption;
   S32 mType = Vertical;
   S32 mBorderMargin = 2;
   bool mInvisible = false;
   S32 mLeftMargin = 0;
};
