// scriptScanner.cpp -- hand-written longest-match scanner of the script language, syntax-error reports and literal escapes.
#include "console/language/scriptScanner.h"

#include "console/language/compiler.h"
#include "console/scriptRuntime.h"
#include "console/console.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "platform/platformString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
   // All scan state is reached through the current runtime, so the lexer, the error reports and
   // the line queries below share one position, line and error flag.
   ScannerState& scanner() { return Script::runtime()->scanner; }

   inline bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
   inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
   inline bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
   inline bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
   // Valid only for characters that pass isHex. Setting bit 0x20 folds upper case onto lower: 'B'
   // becomes 'b', and 'b' - 'a' + 10 gives 11.
   inline S32 hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

   struct Keyword { const char* word; S32 token; };
   // Order does not matter here, because the lookup compares whole lengths. "switch$" is absent
   // since '$' is not a name character; scanToken and scriptTokenName treat it separately.
   const Keyword kKeywords[] = {
      { "function", TokFunction }, { "package", TokPackage }, { "namespace", TokNamespace },
      { "datablock", TokDatablock }, { "new", TokNew }, { "newmsg", TokNewMsg }, { "if", TokIf },
      { "else", TokElse }, { "while", TokWhile }, { "do", TokDo }, { "for", TokFor },
      { "switch", TokSwitch }, { "case", TokCase }, { "or", TokOr }, { "default", TokDefault },
      { "break", TokBreak }, { "continue", TokContinue }, { "return", TokReturn },
   };

   struct Operator { const char* text; S32 token; };
   // Longest first so that the first match is the longest.
   const Operator kOperators[] = {
      { "!$=", TokStrNe }, { "<<=", TokShlAssign }, { ">>=", TokShrAssign }, { "-->", TokArrowRecursive },
      { "==", TokEq }, { "!=", TokNe }, { ">=", TokGe }, { "<=", TokLe }, { "&&", TokAndAnd },
      { "||", TokOrOr }, { "::", TokColonColon }, { "--", TokMinusMinus }, { "++", TokPlusPlus },
      { "$=", TokStrEq }, { "<<", TokShl }, { ">>", TokShr }, { "+=", TokPlusAssign },
      { "-=", TokMinusAssign }, { "*=", TokMulAssign }, { "/=", TokDivAssign }, { "%=", TokModAssign },
      { "&=", TokAndAssign }, { "^=", TokXorAssign }, { "|=", TokOrAssign }, { "->", TokArrow },
   };
   const char kSingleChars[] = "?[]()+-*/<>|.!:;{},&%^~=";

   // Decimal and hex literals are read modulo 2^32 (a literal past the S32
   // range wraps, as the hex form always did).
   // A decimal literal that fits a signed 32-bit integer; false when it does
   // not, so the caller reads it as a number instead of letting it wrap.
   bool readDecimal(const char* s, U32 n, S32& out)
   {
      U64 v = 0;
      for (U32 i = 0; i < n; i++)
      {
         v = v * 10u + U64(s[i] - '0');
         // Testing after each digit keeps v below 2^31 before the next multiplication, so the U64
         // cannot overflow however long the literal is. "2147483647" passes; "2147483648" fails on
         // its last digit and leaves out untouched.
         if (v > U64(0x7FFFFFFF))
            return false;
      }
      out = S32(v);
      return true;
   }

   // Finds the closing quote first, then copies the raw body into the arena and collapses escapes
   // in that copy, so the scan text itself stays unchanged and offsets into it remain valid for
   // error reports.
   void scanQuoted(ScriptTokenValue& out, char quote)
   {
      const char* t = scanner().text;
      U32 start = scanner().pos + 1;
      U32 p = start;
      while (t[p] && t[p] != quote && t[p] != '\n' && t[p] != '\r')
      {
         if (t[p] == '\\')
         {
            // A backslash cannot carry a literal over a line end. Breaking here leaves p on the
            // backslash, which then fails the closing-quote test below.
            if (!t[p + 1] || t[p + 1] == '\n' || t[p + 1] == '\r')
               break;
            // Skipping the escaped character as well keeps \" from closing the literal. The check
            // above has ruled out the terminator, so p cannot run past the text.
            p += 2;
            continue;
         }
         p++;
      }
      if (t[p] != quote)
      {
         // An unterminated literal: the quote alone is an illegal token.
         out.kind = TokIllegal;
         // Scanning resumes right after the opening quote, so the would-be contents come out as
         // ordinary tokens.
         scanner().pos++;
         return;
      }
      char* copy = Compiler::arenaCopyN(t + start, p - start);
      scanner().pos = p + 1;
      if (!Con::collapseEscape(copy))
      {
         out.kind = TokEnd;
         // Moving to the terminator makes later calls return TokEnd too, so a malformed escape
         // ends the token stream for good.
         scanner().pos = U32(std::strlen(t));
         return;
      }
      out.kind = quote == '"' ? TokStringLiteral : TokTaggedLiteral;
      out.text = copy;
   }

   // A run of doc lines: "///", one character other than '/', the rest of
   // the line through its line feed.  "///" is removed wherever it stands.
   void scanDocComment(ScriptTokenValue& out)
   {
      const char* t = scanner().text;
      U32 p = scanner().pos;
      std::string text;
      // No blanks are skipped between lines, so a following "///" joins the run only if it stands
      // at the very start of its line; an indented one becomes a token of its own.
      while (t[p] == '/' && t[p + 1] == '/' && t[p + 2] == '/' && t[p + 3] && t[p + 3] != '/')
      {
         p += 3;
         U32 lineStart = p;
         p++;   // the character after "///"; a line feed takes the next line along
         while (t[p] && t[p] != '\n')
            p++;
         if (t[p] == '\n')
            p++;
         text.append(t + lineStart, p - lineStart);
      }
      scanner().pos = p;
      std::string clean;
      clean.reserve(text.size());
      for (dsize_t i = 0; i < text.size(); i++)
      {
         if (text.compare(i, 3, "///") == 0)
         {
            // Together with the loop's own increment this passes over all three slashes.
            i += 2;
            continue;
         }
         if (text[i] == '\r')
            continue;
         // Lines are counted in this pass, not while the run is gathered. The token's own line was
         // stored before the call and still names the first doc line.
         if (text[i] == '\n')
            scanner().line++;
         clean += text[i];
      }
      out.kind = TokDocComment;
      out.text = Compiler::arenaCopyN(clean.data(), clean.size());
   }
}

void scriptSetScanBuffer(const char* text, const char* fileName)
{
   // Null becomes an empty text, so the scanner can index it without a test. The syntax-error flag
   // and the error hash are deliberately left out of this reset: they carry over from one text to
   // the next.
   scanner().text = text ? text : "";
   scanner().fileName = fileName;
   scanner().pos = 0;
   scanner().line = 1;
}

void scriptLexRestart()
{
   // The scanner keeps no buffered input beyond its position.
}

const char* scriptGetCurrentFile()
{
   return scanner().fileName;
}

S32 scriptGetCurrentLine()
{
   return scanner().line;
}

bool scriptHadSyntaxError()
{
   return scanner().syntaxError;
}

void scriptClearSyntaxError()
{
   scanner().syntaxError = false;
}

// Works in two stages: the loop moves pos over blanks and comments to the first byte of a token,
// then the leading character selects a branch. Each branch must leave pos just past what it
// consumed, because scriptLex takes the token's end from there.
static void scanToken(ScriptTokenValue& out)
{
   const char* t = scanner().text;
   out = ScriptTokenValue();

   for (;;)
   {
      char c = t[scanner().pos];
      // A carriage return counts as a blank, so a CR LF pair advances the line number once, at the
      // line feed.
      if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r')
      {
         scanner().pos++;
         continue;
      }
      if (c == '\n')
      {
         scanner().line++;
         scanner().pos++;
         continue;
      }
      if (c == '/' && t[scanner().pos + 1] == '/')
      {
         // This must agree with the loop condition in scanDocComment, which otherwise would
         // consume nothing. "////" and a "///" that ends the text are plain comments.
         if (t[scanner().pos + 2] == '/' && t[scanner().pos + 3] && t[scanner().pos + 3] != '/')
            break;   // a doc comment is a token
         // Stops on the line feed without consuming it, so that the outer loop counts the line.
         while (t[scanner().pos] && t[scanner().pos] != '\n')
            scanner().pos++;
         continue;
      }
      if (c == '/' && t[scanner().pos + 1] == '*')
      {
         U32 p = scanner().pos + 2;
         for (;;)
         {
            if (!t[p])
            {
               // The position has to be set before the report, which takes its offset from the
               // scanner. Line and start are filled in by hand because this path returns before
               // the usual assignments.
               scanner().pos = p;
               scriptSyntaxError("unexpected end of file found in comment");
               out.kind = TokEnd;
               out.line = scanner().line;
               out.start = p;
               return;
            }
            if (t[p] == '*' && t[p + 1] == '/')
            {
               p += 2;
               break;
            }
            if (t[p] == '\n')
               scanner().line++;
            p++;
         }
         scanner().pos = p;
         continue;
      }
      break;
   }

   out.line = scanner().line;
   U32 start = scanner().pos;
   out.start = start;
   char c = t[start];
   // The terminator is not consumed, so repeated calls at the end keep returning TokEnd.
   if (!c)
   {
      out.kind = TokEnd;
      return;
   }

   if (c == '/' && t[start + 1] == '/' && t[start + 2] == '/')
   {
      scanDocComment(out);
      return;
   }

   if (c == '"' || c == '\'')
   {
      scanQuoted(out, c);
      return;
   }

   if (isDigit(c))
   {
      U32 p = start;
      // At least one hex digit must follow the prefix; "0xg" scans as the integer 0 and then the
      // name "xg".
      if (c == '0' && (t[p + 1] == 'x' || t[p + 1] == 'X') && isHex(t[p + 2]))
      {
         p += 2;
         U32 v = 0;
         // Each shift drops bits above 32, so the low eight hex digits win: 0x123456789 gives
         // 0x23456789, and 0xFFFFFFFF gives -1.
         while (isHex(t[p]))
            v = (v << 4) | U32(hexValue(t[p++]));
         scanner().pos = p;
         out.kind = TokIntLiteral;
         out.intValue = S32(v);
         return;
      }
      while (isDigit(t[p]))
         p++;
      U32 intEnd = p;
      bool isFloat = false;
      // A dot belongs to the number only with a digit after it: "1.5" is one float, while "1.x"
      // leaves the dot and the name for later tokens.
      if (t[p] == '.' && isDigit(t[p + 1]))
      {
         p++;
         while (isDigit(t[p]))
            p++;
         isFloat = true;
      }
      if (t[p] == 'e' || t[p] == 'E')
      {
         U32 e = p + 1;
         if (t[e] == '+' || t[e] == '-')
            e++;
         // The exponent is accepted only once a digit is seen. In "2em" p stays at the 'e', giving
         // the integer 2 followed by the name "em".
         if (isDigit(t[e]))
         {
            while (isDigit(t[e]))
               e++;
            p = e;
            isFloat = true;
         }
      }
      S32 intValue = 0;
      // An integer too large for S32 becomes a float token, so 3000000000 keeps its value instead
      // of turning negative.
      if (!isFloat && !readDecimal(t + start, intEnd - start, intValue))
         isFloat = true;
      if (isFloat)
      {
         out.kind = TokFloatLiteral;
         // The copy ends at p, which holds strtod to exactly the bytes this scan accepted.
         out.floatValue = std::strtod(std::string(t + start, p - start).c_str(), nullptr);
         scanner().pos = p;
         return;
      }
      out.kind = TokIntLiteral;
      out.intValue = intValue;
      scanner().pos = intEnd;
      return;
   }

   if (isNameStart(c))
   {
      U32 p = start;
      while (isNameChar(t[p]))
         p++;
      U32 len = p - start;
      // Tested before the keyword table, where the bare word would match as TokSwitch. The '$'
      // must touch the word: "switch $x" is the plain keyword followed by a variable.
      if (len == 6 && !std::strncmp(t + start, "switch", 6) && t[p] == '$')
      {
         scanner().pos = p + 1;
         out.kind = TokSwitchStr;
         out.intValue = out.line;
         return;
      }
      scanner().pos = p;
      for (const Keyword& k : kKeywords)
      {
         // The length test keeps "new" from matching the start of "newmsg". Comparison is
         // case-sensitive, so "If" is an identifier.
         if (k.word[0] == c && std::strlen(k.word) == len && !std::strncmp(k.word, t + start, len))
         {
            out.kind = k.token;
            out.intValue = out.line;
            return;
         }
      }
      auto is = [&](const char* w) { return std::strlen(w) == len && !std::strncmp(w, t + start, len); };
      // The boolean words have no token kind of their own; the parser receives them as the
      // integers 1 and 0.
      if (is("true") || is("false"))
      {
         out.kind = TokIntLiteral;
         out.intValue = is("true") ? 1 : 0;
         return;
      }
      if (is("NL") || is("TAB") || is("SPC"))
      {
         out.kind = TokConcat;
         // These are the codes of line feed, tab and space, the character placed between the
         // joined texts; '@' below uses 0.
         out.intValue = is("NL") ? 10 : is("TAB") ? 9 : 32;
         return;
      }
      out.kind = TokIdentifier;
      std::string name(t + start, len);
      out.text = Compiler::intern(name.c_str());
      return;
   }

   // "$=" and "%=" are left for the operator table further down.
   if ((c == '$' || c == '%') && t[start + 1] != '=')
   {
      if (isNameStart(t[start + 1]))
      {
         U32 p = start + 2;
         while (isNameChar(t[p]) || t[p] == ':')
            p++;
         // Colons inside a name are kept, as in "$Game::Score", but trailing ones are given back:
         // "$a:" yields "$a" and then ':'. The loop stops at the latest on the name's first
         // letter.
         while (t[p - 1] == ':')
            p--;
         scanner().pos = p;
         out.kind = TokVariable;
         std::string name(t + start, p - start);
         out.text = Compiler::intern(name.c_str());
         return;
      }
      // Digits after the sign do not form a variable. "%10" falls through to the operator '%' and
      // then the integer 10, whereas "%10ab" is one illegal token.
      if (isDigit(t[start + 1]))
      {
         U32 p = start + 1;
         while (isDigit(t[p]))
            p++;
         if (isNameStart(t[p]))
         {
            while (isNameChar(t[p]))
               p++;
            scanner().pos = p;
            out.kind = TokIllegal;
            return;
         }
      }
      if (c == '$')
      {
         scanner().pos++;
         out.kind = TokIllegal;
         return;
      }
   }

   if (c == '@')
   {
      scanner().pos++;
      out.kind = TokConcat;
      out.intValue = 0;
      return;
   }

   for (const Operator& op : kOperators)
   {
      if (op.text[0] != c)
         continue;
      dsize_t n = std::strlen(op.text);
      // strncmp stops at the terminator, so an operator cut off by the end of the text is not read
      // beyond it.
      if (!std::strncmp(t + start, op.text, n))
      {
         scanner().pos += U32(n);
         out.kind = op.token;
         return;
      }
   }
   // Advancing before the test guarantees progress even over a character that turns out to be
   // illegal.
   scanner().pos++;
   // strchr would also match a zero byte, but the end of the text has already been handled above.
   if (std::strchr(kSingleChars, c))
   {
      out.kind = U8(c);
      out.intValue = U8(c);
      return;
   }
   out.kind = TokIllegal;
}

// Adds the end offset in one place, so that no branch of scanToken has to set it.
void scriptLex(ScriptTokenValue& out)
{
   scanToken(out);
   out.end = scanner().pos;
}

// Prints the line of the scan text that holds byte `offset`, whole, and a
// caret under that byte (tabs kept so that the caret lines up).
static void printOffendingLine(S32 line, U32 offset)
{
   const char* t = scanner().text;
   // Walks outward from the offset to both line ends. The offset must not exceed the text length,
   // since only contextExcerpt clamps it.
   U32 begin = offset;
   while (begin > 0 && t[begin - 1] != '\n')
      begin--;
   U32 end = offset;
   while (t[end] && t[end] != '\n')
      end++;
   while (end > begin && t[end - 1] == '\r')
      end--;
   // A very long line (generated text) shows the part around the error.
   constexpr U32 kSide = 160;
   // With a line starting at byte 1000 and an error at 1500, output begins at 1340; "..." marks
   // each side that was cut.
   U32 from = offset > begin + kSide ? offset - kSide : begin;
   U32 to = end > offset + kSide ? offset + kSide : end;
   std::string text(t + from, t + to);
   std::string caret;
   // Stopping at end matters when the offset lies on the line break: the caret then stands just
   // after the last visible character.
   for (U32 i = from; i < offset && i < end; i++)
      caret += t[i] == '\t' ? '\t' : ' ';
   caret += '^';
   Con::warnf(">>> %s Line: %d, column %u:", scanner().fileName, line, offset - begin + 1);
   Con::errorf("%s%s%s", from > begin ? "..." : "", text.c_str(), to < end ? "..." : "");
   // Three spaces make up for the "..." printed ahead of the text, keeping the caret in its
   // column.
   Con::errorf("%s%s", from > begin ? "   " : "", caret.c_str());
}

// The text around byte `at`, the byte the parser stopped at, for the error
// report: whole lines on each side until some 256 bytes are taken (at most
// 508 a side), that byte between "##" marks -- "####" when it is a line end
// or the end of the text, so the marks stand where the caret does.
static std::string contextExcerpt(U32 at)
{
   constexpr U32 kSide = 256;
   constexpr U32 kMaxSide = 508;
   const char* t = scanner().text;
   const U32 length = U32(std::strlen(t));
   if (at > length)
      at = length;
   U32 from = at;
   // A line start stops the walk only after more than 256 bytes. With 100-byte lines and an error
   // at a line start, it passes 100 and 200 and stops at 300. The hard maximum may cut a line in
   // the middle.
   while (from > 0 && at - from < kMaxSide && !(t[from - 1] == '\n' && at - from > kSide))
      from--;
   const bool atLineEnd = !t[at] || t[at] == '\n' || t[at] == '\r';
   // At a line end the break itself stays after the marks, so the next line still begins on its
   // own row.
   const U32 afterStart = atLineEnd ? at : at + 1;
   U32 to = afterStart;
   while (t[to] && to - afterStart < kMaxSide && !(t[to] == '\n' && to - afterStart > kSide))
      to++;
   while (to > afterStart && (t[to - 1] == '\n' || t[to - 1] == '\r'))
      to--;

   std::string excerpt(t + from, at - from);
   excerpt += "##";
   if (!atLineEnd)
      excerpt += t[at];
   excerpt += "##";
   excerpt.append(t + afterStart, to - afterStart);
   // Lone carriage returns become line feeds so that such text still breaks into rows; CR LF pairs
   // are kept.
   for (dsize_t i = 0; i < excerpt.size(); i++)
      if (excerpt[i] == '\r' && (i + 1 >= excerpt.size() || excerpt[i + 1] != '\n'))
         excerpt[i] = '\n';
   return excerpt;
}

static void reportSyntaxError(S32 line, U32 offset, const char* format, va_list args)
{
   // Set before the early return below, so errors in text without a file also fail the parse.
   scanner().syntaxError = true;

   char message[1024];
   Platform::vsprintf(message, sizeof(message), format, args);

   // Text without a file name gets just the message: no excerpt, and both script globals keep
   // their values.
   if (!scanner().fileName)
   {
      Con::errorf("%s", message);
      return;
   }
   Con::ErrorReportScope report;
   Con::errorf("%s Line: %d - %s", scanner().fileName, line, message);

   const std::string excerpt = contextExcerpt(offset);

   Con::warnf(">>> Advanced script error report.  Line %d.", line);
   Con::warnf(">>> Some error context, with ## on sides of error halt:");
   Con::errorf("%s", excerpt.c_str());
   printOffendingLine(line, offset);
   Con::warnf(">>> Error report complete.\n");

   const char* old = Con::getVariable("$ScriptError");
   std::string value;
   char lineText[64];
   Platform::sprintf(lineText, sizeof(lineText), " Line: %d - Syntax error.", line);
   if (!old || !*old)
      value = std::string(scanner().fileName) + lineText;
   else
      value = std::string(old) + "\n" + scanner().fileName + lineText;
   // Reports are appended, so cutting the tail keeps the earliest errors and drops the latest.
   if (value.size() > 1023)
      value.resize(1023);
   Con::setVariable("$ScriptError", value.c_str());
   // The first report stores 1000 and the next 1001, so a script can notice a new error even when
   // the text has reached its limit and no longer changes.
   Con::setIntVariable("$ScriptErrorHash", scanner().errorHash++);
}

// Reports at the scanner's current position, which after scriptLex is just past the last token.
// Use scriptSyntaxErrorAt to point at a token's start.
void scriptSyntaxError(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   reportSyntaxError(scanner().line, scanner().pos, format, args);
   va_end(args);
}

void scriptSyntaxErrorAt(S32 line, U32 offset, const char* format, ...)
{
   va_list args;
   va_start(args, format);
   reportSyntaxError(line, offset, format, args);
   va_end(args);
}

const char* scriptTokenName(S32 kind)
{
   // Shared by all single-character results: the next such call overwrites the text, so copy it
   // before asking for a second name.
   static char single[2];
   if (kind > 0 && kind < 256)
   {
      single[0] = char(kind);
      single[1] = 0;
      return single;
   }
   for (const Keyword& k : kKeywords)
      if (k.token == kind)
         return k.word;
   for (const Operator& op : kOperators)
      if (op.token == kind)
         return op.text;
   switch (kind)
   {
      case TokEnd: return "end of text";
      case TokSwitchStr: return "switch$";
      case TokIntLiteral: return "IntLiteral";
      case TokFloatLiteral: return "FloatLiteral";
      case TokStringLiteral: return "StringLiteral";
      case TokTaggedLiteral: return "TaggedLiteral";
      case TokIdentifier: return "Identifier";
      case TokVariable: return "Variable";
      case TokDocComment: return "DocComment";
      case TokConcat: return "ConcatOperator";
      default: return "IllegalToken";
   }
}

// ---- Escapes ----------------------------------------------------------------

namespace
{
   // "\c0".."\c9" and the bytes they stand for; "\cr", "\cp", "\co" follow.
   const U8 kColorBytes[10] = { 1, 2, 3, 4, 5, 6, 7, 11, 12, 14 };
}

// Works in place because no escape writes more bytes than it reads, so out never overtakes in.
// Even the leading "\c0" writes two bytes for three.
bool Con::collapseEscape(char* text)
{
   char* out = text;
   const char* in = text;
   while (*in)
   {
      if (*in != '\\')
      {
         *out++ = *in++;
         continue;
      }
      char e = in[1];
      switch (e)
      {
         case 'x':
            // The short-circuit keeps in[3] from being read when in[2] is the terminator. "\x41"
            // gives 4 * 16 + 1 = 65, the letter 'A'.
            if (!isHex(in[2]) || !isHex(in[3]))
               return false;
            *out++ = char(hexValue(in[2]) * 16 + hexValue(in[3]));
            in += 4;
            break;
         case 'c':
         {
            char d = in[2];
            U8 b;
            if (isDigit(d))
               b = kColorBytes[d - '0'];
            else if (d == 'r')
               b = 15;
            else if (d == 'p')
               b = 16;
            else if (d == 'o')
               b = 17;
            else
            {
               *out = 0;
               return false;
            }
            // Depends on the output position, so only a "\c0" that opens the result gets the extra
            // byte; later ones write a single 1.
            if (b == 1 && out == text)
               *out++ = 2;   // no collapsed text may start with the tag byte
            *out++ = char(b);
            in += 3;
            break;
         }
         case 'n': *out++ = '\n'; in += 2; break;
         case 'r': *out++ = '\r'; in += 2; break;
         case 't': *out++ = '\t'; in += 2; break;
         case 0: in++; break;   // a lone trailing backslash is dropped
         // Any other escaped character stands for itself, which covers quotes and the backslash.
         default: *out++ = e; in += 2; break;
      }
   }
   *out = 0;
   return true;
}

// Bytes 16 and 17 come out as "\x10" and "\x11" rather than "\cp" and "\co"; collapseEscape turns
// either form into the same byte.
void Con::expandEscape(char* out, const char* text)
{
   static const char kHex[] = "0123456789ABCDEF";
   // Read as unsigned so that bytes from 128 up miss the control ranges and are copied unchanged.
   for (const U8* in = reinterpret_cast<const U8*>(text); *in; in++)
   {
      U8 c = *in;
      S32 color = -1;
      // Reverse lookup in the colour table: byte 11 sits at index 7 and is written as "\c7".
      for (S32 i = 0; i < 10; i++)
         if (kColorBytes[i] == c)
            color = i;
      if (color >= 0)
      {
         *out++ = '\\'; *out++ = 'c'; *out++ = char('0' + color);
      }
      else if (c == 15)
      {
         *out++ = '\\'; *out++ = 'c'; *out++ = 'r';
      }
      else if (c == '\t') { *out++ = '\\'; *out++ = 't'; }
      else if (c == '\n') { *out++ = '\\'; *out++ = 'n'; }
      else if (c == '\r') { *out++ = '\\'; *out++ = 'r'; }
      else if (c == '"' || c == '\'' || c == '\\') { *out++ = '\\'; *out++ = char(c); }
      else if (c == 8 || (c >= 16 && c <= 31))
      {
         *out++ = '\\'; *out++ = 'x'; *out++ = kHex[c >> 4]; *out++ = kHex[c & 15];
      }
      else
         *out++ = char(c);
   }
   *out = 0;
}
