// demoGame.h -- the application frame: engine start-up and shutdown, the entry script and the frame loop.
#pragma once

#include "platform/gameInterface.h"

/// The program's game interface.  `GameInterface::run` calls `initialize`
/// (services, then the game and its entry script), `runFrame` while running,
/// then `shutdown`.  Exactly one exists, made by the process entry; all of it
/// runs on the main thread.
///
/// One frame, in order: the next journal event (while playing one), datagram
/// polling, the process's own messages (terminal console, quit request), the
/// window and device pump, the telnet console and debugger, the time manager (queues one `ElapsedTimeEvent`), dispatch of every queued
/// event.
///
/// One elapsed-time event (`onElapsedTime`):
///   elapsed := the event's milliseconds capped at 1024;
///   delta   := `$timeAdvance` when positive, else elapsed x `$timeScale`
///              (toward zero; a negative or non-finite scale gives 0);
///   the game clock advances by elapsed (the source of `$Sim::Time` and
///   `$fps::virtual`), Sim time and the fixed 32 ms ticks by delta; then the
///   connection send passes, the canvas (every `$frameSkip`-th frame in full),
///   net upkeep, the fps counters and `$Sim::Time` in seconds.
class DemoGame : public GameInterface
{
public:
   DemoGame();
   ~DemoGame() override;

   bool initialize(S32 argc, const char** argv) override;
   void runFrame() override;
   void shutdown() override;

   /// Around a display reset (mode switch, lost context): every GL texture
   /// is deleted, then downloaded again (TextureManager).
   void releaseTextures() override;
   void restoreTextures() override;

   void onDatagram(const DatagramEvent* event) override;
   /// The canvas first, then the global action map, then the other active
   /// maps (last pushed first).
   void onInput(const InputEvent* event) override;
   /// The canvas's cursor follows the window's mouse.
   void onMouseMove(const MouseMoveEvent* event) override;
   /// The whole canvas is drawn again on the next render.
   void repaintWindow() override;
   void onQuit() override;
   void onElapsedTime(const ElapsedTimeEvent* event) override;
   void onConsoleLine(const ConsoleLineEvent* event) override;
   /// TCP events go to the `TCPObject` that owns the socket.
   void onConnectionAccept(const ConnectionAcceptEvent* event) override;
   void onConnectedReceive(const ConnectedReceiveEvent* event) override;
   void onConnectionState(const ConnectionStateEvent* event) override;

   enum
   {
      MaxElapsedMs = 1024,          ///< a longer stall advances the game by this much
   };

   /// The scaled milliseconds that an elapsed time (already capped) advances
   /// Sim time and the ticks by, under the current `$timeAdvance` and
   /// `$timeScale`.  Never above 2^31 - 1.
   static U32 scaledDelta(U32 elapsedMs);
};

// ---- Start-up and shutdown, in the order the frame runs them -------------------

/// Sockets, assertion handler, frame allocator, string table, texture
/// manager, resource manager, console, frame-pacing preferences, net strings, telnet console
/// and debugger, processor and math set-up, platform.  False only when the sockets cannot start (after a
/// "Network Error" box).
bool startEngineServices();
/// Resource purge, GL textures, platform, telnet debugger and console, net
/// strings, console, resource manager, texture manager, string table, frame allocator, assertion
/// handler, sockets.
void stopEngineServices();

/// Binds the frame's script globals (`registerFrameVariables`), starts the
/// Sim manager, registers and pushes "GlobalActionMap", then runs the entry script (`runEntryScript`).
bool startGame(S32 argc, const char** argv);

/// Binds `$timeScale` (1.0), `$timeAdvance` (0), `$frameSkip` (0) and the
/// video counters to the frame's values.  Needs the console.
void registerFrameVariables();

/// "-project <folder>" (first, any case) makes the absolute folder the working
/// folder; a folder that does not exist fails the start with a message.  The
/// working folder becomes the write path and the root of the resource search.
/// The entry script is the next argument when it opens as a file, else
/// "main.cs" (an error line says so when a named script did not open; a
/// missing "main.cs" fails the start with a message).  Its folder becomes the
/// working folder and the script root, and its text is evaluated from memory
/// (no compiled file) under the name given.  True once the text ran, whatever
/// its result; false, with nothing run, when it does not compile.
bool runEntryScript(S32 argc, const char** argv);

/// Calls the script function "onExit", then ends the Sim manager.  Scripts
/// run here even after a quit signal stopped those running before.
void callOnExit();

/// While cleared (a minimised window) the canvas is not rendered.
void deactivateGame(bool markInactive);
void reactivateGame();
bool isGameActive();

/// The frame-rate counters: `$fps::real` and `$fps::virtual` ("%4.1f"),
/// smoothed over frames and published about every 0.75 s; a smoothed time of
/// 0 shows as 0.
void frameRateReset();
void frameRateUpdate();
