// telnetDebugger.h -- the telnet script debugger: one remote peer sets breakpoints, steps and inspects running scripts.
//
// Line protocol.  The peer sends lines ending in CR or LF (zero bytes read as
// "_"); every reply ends in CR LF.  In state 1 the first line is the password.
//
//   peer -> debugger                         reply
//   ---------------------------------------  ---------------------------------------------
//   <password>                               "PASS Connected." | "PASS WrongPassword." (then closed)
//   CEVAL <text>                             none; the text runs as a console line
//   BRKVARSET <file> <line> <rest>           "addVariableBreakpoint"
//   BRKVARCLR <name>                         "removeVariableBreakpoint"
//   BRKSET <file> <line> <clear> <pass> <condition>
//                                            "BRKMOV file line newLine" when moved,
//                                            "BRKCLR file line" when it cannot be placed
//   BRKCLR <file> <line> / BRKCLRALL         none
//   BRKNEXT                                  none; breaks at the next statement
//   CONTINUE / STEPIN / STEPOVER / STEPOUT   "RUNNING" (none for the first CONTINUE or
//                                            STEPIN after a waiting start)
//   EVAL <tag> <frame> <expression>          "EVALOUT tag result" ("\"\"" for empty)
//   FILELIST                                 "FILELISTOUT name name ..."
//   BREAKLIST <file>                         "BREAKLISTOUT file n skip run skip run ..."
//                                            or "DBGERR No such file!"
//   anything else                            "DBGERR Invalid command(<line with its LF>)!"
//
//   debugger -> peer, unasked: "COUT <console output>" once authenticated;
//   "BREAK file line function file line function ..." (innermost frame first)
//   when execution stops.
//
// File names and tags are single words of at most TokenLength characters; a
// longer word makes the line an invalid command.
//
// The password is never printed, logged or echoed.  An empty password keeps
// the debugger closed.
//
// Guarding (see telnetGuard.h): the one peer slot is held only by a peer that
// gave the right password.  A peer that has not is closed when it sends
// nothing for $Pref::Telnet::DebuggerIdleTimeout, after
// $Pref::Telnet::LoginTimeout in all, or on a wrong password; its address then
// waits before its next password is read, and a locked-out address is closed
// at once.  Each is a console warning.
//
// Main thread only.  While paused the interpreter is suspended inside
// `onBreakInstruction`; the debugger serves the peer from there.
#pragma once

#include "console/remote/telnetGuard.h"
#include "platform/net.h"
#include "platform/types.h"

#include <string>
#include <vector>

class CodeBlock;

class TelnetDebugger
{
public:
   enum { PasswordLength = TelnetPasswordLength };
   /// Bytes of the peer's line buffer; a line that fills it disconnects.
   enum { MaxCommandSize = 2048 };
   /// Longest file name or tag in a command.
   enum { TokenLength = 255 };
   /// Protocol version, published in "$dbgVersion".
   enum { ProtocolVersion = 2 };

   enum State
   {
      NotConnected      = 0,
      PasswordTry       = 1,
      Initialize        = 2,   ///< authenticated, waiting for the first CONTINUE or STEPIN
      Connected         = 3,   ///< running
   };

   /// Makes the one global debugger (`TelDebugger`), adds its output consumer
   /// and sets "$dbgVersion".
   static void create();
   /// Disconnects, closes the port, restores every patched opcode and deletes
   /// the global.  Safe when nothing was created.
   static void destroy();

   /// Reopens the listening port (-1 or 0: closed).  The password is cut at
   /// PasswordLength characters; an empty one closes the port with a warning.
   /// With waitForClient (and an open port) this returns only once a peer has
   /// authenticated and sent CONTINUE or STEPIN.
   void setParameters(S32 port, const char* password, bool waitForClient);

   /// Once per frame: accepts a peer (a second one is closed at once) and
   /// serves the lines the peer sent.  Never waits.
   void process();
   /// Closes the peer and drops every breakpoint.
   void disconnect();

   State getState() const { return mState; }
   /// `dbgIsConnected`: authenticated and running.
   bool isConnected() const { return mState == Connected; }
   bool isListening() const { return mListenSocket != InvalidSocket; }
   U32 getBreakpointCount() const { return U32(mBreakpoints.size()); }

   // ---- Interpreter hooks ------------------------------------------------------

   /// A `Breakpoint` opcode at `line` of `code` was reached.  May pause until
   /// the peer resumes.
   virtual void onBreakInstruction(CodeBlock* code, U32 line);
   /// A call pushed a new frame / is about to pop it (ignored unless running).
   void noteFrameEntered();
   void noteFrameLeft();
   /// A block was loaded: with a peer, makes its breakable runs and places
   /// the breakpoints waiting for its name.
   void resolvePendingBreakpoints(CodeBlock* code);
   /// A block is being destroyed: its breakpoints wait for the next block of
   /// that name.
   void forgetCodeBlock(CodeBlock* code);

   /// The console output consumer ("COUT" lines).
   static void sendConsoleOutput(S32 level, const char* text);

   virtual ~TelnetDebugger();

private:
   TelnetDebugger();

   /// Invariant: a breakpoint with a code block has the Breakpoint opcode
   /// written at its line in that block; (fileName, line) pairs are unique.
   struct DebuggerBreakpoint
   {
      StringTableEntry fileName;
      CodeBlock* code;
      U32 lineNumber;
      S32 passCount;
      S32 curCount;
      std::string testExpression;
      bool clearOnHit;
   };

   void closeListenSocket();
   void acceptPeer(U32 now);
   /// Closes a peer without the password that has had its time; false while
   /// its address must wait before its password is read.
   bool serveUnauthenticatedPeer(U32 now);
   /// Reads and runs complete lines until none is left or the peer is gone.
   void readPeerLines();
   void processLine(const char* line);
   void send(const char* text);
   void sendf(const char* fmt, ...);

   void setBreakPoint(const char* fileName, S32 line, bool clear, S32 passCount, const char* condition);
   /// Moves a breakpoint of a loaded block onto its first breakable line, or
   /// tells the peer it cannot be placed; false when it was not placed.
   bool placeBreakpoint(CodeBlock* code, StringTableEntry fileName, U32& line);
   DebuggerBreakpoint* findBreakpoint(StringTableEntry fileName, U32 line);
   void removeBreakpoint(StringTableEntry fileName, U32 line);
   void removeAllBreakpoints();
   void setStepAll(bool on);
   void setBreakOpcodes(DebuggerBreakpoint& breakpoint);

   void pauseLoop();
   void sendBreak();
   void evaluateExpression(const char* tag, S32 frame, const char* expression);
   void dumpFileList();
   void dumpBreakableList(const char* fileName);
   /// Changes mState: script calls leave the interpreter's plain path
   /// while a peer holds the debugger.
   void setState(State state);

   S32 mAcceptPort = -1;
   NetSocket mListenSocket = InvalidSocket;
   NetSocket mDebugSocket = InvalidSocket;
   TelnetPassword mDebuggerPassword;
   State mState = NotConnected;
   char mLineBuffer[MaxCommandSize];
   U32 mCurPos = 0;
   bool mWaitForClient = false;
   /// Newest first.
   std::vector<DebuggerBreakpoint> mBreakpoints;
   bool mProgramPaused = false;
   bool mBreakOnNextStatement = false;
   S32 mStackPopBreakIndex = -1;

   NetAddress mPeerAddress{};
   U32 mPeerAcceptedAt = 0;   ///< `Platform::systemMilliseconds` readings
   U32 mPeerHeardAt = 0;
   TelnetGuard mGuard{ "Debugger" };
};

/// The one debugger; null before `TelnetDebugger::create`.
extern TelnetDebugger* TelDebugger;

/// True while a peer holds the debugger (logged in or not): script calls
/// then run as nested runs, which the debugger follows frame by frame.  A
/// debugger that only listens (the game makes one at start) watches nothing.
inline bool scriptDebuggerAttached()
{
   return TelDebugger && TelDebugger->getState() != TelnetDebugger::NotConnected;
}
