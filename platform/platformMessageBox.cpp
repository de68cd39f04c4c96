// platformMessageBox.cpp -- message boxes through the window layer's handler, or standard error.
#include "platform/platformMessageBox.h"

#include "platform/platformString.h"
#include "platform/platformWindow.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<Platform::MessageBoxHandler> gMessageBoxHandler{nullptr};

constexpr dsize_t FixedBoxTitleSize = 512;
constexpr dsize_t FixedBoxTextSize = 1024;

// The cut copies live on this stack frame, so the handler may use the two pointers only until it
// returns.
S32 showFixedBox(const char* title, const char* text, S32 buttons, S32 icon)
{
   char shortTitle[FixedBoxTitleSize];
   char shortText[FixedBoxTextSize];
   Platform::strcpyCut(shortTitle, sizeof(shortTitle), title);
   Platform::strcpyCut(shortText, sizeof(shortText), text);
   // The game may have hidden the system cursor; the box needs it.
   Platform::setCursorVisible(true);
   return Platform::showMessageBox(shortTitle, shortText, buttons, icon);
}
} // namespace

namespace Platform
{

void setMessageBoxHandler(MessageBoxHandler handler)
{
   gMessageBoxHandler.store(handler);
}

MessageBoxHandler getMessageBoxHandler()
{
   return gMessageBoxHandler.load();
}

S32 unattendedAnswer(S32 buttons)
{
   switch (buttons)
   {
      case MBOk:           return MROk;
      case MBSaveDontSave: return MRDontSave;
      // Covers the three sets with a Cancel button, and unknown values too: 2 (MBRetryCancel)
      // gives MRCancel, never MRRetry.
      default:             return MRCancel;
   }
}

S32 showMessageBox(const char* title, const char* text, S32 buttons, S32 icon)
{
   // Loaded once, so the pointer tested is the pointer called, even when another thread installs
   // null in between.
   if (MessageBoxHandler handler = gMessageBoxHandler.load())
      return handler(title, text, buttons, icon);
   // Both strings go to %s, so neither may be null on this path.
   std::fprintf(stderr, "%s: %s\n", title, text);
   std::fflush(stderr);
   return unattendedAnswer(buttons);
}

void showInfoBox(const char* title, const char* text)
{
   showFixedBox(title, text, MBOk, MIInformation);
}

bool askOkCancel(const char* title, const char* text)
{
   // Without a handler the answer is MRCancel, so this gives false and the caller does not go
   // ahead.
   return showFixedBox(title, text, MBOkCancel, MIQuestion) == MROk;
}

bool askRetryCancel(const char* title, const char* text)
{
   // False without a handler as well, so a caller looping while this is true stops after one
   // round.
   return showFixedBox(title, text, MBRetryCancel, MIWarning) == MRRetry;
}

} // namespace Platform
