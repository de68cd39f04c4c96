// dbgFileView.cpp -- the debugger source view: loading a file, breakpoint clicks, selection, search, cursor watch and drawing.
#include "gui/editor/dbgFileView.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <strings.h>

// Shows a source file as a grid of one column with one row per line, and turns clicks and cursor
// position into script calls. openFile fills mLines, after which computeCellSize sizes the grid
// from the widest line. Mouse, search and watch code all work in character indices of the selected
// row or the row under the cursor; charAt turns pixels into an index and textWidth turns an index
// back into pixels for drawing. beforeRender refreshes the watch on each pass, and a double click
// in onMouseDown reuses that result.
IMPLEMENT_CONOBJECT(DbgFileView);

DbgFileView::DbgFileView()
{
   mSize.set(1, 0);
}

void DbgFileView::initPersistFields()
{
   Parent::initPersistFields();
}

bool DbgFileView::onWake()
{
   if (!Parent::onWake())
      return false;
   // With the old watch forgotten, beforeRender sees the name under the cursor as new and sends it
   // again.
   mWatchText.clear();
   mDragging = false;
   computeCellSize();
   setSize(Point2I(1, S32(mLines.size())));
   return true;
}

// The count is clamped to the text's length, so a highlight end one past the last character
// measures the whole line.
S32 DbgFileView::textWidth(const std::string& text, size_t count)
{
   GFont* font = mFont;
   if (!font)
      return 0;
   return S32(font->measureTextNUTF8(reinterpret_cast<const UTF8*>(text.c_str()), U32(std::min(count, text.size()))));
}

// The single column is as wide as the widest line plus the margin: a longest text of 200 pixels
// gives a cell 244 wide. Without a font nothing changes, not even the row count.
void DbgFileView::computeCellSize()
{
   GFont* font = mFont;
   if (!font)
      return;
   S32 width = 1;
   for (const FileLine& line : mLines)
      width = std::max(width, textWidth(line.text, line.text.size()) + FileTextOffset);
   mCellSize.set(width, font->getHeight() + 2);
   setSize(Point2I(1, S32(mLines.size())));
}

// ---- The file ----------------------------------------------------------------------------------

bool DbgFileView::openFile(const char* fileName)
{
   if (!fileName || !*fileName)
      return false;
   // Names are interned in the string table, so here and in onRenderCell comparing pointers is
   // enough to compare files.
   StringTableEntry name = StringTable::insert(fileName);
   if (name == mFileName)
      return true;
   ResourceManager* manager = ResourceManager::get();
   // A size of zero skips the open, so an empty file fails just as a missing one does.
   const U32 size = manager ? manager->getSize(fileName) : 0;
   std::string text;
   Stream* stream = size ? manager->openStreamByName(fileName) : nullptr;
   const bool read = stream && readWholeStream(*stream, "DbgFileView", fileName, text);
   if (stream)
      manager->closeStream(stream);
   if (!read)
   {
      Con::printf("DbgFileView: unable to open file %s.", fileName);
      return false;
   }
   // The old lines are dropped only now, after the whole text was read, which is what keeps them
   // on a failed open.
   mFileName = name;
   mLines.clear();
   setSize(Point2I(1, 0));
   size_t start = 0;
   // A final newline adds no extra row: "a\nb" and "a\nb\n" both give two lines, because start
   // then equals or passes the size.
   while (start < text.size())
   {
      size_t end = text.find('\n', start);
      const bool last = end == std::string::npos;
      if (last)
         end = text.size();
      FileLine line;
      for (size_t i = start; i < end; ++i)
      {
         if (text[i] == '\t')
            line.text += "   ";
         else if (text[i] != '\r')
            line.text += text[i];
      }
      mLines.push_back(std::move(line));
      start = end + 1;
   }
   computeCellSize();
   // Needed besides the call in computeCellSize, which returns before setting the row count when
   // there is no font.
   setSize(Point2I(1, S32(mLines.size())));
   return true;
}

// With selected set, the line becomes the stop position in the open file, and a negative line
// removes the arrow without scrolling. Otherwise the view only scrolls and the stop position
// stays.
void DbgFileView::setCurrentLine(S32 line, bool selected)
{
   if (selected)
   {
      mHighlightStart = mHighlightEnd = -1;
      mStopFileName = mFileName;
      mStopLine = line;
      if (line < 0)
         return;
   }
   scrollToLine(line);
}

// Before the first stop the file part is empty and the line is -1.
std::string DbgFileView::getCurrentLine() const
{
   return std::string(mStopFileName ? mStopFileName : "") + "\t" + std::to_string(mStopLine);
}

void DbgFileView::clearBreakPositions()
{
   for (FileLine& line : mLines)
      line.breakable = line.hasBreak = false;
}

void DbgFileView::setBreakPosition(S32 line)
{
   if (line >= 1 && line <= S32(mLines.size()))
      mLines[size_t(line - 1)].breakable = true;
}

// Does not look at breakable; a line with a break is drawn with "#" even if it was never marked as
// a break position.
void DbgFileView::setBreak(S32 line, bool on)
{
   if (line >= 1 && line <= S32(mLines.size()))
      mLines[size_t(line - 1)].hasBreak = on;
}

void DbgFileView::scrollToLine(S32 line)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // In 64 bits: a script may name any line, far past the file's ends.
   const S64 h = mCellSize.y;
   const S64 y = (S64(line) - 1) * h;
   const S64 top = getPosition().y;
   // The view's own position is zero or negative when scrolled, so top + y is where the line sits
   // in the parent. A line that already fits there causes no scrolling.
   if (top + y < 0 || top + y >= parent->getExtent().y - h)
   {
      const S64 newTop = std::min<S64>(0, std::max<S64>(parent->getExtent().y - getExtent().y, 4 * h - y));
      resize(Point2I(getPosition().x, S32(newTop)), getExtent());
   }
   // Rows count from 0. The clamp matters for the lowest S32 value, where line - 1 would no longer
   // fit.
   setSelectedCell(Point2I(0, S32(std::max<S64>(S64(line) - 1, std::numeric_limits<S32>::min()))));
}

bool DbgFileView::findString(const char* text)
{
   if (!text || !*text)
      return false;
   // A different text restarts at the top; the same text in other letter case carries on from the
   // last match.
   if (mFindLine == -1 || strcasecmp(text, mFindText.c_str()) != 0)
      mFindLine = -1;
   mFindText = std::string(text).substr(0, 255);
   const size_t n = mFindText.size();
   const S32 first = mFindLine == -1 ? 0 : mFindLine;
   for (S32 row = first; row < S32(mLines.size()); ++row)
   {
      const std::string& line = mLines[size_t(row)].text;
      // Resumes one character after the last match's start, not after its end, so overlapping
      // matches are found: "aa" in "aaa" matches at 0 and then at 1.
      size_t pos = row == mFindLine && mHighlightStart != -1 ? size_t(mHighlightStart + 1) : 0;
      // Adding n on the left avoids an unsigned wrap when the line is shorter than the search
      // text.
      for (; pos + n <= line.size(); ++pos)
         if (strncasecmp(line.c_str() + pos, mFindText.c_str(), n) == 0)
         {
            mFindLine = row;
            scrollToLine(row + 1);
            mHighlightStart = S32(pos);
            mHighlightEnd = S32(pos + n);
            return true;
         }
   }
   mHighlightStart = mHighlightEnd = mFindLine = -1;
   selectCell(Point2I(-1, -1));
   return false;
}

// Measures ever longer prefixes. With characters 8 pixels wide, x = 20 gives index 2, since 24 is
// the first width beyond it. A negative x gives 0, so a click between the break margin and the
// text counts as the first character.
S32 DbgFileView::charAt(const std::string& text, S32 x)
{
   if (text.empty())
      return -1;
   const size_t limit = std::min<size_t>(text.size(), 511);
   for (size_t i = 0; i < limit; ++i)
      if (textWidth(text, i + 1) > x)
         return S32(i);
   return -1;
}

// ---- Mouse -------------------------------------------------------------------------------------

void DbgFileView::onMouseDown(const GuiEvent& event)
{
   if (!isActive())
   {
      Parent::onMouseDown(event);
      return;
   }
   const Point2I p = globalToLocal(event.mousePoint);
   // Negative coordinates are tested first because integer division rounds toward zero and would
   // turn -5 / 16 into row 0.
   const S32 row = p.y < 0 || mCellSize.y <= 0 ? -1 : p.y / mCellSize.y;
   const S32 column = p.x < 0 || mCellSize.x <= 0 ? -1 : p.x / mCellSize.x;
   if (row < 0 || row >= S32(mLines.size()) || column != 0)
   {
      Parent::onMouseDown(event);
      return;
   }
   // A margin click leaves the selection alone and does not change the mark here. It only asks the
   // script, with a 1-based line number, and the mark changes through setBreak.
   if (p.x <= BreakMargin)
   {
      const FileLine& line = mLines[size_t(row)];
      if (line.breakable)
      {
         char number[16];
         std::snprintf(number, sizeof(number), "%d", row + 1);
         Con::executefOnObject(this, 2, line.hasBreak ? "onRemoveBreakPoint" : "onSetBreakPoint", number);
      }
      return;
   }
   SimObjectPin pin(this);
   // Read before the parent's handler runs, as that can move the selection; a double click sets a
   // watch only if the row stayed the same.
   const S32 previous = mSelectedCell.y;
   Parent::onMouseDown(event);
   mHighlightStart = mHighlightEnd = -1;
   if (previous == mSelectedCell.y && event.mouseClickCount > 1 && !mWatchText.empty())
   {
      // A copy keeps the argument's pointer valid if mWatchText changes during the script call.
      const std::string watch = mWatchText;
      mHighlightStart = mWatchStart;
      mHighlightEnd = mWatchEnd;
      Con::executefOnObject(this, 2, "onSetWatch", watch.c_str());
      return;
   }
   if (mSelectedCell.y < 0 || mSelectedCell.y >= S32(mLines.size()))
      return;
   const S32 i = charAt(mLines[size_t(mSelectedCell.y)].text, p.x - FileTextOffset);
   if (i >= 0)
   {
      lockMouse();
      setFirstResponder();
      mDragging = true;
      mDragStart = i;
   }
}

void DbgFileView::onMouseDragged(const GuiEvent& event)
{
   if (!mDragging || mSelectedCell.y < 0 || mSelectedCell.y >= S32(mLines.size()))
      return;
   const std::string& text = mLines[size_t(mSelectedCell.y)].text;
   const S32 i = charAt(text, globalToLocal(event.mousePoint).x - FileTextOffset);
   if (i < 0)
   {
      // Dragging past the text's end highlights through size + 1, the largest end onRenderCell
      // accepts.
      mHighlightStart = mDragStart;
      mHighlightEnd = S32(text.size()) + 1;
   }
   else if (i < mDragStart)
   {
      // Both end characters are included: a drag from 5 back to 2 gives 2 to 6, with the end
      // exclusive.
      mHighlightStart = i;
      mHighlightEnd = mDragStart + 1;
   }
   else
   {
      mHighlightStart = mDragStart;
      mHighlightEnd = i + 1;
   }
}

void DbgFileView::onMouseUp(const GuiEvent& event)
{
   unlockMouse();
   mDragging = false;
}

// ---- Cursor watch ------------------------------------------------------------------------------

void DbgFileView::findWatch(const Point2I& p)
{
   const S32 row = p.y < 0 || mCellSize.y <= 0 ? -1 : p.y / mCellSize.y;
   if (row < 0 || row >= S32(mLines.size()) || p.x < 0 || p.x >= mCellSize.x)
      return;
   const std::string& text = mLines[size_t(row)].text;
   const S32 i = charAt(text, p.x - FileTextOffset);
   // The U8 cast keeps characters above 127 from reaching isalnum as negative values, which it
   // does not allow.
   auto nameChar = [](char c) { return std::isalnum(U8(c)) || c == '_' || c == ':'; };
   mWatchText.clear();
   if (i < 0)
      return;
   // Walks left from the character under the cursor to a '%' or '$', then right to the name's end.
   // In "x = %foo + 1", index 7 leads back to 4 and the watch is "%foo", 4 to 8. Another non-name
   // character met first means no watch.
   for (S32 start = i; start >= 0; --start)
   {
      const char c = text[size_t(start)];
      if (c == '%' || c == '$')
      {
         S32 end = start + 1;
         while (end < S32(text.size()) && nameChar(text[size_t(end)]))
            ++end;
         mWatchText = text.substr(size_t(start), size_t(end - start)).substr(0, 255);
         mWatchStart = start;
         mWatchEnd = end;
         return;
      }
      if (!nameChar(c))
         return;
   }
}

void DbgFileView::beforeRender()
{
   setUpdate();
   const std::string previous = mWatchText;
   bool found = false;
   if (GuiCanvas* canvas = findCanvas())
   {
      findWatch(globalToLocal(canvas->getCursorPos()));
      found = !mWatchText.empty();
   }
   // A name is sent only when it differs from the previous pass, ignoring case. Without a watch or
   // a stop line the empty string is sent on each pass.
   if (found && mStopLine >= 0)
   {
      if (strcasecmp(previous.c_str(), mWatchText.c_str()) != 0)
         Con::executef(2, "DbgSetCursorWatch", mWatchText.c_str());
   }
   else
      Con::executef(2, "DbgSetCursorWatch", "");
}

// ---- Drawing -----------------------------------------------------------------------------------

void DbgFileView::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   GFont* font = mFont;
   GuiControlProfile* profile = mProfile;
   if (!font || !profile || cell.y < 0 || cell.y >= S32(mLines.size()))
      return;
   const FileLine& line = mLines[size_t(cell.y)];
   auto text = [&](const Point2I& at, const char* s, const ColorI& color) {
      dglSetBitmapModulation(color.toColorF());
      dglDrawText(font, at, reinterpret_cast<const UTF8*>(s), profile->mFontColors);
   };
   if (line.hasBreak)
      text(Point2I(offset.x + 4, offset.y), "#", profile->fontColorHL());
   else if (line.breakable)
      text(Point2I(offset.x + 4, offset.y), "-", profile->fontColor());
   if (mFileName && mFileName == mStopFileName && cell.y + 1 == mStopLine)
      text(Point2I(offset.x + 12, offset.y), "=>", profile->fontColorHL());
   const S32 tx = offset.x + FileTextOffset;
   if (selected)
   {
      // No highlight fills the whole row. Otherwise the range is checked against this line's
      // length, since the indices may have been set for another row.
      if (mHighlightStart == -1)
         dglDrawRectFill(RectI(tx - 2, offset.y - 3, mCellSize.x + 4, mCellSize.y + 6), profile->mFillColorHL);
      else if (mHighlightStart >= 0 && mHighlightStart < mHighlightEnd && mHighlightEnd <= S32(line.text.size()) + 1)
      {
         const S32 left = tx + textWidth(line.text, size_t(mHighlightStart));
         const S32 right = tx + textWidth(line.text, size_t(mHighlightEnd)) + 2;
         dglDrawRectFill(RectI(left, offset.y - 3, right - left, mCellSize.y + 6), profile->mFillColorHL);
      }
   }
   // Drawn last so the text lies over the selection fill.
   text(Point2I(tx, offset.y), line.text.c_str(), line.hasBreak ? profile->fontColorHL() : profile->fontColor());
}
