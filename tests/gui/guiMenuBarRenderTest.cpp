// guiMenuBarRenderTest.cpp -- what the menu bar draws: titles (plain, hovered, open, with bitmaps), an open menu with a check mark, a separator and a submenu arrow, and the submenu beside it.
#include "guiRenderSupport.h"

#include "gui/editor/guiMenuBar.h"

using guiRender::sameRgb;

namespace
{
   // Bitmap array: index 0 the check mark (normal, highlighted, inactive),
   // index 1 the title icon (normal, pressed, hovered).
   const ColorI CheckN(220, 30, 30), CheckHL(30, 200, 30), CheckNA(30, 30, 220);
   const ColorI IconN(230, 220, 40), IconDown(40, 220, 230), IconHover(240, 140, 20);
   const ColorI Fill(200, 200, 200), FillHL(0, 0, 128), Border(90, 90, 90), BorderHL(250, 250, 0);

   class GuiMenuBarRenderTest : public GuiRenderTest
   {
   protected:
      void SetUp() override
      {
         GuiRenderTest::SetUp();
         if (IsSkipped())
            return;
         const std::string sheet = path("menuBits.png");
         ASSERT_TRUE(guiRender::writePieces(sheet, std::vector<Point2I>(6, Point2I(10, 10)),
                                            {CheckN, CheckHL, CheckNA, IconN, IconDown, IconHover}));
         ResourceManager::get()->addResPath(folder.c_str());   // learns the new picture
         Con::setVariable("$menuBits", sheet.c_str());
         eval("new GuiControlProfile(MenuLook) { opaque = true; border = 1; fillColor = \"200 200 200\";"
              "   fillColorHL = \"0 0 128\"; borderColor = \"90 90 90\"; borderColorHL = \"250 250 0\";"
              "   fontColor = \"0 0 0\"; fontColorHL = \"255 255 255\"; fontColorNA = \"128 128 128\";"
              "   bitmap = $menuBits; modal = true; };"
              "new GuiControlProfile(ScreenLook) { opaque = true; fillColor = \"60 60 60\"; modal = false; };"
              "new GuiControl(Screen) { Extent = \"640 480\"; profile = ScreenLook;"
              "   new GuiMenuBar(Bar) { Extent = \"640 20\"; profile = MenuLook; Padding = 4; };"
              "};"
              "Bar.addMenu(\"File\", 1); Bar.addMenu(\"Edit\", 2); Bar.addMenu(\"Icon\", 3); Bar.addMenu(\"Tools\", 4);"
              "Bar.setMenuBitmapIndex(Icon, 1, true, true); Bar.setMenuBitmapIndex(Tools, 1, false, true);"
              "Bar.addMenuItem(File, \"New\", 1); Bar.addMenuItem(File, \"-\", 2);"
              "Bar.addMenuItem(File, \"Recent\", 3); Bar.addMenuItem(File, \"Gone\", 4);"
              "Bar.addMenuItem(File, \"Quit\", 5, \"ctrl q\");"
              "Bar.setMenuItemChecked(File, New, true); Bar.setMenuItemEnable(File, Gone, false);"
              "Bar.setMenuItemChecked(File, Gone, true);"
              "Bar.setMenuItemSubmenuState(File, Recent, true);"
              "Bar.addSubmenuItem(File, Recent, \"One\", 31); Bar.addSubmenuItem(File, Recent, \"Two\", 32);"
              "Bar.setSubmenuItemChecked(File, Recent, Two, true);"
              "Bar.addMenuItem(Edit, \"Undo\", 1); Bar.addMenuItem(Tools, \"Options\", 1);");
         canvas->setContent(control("Screen"));
         bar = static_cast<GuiMenuBar*>(control("Bar"));
         frame();   // lays the titles out
      }
      /// A point inside the title of that menu, in canvas coordinates.
      Point2I title(const char* menu)
      {
         const GuiMenuBar::Menu* m = bar->findMenu(menu);
         return bar->localToGlobal(m->bounds.point + Point2I(m->bounds.extent.x / 2, 5));
      }

      GuiMenuBar* bar = nullptr;
   };
}

TEST_F(GuiMenuBarRenderTest, TitlesShowTheirStateAndBitmaps)
{
   if (IsSkipped())
      return;
   const GuiMenuBar::Menu* edit = bar->findMenu("Edit");
   const GuiMenuBar::Menu* icon = bar->findMenu("Icon");
   const GuiMenuBar::Menu* tools = bar->findMenu("Tools");
   EXPECT_EQ(bar->findMenu("File")->bounds.point.x, 4) << "the first title starts at the padding";
   // A bitmap-only title: the icon, the margins and the bitmap margin.
   EXPECT_EQ(icon->bounds.extent.x, 10 + 2 * 6 + 2);

   mouseMove(title("Edit").x, title("Edit").y);
   glScene::Picture shot = frame();
   // The hovered title gets a box in the plain colours, one pixel inside its bounds.
   EXPECT_TRUE(sameRgb(shot.at(edit->bounds.point.x + 1, 5), Border));
   EXPECT_TRUE(sameRgb(shot.at(edit->bounds.point.x, 5), Fill));
   // Titles with bitmaps: the normal look, the icon at the horizontal margin.
   EXPECT_TRUE(sameRgb(shot.at(icon->bounds.point.x + 6, 10), IconN));
   EXPECT_TRUE(sameRgb(shot.at(tools->bounds.point.x + 6, 10), IconN));
   EXPECT_FALSE(guiRender::anyPixel(shot, RectI(tools->bounds.point.x, 0, tools->bounds.extent.x, 20),
                                    [](const ColorI& c) { return sameRgb(c, IconHover); }));
   glScene::expectGoldenPicture(shot, RectI(0, 0, 200, 24), glScene::goldenFile("menuBarTitles.png"),
                                glScene::TextGoldenTolerance);

   // Hovering a bitmap title shows its hovered look, opening it the pressed one.
   mouseMove(title("Icon").x, title("Icon").y);
   EXPECT_TRUE(sameRgb(frame().at(icon->bounds.point.x + 6, 10), IconHover));
   mouseMove(title("Tools").x, title("Tools").y);
   click();
   ASSERT_NE(bar->getOpenList(), nullptr);
   EXPECT_TRUE(sameRgb(frame().at(tools->bounds.point.x + 6, 10), IconDown));
}

TEST_F(GuiMenuBarRenderTest, AnOpenMenuShowsChecksSeparatorsAndItsSubmenu)
{
   if (IsSkipped())
      return;
   const Point2I file = title("File");
   mouseMove(file.x, file.y);
   button(KEY_BUTTON0, InputActionMake);
   button(KEY_BUTTON0, InputActionBreak);
   GuiMenuTextListCtrl* list = bar->getOpenList();
   ASSERT_NE(list, nullptr);
   ASSERT_EQ(list->getRowCount(), 5);
   const Point2I origin = list->localToGlobal(Point2I(0, 0));
   const Point2I cell = list->getCellSize();
   // Over "Recent": its submenu opens beside the list.
   mouseMove(origin.x + 20, origin.y + 2 * cell.y + cell.y / 2);
   GuiMenuTextListCtrl* sub = bar->getOpenSubmenuList();
   ASSERT_NE(sub, nullptr);
   const Point2I subOrigin = sub->localToGlobal(Point2I(0, 0));
   glScene::Picture shot = frame();

   // The open title: highlighted box.
   const GuiMenuBar::Menu* menu = bar->findMenu("File");
   EXPECT_TRUE(sameRgb(shot.at(menu->bounds.point.x + 1, 5), BorderHL));
   EXPECT_TRUE(sameRgb(shot.at(menu->bounds.point.x + 3, 5), FillHL));
   // Row 0 is checked: the check mark centred in the 10 x 10 bitmap box.
   EXPECT_TRUE(sameRgb(shot.at(origin.x + 5, origin.y + 5), CheckN));
   // Row 1 is the separator: grey at half the cell height, white below.
   const S32 separator = origin.y + cell.y + cell.y / 2;
   EXPECT_TRUE(sameRgb(shot.at(origin.x + 30, separator), ColorI(128, 128, 128)));
   EXPECT_TRUE(sameRgb(shot.at(origin.x + 30, separator + 1), ColorI(255, 255, 255)));
   // Row 2 is hovered and has a submenu: the arrow in the highlighted font colour at the right.
   const S32 mid = origin.y + 2 * cell.y + cell.y / 2;
   EXPECT_TRUE(sameRgb(shot.at(origin.x + cell.x - 10, mid), ColorI(255, 255, 255)));
   EXPECT_FALSE(sameRgb(shot.at(origin.x + cell.x - 14, mid), ColorI(255, 255, 255)));
   // The submenu's checked row shows the mark; its container lies right of the menu's list.
   EXPECT_EQ(subOrigin.x, origin.x + list->getExtent().x + 3);
   EXPECT_TRUE(sameRgb(shot.at(subOrigin.x + 5, subOrigin.y + sub->getCellSize().y + 5), CheckN));
   glScene::expectGoldenPicture(shot, RectI(0, 0, 240, 140), glScene::goldenFile("menuBarOpen.png"),
                                glScene::TextGoldenTolerance);

   // Check marks take the highlighted look on the hovered row and the inactive one on a disabled row.
   mouseMove(origin.x + 20, origin.y + cell.y / 2);
   EXPECT_EQ(bar->getOpenSubmenuList(), nullptr) << "leaving the row closes its submenu";
   shot = frame();
   EXPECT_TRUE(sameRgb(shot.at(origin.x + 5, origin.y + 5), CheckHL));
   EXPECT_TRUE(sameRgb(shot.at(origin.x + 5, origin.y + 3 * cell.y + 5), CheckNA));
}

TEST_F(GuiMenuBarRenderTest, ADropDownHasRoomForTheShortcutText)
{
   if (IsSkipped())
      return;
   // A bar whose profile has no bitmaps: no bitmap columns widen the list.
   eval("new GuiControlProfile(PlainMenu) { opaque = true; border = 1; fillColor = \"200 200 200\";"
        "   borderColor = \"90 90 90\"; fontColor = \"0 0 0\"; modal = true; };"
        "new GuiMenuBar(PlainBar) { Position = \"0 200\"; Extent = \"640 20\"; profile = PlainMenu; };"
        "Screen.add(PlainBar); PlainBar.addMenu(\"Edit\", 5); PlainBar.addMenuItem(Edit, \"Undo\", 1, \"ctrl z\");");
   bar = static_cast<GuiMenuBar*>(control("PlainBar"));
   frame();
   mouseMove(title("Edit").x, title("Edit").y);
   click();
   GuiMenuTextListCtrl* list = bar->getOpenList();
   ASSERT_NE(list, nullptr);
   const Point2I origin = list->localToGlobal(Point2I(0, 0));
   const Point2I cell = list->getCellSize();
   glScene::Picture shot = frame();
   // The rightmost pixel of text in the row: the "z" of the shortcut.
   S32 rightmost = -1;
   for (S32 y = origin.y; y < origin.y + cell.y; y++)
      for (S32 x = origin.x; x < origin.x + cell.x; x++)
         if (shot.at(x, y).red < 100)
            rightmost = std::max(rightmost, x);
   ASSERT_GT(rightmost, origin.x + cell.x / 2) << "no shortcut text drawn";
   EXPECT_LT(rightmost, origin.x + cell.x - 2) << "the shortcut runs into the list's edge: cut off";
}
