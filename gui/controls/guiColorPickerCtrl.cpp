// guiColorPickerCtrl.cpp -- the colour picker: drawing its fields and selector, reading the picked pixel, mouse.
#include "gui/controls/guiColorPickerCtrl.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "gui/core/guiCanvas.h"

#include <cstdio>
#include <vector>

// Draws gradient fields with a selector and finds the colour under the selector by reading the
// rendered pixel back. The mouse handlers pass positions to setSelectorPos, which clamps them and
// marks a pick as pending; the next onRender draws the field, reads the pixel into mPickColor and
// may run the action. A moved selector therefore has no new colour until a frame has been drawn.
// setValue writes the base colour that feeds the swatch and the blend square, while getValue
// returns the picked one, so the two are not a round trip.
IMPLEMENT_CONOBJECT(GuiColorPickerCtrl);

namespace
{
   const EnumTable::Enums gModeEnums[] = {
      {GuiColorPickerCtrl::Pallet, "Pallet"},
      {GuiColorPickerCtrl::HorizColor, "HorizColor"},
      {GuiColorPickerCtrl::VertColor, "VertColor"},
      {GuiColorPickerCtrl::HorizBrightnessColor, "HorizBrightnessColor"},
      {GuiColorPickerCtrl::VertBrightnessColor, "VertBrightnessColor"},
      {GuiColorPickerCtrl::BlendColor, "BlendColor"},
      {GuiColorPickerCtrl::HorizAlpha, "HorizAlpha"},
      {GuiColorPickerCtrl::VertAlpha, "VertAlpha"},
      {GuiColorPickerCtrl::Dropper, "Dropper"},
   };
   // The count must match the rows above, so a mode added to the enum needs both a row and a
   // higher count before script can name it.
   const EnumTable gModeTable(9, gModeEnums);

   // Stops run white, white, magenta, blue, cyan, green, yellow, red, black. The brightness modes
   // use all nine; the plain bars pass kHues + 2 with a count of 7 and so start at magenta. Adding
   // or moving a stop means adjusting both kinds of call.
   const ColorI kHues[9] = {
      {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 255, 255},
      {0, 255, 0, 255},     {255, 255, 0, 255},   {255, 0, 0, 255},   {0, 0, 0, 255},
   };
   const ColorF kWhite(1, 1, 1, 1), kBlack(0, 0, 0, 1), kClear(0, 0, 0, 0);
   const ColorI kSelector(255, 255, 255, 191);

   /// Shared by every picker, as the value of one is read before the next asks.
   char gValueText[256];

   /// Quads with a colour at each corner, blended over what is there.
   struct ShadedQuads
   {
      // The two vectors run in parallel, four entries a quad, and draw passes one count for both.
      std::vector<Point2F> corners;
      std::vector<ColorF> colours;

      void add(S32 x1, S32 y1, S32 x2, S32 y2, const ColorF& tl, const ColorF& tr, const ColorF& br, const ColorF& bl)
      {
         corners.push_back(Point2F(F32(x1), F32(y1)));
         corners.push_back(Point2F(F32(x2), F32(y1)));
         corners.push_back(Point2F(F32(x2), F32(y2)));
         corners.push_back(Point2F(F32(x1), F32(y2)));
         colours.push_back(tl);
         colours.push_back(tr);
         colours.push_back(br);
         colours.push_back(bl);
      }

      void draw() const
      {
         // Blending lets corners with alpha 0 show the field drawn earlier, and texturing is off
         // so that the corner colours alone decide the result.
         dglEnableAlphaBlend();
         dglDisable(DglCapability::Texture2D);
         dglDrawPrimitive(DglPrimitive::Quads, corners.data(), colours.data(), corners.size());
         dglDisable(DglCapability::Blend);
      }
   };

   /// Corner colours top left, top right, bottom right, bottom left.
   void blendBox(const RectI& r, const ColorF& c1, const ColorF& c2, const ColorF& c3, const ColorF& c4)
   {
      // x2 and y2 are the last column and row, not one past them. The box is split into three
      // bands: the first and last are one pixel high and keep the pure top or bottom colours, and
      // the middle one fades between them. A box 20 high at y 0 gets bands 0 to 1, 1 to 18 and 18
      // to 19.
      const S32 x1 = r.point.x, x2 = r.point.x + r.extent.x - 1;
      const S32 y1 = r.point.y, y2 = r.point.y + r.extent.y - 1;
      ShadedQuads quads;
      quads.add(x1, y1, x2, y1 + 1, c1, c2, c2, c1);
      quads.add(x1, y1 + 1, x2, y2 - 1, c1, c2, c3, c4);
      quads.add(x1, y2 - 1, x2, y2, c4, c3, c3, c4);
      quads.draw();
   }

   void colorBar(const RectI& r, bool vertical, S32 count, const ColorI* colors)
   {
      // A bar of count colours has count - 1 spans, so count must be at least 2 or the step
      // divides by zero. Steps are whole pixels and the last span takes the remainder: 9 colours
      // over a distance of 138 give seven spans of 17 and a last one of 19.
      const S32 x2 = r.point.x + r.extent.x - 1, y2 = r.point.y + r.extent.y - 1;
      const S32 n = count - 1;
      const S32 stepX = (x2 - r.point.x) / n, stepY = (y2 - r.point.y) / n;
      ShadedQuads quads;
      for (S32 i = 0; i < n; i++)
      {
         const ColorF a = colors[i].toColorF(), b = colors[i + 1].toColorF();
         if (vertical)
         {
            const S32 top = r.point.y + stepY * i, bottom = i == n - 1 ? y2 : top + stepY;
            quads.add(r.point.x, top, x2, bottom, a, a, b, b);
         }
         else
         {
            const S32 left = r.point.x + stepX * i, right = i == n - 1 ? x2 : left + stepX;
            quads.add(left, r.point.y, right, y2, a, b, b, a);
         }
      }
      quads.draw();
   }
}

GuiColorPickerCtrl::GuiColorPickerCtrl()
   : mPickColor(0, 0, 0, 1), mBaseColor(1, 0, 1, 1), mSelectorPos(0, 0)
{
   mBounds.extent.set(140, 30);
   mActive = true;
}

void GuiColorPickerCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("ColorPicker");
   addField("BaseColor", TypeColorF, Offset(mBaseColor, GuiColorPickerCtrl));
   addField("PickColor", TypeColorF, Offset(mPickColor, GuiColorPickerCtrl));
   addField("SelectorGap", TypeS32, Offset(mSelectorGap, GuiColorPickerCtrl));
   addField("DisplayMode", TypeEnum, Offset(mDisplayMode, GuiColorPickerCtrl), 1, &gModeTable);
   addField("ActionOnMove", TypeBool, Offset(mActionOnMove, GuiColorPickerCtrl));
   endGroup("ColorPicker");
}

void GuiColorPickerCtrl::setSelectorPos(const Point2I& local)
{
   // Outside Dropper mode the selector stays clear of the border. At the default 140 x 30 the area
   // is x 1 to 137 and y 1 to 28, so a drag to x 200 is held at 137.
   const RectI area = mDisplayMode == Dropper ? RectI(0, 0, mBounds.extent.x, mBounds.extent.y)
                                              : RectI(1, 1, mBounds.extent.x - 3, mBounds.extent.y - 2);
   const auto clampAxis = [](S32 v, S32 start, S32 extent) {
      if (v <= start)
         return start;
      if (v >= start + extent)
         return start + extent - 1;
      return v;
   };
   mSelectorPos = area.containsPoint(local)
                     ? local
                     : Point2I(clampAxis(local.x, area.point.x, area.extent.x), clampAxis(local.y, area.point.y, area.extent.y));
   // The colour cannot be read here, as the field may not be drawn yet; the flag leaves that to
   // onRender, and setUpdate asks for the frame.
   mPickPending = true;
   setUpdate();
}

const char* GuiColorPickerCtrl::getValue()
{
   std::snprintf(gValueText, sizeof(gValueText), "%f %f %f %f", mPickColor.red, mPickColor.green, mPickColor.blue,
                 mPickColor.alpha);
   return gValueText;
}

void GuiColorPickerCtrl::setValue(const char* value)
{
   // Starting from the present base colour lets three numbers leave alpha as it was. Text with
   // fewer than three is dropped whole, because the parse goes into a copy.
   ColorF color = mBaseColor;
   if (value && std::sscanf(value, "%f %f %f %f", &color.red, &color.green, &color.blue, &color.alpha) >= 3)
      mBaseColor = color;
}

void GuiColorPickerCtrl::renderColorBox(const RectI& bounds)
{
   const RectI inner(bounds.point.x + 1, bounds.point.y + 1, bounds.extent.x - 1, bounds.extent.y - 1);
   if (mProfile->mBorder)
      dglDrawRect(bounds, mProfile->mBorderColor);
   const Point2I point(inner.point.x + mSelectorPos.x, inner.point.y + mSelectorPos.y);
   // The lines cross the direction in which the colour changes: a horizontal bar varies along x
   // and gets a vertical line, and the two-dimensional fields get both. Pallet and Dropper get
   // none.
   bool vertical = false, horizontal = false;
   switch (mDisplayMode)
   {
   case Pallet:
      dglDrawRectFill(inner, mBaseColor.toColorI());
      break;
   case HorizColor:
      colorBar(inner, false, 7, kHues + 2);
      vertical = true;
      break;
   case VertColor:
      colorBar(inner, true, 7, kHues + 2);
      horizontal = true;
      break;
   case HorizBrightnessColor:
   {
      colorBar(inner, false, 9, kHues);
      const RectI shade(inner.point.x, inner.point.y + 1, inner.extent.x, inner.extent.y - 2);
      // The shade must come after the hue bar, as it is blended over it from transparent at the
      // top to black at the bottom. The solid strip that follows makes the lowest rows pure black.
      blendBox(shade, kClear, kClear, kBlack, kBlack);
      dglDrawRect(RectI(shade.point.x, shade.point.y + shade.extent.y - 2, shade.extent.x, 2), ColorI(0, 0, 0, 255));
      horizontal = vertical = true;
      break;
   }
   case VertBrightnessColor:
      colorBar(inner, true, 9, kHues);
      blendBox(inner, kClear, kBlack, kBlack, kClear);
      horizontal = vertical = true;
      break;
   case BlendColor:
      // White, the base colour and two black corners make x run from white to the base colour and
      // y darken to black.
      blendBox(inner, kWhite, mBaseColor, kBlack, kBlack);
      horizontal = vertical = true;
      break;
   case HorizAlpha:
      blendBox(inner, kBlack, kWhite, kWhite, kBlack);
      vertical = true;
      break;
   case VertAlpha:
      blendBox(inner, kBlack, kBlack, kWhite, kWhite);
      horizontal = true;
      break;
   default:
      break;
   }
   // The lines stop short of the selector on both sides because onRender reads the pixel after
   // they are drawn; without the gap their colour would mix into the pick. The default
   // mSelectorGap of 1 leaves 2 pixels.
   const S32 gap = 2 * mSelectorGap;
   if (horizontal && point.x != inner.point.x)
   {
      dglDrawLine(inner.point.x, point.y - 1, point.x - gap, point.y - 1, kSelector);
      dglDrawLine(point.x + gap, point.y - 1, inner.point.x + inner.extent.x, point.y - 1, kSelector);
   }
   if (vertical)
   {
      // setSelectorPos keeps y at 1 or more, so this is the topmost position, where there is no
      // room for an upper line.
      if (point.y != inner.point.y + 1)
         dglDrawLine(point.x, inner.point.y, point.x, point.y - gap - 1, kSelector);
      if (point.y != inner.point.y + inner.extent.y)
         dglDrawLine(point.x, point.y + gap, point.x, inner.point.y + inner.extent.y, kSelector);
   }
}

void GuiColorPickerCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // The field has to be drawn before the read below, and the children come after it so that they
   // cannot cover the picked pixel.
   renderColorBox(RectI(offset, mBounds.extent));
   if (mPickPending)
   {
      // Cleared before onAction runs, so that a pick requested by the action stays pending for the
      // next frame. In Pallet mode the request is dropped and mPickColor is left alone.
      mPickPending = false;
      GuiCanvas* canvas = findCanvas();
      if (mDisplayMode != Pallet && canvas)
      {
         U8 pixel[3] = {0, 0, 0};
         // The read counts rows from the bottom, hence the flip: with a canvas 480 high, offset.y
         // 100 and selector y 10 it asks for row 369, which is row 110 from the top.
         dglReadPixels(offset.x + mSelectorPos.x + 1, canvas->getExtent().y - offset.y - mSelectorPos.y - 1, 1, 1,
                       pixel);
         mPickColor = ColorI(pixel[0], pixel[1], pixel[2], 255).toColorF();
         // The action for a move is run from here, not from the mouse handlers, because the new
         // colour is first known at this point.
         if (mActionOnMove)
            onAction();
      }
   }
   renderChildren(offset, updateRect);
}

void GuiColorPickerCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive || mDisplayMode == Dropper)
      return;
   // The lock keeps drags and the release coming here when the pointer leaves the control;
   // onMouseUp gives it back.
   lockMouse();
   if (mProfile->mCanKeyFocus)
      setFirstResponder();
   // A swatch has no position to pick, but the press is still recorded so that the release runs
   // the action as a button would.
   if (mDisplayMode != Pallet)
      setSelectorPos(globalToLocal(event.mousePoint));
   mMouseDown = true;
}

void GuiColorPickerCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mActive)
      return;
   if ((mMouseDown || mDisplayMode == Dropper) && mDisplayMode != Pallet)
      setSelectorPos(globalToLocal(event.mousePoint));
   // The command runs before the next render, so it sees the colour of the last frame drawn, not
   // that of this drag.
   if (!mActionOnMove && mAltConsoleCommand && *mAltConsoleCommand)
      Con::evaluate(mAltConsoleCommand, false);
}

void GuiColorPickerCtrl::onMouseMove(const GuiEvent& event)
{
   if (mActive && mDisplayMode == Dropper)
      setSelectorPos(globalToLocal(event.mousePoint));
}

void GuiColorPickerCtrl::onMouseUp(const GuiEvent&)
{
   if (!mActive)
      return;
   // Both the action and the command run script that may delete this control, while mMouseDown and
   // the mouse lock are still touched afterwards; the pin has to span them.
   SimObjectPin pin(this);
   if (mMouseDown && mDisplayMode != Dropper)
   {
      onAction();
      mMouseDown = false;
   }
   else if (mDisplayMode == Dropper && mAltConsoleCommand && *mAltConsoleCommand)
      Con::evaluate(mAltConsoleCommand, false);
   unlockMouse();
}
