// guiFadeinBitmapCtrl.h -- a splash bitmap that fades in from black, waits and fades out again.
#pragma once

#include "gui/controls/guiBitmapCtrl.h"

/// The timeline restarts at every wake; "done" turns true once the fade-out
/// has finished.  A mouse press or any key calls the script's "click".
class GuiFadeinBitmapCtrl : public GuiBitmapCtrl
{
   typedef GuiBitmapCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiFadeinBitmapCtrl);
   static void initPersistFields();

   /// The black cover's alpha elapsed ms after the wake; sets done once the
   /// fade-out is over.
   U8 coverAlpha(U32 elapsed);

   bool onWake() override;
   void beforeRender() override { setUpdate(); }
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   U32 mWakeTime = 0;
   bool mDone = false;
   S32 mFadeinTime = 1000;
   S32 mWaitTime = 2000;
   S32 mFadeoutTime = 1000;
};
