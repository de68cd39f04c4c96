// guiFlash.cpp -- GuiFlash: movie creation, the per-frame advance and draw, input, variables and method calls.
#include "gui/flash/guiFlash.h"

#include "audio/audioDataBlock.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "core/fileStream.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglRenderState.h"
#include "dgl/textureManager.h"
#include "gui/flash/flashSoundHandler.h"
#include "gui/flash/renderHandlerOgl.h"
#include "platform/platformTime.h"
#include "swf/swfInstance.h"
#include "swf/swfKit.h"
#include "swf/swfMovieDefinition.h"

#include <cctype>
#include <cstring>
#include <cstdio>
#include <cstdlib>

// Runs an SWF movie inside a control: a source is chosen, createMovie builds handlers, definition
// and instance, and onRender advances and draws them. mReady and mFailed decide whether the next
// frame still has to create the movie, and mPlaying decides whether it advances or just redraws.
// Mouse input is stored and handed over on the next advancing frame, whereas keys go to the kit at
// once. The kit's callbacks are program-wide, so the handlers are installed again before each draw
// and withdrawn before they are destroyed.
IMPLEMENT_CONOBJECT(GuiFlash);

namespace
{
   constexpr size_t MaxResultLength = 255;

   void kitLog(bool, const char* message)
   {
      // The kit ends its messages with a newline; the console makes the line.
      size_t length = std::strlen(message);
      while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r'))
         length--;
      Con::errorf("GameSWF error: %.*s", int(length), message);
   }

   void kitFsCommand(swf::MovieInstance*, const char* command, const char*)
   {
      Con::evaluate(command, false);
   }

   std::string cut(std::string text)
   {
      if (text.size() > MaxResultLength)
         text.resize(MaxResultLength);
      return text;
   }
}

GuiFlash::GuiFlash()
{
   mMovieName = StringTable::insert("test.swf");
   // The key is kept because the destructor needs it to unregister; the callback holds a raw
   // pointer to this control.
   mTextureCallbackKey = TextureManager::registerEventCallback(&GuiFlash::onTextureEvent, this);
}

GuiFlash::~GuiFlash()
{
   // Texture events are cut off first, so none can arrive while the definition is being released.
   // The kit's references to this control go last.
   TextureManager::unregisterEventCallback(mTextureCallbackKey);
   releaseMovie();
   swf::forget_user_data(this);
}

void GuiFlash::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Flash");
   addField("movieName", TypeCaseString, Offset(mMovieName, GuiFlash));
   addField("backgroundAlpha", TypeF32, Offset(mBackgroundAlpha, GuiFlash));
   addField("loopMovie", TypeBool, Offset(mLoopMovie, GuiFlash));
   addField("audioDescription", TypeAudioDescriptionPtr, Offset(mAudioDescription, GuiFlash));
   endGroup("Flash");
}

// ---- Kit callbacks --------------------------------------------------------------------

bool GuiFlash::openFile(void* userData, const char* path, std::vector<U8>& bytes)
{
   // The control passed at registration decides where the bytes come from, so one opener serves
   // file and stream movies. False means nothing was delivered, including for a stream source with
   // no stream set.
   GuiFlash* self = static_cast<GuiFlash*>(userData);
   if (!self)
      return false;
   std::string text;
   if (self->mSourceKind == SourceFile)
   {
      // Straight from the file system, not through the resource manager.
      FileStream file;
      if (!file.open(path, FileStream::Read) || !readWholeStream(file, "GuiFlash", path, text))
         return false;
      bytes.assign(text.begin(), text.end());
      return true;
   }
   if (self->mSourceKind == SourceStream && self->mStream)
   {
      // Every open of a stream movie, whatever its name, yields the whole stream.
      self->mStream->setPosition(0);
      if (!readWholeStream(*self->mStream, "GuiFlash", "the movie stream", text))
         return false;
      bytes.assign(text.begin(), text.end());
      return true;
   }
   return false;
}

void GuiFlash::onMovieLoaded(void* userData)
{
   if (GuiFlash* self = static_cast<GuiFlash*>(userData))
      self->movieLoaded();
}

void GuiFlash::movieLoaded()
{
   // Set before the script callback runs, so a script asking isLoaded from inside it gets true.
   mLoaded = true;
   if (isMethod("onMovieLoaded"))
      Con::executefOnObject(this, 1, "onMovieLoaded");
}

void GuiFlash::onTextureEvent(U32 eventCode, void* userData)
{
   GuiFlash* self = static_cast<GuiFlash*>(userData);
   // Only the return of the texture cache matters here, and only if a definition exists. Each
   // non-null bitmap then rebuilds its texture.
   if (eventCode != TextureManager::CacheResurrected || !self || !self->mDefinition)
      return;
   for (S32 i = 0; i < self->mDefinition->bitmapCount(); ++i)
      if (swf::bitmap_info* bitmap = self->mDefinition->bitmap(i))
         bitmap->recreateTexture();
}

void GuiFlash::installKitCallbacks()
{
   // Must run after both handlers are built and before the kit is asked about the movie, since it
   // passes their raw pointers on.
   swf::register_file_opener_callback(&GuiFlash::openFile, this);
   swf::register_log_callback(&kitLog);
   swf::register_fscommand_callback(&kitFsCommand);
   swf::register_movie_loaded_callback(&GuiFlash::onMovieLoaded, this);
   swf::set_render_handler(mRenderHandler.get());
   swf::set_sound_handler(mSoundHandler.get());
}

// ---- Creation -------------------------------------------------------------------------

void GuiFlash::releaseMovie()
{
   // The instance is dropped before the definition it was created from.
   mInstance.reset();
   mDefinition.reset();
   // The kit must let go of the handlers while these pointers are still valid, so this comes
   // before the resets below.
   swf::forget_handlers(mRenderHandler.get(), mSoundHandler.get());
   mRenderHandler.reset();
   mSoundHandler.reset();
   mReady = false;
}

void GuiFlash::createMovie()
{
   // Everything from the previous movie goes first, so repeated calls never mix old handlers with
   // a new definition.
   releaseMovie();
   // A stream movie has an empty name here, which makes the sound handler choose a unique one;
   // openFile ignores the name for streams.
   const char* name = mSourceKind == SourceFile && mMovieName ? mMovieName : "";
   mSoundHandler = std::make_unique<VQN_sound_handler>(mAudioDescription, name);
   mRenderHandler = std::make_unique<render_handler_ogl>();
   mRenderHandler->setAntialiased(mAntialiased);
   installKitCallbacks();

   const swf::MovieInfo info = swf::get_movie_info(name);
   // A version of 0 is taken as failure. Setting mFailed keeps onRender from retrying on every
   // frame; loading, restarting or another direct createMovie call tries again.
   if (info.version == 0)
   {
      Con::errorf("error: can't get info about %s\n", name);
      mReady = false;
      mFailed = true;
      return;
   }
   mMovieWidth = info.width;
   mMovieHeight = info.height;
   // A control without width or height keeps the last usable scale.
   if (getExtent().x > 0)
      mScaleX = F32(mMovieWidth) / F32(getExtent().x);
   // The scale is movie units per control pixel: a movie 400 high in a control 200 high gives 2.0.
   // onMouseMove multiplies by it.
   if (getExtent().y > 0)
      mScaleY = F32(mMovieHeight) / F32(getExtent().y);

   mDefinition = swf::create_movie(name);
   if (!mDefinition)
   {
      Con::errorf("error: can't create a movie from '%s'\n", name);
      mReady = false;
      mFailed = true;
      return;
   }
   mInstance = mDefinition->createInstance();
   if (!mInstance)
   {
      std::fprintf(stderr, "error: can't create movie instance\n");
      mDefinition.reset();
      mReady = false;
      mFailed = true;
      return;
   }
   // Starts the clock now, so the first advance doesn't count the time spent before or during
   // creation.
   mLastAdvance = Platform::systemMilliseconds();
   // Set only once definition and instance both exist, which is what lets onRender draw on the
   // strength of mReady.
   mReady = true;
   mFailed = false;
}

void GuiFlash::loadMovie(const char* path)
{
   mSourceKind = SourceFile;
   mStream = nullptr;
   mMovieName = StringTable::insert(path ? path : "", true);
   // Clearing both flags removes an earlier failure. mPlaying is left alone, so a movie loaded
   // while playing goes on to play.
   mReady = mFailed = false;
   createMovie();
}

void GuiFlash::loadMovieFromStream(Stream* stream)
{
   mSourceKind = SourceStream;
   mStream = stream;
   mMovieName = StringTable::insert("");
   mReady = mFailed = false;
   createMovie();
}

void GuiFlash::restartMovie()
{
   // The source kind, name and stream are kept, so the same movie is built again from its start.
   mPlaying = mDone = mReady = mFailed = false;
   createMovie();
   mPlaying = true;
}

void GuiFlash::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // The mouse scale is worked out in createMovie, so a live movie is rebuilt for the new size.
   // That also makes a new instance, while mPlaying keeps its value.
   if (mReady)
      createMovie();
}

// ---- Play control ---------------------------------------------------------------------

void GuiFlash::playMovie()
{
   // The flag is kept even without an instance, so playMovie may be called before the first frame
   // creates the movie.
   mPlaying = true;
   mDone = false;
   if (mInstance)
      mInstance->setPlayState(swf::MovieInstance::Play);
}

void GuiFlash::stopMovie()
{
   mPlaying = false;
   if (mInstance)
      mInstance->setPlayState(swf::MovieInstance::Stop);
}

void GuiFlash::gotoFrame(S32 frame)
{
   if (mInstance)
      mInstance->gotoFrame(frame);
}

void GuiFlash::gotoLabeledFrame(const char* label)
{
   if (mInstance)
      mInstance->gotoLabeledFrame(label);
}

void GuiFlash::setBackgroundAlpha(F32 alpha)
{
   // For example, 1.5 becomes 1 and -0.2 becomes 0.
   mBackgroundAlpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
}

void GuiFlash::setAntialiased(bool flag)
{
   // Remembered as well as applied, because createMovie builds a new render handler each time and
   // sets it from this flag.
   mAntialiased = flag;
   if (mRenderHandler)
      mRenderHandler->setAntialiased(flag);
}

void GuiFlash::setFlashVariable(const char* path, const char* value)
{
   if (mInstance)
      mInstance->setVariable(path, value);
}

const char* GuiFlash::getFlashVariable(const char* path)
{
   // The text is copied into a member so the returned pointer outlives this call; the next call
   // overwrites it.
   mLastVariable = mInstance ? cut(mInstance->getVariable(path)) : std::string();
   return mLastVariable.c_str();
}

std::string GuiFlash::callMethod(const char* method, const char* format, S32 argc, const char** argv)
{
   if (!mInstance)
      return "";
   std::vector<swf::Value> arguments;
   // Only conversions count; other characters in the format are skipped. For "%s,%d" with "abc"
   // and "7", the list becomes the string abc and the number 7.
   for (const char* p = format ? format : ""; *p; ++p)
   {
      if (*p != '%')
         continue;
      ++p;
      if (*p == '%')
         continue;
      // Flags, width and precision are read over; the conversion letter decides.
      while (*p && std::strchr("-+ #0123456789.lhjzt", *p))
         ++p;
      // A format that ends after its percent sign, or after its flags, is refused here as well.
      if (!*p || !std::strchr("sdiufgeEGxXc", *p))
      {
         Con::errorf("GuiFlash::callMethod() - unknown conversion in format '%s'", format);
         return "";
      }
      // The number of values collected so far is also the index of the next argument, so this
      // check keeps argv from being read past argc. Extra arguments are ignored.
      if (S32(arguments.size()) >= argc)
      {
         Con::errorf("GuiFlash::callMethod() - format '%s' asks for more than the %d arguments given", format, argc);
         return "";
      }
      const char* text = argv[arguments.size()];
      if (*p == 's' || *p == 'c')
         arguments.push_back(swf::Value::ofString(text));
      else
         arguments.push_back(swf::Value::ofNumber(std::strtod(text, nullptr)));
   }
   return cut(mInstance->callMethod(method, arguments));
}

// ---- Rendering ------------------------------------------------------------------------

void GuiFlash::drawMovie(Point2I offset, const RectI& updateRect, bool advance)
{
   // This control's handlers serve its drawing even when another control
   // created a movie after it.
   swf::set_render_handler(mRenderHandler.get());
   swf::set_sound_handler(mSoundHandler.get());

   // The projection is saved and replaced by the identity while the kit draws, then restored
   // below. The matrix mode is set back to modelview at both ends so later drawing finds it there.
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglPushMatrix();
   dglLoadIdentity();
   dglSetMatrixMode(DglMatrixMode::Modelview);
   mInstance->setDisplayViewport(offset.x, offset.y, updateRect.extent.x, updateRect.extent.y);
   mInstance->setBackgroundAlpha(mBackgroundAlpha);
   if (advance)
   {
      const U32 now = Platform::systemMilliseconds();
      // The kit gets seconds: 40 ms between frames gives 0.04. The unsigned subtraction stays
      // correct when the millisecond counter wraps round. mLastAdvance moves only on advancing
      // frames.
      const F32 dt = F32(now - mLastAdvance) / 1000.0f;
      mLastAdvance = now;
      // The mouse state goes in before the advance so that this step already sees it.
      mInstance->notifyMouseState(mMouseX, mMouseY, mMouseButtons);
      mInstance->advance(dt);
   }
   mInstance->display();
   dglDisable(DglCapability::TextureGenS);
   dglDisable(DglCapability::TextureGenT);
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglPopMatrix();
   dglSetMatrixMode(DglMatrixMode::Modelview);
}

void GuiFlash::onRender(Point2I offset, const RectI& updateRect)
{
   // Creation is put off until the first draw and tried once; after a failure neither flag
   // combination leads back here until something clears mFailed.
   if (!mReady && !mFailed)
      createMovie();
   // The movie draws with raw GL: what the canvas has queued goes out first.
   dglFlush();
   if (mReady && mPlaying)
   {
      drawMovie(offset, updateRect, true);
      // Frames count from 0, so a 10-frame movie is at its end when the current frame is 9. A
      // movie that stopped itself also counts as done, and looping turns off both tests.
      if (mInstance && !mLoopMovie &&
          (mInstance->getCurrentFrame() + 1 == mDefinition->frameCount() ||
           mInstance->getPlayState() == swf::MovieInstance::Stop))
      {
         // The state is settled before the script callback, so a script may call playMovie or
         // restartMovie from it without being overridden here.
         mPlaying = false;
         mDone = true;
         if (isMethod("onDonePlaying"))
            Con::executefOnObject(this, 1, "onDonePlaying");
      }
      // The movie's raw GL calls bypass the dgl layer's record of state, so that is reset before
      // other controls draw.
      dglResetGLState();
   }
   if (mReady && !mPlaying && mInstance)
   {
      // Shows the current frame without moving time on or passing mouse state.
      drawMovie(offset, updateRect, false);
      dglResetGLState();
   }
}

// ---- Input ----------------------------------------------------------------------------

void GuiFlash::onMouseMove(const GuiEvent& event)
{
   const Point2I local = globalToLocal(event.mousePoint);
   // In a control at half the movie's width mScaleX is 2, so a local x of 100 becomes 200 in the
   // movie.
   mMouseX = S32(F32(local.x) * mScaleX);
   mMouseY = S32(F32(local.y) * mScaleY);
}

// Bit 1 is the left button and bit 2 the right, so both held gives 3. The mask reaches the movie
// on its next advance.
void GuiFlash::onMouseDown(const GuiEvent&) { mMouseButtons |= 1; }
void GuiFlash::onMouseUp(const GuiEvent&) { mMouseButtons &= ~1; }
void GuiFlash::onRightMouseDown(const GuiEvent&) { mMouseButtons |= 2; }
void GuiFlash::onRightMouseUp(const GuiEvent&) { mMouseButtons &= ~2; }

S32 GuiFlash::movieKeyCode(U8 code)
{
   static const S32 fixed[][2] = {{1, 8},    {2, 9},    {3, 13},   {4, 17},   {5, 18},  {6, 16},  {8, 20},
                                  {9, 27},   {10, 32},  {11, 33},  {12, 34},  {13, 35}, {14, 36}, {20, 45},
                                  {21, 46},  {22, 47},  {60, 189}, {61, 187}, {62, 219}, {63, 221}, {64, 220},
                                  {65, 186}, {66, 222}, {69, 191}, {86, 108}, {111, 144}};
   // Single codes are tried first, then the ranges, each of which is a constant shift: 15 becomes
   // 37 and 33 becomes 65. A code in neither gives 0.
   for (const auto& pair : fixed)
      if (pair[0] == code)
         return pair[1];
   if (code >= 15 && code <= 18)
      return code + 22;   // arrows
   if (code >= 23 && code <= 32)
      return code + 25;   // digits
   if (code >= 33 && code <= 58)
      return code + 32;   // letters
   if (code >= 70 && code <= 79)
      return code + 26;   // numeric pad digits
   if (code >= 87 && code <= 101)
      return code + 25;   // F1..F15
   return 0;
}

bool GuiFlash::onKeyDown(const GuiEvent& event)
{
   // A code of 0 means the key is unknown to the movie and isn't sent. In either case the event
   // goes on to the parent, whose answer is returned, so the movie never consumes a key.
   if (const S32 key = movieKeyCode(event.keyCode))
      swf::notify_key_event(key, true);
   GuiControl* parent = getParent();
   return parent ? parent->onKeyDown(event) : false;
}

bool GuiFlash::onKeyUp(const GuiEvent& event)
{
   if (const S32 key = movieKeyCode(event.keyCode))
      swf::notify_key_event(key, false);
   GuiControl* parent = getParent();
   return parent ? parent->onKeyUp(event) : false;
}
