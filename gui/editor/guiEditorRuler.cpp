// guiEditorRuler.cpp -- drawing the ruler's ticks.
#include "gui/editor/guiEditorRuler.h"

#include "console/objects/consoleTypes.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"

// Draws a white strip with black ticks that mark content positions, not strip positions. Each
// render looks up the control named by `mRefCtrl` and shifts the ticks by its child position.
IMPLEMENT_CONOBJECT(GuiEditorRuler);

GuiEditorRuler::GuiEditorRuler()
{
   mRefCtrl = StringTable::insert("");
}

void GuiEditorRuler::initPersistFields()
{
   Parent::initPersistFields();
   addField("refCtrl", TypeString, Offset(mRefCtrl, GuiEditorRuler));
}

namespace
{
   /// Where a tick of content value v starts (0 for no tick).
   S32 tickStart(S32 v)
   {
      if (v % 10 != 0)
         return 0;
      // 100 is tested before 20 because its multiples pass both tests. Lines end at 10, so 200
      // starts at 1, 40 at 4 and 30 at 6.
      return v % 100 == 0 ? 1 : v % 20 == 0 ? 4 : 6;
   }
}

void GuiEditorRuler::onRender(Point2I offset, const RectI& updateRect)
{
   dglDrawRectFill(updateRect, ColorI(255, 255, 255, 255));
   Point2I scroll(0, 0);
   GuiScrollCtrl* ref = nullptr;
   // Looked up on each render, so no pointer can go stale; without a match the ticks count from 0.
   if (mRefCtrl && *mRefCtrl && Sim::findObject(mRefCtrl, ref))
      scroll = ref->getChildPosition();
   const ColorI black(0, 0, 0, 255);
   const S32 w = getExtent().x, h = getExtent().y;
   if (w > h)
   {
      // With a child position of -30, column 70 shows content 100 and gets the longest tick.
      for (S32 c = 0; c < w; ++c)
         if (const S32 t = tickStart(c - scroll.x))
            dglDrawLine(offset.x + c, offset.y + t, offset.x + c, offset.y + 10, black);
   }
   else if (h != 0)
   {
      for (S32 r = 0; r < h; ++r)
         if (const S32 t = tickStart(r - scroll.y))
            dglDrawLine(offset.x + t, offset.y + r, offset.x + 10, offset.y + r, black);
   }
}
