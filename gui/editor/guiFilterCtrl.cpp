// guiFilterCtrl.cpp -- the filter curve: evaluating, drawing and dragging its control points.
#include "gui/editor/guiFilterCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "math/mathRoutines.h"

#include <algorithm>
#include <vector>

// Edits a curve through evenly spaced control points whose heights are in `mFilter`.
// `mControlPoints` holds the wanted count; when it differs from the vector's size, on waking or
// before a render, the curve is reset to a straight line. A mouse press picks the nearest point as
// `mCurKnot`, drags change its height, and the release runs the console command.
IMPLEMENT_CONOBJECT(GuiFilterCtrl);

GuiFilterCtrl::GuiFilterCtrl()
{
   identity();
}

void GuiFilterCtrl::initPersistFields()
{
   Parent::initPersistFields();
   // Writing this field does not resize `mFilter` at once; the mismatch is noticed by `onWake` or
   // `beforeRender`.
   addField("controlPoints", TypeS32, Offset(mControlPoints, GuiFilterCtrl));
   addField("filter", TypeF32Vector, Offset(mFilter, GuiFilterCtrl));
}

void GuiFilterCtrl::identity()
{
   // Clamped before the cast below, where a negative count would become a huge unsigned size.
   if (mControlPoints < 0 || mControlPoints > MaxControlPoints)
   {
      const S32 fitted = std::min(std::max(mControlPoints, 0), MaxControlPoints);
      Con::warnf("GuiFilterCtrl::identity() - controlPoints %d is outside 0..%d; using %d.", mControlPoints,
                 MaxControlPoints, fitted);
      mControlPoints = fitted;
   }
   mFilter.setSize(U32(mControlPoints));
   const S32 n = S32(mFilter.size());
   // Five points give 0, 0.25, 0.5, 0.75 and 1; a single point gets 0, avoiding a division by
   // zero.
   for (S32 i = 0; i < n; ++i)
      mFilter[U32(i)] = n > 1 ? F32(i) / F32(n - 1) : 0.0f;
}

void GuiFilterCtrl::set(const Vector<F32>& values)
{
   mFilter = values;
   // The count must follow the vector, or the next render would replace these values with the
   // straight line.
   mControlPoints = S32(values.size());
}

void GuiFilterCtrl::syncPointCount()
{
   if (mControlPoints != S32(mFilter.size()))
      identity();
}

bool GuiFilterCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   syncPointCount();
   return true;
}

void GuiFilterCtrl::beforeRender()
{
   if (mControlPoints != S32(mFilter.size()))
   {
      identity();
      setUpdate();
   }
}

F32 GuiFilterCtrl::getValue(F32 x) const
{
   const S32 n = S32(mFilter.size());
   if (n < 2)
      return 0.0f;
   // Scales x to segments: with 5 points, 0.6 becomes 2.4, which is 0.4 of the way from point 2 to
   // point 3.
   x = std::min(std::max(x, 0.0f), 1.0f) * F32(n - 1);
   S32 i = S32(x);
   // At x = 1 the index would be the last point, which has no successor, so the last segment is
   // used with t = 1.
   if (i >= n - 1)
      i = n - 2;
   const F32 t = x - F32(i);
   const F32 p1 = mFilter[U32(i)], p2 = mFilter[U32(i + 1)];
   // End segments lack an outer neighbour, so one is extended in a straight line: 0.2 followed by
   // 0.5 gives -0.1.
   const F32 p0 = i > 0 ? mFilter[U32(i - 1)] : p1 + (p1 - p2);
   const F32 p3 = i + 2 < n ? mFilter[U32(i + 2)] : p2 + (p2 - p1);
   // The spline can overshoot its points, hence the clamp.
   return std::min(std::max(mathCatmullRom(t, p0, p1, p2, p3), 0.0f), 1.0f);
}

void GuiFilterCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const S32 x = offset.x, y = offset.y, w = getExtent().x, h = getExtent().y;
   dglDrawRectFill(RectI(offset, getExtent()), ColorI(255, 255, 255, 255));
   dglDrawRect(RectI(offset, getExtent()), ColorI(0, 0, 0, 255));
   dglDisable(DglCapability::Texture2D);
   const Point2F diagonal[2] = {Point2F(F32(x + 2), F32(y + h - 2)), Point2F(F32(x + w - 2), F32(y + 2))};
   dglSetColor(ColorF(0.9f, 0.9f, 0.9f, 1.0f));
   dglDrawPrimitive(DglPrimitive::Lines, diagonal, 2);
   std::vector<Point2F> curve;
   for (S32 i = 0; i <= w - 5; ++i)
      curve.push_back(Point2F(F32(x + 2 + i), F32(y + 2 + S32((1.0f - getValue(F32(i) / F32(w - 4))) * F32(h - 4)))));
   dglSetColor(ColorF(0.4f, 0.4f, 0.4f, 1.0f));
   dglDrawPrimitive(DglPrimitive::LineStrip, curve.data(), curve.size());
   const S32 n = S32(mFilter.size());
   for (S32 k = 0; k < n && n > 1; ++k)
   {
      // The curve is inset by 2 pixels and this corner is not, which centres the 5 x 5 square on
      // the curve.
      const S32 px = x + S32(F32(w - 4) / F32(n - 1) * F32(k));
      const S32 py = y + S32(F32(h - 4) - F32(h - 4) * mFilter[U32(k)]);
      dglDrawRectFill(RectI(px, py, 5, 5), ColorI(255, 0, 0, 255));
   }
   renderChildren(offset, updateRect);
}

void GuiFilterCtrl::dragTo(S32 ly)
{
   // A reset may have left fewer points since the press.
   if (mCurKnot < 0 || mCurKnot >= S32(mFilter.size()))
      return;
   const S32 h = std::max(getExtent().y, 1);
   // The top edge is 1 and the bottom 0: y 25 of 100 gives 0.75.
   mFilter[U32(mCurKnot)] = 1.0f - F32(std::min(std::max(ly, 0), h)) / F32(h);
   setUpdate();
}

void GuiFilterCtrl::onMouseDown(const GuiEvent& event)
{
   // Keeps drags and the release coming here when the mouse leaves the control.
   lockMouse();
   setFirstResponder();
   const Point2I p = globalToLocal(event.mousePoint);
   const S32 n = S32(mFilter.size());
   if (n < 2)
      return;
   const F32 s = F32(getExtent().x - 4) / F32(n - 1);
   // Adding half a spacing rounds to the nearest point: with spacing 25, x 40 gives 52.5 / 25 =
   // 2.1, so point 2.
   mCurKnot = s > 0 ? std::min(std::max(S32((s / 2 + F32(p.x)) / s), 0), n - 1) : 0;
   dragTo(p.y);
}

void GuiFilterCtrl::onMouseDragged(const GuiEvent& event)
{
   // Only the height is passed on; sideways movement does not switch to another point.
   dragTo(globalToLocal(event.mousePoint).y);
}

void GuiFilterCtrl::onMouseUp(const GuiEvent& event)
{
   unlockMouse();
   if (mConsoleCommand && *mConsoleCommand)
      Con::evaluate(mConsoleCommand, false);
}
