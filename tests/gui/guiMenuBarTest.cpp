// guiMenuBarTest.cpp -- the menu bar: lookups and refusals, opening and choosing, separators, check groups, submenus, hover, accelerators.
#include "guiTestSupport.h"

#include "gui/editor/guiMenuBar.h"

#include <functional>

namespace
{
   /// A bar "Bar" (640 x 20) on the canvas whose callbacks are logged.
   class GuiMenuBarTest : public GuiTest
   {
   protected:
      void SetUp() override
      {
         GuiTest::SetUp();
         eval("$log = \"\";"
              "function Bar::onMenuSelect(%this, %id, %text) { $log = $log @ \"menu:\" @ %id @ \":\" @ %text @ \";\"; }"
              "function Bar::onMenuItemSelect(%this, %mid, %mtext, %id, %text)"
              "{ $log = $log @ \"item:\" @ %mtext @ \":\" @ %id @ \":\" @ %text @ \";\"; }"
              "function Bar::onSubmenuSelect(%this, %id, %text) { $log = $log @ \"sub:\" @ %text @ \";\"; }"
              "function Bar::onMouseInMenu(%this, %in) { $log = $log @ \"in:\" @ %in @ \";\"; }"
              "new GuiControl(Screen) { Extent = \"640 480\"; new GuiMenuBar(Bar) { Extent = \"640 20\"; }; };");
         canvas->setContent(control("Screen"));
         bar = static_cast<GuiMenuBar*>(control("Bar"));
      }
      static std::string log()
      {
         std::string text = Con::getVariable("$log");
         Con::setVariable("$log", "");
         return text;
      }
      static GuiEvent at(S32 x, S32 y)
      {
         GuiEvent e;
         e.mousePoint.set(x, y);
         e.mouseClickCount = 1;
         return e;
      }
      /// Presses the title of the menu with that text.
      void open(const char* text)
      {
         bar->beforeRender();
         GuiMenuBar::Menu* menu = bar->findMenu(text);
         ASSERT_NE(menu, nullptr);
         const Point2I p = bar->localToGlobal(menu->bounds.point + Point2I(2, 5));
         bar->onMouseDown(at(p.x, p.y));
      }
      /// Releases over a row of the open list (or submenu list).
      void chooseRow(GuiMenuTextListCtrl* list, S32 row)
      {
         const Point2I p = list->localToGlobal(Point2I(2, row * list->getCellSize().y + 1));
         list->onMouseUp(at(p.x, p.y));
      }

      GuiMenuBar* bar = nullptr;
   };
}

TEST_F(GuiMenuBarTest, MenusAreFoundByIdOrTextAndDigitTextsAreRefused)
{
   eval("Bar.addMenu(\"3D\", 7); Bar.addMenu(\"File\", 1); Bar.addMenuItem(\"file\", \"2nd\", 5);"
        "Bar.setMenuItemEnable(\"File\", \"Nothing\", false); Bar.addMenuItem(\"Nowhere\", \"Open\", 1);");
   EXPECT_TRUE(capture.saw("Cannot add menu 3D (id = 7).  First character of a menu's text cannot be a digit."));
   EXPECT_TRUE(capture.saw("Cannot add menu item 2nd (id = 5).  First character of a menu item's text cannot be a digit."));
   EXPECT_TRUE(capture.saw("Cannot find menu item Nothing for setMenuItemEnable."));
   EXPECT_TRUE(capture.saw("Cannot find menu Nowhere for addMenuItem."));
   ASSERT_EQ(bar->getMenus().size(), 1u);

   eval("Bar.setMenuText(1, \"Edit\");");
   EXPECT_EQ(bar->getMenus()[0]->text, "Edit");
   eval("Bar.setMenuText(\"edit\", \"File\");");
   EXPECT_EQ(bar->getMenus()[0]->text, "File");

   // removeMenu keeps an empty title.
   eval("Bar.addMenuItem(File, \"Open\", 1); Bar.removeMenu(File);");
   ASSERT_EQ(bar->getMenus().size(), 1u);
   EXPECT_TRUE(bar->getMenus()[0]->items.empty());
}

TEST_F(GuiMenuBarTest, ChoosingReportsTheVisibleItemOfTheRow)
{
   eval("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"X\", 10); Bar.addMenuItem(File, \"Y\", 11);"
        "Bar.addMenuItem(File, \"-\", 12); Bar.addMenuItem(File, \"Z\", 13, \"ctrl z\");"
        "Bar.setMenuItemVisible(File, X, false);");
   open("File");
   EXPECT_EQ(log(), "menu:1:File;");
   GuiMenuTextListCtrl* list = bar->getOpenList();
   ASSERT_NE(list, nullptr);
   EXPECT_EQ(list->getRowCount(), 3);
   EXPECT_FALSE(list->isEntryActive(1));
   // The pop-up opens under the title.
   EXPECT_EQ(list->getParent()->getPosition().y, bar->getMenus()[0]->bounds.extent.y);
   chooseRow(list, 0);
   EXPECT_EQ(log(), "item:File:11:Y;");
   EXPECT_EQ(bar->getOpenList(), nullptr);

   // The separator chooses nothing; Escape closes without a choice.
   open("File");
   chooseRow(bar->getOpenList(), 1);
   EXPECT_EQ(log(), "menu:1:File;");
   open("File");
   log();
   GuiEvent escape = at(0, 0);
   escape.keyCode = KEY_ESCAPE;
   bar->getOpenList()->setSelectedCell(Point2I(0, 2));
   EXPECT_TRUE(bar->getOpenList()->onKeyDown(escape));
   EXPECT_EQ(log(), "");
   EXPECT_EQ(bar->getOpenList(), nullptr);

   // A menu with only invisible items is reported but opens nothing.
   eval("Bar.addMenu(\"Empty\", 2); Bar.addMenuItem(Empty, \"Q\", 1); Bar.setMenuItemVisible(Empty, Q, false);");
   open("Empty");
   EXPECT_EQ(log(), "menu:2:Empty;");
   EXPECT_EQ(bar->getOpenList(), nullptr);

   // Accelerators choose the item through the canvas table.
   bar->registerAccelerators();
   bar->acceleratorKeyPress(U32(bar->getMenus()[0]->items[3]->acceleratorIndex));
   EXPECT_EQ(log(), "menu:1:File;item:File:13:Z;");
}

TEST_F(GuiMenuBarTest, CheckGroupsKeepOneCheckedItem)
{
   eval("Bar.addMenu(\"View\", 1); Bar.addMenuItem(View, \"A\", 1, \"\", 5); Bar.addMenuItem(View, \"B\", 2, \"\", 5);"
        "Bar.addMenuItem(View, \"C\", 3); Bar.setCheckmarkBitmapIndex(1);"
        "Bar.setMenuItemChecked(View, A, true); Bar.setMenuItemChecked(View, C, true);"
        "Bar.setMenuItemChecked(View, 2, true);");
   const auto& items = bar->getMenus()[0]->items;
   EXPECT_EQ(items[0]->bitmapIndex, -1);
   EXPECT_EQ(items[1]->bitmapIndex, 1);
   EXPECT_EQ(items[2]->bitmapIndex, 1);
   eval("Bar.setMenuItemChecked(View, C, false);");
   EXPECT_EQ(items[2]->bitmapIndex, -1);
}

TEST_F(GuiMenuBarTest, SubmenusOpenOnHighlightAndReportTheTopMenu)
{
   eval("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Recent\", 4);"
        "Bar.addSubmenuItem(File, Recent, \"one\", 1);"
        "Bar.setMenuItemSubmenuState(File, Recent, true);"
        "Bar.addSubmenuItem(File, Recent, \"One\", 41); Bar.addSubmenuItem(File, Recent, \"Two\", 42);"
        "Bar.setSubmenuItemChecked(File, 4, 42, true);");
   EXPECT_TRUE(capture.saw("GuiMenuBar::addSubmenuItem: Attempting to add menuitem 'Recent' to an invalid submenu"));
   EXPECT_EQ(bar->getMenus()[0]->items[0]->submenuItems[1]->bitmapIndex, 0);
   open("File");
   log();
   bar->getOpenList()->onCellHighlighted(Point2I(0, 0));
   EXPECT_EQ(log(), "sub:Recent;");
   GuiMenuTextListCtrl* sub = bar->getOpenSubmenuList();
   ASSERT_NE(sub, nullptr);
   EXPECT_EQ(sub->getRowCount(), 2);
   chooseRow(sub, 1);
   EXPECT_EQ(log(), "item:File:42:Two;");
   EXPECT_EQ(bar->getOpenList(), nullptr);
   EXPECT_EQ(bar->getOpenSubmenuList(), nullptr);
}

TEST_F(GuiMenuBarTest, HoverReportsAfterThirtyOneTicks)
{
   eval("Bar.addMenu(\"File\", 1);");
   bar->beforeRender();
   bar->onMouseMove(at(3, 5));
   for (S32 i = 0; i < 30; ++i)
      bar->stepFixedTick();
   bar->onMouseLeave(at(3, 50));
   EXPECT_EQ(log(), "");
   bar->onMouseMove(at(3, 5));
   for (S32 i = 0; i < 31; ++i)
      bar->stepFixedTick();
   EXPECT_EQ(log(), "in:1;");
   bar->onMouseLeave(at(3, 50));
   EXPECT_EQ(log(), "in:0;");
}

TEST_F(GuiMenuBarTest, MovingOntoAnotherTitleSwitchesTheOpenMenu)
{
   eval("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Open\", 11); Bar.addMenuItem(File, \"Save\", 12);"
        "Bar.addMenu(\"Edit\", 2); Bar.addMenuItem(Edit, \"Undo\", 21);"
        "Bar.addMenu(\"Quiet\", 3);");
   bar->beforeRender();
   const RectI file = bar->findMenu("File")->bounds, edit = bar->findMenu("Edit")->bounds;
   // A click on a title opens it; the release falls on the pop-up's background.
   mouseMove(file.point.x + 2, 5);
   click();
   EXPECT_EQ(log(), "menu:1:File;");
   ASSERT_NE(bar->getOpenList(), nullptr);
   mouseMove(file.point.x + 4, 6);
   EXPECT_EQ(log(), "") << "moving within the open title keeps it";

   // Onto another title: the open menu closes without a choice and that one opens under its title.
   mouseMove(edit.point.x + 2, 5);
   EXPECT_EQ(log(), "menu:2:Edit;");
   ASSERT_NE(bar->getOpenMenu(), nullptr);
   EXPECT_EQ(bar->getOpenMenu()->text, "Edit");
   ASSERT_NE(bar->getOpenList(), nullptr);
   EXPECT_EQ(bar->getOpenList()->getRowCount(), 1);
   EXPECT_EQ(bar->getOpenList()->getParent()->getPosition().x, edit.point.x);
   // Moving within the same title, or onto the bar beside the titles, changes nothing.
   mouseMove(edit.point.x + 4, 6);
   mouseMove(600, 5);
   EXPECT_EQ(log(), "");
   EXPECT_EQ(bar->getOpenMenu()->text, "Edit");

   // Dragging onto a title switches as well.
   mouseMove(file.point.x + 2, 5);
   EXPECT_EQ(log(), "menu:1:File;");
   button(KEY_BUTTON0, InputActionMake);
   mouseMove(edit.point.x + 3, 5);
   EXPECT_EQ(log(), "menu:2:Edit;");
   EXPECT_EQ(bar->getOpenMenu()->text, "Edit");
   button(KEY_BUTTON0, InputActionBreak);

   // A menu without items is reported and closes the one that was open.
   mouseMove(bar->findMenu("Quiet")->bounds.point.x + 2, 5);
   EXPECT_EQ(log(), "menu:3:Quiet;");
   EXPECT_EQ(bar->getOpenList(), nullptr);
   EXPECT_EQ(canvas->size(), 1u) << "no pop-up left on the canvas";
}

TEST_F(GuiMenuBarTest, PressDragAndReleaseChoosesAnItem)
{
   eval("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Open\", 11); Bar.addMenuItem(File, \"Save\", 12);");
   bar->beforeRender();
   mouseMove(bar->findMenu("File")->bounds.point.x + 2, 5);
   button(KEY_BUTTON0, InputActionMake);
   GuiMenuTextListCtrl* list = bar->getOpenList();
   ASSERT_NE(list, nullptr);
   const Point2I save = list->localToGlobal(Point2I(10, list->getCellSize().y + 2));
   mouseMove(save.x, save.y - 4);
   mouseMove(save.x, save.y);
   button(KEY_BUTTON0, InputActionBreak);
   EXPECT_EQ(log(), "menu:1:File;item:File:12:Save;");
   EXPECT_EQ(bar->getOpenList(), nullptr);
}

TEST_F(GuiMenuBarTest, PopUpsOpenWhereThereIsRoom)
{
   // The bar at the bottom right of the canvas: menus open above their titles,
   // submenus to the left of their menu.
   bar->resize(Point2I(0, 460), Point2I(640, 20));
   eval("Bar.Padding = 590; Bar.addMenu(\"Go\", 1); Bar.addMenuItem(Go, \"First\", 1); Bar.addMenuItem(Go, \"Far\", 2);"
        "Bar.setMenuItemSubmenuState(Go, Far, true);"
        "Bar.addSubmenuItem(Go, Far, \"Alpha\", 21); Bar.addSubmenuItem(Go, Far, \"Beta\", 22);"
        "Bar.addSubmenuItem(Go, Far, \"Gamma\", 23);");
   open("Go");
   GuiMenuTextListCtrl* list = bar->getOpenList();
   ASSERT_NE(list, nullptr);
   const RectI title = bar->findMenu("Go")->bounds;
   const GuiControl* box = list->getParent();
   EXPECT_EQ(box->getPosition().y + box->getExtent().y, bar->localToGlobal(title.point).y);
   EXPECT_EQ(box->getPosition().x, bar->localToGlobal(title.point).x);

   const Point2I far = list->localToGlobal(Point2I(10, list->getCellSize().y + 2));
   mouseMove(far.x, far.y);
   GuiMenuTextListCtrl* sub = bar->getOpenSubmenuList();
   ASSERT_NE(sub, nullptr);
   const GuiControl* subBox = sub->getParent();
   const Point2I listAt = list->localToGlobal(Point2I(0, 0));
   const Point2I cell = list->getCellSize();
   // Left: x + list width - submenu width - cell width - 6, so the submenu's box ends where the list starts.
   EXPECT_EQ(subBox->getPosition().x, listAt.x - sub->getExtent().x - 6);
   EXPECT_EQ(subBox->getPosition().x + subBox->getExtent().x, listAt.x);
   // Up: y + cell height - submenu height + 9.
   EXPECT_EQ(subBox->getPosition().y, listAt.y + cell.y - 6 + cell.y - sub->getExtent().y + 9);
   EXPECT_LE(subBox->getPosition().y + subBox->getExtent().y, 480);
   EXPECT_EQ(log(), "menu:1:Go;sub:Far;");
}

TEST_F(GuiMenuBarTest, ClosingWithoutAChoiceChoosesNoKeyboardSelection)
{
   eval("Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Recent\", 4); Bar.setMenuItemSubmenuState(File, Recent, true);"
        "Bar.addSubmenuItem(File, Recent, \"One\", 41); Bar.addSubmenuItem(File, Recent, \"Two\", 42);"
        "Bar.addMenu(\"Edit\", 2); Bar.addMenuItem(Edit, \"Undo\", 21);");
   bar->beforeRender();
   const RectI file = bar->findMenu("File")->bounds, edit = bar->findMenu("Edit")->bounds;
   // Each way of closing without a choice, after the arrow keys selected a row of the menu and of its submenu.
   const std::function<void()> closers[] = {
      [&] { mouseMove(edit.point.x + 2, 5); },                                      // onto another title
      [&] { mouseMove(600, 400); click(); },                                       // a click beside the pop-ups
      [&] { control("Screen")->removeObject(bar); },                              // the bar goes to sleep
   };
   for (const auto& close : closers)
   {
      SCOPED_TRACE(&close - closers);
      mouseMove(file.point.x + 2, 5);
      click();
      GuiMenuTextListCtrl* list = bar->getOpenList();
      ASSERT_NE(list, nullptr);
      const Point2I recent = list->localToGlobal(Point2I(10, 2));
      mouseMove(recent.x, recent.y);
      ASSERT_NE(bar->getOpenSubmenuList(), nullptr);
      GuiEvent down = at(0, 0);
      down.keyCode = KEY_DOWN;
      list->onKeyDown(down);
      bar->getOpenSubmenuList()->onKeyDown(down);
      ASSERT_EQ(list->getSelectedCell().y, 0);
      ASSERT_EQ(bar->getOpenSubmenuList()->getSelectedCell().y, 0);
      log();
      close();
      const std::string said = log();
      EXPECT_EQ(said.find("item:"), std::string::npos) << said;
      EXPECT_EQ(bar->getOpenSubmenuList(), nullptr);
      if (!bar->isAwake())
         control("Screen")->addObject(bar);
      if (bar->getOpenList())
      {
         mouseMove(600, 400);
         click();
      }
      log();
   }
}

TEST_F(GuiMenuBarTest, TheOpenListTakesTheKeys)
{
   // The list has the bar's profile: key focus needs a profile that takes it.
   eval("Bar.setProfile(FocusProfile); Bar.addMenu(\"File\", 1); Bar.addMenuItem(File, \"Open\", 11); Bar.addMenuItem(File, \"Save\", 12);");
   bar->beforeRender();
   mouseMove(bar->findMenu("File")->bounds.point.x + 2, 5);
   click();
   ASSERT_NE(bar->getOpenList(), nullptr);
   EXPECT_TRUE(bar->getOpenList()->isFirstResponder());
   key(KEY_DOWN, InputActionMake);
   key(KEY_DOWN, InputActionMake);
   key(KEY_RETURN, InputActionMake);
   EXPECT_EQ(log(), "menu:1:File;item:File:12:Save;");
}

TEST_F(GuiMenuBarTest, ShortcutsWorkAtOnceAndAClosedMenuLeavesTheFocusWhereItWas)
{
   // An editor screen: the bar and a text field that is the first tab stop,
   // shown before its menus are filled in (as scripts build them).
   eval("new GuiControl(EditScreen) { Extent = \"640 480\";"
        "   new GuiMenuBar(Bar2) { Extent = \"640 20\"; class = Bar; profile = FocusProfile; };"
        "   new GuiTextEditCtrl(Field) { Position = \"10 100\"; Extent = \"200 24\"; profile = FocusProfile; text = \"name\"; };"
        "};");
   canvas->setContent(control("EditScreen"));
   bar = static_cast<GuiMenuBar*>(control("Bar2"));
   eval("Bar2.addMenu(\"Edit\", 1); Bar2.addMenuItem(Edit, \"Undo\", 11, \"ctrl z\"); Bar2.addMenuItem(Edit, \"Redo\", 12, \"ctrl y\");");
   bar->beforeRender();
   const U8 ctrl = SI_LCTRL;
   EXPECT_TRUE(key(letter('Y'), InputActionMake, ctrl));
   EXPECT_EQ(log(), "menu:1:Edit;item:Edit:12:Redo;") << "a shortcut added on screen works before any menu opened";

   // Open and close the menu: nobody had the keys, nobody has them after.
   auto openAndClose = [&] {
      mouseMove(bar->findMenu("Edit")->bounds.point.x + 2, 5);
      click();
      ASSERT_NE(bar->getOpenList(), nullptr);
      key(KEY_ESCAPE, InputActionMake);
      ASSERT_EQ(bar->getOpenList(), nullptr);
      log();
   };
   openAndClose();
   EXPECT_EQ(canvas->mFirstResponder.get(), nullptr) << "a field nobody clicked took the keyboard";
   key(letter('Z'), InputActionMake, ctrl);
   EXPECT_EQ(log(), "menu:1:Edit;item:Edit:11:Undo;");
   EXPECT_STREQ(Con::evaluate("return Field.getText();", false, "test.cs"), "name");

   // The user clicks into the field: after a menu it has the keys again.
   const Point2I field = control("Field")->localToGlobal(Point2I(5, 5));
   mouseMove(field.x, field.y);
   click();
   ASSERT_TRUE(control("Field")->isFirstResponder());
   openAndClose();
   EXPECT_TRUE(control("Field")->isFirstResponder());
}
