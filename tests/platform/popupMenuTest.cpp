// popupMenuTest.cpp -- PopupMenu: command ids and their limit, submenus, marks, the menu bar and choices reaching "onSelectItem".
#include "bindings/platform/popupMenu.h"
#include "platform/platformMessageBox.h"
#include "console/objects/simManager.h"
#include "support/gameFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
   // Returns null when no menu has that name, which the tests also use to see that a menu was
   // deleted.
   PopupMenu* menuNamed(const char* name)
   {
      PopupMenu* menu = nullptr;
      Sim::findObject(name, menu);
      return menu;
   }

   // Script results come back as text, so ids are compared as strings.
   std::string id(S32 value)
   {
      return std::to_string(value);
   }

   // What answerTracker returns as the chosen command id; -1 means the popup closed without a
   // choice.
   S32 gTrackerAnswer = -1;
   S32 gTrackerX = 0, gTrackerY = 0;
   // Takes the place of a real popup: it notes the position it was given and answers at once with
   // the preset id.
   S32 answerTracker(PopupMenu*, S32 x, S32 y)
   {
      gTrackerX = x;
      gTrackerY = y;
      return gTrackerAnswer;
   }
}

TEST(PopupMenu, IdsFollowTheSerialAndAMenuTakesAtMost99Items)
{
   GameFolder game;
   // Created one right after the other, so their serials are neighbours and their id ranges touch.
   game.eval("new PopupMenu(IdsA); new PopupMenu(IdsB);");
   PopupMenu* a = menuNamed("IdsA");
   PopupMenu* b = menuNamed("IdsB");
   ASSERT_TRUE(a && b);
   EXPECT_EQ(b->getSerial(), a->getSerial() + 1);
   // An id is serial * 100 + n, with n counting from 1. A menu with serial 7 would hand out 701 to
   // 799.
   const S32 base = S32(a->getSerial()) * 100;

   EXPECT_EQ(game.eval("return IdsA.insertItem(0, \"First\");"), id(base + 1));
   EXPECT_EQ(game.eval("return IdsA.insertItem(0, \"\");"), id(base + 2));   // a separator takes an id too
   // Position -1 appends. The submenu entry takes an id from the menu it is put in, not from IdsB.
   EXPECT_EQ(game.eval("return IdsA.insertSubMenu(-1, \"More\", IdsB);"), id(base + 3));
   for (S32 n = 4; n <= 99; ++n)
      ASSERT_EQ(game.eval("return IdsA.insertItem(-1, \"Item\");"), id(base + n));
   // The 100th would be serial * 100 + 100, the first id of the next menu.
   game.clear();
   EXPECT_EQ(game.eval("return IdsA.insertItem(-1, \"One too many\");"), "-1");
   // The output was cleared just before, so these lines come from the refused insert.
   EXPECT_FALSE(game.lines().empty());
   EXPECT_EQ(a->getItemCount(), 99u);
   EXPECT_TRUE(a->ownsCommandId(base + 99));
   // Ownership follows from the serial's range, not from existing items: IdsB is empty and still
   // owns this id.
   EXPECT_TRUE(b->ownsCommandId(base + 100));
   EXPECT_TRUE(a->ownsCommandId(base + 100));   // through its submenu

   // Removing items frees no ids: they are counted over the menu's life.
   game.eval("IdsA.removeItem(0);");
   // Only 98 entries are left at this point, yet the insert is refused.
   EXPECT_EQ(game.eval("return IdsA.insertItem(-1, \"Again\");"), "-1");
   game.eval("IdsA.delete();");
   EXPECT_EQ(menuNamed("IdsB"), nullptr);   // submenus go with their menu
}

TEST(PopupMenu, ItemsMarksAndChoices)
{
   GameFolder game;
   // chosen records menu, position and text in $chosen and returns false for position 3 alone, so
   // a test can tell the callback's answer from a call that never happened.
   game.eval("function chosen(%menu, %pos, %text) { $chosen = %menu.getName() @ \":\" @ %pos @ \":\" @ %text;"
             "  return %pos != 3; }"
             "function Top::onSelectItem(%this, %pos, %text) { return chosen(%this, %pos, %text); }"
             "function Sub::onSelectItem(%this, %pos, %text) { return chosen(%this, %pos, %text); }"
             "new PopupMenu(Top); new PopupMenu(Sub);"
             "$open = Top.insertItem(0, \"Open\", \"Ctrl+O\");"
             "$sep = Top.insertItem(1);"
             "$grey = Top.insertItem(2, \"Greyed\");"
             "$quit = Top.insertItem(3, \"Quit\");"
             "$more = Top.insertSubMenu(4, \"More\", Sub);"
             "$deep = Sub.insertItem(0, \"Deep\");");
   PopupMenu* top = menuNamed("Top");
   ASSERT_NE(top, nullptr);
   ASSERT_EQ(top->getItemCount(), 5u);
   // The label is the text, a tab and the shortcut. The tab stays when there is no shortcut, as in
   // "Greyed\t".
   EXPECT_EQ(top->getItem(0)->label, "Open\tCtrl+O");
   EXPECT_TRUE(top->getItem(1)->separator);
   EXPECT_EQ(top->getItem(2)->label, "Greyed\t");

   // Check marks and radio ranges.
   game.eval("Top.checkItem(0, true); Top.checkRadioItem(0, 3, 2);");
   // One digit each for items 0, 2 and 3. Checking 2 as a radio item cleared the mark that item 0
   // had been given just before.
   EXPECT_EQ(game.eval("return Top.isItemChecked(0) @ Top.isItemChecked(2) @ Top.isItemChecked(3);"), "010");
   EXPECT_TRUE(top->getItem(2)->radio);
   game.eval("Top.checkRadioItem(0, 3, 3);");
   EXPECT_FALSE(top->getItem(2)->checked);
   EXPECT_TRUE(top->getItem(3)->checked);

   // Choices: the label, or the given text; a greyed item calls nothing; the
   // callback's answer comes back.
   const S32 grey = std::stoi(game.eval("return $grey;"));
   const S32 open = std::stoi(game.eval("return $open;"));
   const S32 quit = std::stoi(game.eval("return $quit;"));
   const S32 deep = std::stoi(game.eval("return $deep;"));
   EXPECT_TRUE(top->handleSelect(open, nullptr));
   EXPECT_EQ(game.eval("return $chosen;"), "Top:0:Open\tCtrl+O");
   // False is the callback's own answer for position 3; $chosen below proves that it ran.
   EXPECT_FALSE(top->handleSelect(quit, "Leave"));
   EXPECT_EQ(game.eval("return $chosen;"), "Top:3:Leave");
   game.eval("Top.enableItem(2, false); $chosen = \"\";");
   // False here means that nothing was called, which the still empty $chosen shows.
   EXPECT_FALSE(top->handleSelect(grey, nullptr));
   EXPECT_EQ(game.eval("return $chosen;"), "");
   EXPECT_TRUE(top->handleSelect(deep, nullptr));   // a submenu's item, through the menu
   // The callback runs on Sub with the position inside Sub, although the choice was handed to Top.
   EXPECT_EQ(game.eval("return $chosen;"), "Sub:0:Deep\t");
   game.clear();
   // Number 77 lies in Top's own range, but Top has given out only five ids, so no item matches.
   EXPECT_FALSE(top->handleSelect(S32(top->getSerial()) * 100 + 77, nullptr));
   EXPECT_TRUE(game.saw("PopupMenu::handleSelect - Could not find menu item position for ID " +
                        id(S32(top->getSerial()) * 100 + 77) + " ... this shouldn't happen!"));

   // The menu bar hands chosen commands to the menu that owns them.
   game.eval("Top.attachToMenuBar(0, \"File\");");
   ASSERT_EQ(Platform::getMenuBar().size(), 1u);
   EXPECT_EQ(Platform::getMenuBar()[0].title, "File");
   EXPECT_EQ(Platform::getMenuBar()[0].id, S32(top->getSerial()));
   game.eval("$chosen = \"\";");
   // Only Top is on the bar; the id belongs to Sub and is found through Top's submenu entry.
   EXPECT_TRUE(Platform::dispatchMenuCommand(deep));
   EXPECT_EQ(game.eval("return $chosen;"), "Sub:0:Deep\t");
   // No menu on the bar owns this id, so nothing is called and the answer is false.
   EXPECT_FALSE(Platform::dispatchMenuCommand(999999));
   game.eval("Top.removeFromMenuBar();");
   EXPECT_TRUE(Platform::getMenuBar().empty());
   game.eval("Top.attachToMenuBar(5, \"File\");");   // a removed menu leaves the bar
   game.eval("Top.delete();");
   EXPECT_TRUE(Platform::getMenuBar().empty());
}

TEST(PopupMenu, PopupsWithAndWithoutAWayToShowThem)
{
   GameFolder game;
   game.eval("function Pop::onSelectItem(%this, %pos, %text) { $popped = %pos; }"
             "new PopupMenu(Pop) { isPopup = true; }; $first = Pop.insertItem(0, \"A\"); Pop.insertItem(1, \"B\");");
   EXPECT_EQ(game.eval("return Pop.isPopup;"), "1");
   // No tracker is set yet, so there is no way to show the popup.
   game.eval("$popped = \"none\"; Pop.showPopup();");
   EXPECT_EQ(game.eval("return $popped;"), "none");   // nothing can be shown: nothing chosen

   Platform::setPopupMenuTracker(&answerTracker);
   // Ids follow the order of insertion, so the first id plus one is item "B" at position 1.
   gTrackerAnswer = std::stoi(game.eval("return $first;")) + 1;
   game.eval("Pop.showPopup(10, 20);");
   EXPECT_EQ(game.eval("return $popped;"), "1");
   EXPECT_EQ(gTrackerX, 10);
   EXPECT_EQ(gTrackerY, 20);
   gTrackerAnswer = -1;
   game.eval("$popped = \"none\"; Pop.showPopup();");
   EXPECT_EQ(game.eval("return $popped;"), "none");
   // Without coordinates the tracker receives -1.
   EXPECT_EQ(gTrackerX, -1);
   // The tracker is shared by the whole process; left in place, it would answer popups in later
   // tests.
   Platform::setPopupMenuTracker(nullptr);
}

TEST(PopupMenu, BadInputGivesMessagesAndChangesNothing)
{
   GameFolder game;
   // BadDeep is placed inside BadSub so that the table can try to close a loop between them.
   game.eval("new PopupMenu(Bad); new PopupMenu(BadSub); new ScriptObject(NotAMenu); Bad.insertItem(0, \"Only\");"
             "BadSub.insertSubMenu(0, \"Down\", new PopupMenu(BadDeep));");
   PopupMenu* bad = menuNamed("Bad");
   ASSERT_NE(bad, nullptr);

   const char* const notAMenu = "PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu";
   struct Case { const char* script; const char* result; const char* message; };
   // Calls that return nothing give "". Each case must print something; a null message means that
   // the wording is not checked. Putting BadSub under BadDeep is refused because BadSub already
   // holds BadDeep.
   const Case cases[] = {
      {"return Bad.insertSubMenu(0, \"x\", NotAMenu);", "-1", notAMenu},
      {"return Bad.insertSubMenu(0, \"x\", NoSuchObject);", "-1", notAMenu},
      {"return Bad.insertSubMenu(0, \"x\", Bad);", "-1", nullptr},              // itself
      {"return BadDeep.insertSubMenu(0, \"x\", BadSub);", "-1", nullptr},       // its own holder
      {"Bad.removeItem(7);", "", nullptr},
      {"Bad.enableItem(-1, false);", "", nullptr},
      {"Bad.checkItem(1, true);", "", nullptr},
      {"Bad.checkRadioItem(0, 0, 4);", "", nullptr},
      {"return Bad.isItemChecked(99);", "0", nullptr},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.script);
      game.clear();
      EXPECT_EQ(game.eval(c.script), c.result);
      EXPECT_FALSE(game.lines().empty());
      if (c.message)
      {
         EXPECT_TRUE(game.saw(c.message));
      }
   }
   // Only the first item is left, so none of the refused calls added or removed an entry.
   EXPECT_EQ(bad->getItemCount(), 1u);

   EXPECT_NE(game.eval("return Bad.insertSubMenu(1, \"\", BadSub);"), "-1");
   EXPECT_TRUE(bad->getItem(1)->separator);   // an empty title looks like a separator
   game.clear();
   // BadSub is already in this menu from the insert above, so a second entry for it is refused.
   EXPECT_EQ(game.eval("return Bad.insertSubMenu(2, \"again\", BadSub);"), "-1");
   EXPECT_TRUE(game.saw("PopupMenu::insertSubMenu - Attempting to add submenu twice"));

   // A submenu deleted on its own leaves an entry that opens nothing.
   const S32 deepBase = S32(menuNamed("BadDeep")->getSerial()) * 100;
   game.eval("BadSub.delete();");
   // The entry itself stays at position 1; only its link to the submenu becomes null.
   EXPECT_EQ(bad->getItem(1)->submenu.get(), nullptr);
   EXPECT_EQ(menuNamed("BadDeep"), nullptr);
   // The search for an owner must pass over the emptied entry without following it.
   EXPECT_FALSE(bad->ownsCommandId(deepBase + 1));
   game.eval("Bad.removeItem(1); Bad.delete(); NotAMenu.delete();");
}

TEST(MessageBoxScript, NamesMapToButtonsAndIconsAndResultsAreGlobals)
{
   GameFolder game;
   // Sets the $MR globals read on the next line.
   Platform::registerMessageBoxResults();
   EXPECT_EQ(game.eval("return $MROk SPC $MRCancel SPC $MRRetry SPC $MRDontSave;"), "1 2 3 4");

   // Static, because the handler lambda captures nothing and so could not write to ordinary
   // locals.
   static S32 shownButtons, shownIcon;
   Platform::setMessageBoxHandler([](const char*, const char*, S32 buttons, S32 icon) -> S32 {
      shownButtons = buttons;
      shownIcon = icon;
      // The value 4, which is why every case below expects "4" back from the script call.
      return Platform::MRDontSave;
   });
   struct Case { const char* arguments; S32 buttons; S32 icon; };
   // Names match in any case. Missing or empty arguments give OkCancel and Information, and so
   // does an unknown icon name such as "nope" for the icon.
   const Case cases[] = {
      {"\"T\", \"M\"", Platform::MBOkCancel, Platform::MIInformation},
      {"\"T\", \"M\", \"SaveDontSave\", \"question\"", Platform::MBSaveDontSave, Platform::MIQuestion},
      {"\"T\", \"M\", \"retrycancel\", \"STOP\"", Platform::MBRetryCancel, Platform::MIStop},
      {"\"T\", \"M\", \"ok\", \"Warning\"", Platform::MBOk, Platform::MIWarning},
      {"\"T\", \"M\", \"SaveDontSaveCancel\", \"nope\"", Platform::MBSaveDontSaveCancel, Platform::MIInformation},
      {"\"T\", \"M\", \"\", \"\"", Platform::MBOkCancel, Platform::MIInformation},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.arguments);
      EXPECT_EQ(game.eval(std::string("return messageBox(") + c.arguments + ");"), "4");
      EXPECT_EQ(shownButtons, c.buttons);
      EXPECT_EQ(shownIcon, c.icon);
   }
   // Removes the handler so that later tests do not get its fixed answer.
   Platform::setMessageBoxHandler(nullptr);
}
