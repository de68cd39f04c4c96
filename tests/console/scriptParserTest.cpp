// scriptParserTest.cpp -- which texts the grammar accepts, and the depth limit of the parser.
#include "console/language/codeBlock.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The report names the line of the error and shows it whole with a caret
// under the token the parser stopped at, and the context excerpt marks that
// same byte with "##" on both sides ("####" at a line end or the end of the
// text).  In each text "`" stands where both must point; a ';' left out at
// the end of a line is reported after the last token of that line.
TEST(ScriptParser, ErrorReportMarksTheSameTokenTwice)
{
   ConsoleCapture capture;
   const char* cases[] = {
      "echo(1);\n$x = 1 +`;\n",
      "echo(1)`\necho(2);\n",
      "function f()\n{\n\t%a = 1`\n\t\t// gone\n\n\treturn %a;\n}\n",
      "if (1)\n  echo(1) `echo(2);\n",
      "$x = 1;\r\n$y = `);\r\n",
      "echo(1)`",
      // A namespaced name written where a value goes: the whole name is wrong.
      "echo(\"a\");\n   if (1) { schedule(500, 0, `AutoPlay::step, 0); }\nquit();\n",
      "echo(1);\n`) echo(2);\n",                       // at the start of a line
      "function f() {\n  echo(1);\n`",                 // at the end of the text
      "$x = 1 +\n    2 +\n    `);\n",                  // inside a statement of three lines
      "function f()\n{\n\t\t%a = `;\n}\n",             // after tabs
   };
   for (const char* marked : cases)
   {
      const std::string m = marked;
      const size_t at = m.find('`');
      const std::string text = m.substr(0, at) + m.substr(at + 1);
      const size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
      const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
      const S32 line = S32(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n')) + 1;
      size_t lineEnd = text.find('\n', at);
      lineEnd = lineEnd == std::string::npos ? text.size() : lineEnd;
      std::string lineText = text.substr(lineStart, lineEnd - lineStart);
      if (!lineText.empty() && lineText.back() == '\r')
         lineText.pop_back();
      std::string caret;
      for (size_t i = lineStart; i < at; i++)
         caret += text[i] == '\t' ? '\t' : ' ';
      caret += '^';
      const bool atLineEnd = at == text.size() || text[at] == '\n' || text[at] == '\r';
      std::string excerpt = text.substr(0, at) + "##" + (atLineEnd ? "" : text.substr(at, 1)) + "##" +
                            text.substr(atLineEnd ? at : at + 1);
      while (!excerpt.empty() && (excerpt.back() == '\n' || excerpt.back() == '\r'))
         excerpt.pop_back();
      const std::string where = ">>> file.cs Line: " + std::to_string(line) + ", column " +
                                std::to_string(at - lineStart + 1) + ":";

      capture.clear();
      std::vector<U8> bytes;
      EXPECT_FALSE(CodeBlock::compileToBuffer("file.cs", text.c_str(), bytes)) << marked;
      EXPECT_TRUE(capture.saw("file.cs Line: " + std::to_string(line) + " - parse error")) << marked;
      EXPECT_TRUE(capture.saw(">>> Advanced script error report.  Line " + std::to_string(line) + ".")) << marked;
      EXPECT_TRUE(capture.saw(excerpt)) << marked << "\nwanted the excerpt\n" << excerpt;
      EXPECT_TRUE(capture.saw(where)) << marked << "\nwanted " << where;
      EXPECT_TRUE(capture.saw(lineText)) << marked;
      EXPECT_TRUE(capture.saw(caret)) << marked << "\nwanted the caret\n" << caret;
      EXPECT_TRUE(capture.saw(">>> Error report complete.\n")) << marked;
   }
   Con::setVariable("$ScriptError", "");
}
