// telnetDebugger.cpp -- the telnet script debugger: peer connection, command parsing, breakpoints, stepping and evaluation.
#include "console/remote/telnetDebugger.h"
#include "console/scriptRuntime.h"

#include "console/language/codeBlock.h"
#include "console/console.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/language/stringStack.h"
#include "core/stringTable.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platformString.h"
#include "platform/platformTime.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

// Lets one remote peer at a time control running scripts through a line-based TCP protocol.
// process accepts the peer and applies its time limits, readPeerLines cuts the received bytes into
// lines, and processLine demands the password before it turns commands into breakpoints, stepping,
// evaluation or lists. Script execution comes in from the other side: the frame and break
// notifications decide from mBreakOnNextStatement, mStackPopBreakIndex and the breakpoint list
// whether to stop, and pauseLoop then reads commands until mProgramPaused is cleared. Breakpoint
// opcodes in the code blocks mirror this state and must change along with it.
TelnetDebugger* TelDebugger = nullptr;

namespace
{
   // Pause between polls while a script is stopped or a peer is awaited, so these loops do not
   // keep a processor core busy.
   constexpr U32 PauseSleepMs = 10;

   bool isBlank(char c)
   {
      return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
   }

   /// Reads the fields of one command line, each field bounded: a word of
   /// more than TokenLength characters, a number out of range or a missing
   /// field fails the whole command.
   class CommandReader
   {
   public:
      explicit CommandReader(const char* line) : mLine(line), mAt(line) {}

      /// Starts over at the line's beginning: true when it opens with the
      /// keyword followed by a blank.
      bool command(const char* word)
      {
         // Rewinding lets processLine try one pattern after another on the same reader, whatever a
         // failed attempt has consumed.
         mAt = mLine;
         size_t length = std::strlen(word);
         // The blank keeps a keyword from matching the start of a longer one: "BRKCLR" does not
         // open "BRKCLRALL 1", where an 'A' follows. The closing line feed counts as a blank, so a
         // bare "CEVAL" passes here and fails in rest.
         if (std::strncmp(mAt, word, length) || !isBlank(mAt[length]))
            return false;
         mAt += length;
         return true;
      }

      bool word(std::string& out)
      {
         skipBlanks();
         const char* start = mAt;
         while (*mAt && !isBlank(*mAt))
            mAt++;
         size_t length = size_t(mAt - start);
         if (!length || length > TelnetDebugger::TokenLength)
            return false;
         out.assign(start, length);
         return true;
      }

      // Reads a decimal number with an optional sign. Both out and mAt change only on success.
      bool number(S32& out)
      {
         skipBlanks();
         const char* at = mAt;
         bool negative = false;
         if (*at == '+' || *at == '-')
            negative = *at++ == '-';
         if (*at < '0' || *at > '9')
            return false;
         S64 value = 0;
         while (*at >= '0' && *at <= '9')
         {
            value = value * 10 + (*at++ - '0');
            // Lets the magnitude reach 2147483648, which is valid only with a minus sign; the
            // check after the sign is applied refuses the positive case. Testing after each digit
            // also keeps value far from overflowing 64 bits.
            if (value > S64(0x7FFFFFFF) + 1)
               return false;
         }
         value = negative ? -value : value;
         if (value > 0x7FFFFFFF)
            return false;
         out = S32(value);
         mAt = at;
         return true;
      }

      /// The rest of the line up to its line feed; must not be empty.
      bool rest(std::string& out)
      {
         skipBlanks();
         const char* start = mAt;
         while (*mAt && *mAt != '\n')
            mAt++;
         if (mAt == start)
            return false;
         out.assign(start, size_t(mAt - start));
         return true;
      }

   private:
      void skipBlanks()
      {
         while (isBlank(*mAt))
            mAt++;
      }

      const char* mLine;
      const char* mAt;
   };

   /// "package::" of the frame namespace's parent, "namespace::", then the
   /// function name.
   std::string frameLabel(const Dictionary* frame)
   {
      // A function fire in namespace Gun, whose parent namespace has the package Mod, gives
      // "Mod::Gun::fire". Empty or missing parts are left out together with their "::".
      std::string label;
      Namespace* ns = frame->scopeNamespace;
      if (ns && ns->mParent && ns->mParent->mPackage && ns->mParent->mPackage[0])
         label += std::string(ns->mParent->mPackage) + "::";
      if (ns && ns->mName && ns->mName[0])
         label += std::string(ns->mName) + "::";
      label += frame->scopeName ? frame->scopeName : "<none>";
      return label;
   }
}

// ---- Life ------------------------------------------------------------------------------------------

void TelnetDebugger::create()
{
   if (TelDebugger)
      return;
   TelnetSettings::registerPrefs();
   TelDebugger = new TelnetDebugger();
   Con::addConsumer(&TelnetDebugger::sendConsoleOutput);
   Con::evaluatef("$dbgVersion = %d;", S32(ProtocolVersion));
}

void TelnetDebugger::destroy()
{
   if (!TelDebugger)
      return;
   Con::removeConsumer(&TelnetDebugger::sendConsoleOutput);
   // The destructor disconnects, which reaches into the interpreter, so the script runtime must
   // still exist here.
   delete TelDebugger;
   TelDebugger = nullptr;
}

TelnetDebugger::TelnetDebugger()
{
   mLineBuffer[0] = 0;
}

TelnetDebugger::~TelnetDebugger()
{
   disconnect();
   closeListenSocket();
}

void TelnetDebugger::closeListenSocket()
{
   if (mListenSocket != InvalidSocket)
      netCloseSocket(mListenSocket);
   mListenSocket = InvalidSocket;
}

// Replaces the listening socket and the password but leaves a connected peer alone. With
// waitForClient and a working socket it blocks until a peer reaches Connected.
void TelnetDebugger::setParameters(S32 port, const char* password, bool waitForClient)
{
   closeListenSocket();
   mAcceptPort = port;
   mDebuggerPassword.set(password);
   // Outlives this call: a peer that logs in later also starts in Initialize and has to send
   // CONTINUE or STEPIN to become Connected.
   mWaitForClient = waitForClient;

   if (port == -1 || port == 0)
      return;
   if (mDebuggerPassword.isEmpty())
   {
      Con::warnf("dbgSetParameters: the password is empty; the script debugger stays closed.");
      return;
   }
   if (port < 0 || port > 65535)
   {
      Con::warnf("dbgSetParameters: %d is not a port number.", port);
      return;
   }
   mListenSocket = netOpenTcpSocket();
   if (mListenSocket == InvalidSocket)
      return;
   if (netBindAddress(mListenSocket, U16(port)) != NoError || netListen(mListenSocket, 4) != NoError)
   {
      // Nobody could ever connect: do not wait for a peer.
      Con::warnf("dbgSetParameters: unable to listen on port %d.", port);
      closeListenSocket();
      return;
   }
   netSetBlocking(mListenSocket, false);
   mGuard.warnIfListeningEverywhere(mListenSocket, port);

   if (waitForClient)
   {
      // The right password alone does not end this wait. It leads to Initialize, where the peer
      // can set breakpoints before the caller goes on, and CONTINUE or STEPIN then makes the state
      // Connected. If the peer drops out earlier, the loop goes on waiting for another.
      while (mState != Connected && mListenSocket != InvalidSocket)
      {
         process();
         Platform::sleepMilliseconds(PauseSleepMs);
      }
   }
}

// ---- The peer ------------------------------------------------------------------------------------------

void TelnetDebugger::process()
{
   U32 now = Platform::systemMilliseconds();
   if (mListenSocket != InvalidSocket)
      acceptPeer(now);
   if (mDebugSocket == InvalidSocket)
      return;
   // Until the password is accepted, the guard and the time limits decide in each frame whether
   // the peer's bytes are read at all.
   if (mState == PasswordTry && !serveUnauthenticatedPeer(now))
      return;
   readPeerLines();
   if (mDebugSocket == InvalidSocket)
      removeAllBreakpoints();
}

void TelnetDebugger::acceptPeer(U32 now)
{
   NetAddress address;
   NetSocket socket = netAccept(mListenSocket, &address);
   if (socket == InvalidSocket)
      return;
   // The second connection is accepted and then closed, so its peer is turned away at once and
   // does not hang in the listen queue.
   if (mDebugSocket != InvalidSocket)
   {
      mGuard.report(address, "refused: a debugger is already connected.");
      netCloseSocket(socket);
      return;
   }
   Con::printf("Debugger connection from %i.%i.%i.%i", address.netNum[0], address.netNum[1], address.netNum[2],
               address.netNum[3]);
   // A second peer is already ruled out above, so the guard is given 0 open connections and a
   // limit of 1.
   if (!mGuard.admit(address, socket, 0, 1, now))
   {
      netCloseSocket(socket);
      return;
   }
   mDebugSocket = socket;
   netSetBlocking(socket, false);
   mCurPos = 0;
   setState(PasswordTry);
   mPeerAddress = address;
   mPeerAcceptedAt = now;
   mPeerHeardAt = now;
}

// True only when the peer's bytes may be read now. A time limit or a refusal falls through to the
// disconnect at the end, while a wait returns false and keeps the connection.
bool TelnetDebugger::serveUnauthenticatedPeer(U32 now)
{
   TelnetSettings settings = TelnetSettings::current();
   TelnetGuard::Verdict verdict = mGuard.check(mPeerAddress, now);
   // Silence is measured from the last bytes received and the login time from the accept, so a
   // peer that sends a byte now and then still meets the login limit.
   if (now - mPeerHeardAt >= settings.debuggerIdleTimeout)
      mGuard.reportTimeout(mPeerAddress, "nothing sent", settings.debuggerIdleTimeout);
   else if (now - mPeerAcceptedAt >= settings.loginTimeout)
      mGuard.reportTimeout(mPeerAddress, "no password", settings.loginTimeout);
   else if (verdict == TelnetGuard::Refuse)
      mGuard.report(mPeerAddress, "closed: too many wrong passwords; try again later.");
   else if (verdict == TelnetGuard::Wait)
   {
      // Nothing is read while the address waits after a wrong password, so
      // silence cannot be told from it: the idle time starts after the wait.
      mPeerHeardAt = now;
      return false;
   }
   else
      return true;
   disconnect();
   return false;
}

// State changes go through here to keep the interpreter's WatchPeer flag on exactly while a peer
// is connected, password stage included.
void TelnetDebugger::setState(State state)
{
   mState = state;
   Script::runtime()->interpreter.setWatching(InterpreterState::WatchPeer, state != NotConnected);
}

// Puts everything the peer has set up back to the idle state. It also works without a peer, as
// when the destructor calls it.
void TelnetDebugger::disconnect()
{
   if (mDebugSocket != InvalidSocket)
      netCloseSocket(mDebugSocket);
   mDebugSocket = InvalidSocket;
   // Stepping has to end before the breakpoints go: removeAllBreakpoints leaves the opcodes alone
   // while mBreakOnNextStatement is set, so the stops on every line would stay in the code.
   if (mBreakOnNextStatement)
      setStepAll(false);
   mStackPopBreakIndex = -1;
   removeAllBreakpoints();
   setState(NotConnected);
   // Releases pauseLoop when the peer is lost while a script is stopped.
   mProgramPaused = false;
   mCurPos = 0;
}

// Alternates between running the lines already buffered and receiving more, until the socket has
// nothing to give or the peer is gone. Progress is kept only in mLineBuffer and mCurPos, which
// lets a nested call carry on from the same place.
void TelnetDebugger::readPeerLines()
{
   while (mDebugSocket != InvalidSocket)
   {
      U32 skip = 0;
      // Drops empty lines and the second half of a CR LF pair, since a line already ends at its
      // CR.
      while (skip < mCurPos && (mLineBuffer[skip] == 0 || mLineBuffer[skip] == '\r' || mLineBuffer[skip] == '\n'))
         skip++;
      if (skip)
      {
         std::memmove(mLineBuffer, mLineBuffer + skip, mCurPos - skip);
         mCurPos -= skip;
      }

      bool ranLine = false;
      for (U32 i = 0; i < mCurPos; i++)
      {
         // A zero byte inside a line would cut it short once processLine reads it as a C string.
         if (mLineBuffer[i] == 0)
            mLineBuffer[i] = '_';
         else if (mLineBuffer[i] == '\r' || mLineBuffer[i] == '\n')
         {
            // The line leaves the buffer before it runs: running it may read
            // more lines (a breakpoint hit during EVAL) or disconnect.
            mLineBuffer[i] = '\n';
            std::string line(mLineBuffer, i + 1);
            // With "CONTINUE\r\n" buffered, mCurPos is 10 and i is 8: the line takes 9 bytes, 1
            // byte moves to the front and mCurPos becomes 1.
            std::memmove(mLineBuffer, mLineBuffer + i + 1, mCurPos - i - 1);
            mCurPos -= i + 1;
            processLine(line.c_str());
            ranLine = true;
            break;
         }
      }
      // Goes back to the socket check, because the line may have disconnected the peer, and
      // empties the buffer of finished lines before receiving again.
      if (ranLine)
         continue;

      // The scan found no line end, so a full buffer holds a command that can never be finished.
      // Leaving here also keeps the receive size below above 0.
      if (mCurPos >= MaxCommandSize)
      {
         disconnect();
         return;
      }
      S32 count = -1;
      NetError error = netReceive(mDebugSocket, reinterpret_cast<U8*>(mLineBuffer + mCurPos),
                                  S32(MaxCommandSize - mCurPos), &count);
      if (error == WouldBlock)
         return;
      if (error != NoError || count <= 0)
      {
         disconnect();
         return;
      }
      mCurPos += U32(count);
      mPeerHeardAt = Platform::systemMilliseconds();
   }
}

// Does nothing without a peer, so callers need not check for one.
void TelnetDebugger::send(const char* text)
{
   if (mDebugSocket != InvalidSocket)
      netSend(mDebugSocket, reinterpret_cast<const U8*>(text), S32(std::strlen(text)));
}

void TelnetDebugger::sendf(const char* fmt, ...)
{
   // Enough for the short BRKCLR and BRKMOV notices. Replies that grow with the stack, a result or
   // the file list are built in a std::string and passed to send directly.
   char buffer[1024];
   va_list args;
   va_start(args, fmt);
   Platform::vsprintf(buffer, sizeof(buffer), fmt, args);
   va_end(args);
   send(buffer);
}

void TelnetDebugger::sendConsoleOutput(S32, const char* text)
{
   if (!TelDebugger || !Con::isMainThread())
      return;
   // A peer that has not given the password yet gets no console text.
   if (TelDebugger->mState != Initialize && TelDebugger->mState != Connected)
      return;
   std::string line = "COUT ";
   line += text;
   line += "\r\n";
   TelDebugger->send(line.c_str());
}

// ---- Commands ------------------------------------------------------------------------------------------

void TelnetDebugger::processLine(const char* line)
{
   // Until the password has matched, a line is compared with it and never looked at as a command.
   if (mState == PasswordTry)
   {
      size_t length = std::strlen(line);
      if (length && line[length - 1] == '\n')
         length--;
      if (mDebuggerPassword.matches(line, length))
      {
         mGuard.noteSuccess(mPeerAddress);
         send("PASS Connected.\r\n");
         setState(mWaitForClient ? Initialize : Connected);
      }
      else
      {
         // One wrong password ends the connection. The next try needs a new one, which
         // serveUnauthenticatedPeer leaves unread until the address's wait is over.
         mGuard.noteFailure(mPeerAddress, Platform::systemMilliseconds());
         send("PASS WrongPassword.\r\n");
         disconnect();
      }
      return;
   }

   // Relies on the line feed that readPeerLines puts at the end of each line. Nothing may follow
   // the command, so "STEPIN 3" ends in the DBGERR reply.
   auto wholeLine = [line](const char* command) {
      size_t length = std::strlen(command);
      return !std::strncmp(line, command, length) && line[length] == '\n' && !line[length + 1];
   };

   std::string word1, word2, text;
   S32 number1 = 0, number2 = 0;

   if (wholeLine("CONTINUE"))
   {
      // Only ends the wait in setParameters; no RUNNING is sent in this case.
      if (mState == Initialize)
      {
         setState(Connected);
         return;
      }
      setStepAll(false);
      mStackPopBreakIndex = -1;
      mProgramPaused = false;
      send("RUNNING\r\n");
   }
   else if (wholeLine("STEPIN"))
   {
      setStepAll(true);
      // Without a recorded depth noteFrameEntered never switches stepping off, so called functions
      // are stepped into.
      mStackPopBreakIndex = -1;
      mProgramPaused = false;
      if (mState == Initialize)
         setState(Connected);
      else
         send("RUNNING\r\n");
   }
   else if (wholeLine("STEPOVER"))
   {
      if (mState != Connected)
         return;
      setStepAll(true);
      // Paused at depth 2, the index becomes 2. A call raises the depth to 3 and noteFrameEntered
      // ends stepping, since 2 < 3. When that frame is left, 2 >= 3 - 1 lets noteFrameLeft start
      // it again.
      mStackPopBreakIndex = S32(Script::runtime()->eval.getStackDepth());
      mProgramPaused = false;
      send("RUNNING\r\n");
   }
   else if (wholeLine("STEPOUT"))
   {
      if (mState != Connected)
         return;
      setStepAll(false);
      S32 depth = S32(Script::runtime()->eval.getStackDepth());
      // At depth 3 the index becomes 2. Calls made from here run through, because leaving depth 4
      // fails 2 >= 3, while leaving this frame passes 2 >= 2 and stepping starts in the caller. At
      // depth 1 there is no caller to stop in, so the script runs on.
      mStackPopBreakIndex = depth > 1 ? depth - 1 : -1;
      mProgramPaused = false;
      send("RUNNING\r\n");
   }
   else if (wholeLine("BRKNEXT"))
   {
      if (mState == Connected && !mProgramPaused)
         setStepAll(true);
   }
   else if (wholeLine("BRKCLRALL"))
      removeAllBreakpoints();
   else if (wholeLine("FILELIST"))
      dumpFileList();
   else
   {
      // A missing or bad field fails its whole condition before the action runs, so a malformed
      // command has no effect beyond the DBGERR reply.
      CommandReader r(line);
      if (r.command("CEVAL") && r.rest(text))
      {
         ConsoleLineEvent event;
         // CEVAL text is queued for the game as a console line, cut to leave room for its zero
         // byte. EVAL, by contrast, runs at once and sends its result back.
         size_t length = std::min(text.size(), size_t(ConsoleLineEvent::MaxData - 1));
         std::memcpy(event.data, text.data(), length);
         event.data[length] = 0;
         event.size = U16(ConsoleLineEvent::HeaderSize + length + 1);
         if (Game)
            Game->queueEvent(&event);
      }
      else if (r.command("BRKVARSET") && r.word(word1) && r.number(number1) && r.rest(text))
         send("addVariableBreakpoint\r\n");
      else if (r.command("BRKVARCLR") && r.word(word1))
         send("removeVariableBreakpoint\r\n");
      else if (r.command("BRKSET") && r.word(word1) && r.number(number1) && r.word(word2) && r.number(number2) &&
               r.rest(text))
         setBreakPoint(word1.c_str(), number1, Platform::atob(word2.c_str()), number2, text.c_str());
      else if (r.command("BRKCLR") && r.word(word1) && r.number(number1))
         removeBreakpoint(StringTable::insert(word1.c_str()), number1 > 0 ? U32(number1) : 0);
      else if (r.command("EVAL") && r.word(word1) && r.number(number1) && r.rest(text))
         evaluateExpression(word1.c_str(), number1, text.c_str());
      else if (r.command("BREAKLIST") && r.word(word1))
         dumpBreakableList(word1.c_str());
      else
      {
         std::string reply = "DBGERR Invalid command(";
         reply += line;
         reply += ")!\r\n";
         send(reply.c_str());
      }
   }
}

// ---- Breakpoints ------------------------------------------------------------------------------------------

TelnetDebugger::DebuggerBreakpoint* TelnetDebugger::findBreakpoint(StringTableEntry fileName, U32 line)
{
   // File names are compared as pointers, so the caller must pass a string table entry.
   for (DebuggerBreakpoint& breakpoint : mBreakpoints)
      if (breakpoint.fileName == fileName && breakpoint.lineNumber == line)
         return &breakpoint;
   return nullptr;
}

// Puts the opcode on the line the code block offers for `line` and writes that line back through
// the reference. Asked for 10 when 12 is offered, it sends BRKMOV with 10 and 12 and sets line to
// 12. On false the peer has been sent BRKCLR and the breakpoint must not be kept.
bool TelnetDebugger::placeBreakpoint(CodeBlock* code, StringTableEntry fileName, U32& line)
{
   U32 breakable = code->firstBreakableLine(line);
   if (breakable < 1)
   {
      sendf("BRKCLR %s %d\r\n", fileName, S32(line));
      return false;
   }
   if (breakable != line)
   {
      // Two entries on one line would share a single opcode, and findBreakpoint would only reach
      // the first of them.
      if (findBreakpoint(fileName, breakable))
      {
         sendf("BRKCLR %s %d\r\n", fileName, S32(line));
         return false;
      }
      sendf("BRKMOV %s %d %d\r\n", fileName, S32(line), S32(breakable));
   }
   code->setBreakpointAtLine(breakable);
   line = breakable;
   return true;
}

void TelnetDebugger::setBreakPoint(const char* file, S32 line, bool clear, S32 passCount, const char* condition)
{
   StringTableEntry fileName = StringTable::insert(file);
   U32 lineNumber = line > 0 ? U32(line) : 0;
   // Setting a breakpoint again changes it in place and restarts its count; nothing is sent to the
   // peer.
   if (DebuggerBreakpoint* existing = findBreakpoint(fileName, lineNumber))
   {
      existing->testExpression = condition;
      existing->passCount = passCount;
      existing->clearOnHit = clear;
      existing->curCount = 0;
      return;
   }
   CodeBlock* code = CodeBlock::find(fileName);
   // lineNumber may come back moved, and the moved line is the one stored. If the file is not
   // loaded, the breakpoint is kept as requested with a null code, and resolvePendingBreakpoints
   // places it later.
   if (code && !placeBreakpoint(code, fileName, lineNumber))
      return;
   mBreakpoints.insert(mBreakpoints.begin(),
                       DebuggerBreakpoint{ fileName, code, lineNumber, passCount, 0, condition, clear });
}

void TelnetDebugger::setBreakOpcodes(DebuggerBreakpoint& breakpoint)
{
   if (breakpoint.code)
      breakpoint.code->setBreakpointAtLine(breakpoint.lineNumber);
}

void TelnetDebugger::removeBreakpoint(StringTableEntry fileName, U32 line)
{
   for (auto it = mBreakpoints.begin(); it != mBreakpoints.end(); ++it)
   {
      if (it->fileName != fileName || it->lineNumber != line)
         continue;
      // While stepping every line keeps its Breakpoint opcode.
      if (it->code && !mBreakOnNextStatement)
         it->code->clearBreakpointAtLine(line);
      mBreakpoints.erase(it);
      return;
   }
}

void TelnetDebugger::removeAllBreakpoints()
{
   // While stepping, every line needs its opcode, so only the list is emptied here;
   // setStepAll(false) clears the opcodes later.
   if (!mBreakOnNextStatement)
      for (DebuggerBreakpoint& breakpoint : mBreakpoints)
         if (breakpoint.code)
            breakpoint.code->clearBreakpointAtLine(breakpoint.lineNumber);
   mBreakpoints.clear();
}

// Switches between a stop on every line and stops at the listed breakpoints only, across all
// loaded code blocks.
void TelnetDebugger::setStepAll(bool on)
{
   mBreakOnNextStatement = on;
   if (on)
   {
      for (CodeBlock* walk = CodeBlock::getCodeBlockList(); walk; walk = walk->nextBlock)
         walk->setAllBreakpoints();
      return;
   }
   // Clearing also wipes the opcodes of the breakpoints themselves, so they are put back from the
   // list afterwards. The other order would lose them.
   for (CodeBlock* walk = CodeBlock::getCodeBlockList(); walk; walk = walk->nextBlock)
      walk->clearAllBreakpoints();
   for (DebuggerBreakpoint& breakpoint : mBreakpoints)
      setBreakOpcodes(breakpoint);
}

// Binds the breakpoints of this file to the given block, both those still without code and those
// bound to another block of the same name.
void TelnetDebugger::resolvePendingBreakpoints(CodeBlock* code)
{
   if (mState == NotConnected || !code->name)
      return;
   // Made now, while the code is as loaded, for the peer's lists.
   code->buildBreakableRuns();
   for (size_t i = 0; i < mBreakpoints.size();)
   {
      DebuggerBreakpoint& breakpoint = mBreakpoints[i];
      if (Platform::stricmp(breakpoint.fileName, code->name))
      {
         i++;
         continue;
      }
      breakpoint.code = code;
      U32 line = breakpoint.lineNumber;
      // On failure the peer already knows, so the entry is erased. The next one slides into index
      // i, which is therefore not advanced.
      if (!placeBreakpoint(code, breakpoint.fileName, line))
      {
         mBreakpoints.erase(mBreakpoints.begin() + i);
         continue;
      }
      mBreakpoints[i].lineNumber = line;
      i++;
   }
   // Placing marks only breakpoint lines; during stepping this block needs a stop on every line,
   // like the others.
   if (mBreakOnNextStatement)
      code->setAllBreakpoints();
}

// Has to run before a block is destroyed, since stepping and removal go through the stored
// pointer. The breakpoint stays in the list and is bound again when a block of that name is
// resolved.
void TelnetDebugger::forgetCodeBlock(CodeBlock* code)
{
   for (DebuggerBreakpoint& breakpoint : mBreakpoints)
      if (breakpoint.code == code)
         breakpoint.code = nullptr;
}

// ---- Running and pausing ------------------------------------------------------------------------------------------

void TelnetDebugger::noteFrameEntered()
{
   if (mState != Connected)
      return;
   S32 depth = S32(Script::runtime()->eval.getStackDepth());
   // The new frame must already count in the depth: after STEPOVER at depth 2, a called function
   // has to show up as 3 for its lines to run without stops.
   if (mBreakOnNextStatement && mStackPopBreakIndex >= 0 && mStackPopBreakIndex < depth)
      setStepAll(false);
}

void TelnetDebugger::noteFrameLeft()
{
   if (mState != Connected)
      return;
   S32 depth = S32(Script::runtime()->eval.getStackDepth());
   // The frame being left must still be on the stack, so depth - 1 is the depth execution returns
   // to. An index of -1 means that no step is waiting for a return.
   if (mStackPopBreakIndex >= 0 && mStackPopBreakIndex >= depth - 1)
      setStepAll(true);
}

void TelnetDebugger::onBreakInstruction(CodeBlock* code, U32 line)
{
   // Code run by EVAL or by a condition while the script is stopped passes over breakpoints and
   // does not pause a second time.
   if (mProgramPaused)
      return;
   if (mBreakOnNextStatement)
   {
      // A step stops on any line, whatever conditions or pass counts say. Stepping is switched off
      // before the pause, and the command that resumes the script chooses the mode anew.
      setStepAll(false);
      pauseLoop();
      return;
   }

   DebuggerBreakpoint* breakpoint = findBreakpoint(code->name, line);
   if (!breakpoint)
      return;

   // Paused while the condition runs: breakpoints it reaches do not nest.
   mProgramPaused = true;
   // A copy, because evaluating the condition may change mBreakpoints and move or free this entry.
   std::string condition = breakpoint->testExpression;
   // A condition that does not compile must not reuse the previous result.
   Con::setVariable("$Debug::result", "");
   Con::evaluatef("$Debug::result = %s;", condition.c_str());
   bool hit = Con::getBoolVariable("$Debug::result", false);
   mProgramPaused = false;
   if (!hit)
      return;

   // The condition may have changed the list.
   breakpoint = findBreakpoint(code->name, line);
   if (!breakpoint)
      return;
   // Only hits with a true condition count. With passCount 3 the first two run on, and the third
   // pauses and sets the count back to 0; with 0 or 1 each hit pauses.
   breakpoint->curCount++;
   if (breakpoint->curCount < breakpoint->passCount)
      return;
   breakpoint->curCount = 0;
   // The removal erases the entry, so breakpoint must not be used after this.
   if (breakpoint->clearOnHit)
      removeBreakpoint(breakpoint->fileName, breakpoint->lineNumber);
   pauseLoop();
}

// Holds the calling script until a command clears mProgramPaused or the peer is lost. Only the
// current peer is served meanwhile; no new connection is accepted from this loop.
void TelnetDebugger::pauseLoop()
{
   sendBreak();
   mProgramPaused = true;
   while (mProgramPaused)
   {
      readPeerLines();
      if (mDebugSocket == InvalidSocket)
      {
         // The peer is gone (disconnect dropped the breakpoints and the
         // stepping): run on as after CONTINUE.
         mProgramPaused = false;
         return;
      }
      // Checked again so that a resume command takes effect without one more sleep.
      if (mProgramPaused)
         Platform::sleepMilliseconds(PauseSleepMs);
   }
}

void TelnetDebugger::sendBreak()
{
   std::string text = "BREAK";
   const Vector<Dictionary*>& stack = Script::runtime()->eval.stack;
   for (S32 i = S32(stack.size()) - 1; i >= 0; i--)
   {
      const Dictionary* frame = stack[i];
      U32 line = 0, instruction = 0;
      if (frame->code)
         frame->code->lineOfPosition(frame->ip, line, instruction);
      const char* file = frame->code && frame->code->name ? frame->code->name : "<none>";
      char buffer[64];
      Platform::sprintf(buffer, sizeof(buffer), " %d ", S32(line));
      text += " ";
      text += file;
      text += buffer;
      text += frameLabel(frame);
   }
   text += "\r\n";
   send(text.c_str());
}

void TelnetDebugger::evaluateExpression(const char* tag, S32 frame, const char* expression)
{
   S32 depth = S32(Script::runtime()->eval.getStackDepth());
   if (frame > depth)
      frame = depth - 1;
   if (frame < 0)
      frame = 0;

   // The return makes the value of the expression the result of the compiled block.
   std::string script = "return ";
   script += expression;
   script += ";";
   StringStack::EntryMark mark = Script::runtime()->strings.protectForEntry();
   CodeBlock* block = new CodeBlock();
   const char* result = block->compileAndRun(script.c_str(), nullptr, false, frame);
   // Copied into a std::string before the string stack goes back to its mark, so the reply does
   // not depend on what the restore releases. A null or empty result is sent as two quotes, which
   // keeps the last field present.
   std::string value = result && result[0] ? result : "\"\"";
   Script::runtime()->strings.restoreEntry(mark);

   std::string reply = "EVALOUT ";
   reply += tag;
   reply += " ";
   reply += value;
   reply += "\r\n";
   send(reply.c_str());
}

void TelnetDebugger::dumpFileList()
{
   std::string reply = "FILELISTOUT ";
   bool first = true;
   for (CodeBlock* walk = CodeBlock::getCodeBlockList(); walk; walk = walk->nextBlock)
   {
      if (!walk->name)
         continue;
      if (!first)
         reply += " ";
      reply += walk->name;
      // Cleared only once a name is written, so skipped unnamed blocks leave no stray spaces.
      first = false;
   }
   reply += "\r\n";
   send(reply.c_str());
}

void TelnetDebugger::dumpBreakableList(const char* file)
{
   CodeBlock* code = CodeBlock::find(StringTable::insert(file));
   if (!code)
   {
      send("DBGERR No such file!\r\n");
      return;
   }
   code->buildBreakableRuns();
   // The runs are stored as a flat list, two numbers each: 6 entries are sent as the count 3
   // followed by the 6 numbers.
   U32 pairs = U32(code->breakableRuns.size() / 2);
   std::string reply = std::string("BREAKLISTOUT ") + file;
   char buffer[64];
   Platform::sprintf(buffer, sizeof(buffer), " %d", S32(pairs));
   reply += buffer;
   for (U32 i = 0; i < pairs; i++)
   {
      Platform::sprintf(buffer, sizeof(buffer), " %d %d", code->breakableRuns[i * 2], code->breakableRuns[i * 2 + 1]);
      reply += buffer;
   }
   reply += "\r\n";
   send(reply.c_str());
}
