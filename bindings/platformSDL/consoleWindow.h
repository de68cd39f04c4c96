// consoleWindow.h -- the terminal as the console window: echoes console output, runs typed script lines.
#pragma once

#include "platform/types.h"

/// The process's terminal serves as the console window.  Created disabled at
/// platform start-up; script `enableWinConsole(true)` switches it on.
///
/// While disabled, error lines still go to standard error, so a failing
/// script is never silent.  While enabled, every console line is written to
/// standard output (tabs as "^", colour codes removed), and the lines read
/// from standard input become `ConsoleLineEvent`s that the frame evaluates.
/// Two ways of working, chosen when it is enabled:
///   - interactive (standard input and output are terminals): the terminal is
///     switched to raw input (signals stay on) and the window edits the line
///     itself: a prompt (`$Con::Prompt`), backspace, a history of 10 lines on
///     the up and down arrows, tab completion (shift-tab backwards); a log
///     line printed while a line is being typed replaces the prompt line, and
///     prompt and partial line are drawn again below it;
///   - piped: lines are read as they come and echoed nowhere, output lines are
///     written plainly (no prompt, no carriage returns), so a script run
///     through a pipe gives exactly its console output.
/// A line holds at most 511 characters; further characters are ignored.
/// Main thread only.
class ConsoleWindow
{
public:
   enum
   {
      LineSize = 512,
      HistorySize = 10,
   };

   /// Makes the one window (disabled) and adds its echo to the console's
   /// output consumers; nothing when it exists.
   static void createGlobal();
   /// Restores the terminal, removes the consumer, deletes the window.
   static void destroyGlobal();
   /// The window, or null outside createGlobal..destroyGlobal.
   static ConsoleWindow* get();
   /// The window exists and is enabled.
   static bool isOpen();

   /// Enabling picks the way of working (see above), sets the terminal
   /// title to `$Con::WindowTitle` when not empty and prints the prompt when
   /// interactive.  Disabling restores the terminal.
   void setEnabled(bool enabled);
   bool isEnabled() const { return mEnabled; }
   bool isInteractive() const { return mInteractive; }

   /// The output consumer (see the class comment); nothing while disabled.
   void echoLogLine(const char* line);
   /// While the window is disabled, error lines still reach the terminal:
   /// written to standard error in the same form.  Nothing while enabled
   /// (the line is echoed then).
   void reportError(const char* line);

   /// Once per frame: reads what standard input has without waiting and hands
   /// it to `processInput`.  Nothing while disabled or after end of input.
   void pollInput();

   /// The line editor: handles typed bytes (escape sequences may be split
   /// across calls), queues each entered line and collects the echoes of
   /// the call, written once at its end.
   void processInput(const char* bytes, U32 count);

   /// The line being typed, its history entry at `index` (0..9).
   const char* typedLine() const { return mLine; }
   const char* historyLine(U32 index) const { return mHistory[index % HistorySize]; }

   /// Where the window writes; standard output unless a test redirects it.
   typedef void (*Writer)(const char* text, U32 length);
   void setWriter(Writer writer) { mWriter = writer; }
   /// Where disabled-window errors go; standard error unless a test redirects it.
   void setErrorWriter(Writer writer) { mErrorWriter = writer; }
   /// Switches the way of working without touching the terminal (tests).
   void setInteractive(bool interactive) { mInteractive = interactive; }

private:
   ConsoleWindow();
   ~ConsoleWindow();

   void write(const char* text, U32 length);
   void submitLine();
   void replaceLine(const char* text);
   void eraseTyped();
   void appendEcho(const char* text, U32 length);
   void appendEcho(const char* text);
   void handleKey(char c);
   void restoreTerminal();

   bool mEnabled;
   bool mInteractive;
   bool mInputEnded;
   bool mTerminalRaw;

   char mLine[LineSize];
   S32 mLineLength;
   char mHistory[HistorySize][LineSize];
   S32 mHistoryIndex;

   /// Escape sequence state: 0 none, 1 after ESC, 2 after ESC '['.
   S32 mEscape;
   /// The last byte was a carriage return (a CR LF pair ends one line).
   bool mAfterReturn;

   /// The echoes of one processInput call.
   char mEcho[8192];
   U32 mEchoLength;

   Writer mWriter;
   Writer mErrorWriter;
};
