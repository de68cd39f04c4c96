// guiTextEditCtrl.h -- the one-line text entry field: cursor, selection, clipboard, one-level undo, history, password mask and horizontal scrolling.
#pragma once

#include "core/stringBuffer.h"
#include "gui/controls/guiTextCtrl.h"

#include <vector>

class AudioProfile;

/// The edited text lives in a UTF-16 StringBuffer; positions are unit
/// indexes.  Typed characters arrive as key events carrying a character
/// (the canvas delivers the platform's text input that way).
///
/// Invariants kept by the key and mouse handlers: a selection is the
/// half-open range [blockStart, blockEnd) with 0 <= blockStart < blockEnd
/// <= length, and "no selection" is blockStart = blockEnd = 0;
/// 0 <= cursor <= length.  The history holds at most historySize lines
/// of at most 1024 units, oldest first; it follows historySize even when a
/// script changes it after the control was added.
///
/// Scripts hear of every typed, deleted, pasted or cleared change through
/// the command (with $ThisControl) and the bound variable; "validate" and
/// "onValidate" when the focus leaves; the alt command and "onReturn" on
/// Return; "escapeCommand" on Escape; "onTabComplete" with tabComplete.
class GuiTextEditCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   enum
   {
      HISTORY_LINE_LENGTH = 1024,
   };

   DECLARE_CONOBJECT(GuiTextEditCtrl);
   GuiTextEditCtrl();
   ~GuiTextEditCtrl() override;
   static void initPersistFields();

   /// The whole text (not cut to maxLength), cursor at its end; the
   /// selection and the history are kept.
   void setText(const char* text = nullptr) override;
   virtual void setTextUtf16(const UTF16* text);
   /// Interned UTF-8 copy of the text.
   const char* getValue() override;
   /// Replaces the buffer only; the cursor goes to length - 1 and is brought
   /// back into range at the next draw.
   void setValue(const char* value) override;
   /// UTF-8, cut to fit size bytes with the NUL.
   void getText(char* dest, U32 size);
   bool hasText() { return mTextBuffer.length() != 0; }
   S32 getCursorPos() const { return mCursorPos; }
   void setCursorPos(S32 position);
   void selectAllText();
   /// Runs "validate" (without "onValidate").
   void forceValidateText();
   /// Remembers text as the newest line unless it equals it; with moveIndex
   /// Up/Down start again from the newest line.
   void updateHistory(const StringBuffer& text, bool moveIndex);
   /// The command with $ThisControl, then the bound variable gets the text.
   void execConsoleCallback();
   /// Draws the text into rect (canvas pixels), with the cursor when focused.
   virtual void drawText(const RectI& rect, bool focused);

   S32 getBlockStart() const { return mBlockStart; }
   S32 getBlockEnd() const { return mBlockEnd; }
   bool isInsertMode() const { return mInsertOn; }
   S32 getHistoryCount() const { return mHistoryLast + 1; }
   /// Line i of the history, 0 the oldest, as UTF-8; "" outside.
   const char* getHistoryLine(S32 index);
   S32 getTextOffsetX() const { return mTextOffset.x; }

   bool onAdd() override;
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void setFirstResponder() override;
   void onLoseFirstResponder() override;
   bool onKeyDown(const GuiEvent& event) override;

protected:
   /// The unit index under a canvas point (see the drawing rules).
   S32 indexAt(const Point2I& canvasPoint);
   void saveUndoState();
   void handleUndo();
   void copyToClipboard(bool cut);
   void pasteFromClipboard();
   void playDeniedSound();
   /// Removes the selection, cursor to its start; false when there is none.
   bool eraseSelection();
   bool onCharacter(const GuiEvent& event);
   bool passKeyToParent(const GuiEvent& event);
   /// Follows a changed historySize, keeping the newest lines.
   void fitHistory();
   /// "-" only at 0 (and once), else digits.
   bool acceptsNumberChar(UTF16 c, S32 position) const;
   GFont* font() const { return mFont.getPointer(); }

   StringBuffer mTextBuffer;
   StringTableEntry mValidateCommand;
   StringTableEntry mEscapeCommand;
   AudioProfile* mDeniedSound = nullptr;
   S32 mNumFramesElapsed = 0;
   U32 mTimeLastCursorFlipped = 0;
   bool mCursorOn = false;
   bool mInsertOn = true;
   S32 mMouseDragStart = 0;
   Point2I mTextOffset;
   bool mTextOffsetReset = true;
   bool mDragHit = false;
   bool mTabComplete = false;
   S32 mScrollDir = 0;
   StringBuffer mUndoText;
   S32 mUndoBlockStart = 0;
   S32 mUndoBlockEnd = 0;
   S32 mUndoCursorPos = 0;
   S32 mBlockStart = 0;
   S32 mBlockEnd = 0;
   S32 mCursorPos = 0;
   bool mHistoryDirty = false;
   S32 mHistoryLast = -1;
   S32 mHistoryIndex = 0;
   S32 mHistorySize = 0;
   bool mPasswordText = false;
   StringTableEntry mPasswordMask;
   bool mSinkAllKeyEvents = false;
   std::vector<StringBuffer> mHistory;

   static U32 smNumAwake;
};
