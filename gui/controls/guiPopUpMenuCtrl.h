// guiPopUpMenuCtrl.h -- the drop-down list box: entries with colour schemes and colour boxes, and the temporary list it opens.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiTextListCtrl.h"

#include <vector>

class GuiScrollCtrl;
class GuiPopUpMenuCtrl;

/// The open menu's list: draws entries in their scheme colours with colour
/// boxes, and closes the menu when a row is chosen (mouse release, Return)
/// or cancelled (Escape).  Made by the menu with `new`; lives only while the
/// menu is open.
class GuiPopupTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   explicit GuiPopupTextListCtrl(GuiPopUpMenuCtrl* menu = nullptr) : mPopUpCtrl(menu) {}

   void onMouseUp(const GuiEvent& event) override;
   /// A press only marks; the row is chosen on release.
   void onMouseDown(const GuiEvent& event) override {}
   bool onKeyDown(const GuiEvent& event) override;
   void onCellSelected(Point2I cell) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

protected:
   /// Draws the colour box and the one or two tab fields of a row;
   /// indent moves a one-field row right.
   void renderRow(Point2I offset, Point2I cell, bool selected, bool mouseOver, S32 indent);

   GuiPopUpMenuCtrl* mPopUpCtrl;
};

/// Covers the canvas as a dialog of layer 99 while the menu is open; a
/// press on it (beside the list) closes the menu.
class GuiPopUpBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* menu, GuiPopupTextListCtrl* list) : mPopUpCtrl(menu), mTextList(list) {}
   void onMouseDown(const GuiEvent& event) override;

private:
   GuiPopUpMenuCtrl* mPopUpCtrl;
   GuiPopupTextListCtrl* mTextList;
};

/// A text control showing the chosen entry; pressing it (or Return, or
/// "forceOnAction") opens the list below, or above when there is no room
/// below.  Closing picks the list's selected row: "onSelect"(id, text) or
/// "onCancel", then the command; the chosen id goes to the bound variable.
///
/// Entry texts hold at most 255 characters; "word|r|g|b" gives the entry a
/// colour box (missing parts read as 0).  Selection indexes always refer to
/// the entry vector, whatever order the list was shown in.
class GuiPopUpMenuCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   enum
   {
      ENTRY_TEXT_LENGTH = 255,
      DIALOG_LAYER = 99,
   };

   struct Entry
   {
      char buf[ENTRY_TEXT_LENGTH + 1] = {};
      S32 id = 0;
      U16 ascii = 0;        ///< the character after the first "~", 0 when none
      U16 scheme = 0;
      bool usesColorBox = false;
      ColorI colorbox;
   };
   struct Scheme
   {
      U32 id = 0;
      ColorI fontColor, fontColorHL, fontColorSEL;
   };

   DECLARE_CONOBJECT(GuiPopUpMenuCtrl);
   GuiPopUpMenuCtrl();
   ~GuiPopUpMenuCtrl() override;
   static void initPersistFields();

   /// Nothing for null text.
   void addEntry(const char* text, S32 id, U32 scheme = 0);
   /// Id 0 is ignored.
   void addScheme(U32 id, ColorI fontColor, ColorI fontColorHL, ColorI fontColorSEL);
   /// Empties the entries (not the schemes) and the text; an open list stays open.
   void clear();
   void sort();
   void sortID();
   /// Exact (case-sensitive) match; -1 when none.
   S32 findText(const char* text) const;
   /// "" when no entry has the id.
   const char* getTextById(S32 id) const;
   /// 0 when nothing is selected.
   S32 getSelected() const;
   S32 getSelectedIndex() const { return mSelIndex; }
   virtual void setSelected(S32 id, bool notify = true);
   void setFirstSelected();
   void setNoneSelected();
   /// False when the entry has no colour box.
   bool getColoredBox(ColorI& color, S32 id) const;
   /// False when no entry has the id.
   virtual bool getFontColor(ColorI& color, S32 id, bool selected, bool mouseOver) const;
   void setBitmap(const char* name);
   /// Adds the labels of an enumerated field of a class; warns on failure.
   void setEnumContent(const char* className, const char* fieldName);
   void replaceText(bool replace) { mReplaceText = replace; }

   S32 getEntryCount() const { return S32(mEntries.size()); }
   const Entry& getEntry(S32 index) const { return mEntries[size_t(index)]; }
   const Entry* findEntry(S32 id) const;
   bool isOpen() const { return mInAction; }
   GuiPopupTextListCtrl* getList() const { return mTl; }
   GuiScrollCtrl* getScroll() const { return mSc; }
   GuiPopUpBackgroundCtrl* getBackground() const { return mBackground; }
   /// Set by a press on the background, read by the list's selection.
   bool mBackgroundCancel = false;

   bool onAdd() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseDown(const GuiEvent& event) override { onAction(); }
   void onMouseEnter(const GuiEvent& event) override { mMouseOver = true; }
   void onMouseLeave(const GuiEvent& event) override { mMouseOver = false; }
   bool onKeyDown(const GuiEvent& event) override;
   void onAction() override;

   virtual void openPopUp();
   /// Called after an entry is added while the list is open.
   virtual void refreshPopUp() {}
   virtual void closePopUp();

protected:
   virtual GuiPopupTextListCtrl* createList();
   /// The text of the chosen index when replacing text; "" when none.
   void showEntry(S32 index);
   /// Calls "onSelect"(id, text) when the namespace defines it.
   void notifySelect(S32 index);
   void runCommand();

   GuiPopupTextListCtrl* mTl = nullptr;
   GuiScrollCtrl* mSc = nullptr;
   GuiPopUpBackgroundCtrl* mBackground = nullptr;
   std::vector<Entry> mEntries;
   std::vector<Scheme> mSchemes;
   S32 mSelIndex = -1;
   S32 mMaxPopupHeight = 200;
   bool mSbUsesNAColor = false;
   bool mReverseTextList = false;
   StringTableEntry mBitmapName;
   Point2I mBitmapBounds;
   S32 mRevNum = 0;
   bool mInAction = false;
   bool mReplaceText = false;
   bool mMouseOver = false;
   TextureHandle mTextureNormal;
   TextureHandle mTextureDepressed;
};
