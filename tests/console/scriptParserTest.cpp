// scriptParserTest.cpp -- which texts the grammar accepts, and the depth limit of the parser.
#include "console/language/codeBlock.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   bool parses(const std::string& text)
   {
      std::vector<U8> bytes;
      return CodeBlock::compileToBuffer(nullptr, text.c_str(), bytes);
   }
}

TEST(ScriptParser, GrammarAcceptsAndRejects)
{
   ConsoleCapture capture;
   struct Case { const char* text; bool ok; };
   const Case cases[] = {
      { "do { echo(1); } while (1);", false },
      { "do echo(1); while (1)", true },
      { "package p { function f() {} }", false },
      { "package p { function f() {} };", true },
      { "datablock A(B) { };", false },
      { "datablock A(B) { x = 1; };", true },
      { "datablock A(B : C) { x[1] = 1; datablock = 2; };", true },
      { "new A(b) { new D(); c = 1; };", false },
      { "new A(b) { c = 1; new D(); new E() { f = 2; }; };", true },
      { "new A([%n] : P, 1, 2);", true },
      { "new A(, 1);", true },
      { "new (%c)();", true },
      { "newmsg M(n : P) { a = 1; };", true },
      { "function a::b::c() {}", false },
      { "a::b();", true },
      { "a::b::c();", false },
      { "x = 1;", false },
      { "%x;", false },
      { "(%x = 1);", false },
      { "(%x).f = 1;", true },
      { "++%i;", false },
      { "%i++;", true },
      { "%o.f++;", true },
      { "switch (1) { default: echo(1); }", false },
      { "switch (1) { case 1: echo(1); default: echo(2); case 2: echo(3); }", false },
      { "switch$ (1) { case 1 or 2: echo(1); case 3: default: }", true },
      { "echo(break);", true },
      { "break;", true },
      { "%a[1, 2] = 3;", true },
      { "Parent::onAdd(%this);", true },
      { "%o.f = { 1, 2 };", true },
      { "%x = 1, 2;", false },
      { ";", false },
      { "function f() { function g() {} }", false },
      { "%a = %b = 1;", true },
      { "1 + %a = 2;", false },
      { "%x = %o->child.f -->deep;", true },
      { "for (;;) break;", true },
      { "for (%i = 0; %i < 3;) {}", true },
      { "if (1) {} else {}", true },
      { "%c ? %a = 1 : 2;", false },
      { "%x = %c ? %a = 1 : 2;", true },
      { "/// doc\nfunction f() {}", true },
      { "%x = -!~*%y;", true },
      { "%x = 'tag';", true },
      { "%x = \"unterminated;", false },
      { "$x = 1 $= 2 NL 3 TAB 4 SPC 5 @ 6;", true },
      { "%a.b.c(1).d[2, 3] = 4;", true },
      { "namespace x;", false },
   };
   for (const Case& c : cases)
      EXPECT_EQ(parses(c.text), c.ok) << c.text;
   EXPECT_TRUE(capture.saw("parse error"));
}

TEST(ScriptParser, DeepNestingReportsStackOverflow)
{
   ConsoleCapture capture;
   for (S32 depth : { 100, 20000 })
   {
      std::string text = "%x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + ";";
      capture.clear();
      bool ok = parses(text);
      EXPECT_EQ(ok, depth == 100);
      EXPECT_EQ(capture.saw("parser stack overflow"), depth != 100);
   }
   std::string unary = "%x = " + std::string(50000, '~') + "1;";
   capture.clear();
   EXPECT_FALSE(parses(unary));
   EXPECT_TRUE(capture.saw("parser stack overflow"));
}

// The report names the line of the error and shows it whole, a caret under
// the token the parser stopped at; a ';' left out at the end of a line is
// reported after the last token of that line.
TEST(ScriptParser, ErrorReportShowsTheLineAndACaret)
{
   ConsoleCapture capture;
   struct Case { const char* text; const char* lineMessage; const char* where; const char* line; const char* caret; };
   const Case cases[] = {
      { "echo(1);\n$x = 1 +;\n", "file.cs Line: 2 - parse error", ">>> file.cs Line: 2, column 9:", "$x = 1 +;",
        "        ^" },
      { "echo(1)\necho(2);\n", "file.cs Line: 1 - parse error", ">>> file.cs Line: 1, column 8:", "echo(1)",
        "       ^" },
      { "function f()\n{\n\t%a = 1\n\t\t// gone\n\n\treturn %a;\n}\n", "file.cs Line: 3 - parse error",
        ">>> file.cs Line: 3, column 8:", "\t%a = 1", "\t      ^" },
      { "if (1)\n  echo(1) echo(2);\n", "file.cs Line: 2 - parse error", ">>> file.cs Line: 2, column 11:",
        "  echo(1) echo(2);", "          ^" },
      { "$x = 1;\r\n$y = );\r\n", "file.cs Line: 2 - parse error", ">>> file.cs Line: 2, column 6:", "$y = );",
        "     ^" },
      { "echo(1)", "file.cs Line: 1 - parse error", ">>> file.cs Line: 1, column 8:", "echo(1)", "       ^" },
   };
   for (const Case& c : cases)
   {
      capture.clear();
      std::vector<U8> bytes;
      EXPECT_FALSE(CodeBlock::compileToBuffer("file.cs", c.text, bytes)) << c.text;
      EXPECT_TRUE(capture.saw(c.lineMessage)) << c.text;
      EXPECT_TRUE(capture.saw(c.where)) << c.text;
      EXPECT_TRUE(capture.saw(c.line)) << c.text;
      EXPECT_TRUE(capture.saw(c.caret)) << c.text;
      EXPECT_TRUE(capture.saw(">>> Error report complete.\n")) << c.text;
   }
   Con::setVariable("$ScriptError", "");
}
