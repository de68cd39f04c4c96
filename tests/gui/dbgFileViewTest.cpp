// dbgFileViewTest.cpp -- the debugger source view: loading lines, breakpoint clicks, search, selection and the watch under the mouse.
#include "guiTestSupport.h"

#include "gui/editor/dbgFileView.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace
{
   /// A view "View" in a 400 x 200 container, with a script file of four
   /// lines (a tab, a carriage return, no final line feed).
   class DbgFileViewTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         std::ofstream(path("script.cs")) << "function f(%a)\r\n{\n\techo($pref::Video::resolution @ %a.x);\nreturn foo; // foo";
         std::ofstream(path("other.cs")) << "one\ntwo\n";
         ResourceManager::get()->addResPath(folder.c_str());   // learns the new files
         eval("$log = \"\";"
              "function View::onSetBreakPoint(%this, %line) { $log = $log @ \"set:\" @ %line @ \";\"; }"
              "function View::onRemoveBreakPoint(%this, %line) { $log = $log @ \"remove:\" @ %line @ \";\"; }"
              "function View::onSetWatch(%this, %name) { $log = $log @ \"watch:\" @ %name @ \";\"; }"
              "function DbgSetCursorWatch(%name) { $log = $log @ \"cursor:\" @ %name @ \";\"; }"
              "new GuiControl(Screen) { Extent = \"400 200\"; new DbgFileView(View) { Extent = \"100 100\"; }; };");
         canvas->setContent(control("Screen"));
         view = static_cast<DbgFileView*>(control("View"));
         ASSERT_TRUE(view->openFile(path("script.cs").c_str()));
      }
      static std::string log()
      {
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
      /// A point over character i of a line, in canvas coordinates.
      Point2I overChar(S32 row, S32 i)
      {
         const std::string& text = view->getLines()[size_t(row)].text;
         S32 x = DbgFileView::FileTextOffset;
         while (view->charAt(text, x - DbgFileView::FileTextOffset) < i)
            ++x;
         return view->localToGlobal(Point2I(x, row * view->getCellSize().y + 2));
      }
      GuiEvent click(const Point2I& p, U8 count = 1)
      {
         GuiEvent e;
         e.mousePoint = p;
         e.mouseClickCount = count;
         return e;
      }

      DbgFileView* view = nullptr;
   };
}

TEST_F(DbgFileViewTest, LinesConvertTabsAndDropCarriageReturns)
{
   const auto& lines = view->getLines();
   ASSERT_EQ(lines.size(), 4u);
   EXPECT_EQ(lines[0].text, "function f(%a)");
   EXPECT_EQ(lines[2].text.substr(0, 8), "   echo(");
   EXPECT_EQ(lines[3].text, "return foo; // foo");
   EXPECT_EQ(view->getSize(), Point2I(1, 4));

   // The same file is not reloaded and keeps its flags; another drops them.
   eval("View.setBreakPosition(2); View.setBreak(2); View.setBreak(9);");
   EXPECT_TRUE(view->openFile(path("script.cs").c_str()));
   EXPECT_TRUE(view->getLines()[1].hasBreak);
   EXPECT_TRUE(view->openFile(path("other.cs").c_str()));
   ASSERT_EQ(view->getLines().size(), 2u);
   EXPECT_FALSE(view->getLines()[1].hasBreak);
   EXPECT_FALSE(view->openFile(path("missing.cs").c_str()));
   EXPECT_TRUE(capture.saw("DbgFileView: unable to open file " + path("missing.cs") + "."));
   EXPECT_EQ(view->getLines().size(), 2u);
}

TEST_F(DbgFileViewTest, MarginClicksAskTheScriptsForBreakpoints)
{
   eval("View.setBreakPosition(2); View.setBreakPosition(3); View.setBreak(3);");
   const S32 h = view->getCellSize().y;
   view->onMouseDown(click(view->localToGlobal(Point2I(5, h + 2))));
   view->onMouseDown(click(view->localToGlobal(Point2I(5, 2 * h + 2))));
   view->onMouseDown(click(view->localToGlobal(Point2I(5, 2))));
   EXPECT_EQ(log(), "set:2;remove:3;");
   EXPECT_TRUE(view->getLines()[2].hasBreak);

   eval("View.setCurrentLine(3, true);");
   EXPECT_EQ(Con::evaluate("return View.getCurrentLine();", false, "t.cs"), path("script.cs") + "\t3");
   EXPECT_EQ(view->getSelectedCell(), Point2I(0, 2));

   // Lines far past either end scroll to the end without overflowing.
   for (S32 line : {std::numeric_limits<S32>::max(), std::numeric_limits<S32>::min()})
   {
      view->setCurrentLine(line, false);
      EXPECT_LE(view->getPosition().y, 0) << line;
      EXPECT_GE(view->getPosition().y, std::min(0, 200 - view->getExtent().y)) << line;
   }
}

TEST_F(DbgFileViewTest, SearchesContinueAfterTheLastMatchThenStartOver)
{
   struct Step
   {
      bool found;
      S32 row, start;
   };
   const Step steps[] = {{true, 3, 7}, {true, 3, 15}, {false, -1, -1}, {true, 3, 7}};
   for (const Step& s : steps)
   {
      EXPECT_EQ(view->findString("FOO"), s.found);
      EXPECT_EQ(view->getSelectedCell().y, s.row);
      EXPECT_EQ(view->getHighlightStart(), s.start);
   }
   EXPECT_FALSE(view->findString(""));
}

TEST_F(DbgFileViewTest, TheVariableUnderTheMouseIsWatched)
{
   const std::string& line = view->getLines()[2].text;
   const S32 video = S32(line.find("Video"));
   const S32 field = S32(line.find(".x")) + 1;

   // Moving onto a global while stopped reports it once; a double click watches it whole.
   eval("View.setCurrentLine(3, true);");
   log();
   canvas->setCursorPos(overChar(2, video));
   view->beforeRender();
   view->beforeRender();
   EXPECT_EQ(log(), "cursor:$pref::Video::resolution;");
   view->onMouseDown(click(overChar(2, video)));
   view->onMouseUp(click(overChar(2, video)));
   view->onMouseDown(click(overChar(2, video), 2));
   EXPECT_EQ(log(), "watch:$pref::Video::resolution;");
   EXPECT_EQ(view->getHighlightStart(), S32(line.find('$')));

   // A local followed by a field gives only the local; nothing found is "" each frame.
   canvas->setCursorPos(overChar(2, field));
   view->beforeRender();
   canvas->setCursorPos(overChar(2, field - 2));
   view->beforeRender();
   EXPECT_EQ(log(), "cursor:;cursor:%a;");
}

TEST_F(DbgFileViewTest, DraggingSelectsTextOfTheClickedLine)
{
   // Line 4 is "return foo; // foo": press on the "f" of the first "foo" (7).
   const Point2I start = overChar(3, 7);
   canvas->setCursorPos(start);
   mouseMove(start.x, start.y);
   button(KEY_BUTTON0, InputActionMake);
   EXPECT_EQ(view->getSelectedCell(), Point2I(0, 3));
   EXPECT_EQ(view->getHighlightStart(), -1);
   struct Step
   {
      Point2I to;
      S32 start, end;
   };
   const Step steps[] = {
      {overChar(3, 9), 7, 10},                                   // rightwards: the start to the character under the mouse
      {overChar(3, 2), 2, 8},                                    // leftwards: back to the start character, included
      {view->localToGlobal(Point2I(400, 3 * view->getCellSize().y + 2)), 7, 19},   // past the text: to its end + 1
      {overChar(3, 4) - Point2I(0, 3 * view->getCellSize().y), 4, 8},   // over another row: still the clicked line
   };
   for (const Step& s : steps)
   {
      mouseMove(s.to.x, s.to.y);
      EXPECT_EQ(view->getHighlightStart(), s.start);
      EXPECT_EQ(view->getHighlightEnd(), s.end);
   }
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(view->getSelectedCell(), Point2I(0, 3));
   // After the release the mouse no longer changes the selection.
   mouseMove(start.x, start.y);
   EXPECT_EQ(view->getHighlightStart(), 4);
   EXPECT_EQ(view->getHighlightEnd(), 8);
}
