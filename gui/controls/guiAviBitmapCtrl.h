// guiAviBitmapCtrl.h -- a placeholder control that only keeps a "done" flag for scripts.
#pragma once

#include "gui/core/guiControl.h"

/// Draws nothing of its own; "done" is always there for scripts to read.
class GuiAviBitmapCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiAviBitmapCtrl);
   static void initPersistFields();

   bool mDone = true;
};
