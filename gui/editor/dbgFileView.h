// dbgFileView.h -- the script debugger's source view: file lines, breakpoint margins, the stop arrow, text search and the watch under the mouse.
#pragma once

#include "gui/controls/guiArrayCtrl.h"

#include <string>
#include <vector>

/// One column, one row per line.  Line texts have tabs turned into three
/// spaces and carriage returns removed, so every character index (search,
/// highlight, watch) counts the converted text.  Line numbers given to and
/// by scripts are 1-based.
class DbgFileView : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   DECLARE_CONOBJECT(DbgFileView);
   DbgFileView();
   static void initPersistFields();

   enum
   {
      FileTextOffset = 44,
      BreakMargin = 12,
   };

   bool onWake() override;
   void beforeRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   /// False for an empty name or a file that cannot be read (old contents
   /// stay); the open file again is not reloaded.
   bool openFile(const char* fileName);
   void setCurrentLine(S32 line, bool selected);
   /// "<stop file>\t<stop line>".
   std::string getCurrentLine() const;
   void clearBreakPositions();
   /// Lines outside 1 .. count are ignored.
   void setBreakPosition(S32 line);
   void setBreak(S32 line, bool on);
   /// The next match after the current one; no wrap-around (the failed
   /// search clears the place, so the next one starts at the top).
   bool findString(const char* text);
   void scrollToLine(S32 line);
   /// The first character (of at most 511) whose right edge is beyond x; -1 when none.
   S32 charAt(const std::string& text, S32 x);

   struct FileLine
   {
      bool breakable = false;
      bool hasBreak = false;
      std::string text;
   };
   const std::vector<FileLine>& getLines() const { return mLines; }
   S32 getHighlightStart() const { return mHighlightStart; }
   S32 getHighlightEnd() const { return mHighlightEnd; }
   const std::string& getWatchText() const { return mWatchText; }

private:
   void computeCellSize();
   S32 textWidth(const std::string& text, size_t count);
   /// The watch for a point in view coordinates; false when none (outside the cells keeps it).
   void findWatch(const Point2I& p);

   std::vector<FileLine> mLines;
   StringTableEntry mFileName = nullptr;
   StringTableEntry mStopFileName = nullptr;
   S32 mStopLine = -1;
   bool mDragging = false;
   S32 mDragStart = 0;
   S32 mHighlightStart = -1;
   S32 mHighlightEnd = -1;
   std::string mWatchText;
   S32 mWatchStart = 0;
   S32 mWatchEnd = 0;
   std::string mFindText;
   S32 mFindLine = -1;
};
