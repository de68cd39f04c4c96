// lineCutter.h -- cuts a received byte stream into text lines, one line per call, keeping the unfinished tail.
#pragma once

#include "platform/types.h"

#include <vector>

/// Receives the lines a `LineCutter` completes.  The text is NUL-terminated
/// and only valid for the duration of the call.
class LineSink
{
public:
   virtual ~LineSink() = default;
   virtual void takeLine(const char* line) = 0;
};

/// Line ends are '\n' and NUL; a '\r' is dropped only when it stands right
/// before a '\n' ending a line ("a\r\n" gives "a", "a\rb\n" gives "a\rb").
/// Empty lines are delivered as empty texts; a line may span any number of
/// received blocks.
///
/// Invariant: the partial line holds the bytes received after the last line
/// end, never more than `MaxPartialLine`; a longer line is delivered in pieces
/// of that size (with one warning per line) so a peer that never ends its line
/// cannot make it grow without bound.
class LineCutter
{
public:
   static constexpr U32 MaxPartialLine = 64 * 1024;

   /// Cuts at most one line from `bytes`: delivers it to `sink` and returns
   /// the bytes consumed, line end included.  When the block holds no line
   /// end, all of it joins the partial line and `length` is returned.
   U32 cutLine(const U8* bytes, U32 length, LineSink& sink);

   bool hasPartial() const { return mHasPartial; }

   /// Delivers the partial line as it is (a trailing '\r' stays) when one is
   /// held, then forgets it.  For the end of a connection.
   void flushPartial(LineSink& sink);

   /// The partial line, put aside and given back later (the cutter is left
   /// without one); `restorePartial` replaces whatever the cutter holds.
   struct Partial
   {
      std::vector<char> bytes;
      bool held = false;
      bool cut = false;
   };
   Partial takePartial();
   void restorePartial(Partial&& partial);

   void clear();

private:
   /// Appends and delivers full-size pieces when the cap is reached.
   void appendPartial(const U8* bytes, U32 length, LineSink& sink);

   std::vector<char> mPartial;
   bool mHasPartial = false;
   /// The current line was already delivered in pieces (warned once).
   bool mLineWasCut = false;
};
