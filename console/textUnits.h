// textUnits.h -- words, fields and records of a text: units between separator characters.
//
// A unit is the text between two separator characters (or the text's start
// or end): two adjacent separators enclose an empty unit; a separator at the
// very end starts no further unit.  Units count from 0.
//
// Results live in one shared buffer sized to the result (no length limit)
// and stay valid until the next call of any of these operations; callers
// copy them into a return buffer.
#pragma once

#include "console/viewArguments.h"
#include "platform/types.h"

namespace TextUnits
{
   /// Separator sets of the word, field and record script functions.
   constexpr const char* WordSet = " \t\n";
   constexpr const char* FieldSet = "\t\n";
   constexpr const char* RecordSet = "\n";

   /// The highest unit index the script functions reach: the default last
   /// unit of getWords, and the furthest setWord pads a text out to (one
   /// separator per missing unit, so a larger index would build a text of
   /// that many bytes).
   constexpr S32 MaxIndex = 1000000;

   /// A text whose length is known, with the stamp naming its contents
   /// (textLoans.h; 0 when it has none): the operations below taking one
   /// neither measure it nor look for its loan.
   struct Known
   {
      const char* text;   ///< terminated
      U32 length;
      U64 stamp;
   };

   /// Unit n; "" when the text has no unit n or it is empty.
   const char* get(const char* text, S32 n, const char* set);
   /// Unit n where it lies in the text, its length in length; null when
   /// the text has no unit n (no result buffer is written).
   const char* find(const char* text, S32 n, const char* set, U32& length);
   const char* find(const Known& text, S32 n, const char* set, U32& length);
   /// Units first..last with the separators between them ("" when last <
   /// first or the text has fewer than first + 1 units); a separator that
   /// follows unit last and ends the text is kept.
   const char* getRange(const char* text, S32 first, S32 last, const char* set);
   /// 0 for ""; else the number of separators, plus 1 when the text does not
   /// end in one.
   U32 count(const char* text, const char* set);
   U32 count(const Known& text, const char* set);
   /// The views forms (viewArguments.h) of find and count with a script
   /// function's set: unit args[1] of the text args[0] ("" when it has
   /// none), and the count of args[0]'s units.
   void findView(const ViewCall::Arg* args, const char* set, ViewCall::Result& result);
   void countView(const ViewCall::Arg* args, const char* set, ViewCall::Result& result);
   /// The text with unit n replaced; missing units are added as copies of the
   /// set's first character.  Callers keep n at most MaxIndex.
   const char* set(const char* text, S32 n, const char* unit, const char* set);
   /// The text without unit n and the separator after it (for the last unit,
   /// the one before it); the text itself, unchanged, when it has no unit n.
   const char* remove(const char* text, S32 n, const char* set);
}
