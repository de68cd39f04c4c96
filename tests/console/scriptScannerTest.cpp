// scriptScannerTest.cpp -- token boundaries, literal values, comments, escapes and syntax-error reports of the script scanner.
#include "console/language/compiler.h"
#include "console/console.h"
#include "console/language/scriptScanner.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
   // "kind:value" per token, e.g. "Variable:$a", "IntLiteral:1", "::".
   std::string scan(const char* text)
   {
      Compiler::reset();
      scriptSetScanBuffer(text, nullptr);
      scriptLexRestart();
      std::string out;
      for (;;)
      {
         // A new value for each pass, so no field of the token before can show up in this one's
         // text.
         ScriptTokenValue t;
         scriptLex(t);
         // Only the end token stops the loop. An illegal token is printed by name and the scan
         // goes on, which is how "$5" gives "IllegalToken IntLiteral:5".
         if (t.kind == TokEnd)
            break;
         if (!out.empty())
            out += ' ';
         out += scriptTokenName(t.kind);
         switch (t.kind)
         {
            case TokIntLiteral: out += ":" + std::to_string(t.intValue); break;
            // std::to_string prints six decimals, so 1e5 has to be expected as "100000.000000".
            case TokFloatLiteral: out += ":" + std::to_string(t.floatValue); break;
            case TokIdentifier: case TokVariable:
            {
               // Names are interned ignoring case: another test may have met
               // a name first in another spelling.
               std::string name = t.text;
               // The cast matters: std::tolower is undefined for a negative char.
               for (char& ch : name)
                  ch = char(std::tolower(static_cast<unsigned char>(ch)));
               out += ":" + name;
               break;
            }
            case TokStringLiteral: case TokTaggedLiteral: case TokDocComment:
               out += std::string(":") + t.text;
               break;
            // The operator's kind is the same for all four spellings; intValue holds the character
            // to put between the operands: 10 for NL, 9 for TAB, 32 for SPC and 0 for a plain @.
            case TokConcat: out += ":" + std::to_string(t.intValue); break;
         }
      }
      return out;
   }
}

// A token takes as much text as still forms a valid one, and the rest is scanned anew. "0x" has no
// hex digit, so it splits into 0 and x; a colon stays in "$a:::b" because a name character
// follows, but splits off at the end of "$a:". Integers above 2147483647 turn into floats.
// Keywords match in exact case only, so "True" is an identifier while "true" is 1. An unclosed
// quote is illegal by itself, and scanning resumes right behind it.
TEST(ScriptScanner, TokenBoundariesFollowLongestMatch)
{
   struct Case { const char* text; const char* tokens; };
   const Case cases[] = {
      { "$a::b", "Variable:$a::b" },
      { "a::b(", "Identifier:a :: Identifier:b (" },
      { "$a:::b $a:", "Variable:$a:::b Variable:$a :" },
      { "$=$a", "$= Variable:$a" },
      { "%=1", "%= IntLiteral:1" },
      { "1.", "IntLiteral:1 ." },
      { ".5", ". IntLiteral:5" },
      { "1e5 00.5", "FloatLiteral:100000.000000 FloatLiteral:0.500000" },
      { "1.5e", "FloatLiteral:1.500000 Identifier:e" },
      { "12abc", "IntLiteral:12 Identifier:abc" },
      { "0x", "IntLiteral:0 Identifier:x" },
      { "0x1F 0XfF", "IntLiteral:31 IntLiteral:255" },
      { "switch$ NLx SPCa NL TAB SPC @", "switch$ Identifier:nlx Identifier:spca ConcatOperator:10 ConcatOperator:9 ConcatOperator:32 ConcatOperator:0" },
      { "%1", "% IntLiteral:1" },
      { "$5", "IllegalToken IntLiteral:5" },
      { "$9a %0_x", "IllegalToken IllegalToken" },
      { "IF True true false", "Identifier:if Identifier:true IntLiteral:1 IntLiteral:0" },
      { "a-->b ->c --d <<= >>= !$=", "Identifier:a --> Identifier:b -> Identifier:c -- Identifier:d <<= >>= !$=" },
      { "// x", "" },
      { "a //c\nb ////d\nc", "Identifier:a Identifier:b Identifier:c" },
      { "\"a\\tb\" 'tag'", "StringLiteral:a\tb TaggedLiteral:tag" },
      { "\"open\nx", "IllegalToken Identifier:open Identifier:x" },
      { "a\rb", "Identifier:a Identifier:b" },
      { "2147483647 2147483648 4294967296", "IntLiteral:2147483647 FloatLiteral:2147483648.000000 FloatLiteral:4294967296.000000" },
   };
   for (const Case& c : cases)
      EXPECT_EQ(scan(c.text), c.tokens) << "text: " << c.text;
}

TEST(ScriptScanner, DocCommentsJoinLinesAndCountThem)
{
   EXPECT_EQ(scan("///\nx = 1;\ny"), "DocComment:\nx = 1;\n Identifier:y");
   EXPECT_EQ(scan("/// one\n/// two\nz"), "DocComment: one\n two\n Identifier:z");
   Compiler::reset();
   scriptSetScanBuffer("/// a\n/// b\nz", nullptr);
   ScriptTokenValue t;
   scriptLex(t);
   scriptLex(t);
   // The first call takes both comment lines as one token, so their two line feeds must already be
   // counted when z is read.
   EXPECT_EQ(t.line, 3);
}

TEST(ScriptScanner, LinesCountOnlyLineFeeds)
{
   Compiler::reset();
   scriptSetScanBuffer("a\r\n/* x\n y */ b\r c", nullptr);
   ScriptTokenValue t;
   scriptLex(t);
   EXPECT_EQ(t.line, 1);
   scriptLex(t);
   EXPECT_EQ(t.line, 3);
   scriptLex(t);
   EXPECT_EQ(t.line, 3);
}

// A colour code at the very start gets an extra \x02 in front; "x\\c0" shows that one further in
// does not. The expected literal is split before "abc" because those letters are hex digits and
// would be read into the \x01 escape.
TEST(ScriptScanner, CollapseAndExpandEscapes)
{
   struct Case { const char* in; std::string out; };
   const Case cases[] = {
      { "\\c0abc", std::string("\x02\x01" "abc") },
      { "x\\c0", std::string("x\x01") },
      { "\\x41\\x4a\\n\\r\\t\\\\\\\"\\'", std::string("AJ\n\r\t\\\"'") },
      { "\\c9\\cr\\cp\\co", std::string("\x0e\x0f\x10\x11") },
   };
   for (const Case& c : cases)
   {
      std::string buf = c.in;
      EXPECT_TRUE(Con::collapseEscape(&buf[0])) << c.in;
      // Collapsing works in place and the string keeps its old size, so the comparison stops at
      // the new terminator through c_str().
      EXPECT_EQ(std::string(buf.c_str()), c.out) << c.in;
   }
   // Both failures are incomplete or unknown codes: \x wants two hex digits, and z names no
   // colour.
   std::string bad = "\\x4";
   EXPECT_FALSE(Con::collapseEscape(&bad[0]));
   bad = "\\cz";
   EXPECT_FALSE(Con::collapseEscape(&bad[0]));

   char out[64];
   Con::expandEscape(out, "a\tb\n\"'\\\x01\x08\x10\x0f");
   EXPECT_STREQ(out, "a\\tb\\n\\\"\\'\\\\\\c0\\x08\\x10\\cr");
   std::string round = out;
   ASSERT_TRUE(Con::collapseEscape(&round[0]));
   // Byte 0x10 expands to \x10 although \cp would also collapse to it; either spelling gives the
   // same byte back.
   EXPECT_STREQ(round.c_str(), "a\tb\n\"'\\\x01\x08\x10\x0f");
}

TEST(ScriptScanner, MalformedEscapeEndsTheTokens)
{
   // The bad string ends the whole token stream, so b is not delivered either.
   EXPECT_EQ(scan("a \"\\xZZ\" b"), "Identifier:a");
}

TEST(ScriptScanner, SyntaxErrorsReportContextAndAccumulate)
{
   ConsoleCapture capture;
   Con::setVariable("$ScriptError", "");
   Compiler::reset();
   const char* text = "x = 1;\ny = 2;\n";
   scriptSetScanBuffer(text, "file.cs");
   ScriptTokenValue t;
   scriptLex(t);
   scriptSyntaxError("parse error");
   EXPECT_TRUE(capture.saw("file.cs Line: 1 - parse error"));
   EXPECT_TRUE(capture.saw(">>> Advanced script error report.  Line 1."));
   // The ## marks enclose the character where the scan stands after reading x, here the blank.
   EXPECT_TRUE(capture.saw("x## ##= 1;\ny = 2;"));
   S32 first = Con::getIntVariable("$ScriptErrorHash");
   scriptSyntaxError("parse error");
   // Compared with the earlier value, since only the step of one per error is fixed.
   EXPECT_EQ(Con::getIntVariable("$ScriptErrorHash"), first + 1);
   // The variable gathers one line per error, with a fixed text in place of the message passed in.
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "file.cs Line: 1 - Syntax error.\nfile.cs Line: 1 - Syntax error.");

   // Without a file name only the bare message is printed.
   capture.clear();
   Con::setVariable("$ScriptError", "");
   scriptSetScanBuffer("/* never closed", nullptr);
   scriptLex(t);
   EXPECT_EQ(t.kind, TokEnd);
   EXPECT_TRUE(capture.saw("unexpected end of file found in comment"));
   EXPECT_EQ(capture.count(), 1u);
   EXPECT_STREQ(Con::getVariable("$ScriptError"), "");
}
