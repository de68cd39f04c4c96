// guiPopUpMenuCtrlTest.cpp -- the pop-up menu: opening by mouse and keys, choosing, cancelling, opening above, entries, schemes and selection calls.
#include "guiRenderSupport.h"

#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiScrollCtrl.h"

namespace
{
   /// A 120 x 20 menu "Menu" with entries 10 "ten", 20 "twenty", 30 "thirty".
   class GuiPopUpMenuTest : public GuiTest
   {
   protected:
      // Builds the menu at `position`; `fields` is script placed inside the menu's block, so its
      // statements must end with a semicolon. The callbacks and the command leave their traces in
      // $picked, $cancel and $cmd, which start afresh here.
      GuiPopUpMenuCtrl* show(const char* position = "100 100", const char* fields = "")
      {
         eval((std::string("$cmd = 0; $picked = \"\"; $cancel = 0; $menuVar = \"\";"
                           "new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiPopUpMenuCtrl(Menu) { Position = \"") +
               position + "\"; Extent = \"120 20\"; Command = \"$cmd++;\"; Variable = \"$menuVar\"; " + fields +
               " }; };"
               "function Menu::onSelect(%this, %id, %text) { $picked = %id @ \":\" @ %text; }"
               "function Menu::onCancel(%this) { $cancel++; }"
               "Menu.add(\"ten\", 10); Menu.add(\"twenty\", 20); Menu.add(\"thirty\", 30);")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiPopUpMenuCtrl*>(control("Menu"));
      }
      // Moves before clicking because click() acts at the current mouse position.
      void clickAt(S32 x, S32 y)
      {
         mouseMove(x, y);
         click();
      }
      /// The canvas point of the middle of list row r.
      Point2I rowPoint(GuiPopUpMenuCtrl* menu, S32 r)
      {
         // The list is reached through the menu, so the menu has to be open when this is called.
         GuiPopupTextListCtrl* list = menu->getList();
         return list->localToGlobal(Point2I(5, r * list->getCellSize().y + list->getCellSize().y / 2));
      }
      // The answer is copied into a std::string, so a later script call cannot change it.
      static std::string run(const char* script) { return Con::evaluate(script, false, nullptr); }
   };
}

TEST_F(GuiPopUpMenuTest, MouseOpensBelowAndAReleaseOnARowChoosesIt)
{
   GuiPopUpMenuCtrl* menu = show();
   clickAt(110, 110);
   // ASSERT, since the scroll control and the list are used right below.
   ASSERT_TRUE(menu->isOpen());
   const GuiScrollCtrl* scroll = menu->getScroll();
   // The menu starts at y = 100 and is 20 high, so the list begins at 120.
   EXPECT_EQ(scroll->localToGlobal(Point2I(0, 0)), Point2I(100, 120)) << "just below the menu";
   EXPECT_EQ(menu->getList()->getRowCount(), 3);

   // The point is worked out before the click, which closes the list.
   const Point2I row = rowPoint(menu, 1);
   clickAt(row.x, row.y);
   EXPECT_FALSE(menu->isOpen());
   EXPECT_STREQ(Con::getVariable("$picked"), "20:twenty");
   EXPECT_STREQ(Con::getVariable("$menuVar"), "20") << "the bound variable holds the id";
   EXPECT_STREQ(menu->getText(), "twenty");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1);
   EXPECT_EQ(run("return Menu.getSelected();"), "20");
   EXPECT_EQ(canvas->size(), 1U) << "the background dialog is gone";
}

TEST_F(GuiPopUpMenuTest, KeysChooseEscapeCancelsAndAClickBesideKeepsTheSelection)
{
   GuiPopUpMenuCtrl* menu = show("100 100", "Profile = FocusProfile;");
   // The keys below are meant for the menu, so it must hold the keyboard focus first.
   menu->setFirstResponder();
   key(KEY_RETURN, InputActionMake);
   ASSERT_TRUE(menu->isOpen());
   key(KEY_DOWN, InputActionMake);
   // Nothing is selected at opening, so the first Down reaches row 0 and the second row 1,
   // "twenty".
   key(KEY_DOWN, InputActionMake);
   key(KEY_RETURN, InputActionMake);
   EXPECT_FALSE(menu->isOpen());
   EXPECT_STREQ(Con::getVariable("$picked"), "20:twenty");

   // A click beside the list re-selects what was selected at opening.
   run("$picked = \"\";");
   // $picked was emptied just before, so finding "20:twenty" again proves that onSelect ran a
   // second time.
   run("Menu.forceOnAction();");
   clickAt(500, 400);
   EXPECT_FALSE(menu->isOpen());
   EXPECT_STREQ(Con::getVariable("$picked"), "20:twenty");

   run("Menu.forceOnAction();");
   key(KEY_ESCAPE, InputActionMake);
   EXPECT_FALSE(menu->isOpen());
   EXPECT_EQ(Con::getIntVariable("$cancel"), 1);
   // Escape also drops the earlier selection, which sets up the next case.
   EXPECT_EQ(run("return Menu.getSelected();"), "0");

   // With nothing selected a click beside cancels.
   run("Menu.forceOnAction();");
   clickAt(500, 400);
   EXPECT_EQ(Con::getIntVariable("$cancel"), 2);
   // Four closings, four runs: the choice by Return, the click beside with a selection, Escape,
   // and the click beside without one.
   EXPECT_EQ(Con::getIntVariable("$cmd"), 4);
}

TEST_F(GuiPopUpMenuTest, OpensAboveWithTheRowsReversed)
{
   // The menu reaches from y = 455 to 475, which leaves 5 pixels below it on the 480 pixel screen,
   // too few for three rows.
   GuiPopUpMenuCtrl* menu = show("100 455", "reverseTextList = true;");
   run("Menu.setSelected(10, false);");
   run("Menu.forceOnAction();");
   ASSERT_TRUE(menu->isOpen());
   const GuiScrollCtrl* scroll = menu->getScroll();
   EXPECT_EQ(scroll->localToGlobal(Point2I(0, 0)).y + scroll->getExtent().y, 455) << "the list ends at the menu's top";
   GuiPopupTextListCtrl* list = menu->getList();
   EXPECT_EQ(list->getEntry(0).text, "thirty");
   // Reversed, the rows read thirty, twenty, ten, so the selected entry 10 is on row 2.
   EXPECT_EQ(list->getSelectedRow(), 2) << "entry 0 is the last row";

   const Point2I row = rowPoint(menu, 0);
   clickAt(row.x, row.y);
   EXPECT_STREQ(Con::getVariable("$picked"), "30:thirty");
   // The index counts entries in the menu's own order, not rows: row 0 of three is entry 3 - 1 - 0
   // = 2.
   EXPECT_EQ(menu->getSelectedIndex(), 2);
}

TEST_F(GuiPopUpMenuTest, EntriesColourBoxesSchemesAndSelectionCalls)
{
   GuiPopUpMenuCtrl* menu = show();
   // A "|" parts the text from the red, green and blue of a colour box, and the character after
   // "~" becomes the entry's key. The optional third argument of add() names the colour scheme.
   run("Menu.add(\"red|255|0|0\", 40); Menu.add(\"half|7\", 50); Menu.add(\"~key\", 60, 3);"
       "Menu.addScheme(3, \"1 2 3\", \"4 5 6\", \"7 8 9\"); Menu.addScheme(0, \"9 9 9\", \"9 9 9\", \"9 9 9\");");
   ColorI box;
   ASSERT_TRUE(menu->getColoredBox(box, 40));
   EXPECT_EQ(box, ColorI(255, 0, 0, 255));
   EXPECT_EQ(run("return Menu.getTextById(40);"), "red");
   ASSERT_TRUE(menu->getColoredBox(box, 50));
   EXPECT_EQ(box, ColorI(7, 0, 0, 255)) << "missing colour parts read as 0";
   // Entry 10 was added without colour parts, so it has no box.
   EXPECT_FALSE(menu->getColoredBox(box, 10));
   EXPECT_EQ(menu->findEntry(60)->ascii, U16('k'));

   ColorI color;
   // The last two arguments pick the colour of scheme 3: false, true gives its second one, and
   // true, false below gives its third.
   ASSERT_TRUE(menu->getFontColor(color, 60, false, true));
   EXPECT_EQ(color, ColorI(4, 5, 6, 255));
   ASSERT_TRUE(menu->getFontColor(color, 60, true, false));
   EXPECT_EQ(color, ColorI(7, 8, 9, 255));
   // No entry has the id 99, so there is no colour to give.
   EXPECT_FALSE(menu->getFontColor(color, 99, false, false));

   const std::string longText(300, 'x');
   menu->addEntry(longText.c_str(), 70);
   // Of the 300 characters 255 are kept.
   EXPECT_EQ(std::string(menu->getTextById(70)).size(), 255U);

   EXPECT_EQ(run("return Menu.findText(\"TEN\");"), "-1") << "findText is case-sensitive";
   EXPECT_EQ(run("return Menu.findText(\"ten\");"), "10");
   EXPECT_EQ(run("return Menu.getSelected();"), "0");
   // $cmd is still 0 here: adding and looking up entries does not run the command.
   run("Menu.setSelected(99);");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1) << "an unknown id runs the command";
   EXPECT_EQ(Con::getIntVariable("$cancel"), 1);
   run("Menu.setSelected(-1);");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1) << "but not for -1";
   run("Menu.setFirstSelected();");
   EXPECT_STREQ(Con::getVariable("$picked"), "10:ten");
   EXPECT_STREQ(menu->getText(), "ten");
   run("Menu.sort(); Menu.setNoneSelected();");
   EXPECT_STREQ(menu->getText(), "");
   // "half" comes first among the texts. Sorting moves entries but leaves their ids alone, so the
   // id tells which one is in front.
   EXPECT_EQ(menu->getEntry(0).id, 50) << "sorted by text ignoring case";
   run("Menu.sortID();");
   EXPECT_EQ(menu->getEntry(0).id, 10);
}

TEST_F(GuiPopUpMenuTest, EnumContentAddsTheLabelsOrWarns)
{
   GuiPopUpMenuCtrl* menu = show();
   // The lower case names are found all the same, so class and field are matched without regard to
   // case. The menu is emptied first so that the count below covers the enumeration's labels
   // alone.
   run("Menu.clear(); Menu.setEnumContent(guicontrol, horizsizing);");
   ASSERT_EQ(menu->getEntryCount(), 5);
   EXPECT_EQ(menu->getEntry(1).id, 1);
   // Three ways to fail follow: an unknown class, an unknown field, and a field that is no
   // enumeration.
   run("Menu.setEnumContent(NoSuchClass, x);");
   EXPECT_TRUE(capture.saw("failed to locate class rep for 'NoSuchClass'"));
   run("Menu.setEnumContent(GuiControl, nothing);");
   EXPECT_TRUE(capture.saw("failed to locate field 'nothing' for class 'GuiControl'"));
   run("Menu.setEnumContent(GuiControl, \"Command\");");
   EXPECT_TRUE(capture.saw("field 'Command' is not an enumeration for class 'GuiControl'"));
   // The failed calls left the earlier labels in place.
   EXPECT_EQ(menu->getEntryCount(), 5);
}

namespace
{
   // A fixture of its own because gtest wants one fixture class per suite: these tests need a GL
   // context, while GuiPopUpMenuTest is built on GuiTest alone.
   class GuiPopUpMenuRenderTest : public GuiRenderTest
   {
   };
}

TEST_F(GuiPopUpMenuRenderTest, ColourBoxesShowInTheMenuAndItsOpenList)
{
   // The grey fill and white text keep the pure red of the box unmistakable.
   eval("new GuiControlProfile(MenuLook) { fontType = \"DejaVu Sans\"; fontSize = 14; textOffset = \"4 0\";"
        "   fillColor = \"40 40 40\"; fillColorNA = \"40 40 40\"; fontColor = \"255 255 255\"; };"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiPopUpMenuCtrl(Menu) { Profile = MenuLook; Position = \"100 100\"; Extent = \"120 20\"; }; };"
        "Menu.add(\"plain\", 1); Menu.add(\"red|255|0|0\", 2); Menu.setSelected(2);");
   canvas->setContent(control("Screen"));
   GuiPopUpMenuCtrl* menu = dynamic_cast<GuiPopUpMenuCtrl*>(control("Menu"));
   glScene::Picture picture = frame();
   // 104 is the menu's left edge plus the text offset of 4; 7 more pixels lead into the box, and y
   // = 110 is the middle of the menu.
   EXPECT_TRUE(guiRender::sameRgb(picture.at(104 + 7, 100 + 10), ColorI(255, 0, 0))) << "the chosen entry's box";

   menu->onAction();
   picture = frame();
   // One cell height down is the top of row 1, the entry "red".
   const Point2I row = menu->getList()->localToGlobal(Point2I(0, menu->getList()->getCellSize().y));
   EXPECT_TRUE(guiRender::sameRgb(picture.at(row.x + 4 + 7, row.y + 7), ColorI(255, 0, 0))) << "the row's box";
   // Sleeping closes the open list.
   control("Screen")->removeObject(menu);
   // removeObject() takes the menu out of its parent without deleting it, so it can still be
   // asked.
   EXPECT_FALSE(menu->isOpen());
}
