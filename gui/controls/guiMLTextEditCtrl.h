// guiMLTextEditCtrl.h -- the multi-line editor over the rich text control: typing, deletion, clipboard, cursor keys and the maxChars limit.
#pragma once

#include "gui/controls/guiMLTextCtrl.h"

/// A GuiMLTextCtrl whose text the keyboard edits.  Tags stay tags: the
/// layout runs again after every edit (at the next frame).  Links are drawn
/// but a press does not arm them.  The text never grows beyond maxChars - 1
/// units when maxChars is above 0; a refused insertion plays "deniedSound".
/// Escape runs "escapeCommand" when it is set.
class GuiMLTextEditCtrl : public GuiMLTextCtrl
{
   typedef GuiMLTextCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiMLTextEditCtrl);
   GuiMLTextEditCtrl();
   ~GuiMLTextEditCtrl() override;
   static void initPersistFields();

   /// The first count bytes of utf8, cut to the room maxChars leaves, go in
   /// at position; with no room the denied sound plays and nothing changes.
   void insertChars(const char* utf8, U32 count, U32 position);
   /// Units start up to end (end excluded).
   void deleteChars(U32 start, U32 end);
   void deleteSelection();

   /// The editor is at least as tall as its parent.
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onKeyDown(const GuiEvent& event) override;

protected:
   void handleDeletion(U32 key);
   void handleMoveKeys(U32 key);
   void playDeniedSound();

   StringTableEntry mEscapeCommand;
};
