// guiMLTextCtrl.cpp -- the rich text control: text, drawing of atoms and bitmaps, hit tests, caret, selection, links, clipboard and scrolling.
#include "gui/controls/guiMLTextCtrl.h"

#include "audio/audioDataBlock.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "core/unicode.h"
#include "dgl/dgl.h"
#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "platform/inputCodes.h"
#include "platform/platformWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Shows formatted text as lists of lines, atoms and bitmaps that a reflow builds from one text
// buffer. Changes to text or size mostly just set mDirty; the reflow then runs in beforeRender or
// in the next hit test, whichever comes first, and drawing relies on it having run. Caret,
// selection, atoms and links all refer to positions in that buffer, and the stored selection end
// is inclusive. A mouse press sets the anchor or presses a link, dragging extends the selection or
// updates the link, and the release calls the script's onURL or places the caret.
IMPLEMENT_CONOBJECT(GuiMLTextCtrl);

namespace
{
   const UTF8 kEllipsis[] = "...";

   /// The rectangles share at least one pixel.
   bool meets(RectI a, const RectI& b) { return a.intersect(b); }

   // Scales the colour's own alpha instead of replacing it: alpha 200 with a factor of 0.5 becomes
   // 100. The clamp comes before the cast because a float outside 0 to 255 has no defined
   // conversion to U8.
   ColorI withAlpha(ColorI color, F32 alpha)
   {
      color.alpha = U8(std::clamp(F32(color.alpha) * alpha, 0.0f, 255.0f));
      return color;
   }
}

GuiMLTextCtrl::GuiMLTextCtrl() : mLayoutAllocator(BlockSize), mResourceAllocator(BlockSize)
{
   mActive = true;
   mInitialText = StringTable::insert("");
   // The lookup goes through a local, so mDeniedSound is assigned only when the profile exists.
   AudioProfile* denied = nullptr;
   if (Sim::findObject("InputDeniedSound", denied))
      mDeniedSound = denied;
   // The float list starts with a member node, so mFloatList is not null even when there are no
   // floats.
   mSentinel.nextFloat = nullptr;
   mFloatList = &mSentinel;
   // These point at the head links of lists that are still empty, so that a first append through
   // them sets the head itself.
   mLineAtomPtr = &mLineAtoms;
   mEmitAtomPtr = &mEmitAtoms;
   mLineInsert = &mLineList;
}

GuiMLTextCtrl::~GuiMLTextCtrl()
{
   mCursorPosition = 0;
   mSelectionActive = false;
   freeResources();
}

void GuiMLTextCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lineSpacing", TypeS32, Offset(mLineSpacingPixels, GuiMLTextCtrl));
   addField("allowColorChars", TypeBool, Offset(mAllowColorChars, GuiMLTextCtrl));
   addField("maxChars", TypeS32, Offset(mMaxChars, GuiMLTextCtrl));
   addField("deniedSound", TypeAudioProfilePtr, Offset(mDeniedSound, GuiMLTextCtrl));
   // The field is bound to mInitialText, not to the text buffer. A new value reaches the displayed
   // text only through onAdd or inspectPostApply.
   addField("text", TypeCaseString, Offset(mInitialText, GuiMLTextCtrl));
}

// ---- Text ----------------------------------------------------------------------------------------

void GuiMLTextCtrl::setText(const char* utf8, U32 length)
{
   // The limit counts UTF-8 bytes, as it is applied before conversion. Taking the smaller of
   // length and strlen keeps an oversized length from reading past the terminator, and a null
   // pointer gives empty text.
   length = std::min(length, U32(mMaxChars));
   std::string cut(utf8 ? utf8 : "", utf8 ? std::min<size_t>(length, std::strlen(utf8)) : 0);
   mTextBuffer.setUtf8(cut.c_str());
   // Old caret and selection positions refer to the replaced text, so they are reset along with
   // it.
   mCursorPosition = 0;
   mSelectionActive = false;
   mSelectionStart = mSelectionEnd = 0;
   mDirty = true;
   scrollToTop();
}

void GuiMLTextCtrl::addText(const char* utf8, U32 length, bool reformat)
{
   // Text whose length reaches mMaxChars is dropped whole, whereas setText cuts it to fit.
   if (!utf8 || length >= U32(mMaxChars))
      return;
   std::string added(utf8, std::min<size_t>(length, std::strlen(utf8)));
   mTextBuffer.appendUtf8(added.c_str());
   // With reformat false the layout isn't marked as outdated. A caller can append several pieces
   // this way and pass true with the last one to lay them all out once.
   if (reformat)
   {
      mCursorPosition = 0;
      mSelectionActive = false;
      mDirty = true;
      scrollToTop();
   }
}

const char* GuiMLTextCtrl::getText()
{
   if (mTextBuffer.length() == 0)
      return "";
   // One UTF-16 unit needs at most three UTF-8 bytes, and one byte is for the terminator: for 5
   // units this is 3 * 6 - 2 = 16, that is 15 + 1.
   const U32 size = 3 * (mTextBuffer.length() + 1) - 2;
   char* result = Con::allocReturnBuffer(size);
   mTextBuffer.copyToUtf8(reinterpret_cast<UTF8*>(result), size);
   return result;
}

// Returns true when the caret ends up at a limit because of the range checks. With 10 units of
// text, 10 or more sets 10 and returns true, 9 is set as given and returns false, and a negative
// position becomes 0 with true.
bool GuiMLTextCtrl::setCursorPosition(S32 position)
{
   if (position < 0)
   {
      mCursorPosition = 0;
      return true;
   }
   if (U32(position) >= mTextBuffer.length())
   {
      mCursorPosition = mTextBuffer.length();
      return true;
   }
   mCursorPosition = U32(position);
   return false;
}

const char* GuiMLTextCtrl::getValue()
{
   return getText();
}

void GuiMLTextCtrl::setValue(const char* value)
{
   setText(value, value ? U32(std::strlen(value)) : 0);
}

// Both ends are included, so 2 and 4 select three units. Nothing is sorted or checked here;
// callers pass start and end in order.
void GuiMLTextCtrl::setSelection(U32 start, U32 end)
{
   mSelectionActive = true;
   mSelectionStart = start;
   mSelectionEnd = end;
}

// Unlike the stored selection, end is exclusive here, so a caller passes mSelectionEnd + 1. An
// empty or reversed range leaves the clipboard as it was.
void GuiMLTextCtrl::copyToClipboard(U32 start, U32 end)
{
   if (end <= start)
      return;
   UTF8* text = mTextBuffer.substringUtf8(start, end - start);
   Platform::writeClipboardText(reinterpret_cast<const char*>(text));
   // The substring is a new array that belongs to the caller.
   delete[] text;
}

// The destructors are called by hand because fonts and bitmaps live in the allocator's blocks.
// They must run before freeBlocks, which takes the memory away beneath them.
void GuiMLTextCtrl::freeResources()
{
   for (Font* font = mFontList; font; font = font->next)
      font->~Font();
   for (Bitmap* bitmap = mBitmapCache; bitmap; bitmap = bitmap->next)
      bitmap->~Bitmap();
   // The heads are cleared so that nothing reaches the released nodes, and the dirty flag makes
   // the next use build the layout again.
   mFontList = nullptr;
   mBitmapCache = nullptr;
   mResourceAllocator.freeBlocks();
   mDirty = true;
   freeLayout();
   mDirty = true;
}

// ---- Lifecycle -----------------------------------------------------------------------------------

bool GuiMLTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The initial text fills only an empty buffer, so text set before registration is kept.
   if (mTextBuffer.length() == 0 && mInitialText && mInitialText[0])
      setText(mInitialText, U32(std::strlen(mInitialText)));
   return true;
}

void GuiMLTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Here the field replaces whatever the buffer holds. An empty field changes nothing, so
   // clearing it in the inspector doesn't clear the text.
   if (mInitialText && mInitialText[0])
      setText(mInitialText, U32(std::strlen(mInitialText)));
}

bool GuiMLTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // onSleep released the fonts, bitmaps and layout, so they have to be rebuilt after each wake.
   // The text buffer itself survives sleep.
   mDirty = true;
   return true;
}

void GuiMLTextCtrl::onSleep()
{
   freeResources();
   Parent::onSleep();
}

void GuiMLTextCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   mDirty = true;
}

void GuiMLTextCtrl::beforeRender()
{
   if (mDirty)
      reflow();
}

// ---- Hit tests and caret -------------------------------------------------------------------------

GuiMLTextCtrl::Atom* GuiMLTextCtrl::atomAtPoint(const Point2I& local)
{
   // Positions are only valid for a current layout. The early returns below rely on lines running
   // from top to bottom and atoms from left to right.
   if (mDirty)
      reflow();
   for (Line* line = mLineList; line; line = line->next)
   {
      if (local.y < line->y)
         return nullptr;
      // A line covers y up to but not including y + height: at y 20 with height 16 it takes 20 to
      // 35. Points in gaps between lines or atoms hit nothing.
      if (local.y >= line->y + line->height)
         continue;
      for (Atom* atom = line->atomList; atom; atom = atom->next)
      {
         if (local.x < atom->x)
            return nullptr;
         if (local.x < atom->x + S32(atom->width))
            return atom;
      }
      return nullptr;
   }
   return nullptr;
}

// Walks the layout like atomAtPoint but gives a position for gaps too: the start of the line or
// atom that follows the gap, or the line's end when the point is right of its last atom. For an
// empty text the result is -1, so callers clamp it or use setCursorPosition, which accepts
// negatives.
S32 GuiMLTextCtrl::textPositionAt(const Point2I& local)
{
   if (mDirty)
      reflow();
   const UTF16* text = mTextBuffer.getUtf16();
   for (Line* line = mLineList; line; line = line->next)
   {
      if (local.y < line->y)
         return S32(line->textStart);
      if (local.y >= line->y + line->height)
         continue;
      for (Atom* atom = line->atomList; atom; atom = atom->next)
      {
         if (local.x < atom->x)
            return S32(atom->textStart);
         if (local.x < atom->x + S32(atom->width))
         {
            // The font measures from the atom's left edge, so x is made relative to the atom, and
            // the offset it returns is added to the atom's start.
            GFont* font = atom->style->font->font;
            return S32(atom->textStart +
                       font->findBreakPosition(text + atom->textStart, atom->length, U32(local.x - atom->x), false));
         }
      }
      return S32(line->textStart + line->textLength);
   }
   return S32(mTextBuffer.length()) - 1;
}

// Takes the first line whose end reaches the caret. If one line ends at 10 and the next begins
// there, caret 10 belongs to the upper one. A caret beyond all lines gets the last line, and an
// empty layout gives null.
GuiMLTextCtrl::Line* GuiMLTextCtrl::cursorLine()
{
   Line* line = mLineList;
   for (; line; line = line->next)
      if (line->textStart + line->textLength >= mCursorPosition || !line->next)
         break;
   return line;
}

// Starts from the profile's colour and font height, which remain in use when there is no line.
// Inside an atom, x is the atom's left edge plus the width of the text before the caret, and the
// colour is the atom's; in a gap x is the next atom's left edge, and after the last atom its right
// edge. The points are relative to the control.
void GuiMLTextCtrl::getCaretGeometry(Point2I& top, Point2I& bottom, ColorI& color)
{
   GuiControlProfile* profile = getProfile();
   color = profile ? profile->mCursorColor : ColorI(0, 0, 0);
   S32 x = 0, y = 0;
   S32 height = profile && profile->getFont() ? profile->getFont()->getHeight() : 0;
   if (Line* line = cursorLine())
   {
      y = line->y;
      height = line->height;
      const UTF16* text = mTextBuffer.getUtf16();
      for (Atom* atom = line->atomList; atom; atom = atom->next)
      {
         if (mCursorPosition < atom->textStart)
         {
            x = atom->x;
            break;
         }
         if (mCursorPosition <= atom->textStart + atom->length)
         {
            x = atom->x + S32(atom->style->font->font->measureTextN(text + atom->textStart,
                                                                    mCursorPosition - atom->textStart));
            color = atom->style->color;
            break;
         }
         x = atom->x + S32(atom->width);
      }
   }
   top.set(x, y);
   bottom.set(x, y + height);
}

// ---- Scrolling ------------------------------------------------------------------------------------

GuiScrollCtrl* GuiMLTextCtrl::scrollParent() const
{
   // Only a direct parent counts. In any other container the result is null and the scroll methods
   // return without effect.
   return dynamic_cast<GuiScrollCtrl*>(getParent());
}

void GuiMLTextCtrl::scrollToCursor()
{
   GuiScrollCtrl* scroll = scrollParent();
   if (!scroll)
      return;
   Point2I top, bottom;
   ColorI color;
   getCaretGeometry(top, bottom, color);
   scroll->scrollRectIntoView(top.x, top.y, 1, bottom.y - top.y);
}

void GuiMLTextCtrl::scrollToTag(S32 id)
{
   GuiScrollCtrl* scroll = scrollParent();
   if (!scroll)
      return;
   // When several tags share an id, the first in the list wins.
   for (LineTag* tag = mTagList; tag; tag = tag->next)
      if (tag->id == id)
      {
         scroll->scrollRectIntoView(0, tag->y, 1, 1);
         return;
      }
   Con::errorf("GuiMLTextCtrl::scrollToTag - tag id %d not found!", id);
}

void GuiMLTextCtrl::scrollToTop()
{
   if (GuiScrollCtrl* scroll = scrollParent())
      scroll->scrollRectIntoView(0, 0, 0, 0);
}

void GuiMLTextCtrl::scrollToBottom()
{
   if (GuiScrollCtrl* scroll = scrollParent())
      scroll->scrollRectIntoView(0, getPosition().y + getExtent().y, 1, 1);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void GuiMLTextCtrl::drawAtom(Atom* atom, Line* line, Point2I offset, U32 from, U32 to, bool selected)
{
   GFont* font = atom->style->font->font;
   const UTF16* text = mTextBuffer.getUtf16();
   // A piece that starts inside the atom is shifted by the width of the text before it: for an
   // atom at 10 and from at 13, the first three units are measured.
   const U32 prefix = from > atom->textStart ? font->measureTextN(text + atom->textStart, from - atom->textStart) : 0;
   const Point2I point(offset.x + atom->x + S32(prefix), offset.y + atom->y);
   const U32 n = to > from ? to - from : 0;
   GuiControlProfile* profile = getProfile();
   // onRender has already returned when there is no profile, so it can be used here without a
   // check. A null table is passed when colour characters aren't allowed.
   const ColorI* colorTable = mAllowColorChars ? profile->mFontColors : nullptr;

   ColorI color = atom->style->color;
   if (atom->link)
      color = atom->link->pressed ? atom->style->linkColorHL : atom->style->linkColor;

   if (!selected)
   {
      // The shadow is drawn first so that the text lies on top of it.
      if (atom->style->shadowOffset.x || atom->style->shadowOffset.y)
      {
         dglSetBitmapModulation(withAlpha(atom->style->shadowColor, mAlpha).toColorF());
         dglDrawTextN(font, point + atom->style->shadowOffset, text + from, n, colorTable, 9, 0.0f);
      }
      color = withAlpha(color, mAlpha);
      dglSetBitmapModulation(color.toColorF());
      dglDrawTextN(font, point, text + from, n, colorTable, 9, 0.0f);
   }
   else
   {
      // The band takes its top and height from the line, not the atom, so atoms of different font
      // sizes on one line get an even highlight.
      const RectI band(point.x, offset.y + line->y, S32(font->measureTextN(text + from, n)) + 1, line->height + 1);
      dglDrawRectFill(band, profile->mFillColorHL);
      dglSetBitmapModulation(profile->fontColorHL().toColorF());
      dglDrawTextN(font, point, text + from, n, colorTable, 9, 0.0f);
   }
   const S32 drawnWidth = S32(font->measureTextNPrecise(text + from, n));
   if (atom->ellipsis)
      dglDrawTextNUTF8(font, Point2I(point.x + drawnWidth, point.y), kEllipsis, 3, colorTable, 9, 0.0f);
   // Links marked gameLink have no underline. For the others it runs two pixels below the
   // baseline, as wide as the drawn piece.
   if (atom->link && !atom->link->gameLink)
   {
      const S32 y = point.y + S32(atom->baseline) + 2;
      dglDrawLinePoints(Point2I(point.x, y), Point2I(point.x + drawnWidth, y), color);
   }
}

void GuiMLTextCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return;
   for (BitmapRef* ref = mBitmapList; ref; ref = ref->next)
   {
      const RectI rect(offset + Point2I(ref->x, ref->y), Point2I(ref->width, ref->height));
      if (!meets(rect, updateRect))
         continue;
      dglClearBitmapModulation();
      dglDrawBitmap(ref->bitmap->texture.getTextureObject(), offset + Point2I(ref->x, ref->y), GFlip_None);
   }
   for (Line* line = mLineList; line; line = line->next)
   {
      const RectI band(offset.x, offset.y + line->y, getExtent().x, line->height);
      if (!meets(band, updateRect))
         continue;
      // The band is filled before the line's atoms are drawn; otherwise it would cover their text.
      if (line->divStyle)
         dglDrawRectFill(band, profile->mFillColorHL);
      for (Atom* atom = line->atomList; atom; atom = atom->next)
      {
         const U32 start = atom->textStart;
         const U32 end = atom->textStart + atom->length;
         // An atom that meets the selection is drawn in up to three pieces. For an atom from 10 to
         // 15 (end exclusive) and a selection of 12 to 13, these are 10 to 12 plain, 12 to 14
         // highlighted and 14 to 15 plain. The + 1 turns the inclusive selection end into an
         // exclusive one.
         if (mSelectionActive && mSelectionEnd >= start && mSelectionStart < end)
         {
            const U32 selectedFrom = std::max(mSelectionStart, start);
            const U32 selectedTo = std::min(mSelectionEnd + 1, end);
            if (selectedFrom > start)
               drawAtom(atom, line, offset, start, selectedFrom, false);
            drawAtom(atom, line, offset, selectedFrom, selectedTo, true);
            if (selectedTo < end)
               drawAtom(atom, line, offset, selectedTo, end, false);
         }
         else
            drawAtom(atom, line, offset, start, end, false);
      }
   }
   // The modulation colour is global drawing state, so it is cleared for whatever is drawn next.
   dglClearBitmapModulation();
}

// ---- Mouse and keys --------------------------------------------------------------------------------

void GuiMLTextCtrl::onMouseDown(const GuiEvent& event)
{
   if (!mActive)
      return;
   const Point2I local = globalToLocal(event.mousePoint);
   Atom* atom = atomAtPoint(local);
   // Links react only while the text isn't editable. The pressed flag makes drawAtom use the
   // highlighted link colour.
   if (atom && !mIsEditable)
   {
      lockMouse();
      mPressedLink = atom->link;
      if (mPressedLink)
         mPressedLink->pressed = true;
   }
   setFirstResponder();
   lockMouse();
   mSelectionActive = false;
   // The clamp matters for empty text, where the hit test gives -1 and the cast would turn that
   // into a huge position.
   mSelectionAnchor = U32(std::clamp(textPositionAt(local), 0, S32(mTextBuffer.length())));
   // Kept in the event's own coordinates, which onMouseUp compares to tell a click from a drag.
   mSelectionAnchorDropped = event.mousePoint;
   mVertMoveAnchorValid = false;
   setUpdate();
}

void GuiMLTextCtrl::onMouseDragged(const GuiEvent& event)
{
   GuiCanvas* canvas = findCanvas();
   if (!mActive || !canvas || canvas->getMouseLockedControl() != this)
      return;
   const Point2I local = globalToLocal(event.mousePoint);
   Atom* atom = atomAtPoint(local);
   // Leaving the link releases it visually and coming back presses it again, since mPressedLink is
   // kept until the button goes up.
   const bool over = mPressedLink && atom && atom->link == mPressedLink;
   if (mPressedLink)
      mPressedLink->pressed = over;
   else
   {
      const U32 position = U32(std::clamp(textPositionAt(local), 0, S32(mTextBuffer.length())));
      // Without movement there is nothing to select, and subtracting 1 below would put the end
      // before the start. Otherwise the later position is left out: from anchor 5, dragging to 9
      // selects 5 to 8 and dragging back to 2 selects 2 to 4.
      if (position == mSelectionAnchor)
         mSelectionActive = false;
      else
         setSelection(std::min(mSelectionAnchor, position), std::max(mSelectionAnchor, position) - 1);
      setCursorPosition(S32(position));
      mDirty = true;
   }
   setUpdate();
}

void GuiMLTextCtrl::onMouseUp(const GuiEvent& event)
{
   GuiCanvas* canvas = findCanvas();
   if (!mActive || !canvas || canvas->getMouseLockedControl() != this)
      return;
   unlockMouse();
   const Point2I local = globalToLocal(event.mousePoint);
   Atom* atom = atomAtPoint(local);
   // The link fires only when the button is released over the same link that was pressed; sliding
   // off it cancels the click.
   if (mPressedLink && atom && atom->link == mPressedLink && mPressedLink->pressed)
   {
      mPressedLink->pressed = false;
      // The target is copied out and mPressedLink cleared before the script runs, because onURL
      // may change the text and with it the layout that holds the link.
      UTF8* target = mTextBuffer.substringUtf8(mPressedLink->textStart, mPressedLink->textLength);
      mPressedLink = nullptr;
      SimObjectPin pin(this);
      Con::executefOnObject(this, 2, "onURL", reinterpret_cast<const char*>(target));
      delete[] target;
   }
   else
   {
      mPressedLink = nullptr;
      const F32 dx = F32(event.mousePoint.x - mSelectionAnchorDropped.x);
      const F32 dy = F32(event.mousePoint.y - mSelectionAnchorDropped.y);
      // Less than three pixels of movement counts as a click and drops the selection: a shift of
      // (2, 2) is about 2.8 and does so, while (3, 0) keeps it.
      if (std::sqrt(dx * dx + dy * dy) < 3.0f)
         mSelectionActive = false;
      setCursorPosition(textPositionAt(local));
      mVertMoveAnchorValid = false;
   }
   setUpdate();
}

bool GuiMLTextCtrl::onKeyDown(const GuiEvent& event)
{
   // Ctrl+C is consumed even when nothing is selected, so the parent doesn't see it.
   if ((event.modifier & SI_CTRL) && event.keyCode == letterKey('C'))
   {
      if (mSelectionActive)
      {
         copyToClipboard(mSelectionStart, mSelectionEnd + 1);
         setUpdate();
      }
      return true;
   }
   return Parent::onKeyDown(event);
}
