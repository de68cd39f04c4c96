// guiPopUpMenuCtrl.cpp -- the drop-down list box: entries, opening above or below, closing, and drawing.
#include "gui/controls/guiPopUpMenuCtrl.h"

#include "bindings/math/mathTypes.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/language/numberText.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/controls/guiTriangleRender.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/inputCodes.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Implements a drop-down box whose entries live in mEntries, with mSelIndex as the index of the
// chosen one. openPopUp builds a list inside a scroll control inside a background as large as the
// canvas, and pushes that as a dialog. The list's keys and releases and the background's presses
// end in closePopUp, which turns the selected row back into an entry index, updates the text and
// variable, calls script and deletes the three controls. mInAction is true only between the two,
// and mRevNum tells closePopUp whether the rows were reversed.
IMPLEMENT_CONOBJECT(GuiPopUpMenuCtrl);

namespace
{
   const ColorI Black(0, 0, 0, 255);

   /// The first tab field and, when there is one, the second (to the next tab or the end).
   struct TabFields
   {
      std::string first, second;
      bool two = false;
   };
   // The text must not be null. "a\tb\tc" gives "a" and "b" and drops the rest; "a\t" still counts
   // as two fields, the second empty. Each field is cut to ENTRY_TEXT_LENGTH.
   TabFields splitTabs(const char* text)
   {
      TabFields fields;
      const char* tab = std::strchr(text, '\t');
      if (!tab)
      {
         fields.first.assign(text, std::min<size_t>(std::strlen(text), GuiPopUpMenuCtrl::ENTRY_TEXT_LENGTH));
         return fields;
      }
      fields.two = true;
      fields.first.assign(text, std::min<size_t>(size_t(tab - text), GuiPopUpMenuCtrl::ENTRY_TEXT_LENGTH));
      const char* rest = tab + 1;
      const char* end = std::strchr(rest, '\t');
      const size_t n = end ? size_t(end - rest) : std::strlen(rest);
      fields.second.assign(rest, std::min<size_t>(n, GuiPopUpMenuCtrl::ENTRY_TEXT_LENGTH));
      return fields;
   }

   // Decides between a bitmap border and plain fills with lines; it needs both a child profile and
   // a built bitmap array.
   bool hasFrame(const GuiControlProfile* profile)
   {
      return profile->mProfileForChildren && !profile->mBitmapArrayRects.empty();
   }

   /// Width of the bitmap array's third piece, 0 when there is none.
   S32 thirdPieceWidth(const GuiControlProfile* profile)
   {
      return profile->mBitmapArrayRects.size() > 2 ? profile->mBitmapArrayRects[2].extent.x : 0;
   }

   // Falls back to the given profile when it has no child profile of the right type, and to null
   // only when the given one is null.
   GuiControlProfile* childProfile(GuiControlProfile* profile)
   {
      if (auto* children = dynamic_cast<GuiControlProfile*>(profile ? profile->mProfileForChildren : nullptr))
         return children;
      return profile;
   }
}

// ---- The list and the background -----------------------------------------------------------------

void GuiPopupTextListCtrl::onCellSelected(Point2I cell)
{
   // After a press on the background, selection changes no longer reach script.
   if (mPopUpCtrl && mPopUpCtrl->mBackgroundCancel)
      return;
   // The script method may delete this list; the pin keeps the object's memory valid so that
   // isDeleted can still be asked afterwards.
   SimObjectPin pin(this);
   if (isMethod("onSelect"))
   {
      char column[32], row[32];
      scriptFormatFloat(column, sizeof(column), cell.x);
      scriptFormatFloat(row, sizeof(row), cell.y);
      Con::executefOnObject(this, 3, "onSelect", column, row);
   }
   if (!isDeleted())
      execCommand();
}

bool GuiPopupTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!isLive())
      return false;
   if (event.modifier == 0 && mPopUpCtrl)
   {
      if (event.keyCode == KEY_RETURN)
      {
         mPopUpCtrl->closePopUp();
         return true;
      }
      if (event.keyCode == KEY_ESCAPE)
      {
         // With no cell selected, closePopUp reads row -1 and takes the cancel path.
         mSelectedCell.set(-1, -1);
         mPopUpCtrl->closePopUp();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiPopupTextListCtrl::onMouseUp(const GuiEvent& event)
{
   // Both the selection's script calls and closePopUp can delete the list while this handler is
   // still running, so it stays pinned until the end.
   SimObjectPin pin(this);
   GuiArrayCtrl::onMouseDown(event);   // the cell grid's press selects the row
   if (!isDeleted() && mPopUpCtrl)
      mPopUpCtrl->closePopUp();
}

void GuiPopupTextListCtrl::renderRow(Point2I offset, Point2I cell, bool selected, bool mouseOver, S32 indent)
{
   GuiControlProfile* profile = mProfile;
   if (!profile || !mPopUpCtrl || cell.y < 0 || cell.y >= getRowCount())
      return;
   const Entry& row = mList[size_t(cell.y)];
   S32 x = offset.x + profile->mTextOffset.x;
   ColorI box;
   // The box is 15 wide and pushes the text right: with a text offset of 4 the box starts at 4 and
   // the text at 4 + 4 + 15 = 23.
   if (mPopUpCtrl->getColoredBox(box, row.id))
   {
      const RectI boxRect(x, offset.y + 2, 15, 10);
      dglDrawRectFill(boxRect, box);
      dglDrawRect(boxRect, Black);
      x += profile->mTextOffset.x + 15;
   }
   // The profile's colour is what remains if getFontColor finds no entry for the row's id.
   ColorI color = profile->fontColor();
   mPopUpCtrl->getFontColor(color, row.id, selected, mouseOver);
   dglSetBitmapModulation(color.toColorF());
   const TabFields fields = splitTabs(row.text.c_str());
   if (!fields.two)
      dglDrawText(mFont, Point2I(x + indent, offset.y), fields.first.c_str());
   else
   {
      dglDrawText(mFont, Point2I(x, offset.y), fields.first.c_str());
      const S32 w = mFont ? S32(mFont->measureText(fields.second.c_str())) : 0;
      // The second field is right-aligned in the cell: a cell 200 wide, an offset of 4 and a text
      // 30 wide put it at 166.
      dglDrawText(mFont, Point2I(offset.x + mCellSize.x - profile->mTextOffset.x - w, offset.y),
                  fields.second.c_str());
   }
}

void GuiPopupTextListCtrl::onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver)
{
   // Hovering wins over being selected; the fill goes first because the text is drawn over it.
   if (mouseOver)
      dglDrawRectFill(RectI(offset, mCellSize), Black);
   else if (selected)
      dglDrawRectFill(RectI(offset, mCellSize), ColorI(128, 128, 128, 255));
   renderRow(offset, cell, selected, mouseOver, 0);
}

// The flag mutes the list's onCellSelected, but closePopUp does not test it and still applies
// whatever row is selected. The pin is needed because closePopUp deletes this background.
void GuiPopUpBackgroundCtrl::onMouseDown(const GuiEvent& event)
{
   SimObjectPin pin(this);
   mPopUpCtrl->mBackgroundCancel = true;
   mPopUpCtrl->closePopUp();
}

// ---- The menu --------------------------------------------------------------------------------------

GuiPopUpMenuCtrl::GuiPopUpMenuCtrl() : mBitmapBounds(16, 16)
{
   mActive = true;
   mBitmapName = StringTable::insert("");
}

GuiPopUpMenuCtrl::~GuiPopUpMenuCtrl() = default;

void GuiPopUpMenuCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("maxPopupHeight", TypeS32, Offset(mMaxPopupHeight, GuiPopUpMenuCtrl));
   addField("sbUsesNAColor", TypeBool, Offset(mSbUsesNAColor, GuiPopUpMenuCtrl));
   addField("reverseTextList", TypeBool, Offset(mReverseTextList, GuiPopUpMenuCtrl));
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiPopUpMenuCtrl));
   addField("bitmapBounds", TypePoint2I, Offset(mBitmapBounds, GuiPopUpMenuCtrl));
}

bool GuiPopUpMenuCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mSelIndex = -1;
   mReplaceText = true;
   return true;
}

bool GuiPopUpMenuCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // While asleep setBitmap only stores the name, so the textures are loaded here.
   setBitmap(mBitmapName);
   mProfile->buildBitmapArray();
   if (GuiControlProfile* children = childProfile(mProfile))
      if (children != mProfile.get())
      {
         // The child profile is held by a reference while its bitmap array is built, as this
         // control itself wakes only its own profile.
         children->incRefCount();
         children->buildBitmapArray();
         children->decRefCount();
      }
   return true;
}

void GuiPopUpMenuCtrl::onSleep()
{
   mTextureNormal.release();
   mTextureDepressed.release();
   Parent::onSleep();
   // A list that is still open is closed too, including its script calls.
   closePopUp();
}

void GuiPopUpMenuCtrl::setBitmap(const char* name)
{
   mBitmapName = StringTable::insert(name ? name : "");
   if (!mAwake)
      return;
   if (mBitmapName[0])
   {
      const std::string base(mBitmapName);
      mTextureNormal.set((base + "_n").c_str());
      // The name is a base: "arrow" loads "arrow_n" and "arrow_d", and without the latter the
      // normal picture also serves for the open state.
      if (!mTextureDepressed.set((base + "_d").c_str()))
         mTextureDepressed = mTextureNormal;
   }
   else
   {
      mTextureNormal.release();
      mTextureDepressed.release();
   }
   setUpdate();
}

// ---- Entries -------------------------------------------------------------------------------------

void GuiPopUpMenuCtrl::addEntry(const char* text, S32 id, U32 scheme)
{
   if (!text)
      return;
   Entry entry;
   std::strncpy(entry.buf, text, ENTRY_TEXT_LENGTH);
   // strncpy writes no terminator when the text fills the whole length.
   entry.buf[ENTRY_TEXT_LENGTH] = 0;
   entry.id = id;
   // Kept in 16 bits, so a scheme id has to stay below 65536 to be found again by getFontColor.
   entry.scheme = U16(scheme);
   // The character after the first tilde is kept as a code, so "Save~S" stores 83; the tilde
   // itself stays in the text.
   if (const char* tilde = std::strchr(entry.buf, '~'))
      entry.ascii = U16(U8(tilde[1]));
   if (char* bar = std::strchr(entry.buf, '|'))
   {
      // "text|r|g|b": the parts that are missing read as 0.
      S32 rgb[3] = {0, 0, 0};
      // The bar's position is carried over to the full text, so colour numbers that were cut off
      // in buf are still read. "Red|255|128" leaves "Red" with the colour 255, 128, 0.
      const char* p = text + (bar - entry.buf);
      for (S32 i = 0; i < 3 && p && *p == '|'; i++)
      {
         rgb[i] = Platform::atoi(p + 1);
         p = std::strchr(p + 1, '|');
      }
      *bar = 0;
      entry.usesColorBox = true;
      entry.colorbox.set(U8(rgb[0]), U8(rgb[1]), U8(rgb[2]), 255);
   }
   mEntries.push_back(entry);
   // An open list has its own copy of the rows, so the new entry must be added there too.
   if (mInAction && mTl)
   {
      mTl->addEntry(id, entry.buf);
      refreshPopUp();
   }
}

void GuiPopUpMenuCtrl::addScheme(U32 id, ColorI fontColor, ColorI fontColorHL, ColorI fontColorSEL)
{
   // Id 0 is what an entry without a scheme carries, so no scheme may use it.
   if (id == 0)
      return;
   mSchemes.push_back(Scheme{id, fontColor, fontColorHL, fontColorSEL});
}

void GuiPopUpMenuCtrl::clear()
{
   // The colour schemes are kept; only entries, text and selection go.
   mEntries.clear();
   setText("");
   mSelIndex = -1;
   mRevNum = 0;
}

void GuiPopUpMenuCtrl::sort()
{
   // The order ignores case; entries with equal text may come out in any order, as std::sort is
   // not stable.
   std::sort(mEntries.begin(), mEntries.end(),
             [](const Entry& a, const Entry& b) { return Platform::stricmp(a.buf, b.buf) < 0; });
}

void GuiPopUpMenuCtrl::sortID()
{
   std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
}

// With duplicate ids the first entry wins. The pointer leads into mEntries and is good only until
// entries are added, sorted or cleared.
const GuiPopUpMenuCtrl::Entry* GuiPopUpMenuCtrl::findEntry(S32 id) const
{
   for (const Entry& entry : mEntries)
      if (entry.id == id)
         return &entry;
   return nullptr;
}

S32 GuiPopUpMenuCtrl::findText(const char* text) const
{
   // The comparison is exact, including case, and a null text is looked up as an empty one.
   for (const Entry& entry : mEntries)
      if (std::strcmp(entry.buf, text ? text : "") == 0)
         return entry.id;
   return -1;
}

const char* GuiPopUpMenuCtrl::getTextById(S32 id) const
{
   const Entry* entry = findEntry(id);
   return entry ? entry->buf : "";
}

S32 GuiPopUpMenuCtrl::getSelected() const
{
   // 0 stands for no selection, so an entry with id 0 cannot be told apart from none.
   return mSelIndex >= 0 && mSelIndex < getEntryCount() ? mEntries[size_t(mSelIndex)].id : 0;
}

bool GuiPopUpMenuCtrl::getColoredBox(ColorI& color, S32 id) const
{
   const Entry* entry = findEntry(id);
   // The caller's colour is left untouched when the result is false.
   if (!entry || !entry->usesColorBox)
      return false;
   color = entry->colorbox;
   return true;
}

bool GuiPopUpMenuCtrl::getFontColor(ColorI& color, S32 id, bool selected, bool mouseOver) const
{
   const Entry* entry = findEntry(id);
   if (!entry)
      return false;
   // An entry whose scheme was never added falls through to the profile's colours. In both sets
   // selected goes before hovered.
   if (entry->scheme != 0)
      for (const Scheme& scheme : mSchemes)
         if (scheme.id == entry->scheme)
         {
            color = selected ? scheme.fontColorSEL : (mouseOver ? scheme.fontColorHL : scheme.fontColor);
            return true;
         }
   if (GuiControlProfile* profile = mProfile)
      color = selected ? profile->fontColorSEL() : (mouseOver ? profile->fontColorHL() : profile->fontColorNA());
   return true;
}

void GuiPopUpMenuCtrl::showEntry(S32 index)
{
   // An index out of range blanks the text; with mReplaceText off the text is never changed here.
   if (mReplaceText)
      setText(index >= 0 && index < getEntryCount() ? mEntries[size_t(index)].buf : "");
}

// The index must be valid, as it is not checked here.
void GuiPopUpMenuCtrl::notifySelect(S32 index)
{
   if (!isMethod("onSelect"))
      return;
   char id[16];
   std::snprintf(id, sizeof(id), "%d", mEntries[size_t(index)].id);
   // A local copy, because the script method may change or clear the entries while it runs.
   const std::string text = mEntries[size_t(index)].buf;
   Con::executefOnObject(this, 3, "onSelect", id, text.c_str());
}

void GuiPopUpMenuCtrl::runCommand()
{
   if (mConsoleCommand && mConsoleCommand[0])
      Con::evaluate(mConsoleCommand, false, nullptr);
}

void GuiPopUpMenuCtrl::setSelected(S32 id, bool notify)
{
   SimObjectPin pin(this);
   for (S32 i = 0; i < getEntryCount(); i++)
      if (mEntries[size_t(i)].id == id)
      {
         // Index and text are set before the script call, so the method already sees the new
         // selection. This path does not run the console command.
         mSelIndex = i;
         showEntry(i);
         if (notify)
            notifySelect(i);
         return;
      }
   showEntry(-1);
   mSelIndex = -1;
   if (!notify)
      return;
   if (isMethod("onCancel"))
      Con::executefOnObject(this, 1, "onCancel");
   // An unknown id runs the command after onCancel, while -1, the plain way to deselect, does not.
   if (id != -1 && !isDeleted())
      runCommand();
}

void GuiPopUpMenuCtrl::setFirstSelected()
{
   SimObjectPin pin(this);
   // An empty menu is reported as a cancel and then runs the command; otherwise the first entry is
   // always announced to script.
   if (mEntries.empty())
   {
      showEntry(-1);
      mSelIndex = -1;
      Con::executefOnObject(this, 1, "onCancel");
      if (!isDeleted())
         runCommand();
      return;
   }
   mSelIndex = 0;
   showEntry(0);
   notifySelect(0);
}

void GuiPopUpMenuCtrl::setNoneSelected()
{
   showEntry(-1);
   mSelIndex = -1;
}

void GuiPopUpMenuCtrl::setEnumContent(const char* className, const char* fieldName)
{
   // Walks the linked list of registered classes and then the class's fields, both ignoring case.
   AbstractClassRep* rep = AbstractClassRep::getClassList();
   while (rep && Platform::stricmp(rep->getClassName(), className) != 0)
      rep = rep->getNextClass();
   if (!rep)
   {
      Con::warnf("failed to locate class rep for '%s'", className);
      return;
   }
   const AbstractClassRep::Field* field = nullptr;
   for (const AbstractClassRep::Field& f : rep->getFieldList())
      if (f.fieldName && Platform::stricmp(f.fieldName, fieldName) == 0)
      {
         field = &f;
         break;
      }
   if (!field)
   {
      Con::warnf("failed to locate field '%s' for class '%s'", fieldName, className);
      return;
   }
   if (field->type != TypeEnum || !field->table)
   {
      Con::warnf("field '%s' is not an enumeration for class '%s'", fieldName, className);
      return;
   }
   // The labels are added after the entries already there, with the enumeration's values as ids.
   for (S32 i = 0; i < field->table->size; i++)
      addEntry(field->table->table[i].label, field->table->table[i].index);
}

// ---- Opening and closing -------------------------------------------------------------------------

GuiPopupTextListCtrl* GuiPopUpMenuCtrl::createList()
{
   return new GuiPopupTextListCtrl(this);
}

bool GuiPopUpMenuCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mActive || !mAwake || !mVisible)
      return false;
   if (event.keyCode == KEY_RETURN && event.modifier == 0)
   {
      onAction();
      return true;
   }
   return Parent::onKeyDown(event);
}

void GuiPopUpMenuCtrl::onAction()
{
   if (!mInAction)
      openPopUp();
}

void GuiPopUpMenuCtrl::openPopUp()
{
   GuiCanvas* canvas = findCanvas();
   GuiControlProfile* profile = mProfile;
   GFont* font = profile ? profile->getFont() : nullptr;
   // Without a canvas or font nothing can be placed or measured, and a second opening would lose
   // the pointers to the first three controls.
   if (!canvas || !profile || !font || mInAction)
      return;

   GuiControlProfile* listProfile = childProfile(profile);
   mTl = createList();
   mTl->setProfile(listProfile);
   mSc = new GuiScrollCtrl;
   mSc->setProfile(listProfile);
   mSc->setDataField(StringTable::insert("hScrollBar"), nullptr, "AlwaysOff");
   mSc->setDataField(StringTable::insert("vScrollBar"), nullptr, "dynamic");
   mBackground = new GuiPopUpBackgroundCtrl(this, mTl);
   mBackground->resize(Point2I(0, 0), canvas->getExtent());

   // Widen the list to the widest entry.
   S32 width = mBounds.extent.x;
   S32 widest = 0;
   for (const Entry& entry : mEntries)
      widest = std::max(widest, S32(font->measureText(entry.buf)));
   const S32 margin = mSc->getChildMargin().x;
   const S32 bar = mSc->getBarThickness() + 2 * listProfile->mBorderThickness;
   const S32 textOffset = profile->mTextOffset.x;
   // The list widens only when the text does not fit beside margins, offset and scroll bar. A box
   // of 100 with margin 2, offset 4, bar 18 and text 120 has 74 free, so the width becomes 4 + 4 +
   // 18 + 120 = 146.
   if (width - textOffset - 2 * margin - bar < widest)
      width = 2 * margin + textOffset + bar + widest + (margin == 0 ? 2 : 0);

   mTl->setCellSize(Point2I(width, font->getHeight() + 2));
   for (const Entry& entry : mEntries)
      mTl->addEntry(entry.id, entry.buf);

   const Point2I p = localToGlobal(Point2I(0, 0));
   Point2I place(p.x, p.y + mBounds.extent.y);
   const S32 frame = listProfile->mBorderThickness + mSc->getChildMargin().y;
   const S32 fullHeight = mTl->getExtent().y + 2 * frame;
   S32 height = fullHeight;
   bool mustScroll = false;
   // 0 means rows in entry order, which closePopUp relies on.
   mRevNum = 0;
   // The list opens below if it fits there or if there is at least as much room as above. On a
   // canvas 480 high, a box 20 high at y 300 with a frame of 3 leaves 480 - 20 - 6 - 300 = 154, so
   // a list 200 high opens above, at y 100.
   const S32 roomBelow = canvas->getExtent().y - mBounds.extent.y - 2 * frame - p.y;
   if (roomBelow >= fullHeight || roomBelow >= p.y)
   {
      if (roomBelow < fullHeight)
      {
         height = roomBelow;
         mustScroll = true;
      }
      if (mSelIndex >= 0)
         mTl->selectCell(Point2I(0, mSelIndex));
   }
   else
   {
      if (mReverseTextList)
      {
         // Refilled backwards so that the first entry lies next to the box. Of five entries, index
         // 1 becomes row 5 - 1 - 1 = 3 and mRevNum is 4.
         mTl->clear();
         for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
            mTl->addEntry(it->id, it->buf);
         if (mSelIndex >= 0)
            mTl->selectCell(Point2I(0, getEntryCount() - mSelIndex - 1));
         mRevNum = getEntryCount() - 1;
      }
      if (height > p.y)
      {
         // Above the box there are only p.y pixels, so a taller list is cut to that and must
         // scroll.
         height = p.y;
         mustScroll = true;
      }
      place.y = p.y - height;
   }

   Point2I scrollPlace = mBackground->globalToLocal(place);
   // A widened list that would cross the right edge moves left until its right side meets that of
   // the box: a box of 100 at x 520 with a list of 146 on a canvas of 640 gives x 474, and both
   // end at 620.
   if (width > mBounds.extent.x && scrollPlace.x + width > mBackground->getExtent().x)
      scrollPlace.x -= width - mBounds.extent.x;
   mSc->resize(scrollPlace, Point2I(width, height));

   mTl->registerObject();
   mSc->registerObject();
   mBackground->registerObject();
   mSc->addObject(mTl);
   mBackground->addObject(mSc);
   // Clears what an earlier press on the background left, so that selections reach script again.
   mBackgroundCancel = false;
   canvas->pushDialog(mBackground, DIALOG_LAYER);
   if (mustScroll)
      mTl->scrollCellVisible(Point2I(0, mSelIndex));
   // The list needs the keyboard focus for Return and Escape to arrive at its onKeyDown.
   mTl->setFirstResponder();
   // Set last, so closePopUp does nothing until all three controls are in place.
   mInAction = true;
}

void GuiPopUpMenuCtrl::closePopUp()
{
   if (!mInAction)
      return;
   // The callbacks below may delete this menu, and its members are still used after them.
   SimObjectPin pin(this);
   const S32 row = mTl ? mTl->getSelectedRow() : -1;
   mSelIndex = row;
   // Turns a reversed row back into an index: with mRevNum 4, row 3 is entry 1. In normal order
   // mRevNum is 0, so only row 0 passes the test and stays 0.
   if (row != -1 && mRevNum >= row)
      mSelIndex = mRevNum - row;
   // Script may have removed entries while the list was open.
   if (mSelIndex >= getEntryCount())
      mSelIndex = -1;
   if (mSelIndex != -1)
   {
      // Text and variable are brought up to date before any script runs.
      showEntry(mSelIndex);
      setIntVariable(mEntries[size_t(mSelIndex)].id);
   }
   // Cleared before the callbacks, so a closePopUp called from script returns at once instead of
   // closing twice.
   mInAction = false;
   if (mTl && mTl->isMouseLocked())
      mTl->unlockMouse();

   if (mSelIndex != -1)
      notifySelect(mSelIndex);
   else if (isMethod("onCancel"))
      Con::executefOnObject(this, 1, "onCancel");
   // The command runs after a cancel as well as after a selection.
   if (!isDeleted())
      runCommand();

   if (GuiCanvas* canvas = findCanvas())
      canvas->popDialog(mBackground);
   // The scroll control is taken out of the background first, as each control is deleted on its
   // own below.
   if (mBackground && mSc)
      mBackground->removeObject(mSc);
   // The list may be inside its own handler: deletion waits for its pin.
   if (mTl)
      mTl->deleteObject();
   if (mSc)
      mSc->deleteObject();
   if (mBackground)
      mBackground->deleteObject();
   mTl = nullptr;
   mSc = nullptr;
   mBackground = nullptr;
   // The focus goes back from the deleted list to the menu, unless that is gone or asleep.
   if (!isDeleted() && mAwake)
      setFirstResponder();
}

// ---- Drawing -------------------------------------------------------------------------------------

void GuiPopUpMenuCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   if (!profile)
      return;
   const RectI r(offset, mBounds.extent);
   const bool frame = hasFrame(profile);
   // These are the last pixels inside the rectangle, as the lines are drawn with their end points:
   // x 10 and width 100 give 109.
   const S32 right = r.point.x + r.extent.x - 1, bottom = r.point.y + r.extent.y - 1;
   const RectI bitmapRect(r.point, mBitmapBounds);
   auto drawEdges = [&]() {
      const ColorI white(255, 255, 255, 255);
      dglDrawLine(r.point.x, r.point.y, r.point.x, bottom, white);
      dglDrawLine(r.point.x, r.point.y, right, r.point.y, white);
      dglDrawLine(r.point.x + 1, bottom, right, bottom, profile->mBorderColor);
      dglDrawLine(right, r.point.y + 1, right, bottom - 1, profile->mBorderColor);
   };
   dglClearBitmapModulation();
   // Open goes before hovered, and hovered before idle; with a bitmap frame these are border sets
   // 3, 2 and 1.
   if (mInAction)
   {
      if (frame)
         guiRenderNinePieceBorder(r, 3, profile);
      else
         dglDrawRectFill(r, profile->mFillColor);
      if (TextureObject* t = (mTextureDepressed ? mTextureDepressed : mTextureNormal).getTextureObject())
         dglDrawBitmapStretch(t, bitmapRect);
      if (!frame)
         drawEdges();
   }
   else if (mMouseOver)
   {
      if (frame)
         guiRenderNinePieceBorder(r, 2, profile);
      else
         dglDrawRectFill(r, profile->mFillColorHL);
      if (TextureObject* t = mTextureNormal.getTextureObject())
         dglDrawBitmapStretch(t, bitmapRect);
      if (!frame)
         drawEdges();
   }
   else
   {
      if (frame)
         guiRenderNinePieceBorder(r, 1, profile);
      else
         dglDrawRectFill(r, profile->mFillColorNA);
      if (TextureObject* t = mTextureNormal.getTextureObject())
         dglDrawBitmapStretch(t, bitmapRect);
      if (!frame)
         dglDrawRect(r, profile->mBorderColorNA);
   }

   GFont* font = mFont.getPointer();
   if (font)
   {
      const TabFields fields = splitTabs(mText);
      const S32 w = S32(font->measureText(fields.first.c_str()));
      // Room on the right kept free for the frame's third piece; without a frame, 12 pixels are
      // left for the triangle where text is set to the right.
      const S32 piece = frame ? thirdPieceWidth(profile) : 0;
      S32 x;
      if (profile->mAlignment == GuiControlProfile::RightJustify)
         x = mBounds.extent.x - w - piece;
      else if (profile->mAlignment == GuiControlProfile::CenterJustify)
         x = (mBounds.extent.x - piece - w) / 2;
      else if (w > mBounds.extent.x)
         x = frame ? mBounds.extent.x - piece - w : mBounds.extent.x - w - 12;
      else
         x = profile->mTextOffset.x;
      const S32 y = (mBounds.extent.y - font->getHeight()) / 2;

      ColorI box;
      // The chosen entry's colour box is centred in height, and the text moves right by its width
      // and one more text offset.
      if (mSelIndex >= 0 && mSelIndex < getEntryCount() && getColoredBox(box, mEntries[size_t(mSelIndex)].id))
      {
         const RectI boxRect(r.point.x + profile->mTextOffset.x, r.point.y + (mBounds.extent.y - 10) / 2, 15, 10);
         dglDrawRectFill(boxRect, box);
         dglDrawRect(boxRect, Black);
         x += profile->mTextOffset.x + 15;
      }
      const ColorI color = mActive && mInAction ? profile->fontColor() : profile->fontColorNA();
      dglSetBitmapModulation(color.toColorF());
      dglDrawText(font, Point2I(r.point.x + x, r.point.y + y), fields.first.c_str(), profile->mFontColors);
      if (fields.two)
      {
         const S32 w2 = S32(font->measureText(fields.second.c_str()));
         const S32 x2 = frame ? mBounds.extent.x - piece - w2 : mBounds.extent.x - w2 - 12;
         dglDrawText(font, Point2I(r.point.x + x2, r.point.y + y), fields.second.c_str(), profile->mFontColors);
      }
   }

   if (!frame)
   {
      // A triangle pointing down, 8 wide and 8 high, centred in height and ending 4 pixels before
      // the right edge.
      const S32 mid = r.point.y + mBounds.extent.y / 2;
      guiDrawFilledTriangle(Point2I(r.point.x + mBounds.extent.x - 12, mid - 4),
                            Point2I(r.point.x + mBounds.extent.x - 4, mid - 4),
                            Point2I(r.point.x + mBounds.extent.x - 8, mid + 4), profile->fontColor());
   }
}
