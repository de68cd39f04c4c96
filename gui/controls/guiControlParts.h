// guiControlParts.h -- small pieces the container controls share: bitmap pieces, the first child, resize cursors, header bars.
#pragma once

#include "gui/core/guiControl.h"

/// Piece index of the profile's bitmap array; false when there is no such piece.
bool guiBitmapPiece(const GuiControlProfile* profile, S32 index, RectI& rect);

/// The first child that is a control; null when none.
GuiControl* guiFirstChildControl(const GuiControl* control);

/// The cursor shape ids (Platform::applyCursorShape) of the resize and move cursors.
enum GuiResizeCursorShape
{
   CursorResizeHoriz = 3,
   CursorResizeVert = 4,
   CursorMove = 5,
   CursorResizeDiagonal = 8,
};

/// Makes shape (-1: none) the cursor shape the GUI has pushed, popping the
/// previous one; nothing when it is already the pushed shape.
void guiSetPushedCursorShape(S32 shape);

/// The header bar of pieces 2 (left end), 3 (middle, stretched) and 4
/// (right end), vertically centred on a header headerHeight high, from x
/// to the right edge of a control `width` wide at offset.  Returns the
/// right end's width; nothing is drawn (0) with fewer than five pieces.
S32 guiRenderHeaderBar(const GuiControlProfile* profile, Point2I offset, S32 headerHeight, S32 x, S32 width);
