// guiDefaultControlRender.h -- the standard control frames: bevelled boxes, border styles and bitmap-array borders.
#pragma once

#include "math/color.h"
#include "math/rect.h"

class GuiControlProfile;

// Every function draws into rect (canvas pixels) with the profile's colours
// or bitmap-array pieces, computes rectangles only and allocates nothing.
// With x2 = x + w - 1 and y2 = y + h - 1 the last column and row, lines are
// passed to the drawing library exactly as computed, even when a tiny
// rectangle makes their ends cross.
//
// Bitmap-array piece layouts (indices into the profile's bitmapArrayRects):
//   nine pieces   0 TL  1 top  2 TR  3 left  4 fill  5 right  6 BL  7 bottom  8 BR
//   eight pieces  0 TL  1 top  2 TR  3 left  4 right  5 BL  6 bottom  7 BR   (border -1)
//   three pieces  0 left cap  1 middle  2 right cap
// Corners and caps are drawn unscaled; edges and fills are stretched from a
// source inset by one pixel along each stretched direction, so the
// separator lines between pieces are never sampled.  A profile with fewer
// pieces than a frame needs draws nothing.

void guiRenderRaisedBox(const RectI& rect, const GuiControlProfile* profile);
void guiRenderLoweredBox(const RectI& rect, const GuiControlProfile* profile);
void guiRenderSunkenField(const RectI& rect, const GuiControlProfile* profile);
/// Outline in borderColor, the inside filled with fillColor.
void guiRenderFilledBorder(const RectI& rect, const ColorI& borderColor, const ColorI& fillColor);
void guiRenderProfileFilledBorder(const RectI& rect, const GuiControlProfile* profile);
/// State 1, 2, ... uses pieces 9 * state - 9 .. 9 * state - 1.
void guiRenderNinePieceBorder(const RectI& rect, S32 state, const GuiControlProfile* profile);
/// Pieces firstPiece .. firstPiece + 8.
void guiRenderNinePieceBorderAt(const RectI& rect, S32 firstPiece, const GuiControlProfile* profile);
/// State 1, 2, ... uses pieces 3 * state - 3 .. 3 * state - 1.
void guiRenderThreePieceBar(const RectI& rect, S32 state, const GuiControlProfile* profile);
/// The frame the profile's border value selects: 1 outline, 2-4 bevels,
/// 5 filled border, -1 eight-piece, -2 nine-piece, -3 three-piece bar;
/// nothing for 0 and other values.
void guiRenderBorder(const RectI& rect, const GuiControlProfile* profile);
