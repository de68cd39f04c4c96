// guiTheoraCtrl.h -- plays an Ogg Theora movie stretched over the control and reports frames and loops to the script.
#pragma once

#include "gui/core/guiControl.h"
#include "movie/theoraTexture.h"

/// Waking opens "theoraFile" when no movie is open; "play" always reopens it
/// from the start.  Without an open movie (no name, a missing or corrupt
/// file) the control shows backgroundColor.  "done" turns true at the
/// first frame drawn after playback ended or was stopped.
///
/// Script callbacks: "onMovieFrame"(frame, time) once per new frame, only
/// when the namespace defines it, and "onMovieLoop"() when the movie wraps.
class GuiTheoraCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiTheoraCtrl);
   GuiTheoraCtrl();
   ~GuiTheoraCtrl() override;
   static void initPersistFields();

   bool setFile(const char* file, const char* seekFile = nullptr, bool saveSeekFile = false);
   void play();
   void stop();
   TheoraTexture& getTheora() { return mTheora; }

   void inspectPostApply() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;

   StringTableEntry mTheoraFile;
   StringTableEntry mSeekFile;
   bool mSaveSeekFile = false;
   bool mLoop = false;
   bool mStopOnSleep = false;
   bool mDone = false;
   ColorI mBackgroundColor;

private:
   static bool setLoopField(void* object, const char* data);

   /// Reports of the texture's progress since the last render: a new shown
   /// frame, and a wrap (the shown frame number went back).
   void reportProgress();

   TheoraTexture mTheora;
   U32 mFramesSeen = 0;
   S32 mLastFrame = -1;
   bool mNewFrame = false;
};
