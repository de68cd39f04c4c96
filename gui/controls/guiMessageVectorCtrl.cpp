// guiMessageVectorCtrl.cpp -- the message vector view: links, wrapping, run building, drawing and link clicks.
#include "gui/controls/guiMessageVectorCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/controls/guiScrollCtrl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

// Shows the lines of an attached MessageVector as wrapped rows with clickable links. The vector
// reports changes through spectatorCallback; an inserted line passes through findLinks, wrapText
// and buildLines, and renumberAndResize then fits the control's height to the rows. mMessages is
// indexed like the vector's lines, which drawing and hit testing rely on to fetch the text.
// Markers, wraps and runs are byte ranges with both ends included, so an empty one ends just
// before its start. A click needs press and release on the same link.
IMPLEMENT_CONOBJECT(GuiMessageVectorCtrl);

namespace
{
   // The terminating zero counts as an end, so the scan in findLinks stops at the end of the text
   // without a length check.
   bool endsLink(char c) { return c == 0 || c == '\t' || c == '\n' || c == ' '; }
}

GuiMessageVectorCtrl::GuiMessageVectorCtrl() : mMatchColor(0, 0, 255, 255)
{
   for (StringTableEntry& match : mAllowedMatches)
      match = StringTable::insert("");
}

GuiMessageVectorCtrl::~GuiMessageVectorCtrl()
{
   // The vector holds this object as its spectator key and would otherwise call into a destroyed
   // view.
   if (mMessageVector)
      mMessageVector->unregisterSpectator(this);
}

void GuiMessageVectorCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("lineSpacing", TypeS32, Offset(mLineSpacing, GuiMessageVectorCtrl));
   addField("lineContinuedIndex", TypeS32, Offset(mLineContinuation, GuiMessageVectorCtrl));
   addField("allowedMatches", TypeString, Offset(mAllowedMatches, GuiMessageVectorCtrl), MaxMatches);
   addField("matchColor", TypeColorI, Offset(mMatchColor, GuiMessageVectorCtrl));
   addField("maxColorIndex", TypeS32, Offset(mMaxColorIndex, GuiMessageVectorCtrl));
}

S32 GuiMessageVectorCtrl::lineHeight() const
{
   GuiControlProfile* profile = getProfile();
   const S32 font = profile && profile->getFont() ? profile->getFont()->getHeight() : 0;
   // A spacing at or below minus the font height would make lines of no
   // height (and a division by zero in the hit test).
   return std::max(font + mLineSpacing, 1);
}

// ---- Attachment ------------------------------------------------------------------------------------

bool GuiMessageVectorCtrl::attach(MessageVector* vector)
{
   if (!vector || !mAwake)
      return false;
   if (mMessageVector)
   {
      Con::warnf("GuiMessageVectorCtrl::attach: overriding attachment");
      detach();
   }
   // Set before registering because lineInserted ignores calls while the pointer is null, so a
   // callback made during registration would be lost.
   mMessageVector = vector;
   vector->registerSpectator(&GuiMessageVectorCtrl::spectatorCallback, this);
   return true;
}

void GuiMessageVectorCtrl::detach()
{
   if (!mMessageVector)
   {
      Con::warnf("GuiMessageVectorCtrl::detach: not attached!");
      return;
   }
   mMessageVector->unregisterSpectator(this);
   mMessageVector = nullptr;
}

void GuiMessageVectorCtrl::spectatorCallback(void* key, MessageVector::MessageCode code, U32 argument)
{
   auto* view = static_cast<GuiMessageVectorCtrl*>(key);
   switch (code)
   {
      case MessageVector::LineInserted: view->lineInserted(argument); break;
      case MessageVector::LineDeleted: view->lineDeleted(argument); break;
      case MessageVector::VectorDeletion: view->vectorDeleted(); break;
   }
}

// ---- Building ----------------------------------------------------------------------------------------

void GuiMessageVectorCtrl::findLinks(const char* text, std::vector<Marker>& markers) const
{
   // The search runs on a lowered copy. Only A to Z change, byte for byte, so offsets found here
   // also hold in the original text. The allowed matches are not lowered and have to be given in
   // lower case.
   std::string lower(text);
   for (char& c : lower)
      if (c >= 'A' && c <= 'Z')
         c = char(c - 'A' + 'a');
   size_t from = 0;
   for (;;)
   {
      size_t best = std::string::npos;
      S32 bestMatch = -1;
      for (S32 i = 0; i < MaxMatches; i++)
      {
         // An empty entry would turn into the bare scheme "://" and match inside links of every
         // kind.
         if (!mAllowedMatches[i] || !mAllowedMatches[i][0])
            continue;
         const std::string scheme =
            std::string(mAllowedMatches[i], std::min<size_t>(std::strlen(mAllowedMatches[i]), MaxMatchLength)) + "://";
         const size_t at = lower.find(scheme, from);
         // The earliest hit in the text wins, not the first entry in the array. Markers thus come
         // out in text order without overlap, which buildLines needs.
         if (at != std::string::npos && at < best)
         {
            best = at;
            bestMatch = i;
         }
      }
      if (bestMatch < 0)
         return;
      size_t end = best;
      while (!endsLink(lower[end]))
         end++;
      markers.push_back(Marker{bestMatch, S32(best), S32(end) - 1});
      from = end;
   }
}

void GuiMessageVectorCtrl::wrapText(const char* text, std::vector<Range>& wraps) const
{
   const S32 length = S32(std::strlen(text));
   S32 start = 0;
   // Running up to length itself closes the last piece. "a\n\nb" gives 0..0, the empty 2..1 and
   // 3..3, and an empty text gives the single empty range 0..-1.
   for (S32 i = 0; i <= length; i++)
      if (i == length || text[i] == '\n')
      {
         wraps.push_back(Range{start, i - 1});
         start = i + 1;
      }
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font)
      return;
   const UTF8* bytes = reinterpret_cast<const UTF8*>(text);
   S32 available = getExtent().x;
   for (size_t w = 0; w < wraps.size(); w++)
   {
      // A copy, because wraps[w].end is overwritten below while the remainder still needs the old
      // end.
      const Range line = wraps[w];
      const S32 count = line.end - line.start + 1;
      // A single byte is never split, however narrow the view, so the splitting comes to an end.
      if (count > 1 && S32(font->measureTextNPreciseUTF8(bytes + line.start, U32(count))) > available)
      {
         // The longest prefix that fits (widths grow with the prefix).
         S32 low = 0, high = count;
         // Rounding mid up is what ends this loop: with low 4 and high 5, rounding down would give
         // 4 again and again.
         while (low < high)
         {
            const S32 mid = (low + high + 1) / 2;
            if (S32(font->measureTextNPreciseUTF8(bytes + line.start, U32(mid))) <= available)
               low = mid;
            else
               high = mid - 1;
         }
         // If not even one byte fits, the row still takes one, so the remainder gets shorter each
         // time.
         const S32 last = std::max(low - 1, 0);
         S32 breakAt = last;
         const char atLast = text[line.start + last];
         // Looks back for a blank, which stays at the end of the upper row. If 8 bytes of "hello
         // world" fit, last is 7, the break falls at 5, and the rows are 0..5 and 6..10. Without a
         // blank the row is cut at last.
         if (atLast != ' ' && atLast != '\t')
            for (S32 i = last - 1; i > 0; i--)
               if (text[line.start + i] == ' ' || text[line.start + i] == '\t')
               {
                  breakAt = i;
                  break;
               }
         wraps[w].end = line.start + breakAt;
         // The remainder becomes the next element, so the loop measures it in turn and splits it
         // again if needed.
         wraps.insert(wraps.begin() + S64(w) + 1, Range{line.start + breakAt + 1, line.end});
      }
      // Rows after the first are drawn mLineContinuation further in and lose that width once: 300
      // with an indent of 20 leaves 280 for all of them.
      if (w == 0)
         available -= mLineContinuation;
   }
}

void GuiMessageVectorCtrl::buildLines(Message& message) const
{
   message.lines.clear();
   for (const Range& wrap : message.wraps)
   {
      std::vector<Run> runs;
      S32 at = wrap.start;
      for (size_t m = 0; m < message.markers.size(); m++)
      {
         const Marker& marker = message.markers[m];
         // A link cut by a wrap gives a run in each row with the same marker index. Marker 4..13
         // over rows 0..8 and 9..13 becomes 4..8 and 9..13, and both parts answer as one link.
         if (marker.end < at || marker.start > wrap.end)
            continue;
         if (marker.start > at)
            runs.push_back(Run{-1, at, marker.start - 1});
         const S32 end = std::min(marker.end, wrap.end);
         runs.push_back(Run{S32(m), std::max(at, marker.start), end});
         at = end + 1;
      }
      // Takes the text after the last link. An empty row gets one empty run, which drawing and hit
      // testing pass over.
      if (at <= wrap.end || runs.empty())
         runs.push_back(Run{-1, at, wrap.end});
      message.lines.push_back(std::move(runs));
   }
}

void GuiMessageVectorCtrl::renumberAndResize()
{
   S32 total = 0;
   for (Message& message : mMessages)
   {
      // Messages of 2, 1 and 3 rows start at rows 0, 2 and 3. findHit relies on these starts never
      // decreasing.
      message.firstLine = total;
      total += S32(message.lines.size());
   }
   resize(getPosition(), Point2I(getExtent().x, std::max(total, 1) * lineHeight()));
}

void GuiMessageVectorCtrl::lineInserted(U32 index)
{
   // An index equal to the message count is valid and appends.
   if (!mMessageVector || index > mMessages.size() || index >= mMessageVector->getNumLines())
      return;
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   // Asked before the resize below, since the new height changes where the bottom is. A reader who
   // has scrolled up is left in place.
   const bool follow = scroll && scroll->isScrolledToBottom();
   const char* text = mMessageVector->getLine(index).text.c_str();
   Message message;
   findLinks(text, message.markers);
   wrapText(text, message.wraps);
   buildLines(message);
   mMessages.insert(mMessages.begin() + index, std::move(message));
   renumberAndResize();
   if (follow)
      scroll->scrollTo(0, 0x7fffffff);
}

void GuiMessageVectorCtrl::lineDeleted(U32 index)
{
   if (index >= mMessages.size())
      return;
   mMessages.erase(mMessages.begin() + index);
   renumberAndResize();
}

void GuiMessageVectorCtrl::vectorDeleted()
{
   // Cleared so that neither onSleep nor the destructor tries to unregister from a vector that is
   // going away.
   mMessageVector = nullptr;
   mMessages.clear();
   resize(getPosition(), Point2I(getExtent().x, lineHeight()));
}

// ---- Control -----------------------------------------------------------------------------------------

bool GuiMessageVectorCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   return getProfile() && getProfile()->getFont();
}

void GuiMessageVectorCtrl::onSleep()
{
   // Tested here because detach warns when nothing is attached.
   if (mMessageVector)
      detach();
   Parent::onSleep();
}

void GuiMessageVectorCtrl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::parentResized(oldParentExtent, newParentExtent);
   // Rows are wrapped when a line is inserted, so a new width does not reach them by itself. The
   // local keeps the vector because detach clears the member.
   if (MessageVector* vector = mMessageVector)
   {
      detach();
      attach(vector);
   }
}

void GuiMessageVectorCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!mMessageVector || !font)
      return;
   const S32 height = lineHeight();
   for (size_t m = 0; m < mMessages.size() && m < mMessageVector->getNumLines(); m++)
   {
      const Message& message = mMessages[m];
      const UTF8* text = reinterpret_cast<const UTF8*>(mMessageVector->getLine(U32(m)).text.c_str());
      ColorI running = profile->fontColor();
      for (size_t l = 0; l < message.lines.size(); l++)
      {
         S32 x = l == 0 ? 0 : mLineContinuation;
         const S32 y = (message.firstLine + S32(l)) * height;
         const S32 top = offset.y + y;
         // Skips rows wholly above or below the update rectangle.
         if (top + font->getHeight() <= updateRect.point.y || top >= updateRect.point.y + updateRect.extent.y)
            continue;
         for (const Run& run : message.lines[l])
         {
            const S32 count = run.end - run.start + 1;
            if (count <= 0)
               continue;
            const Point2I at = localToGlobal(Point2I(x, y));
            U32 right;
            if (run.link < 0)
            {
               dglSetBitmapModulation(running.toColorF());
               dglSetTextAnchorColor(profile->fontColor().toColorF());
               right = dglDrawTextNUTF8(font, at, text + run.start, U32(count), profile->mFontColors,
                                        U32(std::max(mMaxColorIndex, 0)));
               // Colour codes in the text may have changed the colour, so it is read back for the
               // runs and rows that follow.
               dglGetBitmapModulation(&running);
            }
            else
            {
               dglGetBitmapModulation(&running);
               dglSetBitmapModulation(mMatchColor.toColorF());
               dglSetTextAnchorColor(profile->fontColor().toColorF());
               right = dglDrawTextNUTF8(font, at, text + run.start, U32(count));
               // Puts the text colour back after the link colour, so that text behind a link does
               // not take on mMatchColor.
               dglSetBitmapModulation(running.toColorF());
               const S32 lineY = at.y + font->getBaseline() + 1;
               dglDrawLinePoints(Point2I(at.x, lineY), Point2I(S32(right), lineY), mMatchColor);
            }
            // The draw call returns a global right edge; subtracting the global start leaves the
            // width by which local x advances.
            x += S32(right) - at.x;
         }
      }
   }
   dglClearBitmapModulation();
}

void GuiMessageVectorCtrl::findHit(const Point2I& local, S32& messageIndex, S32& linkIndex) const
{
   // Both stay -1 on every early return and for a point to the right of the row's text.
   messageIndex = linkIndex = -1;
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!mMessageVector || !font || mMessages.empty() || local.x < 0 || local.y < 0 || local.x >= getExtent().x ||
       local.y >= getExtent().y)
      return;
   const S32 physical = local.y / lineHeight();
   S32 found = -1;
   // Starts rise with the index, so the last one not beyond the row owns it. With rows 16 high, y
   // 50 is row 3; starts of 0, 2 and 3 then give message 2, row 0.
   for (size_t m = 0; m < mMessages.size(); m++)
      if (mMessages[m].firstLine <= physical)
         found = S32(m);
   if (found < 0)
      return;
   const Message& message = mMessages[size_t(found)];
   const S32 line = physical - message.firstLine;
   if (line >= S32(message.lines.size()))
      return;
   const UTF8* text = reinterpret_cast<const UTF8*>(mMessageVector->getLine(U32(found)).text.c_str());
   S32 x = line == 0 ? 0 : mLineContinuation;
   if (local.x < x)
      return;
   for (const Run& run : message.lines[size_t(line)])
   {
      const S32 count = run.end - run.start + 1;
      x += count > 0 ? S32(font->measureTextNUTF8(text + run.start, U32(count))) : 0;
      // The first run whose right edge lies beyond the point is the hit. Plain text reports its
      // message with link -1.
      if (x > local.x)
      {
         messageIndex = found;
         linkIndex = run.link;
         return;
      }
   }
}

void GuiMessageVectorCtrl::onMouseDown(const GuiEvent& event)
{
   if (isMouseLocked())
      unlockMouse();
   mMouseDown = true;
   findHit(globalToLocal(event.mousePoint), mMouseMessage, mMouseLink);
}

void GuiMessageVectorCtrl::onMouseUp(const GuiEvent& event)
{
   if (isMouseLocked())
      unlockMouse();
   if (!mMouseDown)
      return;
   S32 message, link;
   findHit(globalToLocal(event.mousePoint), message, link);
   const S32 downMessage = mMouseMessage, downLink = mMouseLink;
   // The press is forgotten before the callback runs, so script starts from a clean mouse state.
   mMouseMessage = mMouseLink = -1;
   mMouseDown = false;
   // Two hits on plain text also compare equal, hence the test against -1. Pressing one row of a
   // wrapped link and releasing on another still counts as a click.
   if (message == downMessage && link == downLink && link != -1 && mMessageVector)
   {
      const Marker& marker = mMessages[size_t(message)].markers[size_t(link)];
      const std::string& text = mMessageVector->getLine(U32(message)).text;
      // Cut from the original text, so the target keeps its letter case. Both ends are included,
      // so 4..13 yields 10 bytes.
      const std::string target = text.substr(size_t(marker.start), size_t(marker.end - marker.start + 1));
      SimObjectPin pin(this);
      Con::executefOnObject(this, 2, "urlClickCallback", target.c_str());
   }
}
