// mlTextLayout.cpp -- the layout pass of GuiMLTextCtrl: tags read, text runs fitted into lines around placed bitmaps, margins, tab stops and clipping.
#include "gui/controls/guiMLTextCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "core/unicode.h"
#include "gui/text/mlTextTags.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace
{
   /// The sentinel float reaches below any text.
   constexpr S32 SentinelHeight = 8388607;

   /// UTF-8 of units [start, start + count) of the text.
   std::string utf8Of(const UTF16* text, U32 start, U32 count)
   {
      std::string out;
      UTF8 bytes[3];
      for (U32 i = 0; i < count && text[start + i]; ++i)
         out.append(reinterpret_cast<const char*>(bytes), oneUTF32toUTF8(text[start + i], bytes));
      return out;
   }

   // An opening bracket ends a run even when it starts no valid tag; reflow then begins the next
   // run on it.
   bool isRunEnd(UTF16 c) { return c == 0 || c == u'\t' || c == u'<' || c == u'\n'; }
}

// ---- Caches ----------------------------------------------------------------------------------

GuiMLTextCtrl::LineTag* GuiMLTextCtrl::allocLineTag(S32 id)
{
   for (LineTag* tag = mTagList; tag; tag = tag->next)
      if (tag->id == id)
      {
         Con::errorf("GuiMLTextCtrl - can't add duplicate line tags!");
         return nullptr;
      }
   LineTag* tag = allocLayout<LineTag>();
   tag->id = id;
   tag->y = mCurY;
   tag->next = mTagList;
   mTagList = tag;
   return tag;
}

// Looks a font up by name length, size and text, and loads it on a miss. Entries live in
// mResourceAllocator, which freeLayout leaves alone, so fonts survive from one reflow to the next.
GuiMLTextCtrl::Font* GuiMLTextCtrl::findOrLoadFont(const char* name, U32 nameLength, S32 size)
{
   for (Font* font = mFontList; font; font = font->next)
      if (font->faceNameLength == nameLength && font->size == size && !std::strncmp(font->faceName, name, nameLength))
         return font;
   char* faceName = static_cast<char*>(mResourceAllocator.alloc(nameLength + 1));
   std::memcpy(faceName, name, nameLength);
   faceName[nameLength] = 0;
   GFont::Requester requester("control", getName());
   Resource<GFont> loaded = GFont::create(faceName, U32(size), gFontCacheDirectory, 0);
   if (!loaded)
      return nullptr;
   Font* font = new (mResourceAllocator.alloc(sizeof(Font))) Font{faceName, nameLength, size, loaded, mFontList};
   mFontList = font;
   return font;
}

// Cached across reflows like the fonts. A bitmap enters the cache only after its texture has
// loaded, so a name that failed is tried again at its next use.
GuiMLTextCtrl::Bitmap* GuiMLTextCtrl::findOrLoadBitmap(const char* name, U32 nameLength)
{
   if (nameLength > MaxBitmapName)
   {
      Con::warnf("GuiMLTextCtrl: a bitmap name longer than %d characters is skipped.", S32(MaxBitmapName));
      return nullptr;
   }
   for (Bitmap* bitmap = mBitmapCache; bitmap; bitmap = bitmap->next)
      if (bitmap->nameLength == nameLength && !std::strncmp(bitmap->name, name, nameLength))
         return bitmap;
   Bitmap* bitmap = new (mResourceAllocator.alloc(sizeof(Bitmap))) Bitmap{};
   std::memcpy(bitmap->name, name, nameLength);
   bitmap->name[nameLength] = 0;
   bitmap->nameLength = nameLength;
   bitmap->texture = TextureHandle(bitmap->name, BitmapTexture, false);
   if (!bitmap->texture)
   {
      // The memory belongs to the allocator, so only the destructor is run here instead of delete.
      bitmap->~Bitmap();
      return nullptr;
   }
   bitmap->next = mBitmapCache;
   mBitmapCache = bitmap;
   return bitmap;
}

// ---- Styles --------------------------------------------------------------------------------

GuiMLTextCtrl::Style* GuiMLTextCtrl::newStyle(const Style* from)
{
   Style* style = allocLayout<Style>();
   if (from)
      *style = *from;
   else
      *style = Style{};
   // No atom points at the new style yet, even if its source was used. The copied previous pointer
   // lets spop work after copyStyleOnWrite has replaced the current style.
   style->used = false;
   return style;
}

// Atoms point at their style rather than copying it, so changing a used style would also restyle
// text already read. Style tags call this before they write; a style without atoms is changed in
// place.
void GuiMLTextCtrl::copyStyleOnWrite()
{
   if (mCurStyle->used)
      mCurStyle = newStyle(mCurStyle);
}

// ---- The pass ------------------------------------------------------------------------------

void GuiMLTextCtrl::freeLayout()
{
   // Lines, atoms, styles, links, line tags and tab stops go at once, so the pointers into that
   // memory have to be reset below.
   mLayoutAllocator.freeBlocks();
   mLineList = nullptr;
   mBitmapList = nullptr;
   mTagList = nullptr;
   mPressedLink = nullptr;
   mCurStyle = nullptr;
   mCurLink = nullptr;
   mTabStops = nullptr;
   mTabStopCount = 0;
   mLineAtoms = mEmitAtoms = nullptr;
   mLineAtomPtr = &mLineAtoms;
   mEmitAtomPtr = &mEmitAtoms;
   mLineInsert = &mLineList;
   mFloatList = &mSentinel;
   mSentinel.nextFloat = nullptr;
   mDirty = false;
}

// Rebuilds the whole layout from the text in one pass. Runs of text become pending atoms, tags
// change the state or place bitmaps, and whatever needs the exact pen position first flushes the
// pending atoms into lines. Without a profile or a base font the layout stays empty.
void GuiMLTextCtrl::reflow()
{
   freeLayout();
   mScanPos = 0;
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return;

   Style* style = newStyle(nullptr);
   style->color = style->shadowColor = profile->mFontColors[0];
   style->linkColor = profile->mFontColors[4];
   style->linkColorHL = profile->mFontColors[5];
   style->shadowOffset.set(0, 0);
   style->previous = nullptr;
   const char* faceName = profile->mFontType ? profile->mFontType : "";
   style->font = findOrLoadFont(faceName, U32(std::strlen(faceName)), profile->mFontSize);
   if (!style->font)
      return;
   mCurStyle = style;

   const S32 width = getExtent().x;
   mCurLMargin = 0;
   mCurRMargin = width;
   mCurJustify = LeftJustify;
   mCurDiv = 0;
   mCurX = mCurY = 0;
   mCurClipX = 0;
   mMaxY = 0;
   mLineStart = 0;
   mCurTabStop = 0;
   // A float of zero width at the right edge ends the list, so each free stretch of a line is
   // bounded by some float; finishLine never unlinks it.
   mSentinel = BitmapRef{width, 0, 0, SentinelHeight, nullptr, nullptr, nullptr};
   mFloatList = &mSentinel;

   const UTF16* text = mTextBuffer.getUtf16();
   while (text[mScanPos])
   {
      const UTF16 c = text[mScanPos];
      if (c == u'\n')
      {
         const U32 at = mScanPos++;
         flushPendingAtoms();
         finishLine(at);
         mCurDiv = 0;
         continue;
      }
      if (c == u'\t')
      {
         mScanPos++;
         flushPendingAtoms();
         if (mTabStopCount)
         {
            // Each tab uses up one stop, even one the pen has passed: with stops at 50 and 100 and
            // the pen at 60, the first tab moves nothing and the second goes to 100.
            if (mCurTabStop < mTabStopCount && mCurX < mTabStops[mCurTabStop])
               mCurX = mTabStops[mCurTabStop];
            mCurTabStop++;
         }
         continue;
      }
      if (c == u'<' && scanTag())
         continue;
      // Starting one unit further on guarantees progress when the run begins with a bracket that
      // opens no tag.
      U32 end = mScanPos + 1;
      while (!isRunEnd(text[end]))
         end++;
      addTextAtom(mScanPos, end - mScanPos);
      mScanPos = end;
   }
   flushPendingAtoms();
   finishLine(mScanPos);

   resize(getPosition(), Point2I(width, mMaxY));
   SimObjectPin pin(this);   // the script may delete the control from its callback
   Con::executefOnObject(this, 3, "onResize", Con::getIntArg(width), Con::getIntArg(mMaxY));
   scrollToCursor();
}

// Handles the tag at mScanPos and moves past it, or returns false before changing any state, and
// the bracket is then read as text. Tags that alter margins, clipping, justification or floats
// flush first, because fitting reads those values as they stand; style and link tags need no
// flush, since each atom keeps its own pointers.
bool GuiMLTextCtrl::scanTag()
{
   using namespace MLText;
   const UTF16* text = mTextBuffer.getUtf16();
   const U32 at = mScanPos;
   const UTF16* t = text + at;
   const UTF16* k = t + 1;   // the keyword

   auto consume = [&](S32 length) {
      mScanPos = at + U32(length);
      return true;
   };

   if (startsWithKeyword(k, "br>"))
   {
      flushPendingAtoms();
      finishLine(at);
      mCurDiv = 0;
      return consume(4);
   }
   if (startsWithKeyword(k, "font:"))
   {
      // Offsets count from the opening bracket, so the name starts at 6. For font:abc:14 the
      // second colon is at 9, the closing bracket at 12, and 13 units are consumed.
      const S32 colon = scanArgument(t, 6, ':');
      const S32 end = colon < 0 ? -1 : scanArgument(t, colon + 1, '>');
      if (end < 0)
         return false;
      const S32 size = readInt(t + colon + 1);
      if (size < MinFontSize || size > MaxFontSize)
      {
         Con::warnf("GuiMLTextCtrl: font size %d is outside %d..%d; the tag stays text.", size, MinFontSize,
                    MaxFontSize);
         return false;
      }
      const std::string name = utf8Of(text, at + 6, U32(colon - 6));
      if (Font* font = findOrLoadFont(name.c_str(), U32(name.size()), size))
      {
         copyStyleOnWrite();
         mCurStyle->font = font;
      }
      return consume(end + 1);
   }
   if (startsWithKeyword(k, "tag:"))
   {
      const S32 end = scanArgument(t, 5, '>');
      if (end < 0)
         return false;
      allocLineTag(readInt(t + 5));
      return consume(end + 1);
   }
   struct ColorTag
   {
      const char* keyword;
      ColorI Style::*field;
   };
   static const ColorTag colorTags[] = {{"color:", &Style::color},
                                        {"shadowcolor:", &Style::shadowColor},
                                        {"linkcolorhl:", &Style::linkColorHL},
                                        {"linkcolor:", &Style::linkColor}};
   for (const ColorTag& tag : colorTags)
      if (startsWithKeyword(k, tag.keyword))
      {
         const S32 from = 1 + S32(std::strlen(tag.keyword));
         const S32 count = colorArgumentLength(t, from);
         if (!count)
            return false;
         copyStyleOnWrite();
         mCurStyle->*tag.field = readColor(t + from, count);
         return consume(from + count + 1);
      }
   if (startsWithKeyword(k, "shadow:"))
   {
      const S32 colon = scanArgument(t, 8, ':');
      const S32 end = colon < 0 ? -1 : scanArgument(t, colon + 1, '>');
      if (end < 0)
         return false;
      copyStyleOnWrite();
      mCurStyle->shadowOffset.set(readInt(t + 8), readInt(t + colon + 1));
      return consume(end + 1);
   }
   if (startsWithKeyword(k, "bitmap:") || startsWithKeyword(k, "bitmapk:"))
   {
      const bool clearFirst = t[7] == u'k' || t[7] == u'K';
      const S32 from = clearFirst ? 9 : 8;
      const S32 end = scanArgument(t, from, '>');
      if (end < 0)
         return false;
      flushPendingAtoms();
      const std::string name = utf8Of(text, at + U32(from), U32(end - from));
      if (Bitmap* bitmap = findOrLoadBitmap(name.c_str(), U32(name.size())))
         placeBitmap(bitmap, at + U32(from), clearFirst);
      return consume(end + 1);
   }
   if (startsWithKeyword(k, "spush>"))
   {
      Style* pushed = newStyle(mCurStyle);
      pushed->previous = mCurStyle;
      mCurStyle = pushed;
      return consume(7);
   }
   if (startsWithKeyword(k, "spop>"))
   {
      if (mCurStyle->previous)
         mCurStyle = mCurStyle->previous;
      return consume(6);
   }
   if (startsWithKeyword(k, "sbreak>"))
   {
      flushPendingAtoms();
      // finishLine moves down by at least one pixel, so this loop ends once the lowest float has
      // been passed.
      while (!floatsEmpty())
         finishLine(at + 8);
      return consume(8);
   }
   static const char* const justifyTags[] = {"just:left>", "just:right>", "just:center>"};
   static const S32 justifyValues[] = {LeftJustify, RightJustify, CenterJustify};
   for (S32 i = 0; i < 3; ++i)
      if (startsWithKeyword(k, justifyTags[i]))
      {
         flushPendingAtoms();
         mCurJustify = justifyValues[i];
         return consume(1 + S32(std::strlen(justifyTags[i])));
      }
   if (startsWithKeyword(k, "a:"))
   {
      const S32 end = scanArgument(t, 3, '>');
      if (end < 0)
         return false;
      Link* link = allocLayout<Link>();
      link->pressed = false;
      link->textStart = at + 3;
      link->textLength = U32(end - 3);
      link->gameLink = startsWithKeyword(t + 3, "gamelink");
      mCurLink = link;
      return consume(end + 1);
   }
   if (startsWithKeyword(k, "/a>"))
   {
      mCurLink = nullptr;
      return consume(4);
   }
   const S32 width = getExtent().x;
   for (const char* keyword : {"lmargin%:", "lmargin:", "rmargin%:", "rmargin:"})
      if (startsWithKeyword(k, keyword))
      {
         const S32 from = 1 + S32(std::strlen(keyword));
         const S32 end = scanArgument(t, from, '>');
         if (end < 0)
            return false;
         const S64 n = readInt(t + from);
         const S32 margin = S32(keyword[7] == '%' ? n * width / 100 : n);
         flushPendingAtoms();
         if (keyword[0] == 'l')
         {
            // The unsigned compare catches negative values too: both -5 and anything from width
            // upwards become width - 1.
            const S32 left = U32(margin) >= U32(width) ? width - 1 : margin;
            // A pen still at the old margin follows it, even to the left; a pen elsewhere can only
            // be pushed right.
            if (mCurX == mCurLMargin)
               mCurX = left;
            mCurLMargin = left;
            mCurX = std::max(mCurX, mCurLMargin);
         }
         else
         {
            mCurRMargin = U32(margin) >= U32(width) ? width : margin;
            if (U32(mCurClipX) > U32(mCurRMargin))
               mCurClipX = mCurRMargin;
         }
         return consume(end + 1);
      }
   if (startsWithKeyword(k, "clip:"))
   {
      const S32 end = scanArgument(t, 6, '>');
      if (end < 0)
         return false;
      const S32 n = readInt(t + 6);
      flushPendingAtoms();
      // The edge is an absolute x, held at the right margin below: pen 40 and clip 100 give 140,
      // or 120 if the margin is there. A zero turns clipping off.
      mCurClipX = n == 0 ? 0 : S32(S64(mCurX) + n);
      if (U32(mCurClipX) > U32(mCurRMargin))
         mCurClipX = mCurRMargin;
      return consume(end + 1);
   }
   if (startsWithKeyword(k, "/clip>"))
   {
      flushPendingAtoms();
      mCurClipX = 0;
      return consume(7);
   }
   if (startsWithKeyword(k, "div:"))
   {
      const S32 end = scanArgument(t, 5, '>');
      if (end < 0)
         return false;
      mCurDiv = readInt(t + 5);
      return consume(end + 1);
   }
   if (startsWithKeyword(k, "tab:"))
   {
      const S32 end = scanArgument(t, 5, '>');
      if (end < 0)
         return false;
      U32 count = 1;
      for (S32 i = 5; i < end; ++i)
         count += t[i] == u',';
      // There is one stop more than there are commas, so 50,100 gives two. An array replaced by a
      // later tag stays allocated until freeLayout.
      mTabStops = static_cast<S32*>(mLayoutAllocator.alloc(U32(sizeof(S32)) * count));
      mTabStopCount = count;
      S32 i = 5;
      for (U32 stop = 0; stop < count; ++stop)
      {
         mTabStops[stop] = readInt(t + i);
         while (i < end && t[i] != u',')
            ++i;
         ++i;
      }
      return consume(end + 1);
   }
   return false;
}

// ---- Atoms and lines -------------------------------------------------------------------------

void GuiMLTextCtrl::addTextAtom(U32 start, U32 length)
{
   // Text read while the margins leave no room is dropped, not kept for a later line.
   if (U32(mCurLMargin) >= U32(mCurRMargin))
      return;
   GFont* font = mCurStyle->font->font;
   Atom* atom = allocLayout<Atom>();
   *atom = Atom{start, length, 0, 0, 0, U32(font->getBaseline()), U32(font->getDescent()), mCurStyle, false,
                mCurLink, nullptr};
   mCurStyle->used = true;
   *mEmitAtomPtr = atom;
   mEmitAtomPtr = &atom->next;
}

// Moves atoms from the list onto the current line while they fit in width, and returns what is
// left, which is the same pointer if nothing was placed. Unclipped text breaks at words and the
// rest is handed back; clipped text is cut at the edge with an ellipsis and the cut part is
// discarded.
GuiMLTextCtrl::Atom* GuiMLTextCtrl::fitAtoms(Atom* list, S32 width)
{
   const UTF16* text = mTextBuffer.getUtf16();
   static const UTF8 ellipsisText[] = "...";
   S32 used = 0;
   bool clipped = false;
   Atom* lastWhole = nullptr;
   Atom* placed = nullptr;
   Atom** placedTail = &placed;

   while (list)
   {
      Atom* atom = list;
      GFont* font = atom->style->font->font;
      const UTF16* atomText = text + atom->textStart;
      const U32 length = atom->length;
      const U32 remaining = U32(std::max(width - used, 0));
      U32 n;
      if (!mCurClipX)
      {
         n = font->findBreakPosition(atomText, length, remaining, true);
         // A word is not split when earlier atoms already fill part of this stretch; the whole
         // atom waits instead. The first atom may be split anywhere, or a word wider than the
         // stretch would never be placed.
         if (n == 0 || (n < length && atomText[n - 1] != u' ' && placed))
            break;
         atom->width = font->measureTextNPrecise(atomText, n);
      }
      else
      {
         n = font->findBreakPosition(atomText, length, remaining, false);
         if (n == 0)
         {
            atom->length = 0;
            atom->width = 0;
            clipped = true;
         }
         else if (n == length)
         {
            atom->width = font->measureTextNPrecise(atomText, length);
            lastWhole = atom;
         }
         else
         {
            const S32 ellipsis = S32(font->measureTextNPreciseUTF8(ellipsisText, 3));
            const U32 shorter = font->findBreakPosition(atomText, length, U32(std::max(S32(remaining) - ellipsis, 0)), false);
            if (shorter > 0)
            {
               atom->length = shorter;
               // The atom takes all the remaining width, so those after it find no room, and
               // clearing lastWhole keeps a second ellipsis from being added.
               atom->width = remaining;
               atom->ellipsis = true;
               lastWhole = nullptr;
            }
            else
            {
               atom->length = 0;
               atom->width = 0;
               clipped = true;
            }
         }
      }

      list = atom->next;
      atom->next = nullptr;
      *placedTail = atom;
      placedTail = &atom->next;
      used += S32(atom->width);

      if (!atom->ellipsis && n < atom->length)
      {
         Atom* rest = allocLayout<Atom>();
         *rest = *atom;
         // For an atom at 10 with length 20 and n = 8, units 10 to 17 stay here and the rest
         // starts at 18 with length 12.
         rest->textStart = atom->textStart + n;
         rest->length = atom->length - n;
         rest->width = 0;
         rest->ellipsis = false;
         rest->next = list;
         atom->length = n;
         list = rest;
         break;
      }
      if (used > width)
         break;
   }

   // Text was cut but no atom shows it, so the last whole one is shortened until the ellipsis fits
   // within its own width, which stays unchanged. A 60 pixel atom with a 9 pixel ellipsis keeps
   // what fits in 51.
   if (clipped && lastWhole)
   {
      GFont* font = lastWhole->style->font->font;
      const S32 ellipsis = S32(font->measureTextNPreciseUTF8(ellipsisText, 3));
      const U32 n = font->findBreakPosition(text + lastWhole->textStart, lastWhole->length,
                                            U32(std::max(S32(lastWhole->width) - ellipsis, 0)), false);
      if (n > 0)
      {
         lastWhole->length = n;
         lastWhole->ellipsis = true;
      }
   }

   if (width > used)
   {
      // Only the slack of this stretch counts: width 200 with 120 used moves the pen by 40 when
      // centred and by 80 when right-justified.
      if (mCurJustify == CenterJustify)
         mCurX += (width - used) / 2;
      else if (mCurJustify == RightJustify)
         mCurX += width - used;
   }
   for (Atom* atom = placed; atom;)
   {
      Atom* next = atom->next;
      atom->x = mCurX;
      mCurX += S32(atom->width);
      atom->next = nullptr;
      *mLineAtomPtr = atom;
      mLineAtomPtr = &atom->next;
      atom = next;
   }
   return list;
}

// Fits the pending atoms into the gaps between floats, left to right, and finishes a line whenever
// some are left over. After the call nothing is pending, and the last line stays open so that more
// text can follow on it.
void GuiMLTextCtrl::flushPendingAtoms()
{
   Atom* list = mEmitAtoms;
   mEmitAtoms = nullptr;
   mEmitAtomPtr = &mEmitAtoms;
   bool retried = false;
   while (list)
   {
      bool placedAny = false;
      for (BitmapRef* f = mFloatList; f && list; f = f->nextFloat)
      {
         if (mCurX >= f->x + f->width)
            continue;
         if (mCurX < f->x)
         {
            S32 edge = std::min(f->x, mCurRMargin);
            if (mCurClipX)
               edge = std::min(edge, mCurClipX);
            if (mCurX >= edge)
               break;
            Atom* before = list;
            list = fitAtoms(list, edge - mCurX);
            placedAny = placedAny || list != before;
            if (list)
               mCurX = f->x + f->width;
         }
         else
            mCurX = f->x + f->width;
      }
      if (floatsEmpty() && !placedAny)
      {
         // The first failure may only mean that the line was already full, so one fresh line is
         // tried. While real floats remain the loop goes on, because moving down may free some
         // space.
         if (retried)
            break;   // narrower than one glyph even on an empty line: dropped
         retried = true;
      }
      if (!list)
         break;
      finishLine(mScanPos);
   }
}

// Closes the line at mCurY and moves the pen to the next one. endPosition sets the text range only
// for a line without atoms; otherwise the end of the last atom does. For ab, newline, cd the
// ranges are start 0 length 2, then start 2 length 3, newline included.
void GuiMLTextCtrl::finishLine(U32 endPosition)
{
   // Clipping ends with its line, so text that wraps or follows is no longer cut.
   mCurClipX = 0;
   Line* line = allocLayout<Line>();
   line->y = mCurY;
   line->height = std::max(mCurStyle->font->font->getHeight(), 1);
   line->textStart = mLineStart;
   line->textLength = endPosition > mLineStart ? endPosition - mLineStart : 0;
   mLineStart = std::max(endPosition, mLineStart);
   line->divStyle = mCurDiv;
   line->atomList = mLineAtoms;
   line->next = nullptr;
   *mLineInsert = line;
   mLineInsert = &line->next;

   mCurX = mCurLMargin;
   mCurTabStop = 0;

   if (mLineAtoms)
   {
      Atom* last = mLineAtoms;
      U32 baseline = 0, descent = 0;
      for (Atom* atom = mLineAtoms; atom; atom = atom->next)
      {
         last = atom;
         baseline = std::max(baseline, atom->baseline);
         descent = std::max(descent, atom->descent);
      }
      const U32 end = last->textStart + last->length;
      line->textLength = end > line->textStart ? end - line->textStart : 0;
      mLineStart = end;
      // Baselines of 12 and 20 with descents of 3 and 5 give a height of 25, and the smaller atom
      // sits 8 lower so that both share a baseline.
      line->height = std::max(S32(baseline + descent), 1);
      for (Atom* atom = mLineAtoms; atom; atom = atom->next)
         atom->y = line->y + S32(baseline) - S32(atom->baseline);
   }
   mCurY += line->height;
   mLineAtoms = nullptr;
   mLineAtomPtr = &mLineAtoms;

   for (BitmapRef** link = &mFloatList; *link;)
   {
      BitmapRef* f = *link;
      // Floats wholly above the next line no longer narrow it. They leave only this list;
      // mBitmapList still holds them.
      if (f != &mSentinel && f->y + f->height <= mCurY)
         *link = f->nextFloat;
      else
         link = &f->nextFloat;
   }
   mMaxY = std::max(mMaxY, mCurY);
}

// Finds the first gap from the pen onwards that is wide enough, going down line by line, and links
// the bitmap in as a float. The pen is not moved past it; flushPendingAtoms later steers the text
// around it.
void GuiMLTextCtrl::placeBitmap(Bitmap* bitmap, U32 position, bool clearFirst)
{
   if (U32(mCurLMargin) >= U32(mCurRMargin))
      return;
   const S32 width = S32(bitmap->texture.getWidth());
   const S32 height = S32(bitmap->texture.getHeight());
   // This check also guarantees that the search below ends: once the other floats are passed, a
   // fresh line offers the full room between the margins.
   if (mCurRMargin - mCurLMargin < width)
   {
      Con::warnf("GuiMLTextCtrl: bitmap %s (%d pixels wide) does not fit between the margins (%d pixels).",
                 bitmap->name, width, mCurRMargin - mCurLMargin);
      return;
   }
   BitmapRef* ref = allocLayout<BitmapRef>();
   *ref = BitmapRef{0, 0, width, height, nullptr, bitmap, mBitmapList};
   mBitmapList = ref;

   if (clearFirst)
      while (!floatsEmpty())
         finishLine(position);

   for (;;)
   {
      S32 x = mCurX;
      for (BitmapRef** link = &mFloatList; *link; link = &(*link)->nextFloat)
      {
         BitmapRef* f = *link;
         if (x < f->x)
         {
            const S32 edge = std::min(f->x, mCurRMargin);
            if (x < edge && edge - x >= width)
            {
               // In a gap from 100 to 400, a bitmap 100 wide goes to 200 when centred and to 300
               // when right-justified.
               if (mCurJustify == CenterJustify)
                  x += (edge - x - width) / 2;
               else if (mCurJustify == RightJustify)
                  x = edge - width;
               ref->x = x;
               ref->y = mCurY;
               // Inserting before f keeps the list ordered by x, which the left-to-right walk in
               // flushPendingAtoms relies on.
               ref->nextFloat = f;
               *link = ref;
               mMaxY = std::max(mMaxY, ref->y + height);
               return;
            }
         }
         x = std::max(x, f->x + f->width);
      }
      finishLine(position);
   }
}
