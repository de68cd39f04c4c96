// guiTheoraCtrl.cpp -- the movie control: opening, playing and drawing a Theora movie.
#include "gui/controls/guiTheoraCtrl.h"

#include "console/console.h"
#include "console/language/numberText.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/textureManager.h"
#include "platform/platformString.h"

#include <cstdio>

// Opens a Theora movie, draws its picture over the control and tells the script about new frames
// and wraps. play, onWake and inspectPostApply open the movie through setFile, which also resets
// the marks that reportProgress compares against. onRender drives the rest: it refreshes the
// texture while the movie plays, draws it or the background colour, calls reportProgress and
// passes a new frame on to onMovieFrame. Both callbacks come from rendering, so a control that is
// not drawn reports nothing.
IMPLEMENT_CONOBJECT(GuiTheoraCtrl);

GuiTheoraCtrl::GuiTheoraCtrl()
   : mTheoraFile(StringTable::insert("")), mSeekFile(StringTable::insert("")), mBackgroundColor(0, 0, 0, 255)
{
}

GuiTheoraCtrl::~GuiTheoraCtrl() = default;

bool GuiTheoraCtrl::setLoopField(void* object, const char* data)
{
   static_cast<GuiTheoraCtrl*>(object)->mLoop = Platform::atob(data);
   return false;
}

void GuiTheoraCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Playback");
   addField("theoraFile", TypeFilename, Offset(mTheoraFile, GuiTheoraCtrl));
   addField("seekFile", TypeFilename, Offset(mSeekFile, GuiTheoraCtrl));
   addField("done", TypeBool, Offset(mDone, GuiTheoraCtrl));
   addField("saveSeekFile", TypeBool, Offset(mSaveSeekFile, GuiTheoraCtrl));
   addField("stopOnSleep", TypeBool, Offset(mStopOnSleep, GuiTheoraCtrl));
   addField("backgroundColor", TypeColorI, Offset(mBackgroundColor, GuiTheoraCtrl));
   addFieldWithAccessors("loop", TypeBool, Offset(mLoop, GuiTheoraCtrl), &setLoopField, nullptr);
   endGroup("Playback");
}

bool GuiTheoraCtrl::setFile(const char* file, const char* seekFile, bool saveSeekFile)
{
   mDone = false;
   if (!file || !*file)
      return false;
   mTheoraFile = StringTable::insert(file, true);
   // Counting starts from the texture's present total, so frames already shown are not reported as
   // new. The -1 below lies under real frame numbers, so the first frame cannot pass for a wrap.
   mFramesSeen = mTheora.getFramesShown();
   mLastFrame = -1;
   return mTheora.setFile(file, true, true, nullptr, seekFile && *seekFile ? seekFile : nullptr, saveSeekFile);
}

void GuiTheoraCtrl::play()
{
   setFile(mTheoraFile, mSeekFile, mSaveSeekFile);
}

void GuiTheoraCtrl::stop()
{
   mTheora.stopThread();
   mDone = true;
}

bool GuiTheoraCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A movie that is still open is left alone, and a failed open does not keep the control from
   // waking.
   if (!mTheora.isReady())
      setFile(mTheoraFile, nullptr, false);
   return true;
}

void GuiTheoraCtrl::onSleep()
{
   Parent::onSleep();
   if (mStopOnSleep)
      stop();
}

void GuiTheoraCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // stop comes first because it sets mDone, which setFile then clears for the reopened movie.
   stop();
   setFile(mTheoraFile, nullptr, false);
}

void GuiTheoraCtrl::reportProgress()
{
   const U32 shown = mTheora.getFramesShown();
   if (shown == mFramesSeen)
      return;
   mFramesSeen = shown;
   const S32 frame = mTheora.getShownFrame();
   // A frame number that went back counts as a wrap: after frame 240, frame 3 calls onMovieLoop
   // and frame 241 does not.
   if (frame < mLastFrame)
   {
      SimObjectPin pin(this);
      mLastFrame = frame;
      Con::executefOnObject(this, 1, "onMovieLoop");
   }
   mLastFrame = frame;
   mNewFrame = true;
}

void GuiTheoraCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const RectI rect(offset, mBounds.extent);
   TextureHandle* texture = mTheora.getTexture();
   if (mTheora.isReady() && texture)
   {
      if (mTheora.isPlaying())
         mTheora.refreshTexture();
      else
         mDone = true;
      dglClearBitmapModulation();
      dglDrawBitmapStretch(texture->getTextureObject(), rect);
   }
   else
      dglDrawRectFill(rect, mBackgroundColor);

   reportProgress();
   // Several frames shown between two renders give one call, with the latest number.
   if (mNewFrame && isMethod("onMovieFrame"))
   {
      SimObjectPin pin(this);
      mNewFrame = false;
      char frame[16], time[32];
      std::snprintf(frame, sizeof(frame), "%d", mTheora.getShownFrame());
      scriptFormatFloat(time, sizeof(time), mTheora.getCurrentTime());
      Con::executefOnObject(this, 3, "onMovieFrame", frame, time);
   }
   // Children are drawn last and so lie over the movie.
   renderChildren(offset, updateRect);
}
