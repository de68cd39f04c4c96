// guiTextEditCtrl.cpp -- the one-line text entry field: keys, mouse, clipboard, undo, history and drawing.
#include "gui/controls/guiTextEditCtrl.h"

#include "audio/audio.h"
#include "audio/audioDataBlock.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/core/guiCanvas.h"
#include "platform/inputCodes.h"
#include "platform/platformTime.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Edits one line held as UTF-16 units in mTextBuffer, with mCursorPos as the insertion point and
// mBlockStart to mBlockEnd as the selection; a block end of 0 means nothing is selected. Keys
// enter through onKeyDown, which handles editing and movement and hands the rest to onCharacter.
// Edits from the keyboard save the undo state before they touch the buffer and run
// execConsoleCallback afterwards. The inherited mText changes only when a whole text is set, not
// while typing. Drawing settles mTextOffset, which indexAt later uses to turn a mouse position
// into a text position.
IMPLEMENT_CONOBJECT(GuiTextEditCtrl);

// Counts the awake edit controls, so the input method goes on with the first and off with the
// last.
U32 GuiTextEditCtrl::smNumAwake = 0;

namespace
{
   // Both strings must end in a zero. The loop stops at the first difference or at the end of a,
   // so "ab" against "abc" compares the zero with 'c' and gives false.
   bool sameUnits(const UTF16* a, const UTF16* b)
   {
      while (*a && *a == *b)
      {
         a++;
         b++;
      }
      return *a == *b;
   }
}

GuiTextEditCtrl::GuiTextEditCtrl()
{
   mActive = true;
   mValidateCommand = StringTable::insert("");
   mEscapeCommand = StringTable::insert("");
   mPasswordMask = StringTable::insert("*");
   AudioProfile* denied = nullptr;
   // If no such sound object exists, mDeniedSound stays unset and playDeniedSound does nothing.
   if (Sim::findObject("InputDeniedSound", denied))
      mDeniedSound = denied;
}

GuiTextEditCtrl::~GuiTextEditCtrl() = default;

void GuiTextEditCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("validate", TypeString, Offset(mValidateCommand, GuiTextEditCtrl));
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiTextEditCtrl));
   addField("historySize", TypeS32, Offset(mHistorySize, GuiTextEditCtrl));
   addField("password", TypeBool, Offset(mPasswordText, GuiTextEditCtrl));
   addField("tabComplete", TypeBool, Offset(mTabComplete, GuiTextEditCtrl));
   addField("deniedSound", TypeAudioProfilePtr, Offset(mDeniedSound, GuiTextEditCtrl));
   addField("sinkAllKeyEvents", TypeBool, Offset(mSinkAllKeyEvents, GuiTextEditCtrl));
   addField("passwordMask", TypeString, Offset(mPasswordMask, GuiTextEditCtrl));
}

bool GuiTextEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   fitHistory();
   // Parent::onAdd has filled mText; this call carries it into mTextBuffer, which is what gets
   // edited and drawn.
   if (mText[0])
      setText(mText);
   return true;
}

// ---- Text ----------------------------------------------------------------------------------------

void GuiTextEditCtrl::setText(const char* text)
{
   // Null and empty text clear only mTextBuffer; the parent is not called, so mText and the bound
   // variable keep their values.
   if (text && text[0])
   {
      // GuiTextCtrl::setText may hand the text to a bound variable; keep a copy.
      StringBuffer whole(text);
      Parent::setText(text);
      // The buffer takes the whole text, while mText holds at most 1024 bytes of it.
      mTextBuffer = whole;
   }
   else
      mTextBuffer.setUtf8("");
   mCursorPos = S32(mTextBuffer.length());
}

void GuiTextEditCtrl::setTextUtf16(const UTF16* text)
{
   if (text && text[0])
   {
      StringBuffer whole(text);
      Parent::setText(whole.getUtf8());
      mTextBuffer = whole;
   }
   else
   {
      // Unlike setText, this passes the empty string on, so with a profile mText and the bound
      // variable are emptied too.
      Parent::setText("");
      mTextBuffer.setUtf8("");
   }
   mCursorPos = S32(mTextBuffer.length());
}

const char* GuiTextEditCtrl::getValue()
{
   // The result lives in the string table and so does not depend on later changes to mTextBuffer.
   return StringTable::insert(mTextBuffer.getUtf8(), true);
}

void GuiTextEditCtrl::setValue(const char* value)
{
   mTextBuffer.setUtf8(value ? value : "");
   mCursorPos = S32(mTextBuffer.length()) - 1;
}

void GuiTextEditCtrl::getText(char* dest, U32 size)
{
   // size counts the terminator, so with 0 there is no room even for that and dest is left
   // untouched.
   if (size == 0)
      return;
   const char* text = mTextBuffer.getUtf8();
   U32 n = U32(std::strlen(text));
   if (n >= size)
   {
      n = size - 1;
      // text[n] is the first byte left out; while it is a continuation byte the cut lies inside a
      // character. With "aé" (three bytes) and size 3, n starts at 2, steps back to 1, and only
      // "a" is copied.
      while (n > 0 && (U8(text[n]) & 0xC0) == 0x80)   // never cut a character in two
         n--;
   }
   std::memcpy(dest, text, n);
   dest[n] = 0;
}

void GuiTextEditCtrl::setCursorPos(S32 position)
{
   const S32 clamped = std::clamp(position, 0, S32(mTextBuffer.length()));
   if (clamped != mCursorPos)
   {
      mCursorPos = clamped;
      setUpdate();
   }
}

void GuiTextEditCtrl::selectAllText()
{
   // The cursor stays where it is. On an empty text the block is 0 to 0, which means no selection.
   mBlockStart = 0;
   mBlockEnd = S32(mTextBuffer.length());
   setUpdate();
}

void GuiTextEditCtrl::forceValidateText()
{
   if (mValidateCommand && mValidateCommand[0])
   {
      // The script may delete this control; the pin covers the time until evaluate returns.
      SimObjectPin pin(this);
      Con::setIntVariable("$ThisControl", S32(getId()));
      Con::evaluate(mValidateCommand, false, nullptr);
   }
}

void GuiTextEditCtrl::execConsoleCallback()
{
   // The command runs before the bound variable receives the new text. It may delete the control,
   // hence the pin and the isDeleted test before the variable is written.
   SimObjectPin pin(this);
   if (mConsoleCommand && mConsoleCommand[0])
   {
      char id[16];
      std::snprintf(id, sizeof(id), "%d", S32(getId()));
      Con::setVariable("$ThisControl", id);
      Con::evaluate(mConsoleCommand, false, nullptr);
   }
   if (!isDeleted() && mConsoleVariable && mConsoleVariable[0])
      setVariable(mTextBuffer.getUtf8());
}

// ---- History -------------------------------------------------------------------------------------

void GuiTextEditCtrl::fitHistory()
{
   const S32 size = std::max(mHistorySize, 0);
   // historySize is a script field and can change at any time, so this runs before the history is
   // stored to or stepped through. A negative size counts as 0.
   if (S32(mHistory.size()) == size)
      return;
   const S32 count = mHistoryLast + 1;
   const S32 kept = std::min(count, size);
   std::vector<StringBuffer> lines(static_cast<size_t>(size));
   for (S32 i = 0; i < kept; i++)
      lines[size_t(i)] = mHistory[size_t(count - kept + i)];
   mHistory.swap(lines);
   mHistoryLast = kept - 1;
   mHistoryIndex = std::clamp(mHistoryIndex - (count - kept), 0, mHistoryLast + 1);
}

void GuiTextEditCtrl::updateHistory(const StringBuffer& text, bool moveIndex)
{
   fitHistory();
   if (mHistorySize <= 0)
      return;
   // A line equal to the newest one is not stored again.
   if (mHistoryLast == -1 || !sameUnits(text.getUtf16(), mHistory[size_t(mHistoryLast)].getUtf16()))
   {
      if (mHistoryLast == mHistorySize - 1)
      {
         // When full, the oldest line rotates to the end and is overwritten below. Everything else
         // moved down by one, so the index follows to stay on the same line.
         std::rotate(mHistory.begin(), mHistory.begin() + 1, mHistory.end());
         if (mHistoryIndex > 0)
            mHistoryIndex--;
      }
      else
         mHistoryLast++;
      StringBuffer& line = mHistory[size_t(mHistoryLast)];
      line.setUtf8("");
      line.appendUtf16(text.getUtf16(), std::min<U32>(text.length(), HISTORY_LINE_LENGTH));
   }
   // One past the newest line, so the next Up shows the newest. Up and Down pass false to store an
   // unsaved line without losing their place.
   if (moveIndex)
      mHistoryIndex = mHistoryLast + 1;
}

const char* GuiTextEditCtrl::getHistoryLine(S32 index)
{
   // Any index outside the stored lines gives an empty string, never null.
   if (index < 0 || index > mHistoryLast || size_t(index) >= mHistory.size())
      return "";
   return mHistory[size_t(index)].getUtf8();
}

// ---- Undo and clipboard --------------------------------------------------------------------------

void GuiTextEditCtrl::saveUndoState()
{
   // There is a single undo level; each call overwrites the one before, so it must run before the
   // edit, not after.
   mUndoText = mTextBuffer;
   mUndoBlockStart = mBlockStart;
   mUndoBlockEnd = mBlockEnd;
   mUndoCursorPos = mCursorPos;
}

void GuiTextEditCtrl::handleUndo()
{
   // Swapping instead of copying keeps the present state as the new undo state, so a second undo
   // brings the edit back.
   std::swap(mTextBuffer, mUndoText);
   std::swap(mBlockStart, mUndoBlockStart);
   std::swap(mBlockEnd, mUndoBlockEnd);
   std::swap(mCursorPos, mUndoCursorPos);
}

bool GuiTextEditCtrl::eraseSelection()
{
   // The false result tells Backspace and Delete to remove a single character instead. Callers
   // save the undo state themselves.
   if (mBlockEnd <= 0)
      return false;
   // With "hello" and the block 1 to 3, two units go, "hlo" remains and the cursor lands at 1.
   mTextBuffer.erase(U32(mBlockStart), U32(mBlockEnd - mBlockStart));
   mCursorPos = mBlockStart;
   mBlockStart = mBlockEnd = 0;
   return true;
}

void GuiTextEditCtrl::copyToClipboard(bool cut)
{
   // Password text is never put on the clipboard, and so cannot be cut either.
   if (mPasswordText || mBlockEnd <= 0)
      return;
   saveUndoState();
   UTF8* selected = mTextBuffer.substringUtf8(U32(mBlockStart), U32(mBlockEnd - mBlockStart));
   Platform::writeClipboardText(selected);
   // The substring is an array owned by this method, so it is freed once the clipboard call has
   // returned.
   delete[] selected;
   if (cut)
      eraseSelection();
   mBlockStart = mBlockEnd = 0;
}

bool GuiTextEditCtrl::acceptsNumberChar(UTF16 c, S32 position) const
{
   // A minus is taken only at the very start. In insert mode an existing leading minus blocks a
   // second one; in overwrite mode the new one replaces it.
   if (c == u'-')
      return position == 0 && (!mInsertOn || mTextBuffer.getChar(0) != u'-');
   return c >= u'0' && c <= u'9';
}

void GuiTextEditCtrl::pasteFromClipboard()
{
   const char* clip = Platform::readClipboardText();
   if (!clip || !clip[0])
      return;
   StringBuffer pasted(clip);
   // The undo state is saved while the selection still exists. The selection goes before the room
   // is computed, so the units it held can be reused.
   saveUndoState();
   eraseSelection();
   // A numbers-only field takes from the clipboard only what it would take
   // from the keyboard.
   if (mProfile && mProfile->mNumbersOnly)
   {
      StringBuffer kept;
      for (U32 i = 0; i < pasted.length(); i++)
      {
         const UTF16 c = pasted.getChar(i);
         // Each unit is tested at the position it would take after those already kept. Pasting
         // "-1a-2" into an empty field keeps "-12": the letter fails, and so does the second
         // minus, which would stand at position 2.
         if (acceptsNumberChar(c, mCursorPos + S32(kept.length())) && !(c == u'-' && kept.length() > 0))
            kept.appendUtf16(&c, 1);
      }
      pasted = kept;
   }
   // With a limit of 10 and 8 units present, a paste of 5 inserts 2. The max with 0 matters
   // because setText does not apply mMaxStrLen, so the buffer may already be longer.
   const S32 room = std::max(mMaxStrLen - S32(mTextBuffer.length()), 0);
   const U32 count = std::min<U32>(pasted.length(), U32(room));
   if (count == 0)
      return;
   mTextBuffer.insertUtf16(U32(mCursorPos), pasted.getUtf16(), count);
   mCursorPos += S32(count);
}

void GuiTextEditCtrl::playDeniedSound()
{
   if (mDeniedSound)
      alxPlay(alxCreateSourceFromProfile(mDeniedSound));
}

// ---- Keys ----------------------------------------------------------------------------------------

bool GuiTextEditCtrl::passKeyToParent(const GuiEvent& event)
{
   return Parent::onKeyDown(event);
}

bool GuiTextEditCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mActive)
      return false;
   // Several branches run script that may delete this control; the pin lasts until the key has
   // been handled.
   SimObjectPin pin(this);
   setUpdate();
   const S32 length = S32(mTextBuffer.length());
   const bool shift = (event.modifier & SI_SHIFT) != 0;
   const bool ctrl = (event.modifier & SI_CTRL) != 0;

   // Tested before the modifiers, so Backspace does the same with Shift or Ctrl held.
   if (event.keyCode == KEY_BACKSPACE)
   {
      saveUndoState();
      if (!eraseSelection())
      {
         if (mCursorPos <= 0)
            return true;
         mTextBuffer.erase(U32(mCursorPos - 1), 1);
         mCursorPos--;
      }
      // Marks the text as not yet stored; the next Up or Down puts it into the history before
      // moving.
      mHistoryDirty = true;
      execConsoleCallback();
      return true;
   }

   // Replays a shortcut as another key by calling onKeyDown again with a fresh event. Without a
   // modifier it lands in the plain switch below, so Ctrl+A acts exactly as Home; Ctrl+U passes
   // SI_CTRL and reaches the Ctrl+Delete case.
   auto redirect = [this](U8 keyCode, U8 modifier = 0) {
      GuiEvent e;
      e.keyCode = keyCode;
      e.modifier = modifier;
      return onKeyDown(e);
   };

   // Every path in here returns, so with Shift and Ctrl held together the Ctrl shortcuts are not
   // reached.
   if (shift)
   {
      switch (event.keyCode)
      {
         case KEY_TAB:
            if (mTabComplete)
            {
               Con::executefOnObject(this, 2, "onTabComplete", "1");
               return true;
            }
            return onCharacter(event);
         case KEY_END:
            mBlockStart = mCursorPos;
            mBlockEnd = length;
            mCursorPos = length;
            return true;
         case KEY_HOME:
            mBlockStart = 0;
            mBlockEnd = mCursorPos;
            mCursorPos = 0;
            return true;
         case KEY_LEFT:
            if (mCursorPos > 0 && length > 0)
            {
               // A cursor at the block's end shrinks the block: 2 to 4 becomes 2 to 3. Otherwise
               // the start moves left: with the cursor at 2, the block 2 to 4 becomes 1 to 4. With
               // no selection and the cursor at 3, the block becomes 2 to 3.
               if (mCursorPos == mBlockEnd)
               {
                  mCursorPos--;
                  mBlockEnd--;
                  if (mBlockEnd == mBlockStart)
                     mBlockStart = mBlockEnd = 0;
               }
               else
               {
                  const S32 old = mCursorPos;
                  mCursorPos--;
                  mBlockStart = mCursorPos;
                  if (mBlockEnd <= 0)
                     mBlockEnd = old;
               }
            }
            return true;
         case KEY_RIGHT:
            if (mCursorPos < length)
            {
               // The mirror of Shift+Left. The test of mBlockEnd keeps a cursor at 0 without a
               // selection from being taken for the start of a block; that case starts a new
               // block, 0 to 1.
               if (mCursorPos == mBlockStart && mBlockEnd > 0)
               {
                  mCursorPos++;
                  mBlockStart++;
                  if (mBlockStart == mBlockEnd)
                     mBlockStart = mBlockEnd = 0;
               }
               else
               {
                  if (mBlockEnd <= 0)
                     mBlockStart = mBlockEnd = mCursorPos;
                  mBlockEnd++;
                  mCursorPos++;
               }
            }
            return true;
         default:
            return onCharacter(event);
      }
   }

   if (ctrl)
   {
      switch (event.keyCode)
      {
         case KEY_A: return redirect(KEY_HOME);
         case letterKey('B'): return redirect(KEY_LEFT);
         case letterKey('E'): return redirect(KEY_END);
         case letterKey('F'): return redirect(KEY_RIGHT);
         case letterKey('D'): return redirect(KEY_DELETE);
         case letterKey('N'): return redirect(KEY_DOWN);
         case letterKey('P'): return redirect(KEY_UP);
         case letterKey('U'): return redirect(KEY_DELETE, SI_CTRL);
         case letterKey('C'): copyToClipboard(false); return true;
         case letterKey('X'): copyToClipboard(true); return true;
         case letterKey('V'):
            pasteFromClipboard();
            execConsoleCallback();
            return true;
         case KEY_Z:
            // While the mouse still holds the text the key does nothing at all.
            if (!mDragHit)
               handleUndo();
            return true;
         case KEY_DELETE:
            // Clearing the whole field can be undone like any other edit.
            saveUndoState();
            mTextBuffer.setUtf8("");
            mCursorPos = mBlockStart = mBlockEnd = 0;
            execConsoleCallback();
            return true;
         default:
            return false;
      }
   }

   switch (event.keyCode)
   {
      case KEY_RETURN:
      case KEY_NUMPADENTER:
      {
         const bool returnTab = mProfile && mProfile->mReturnTab;
         // Leaving focus runs the validation, so the command and onReturn below come after it. The
         // history is then updated again, but a line equal to the newest is not added twice.
         if (returnTab)
            onLoseFirstResponder();
         updateHistory(mTextBuffer, true);
         mHistoryDirty = false;
         execAltCommand();
         // The command may have deleted the control, in which case neither onReturn nor the move
         // to the next field may follow.
         if (isDeleted())
            return true;
         if (isMethod("onReturn"))
            Con::executefOnObject(this, 1, "onReturn");
         if (returnTab && !isDeleted())
            if (GuiCanvas* canvas = findCanvas())
               canvas->tabNext();
         return true;
      }
      case KEY_ESCAPE:
         // An escape command takes the key for itself; only without one does the parent see it.
         if (mEscapeCommand && mEscapeCommand[0])
         {
            Con::evaluate(mEscapeCommand, false, nullptr);
            return true;
         }
         return passKeyToParent(event);
      case KEY_END:
         mBlockStart = mBlockEnd = 0;
         mCursorPos = length;
         return true;
      case KEY_HOME:
         mBlockStart = mBlockEnd = 0;
         mCursorPos = 0;
         return true;
      case KEY_LEFT:
         mBlockStart = mBlockEnd = 0;
         if (mCursorPos > 0)
            mCursorPos--;
         return true;
      case KEY_RIGHT:
         mBlockStart = mBlockEnd = 0;
         if (mCursorPos < length)
            mCursorPos++;
         return true;
      case KEY_UP:
         fitHistory();
         if (mHistoryDirty)
         {
            updateHistory(mTextBuffer, false);
            mHistoryDirty = false;
         }
         // At the oldest line the index stays at 0 and the field keeps its text.
         if (--mHistoryIndex < 0)
            mHistoryIndex = 0;
         else if (mHistoryIndex <= mHistoryLast)
            setTextUtf16(mHistory[size_t(mHistoryIndex)].getUtf16());
         return true;
      case KEY_DOWN:
         fitHistory();
         if (mHistoryDirty)
         {
            updateHistory(mTextBuffer, false);
            mHistoryDirty = false;
         }
         // Going past the newest line empties the field and parks the index just behind the
         // history.
         if (++mHistoryIndex > mHistoryLast)
         {
            mHistoryIndex = mHistoryLast + 1;
            setText("");
         }
         else
            setTextUtf16(mHistory[size_t(mHistoryIndex)].getUtf16());
         return true;
      case KEY_INSERT:
         mInsertOn = !mInsertOn;
         return true;
      case KEY_DELETE:
         saveUndoState();
         if (!eraseSelection())
         {
            // length was taken before the edit and still holds here, since no selection was
            // erased. At the end of the text there is nothing to delete, so no callback runs.
            if (mCursorPos >= length)
               return true;
            mTextBuffer.erase(U32(mCursorPos), 1);
         }
         mHistoryDirty = true;
         execConsoleCallback();
         return true;
      default:
         return onCharacter(event);
   }
}

bool GuiTextEditCtrl::onCharacter(const GuiEvent& event)
{
   switch (event.keyCode)
   {
      case KEY_TAB:
         // The argument tells the script the direction: "0" here, "1" from Shift+Tab in onKeyDown.
         if (mTabComplete)
         {
            Con::executefOnObject(this, 2, "onTabComplete", "0");
            return true;
         }
         return passKeyToParent(event);
      case KEY_ESCAPE:
      case KEY_UP:
      case KEY_DOWN:
         return passKeyToParent(event);
      default:
         break;
   }
   GFont* f = font();
   // Keys that produce no drawable character go to the parent unless sinkAllKeyEvents is set,
   // which swallows them.
   if (!event.ascii || !f || !f->hasGlyph(event.ascii))
      return mSinkAllKeyEvents ? true : passKeyToParent(event);

   const UTF16 c = UTF16(event.ascii);
   if (mProfile && mProfile->mNumbersOnly && !acceptsNumberChar(c, mCursorPos))
   {
      playDeniedSound();
      return true;
   }
   saveUndoState();
   // Erased before the length is read, so typing over a selection works in a full field: with a
   // limit of 5 and all of "hello" selected, "x" replaces it.
   eraseSelection();
   const S32 length = S32(mTextBuffer.length());
   // Overwriting does not lengthen the text, so only the cursor position counts there. With 5
   // units, a limit of 5 and the cursor at 2, insert mode refuses the key and overwrite mode
   // replaces unit 2.
   const bool room = mInsertOn ? length < mMaxStrLen : mCursorPos < mMaxStrLen;
   if (room)
   {
      if (mCursorPos >= length)
         mTextBuffer.appendUtf16(&c, 1);
      else
      {
         if (!mInsertOn)
            mTextBuffer.erase(U32(mCursorPos), 1);
         mTextBuffer.insertUtf16(U32(mCursorPos), &c, 1);
      }
      mCursorPos++;
   }
   else
      playDeniedSound();
   mHistoryDirty = true;
   execConsoleCallback();
   return true;
}

// ---- Focus and the input method ------------------------------------------------------------------

bool GuiTextEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (smNumAwake++ == 0)
      Platform::enableIme();
   return true;
}

void GuiTextEditCtrl::onSleep()
{
   Parent::onSleep();
   // The test for more than 0 keeps the unsigned counter from wrapping.
   if (smNumAwake > 0 && --smNumAwake == 0)
      Platform::disableIme();
}

void GuiTextEditCtrl::setFirstResponder()
{
   Parent::setFirstResponder();
   // Needed although onWake enables it too, because a field that loses focus turns the input
   // method off while others are still awake.
   Platform::enableIme();
}

void GuiTextEditCtrl::onLoseFirstResponder()
{
   SimObjectPin pin(this);
   Platform::disableIme();
   // Stored before the validation scripts run, so the history keeps what the user typed even if
   // they change the text.
   updateHistory(mTextBuffer, true);
   forceValidateText();
   // The validate command may already have deleted the control, so this is checked before each
   // further step.
   if (!isDeleted() && isMethod("onValidate"))
      Con::executefOnObject(this, 1, "onValidate");
   if (!isDeleted())
      setUpdate();
}

void GuiTextEditCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // The next drawText then drops the old scroll position and starts from the aligned one.
   mTextOffsetReset = true;
}

// ---- Mouse ---------------------------------------------------------------------------------------

S32 GuiTextEditCtrl::indexAt(const Point2I& canvasPoint)
{
   const Point2I local = globalToLocal(canvasPoint);
   const S32 length = S32(mTextBuffer.length());
   // Positions outside the box snap to the start or end of the text.
   if (local.x < 0)
      return 0;
   if (local.x >= mBounds.extent.x)
      return length;
   GFont* f = font();
   if (length == 0 || !f)
      return 0;
   // mTextOffset.x is where the text began when last drawn, in canvas coordinates, so scrolling is
   // included.
   const S32 target = canvasPoint.x - mTextOffset.x;
   const UTF16 mask = mPasswordMask && mPasswordMask[0] ? UTF16(U8(mPasswordMask[0])) : u'*';
   S32 sum = 0;
   for (S32 i = 0; i < length; i++)
   {
      // A password is measured by the mask's width, not by the characters it hides.
      const UTF16 c = mPasswordText ? mask : mTextBuffer.getChar(U32(i));
      if (f->hasGlyph(c))
         sum += f->getCharInfo(c).xIncrement;
      // A point inside a character gives the position before it. With advances of 8 and a target
      // of 20 the sums run 8, 16, 24, so the result is 2.
      if (sum > target)
         return i;
   }
   return length;
}

void GuiTextEditCtrl::onMouseDown(const GuiEvent& event)
{
   mDragHit = false;
   if (event.mouseClickCount >= 2)
      selectAllText();
   else
      mBlockStart = mBlockEnd = 0;
   // Also runs after a double click, so the cursor goes to the pressed spot while everything stays
   // selected.
   mCursorPos = indexAt(event.mousePoint);
   // The fixed end of any selection made by dragging from here.
   mMouseDragStart = mCursorPos;
   lockMouse();
   mDragHit = true;
   setFirstResponder();
}

void GuiTextEditCtrl::onMouseDragged(const GuiEvent& event)
{
   const S32 x = globalToLocal(event.mousePoint).x;
   // Beyond an edge the mouse no longer sets the cursor; mScrollDir makes beforeRender move it one
   // position per frame instead.
   if (x < 0)
      mScrollDir = -1;
   else if (x >= mBounds.extent.x)
      mScrollDir = 1;
   else
   {
      mScrollDir = 0;
      mCursorPos = indexAt(event.mousePoint);
   }
   // Ordering the two ends lets a drag go either way: from 5 back to 2 gives the block 2 to 5.
   mBlockStart = std::min(mMouseDragStart, mCursorPos);
   mBlockEnd = std::max(mMouseDragStart, mCursorPos);
   if (mBlockStart == mBlockEnd)
      mBlockStart = mBlockEnd = 0;
   setUpdate();
}

void GuiTextEditCtrl::onMouseUp(const GuiEvent& event)
{
   mScrollDir = 0;
   mDragHit = false;
   unlockMouse();
}

void GuiTextEditCtrl::beforeRender()
{
   // Runs before the focus test, so an unfocused field still follows its bound variable.
   Parent::beforeRender();
   if (!isFirstResponder())
      return;
   mNumFramesElapsed++;
   const U32 now = Platform::getGameClock();
   // The cursor flips after more than 500 ms and at least four frames, so a low frame rate slows
   // the blinking. The unsigned difference stays right when the clock wraps.
   if (now - mTimeLastCursorFlipped > 500 && mNumFramesElapsed > 3)
   {
      mCursorOn = !mCursorOn;
      mTimeLastCursorFlipped = now;
      mNumFramesElapsed = 0;
      setUpdate();
   }
   if (mDragHit)
      mCursorPos = std::clamp(mCursorPos + mScrollDir, 0, S32(mTextBuffer.length()));
}

// ---- Drawing -------------------------------------------------------------------------------------

void GuiTextEditCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   // Draws from mTextBuffer and does not call the parent's onRender, which would draw mText.
   const RectI rect(offset, mBounds.extent);
   GuiControlProfile* profile = mProfile;
   if (!profile)
      return;
   const bool focused = isFirstResponder();
   if (profile->mOpaque)
      dglDrawRectFill(rect, focused ? profile->mFillColorHL : profile->mFillColor);
   if (profile->mBorder)
      guiRenderBorder(rect, profile);
   drawText(rect, focused);
}

void GuiTextEditCtrl::drawText(const RectI& rect, bool focused)
{
   GuiControlProfile* profile = mProfile;
   GFont* f = font();
   if (!profile || !f)
      return;
   const S32 length = S32(mTextBuffer.length());
   // A cursor outside the text is moved to its end before it is used as an index below.
   if (mCursorPos < 0 || mCursorPos > length)
      mCursorPos = length;

   // Masking happens on a copy, so the real text is never altered. With a one-character mask,
   // positions in display match those in mTextBuffer.
   StringBuffer display;
   if (mPasswordText)
      for (S32 i = 0; i < length; i++)
         display.appendUtf8(mPasswordMask ? mPasswordMask : "*");
   else
      display = mTextBuffer;
   const UTF16* units = display.getUtf16();
   const S32 displayLength = S32(display.length());

   const S32 mx = profile->mTextOffset.x ? profile->mTextOffset.x : 3;
   const S32 my = profile->mTextOffset.y;
   // Centres the line vertically: a box 20 high with no offset and a font 14 high puts the text 3
   // below the top.
   const S32 textY = rect.point.y + my + (rect.extent.y - 2 * my - f->getHeight()) / 2;
   const S32 w = S32(f->measureTextN(units, U32(displayLength)));
   S32 x = rect.point.x + mx;
   // Justification applies only to text that fits; longer text starts at the left margin and
   // scrolls.
   const bool fits = w < rect.extent.x - mx;
   if (fits)
   {
      if (profile->mAlignment == GuiControlProfile::RightJustify)
         x = rect.point.x + (rect.extent.x - mx) - w;
      else if (profile->mAlignment == GuiControlProfile::CenterJustify)
         x = rect.point.x + (rect.extent.x - w) / 2;
   }
   const ColorI textColor = mActive ? profile->fontColor() : profile->fontColorNA();

   mTextOffset.y = textY;
   if (mTextOffsetReset)
   {
      mTextOffset.x = x;
      mTextOffsetReset = false;
   }
   const S32 right = rect.point.x + rect.extent.x - mx;
   // Text that fits never stays scrolled. Longer right or centre justified text is pulled back
   // when a gap opens: with right at 200, a width of 300 and an offset of -120 it would end at
   // 180, so the offset becomes -100.
   if (fits)
      mTextOffset.x = x;
   else if (profile->mAlignment != GuiControlProfile::LeftJustify && mTextOffset.x + w < right)
      mTextOffset.x = right - w;

   Point2I cursorTop, cursorBottom;
   if (focused)
   {
      // Scroll by a quarter of the box when the cursor leaves it.
      const S32 c = mCursorPos > 0 ? S32(f->measureTextN(units, U32(mCursorPos))) : 0;
      // Past the last character there is no width to read, so the margin stands in for it.
      const S32 cw = mCursorPos < displayLength ? S32(f->getCharInfo(units[mCursorPos]).width) : mx;
      const S32 q = rect.extent.x / 4;
      // For a box from 0 to 100 with margin 3, right is 97 and q is 25. With a text width of 150
      // and the cursor at 100, an offset of 3 becomes -22. With the cursor at 150, the text's end
      // is set against the right edge instead, giving -53.
      if (mTextOffset.x + c + cw >= right)
         mTextOffset.x = w < c + q ? right - w : mTextOffset.x - q;
      else if (mTextOffset.x + c < rect.point.x + mx)
         mTextOffset.x = c - q < 0 ? rect.point.x + mx : mTextOffset.x + q;
      const S32 cx = mTextOffset.x + c;
      if (f->getHeight() < rect.extent.y)
      {
         cursorTop.set(cx, textY);
         cursorBottom.set(cx, textY + f->getHeight());
      }
      else
      {
         cursorTop.set(cx, rect.point.y);
         cursorBottom.set(cx, rect.point.y + rect.extent.y);
      }
   }
   else
      mBlockStart = mBlockEnd = 0;
   // setText and the history keys replace the text without touching the block, so a stale one is
   // dropped here before it indexes units.
   if (mBlockStart > displayLength || mBlockEnd > displayLength || mBlockStart > mBlockEnd)
      mBlockStart = mBlockEnd = 0;

   // A selection splits the line into three runs, and pen advances by the drawn width of each. For
   // "hello" with the block 1 to 3 they are "h", "el" and "lo".
   Point2I pen = mTextOffset;
   dglSetBitmapModulation(textColor.toColorF());
   if (mBlockEnd > 0)
   {
      if (mBlockStart > 0)
         pen.x += S32(dglDrawTextN(f, pen, units, U32(mBlockStart), profile->mFontColors));
      const S32 n = mBlockEnd - mBlockStart;
      const S32 selWidth = S32(f->measureTextN(units + mBlockStart, U32(n)));
      // The bar is filled before the selected run is drawn, so it lies behind those characters.
      dglDrawRectFillCorners(Point2I(pen.x, rect.point.y),
                             Point2I(pen.x + selWidth, rect.point.y + rect.extent.y - 1), profile->fontColorSEL());
      dglSetBitmapModulation(profile->fontColorHL().toColorF());
      pen.x += S32(dglDrawTextN(f, pen, units + mBlockStart, U32(n), profile->mFontColors));
      // Restores the normal colour for the run after the selection.
      dglSetBitmapModulation(textColor.toColorF());
      if (mBlockEnd < displayLength)
         dglDrawTextN(f, pen, units + mBlockEnd, U32(displayLength - mBlockEnd), profile->mFontColors);
   }
   else if (displayLength > 0)
      dglDrawTextN(f, pen, units, U32(displayLength), profile->mFontColors);

   // Drawn last so that the selection bar cannot cover it.
   if (focused && mCursorOn)
      dglDrawLinePoints(cursorTop, cursorBottom, profile->mCursorColor);
}
