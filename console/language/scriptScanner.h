// scriptScanner.h -- tokens of the script language, the scanner over script text, syntax errors and the escape forms of literals.
#pragma once

#include "platform/types.h"

/// Token kinds.  Single-character operators are their own character code;
/// every other kind is numbered above 255.
/// Where the scanner stands in the text it scans.
struct ScannerState
{
   const char* text = "";       ///< zero-terminated scan text (not owned)
   const char* fileName = nullptr;
   U32 pos = 0;                 ///< next byte the scanner reads
   S32 line = 1;
   bool syntaxError = false;
   S32 errorHash = 1000;        ///< the next $ScriptErrorHash
};

enum ScriptToken
{
   TokEnd = 0,             ///< end of the text (or an escape that failed to collapse)

   TokFirstKeyword = 256,
   TokFunction = TokFirstKeyword,
   TokPackage,
   TokNamespace,
   TokDatablock,
   TokNew,
   TokNewMsg,
   TokIf,
   TokElse,
   TokWhile,
   TokDo,
   TokFor,
   TokSwitch,
   TokSwitchStr,
   TokCase,
   TokOr,
   TokDefault,
   TokBreak,
   TokContinue,
   TokReturn,
   TokLastKeyword = TokReturn,

   TokIntLiteral,
   TokFloatLiteral,
   TokStringLiteral,
   TokTaggedLiteral,
   TokIdentifier,
   TokVariable,
   TokDocComment,
   TokConcat,              ///< "@", "NL", "TAB", "SPC"; the value is the joining character

   TokEq,                  ///< ==
   TokNe,                  ///< !=
   TokGe,                  ///< >=
   TokLe,                  ///< <=
   TokAndAnd,              ///< &&
   TokOrOr,                ///< ||
   TokColonColon,          ///< ::
   TokMinusMinus,          ///< --
   TokPlusPlus,            ///< ++
   TokStrEq,               ///< $=
   TokStrNe,               ///< !$=
   TokShl,                 ///< <<
   TokShr,                 ///< >>
   TokPlusAssign,          ///< +=
   TokMinusAssign,         ///< -=
   TokMulAssign,           ///< *=
   TokDivAssign,           ///< /=
   TokModAssign,           ///< %=
   TokAndAssign,           ///< &=
   TokXorAssign,           ///< ^=
   TokOrAssign,            ///< |=
   TokShlAssign,           ///< <<=
   TokShrAssign,           ///< >>=
   TokArrow,               ///< ->
   TokArrowRecursive,      ///< -->

   TokIllegal,
};

/// One scanned token.  Texts of string, tagged and doc tokens live in the
/// compiler's node arena (dropped after each compile); names are interned.
struct ScriptTokenValue
{
   S32 kind = TokEnd;
   S32 line = 0;            ///< line on which the token starts
   U32 start = 0;           ///< byte offsets of the token in the scan text: its first byte
   U32 end = 0;             ///< and the byte after it
   S32 intValue = 0;        ///< IntLiteral value; keyword line; Concat character
   F64 floatValue = 0;
   const char* text = "";   ///< string/tagged/doc text, identifier or variable name
};

// ---- Scanner state (one global scan; not re-entrant) ----------------------

/// Sets the text to scan (zero-terminated, not owned, must outlive the
/// parse), the interned file name (null for text without a file) and line 1.
void scriptSetScanBuffer(const char* text, const char* fileName);

/// Discards buffered input: the next token is read fresh from the scan text.
void scriptLexRestart();

/// Scans the next token.
void scriptLex(ScriptTokenValue& out);

/// File name and current line of the scan, for node positions and messages.
const char* scriptGetCurrentFile();
S32 scriptGetCurrentLine();

/// Reports a syntax error of the current scan (see the .cpp for the context
/// report and the "$ScriptError" / "$ScriptErrorHash" globals) and sets the
/// error flag.
void scriptSyntaxError(const char* format, ...);
/// The same, for an error found on `line` at byte `offset` of the scan text
/// (the report shows that line with a caret under the offset).
void scriptSyntaxErrorAt(S32 line, U32 offset, const char* format, ...);

/// The syntax-error flag that the compiler tests after a parse.
bool scriptHadSyntaxError();
void scriptClearSyntaxError();

/// Name of a token kind for messages and tests ("Identifier", "+=", "if").
const char* scriptTokenName(S32 kind);

namespace Con
{
   /// Rewrites the escapes of a script literal in place ("\n", "\xHH",
   /// "\c0".."\c9", "\cr", "\cp", "\co", "\<any>").  False on a malformed
   /// "\x" or "\c" escape (the text is then partly rewritten).  A "\c0" at the
   /// very start becomes the bytes 2, 1 so that no collapsed text starts
   /// with the tag byte 1.
   bool collapseEscape(char* text);

   /// Writes text in the escaped form collapseEscape reverses.  out must hold
   /// 4 bytes per input byte plus the terminator.
   void expandEscape(char* out, const char* text);
}
