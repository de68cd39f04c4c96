// guiTabBookCtrlTest.cpp -- the tab book and its pages: tab rows and their balancing, selection, stray children, mouse and Tab.
#include "guiTestSupport.h"

#include "gui/controls/guiTabBookCtrl.h"

namespace
{
   class GuiTabBookTest : public GuiTest
   {
   protected:
      /// A 400 x 300 book "Book" whose tabs are MinTabWidth long, with the pages given.
      GuiTabBookCtrl* book(const char* fields, const char* pages)
      {
         eval("$selected = \"\"; $pressed = 0;");
         eval("function Book::onTabSelected(%this, %text) { $selected = $selected @ %text @ \";\"; }");
         std::string text = std::string("new GuiControl(Screen) { Extent = \"640 480\";"
                                        "   new GuiTabBookCtrl(Book) { Extent = \"400 300\"; TabMargin = 0; ") +
                            fields + pages + "}; };";
         eval(text.c_str());
         canvas->setContent(control("Screen"));
         return static_cast<GuiTabBookCtrl*>(control("Book"));
      }
      static std::string selected()
      {
         std::string text = Con::getVariable("$selected");
         Con::setVariable("$selected", "");
         return text;
      }
      static const char* threePages()
      {
         return "new GuiTabPageCtrl(P0) { text = \"Alpha\"; };"
                "new GuiTabPageCtrl(P1) { text = \"Beta\"; };"
                "new GuiTabPageCtrl(P2) { text = \"Gamma\"; };";
      }
   };
}

TEST_F(GuiTabBookTest, FullRowsStretchToTheWidthAndTheStripSetsThePage)
{
   GuiTabBookCtrl* b = book("MinTabWidth = 150;", threePages());
   const auto& tabs = b->getPages();
   ASSERT_EQ(tabs.size(), 3u);
   // 150 + 150 fit, the third wraps; the full row shares the 100 left over.
   EXPECT_EQ(tabs[0].tabRect, RectI(0, 0, 200, 24));
   EXPECT_EQ(tabs[1].tabRect, RectI(200, 0, 200, 24));
   EXPECT_EQ(tabs[2].tabRect, RectI(0, 24, 150, 24));
   EXPECT_EQ(b->getTabRect(), RectI(0, 0, 400, 48));
   EXPECT_EQ(b->getPageRect(), RectI(0, 48, 400, 252));
   EXPECT_EQ(control("P1")->getBounds(), b->getPageRect());

   // The strip moves on the next frame; a Right strip lays columns along the height.
   eval("Book.TabPosition = \"Right\"; Book.MinTabWidth = 120;");
   b->preRenderAll();
   EXPECT_EQ(tabs[1].tabRect, RectI(376, 150, 24, 150));
   EXPECT_EQ(tabs[2].tabRect, RectI(352, 0, 24, 120));
   EXPECT_EQ(b->getPageRect(), RectI(0, 0, 352, 300));
   EXPECT_EQ(control("P0")->getBounds(), b->getPageRect());
   eval("Book.TabPosition = \"Bottom\"; Book.MinTabWidth = 150;");
   b->preRenderAll();
   EXPECT_EQ(tabs[2].tabRect, RectI(0, 252, 150, 24));
   EXPECT_EQ(b->getPageRect(), RectI(0, 0, 400, 252));
}

TEST_F(GuiTabBookTest, ATabWiderThanTheBookLeavesRowZeroEmpty)
{
   // Balancing the empty first row once divided by its zero tabs.
   GuiTabBookCtrl* b = book("MinTabWidth = 500;", threePages());
   const auto& tabs = b->getPages();
   EXPECT_EQ(tabs[0].tabRow, 1);
   EXPECT_EQ(tabs[0].tabRect, RectI(0, 24, 400, 24));
   EXPECT_EQ(tabs[2].tabRect, RectI(0, 72, 500, 24));
   EXPECT_EQ(b->getPageRect(), RectI(0, 96, 400, 204));

   // TabHeight 0: nothing is laid out or hit; the page rectangle keeps its value.
   eval("Book.TabHeight = 0;");
   b->preRenderAll();
   EXPECT_EQ(b->findHitTab(Point2I(10, 30)), nullptr);
   EXPECT_EQ(b->getPageRect(), RectI(0, 96, 400, 204));
}

TEST_F(GuiTabBookTest, SelectionShowsOnePageAndTellsTheScript)
{
   GuiTabBookCtrl* b = book("MinTabWidth = 100;", threePages());
   // Each added page was selected in turn.
   EXPECT_EQ(selected(), "Alpha;Beta;Gamma;");
   EXPECT_EQ(b->getActivePage(), control("P2"));

   eval("Book.selectPage(0);");
   EXPECT_EQ(selected(), "Alpha;");
   EXPECT_TRUE(control("P0")->isVisible());
   EXPECT_FALSE(control("P2")->isVisible());
   eval("Book.selectPage(3); Book.selectPage(-1);");
   EXPECT_EQ(selected(), "");
   EXPECT_EQ(b->getActivePage(), control("P0"));

   eval("Book.selectPageName(\"BETA\");");
   EXPECT_EQ(selected(), "Beta;");
   EXPECT_TRUE(control("P1")->isVisible());
   eval("Book.selectPageName(\"none\");");
   EXPECT_FALSE(control("P0")->isVisible() || control("P1")->isVisible() || control("P2")->isVisible());
   EXPECT_EQ(b->getActivePage(), control("P1"));

   // A click on a tab selects its page.
   mouseMove(250, 10);
   click();
   EXPECT_EQ(selected(), "Gamma;");
   EXPECT_EQ(b->getActivePage(), control("P2"));

   // Removing the active page falls back to the first.
   control("P2")->deleteObject();
   EXPECT_EQ(b->getActivePage(), control("P0"));
   // A page moved to another book and deleted there leaves nothing behind.
   eval("new GuiTabBookCtrl(Other); Screen.add(Other); Other.add(P0); P0.delete(); Book.selectPage(0);");
   ASSERT_EQ(b->getPages().size(), 1u);
   EXPECT_EQ(b->getActivePage(), control("P1"));

   eval("Book.addPage();");
   GuiControl* added = b->getPages().back().page;
   EXPECT_EQ(std::string(added->getName()),
             "TabBookPage" + std::to_string(b->getId()) + "_" + std::to_string(added->getId()));
   EXPECT_EQ(b->getActivePage(), added);
}

TEST_F(GuiTabBookTest, StrayChildrenGoToTheActivePageOrOutOfTheBook)
{
   book("", "new GuiTabPageCtrl(P0) { new GuiControl(Inside); };");
   eval("Book.add(new GuiControl(Stray));");
   EXPECT_TRUE(capture.saw("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page"));
   EXPECT_EQ(control("Stray")->getGroup(), control("P0"));

   // No page: to the book's parent, or to "GuiGroup" when the book has none.
   eval("new GuiTabBookCtrl(Empty); Screen.add(Empty); Empty.add(new GuiControl(Lost));");
   EXPECT_TRUE(capture.saw("GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership of new "
                           "child control to, placing on parent"));
   EXPECT_EQ(control("Lost")->getGroup(), control("Screen"));
   eval("new GuiTabBookCtrl(Alone); Alone.add(new GuiControl(Orphan));");
   SimObject* guiGroup = Sim::findObject("GuiGroup");
   ASSERT_NE(guiGroup, nullptr);
   EXPECT_EQ(control("Orphan")->getGroup(), guiGroup);
}

TEST_F(GuiTabBookTest, PagesForwardClicksAndKeepTabInside)
{
   book("", "new GuiTabPageCtrl(P0) { new GuiButtonCtrl(Go) { Profile = \"FocusProfile\"; Position = \"10 10\";"
            "   command = \"$pressed++;\"; };"
            "   new GuiButtonCtrl(Other) { Profile = \"FocusProfile\"; Position = \"10 60\"; }; };");
   mouseMove(15, 24 + 15);
   click();
   EXPECT_EQ(Con::getIntVariable("$pressed"), 1);
   control("Other")->setFirstResponder();
   key(KEY_TAB, InputActionMake);
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Go"));
   key(KEY_TAB, InputActionMake);
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Other"));
}
