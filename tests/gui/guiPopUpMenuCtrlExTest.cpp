// guiPopUpMenuCtrlExTest.cpp -- the pop-up menu with categories: category rows stay unchosen, hot tracking, setSelected and the indent.
#include "guiRenderSupport.h"

#include "gui/controls/guiPopUpMenuCtrlEx.h"

namespace
{
   /// "Menu" at (100, 100): category "Fruit", apple 1, pear 2, category "Nuts", hazel 3.
   class GuiPopUpMenuExTest : public GuiRenderTest
   {
   protected:
      // Builds the menu and its script callbacks, which record in console variables what happened.
      // Without categories the rows are apple, pear, hazel, so apple moves from row 1 to row 0.
      GuiPopUpMenuCtrlEx* show(bool categories = true)
      {
         // Text is white and the highlight fill is dark blue so that textStart() can tell letters
         // from background by their brightness.
         eval("$cmd = 0; $picked = \"\"; $cancel = 0; $hot = \"\";"
              "new GuiControlProfile(MenuLook) { fontType = \"DejaVu Sans\"; fontSize = 14; textOffset = \"4 0\";"
              "   fontColor = \"255 255 255\"; fontColorNA = \"255 255 255\"; fillColorHL = \"0 0 90\"; };"
              "new GuiControl(Screen) { Extent = \"640 480\";"
              "   new GuiPopUpMenuCtrlEx(Menu) { Profile = MenuLook; Position = \"100 100\"; Extent = \"120 20\";"
              "      Command = \"$cmd++;\"; }; };"
              "function Menu::onSelect(%this, %id, %text) { $picked = %id @ \":\" @ %text; }"
              "function Menu::onCancel(%this) { $cancel++; }"
              "function Menu::onHotTrackItem(%this, %id) { $hot = $hot @ %id @ \" \"; }");
         if (categories)
            eval("Menu.addCategory(\"Fruit\"); Menu.add(\"apple\", 1); Menu.add(\"pear\", 2);"
                 "Menu.addCategory(\"Nuts\"); Menu.add(\"hazel\", 3);");
         else
            eval("Menu.add(\"apple\", 1); Menu.add(\"pear\", 2); Menu.add(\"hazel\", 3);");
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiPopUpMenuCtrlEx*>(control("Menu"));
      }
      // The canvas point at the vertical middle of row r. It goes through the list, so the tests
      // call it after opening the menu.
      Point2I rowPoint(GuiPopUpMenuCtrlEx* menu, S32 r, S32 x = 5)
      {
         GuiPopupTextListCtrl* list = menu->getList();
         return list->localToGlobal(Point2I(x, r * list->getCellSize().y + list->getCellSize().y / 2));
      }
      void clickAt(Point2I p)
      {
         // click() takes no position, so the mouse has to be moved to the point first.
         mouseMove(p.x, p.y);
         click();
      }
      /// The leftmost white pixel of a row of the open list, -1 for none.
      S32 textStart(GuiPopUpMenuCtrlEx* menu, S32 r)
      {
         // Cleared first, so that white pixels of an earlier frame cannot be taken for this row's
         // text.
         glClear(GL_COLOR_BUFFER_BIT);
         const glScene::Picture picture = frame();
         const Point2I left = rowPoint(menu, r, 0);
         const S32 height = menu->getList()->getCellSize().y;
         // Columns are the outer loop, so the first hit is the leftmost one. Requiring both red
         // and blue above 200 passes over the 0 0 90 highlight.
         for (S32 x = left.x; x < left.x + 60; x++)
            for (S32 y = left.y - height / 2; y < left.y + height / 2; y++)
               if (picture.at(x, y).red > 200 && picture.at(x, y).blue > 200)
                  return x - left.x;
         return -1;
      }
   };
}

TEST_F(GuiPopUpMenuExTest, CategoryRowsKeepTheListOpenAndOrdinaryRowsChoose)
{
   GuiPopUpMenuCtrlEx* menu = show();
   menu->onAction();
   ASSERT_TRUE(menu->isOpen());
   clickAt(rowPoint(menu, 0));
   EXPECT_TRUE(menu->isOpen()) << "a category row is not chosen";
   EXPECT_STREQ(Con::getVariable("$picked"), "");
   EXPECT_EQ(Con::getIntVariable("$cmd"), 0);

   // Row 2 is pear: the category "Fruit" takes up row 0.
   clickAt(rowPoint(menu, 2));
   EXPECT_FALSE(menu->isOpen());
   EXPECT_STREQ(Con::getVariable("$picked"), "2:pear");
   EXPECT_STREQ(menu->getText(), "pear");
}

TEST_F(GuiPopUpMenuExTest, HotTrackingReportsTheEntryUnderTheMouse)
{
   GuiPopUpMenuCtrlEx* menu = show();
   menu->onAction();
   for (S32 r : {0, 1, 4})
   {
      const Point2I p = rowPoint(menu, r);
      mouseMove(p.x, p.y);
   }
   // Row 4 is the last one, so 40 pixels further down is past the end of the list.
   const Point2I below = rowPoint(menu, 4);
   mouseMove(below.x, below.y + 40);   // beside the list, over the background
   const Point2I inside = rowPoint(menu, 1);
   mouseMove(inside.x, inside.y);
   // Rows 0, 1 and 4 give -1 for the category, then ids 1 and 3. Leaving the list adds nothing,
   // and coming back to apple reports 1 again.
   EXPECT_STREQ(Con::getVariable("$hot"), "-1 1 3 1 ");
}

TEST_F(GuiPopUpMenuExTest, SetSelectedOfAnUnknownIdCancels)
{
   GuiPopUpMenuCtrlEx* menu = show();
   eval("Menu.setSelected(3);");
   EXPECT_STREQ(menu->getText(), "hazel");
   EXPECT_STREQ(Con::getVariable("$picked"), "3:hazel");
   eval("Menu.setSelected(77);");
   EXPECT_EQ(Con::getIntVariable("$cancel"), 1);
   // The known and the unknown id together ran the command once.
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1);
   EXPECT_STREQ(menu->getText(), "");
   // 0 stands for no selection.
   EXPECT_EQ(menu->getSelected(), 0);
}

TEST_F(GuiPopUpMenuExTest, OrdinaryRowsAreIndentedOnlyWhenCategoriesExist)
{
   GuiPopUpMenuCtrlEx* menu = show(false);
   menu->onAction();
   const S32 plain = textStart(menu, 0);   // "apple"
   // Without this guard a -1 for "no text found" would enter the sum below.
   ASSERT_GE(plain, 0);
   // The list is closed before the entries change and opened again afterwards, so that it is built
   // from the new ones.
   menu->closePopUp();
   eval("Menu.clear(); Menu.addCategory(\"Fruit\"); Menu.add(\"apple\", 1);");
   menu->onAction();
   // The same word is measured both times, so the empty space before its first letter cancels out
   // and the difference is the indent alone.
   EXPECT_EQ(textStart(menu, 1), plain + GuiPopUpMenuCtrlEx::CATEGORY_INDENT);
}
