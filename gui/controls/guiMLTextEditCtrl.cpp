// guiMLTextEditCtrl.cpp -- the multi-line editor: insertion within maxChars, deletion, clipboard keys, cursor movement and the caret.
#include "gui/controls/guiMLTextEditCtrl.h"

#include "audio/audio.h"
#include "audio/audioDataBlock.h"
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "platform/inputCodes.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

// Turns key events into edits of the inherited text buffer and into cursor moves. onKeyDown tries
// the Ctrl shortcuts, then unmodified special keys, then typed characters. Its edits go through
// insertChars and deleteChars, which change the buffer, adjust the cursor and set mDirty. An edit
// does not redo the layout itself, so handleMoveKeys, which reads line records, reflows first when
// the text is dirty. Positions are units of the buffer, while inserted text arrives as UTF-8
// bytes.
IMPLEMENT_CONOBJECT(GuiMLTextEditCtrl);

namespace
{
   /// Characters (units) of the first count bytes of utf8.
   U32 unitCount(const char* utf8, U32 count)
   {
      U32 units = 0;
      // Steps by the bytes each decode used, so a two-byte "é" counts once. A zero byte ends the
      // count early.
      for (U32 i = 0; i < count && utf8[i];)
      {
         U32 used = 1;
         decodeUtf8Char(reinterpret_cast<const UTF8*>(utf8 + i), used);
         i += used;
         ++units;
      }
      return units;
   }
}

GuiMLTextEditCtrl::GuiMLTextEditCtrl()
{
   mEscapeCommand = StringTable::insert("");
   mIsEditable = true;
   mActive = true;
   mVertMoveAnchorValid = false;
}

GuiMLTextEditCtrl::~GuiMLTextEditCtrl() = default;

void GuiMLTextEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiMLTextEditCtrl));
}

void GuiMLTextEditCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Point2I extent = newExtent;
   // A 40 pixel text in a 200 pixel parent gets a height of 200, while a taller text keeps its
   // own. Without a parent the requested height stands.
   if (GuiControl* parent = getParent())
      extent.y = std::max(extent.y, parent->getExtent().y);
   Parent::resize(newPosition, extent);
}

// ---- Editing ---------------------------------------------------------------------------------------

void GuiMLTextEditCtrl::playDeniedSound()
{
   if (mDeniedSound)
      alxPlay(alxCreateSourceFromProfile(mDeniedSound));
}

void GuiMLTextEditCtrl::insertChars(const char* utf8, U32 count, U32 position)
{
   if (!utf8)
      return;
   const U32 units = unitCount(utf8, count);
   S64 allowed = units;
   const S64 length = mTextBuffer.length();
   // The extra 1 keeps the text at maxChars - 1 units or fewer. With a limit of 10, a length of 7
   // and 5 new units, 13 exceeds 10 and 10 - 8 = 2 units go in, giving 9. A limit of 0 or below
   // means no limit.
   if (mMaxChars > 0 && length + 1 + units > mMaxChars)
      allowed = std::max<S64>(S64(mMaxChars) - (length + 1), 0);   // a text already at the limit leaves no room
   if (allowed > 0)
   {
      StringBuffer inserted{reinterpret_cast<const UTF8*>(std::string(utf8, std::min<size_t>(count, std::strlen(utf8))).c_str())};
      mTextBuffer.insertUtf16(position, inserted.getUtf16(), U32(allowed));
      // A cursor at the insertion point moves too, so typing leaves it behind the new text.
      if (mCursorPosition >= position)
         mCursorPosition += U32(allowed);
      mDirty = true;
   }
   else if (units > 0)
      playDeniedSound();
}

void GuiMLTextEditCtrl::deleteChars(U32 start, U32 end)
{
   if (end <= start)
      return;
   mTextBuffer.erase(start, end - start);
   // A cursor inside the removed range or at its end falls back to start: backspace at 5 erases
   // unit 4 and leaves the cursor at 4.
   if (mCursorPosition > start && mCursorPosition <= end)
      mCursorPosition = start;
   mCursorPosition = std::min(mCursorPosition, mTextBuffer.length());
   mDirty = true;
}

void GuiMLTextEditCtrl::deleteSelection()
{
   if (!mSelectionActive)
      return;
   mSelectionActive = false;
   // The selection includes its end but deleteChars excludes it, hence the 1: a selection from 3
   // to 5 erases three units.
   deleteChars(mSelectionStart, mSelectionEnd + 1);
   // The cursor may have stood outside the selection. Putting it at the start makes a following
   // insertion at the cursor replace the selected text.
   mCursorPosition = std::min(mSelectionStart, mTextBuffer.length());
}

void GuiMLTextEditCtrl::handleDeletion(U32 key)
{
   // A selection takes the whole key press, so neither key also removes a neighbouring character.
   if (mSelectionActive)
   {
      deleteSelection();
      return;
   }
   if (key == KEY_BACKSPACE)
   {
      if (mCursorPosition != 0)
         deleteChars(mCursorPosition - 1, mCursorPosition);
   }
   else if (key == KEY_DELETE)
   {
      if (mCursorPosition < mTextBuffer.length())
         deleteChars(mCursorPosition, mCursorPosition + 1);
   }
   setUpdate();
}

void GuiMLTextEditCtrl::handleMoveKeys(U32 key)
{
   mSelectionActive = false;
   // cursorLine and the cases below read line records, which are stale after an edit until the
   // layout has run.
   if (mDirty)
      reflow();
   Line* line = cursorLine();
   switch (key)
   {
      case KEY_HOME:
         if (line)
            mCursorPosition = line->atomList ? line->atomList->textStart : line->textStart;
         mVertMoveAnchorValid = false;
         setUpdate();
         break;
      case KEY_END:
         if (line)
            mCursorPosition = std::min(line->textStart + line->textLength, mTextBuffer.length());
         mVertMoveAnchorValid = false;
         setUpdate();
         break;
      case KEY_LEFT:
         mVertMoveAnchorValid = false;
         if (mCursorPosition > 0)
         {
            mCursorPosition--;
            setUpdate();
         }
         break;
      case KEY_RIGHT:
         mVertMoveAnchorValid = false;
         if (mCursorPosition < mTextBuffer.length())
         {
            mCursorPosition++;
            setUpdate();
         }
         break;
      case KEY_UP:
      case KEY_DOWN:
      {
         if (!line || (key == KEY_UP && line == mLineList) || (key == KEY_DOWN && !line->next))
            break;
         if (!mVertMoveAnchorValid)
         {
            Point2I top, bottom;
            ColorI color;
            getCaretGeometry(top, bottom, color);
            mVertMoveAnchor = top.x;
            mVertMoveAnchorValid = true;
         }
         // One pixel beyond the line lands in its neighbour: for a line at y 40 with height 16, up
         // aims at 39 and down at 57.
         const Point2I target(mVertMoveAnchor, key == KEY_UP ? line->y - 1 : line->y + line->height + 1);
         // True means the position was clamped, so the kept x is dropped and measured afresh next
         // time.
         if (setCursorPosition(textPositionAt(target)))
            mVertMoveAnchorValid = false;
         setUpdate();
         break;
      }
      default:
         break;
   }
   scrollToCursor();
}

// ---- Drawing and keys ------------------------------------------------------------------------------

void GuiMLTextEditCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   // Only the control with keyboard focus shows a caret. It is drawn after the parent's text so
   // that it lies on top.
   if (!isFirstResponder() || !getProfile())
      return;
   Point2I top, bottom;
   ColorI color;
   getCaretGeometry(top, bottom, color);
   dglDrawLinePoints(offset + top, offset + bottom, getProfile()->mCursorColor);
}

bool GuiMLTextEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   const bool ctrl = event.modifier & SI_CTRL;
   const bool shift = event.modifier & SI_SHIFT;
   const U8 key = event.keyCode;
   if (ctrl && key == letterKey('C'))
   {
      if (mSelectionActive)
      {
         copyToClipboard(mSelectionStart, mSelectionEnd + 1);
         // The selection stays active after a copy; only the cursor moves, to just behind it.
         mCursorPosition = std::min(mSelectionEnd + 1, mTextBuffer.length());
      }
      return true;
   }
   if (ctrl && key == letterKey('V'))
   {
      const char* clip = Platform::readClipboardText();
      // An empty clipboard leaves the selection alone. Otherwise the selection goes first, which
      // also sets the cursor where the paste goes in.
      if (clip && clip[0])
      {
         deleteSelection();
         insertChars(clip, U32(std::strlen(clip)), mCursorPosition);
      }
      return true;
   }
   if (ctrl && key == letterKey('X'))
   {
      if (mSelectionActive)
      {
         copyToClipboard(mSelectionStart, mSelectionEnd + 1);
         deleteSelection();
      }
      return true;
   }
   if (shift && key == KEY_TAB)
      return Parent::onKeyDown(event);
   if (event.modifier == 0)
   {
      switch (key)
      {
         case KEY_BACKSPACE:
         case KEY_DELETE:
            handleDeletion(key);
            return true;
         case KEY_TAB:
            deleteSelection();
            insertChars("\t", 1, mCursorPosition);
            return true;
         case KEY_RETURN:
            deleteSelection();
            insertChars("\n", 1, mCursorPosition);
            return true;
         case KEY_ESCAPE:
            if (mEscapeCommand && mEscapeCommand[0])
            {
               Con::evaluate(mEscapeCommand);
               return true;
            }
            return Parent::onKeyDown(event);
         case KEY_END:
         case KEY_HOME:
         case KEY_LEFT:
         case KEY_UP:
         case KEY_RIGHT:
         case KEY_DOWN:
            handleMoveKeys(key);
            return true;
         default:
            break;
      }
   }
   // Tested before the selection is deleted, so a key without a character cannot erase selected
   // text.
   if (event.ascii == 0)
      return Parent::onKeyDown(event);
   deleteSelection();
   UTF8 bytes[4] = {};
   const U32 count = oneUTF32toUTF8(event.ascii, bytes);
   insertChars(reinterpret_cast<const char*>(bytes), count, mCursorPosition);
   mVertMoveAnchorValid = false;
   return true;
}
