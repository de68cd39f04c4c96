// guiFadeinBitmapCtrl.cpp -- the fading splash bitmap: its timeline and black cover.
#include "gui/controls/guiFadeinBitmapCtrl.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "dgl/dgl.h"
#include "platform/platformTime.h"

// Draws a bitmap under a black rectangle whose alpha follows a fade-in, wait and fade-out timeline
// counted from the last wake. Each render works the alpha out afresh from the clock, and that same
// calculation sets the done flag. Input leaves the timeline alone and only calls script.
IMPLEMENT_CONOBJECT(GuiFadeinBitmapCtrl);

void GuiFadeinBitmapCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("fadeinTime", TypeS32, Offset(mFadeinTime, GuiFadeinBitmapCtrl));
   addField("waitTime", TypeS32, Offset(mWaitTime, GuiFadeinBitmapCtrl));
   addField("fadeoutTime", TypeS32, Offset(mFadeoutTime, GuiFadeinBitmapCtrl));
   addField("done", TypeBool, Offset(mDone, GuiFadeinBitmapCtrl));
}

bool GuiFadeinBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mWakeTime = Platform::systemMilliseconds();
   mDone = false;
   return true;
}

U8 GuiFadeinBitmapCtrl::coverAlpha(U32 elapsed)
{
   const S64 e = S64(elapsed);
   // With a fade-in of 1000 ms, 250 ms gives 255 - 63 = 192. A time of 0 fails this test, so it
   // never divides by zero.
   if (e < mFadeinTime)
      return U8(255 - S32(F32(e) / F32(mFadeinTime) * 255.0f));
   if (e < S64(mFadeinTime) + mWaitTime)
      return 0;
   // With the default times, 3500 ms gives 500 * 255 / 1000 = 127.
   if (e < S64(mFadeinTime) + mWaitTime + mFadeoutTime)
      return U8((e - mWaitTime - mFadeinTime) * 255 / mFadeoutTime);
   mDone = true;
   // Without a fade-out the picture stays visible instead of turning black.
   return mFadeoutTime == 0 ? 0 : 255;
}

void GuiFadeinBitmapCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   const U8 alpha = coverAlpha(Platform::systemMilliseconds() - mWakeTime);
   dglDrawRectFillCorners(offset, offset + mBounds.extent, ColorI(0, 0, 0, alpha));
}

void GuiFadeinBitmapCtrl::onMouseDown(const GuiEvent&)
{
   SimObjectPin pin(this);
   Con::executefOnObject(this, 1, "click");
}

bool GuiFadeinBitmapCtrl::onKeyDown(const GuiEvent&)
{
   SimObjectPin pin(this);
   Con::executefOnObject(this, 1, "click");
   return true;
}
