// qelTextLayout.cpp -- text objects laid out in font pixels: scale, line breaks, word wrap, alignment and fitting the box.
#include "scene2d/text/qelTextObject.h"

#include "math/mathFn.h"

namespace
{
   // Places each character of a text in a box centred on the origin, with y growing downwards from
   // the top edge. layoutText walks the text once, measuring in font pixels and scaling to world
   // units, and whenever a line ends it has alignLine shift that line's finished records.
   // getCharacterLayout runs this only when the layout is marked dirty. fitToText goes the other
   // way, sizing the box from the text, and marks the layout dirty again.
   bool isWhite(UTF16 c) { return c == ' ' || c == '\t' || c == '\n'; }
}

// Widths come from the first font alone and are unscaled; callers multiply by the x scale.
S32 qelTextObject::advance(UTF16 code) const
{
   return mFonts.empty() ? 0 : mFonts[0].font->getCharInfo(code).xIncrement;
}

U32 qelTextObject::getLineCount() const
{
   // Starting at 1 counts the last line, which has no line break, and keeps getEffectiveLineHeight
   // from dividing by zero on empty text. Lines made by word wrap are not counted.
   U32 lines = 1;
   for (U32 i = 0; i < mText.length(); i++)
      if (mText.getChar(i) == '\n')
         lines++;
   return lines;
}

F32 qelTextObject::getEffectiveLineHeight() const
{
   // Without a set line height the box is shared out: a height of 60 over 3 lines gives 20 each.
   return mLineHeight > 0.0f ? mLineHeight : getSize().y / F32(getLineCount());
}

Point2F qelTextObject::getScale(const GFont& font) const
{
   // A face without a pixel height (nothing rasterised) is taken as one pixel high.
   const F32 sy = getEffectiveLineHeight() / F32(mathMax(F32(font.getHeight()), 1.0f));
   // A line height of 2 with a font 32 pixels high gives sy = 0.0625; an aspect ratio of 0.5 then
   // makes sx 0.03125.
   return Point2F(mAspectRatio * sy, sy);
}

U32 qelTextObject::measureNextWord(U32 from) const
{
   U32 width = 0;
   for (U32 i = from; i < mText.length(); i++)
   {
      const UTF16 c = mText.getChar(i);
      if (c == '\n' || c == ' ')
         break;
      width += U32(c == '\t' ? 3 * advance(' ') : advance(c));
      // A tab ends the word but its width, three spaces, still counts; a space or line break ends
      // it uncounted.
      if (c == '\t')
         break;
   }
   return width;
}

void qelTextObject::newLine(F32& x, F32& y, bool& firstWord, F32 sy) const
{
   firstWord = true;
   // The spacing is in font pixels and needs scaling, while the line height is already in world
   // units.
   y += mLineSpacing * sy + getEffectiveLineHeight();
   x = -getSize().x * 0.5f;
}

void qelTextObject::layoutText()
{
   const U32 length = mText.length();
   // One record more than there are characters, for the position after the last one.
   if (mLayout.size() < length + 1)
      mLayout.setSize(length + 1);
   mLayoutDirty = false;
   if (mFonts.empty())
      return;
   const Point2F scale = getScale(*mFonts[0].font);
   const F32 sx = scale.x, sy = scale.y;
   const F32 height = getEffectiveLineHeight();
   const F32 halfW = getSize().x * 0.5f;
   F32 x = -halfW, y = -getSize().y * 0.5f;
   U32 lineStart = 0;
   bool firstWord = true;
   // The character at `at` belongs to the line it ends, and the next line begins after it. Its
   // record must be written before this is called, and alignLine must run before lineStart moves
   // on.
   const auto breakLine = [&](U32 at) {
      alignLine(lineStart, at);
      lineStart = at + 1;
      newLine(x, y, firstWord, sy);
   };
   for (U32 i = 0; i < length; i++)
   {
      const UTF16 c = mText.getChar(i);
      CharacterLayout& record = mLayout[i];
      record = CharacterLayout{ x, y, 0.0f, height };
      if (isWhite(c))
         firstWord = false;
      if (c == '\t')
      {
         record.width = 3.0f * F32(advance(' ')) * sx;
         x += record.width;
         continue;
      }
      if (c == '\n')
      {
         breakLine(i);
         continue;
      }
      const F32 own = F32(advance(c));
      record.width = own * sx;
      if (mWordWrap && c == ' ')
      {
         const F32 word = F32(measureNextWord(i + 1));
         // x is where this space begins, so the test finds where the next word would end. With
         // halfW 50, x 20, sx 0.5, a word of 50 and a space of 10, that is 20 + 60 * 0.5 = 50,
         // which still fits; one pixel more breaks the line.
         if (x + (word + F32(advance(' '))) * sx > halfW)
         {
            breakLine(i);
            // Skips the advance below, as newLine has already put x at the left edge.
            continue;
         }
      }
      else if (mWordWrap && firstWord && i + 1 < length && !isWhite(mText.getChar(i + 1)))
      {
         // A line's first word has no earlier space to break at, so if it is too long it is split
         // between characters, by testing whether the next one still fits.
         if (x + own * sx + F32(advance(mText.getChar(i + 1))) * sx > halfW)
         {
            breakLine(i);   // the broken-off character ends this line
            continue;
         }
      }
      x += (mCharacterSpacing + own) * sx;
   }
   mLayout[length] = CharacterLayout{ x, y, 0.0f, height };
   // breakLine aligns a line only when another follows, so the last one is aligned here; its range
   // includes the closing record.
   alignLine(lineStart, length);
}

void qelTextObject::alignLine(U32 start, U32 end)
{
   const U32 length = mText.length();
   const F32 width = getSize().x;
   const F32 halfW = width * 0.5f;
   const F32 left = mLayout[start].x;
   // The record at `end` moves with the line but does not count towards its width. An empty line
   // has width 0.
   const F32 right = end > start ? mLayout[end - 1].x + mLayout[end - 1].width : left;
   const F32 lineWidth = right - left;
   const auto shift = [&](F32 by) {
      for (U32 k = start; k <= end; k++)
         mLayout[k].x += by;
   };
   switch (mTextAlign)
   {
   case AlignLeft:
      shift(-halfW - left);
      break;
   case AlignCenter:
      // For a width of 100 and a line from -50 to 10, the shift is 20 - 50 + 50 = 20, which puts
      // it at -30 to 30.
      shift((width - lineWidth) * 0.5f - halfW - left);
      break;
   case AlignRight:
      shift(halfW - right);
      break;
   case AlignJustify:
   {
      // The last line of a paragraph stays as laid out.
      if (end >= length || mText.getChar(end) == '\n' || width - lineWidth < 0.0f || end <= start + 1)
         break;
      const F32 extra = width - lineWidth;
      U32 spaces = 0;
      for (U32 k = start; k < end; k++)
         if (mText.getChar(k) == ' ')
            spaces++;
      U32 seen = 0;
      for (U32 k = start + 1; k < end; k++)
      {
         if (mText.getChar(k - 1) == ' ' && k - 1 > start)
            seen++;
         // With two spaces inside the line, the characters after the first move by half of the
         // extra width and those after the second by all of it. Without spaces the gaps between
         // characters share it: 5 characters and an extra of 12 move by 0, 3, 6, 9 and 12. The
         // check above leaves at least two characters, so the divisor is not zero.
         mLayout[k].x += spaces ? F32(seen) * extra / F32(spaces) : F32(k - start) * extra / F32(end - start - 1);
      }
      break;
   }
   default:
      break;
   }
}

const qelTextObject::CharacterLayout& qelTextObject::getCharacterLayout(U32 index)
{
   if (mLayoutDirty)
      layoutText();
   // The reference points into mLayout, so do not keep it across a later layout, which may resize
   // the vector.
   return mLayout[index < mLayout.size() ? index : mLayout.size() - 1];
}

void qelTextObject::fitToText()
{
   // With word wrap the box width decides the lines, so it cannot be derived from them.
   if (mFonts.empty() || mWordWrap)
      return;
   const Point2F scale = getScale(*mFonts[0].font);
   U32 widest = 0, line = 0;
   for (U32 i = 0; i <= mText.length(); i++)
   {
      // A line break is assumed after the last character, so the final line is compared with the
      // widest too.
      const UTF16 c = i < mText.length() ? mText.getChar(i) : UTF16('\n');
      if (c == '\n')
      {
         widest = getMax(widest, line);
         line = 0;
         continue;
      }
      line += U32(c == '\t' ? 3 * advance(' ') : advance(c));
   }
   const Point2F old = getSize();
   Point2F size(F32(widest) * scale.x, old.y);
   // With a line height of 0 the box sets the line height, not the other way round.
   if (mLineHeight > 0.0f)
      size.y = F32(getLineCount()) * (mLineSpacing + mLineHeight);
   Parent::setSize(size);
   const Point2F change = getSize() - old;
   // The position is the box's centre, so moving it by half the change keeps the left and top
   // edges in place: growing from 10 to 14 moves x by 2. Right alignment moves x by -2 and keeps
   // the right edge instead.
   Point2F move = change * 0.5f;
   if (mTextAlign == AlignCenter)
      move.x = 0.0f;
   else if (mTextAlign == AlignRight)
      move.x = -move.x;
   setPosition(getPosition() + move);
   updateSpatialBins(false);
   mAutoSize = true;
   mLayoutDirty = true;
}
