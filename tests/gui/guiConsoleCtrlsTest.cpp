// guiConsoleCtrlsTest.cpp -- the console log view following the log, the entry line's completion and page keys, the live expression read-out.
#include "guiTestSupport.h"

#include "gui/controls/guiConsole.h"
#include "gui/controls/guiConsoleEditCtrl.h"
#include "gui/controls/guiConsoleTextCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <string>

namespace
{
   // Drives the console controls without drawing frames: the tests call beforeRender() by hand,
   // which is where the log view picks up new lines and the read-out evaluates its expression. The
   // log is shared by the whole program, so the log view test clears it first and then compares
   // against logCount() instead of a fixed number of lines. Keys go straight to a control's
   // onKeyDown through keyDown(), so the entry line needs no focus.
   class ConsoleCtrlsTest : public GuiTest
   {
   protected:
      // The log is locked just long enough to read its length. The entry pointer stays inside, so
      // no caller can use it after the unlock.
      static U32 logCount()
      {
         const Con::LogEntry* entries = nullptr;
         U32 count = 0;
         Con::lockLog(entries, count);
         Con::unlockLog();
         return count;
      }
      static void print(S32 lines)
      {
         for (S32 i = 0; i < lines; i++)
            Con::printf("log line %d", i);
      }
      // Returns what the control answers, true when it consumed the key. The canvas and its Tab
      // handling are bypassed, so KEY_TAB reaches the entry line as a completion key.
      static bool keyDown(GuiControl* target, U8 code, U8 modifier = 0)
      {
         GuiEvent e;
         e.keyCode = code;
         e.modifier = modifier;
         return target->onKeyDown(e);
      }
   };
}

TEST_F(ConsoleCtrlsTest, LogViewGrowsWithTheLogAndFollowsOnlyFromTheBottom)
{
   Con::clearLog();
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Scroll) { Extent = \"300 100\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
        "      new GuiConsole(LogView) {}; }; };");
   canvas->setContent(control("Screen"));
   auto* view = dynamic_cast<GuiConsole*>(control("LogView"));
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(control("Scroll"));
   print(100);
   view->beforeRender();
   // Read from the log, not assumed to be 100, since anything else that prints after clearLog()
   // adds lines too.
   const S32 count = S32(logCount());
   const S32 height = view->getProfile()->getFont()->getHeight();
   // The view is a grid of one column with a row for each log line, so its height is the line
   // count times the font height.
   EXPECT_EQ(view->getSize(), Point2I(1, count));
   EXPECT_EQ(view->getCellSize().y, height);
   EXPECT_EQ(view->getExtent().y, count * height);
   EXPECT_TRUE(scroll->isScrolledToBottom());
   const S32 width = view->getCellSize().x;
   // Both ends of the range are row numbers and the last one is included, hence count - 1.
   EXPECT_EQ(width, view->getMaxWidth(64, count - 1));

   Con::printf("a much longer line than any of the lines printed before it, so the cells widen");
   view->beforeRender();
   EXPECT_GT(view->getCellSize().x, width);
   EXPECT_TRUE(scroll->isScrolledToBottom()) << "at the bottom the view follows";

   // Whether the view follows depends on where it stood before the new lines came, so the scroll
   // to the top has to precede print().
   scroll->scrollTo(0, 0);
   print(5);
   view->beforeRender();
   EXPECT_EQ(view->getSize().y, S32(logCount()));
   EXPECT_EQ(scroll->getScrollOffset().y, 0) << "scrolled up, the view stays";

   // Rows that do not exist measure 0: a negative start, a start after the end, and an end equal
   // to the line count, which is one past the last row.
   EXPECT_EQ(view->getMaxWidth(-1, 3), 0);
   EXPECT_EQ(view->getMaxWidth(5, 4), 0);
   EXPECT_EQ(view->getMaxWidth(0, S32(logCount())), 0);
}

TEST_F(ConsoleCtrlsTest, EntryLineCompletesBothWaysAndPagesTheLogView)
{
   // The two functions share a prefix so that Tab has two candidates. Tall is 1000 high in a
   // scroller of 100, which gives the page key room to move.
   eval("function zzCompleteAlpha() {} function zzCompleteBeta() {}"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiScrollCtrl(Scroll) { Extent = \"300 100\"; vScrollBar = \"alwaysOn\";"
        "      new GuiControl(Tall) { Extent = \"280 1000\"; }; };"
        "   new GuiConsoleEditCtrl(Entry) { Position = \"0 120\"; Extent = \"300 20\"; }; };");
   canvas->setContent(control("Screen"));
   auto* entry = dynamic_cast<GuiConsoleEditCtrl*>(control("Entry"));
   entry->setText("zzComplete");
   EXPECT_TRUE(keyDown(entry, KEY_TAB));
   const std::string first = entry->getValue();
   keyDown(entry, KEY_TAB);
   const std::string second = entry->getValue();
   // Either order of the two names will do; what counts is that two Tabs give two different
   // completions.
   EXPECT_TRUE((first == "zzCompleteAlpha" && second == "zzCompleteBeta") ||
               (first == "zzCompleteBeta" && second == "zzCompleteAlpha"))
      << first << " " << second;
   // The cursor ends up behind the completed text, ready for typing on.
   EXPECT_EQ(entry->getCursorPos(), S32(second.size()));
   keyDown(entry, KEY_TAB, 1);
   EXPECT_EQ(std::string(entry->getValue()), first) << "Shift cycles backwards";

   // A line longer than the completion buffer is cut to it, never written past it.
   entry->setText(std::string(3000, 'q').c_str());
   keyDown(entry, KEY_TAB);
   // Strictly less than the buffer size, as the terminating zero needs a place too.
   EXPECT_LT(std::string(entry->getValue()).size(), size_t(GuiConsoleEditCtrl::CompletionBufferSize));

   auto* scroll = dynamic_cast<GuiScrollCtrl*>(control("Scroll"));
   EXPECT_TRUE(keyDown(entry, KEY_PAGE_DOWN));
   // The key went to the entry line, yet it is the scroller beside it that moved.
   EXPECT_GT(scroll->getScrollOffset().y, 0);
   EXPECT_TRUE(entry->usesSiblingScroller());
}

TEST_F(ConsoleCtrlsTest, EntryLineWithoutAScrollerStopsLookingForOne)
{
   eval("new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiConsoleEditCtrl(Entry) { Extent = \"300 20\"; }; };");
   canvas->setContent(control("Screen"));
   auto* entry = dynamic_cast<GuiConsoleEditCtrl*>(control("Entry"));
   keyDown(entry, KEY_PAGE_UP);
   // The first page key searches the siblings, finds no scroller, and switches the flag off.
   EXPECT_FALSE(entry->usesSiblingScroller());
}

TEST_F(ConsoleCtrlsTest, ReadoutEvaluatesEveryFrameAndSizesToItsAnswer)
{
   eval("$value = 5;"
        "new GuiControlProfile(AutoSizeProfile) { autoSizeWidth = true; autoSizeHeight = true; };"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiConsoleTextCtrl(Readout) { Profile = AutoSizeProfile; Extent = \"10 10\"; expression = \"$value * 2\"; };"
        "   new GuiConsoleTextCtrl(Empty) { Extent = \"33 10\"; }; };");
   canvas->setContent(control("Screen"));
   auto* readout = dynamic_cast<GuiConsoleTextCtrl*>(control("Readout"));
   GFont* font = readout->getProfile()->getFont();
   readout->beforeRender();
   ASSERT_NE(readout->getResult(), nullptr);
   EXPECT_STREQ(readout->getResult(), "10");
   // The extent is the measured text plus 4 pixels each way, replacing the 10 x 10 from the
   // script.
   EXPECT_EQ(readout->getExtent(),
             Point2I(S32(font->measureText(reinterpret_cast<const UTF8*>("10"))) + 4, font->getHeight() + 4));
   const S32 narrow = readout->getExtent().x;

   Con::setVariable("$value", "123456");
   readout->beforeRender();
   EXPECT_STREQ(readout->getResult(), "246912");
   EXPECT_GT(readout->getExtent().x, narrow);
   Con::setVariable("$value", "1");
   readout->beforeRender();
   // Going from 246912 to 2 shrinks the control again, so the width follows the latest answer and
   // not the widest so far.
   EXPECT_EQ(readout->getExtent().x, S32(font->measureText(reinterpret_cast<const UTF8*>("2"))) + 4);
   // getValue() gives back the expression; the answer comes from getResult().
   EXPECT_STREQ(readout->getValue(), "$value * 2");

   auto* empty = dynamic_cast<GuiConsoleTextCtrl*>(control("Empty"));
   empty->beforeRender();
   // With no expression there is no answer at all, a null and not an empty string, and the extent
   // stays as the script set it.
   EXPECT_EQ(empty->getResult(), nullptr);
   EXPECT_EQ(empty->getExtent(), Point2I(33, 10));
}
