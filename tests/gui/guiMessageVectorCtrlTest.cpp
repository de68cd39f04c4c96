// guiMessageVectorCtrlTest.cpp -- the message vector view: attaching, links and their clicks, wrapping with indented continuations, following the bottom.
#include "guiTestSupport.h"

#include "gui/controls/guiMessageVectorCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

#include <string>

namespace
{
   // Fixture that puts a message view inside a scroll control on the canvas. It leaves the vector
   // "Chat" empty and unattached, so each test decides whether lines arrive before or after
   // attach.
   class MessageViewTest : public GuiTest
   {
   protected:
      // The fields text is pasted into the view's object block, so it must be complete script
      // assignments, each ending in a semicolon. The scroll control is 20 wider than the view, so
      // a width of 100 gives 120.
      GuiMessageVectorCtrl* show(const char* fields = "", S32 width = 200)
      {
         eval(("$clicked = \"\"; new MessageVector(Chat);"
               "new GuiControl(Screen) { Extent = \"640 480\";"
               "   new GuiScrollCtrl(Scroll) { Extent = \"" +
               std::to_string(width + 20) +
               " 60\"; hScrollBar = \"alwaysOff\"; vScrollBar = \"alwaysOn\";"
               "      new GuiMessageVectorCtrl(View) { Extent = \"" +
               std::to_string(width) + " 20\"; " + fields +
               " }; }; };"
               "function View::urlClickCallback(%this, %url) { $clicked = %url; }")
                 .c_str());
         // The view has to be on the canvas before a test calls View.attach, because attaching to
         // a view that is not awake fails.
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiMessageVectorCtrl*>(control("View"));
      }
      // Looks the view up by name, so show() must have run first.
      static S32 fontHeight() { return control("View")->getProfile()->getFont()->getHeight(); }
   };
}

TEST_F(MessageViewTest, AttachingNeedsAnAwakeViewAndAVector)
{
   // Loose is never put on the canvas, so attaching fails even though Chat exists.
   eval("new MessageVector(Chat); new GuiMessageVectorCtrl(Loose);");
   EXPECT_EQ(Con::evaluate("return Loose.attach(Chat);", false, nullptr), std::string("0"));
   EXPECT_EQ(Con::evaluate("return Loose.attach(Nothing);", false, nullptr), std::string("0"));
   EXPECT_TRUE(capture.saw("Could not find MessageVector: Nothing"));
   eval("Loose.detach();");
   EXPECT_TRUE(capture.saw("GuiMessageVectorCtrl: double detach"));
}

TEST_F(MessageViewTest, LinksAreFoundAndAClickReportsExactlyTheirText)
{
   GuiMessageVectorCtrl* view = show("allowedMatches[0] = \"http\"; allowedMatches[1] = \"ftp\";");
   eval("Chat.pushBackLine(\"see HTTP://example.com/x now\", 0); View.attach(Chat);");
   ASSERT_EQ(view->getMessages().size(), 1u);
   const auto& markers = view->getMessages()[0].markers;
   ASSERT_EQ(markers.size(), 1u);
   // Both ends are inclusive: "see " fills 0 to 3, and the 20 characters of the link run from 4 to
   // 4 + 20 - 1 = 23. The match ignores case, as the pattern is "http".
   EXPECT_EQ(markers[0].start, 4);
   EXPECT_EQ(markers[0].end, 23);
   ASSERT_EQ(view->getMessages()[0].lines[0].size(), 3u) << "plain, link, plain";

   GFont* font = view->getProfile()->getFont();
   // Five pixels past the width of "see " lands inside the link's first characters.
   const S32 linkX = S32(font->measureText(reinterpret_cast<const UTF8*>("see "))) + 5;
   const Point2I at = view->localToGlobal(Point2I(linkX, 2));
   mouseMove(at.x, at.y);
   click();
   EXPECT_STREQ(Con::getVariable("$clicked"), "HTTP://example.com/x");

   // Pressing on plain text and releasing on the link reports nothing.
   Con::setVariable("$clicked", "");
   // Press and release are sent separately here because click() would do both at one spot.
   const Point2I plain = view->localToGlobal(Point2I(2, 2));
   mouseMove(plain.x, plain.y);
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(at.x, at.y);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_STREQ(Con::getVariable("$clicked"), "");
}

TEST_F(MessageViewTest, LongMessagesWrapAfterBlanksOrInsideALongWord)
{
   GuiMessageVectorCtrl* view = show("lineContinuedIndex = 15;", 100);
   // One message for each way to break: a word without blanks, words with blanks, and an explicit
   // newline.
   eval("Chat.pushBackLine(\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\", 0);"
        "Chat.pushBackLine(\"one two three four five six seven\", 0);"
        "Chat.pushBackLine(\"first\\nsecond\", 0);"
        "View.attach(Chat);");
   const auto& messages = view->getMessages();
   ASSERT_EQ(messages.size(), 3u);
   GFont* font = view->getProfile()->getFont();
   const std::string word(39, 'a');
   ASSERT_GE(messages[0].wraps.size(), 2u);
   // The end index is inclusive, so a line ending at 12 holds 13 characters. Those must fit in 100
   // pixels, and one more must not.
   const S32 firstEnd = messages[0].wraps[0].end;
   EXPECT_LE(S32(font->measureTextNPreciseUTF8(reinterpret_cast<const UTF8*>(word.c_str()), U32(firstEnd + 1))), 100);
   EXPECT_GT(S32(font->measureTextNPreciseUTF8(reinterpret_cast<const UTF8*>(word.c_str()), U32(firstEnd + 2))), 100)
      << "the word breaks at the last character that fits";

   const std::string words = "one two three four five six seven";
   ASSERT_GE(messages[1].wraps.size(), 2u);
   for (const auto& wrap : messages[1].wraps)
   {
      // The last line ends with the message itself, at index 32 of 33 characters, and has no blank
      // to keep.
      if (wrap.end + 1 < S32(words.size()))
      {
         EXPECT_EQ(words[size_t(wrap.end)], ' ') << "each wrapped line keeps its blank";
      }
   }
   // firstLine counts across the whole view, so the second message starts after all lines of the
   // first.
   EXPECT_EQ(messages[1].firstLine, S32(messages[0].lines.size()));
   EXPECT_EQ(messages[2].wraps.size(), 2u) << "a newline starts a line of its own";

   S32 total = 0;
   for (const auto& message : messages)
      total += S32(message.lines.size());
   EXPECT_EQ(view->getExtent().y, total * view->lineHeight());

   // A click left of a continuation's indent hits nothing; on it, the message.
   S32 message, link;
   // This y falls on the second line, a continuation of message 0 indented by 15: x = 5 lies left
   // of the text, x = 20 on it.
   view->findHit(Point2I(5, view->lineHeight() + 1), message, link);
   EXPECT_EQ(message, -1);
   view->findHit(Point2I(20, view->lineHeight() + 1), message, link);
   EXPECT_EQ(message, 0);
}

TEST_F(MessageViewTest, LineSpacingCannotMakeLinesOfNoHeight)
{
   GuiMessageVectorCtrl* view = show();
   // The negative spacing cancels the font height, for example 14 - 14 = 0, yet a line must keep
   // one pixel.
   eval(("View.lineSpacing = -" + std::to_string(fontHeight()) + "; Chat.pushBackLine(\"hello\", 0); View.attach(Chat);")
           .c_str());
   EXPECT_EQ(view->lineHeight(), 1);
   S32 message, link;
   view->findHit(Point2I(3, 0), message, link);
   EXPECT_EQ(message, 0);
   const Point2I at = view->localToGlobal(Point2I(3, 0));
   mouseMove(at.x, at.y);
   click();
}

TEST_F(MessageViewTest, ViewFollowsTheBottomOnlyWhenItWasThereAndEmptiesWithTheVector)
{
   GuiMessageVectorCtrl* view = show();
   // Attached first, so each of the 20 lines reaches a live view that has to keep following the
   // bottom.
   eval("View.attach(Chat); for (%i = 0; %i < 20; %i++) Chat.pushBackLine(\"line \" @ %i, %i);");
   auto* scroll = dynamic_cast<GuiScrollCtrl*>(control("Scroll"));
   EXPECT_TRUE(scroll->isScrolledToBottom());
   EXPECT_GT(scroll->getScrollOffset().y, 0);
   scroll->scrollTo(0, 0);
   eval("Chat.pushBackLine(\"more\", 0);");
   EXPECT_EQ(scroll->getScrollOffset().y, 0) << "a view scrolled up stays";

   // Deleting the vector must detach the view without a detach call; the emptied view keeps the
   // height of one line.
   eval("Chat.delete();");
   EXPECT_FALSE(view->isAttached());
   EXPECT_TRUE(view->getMessages().empty());
   EXPECT_EQ(view->getExtent().y, view->lineHeight());
}
