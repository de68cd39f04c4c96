// guiConsole.h -- GuiConsole: the console's in-memory log as a growing list of coloured lines.
#pragma once

#include "gui/controls/guiArrayCtrl.h"

/// One row per log entry, drawn in the profile's font colour by level
/// (0 fontColor, 1 fontColorHL, 2 fontColorNA).  Every frame the rows follow
/// the log; the cell width only grows (only new entries are measured).
/// Inside a GuiScrollCtrl scrolled to the bottom it keeps the newest entry
/// in view.  The log stays locked only while one entry is measured or drawn.
class GuiConsole : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiConsole);
   GuiConsole();
   ~GuiConsole() override;

   /// 6 + the widest text of entries start .. end; 0 for a bad range.
   S32 getMaxWidth(S32 start, S32 end);

   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

private:
   Resource<GFont> mConsoleFont;
};
