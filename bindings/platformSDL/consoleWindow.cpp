// consoleWindow.cpp -- the terminal as the console window: raw line editing, history, completion, piped lines.
#include "bindings/platformSDL/consoleWindow.h"

#include "console/console.h"
#include "platform/event.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platform/terminalConsole.h"

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace
{
   // The one window, owned here: createGlobal makes it, destroyGlobal deletes it, and null means
   // there is none.
   ConsoleWindow* gConsoleWindow = nullptr;

   /// The terminal settings before raw input, restored when the window is
   /// disabled and at exit (an assertion may end the process at any time).
   struct termios gSavedTerminal;
   // Set at the first switch to raw input and not cleared again, so later switches cannot
   // overwrite the original settings with raw ones.
   bool gTerminalSaved = false;

   void restoreSavedTerminal()
   {
      if (gTerminalSaved)
         tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTerminal);
   }

   // Flushes each time because a prompt or a typed character has no line break and could otherwise
   // sit in the stdio buffer.
   void writeStdout(const char* text, U32 length)
   {
      std::fwrite(text, 1, length, stdout);
      std::fflush(stdout);
   }

   void writeStderr(const char* text, U32 length)
   {
      std::fwrite(text, 1, length, stderr);
      std::fflush(stderr);
   }

   // Receives console output. An enabled window echoes every line; a disabled one passes on only
   // errors and lines printed during an error report.
   void consumer(S32 level, const char* text)
   {
      if (!gConsoleWindow)
         return;
      if (gConsoleWindow->isEnabled())
         gConsoleWindow->echoLogLine(text);
      else if (level == Con::LevelError || Con::isInErrorReport())
         gConsoleWindow->reportError(text);
   }

   // Read afresh for each use, so a script's change shows at the next prompt.
   const char* prompt()
   {
      return Con::getVariable("$Con::Prompt");
   }
}

// ---- Lifetime -------------------------------------------------------------------

ConsoleWindow::ConsoleWindow()
   : mEnabled(false), mInteractive(false), mInputEnded(false), mTerminalRaw(false), mLineLength(0), mHistoryIndex(0),
     mEscape(0), mAfterReturn(false), mEchoLength(0), mWriter(writeStdout), mErrorWriter(writeStderr)
{
   mLine[0] = 0;
   for (char* line : mHistory)
      line[0] = 0;
}

ConsoleWindow::~ConsoleWindow()
{
   restoreTerminal();
}

void ConsoleWindow::createGlobal()
{
   if (gConsoleWindow)
      return;
   gConsoleWindow = new ConsoleWindow;
   Con::addConsumer(consumer);
}

void ConsoleWindow::destroyGlobal()
{
   if (!gConsoleWindow)
      return;
   // The consumer goes first: the global pointer is still set during the delete, so a line logged
   // then would reach a dying window.
   Con::removeConsumer(consumer);
   delete gConsoleWindow;
   gConsoleWindow = nullptr;
}

ConsoleWindow* ConsoleWindow::get()
{
   return gConsoleWindow;
}

bool ConsoleWindow::isOpen()
{
   return gConsoleWindow && gConsoleWindow->mEnabled;
}

void ConsoleWindow::setEnabled(bool enabled)
{
   if (!enabled)
   {
      mEnabled = false;
      restoreTerminal();
      return;
   }
   bool wasEnabled = mEnabled;
   mEnabled = true;
   // Enabling an enabled window must not repeat the title and prompt or choose the way of working
   // again.
   if (wasEnabled)
      return;

   // Both ends must be terminals: with typed input but output sent to a pipe, the window works as
   // piped.
   mInteractive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
   if (!mInteractive)
      return;

   struct termios raw;
   if (tcgetattr(STDIN_FILENO, &raw) == 0)
   {
      if (!gTerminalSaved)
      {
         gSavedTerminal = raw;
         gTerminalSaved = true;
         std::atexit(restoreSavedTerminal);
      }
      // ICANON off delivers bytes before Enter is pressed; ECHO off leaves echoing to the line
      // editor. VMIN and VTIME of 0 make read return at once even with no input.
      raw.c_lflag &= ~(ICANON | ECHO);
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      mTerminalRaw = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
   }

   const char* title = Con::getVariable("$Con::WindowTitle");
   if (title[0])
   {
      // The xterm title sequence; control characters in the title would end it early.
      char text[1100];
      U32 length = 0;
      std::memcpy(text, "\033]0;", 4);
      length = 4;
      // Stopping at 1090 leaves room in the 1100 bytes for the closing BEL.
      for (const char* c = title; *c && length < 1090; c++)
         text[length++] = (U8(*c) < 32 || *c == 127) ? ' ' : *c;
      text[length++] = '\007';
      write(text, length);
   }
   const char* p = prompt();
   write(p, U32(std::strlen(p)));
}

void ConsoleWindow::restoreTerminal()
{
   // Only a window that itself switched to raw input restores, so piped use and repeated calls
   // leave the terminal alone.
   if (mTerminalRaw)
   {
      restoreSavedTerminal();
      mTerminalRaw = false;
   }
}

// ---- Output ---------------------------------------------------------------------

void ConsoleWindow::write(const char* text, U32 length)
{
   if (mWriter && length)
      mWriter(text, length);
}

namespace
{
   /// A console line as the terminal shows it: tabs as '^' (as in the
   /// console log), colour codes dropped, a line break at the end.  The
   /// length written into buffer (at least 4100 bytes).
   U32 terminalLine(const char* line, bool carriageReturn, char* buffer)
   {
      // At most 4096 characters survive here; with the carriage return and line break that makes
      // 4098, within the caller's 4100. The result has no closing NUL, so callers must use the
      // returned length.
      char text[4097];
      std::snprintf(text, sizeof(text), "%s", line);
      Con::stripColorCodes(text);
      U32 out = 0;
      if (carriageReturn)
         buffer[out++] = '\r';
      for (const char* c = text; *c; c++)
         buffer[out++] = *c == '\t' ? '^' : *c;
      buffer[out++] = '\n';
      return out;
   }
}

void ConsoleWindow::reportError(const char* line)
{
   if (mEnabled || !mErrorWriter)
      return;
   char buffer[4100];
   mErrorWriter(buffer, terminalLine(line, false, buffer));
}

void ConsoleWindow::echoLogLine(const char* line)
{
   if (!mEnabled)
      return;
   char buffer[4100];
   // In interactive use the leading carriage return moves the cursor back to column one, so the
   // log line overwrites the prompt.
   write(buffer, terminalLine(line, mInteractive, buffer));
   if (mInteractive)
   {
      const char* p = prompt();
      write(p, U32(std::strlen(p)));
      write(mLine, U32(mLineLength));
   }
}

void ConsoleWindow::appendEcho(const char* text, U32 length)
{
   if (!mInteractive)
      return;
   // Flushes before overflowing: with 8190 bytes held, 3 more would make 8193 of 8192, so the 8190
   // are written first. Text too big for the empty buffer then goes out directly, still in order.
   if (mEchoLength + length > sizeof(mEcho))
   {
      write(mEcho, mEchoLength);
      mEchoLength = 0;
   }
   if (length > sizeof(mEcho))
   {
      write(text, length);
      return;
   }
   std::memcpy(mEcho + mEchoLength, text, length);
   mEchoLength += length;
}

void ConsoleWindow::appendEcho(const char* text)
{
   appendEcho(text, U32(std::strlen(text)));
}

// ---- Input ----------------------------------------------------------------------

void ConsoleWindow::pollInput()
{
   if (!mEnabled || mInputEnded)
      return;
   char bytes[512];
   // At most 16 reads of 512 bytes, 8192 in all, so a fast pipe cannot hold up the frame; the rest
   // waits for the next call.
   for (U32 round = 0; round < 16; round++)
   {
      struct pollfd fd = { STDIN_FILENO, POLLIN, 0 };
      // The zero timeout keeps this from waiting. POLLHUP is accepted too, so that a closed pipe
      // reaches the read below and is noticed as end of input.
      if (poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP)))
         return;
      ssize_t count = read(STDIN_FILENO, bytes, sizeof(bytes));
      // A last piped line without a line break is still submitted.
      if (count <= 0)
      {
         // End of input (or a closed terminal): nothing more will come.
         if (!mInteractive && mLineLength > 0)
            submitLine();
         mInputEnded = true;
         return;
      }
      processInput(bytes, U32(count));
      if (!mEnabled)
         return;
   }
}

void ConsoleWindow::processInput(const char* bytes, U32 count)
{
   mEchoLength = 0;
   for (U32 i = 0; i < count; i++)
      handleKey(bytes[i]);
   write(mEcho, mEchoLength);
   mEchoLength = 0;
}

// Steps back, blanks and steps back again for each typed byte. It relies on mLineLength, so it
// must run before the line changes.
void ConsoleWindow::eraseTyped()
{
   for (S32 i = 0; i < mLineLength; i++)
      appendEcho("\b \b", 3);
}

void ConsoleWindow::replaceLine(const char* text)
{
   eraseTyped();
   std::snprintf(mLine, sizeof(mLine), "%s", text);
   mLineLength = S32(std::strlen(mLine));
   appendEcho(mLine, U32(mLineLength));
}

void ConsoleWindow::submitLine()
{
   appendEcho("\n", 1);
   mLine[mLineLength] = 0;

   ConsoleLineEvent event;
   std::memcpy(event.data, mLine, U32(mLineLength) + 1);
   // Counts only the used part of the event: a 4-character line gives the header size plus 5, with
   // the NUL.
   event.size = U16(ConsoleLineEvent::HeaderSize + mLineLength + 1);
   if (Game)
      Game->queueEvent(&event);

   if (mHistoryIndex > HistorySize - 1)
      mHistoryIndex %= HistorySize;
   std::memcpy(mHistory[mHistoryIndex], mLine, U32(mLineLength) + 1);
   // The history is a ring: after slot 9 comes slot 0, replacing the oldest line.
   mHistoryIndex = (mHistoryIndex + 1) % HistorySize;

   appendEcho(prompt());
   mLineLength = 0;
   mLine[0] = 0;
}

void ConsoleWindow::handleKey(char c)
{
   // The flag is read before it is updated, so only a line feed directly after a carriage return
   // is swallowed.
   bool afterReturn = mAfterReturn;
   mAfterReturn = c == '\r';
   if (c == '\n' && afterReturn)
      return;
   // Arrow keys and shift-tab arrive as ESC '[' letter.
   if (mEscape == 1)
   {
      // Some terminals send arrow keys as ESC 'O' letter. Any other byte after ESC is dropped
      // along with it.
      mEscape = (c == '[' || c == 'O') ? 2 : 0;
      return;
   }
   if (mEscape == 2)
   {
      // Skipping these makes ESC "[1;5A" end at 'A' and act as a plain up arrow.
      if ((c >= '0' && c <= '9') || c == ';')
         return;   // parameters of a longer sequence
      mEscape = 0;
      if (c == 'A')
      {
         // Up steps back through the ring, from 0 to 9. If that slot is empty the index returns to
         // 0 and the typed line stays.
         mHistoryIndex = mHistoryIndex == 0 ? HistorySize - 1 : mHistoryIndex - 1;
         if (mHistory[mHistoryIndex][0])
            replaceLine(mHistory[mHistoryIndex]);
         else
            mHistoryIndex = (mHistoryIndex + 1) % HistorySize;
      }
      else if (c == 'B')
      {
         // Down moves on only from a filled slot; landing on an empty one clears the typed line.
         if (mHistory[mHistoryIndex][0])
            mHistoryIndex = (mHistoryIndex + 1) % HistorySize;
         replaceLine(mHistory[mHistoryIndex]);
      }
      else if (c == 'Z')
      {
         eraseTyped();
         // Completion edits mLine in place and returns its new length, hence the erase before and
         // the full echo after.
         mLineLength = S32(Con::tabComplete(mLine, U32(mLineLength), LineSize, false));
         appendEcho(mLine, U32(mLineLength));
      }
      return;
   }

   switch (c)
   {
      case '\033':
         mEscape = 1;
         break;
      case '\b':
      // Many terminals send 127 for the Backspace key.
      case 127:
         if (mLineLength > 0)
         {
            appendEcho("\b \b", 3);
            mLine[--mLineLength] = 0;
         }
         break;
      case '\t':
         eraseTyped();
         mLineLength = S32(Con::tabComplete(mLine, U32(mLineLength), LineSize, true));
         appendEcho(mLine, U32(mLineLength));
         break;
      case '\r':
      case '\n':
         submitLine();
         break;
      default:
         // The cast keeps bytes from 128 up, which are negative where char is signed, from being
         // dropped as control keys.
         if (U8(c) < 32)
            break;   // other control keys
         // The last byte is kept for the NUL.
         if (mLineLength < LineSize - 1)
         {
            mLine[mLineLength++] = c;
            mLine[mLineLength] = 0;
            appendEcho(&c, 1);
         }
         break;
   }
}

// ---- The platform layer's hooks ----------------------------------------------------

namespace
{
   const TerminalConsole::Hooks kTerminalHooks = {
      &ConsoleWindow::createGlobal,
      &ConsoleWindow::destroyGlobal,
      &ConsoleWindow::isOpen,
      [] {
         // The hook may be called while no window exists, so null is skipped.
         if (ConsoleWindow* window = ConsoleWindow::get())
            window->pollInput();
      },
   };

   // Installs the table during static set-up, so the platform layer can drive the window without
   // naming its class.
   struct InstallTerminalHooks
   {
      InstallTerminalHooks() { TerminalConsole::install(&kTerminalHooks); }
   } gInstallTerminalHooks;
}
