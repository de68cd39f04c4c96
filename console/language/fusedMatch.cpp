// fusedMatch.cpp -- the guards the fused rows name and the matcher that walks the rows in priority order.
#include "console/language/fusedMatch.h"

#include "console/language/codeBlock.h"
#include "console/language/globalArrayCache.h"
#include "console/language/numberText.h"
#include "console/objects/dynamicFieldKey.h"

#include <cstring>

bool FusedMatch::Window::rowAt(U32 op, U32 k) const
{
   U32 n = fusedRunLength(op);
   if (k + n > seen)
      return false;
   for (U32 i = 0; i < n; i++)
      if (!FusedRuns::listedAs(fusedRunOp(op, i), ops[k + i].op))
         return false;
   return true;
}

/// The guards of the rows (scriptOpList.h), each given a run of its row
/// that lies in the window from its first opcode on, free of line
/// positions (m.length counts what the row's step takes after its run).
/// A guard that accepts writes what the step reads from the side table
/// (SCRIPT_OP_SIDE_TABLE).
namespace FusedGuards
{
   using FusedMatch::Match;
   using FusedMatch::Verdict;
   using FusedMatch::Window;
   using Guard = Verdict (*)(Window&, const Match&);

   /// For rows the fuser never matches: written by a row of SCRIPT_OP_REWRITES.
   constexpr Guard Rewrite = nullptr;

   Verdict takeIf(bool take)
   {
      return take ? Verdict::Take : Verdict::Pass;
   }

   /// The word of operand `operand` of the nth opcode runOp of the row of m.op.
   U32 operandOf(const Window& w, const Match& m, U32 runOp, U32 nth = 0, U32 operand = 0)
   {
      return w.ops[0].pos + 1 + fusedOperandAt(m.op, FusedRuns::find(m.op, runOp, nth), operand);
   }

   /// The name a word of the code holds.
   const char* nameAt(const Window& w, U32 word)
   {
      return reinterpret_cast<const char*>(w.block.code[word]);
   }

   bool isGlobalName(const char* name)
   {
      return name && name[0] == '$';
   }

   /// The slot (+ 1) of the nth variable the run selects (0 for none: a
   /// global, or a local of a body whose locals go by name).
   U32 slotOf(const Window& w, const Match& m, U32 nth)
   {
      return w.block.slotInfo[operandOf(w, m, FusedRuns::SelectVariable, nth)];
   }

   Verdict Always(Window&, const Match&)
   {
      return Verdict::Take;
   }

   /// The run's first variable is a local with a slot.
   Verdict FirstLocal(Window& w, const Match& m)
   {
      return takeIf(slotOf(w, m, 0) != 0);
   }

   bool everyLocal(const Window& w, const Match& m)
   {
      for (U32 nth = 0; FusedRuns::find(m.op, FusedRuns::SelectVariable, nth) < fusedRunLength(m.op); nth++)
         if (!slotOf(w, m, nth))
            return false;
      return true;
   }

   /// Every variable of the run is a local with a slot.
   Verdict EveryLocal(Window& w, const Match& m)
   {
      return takeIf(everyLocal(w, m));
   }

   /// The run's first variable is a local with a slot or a global
   /// (`$g++`: the step selects the global by name).
   Verdict LocalOrGlobal(Window& w, const Match& m)
   {
      return takeIf(slotOf(w, m, 0) || isGlobalName(nameAt(w, operandOf(w, m, FusedRuns::SelectVariable))));
   }

   /// The run's variable is a global (handed to a call, a long text is lent
   /// as a local's is).
   Verdict GlobalVariable(Window& w, const Match& m)
   {
      return takeIf(!slotOf(w, m, 0) && isGlobalName(nameAt(w, operandOf(w, m, FusedRuns::SelectVariable))));
   }

   /// `v = v @ ...;` (and v SPC, TAB, NL ...) from here, its added text
   /// buildable apart (codeBlockTextAppend.cpp).  The side table holds at
   /// the begin the end's position, at the end 1, or 2 when the code after
   /// it may read the text the store leaves.
   Verdict TextAppend(Window& w, const Match&)
   {
      CodeBlock& block = w.block;
      U32 at = w.ops[0].pos;
      U32 endAt = (block.*w.textAppendEnd)(at, w.end);
      if (!endAt)
         return Verdict::Pass;
      block.slotInfo[at] = endAt;
      block.slotInfo[endAt] =
         (block.*w.currentTextUnread)(endAt + kFusedRunWords<OP_EndTextAppend>, w.start, w.end) ? 1 : 2;
      return Verdict::Take;
   }

   /// The store ending a `v = v @ ...;` whose begin was taken.
   Verdict TextAppendEnd(Window& w, const Match&)
   {
      return takeIf(w.block.slotInfo[w.ops[0].pos] != 0);
   }

   /// %v.f[%i], read or stored, which the step takes too: both locals with
   /// slots; with neither a load nor a store after it, or a field name too
   /// long for a key, the position stays plain.  The side table holds at the
   /// TextAdvance f's length and whether f takes an index as a key
   /// (DynamicFieldKey::stemInfo).
   Verdict IndexedField(Window& w, const Match& m)
   {
      if (!everyLocal(w, m))
         return Verdict::Pass;
      const char* field = nameAt(w, operandOf(w, m, FusedRuns::SelectField));
      if (m.length == fusedRunLength(m.op) || !field || std::strlen(field) >= 200)
         return Verdict::Plain;
      w.block.slotInfo[w.ops[FusedRuns::find(m.op, FusedRuns::TextAdvance, 0)].pos] =
         DynamicFieldKey::stemInfo(field, U32(std::strlen(field)));
      return Verdict::Take;
   }

   /// The run's text lies in the pool (pools end in a terminator, checked
   /// when loaded).
   bool inPool(const Window& w, U32 word)
   {
      return U32(w.block.code[word]) < w.stringsSize;
   }

   Verdict TextInPool(Window& w, const Match& m)
   {
      return takeIf(inPool(w, operandOf(w, m, FusedRuns::PushText)));
   }

   /// The run's text is exactly the "%d" of a number: the side table holds
   /// that number at the text's word.
   Verdict NumberText(Window& w, const Match& m)
   {
      U32 word = operandOf(w, m, FusedRuns::PushText);
      S32 value;
      if (!inPool(w, word) || !scriptReadsAsWhole(w.strings + U32(w.block.code[word]), value))
         return Verdict::Pass;
      w.block.slotInfo[word] = U32(value);
      return Verdict::Take;
   }

   /// Any text of the pool: the side table holds its length at its word.
   Verdict TextLength(Window& w, const Match& m)
   {
      U32 word = operandOf(w, m, FusedRuns::PushText);
      if (!inPool(w, word))
         return Verdict::Pass;
      w.block.slotInfo[word] = U32(std::strlen(w.strings + U32(w.block.code[word])));
      return Verdict::Take;
   }

   /// The run's identifier is not empty.
   Verdict NamedIdentifier(Window& w, const Match& m)
   {
      return takeIf(nameAt(w, operandOf(w, m, FusedRuns::PushIdentifier)) != nullptr);
   }

   /// Any identifier: the side table holds its length at its word.
   Verdict IdentifierLength(Window& w, const Match& m)
   {
      U32 word = operandOf(w, m, FusedRuns::PushIdentifier);
      const char* name = nameAt(w, word);
      w.block.slotInfo[word] = name ? U32(std::strlen(name)) : 0;
      return Verdict::Take;
   }

   /// The side table of a global element's array name: at the name its
   /// length, at the TextAdvance after it the array's row in the element
   /// cache (its pair row for $name[i, j]).
   void markArrayName(Window& w, U32 nameWord, bool pair)
   {
      StringTableEntry name = reinterpret_cast<StringTableEntry>(w.block.code[nameWord]);
      w.block.slotInfo[nameWord] = U32(std::strlen(name));
      w.block.slotInfo[nameWord + 1] = pair ? globalArrayCache().pairRowOf(name) : globalArrayCache().rowOf(name);
   }

   /// $name[v]: the array's name begins with '$' and v is a local with a
   /// slot (or, unless onlyLocal, a global).
   Verdict globalElement(Window& w, const Match& m, bool onlyLocal)
   {
      U32 indexAt = operandOf(w, m, FusedRuns::SelectVariable);
      if (!w.block.slotInfo[indexAt] && (onlyLocal || !isGlobalName(nameAt(w, indexAt))))
         return Verdict::Pass;
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      if (!isGlobalName(nameAt(w, nameWord)))
         return Verdict::Pass;
      markArrayName(w, nameWord, false);
      return Verdict::Take;
   }

   /// $name[v] as globalElement takes it, or %name[%v] of a function's
   /// local array (v a local with a slot), marked alike: its row in the
   /// element cache never keeps an element (a frame's elements are kept
   /// apart, by frame).
   Verdict GlobalElement(Window& w, const Match& m)
   {
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      const char* name = nameAt(w, nameWord);
      if (!name || name[0] != '%')
         return globalElement(w, m, false);
      if (!slotOf(w, m, 0))
         return Verdict::Pass;
      markArrayName(w, nameWord, false);
      return Verdict::Take;
   }

   Verdict GlobalElementOfLocal(Window& w, const Match& m)
   {
      return globalElement(w, m, true);
   }

   /// $name[%i, %j] of two locals with slots.
   Verdict GlobalElementPair(Window& w, const Match& m)
   {
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      if (!everyLocal(w, m) || !isGlobalName(nameAt(w, nameWord)))
         return Verdict::Pass;
      markArrayName(w, nameWord, true);
      return Verdict::Take;
   }

   /// The end of a number index that begins at pos: number opcodes only,
   /// then {Float,Int}ToText; the ToText's position (w.end when none).
   U32 numberIndexEnd(const Window& w, U32 pos)
   {
      for (U32 steps = 0; pos < w.end && steps < 32 && scriptOpMakesNumbers(U32(w.block.code[pos])); steps++)
         pos += 1 + U32(scriptOpOperandCount(U32(w.block.code[pos])));
      U32 convert = pos < w.end ? U32(w.block.code[pos]) : 0;
      return convert == OP_FloatToText || convert == OP_IntToText ? pos : w.end;
   }

   /// $name[number expression] or $name[first, number expression] (first
   /// a float number expression or a local with a slot; the second a
   /// float): after the TextAdvance, each number index worked out by
   /// opcodes that only work numbers, then its ToText and for the first of
   /// two TextAdvanceWithUnderscore, and the TextRewinds and a select by
   /// text, all from the first index on at no line position (a breakpoint
   /// there would find the name unwritten).  The side table holds at the
   /// opcode after each ToText how far back the name is (the ToTexts are
   /// fused when the walk reaches them), and at the begin's own word how
   /// many words a local first index takes.  A function's local array
   /// %name[number expression] (one index) is taken the same way (as
   /// GlobalElement marks it).
   Verdict GlobalElementByNumber(Window& w, const Match& m)
   {
      CodeBlock& block = w.block;
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      const char* name = nameAt(w, nameWord);
      const bool local = name && name[0] == '%';
      if (!isGlobalName(name) && !local)
         return Verdict::Pass;
      U32 start = w.ops[FusedRuns::find(m.op, FusedRuns::TextAdvance, 0)].pos + 1;
      // A first index that is a local with a slot: its load and the
      // underscore, the words the begin passes over.
      constexpr U32 localFirstWords = 4;
      bool localFirst = start + 3 < w.end && block.code[start] == OP_SelectVariable && block.slotInfo[start + 1] &&
                        block.code[start + 2] == OP_LoadVariableText &&
                        block.code[start + 3] == OP_TextAdvanceWithUnderscore;
      U32 pos = localFirst ? start + 2 : numberIndexEnd(w, start);
      U32 first = localFirst ? start : pos;
      bool pair = localFirst || (pos + 1 < w.end && block.code[pos] == OP_FloatToText &&
                                 block.code[pos + 1] == OP_TextAdvanceWithUnderscore);
      if (pair)
      {
         pos = numberIndexEnd(w, pos + 2);
         if (pos >= w.end || block.code[pos] != OP_FloatToText || pos + 3 >= w.end || block.code[pos + 2] != OP_TextRewind)
            return Verdict::Pass;
      }
      U32 select = pos + (pair ? 3 : 2);
      if (pos >= w.end || select >= w.end || block.code[pos + 1] != OP_TextRewind ||
          !FusedRuns::anyAdmits(FusedRuns::AnySelectByText, U32(block.code[select])))
         return Verdict::Pass;
      for (U32 at = first; at <= select; at++)
         if (block.isLinePosition(at))
            return Verdict::Pass;
      if (local && pair)
         return Verdict::Pass;
      markArrayName(w, nameWord, pair);
      block.slotInfo[nameWord - 1] = localFirst ? localFirstWords : 0;
      if (!localFirst)
         block.slotInfo[first + 1] = first - nameWord;
      block.slotInfo[pos + 1] = pos - nameWord;
      return Verdict::Take;
   }

   /// The ToText (and what follows it) of an index of a $name[number
   /// expression] or $name[number expression, number expression] whose
   /// begin GlobalElementByNumber marked.
   Verdict EndsGlobalElementByNumber(Window& w, const Match& m)
   {
      U32 back = w.block.slotInfo[w.ops[1].pos];
      return takeIf(back && back < w.ops[0].pos);
   }

   /// The code after the run never reads the text the run leaves.
   bool textUnreadAfter(const Window& w, const Match& m)
   {
      return (w.block.*w.currentTextUnread)(w.ops[0].pos + fusedRunWords(m.op), w.start, w.end);
   }

   /// The code from the window's k-th opcode on selects a variable by name
   /// before it reads the object registers (pushing a number reads none),
   /// whatever jumps there: the selection clears them.
   bool selectsAnewAfter(const Window& w, U32 k)
   {
      while (w.opAt(k) == OP_PushFloat || w.opAt(k) == OP_PushInt)
         k++;
      return w.opAt(k) == OP_SelectVariable || w.opAt(k) == OP_SelectVariableForWrite;
   }

   /// `v = w;` (or `v = <the variable just selected>;`): every local of the
   /// run has a slot and the text the store leaves is never read, so the
   /// step may move the value as it is.
   Verdict LocalCopy(Window& w, const Match& m)
   {
      if (!everyLocal(w, m) || !textUnreadAfter(w, m))
         return Verdict::Pass;
      if (m.op == OP_CopyLocal && selectsAnewAfter(w, fusedRunLength(m.op)))
         w.block.slotInfo[w.ops[kCopyLocalSelectsAnewAt].pos] = 1;
      return Verdict::Take;
   }

   /// `$name[%i] = %w;`: both locals with slots, the text the store leaves
   /// never read; the side table holds the array's name as markArrayName
   /// writes it.
   Verdict GlobalElementStore(Window& w, const Match& m)
   {
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      if (!everyLocal(w, m) || !isGlobalName(nameAt(w, nameWord)) || !textUnreadAfter(w, m))
         return Verdict::Pass;
      markArrayName(w, nameWord, false);
      return Verdict::Take;
   }

   /// `$name[number expression] = %w;`: w a local with a slot, the index
   /// worked out by number opcodes alone (which change no variable, so w
   /// holds at the store what it held at its load), then its select for
   /// writing and the store, all at no line position, and the text the
   /// store leaves never read.  The side table holds what
   /// GlobalElementByNumber writes for one index, and at the store's
   /// TextTerminateRewind how far back w's name is.
   Verdict GlobalElementStoreByNumber(Window& w, const Match& m)
   {
      CodeBlock& block = w.block;
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      if (!slotOf(w, m, 0) || !isGlobalName(nameAt(w, nameWord)))
         return Verdict::Pass;
      U32 start = w.ops[FusedRuns::find(m.op, FusedRuns::TextAdvance, 1)].pos + 1;
      U32 pos = numberIndexEnd(w, start);
      constexpr U32 store[] = { OP_TextRewind, OP_SelectVariableByTextForWrite, OP_TextTerminateRewind,
                                OP_StoreVariableText, OP_TextToNothing };
      constexpr U32 storeWords = sizeof(store) / sizeof(store[0]);
      if (pos == start || pos + 1 + storeWords > w.end)
         return Verdict::Pass;
      for (U32 k = 0; k < storeWords; k++)
         if (U32(block.code[pos + 1 + k]) != store[k])
            return Verdict::Pass;
      for (U32 at = start; at <= pos + storeWords; at++)
         if (block.isLinePosition(at))
            return Verdict::Pass;
      if (!(block.*w.currentTextUnread)(pos + 1 + storeWords, w.start, w.end))
         return Verdict::Pass;
      markArrayName(w, nameWord, false);
      block.slotInfo[pos + 1] = pos - nameWord;
      const U32 valueWord = operandOf(w, m, FusedRuns::SelectVariable);
      block.slotInfo[pos + 3] = pos + 3 - valueWord;
      return Verdict::Take;
   }

   /// $name[%i, c] of a local with a slot and c a count written in the
   /// code: the side table holds c at its text's word and the array's
   /// name as markArrayName writes it (its pair row).
   Verdict GlobalElementPairConstant(Window& w, const Match& m)
   {
      U32 nameWord = operandOf(w, m, FusedRuns::PushIdentifier);
      U32 textWord = operandOf(w, m, FusedRuns::PushText);
      S32 count;
      if (!everyLocal(w, m) || !isGlobalName(nameAt(w, nameWord)) || !inPool(w, textWord) ||
          !scriptReadsAsWhole(w.strings + U32(w.block.code[textWord]), count) || count < 0)
         return Verdict::Pass;
      markArrayName(w, nameWord, true);
      w.block.slotInfo[textWord] = U32(count);
      return Verdict::Take;
   }

   /// new Class(name) with both written in the code and no other argument:
   /// the object is made from the code's own texts (the class's name is
   /// never empty; a text's offset lies in the pool).
   Verdict ConstantObject(Window& w, const Match& m)
   {
      U32 nameAt = FusedRuns::find(m.op, FusedRuns::AnyPushName, 0);
      return takeIf(w.block.code[operandOf(w, m, FusedRuns::PushIdentifier)] &&
                    (w.ops[nameAt].op == OP_PushIdentifier || inPool(w, operandOf(w, m, FusedRuns::AnyPushName))));
   }
}

namespace
{
   using FusedMatch::After;

   struct MatchRow
   {
      U32 op;
      FusedGuards::Guard guard;
      U8 priority;
      After after;
   };

   constexpr MatchRow kMatchRows[] = {
#define FUSED_MATCH_ROW(name, run, guard, priority, after) \
   { OP_##name, FusedGuards::guard, priority, FusedMatch::after },
      SCRIPT_OPS(SCRIPT_OP_SKIP, FUSED_MATCH_ROW)
#undef FUSED_MATCH_ROW
   };
   static_assert(sizeof(kMatchRows) / sizeof(kMatchRows[0]) == FusedRuns::kFusedCount, "one row per fused opcode");

   constexpr U32 kMaxPriority = 2;

   /// How many opcodes a row's step may take: its run and what it takes after it.
   constexpr U32 stepLength(const MatchRow& row)
   {
      return fusedRunLength(row.op) + (row.after == FusedMatch::FieldAccess ? fusedRunLength(OP_StoreFieldTextDone) : 0);
   }

   constexpr bool rowsFitTheWindow()
   {
      for (const MatchRow& row : kMatchRows)
         if (row.priority > kMaxPriority || (row.guard && stepLength(row) > FusedMatch::kWindow))
            return false;
      return true;
   }
   static_assert(rowsFitTheWindow(), "every matched row's step fits the window, and priorities lie in 0..kMaxPriority");

   /// The rows the matcher tries at each file opcode, in the order it tries
   /// them: rows[from[op] .. from[op + 1]), each with its run's second
   /// opcode (every matched run has two or more), which rules most out.
   struct MatchOrder
   {
      U8 from[OP_NoConversion + 1];
      U8 rows[FusedRuns::kFusedCount];
      U32 second[FusedRuns::kFusedCount];
      constexpr MatchOrder() : from(), rows(), second()
      {
         U32 n = 0;
         for (U32 op = 0; op < OP_NoConversion; op++)
         {
            from[op] = U8(n);
            for (U32 p = kMaxPriority + 1; p-- > 0;)
               for (U32 r = 0; r < FusedRuns::kFusedCount; r++)
                  if (kMatchRows[r].guard && kMatchRows[r].priority == p && fusedRunOp(kMatchRows[r].op, 0) == op)
                  {
                     second[n] = fusedRunLength(kMatchRows[r].op) > 1 ? fusedRunOp(kMatchRows[r].op, 1) : ~0u;
                     rows[n++] = U8(r);
                  }
         }
         from[OP_NoConversion] = U8(n);
      }
   };
   static_assert(FusedRuns::kFusedCount < 256, "a row's index fits a byte");
   constexpr MatchOrder kMatchOrder{};

   /// True when every matched row whose run begins with another matched
   /// row's whole run, and goes on, is tried before it (a longer row
   /// behind a shorter one would never be reached when both match).
   constexpr bool longerRowsFirst()
   {
      for (U32 op = 0; op < OP_NoConversion; op++)
         for (U32 i = kMatchOrder.from[op]; i < kMatchOrder.from[op + 1]; i++)
            for (U32 j = i + 1; j < kMatchOrder.from[op + 1]; j++)
            {
               U32 tried = kMatchRows[kMatchOrder.rows[i]].op, later = kMatchRows[kMatchOrder.rows[j]].op;
               if (fusedRunLength(later) > fusedRunLength(tried) && FusedRuns::runBeginsWith(later, tried))
                  return false;
            }
      return true;
   }
   static_assert(longerRowsFirst(), "a row that goes on from another's run has the higher priority");

   constexpr bool matchedRunsHaveTwo()
   {
      for (const MatchRow& row : kMatchRows)
         if (row.guard && fusedRunLength(row.op) < 2)
            return false;
      return true;
   }
   static_assert(matchedRunsHaveTwo(), "every run the fuser matches has two opcodes or more");

   struct RunBeginnings
   {
      bool begins[OP_NoConversion];
      constexpr RunBeginnings() : begins()
      {
         for (U32 op = 0; op < OP_NoConversion; op++)
            begins[op] = kMatchOrder.from[op] != kMatchOrder.from[op + 1];
      }
   };
   constexpr RunBeginnings kRunBeginnings{};
}

const bool* const FusedMatch::kRunBegins = kRunBeginnings.begins;

FusedMatch::Match FusedMatch::matchFusedRun(Window& w)
{
   U32 first = w.ops[0].op;
   U32 next = w.opAt(1);
   if (!beginsRun(first))
      return {};
   // How many opcodes from the first are free of line positions, found
   // as far as a row asks.
   U32 checked = 1, freeTo = w.seen;
   auto free = [&](U32 count) {
      for (; checked < count && checked < freeTo; checked++)
         if (w.block.isLinePosition(w.ops[checked].pos))
            freeTo = checked;
      return count <= freeTo;
   };
   for (U32 i = kMatchOrder.from[first]; i < kMatchOrder.from[first + 1]; i++)
   {
      U32 second = kMatchOrder.second[i];
      if (second != next && !(FusedRuns::isAnyPlace(second) && FusedRuns::anyAdmits(second, next)))
         continue;
      const MatchRow& row = kMatchRows[kMatchOrder.rows[i]];
      Match m;
      m.op = row.op;
      m.length = fusedRunLength(row.op);
      // The rows at first all begin with it, and the second is next.
      const U32* run = &FusedRuns::kOps[FusedRuns::kStarts.at[row.op - OP_FusedFirst]];
      U32 k = 2;
      while (k < m.length && k < w.seen && FusedRuns::listedAs(run[k], w.ops[k].op))
         k++;
      if (k < m.length || !free(m.length))
         continue;
      if (row.after == FieldAccess)
      {
         if (w.rowAt(OP_StoreFieldTextDone, m.length))
            m.length += fusedRunLength(OP_StoreFieldTextDone);
         else if (w.opAt(m.length) >= OP_LoadFieldInt && w.opAt(m.length) <= OP_LoadFieldText)
            m.length += 1;
      }
      switch (row.guard(w, m))
      {
         case Verdict::Pass: continue;
         case Verdict::Take: return free(m.length) ? m : Match();
         case Verdict::Plain: return {};
      }
   }
   return {};
}
