// fusedMatch.h -- the fuser's choice at one position: the rows of the fused opcodes, each with its guard and priority, matched against the opcodes ahead.
//
// Each FUSED_OP row of scriptOpList.h names, after its run, the guard that
// must accept a run of it, its priority among the rows that begin with the
// same file opcode (the higher tried first, equal ones in row order) and
// the step it may take after its run.  matchFusedRun walks the rows that
// begin with the window's first opcode in that order and takes the first
// whose run lies in the window, crosses no line position and whose guard
// accepts.  A guard is a small function of fusedMatch.cpp (FusedGuards);
// `Rewrite` marks a row the fuser never matches: its opcode is written over
// another by a row of SCRIPT_OP_REWRITES (fusedOps.h).
#pragma once

#include "console/language/fusedOps.h"

class CodeBlock;

namespace FusedMatch
{
   /// The most file opcodes looked at from a position: the longest run a
   /// row takes, with the step it takes after it.
   constexpr U32 kWindow = 12;

   /// What a row's step may take after its run.
   enum After : U8
   {
      Nothing,       ///< its run alone
      FieldAccess,   ///< also a LoadField{Int,Float,Text}, or StoreFieldTextDone's run, that follows
   };

   /// What a guard says of a run of its row that lies in the window.
   enum class Verdict : U8
   {
      Pass,    ///< not this row: the next one is tried
      Take,    ///< this row
      Plain,   ///< no row: the position keeps its file opcode
   };

   /// The code the fuser walks and the opcodes from the current position on.
   struct Window
   {
      CodeBlock& block;
      U32 start, end;                       ///< the code walked (a body or a top-level stretch)
      const char* strings;                  ///< its text pool
      U32 stringsSize;
      U32 (CodeBlock::*textAppendEnd)(U32 at, U32 end) const;                 ///< CodeBlock's, for a guard
      bool (CodeBlock::*currentTextUnread)(U32 at, U32 start, U32 end) const;   ///< the same
      struct OpAt
      {
         U32 pos;
         U32 op;
      } ops[kWindow];
      U32 seen = 0;   ///< ops[0..seen) hold the opcodes from the position on

      /// The window's k-th opcode; NoConversion past what it holds.
      U32 opAt(U32 k) const { return k < seen ? ops[k].op : U32(OP_NoConversion); }
      /// The run of fused opcode op's row lies in the window from its k-th opcode on.
      bool rowAt(U32 op, U32 k) const;
   };

   /// A run chosen: the fused opcode and how many opcodes its step takes
   /// (its row's, and what it takes after it).
   struct Match
   {
      U32 op = 0;
      U32 length = 0;
   };

   /// The fused opcode to write over the window's first opcode, if any (op 0: none).
   Match matchFusedRun(Window& window);

   /// Whether some row the fuser matches begins with the file opcode op
   /// (kRunBegins: by file opcode).
   extern const bool* const kRunBegins;
   inline bool beginsRun(U32 op)
   {
      return op < OP_NoConversion && kRunBegins[op];
   }
}
