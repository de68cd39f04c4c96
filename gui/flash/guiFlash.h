// guiFlash.h -- GuiFlash: a control that plays an SWF movie in its rectangle through the SWF player kit.
#pragma once

#include "gui/core/guiControl.h"
#include "swf/swfValue.h"

#include <memory>
#include <string>
#include <vector>

class AudioDescription;
class Stream;
class render_handler_ogl;
class VQN_sound_handler;
namespace swf
{
   class MovieDefinition;
   class MovieInstance;
}

/// The kit keeps one file opener, loaded callback, render handler and sound
/// handler for the whole program.  Each control installs its own when it
/// creates its movie and again before it draws, and withdraws them when it
/// goes away, so several controls can play at once and none is left
/// pointing at a deleted one.
class GuiFlash : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiFlash);
   GuiFlash();
   ~GuiFlash() override;
   static void initPersistFields();

   enum SourceKind
   {
      SourceNone = 0,
      SourceFile = 1,
      SourceStream = 2,
   };

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onRightMouseUp(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   bool onKeyUp(const GuiEvent& event) override;

   /// Loads the movie at path (read straight from the file system).
   void loadMovie(const char* path);
   /// Loads the movie from the whole of a stream (not owned; it must outlive the movie's creation).
   void loadMovieFromStream(Stream* stream);
   void playMovie();
   void stopMovie();
   void restartMovie();
   void gotoFrame(S32 frame);
   void gotoLabeledFrame(const char* label);
   /// Clamped to 0..1.
   void setBackgroundAlpha(F32 alpha);
   void setLooping(bool loop) { mLoopMovie = loop; }
   void setAntialiased(bool flag);
   void setFlashVariable(const char* path, const char* value);
   /// The variable's text cut to 255 characters; valid until the next call
   /// (only the last result is kept).  Empty without a movie.
   const char* getFlashVariable(const char* path);
   /// Calls a movie function: format holds one printf-style conversion per
   /// argument (%s texts, %d %i %u integers, %f %g %e numbers, %% a plain %),
   /// parsed here.  A format with more conversions than arguments, or one
   /// this does not know, is refused with a console error.  The result cut
   /// to 255 characters; empty without a movie or when refused.
   std::string callMethod(const char* method, const char* format, S32 argc, const char** argv);

   /// Creates the movie from the current source (the frame does this lazily).
   void createMovie();

   bool isLoaded() const { return mLoaded; }
   bool isDone() const { return mDone; }
   bool isReady() const { return mReady; }
   bool hasFailed() const { return mFailed; }
   bool isPlaying() const { return mPlaying; }
   F32 getBackgroundAlpha() const { return mBackgroundAlpha; }
   bool isLooping() const { return mLoopMovie; }
   S32 getMouseX() const { return mMouseX; }
   S32 getMouseY() const { return mMouseY; }
   S32 getMouseButtons() const { return mMouseButtons; }
   swf::MovieInstance* getInstance() const { return mInstance.get(); }
   swf::MovieDefinition* getDefinition() const { return mDefinition.get(); }
   render_handler_ogl* getRenderHandler() const { return mRenderHandler.get(); }
   VQN_sound_handler* getSoundHandler() const { return mSoundHandler.get(); }

   /// The movie's key code for an engine key code; 0 when it is not passed on.
   static S32 movieKeyCode(U8 engineKeyCode);

   // Persistent fields.
   StringTableEntry mMovieName;
   F32 mBackgroundAlpha = 1.0f;
   bool mLoopMovie = false;
   AudioDescription* mAudioDescription = nullptr;

private:
   void releaseMovie();
   void installKitCallbacks();
   void drawMovie(Point2I offset, const RectI& updateRect, bool advance);
   void movieLoaded();
   static bool openFile(void* userData, const char* path, std::vector<U8>& bytes);
   static void onMovieLoaded(void* userData);
   static void onTextureEvent(U32 eventCode, void* userData);

   bool mReady = false;
   bool mFailed = false;
   bool mPlaying = false;
   bool mLoaded = false;
   bool mDone = false;
   S32 mSourceKind = SourceFile;
   Stream* mStream = nullptr;
   S32 mMovieWidth = 0, mMovieHeight = 0;
   F32 mScaleX = 1.0f, mScaleY = 1.0f;
   S32 mMouseX = 0, mMouseY = 0, mMouseButtons = 0;
   bool mAntialiased = true;
   std::unique_ptr<render_handler_ogl> mRenderHandler;
   std::unique_ptr<VQN_sound_handler> mSoundHandler;
   std::shared_ptr<swf::MovieDefinition> mDefinition;
   std::shared_ptr<swf::MovieInstance> mInstance;
   U32 mTextureCallbackKey = 0;
   std::string mLastVariable;
   U32 mLastAdvance = 0;
};
