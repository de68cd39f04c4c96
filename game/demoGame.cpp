// demoGame.cpp -- the application frame: engine start-up and shutdown, the entry script and the frame loop.
#include "game/demoGame.h"

#include "audio/audio.h"
#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simEvent.h"
#include "console/objects/simGroup.h"
#include "console/objects/simSet.h"
#include "console/remote/telnetConsole.h"
#include "console/remote/telnetDebugger.h"
#include "console/objects/simManager.h"
#include "bindings/core/chunkFile.h"
#include "bindings/core/scriptSave.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "dgl/mipFilters.h"
#include "dgl/textureManager.h"
#include "net/serverQuery.h"
#include "gui/core/guiCanvas.h"
#include "math/mathRoutines.h"
#include "platform/net.h"
#include "platform/glWindowSystem.h"
#include "platform/platform.h"
#include "platform/platformFont.h"
#include "platform/platformLifecycle.h"
#include "platform/platformMessageBox.h"
#include "platform/platformProcessor.h"
#include "platform/platformTime.h"
#include "platform/platformVideo.h"
#include "platform/platformWindow.h"
#include "platform/scriptStop.h"
#include "platform/tickable.h"
#include "input/actionMap.h"
#include "net/netInterface.h"
#include "net/netStringTable.h"
#include "net/tcpObject.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
   // Script-bound frame settings (bound by startGame).
   F32 gTimeScale = 1.0f;
   S32 gTimeAdvance = 0;
   S32 gFrameSkip = 0;
   S32 gNumTexelsLoaded = 0;
   F32 gTexResidentPercentage = -1.0f;
   S32 gTextureCacheMisses = -1;

   bool gGameActive = true;
   /// Elapsed-time events on which the canvas was rendered (full or pre-render only).
   U32 gCanvasFrameCount = 0;

   /// Scaled milliseconds since start; the first send pass to clients waits
   /// until a whole tick of scaled time has gathered.
   struct ServerTickCounter
   {
      U32 total = 0;
      U32 tickMark = 0;

      bool passed(U32 delta)
      {
         total += delta;
         return (total & ~U32(31)) != tickMark;
      }
   } gServerTicks;

   /// Seconds in double precision: the system clock counts from boot, and
   /// after a few days single precision could no longer tell frames apart.
   struct FrameRate
   {
      bool initialized = false;
      F64 count = 0;
      F64 lastReal = 0;
      F64 lastGame = 0;
      F64 smoothedReal = 0;
      F64 smoothedGame = 0;
      F64 nextPublish = 0;
   } gFrameRate;

   F64 realSeconds()
   {
      return F64(Platform::systemMilliseconds()) / 1000.0;
   }

   const char* rateText(F64 smoothed)
   {
      F64 rate = smoothed > 0.0 ? 1.0 / smoothed : 0.0;
      if (!std::isfinite(rate))
         rate = 0.0;
      return Platform::formatScratch("%4.1f", rate);
   }

   /// Fixed ticks, then the sound update at most every 125 ms of real time.
   void advancePeriodicTimers(U32 delta)
   {
      ITickable::advanceAll(delta);
      alxUpdateIfDue(Platform::systemMilliseconds());
   }

   /// The entry script's text: the file read whole, NUL-terminated.
   bool readScriptText(const char* path, std::string& text)
   {
      FileStream stream;
      return stream.open(path, FileStream::Read) && readWholeStream(stream, "DemoGame", path, text);
   }
}

// ---- DemoGame ---------------------------------------------------------------------

DemoGame::DemoGame() = default;

DemoGame::~DemoGame() = default;

bool DemoGame::initialize(S32 argc, const char** argv)
{
   if (!startEngineServices())
   {
      Platform::setExitCode(1);
      return false;
   }

   Con::setIntVariable("Game::argc", argc);
   for (S32 i = 0; i < argc; i++)
      Con::setVariable(Platform::formatScratch("Game::argv%d", i), argv[i]);

   if (startGame(argc, argv))
      return true;

   Platform::showInfoBox("Error", "Failed to initialize game, shutting down.");
   callOnExit();
   stopEngineServices();
   Platform::setExitCode(1);
   return false;
}

void DemoGame::runFrame()
{
   playNextJournalEvent();
   netProcess();
   Platform::processTerminalAndQuit();
   Platform::frameStep();
   if (TelConsole)
      TelConsole->process();
   if (TelDebugger)
      TelDebugger->process();
   Platform::waitForNextTick();
   dispatchQueuedEvents();
}

void DemoGame::shutdown()
{
   callOnExit();
   stopEngineServices();
}

void DemoGame::onDatagram(const DatagramEvent* event)
{
   netInterface().receiveDatagram(event);
}

void DemoGame::onConnectionAccept(const ConnectionAcceptEvent* event)
{
   TCPObject::routeAccept(event);
}

void DemoGame::onConnectedReceive(const ConnectedReceiveEvent* event)
{
   TCPObject::routeReceive(event);
}

void DemoGame::onConnectionState(const ConnectionStateEvent* event)
{
   TCPObject::routeState(event);
}

void DemoGame::onInput(const InputEvent* event)
{
   // The canvas sees input first once the GUI exists.
   if (Canvas && Canvas->processInputEvent(event))
      return;
   if (!ActionMap::handleEventGlobal(event))
      ActionMap::handleEvent(event);
}

void DemoGame::onMouseMove(const MouseMoveEvent* event)
{
   if (Canvas)
      Canvas->processMouseMove(event);
}

void DemoGame::repaintWindow()
{
   if (Canvas)
      Canvas->resetUpdateRegions();
}

void DemoGame::releaseTextures()
{
   TextureManager::releaseGLTextures();
}

void DemoGame::restoreTextures()
{
   TextureManager::restoreGLTextures();
}

void DemoGame::onQuit()
{
   setRunning(false);
}

U32 DemoGame::scaledDelta(U32 elapsedMs)
{
   // Negative settings would wrap into steps of weeks: they count as 0
   // (for timeAdvance: not set, so the measured time applies).
   if (gTimeAdvance > 0)
      return U32(gTimeAdvance);
   F64 scaled = F64(elapsedMs) * F64(gTimeScale);
   if (!(scaled > 0.0))
      return 0;
   if (scaled >= 2147483647.0)
      return 2147483647u;
   return U32(scaled);
}

void DemoGame::onElapsedTime(const ElapsedTimeEvent* event)
{
   U32 elapsed = event->elapsedTime;
   if (elapsed > U32(MaxElapsedMs))
      elapsed = MaxElapsedMs;
   U32 delta = scaledDelta(elapsed);

   Platform::advanceGameClock(elapsed);
   if (gServerTicks.passed(delta))
      netSendPacketsToClients();
   Sim::advanceTime(delta);
   advancePeriodicTimers(delta);
   netSendPacketsToServer();
   // Textures made while no display existed get their GL names on the first
   // frame that has one (unless the display released them on purpose).
   if (TextureManager::isZombie() && Platform::isGLLibraryOpen() && !Video::texturesReleased())
      TextureManager::restoreGLTextures();
   // The canvas renders here once the GUI exists (every frameSkip-th frame
   // in full while the game is active); without a canvas nothing is drawn and
   // the frame counter stands still.
   if (Canvas && gGameActive)
   {
      bool preRenderOnly = gFrameSkip > 0 && gCanvasFrameCount % U32(gFrameSkip) != 0;
      Canvas->renderFrame(preRenderOnly, true);
      gCanvasFrameCount++;
   }
   netInterface().checkPendingTimeouts();
   frameRateUpdate();
   Con::setFloatVariable("Sim::Time", F32(Platform::getGameClock()) / 1000.0f);
}

void DemoGame::onConsoleLine(const ConsoleLineEvent* event)
{
   // The text runs at the next Sim time advance, not in the middle of dispatch.
   U32 length = event->size > ConsoleLineEvent::HeaderSize ? event->size - ConsoleLineEvent::HeaderSize : 0;
   std::string text(event->data, length);
   text = text.c_str();   // up to the terminating zero
   const char* argv[2] = { "eval", text.c_str() };
   Sim::postEvent(Sim::getRootGroup(), new SimConsoleEvent(2, argv, false), Sim::getCurrentTime());
}

// ---- Start-up and shutdown ------------------------------------------------------------

bool startEngineServices()
{
   if (!netInit())
   {
      Platform::showInfoBox("Network Error", "Unable to initialize the network... aborting.");
      return false;
   }
   PlatformAssert::install();
   FrameAllocator::init(FrameAllocator::DefaultCapacity);
   StringTable::create();
   TextureManager::create();
   ResourceManager::create();
   Con::init();
   NetStringTable::createGlobal();
   TelnetConsole::create();
   TelnetDebugger::create();
   Platform::detectProcessor();
   Platform::installMipFilters();
   Platform::createFontDC();
   Platform::installMathRoutines(0);
   Platform::initialize();
   return true;
}

void stopEngineServices()
{
   alxClose();   // the sound device closes even when the scripts left it open
   if (ResourceManager::get())
      ResourceManager::get()->purge();
   // GL names go while the context still exists; the objects go after the
   // resources (fonts) that hold them.
   TextureManager::preDestroy();
   Platform::destroyFontDC();
   Platform::terminate();
   TelnetDebugger::destroy();
   TelnetConsole::destroy();
   NetStringTable::destroyGlobal();
   Con::shutdown();
   ResourceManager::destroy();
   TextureManager::destroy();
   StringTable::destroy();
   FrameAllocator::destroy();
   PlatformAssert::uninstall();
   netShutdown();
}

bool startGame(S32 argc, const char** argv)
{
   registerFrameVariables();
   serverQueryInit();
   Sim::init();
   ActionMap* globalMap = new ActionMap;
   globalMap->registerObjectWithName("GlobalActionMap");
   Sim::markEngineObject(globalMap);
   if (SimSet* active = Sim::getActiveActionMapSet())
      active->pushObject(globalMap);
   initChunkMappings();
   return runEntryScript(argc, argv);
}

void registerFrameVariables()
{
   Con::addVariable("Video::texResidentPercentage", TypeF32, &gTexResidentPercentage);
   Con::addVariable("Video::textureCacheMisses", TypeS32, &gTextureCacheMisses);
   Con::addVariable("timeScale", TypeF32, &gTimeScale);
   Con::addVariable("timeAdvance", TypeS32, &gTimeAdvance);
   Con::addVariable("frameSkip", TypeS32, &gFrameSkip);
   Con::addVariable("Video::numTexelsLoaded", TypeS32, &gNumTexelsLoaded);
}

bool runEntryScript(S32 argc, const char** argvIn)
{
   std::vector<const char*> args(argvIn, argvIn + argc);

   if (args.size() == 2 && Platform::stricmp(args[1], "-project") == 0)
   {
      // Not a script named "-project": the folder was left out.
      Platform::showInfoBox("Error", "\"-project\" needs a folder: ombrastel -project <folder> [script]");
      return false;
   }
   if (args.size() > 2 && Platform::stricmp(args[1], "-project") == 0)
   {
      char folder[1024];
      Platform::absolutePath(args[2], folder, sizeof(folder));
      if (!Platform::changeWorkingDirectory(folder))
      {
         // Running whatever "main.cs" the current folder holds instead would
         // start some other game.
         Platform::showInfoBox("Error", Platform::formatScratch("The project folder \"%s\" does not exist.", folder));
         return false;
      }
      args.erase(args.begin() + 1, args.begin() + 3);
   }

   StringTableEntry working = Platform::workingDirectory();
   if (ResourceManager* manager = ResourceManager::get())
   {
      manager->setWriteablePath(working);
      manager->addResPath(working);
      // Saves in the preferences folder are found from the first lookup on,
      // whether the game names the folder or keeps the default names.
      manager->addPrefsFolder();
   }

   // A named script that cannot be read falls back to "main.cs", saying so:
   // a mistyped name would otherwise start some other script unnoticed.  An
   // option for the game ("-autoquit 3") is no script name: nothing is said.
   const char* scriptName = "main.cs";
   std::string text;
   if (args.size() > 1 && readScriptText(args[1], text))
      scriptName = args[1];
   else
   {
      if (args.size() > 1 && args[1][0] != '-')
         Con::errorf("Cannot open the entry script \"%s\"; running \"%s\" instead.", args[1], scriptName);
      if (!readScriptText(scriptName, text))
      {
         Platform::showInfoBox("Error", Platform::formatScratch("Failed to open \"%s\".", scriptName));
         Con::errorf("No entry script in the game folder \"%s\": it needs a \"%s\" (or name the script to run).",
                     working, scriptName);
         return false;
      }
   }

   char path[1024];
   Platform::absolutePath(scriptName, path, sizeof(path));
   if (char* slash = std::strrchr(path, '/'))
   {
      *(slash == path ? slash + 1 : slash) = 0;
      Platform::setScriptRootDirectory(path);
      Platform::changeWorkingDirectory(path);
   }

   // A script that does not compile runs nothing and fails the start like
   // a missing one; its parse report has told where.
   return Con::evaluateFile(text.c_str(), scriptName);
}

void callOnExit()
{
   // A quit signal stopped the scripts that ran when it came, and left
   // their saves half written whether a run was cut or not: those are
   // dropped.  The quit's own callback then runs to its end (a second
   // signal ends one that hangs).
   Platform::markOrderlyQuitBegun();
   if (Platform::isScriptStopRequested())
      ScriptSave::abandonAll();
   Platform::liftScriptStop();
   if (Con::isActive())
      Con::executef(1, "onExit");
   if (Sim::isInitialized())
      Sim::shutdown();
}

void deactivateGame(bool markInactive)
{
   if (markInactive)
      gGameActive = false;
}

void reactivateGame()
{
   gGameActive = true;
   if (Canvas)
      Canvas->resetUpdateRegions();
}

bool isGameActive()
{
   return gGameActive;
}

namespace
{
   // The texture manager makes GL names only while the game shows.
   struct InstallGameActiveQuery
   {
      InstallGameActiveQuery() { TextureManager::setGameActiveQuery(&isGameActive); }
   } gInstallGameActiveQuery;
}

// ---- Frame rate -----------------------------------------------------------------------

void frameRateReset()
{
   gFrameRate = FrameRate();
   gFrameRate.nextPublish = realSeconds() + 0.25;
   gFrameRate.initialized = true;
}

void frameRateUpdate()
{
   if (!gFrameRate.initialized)
      frameRateReset();
   FrameRate& f = gFrameRate;
   F64 real = realSeconds();
   F64 game = F64(Platform::getGameClock()) / 1000.0;
   f.count += 1.0;
   if (f.count > 1.0)
   {
      f.smoothedReal = F64(0.07f) * (real - f.lastReal) + F64(0.93f) * f.smoothedReal;
      f.smoothedGame = F64(0.07f) * (game - f.lastGame) + F64(0.93f) * f.smoothedGame;
   }
   f.lastReal = real;
   f.lastGame = game;
   if (real - f.nextPublish > 0.5)
   {
      Con::setVariable("fps::real", rateText(f.smoothedReal));
      Con::setVariable("fps::virtual", rateText(f.smoothedGame));
      f.nextPublish = real + 0.25;
   }
}
