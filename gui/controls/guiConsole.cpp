// guiConsole.cpp -- the console log view: following the log, measuring new entries and drawing them by level.
#include "gui/controls/guiConsole.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <algorithm>

// Shows the log as rows that follow its length. Each frame beforeRender compares the rows its
// height covers with the log's count, measures the added entries and resizes; onRenderCell then
// draws single entries. The log is locked anew for each access, so an index must be checked again
// under the lock. The font is held from wake to sleep, and without it nothing is measured or
// drawn.
IMPLEMENT_CONOBJECT(GuiConsole);

namespace
{
   /// Holds the log for one scope.
   class LogLock
   {
   public:
      LogLock() { Con::lockLog(entries, count); }
      ~LogLock() { Con::unlockLog(); }
      LogLock(const LogLock&) = delete;
      LogLock& operator=(const LogLock&) = delete;
      const Con::LogEntry* entries = nullptr;
      U32 count = 0;
   };

   U32 logCount()
   {
      LogLock log;
      return log.count;
   }
}

GuiConsole::GuiConsole()
{
   mBounds.extent.set(64, 64);
   mCellSize.set(1, 1);
   mSize.set(1, 0);
}

GuiConsole::~GuiConsole()
{
   mConsoleFont.clear();
}

bool GuiConsole::onWake()
{
   if (!Parent::onWake())
      return false;
   mConsoleFont = mProfile->mFont;
   return true;
}

void GuiConsole::onSleep()
{
   Parent::onSleep();
   mConsoleFont.clear();
}

S32 GuiConsole::getMaxWidth(S32 start, S32 end)
{
   LogLock log;
   GFont* font = mConsoleFont;
   // The caller's count was taken under an earlier lock, so the range is tested against the log as
   // it is now.
   if (start < 0 || end < start || U32(end) >= log.count || !font)
      return 0;
   S32 widest = 0;
   for (S32 i = start; i <= end; i++)
      widest = std::max(widest, S32(font->measureText(reinterpret_cast<const UTF8*>(log.entries[i].text))));
   // Text is drawn 3 pixels in, which leaves 3 on the right.
   return widest + 6;
}

void GuiConsole::beforeRender()
{
   if (mCellSize.y <= 0)
      return;
   // The height serves as the record of rows already handled: 140 high with cells of 14 means 10,
   // so a log of 12 has entries 10 and 11 measured.
   const S32 shown = getExtent().y / mCellSize.y;
   const S32 count = S32(logCount());
   if (shown == count)
      return;
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   // Must be asked before the resize, since added rows move the bottom away.
   const bool atBottom = scroll && scroll->isScrolledToBottom();
   const S32 width = getMaxWidth(shown, count - 1);
   if (mCellSize.x < width)
   {
      mCellSize.x = width;
      if (GFont* font = mConsoleFont)
         mCellSize.y = std::max(font->getHeight(), 1);
   }
   mSize.set(1, count);
   resize(getPosition(), Point2I(mCellSize.x, count * mCellSize.y));
   if (atBottom && count > 0)
      scrollCellVisible(Point2I(0, count - 1));
}

void GuiConsole::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   GuiControlProfile* profile = getProfile();
   GFont* font = mConsoleFont;
   if (!profile || !font)
      return;
   LogLock log;
   if (cell.y < 0 || U32(cell.y) >= log.count)
      return;
   const Con::LogEntry& entry = log.entries[cell.y];
   // Keeps the index within the three level colours; a level of 7 is drawn as 2.
   const S32 level = std::clamp(entry.level, 0, 2);
   dglSetBitmapModulation(profile->mFontColors[level].toColorF());
   dglDrawText(font, Point2I(offset.x + 3, offset.y), reinterpret_cast<const UTF8*>(entry.text), profile->mFontColors, 9);
}
