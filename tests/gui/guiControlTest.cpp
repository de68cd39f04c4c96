// guiControlTest.cpp -- the control tree: sizing rules, extents, profiles, wake and sleep, hit testing, the mended faults.
#include "guiTestSupport.h"

#include "gui/controls/guiTextCtrl.h"

// Checks the base control's behaviour from script and from C++: sizing, profiles, waking, removal,
// focus and text. The macro supplies the console registration of GuiRecorderCtrl, which lets
// scripts create it by name, so it must stay in just one source file of the program. Most tests
// follow one path: eval() builds a named tree, setContent() wakes it, and control() finds objects
// again by name. Looking names up afresh matters where a test deletes objects, since an older
// pointer would dangle while a lookup gives null.
IMPLEMENT_CONOBJECT(GuiRecorderCtrl);

namespace
{
   // One call of parentResized() with the child's rectangle before and after. The rows are
   // brace-initialized, so the order of the fields is the order of the numbers in the table.
   struct SizingCase
   {
      const char* horiz;
      const char* vert;
      Point2I position, extent;         // child before
      Point2I oldParent, newParent;     // parent extents
      Point2I wantPosition, wantExtent;
   };
}

TEST_F(GuiTest, SizingRulesFollowTheParent)
{
   // In the width/height row the child grows by the parent's change: 30 + 50 = 80 and 40 + 20 =
   // 60. With left/top the position takes that change instead: 10 + 50 = 60 and 20 + 20 = 40.
   // Relative scales both: x is 10 * 200 / 100 = 20 and the height 40 * 50 / 100 = 20. In the last
   // row 30 - 50 is negative, so the minimum takes over.
   const SizingCase cases[] = {
      {"right", "bottom", {10, 20}, {30, 40}, {100, 100}, {150, 120}, {10, 20}, {30, 40}},
      {"width", "height", {10, 20}, {30, 40}, {100, 100}, {150, 120}, {10, 20}, {80, 60}},
      {"left", "top", {10, 20}, {30, 40}, {100, 100}, {150, 120}, {60, 40}, {30, 40}},
      // centring shifts arithmetically: (100 - 101) >> 1 is -1, not 0
      {"center", "center", {0, 0}, {101, 41}, {200, 200}, {100, 100}, {-1, 29}, {101, 41}},
      {"relative", "relative", {10, 20}, {30, 40}, {100, 100}, {200, 50}, {20, 10}, {60, 20}},
      // an old parent size of 0 leaves relative sizing alone
      {"relative", "relative", {10, 20}, {30, 40}, {0, 0}, {200, 50}, {10, 20}, {30, 40}},
      // shrinking below minExtent (8 x 2) stops at it
      {"width", "height", {0, 0}, {30, 40}, {100, 100}, {50, 50}, {0, 0}, {8, 2}},
   };
   for (const SizingCase& c : cases)
   {
      char script[512];
      std::snprintf(script, sizeof(script),
                    "new GuiControl(SizeChild) { HorizSizing = \"%s\"; VertSizing = \"%s\"; Position = \"%d %d\"; "
                    "Extent = \"%d %d\"; };",
                    c.horiz, c.vert, c.position.x, c.position.y, c.extent.x, c.extent.y);
      eval(script);
      GuiControl* child = control("SizeChild");
      ASSERT_NE(child, nullptr);
      // Called directly with invented parent sizes, so the rule is tested alone, without a real
      // parent being resized.
      child->parentResized(c.oldParent, c.newParent);
      EXPECT_EQ(child->getPosition(), c.wantPosition) << c.horiz << " " << c.position.x;
      EXPECT_EQ(child->getExtent(), c.wantExtent) << c.horiz << " " << c.extent.x;
      // The next row creates another SizeChild, and control() must not find this one.
      child->deleteObject();
   }
}

TEST_F(GuiTest, ExtentsAndResizeNotices)
{
   eval("new GuiControl(Small) { Extent = \"4 1\"; };");
   GuiControl* small = control("Small");
   // The minimum of 8 x 2 already applies to the extent given at creation.
   EXPECT_EQ(small->getExtent(), Point2I(8, 2));
   small->resize(Point2I(0, 0), Point2I(5, 5));
   // The minimum works on each axis by itself: 5 is raised to 8 across but is kept down.
   EXPECT_EQ(small->getExtent(), Point2I(8, 5));

   // A parent resize runs the children's rules; a same-size resize only moves.
   eval("new GuiControl(Outer) { Extent = \"100 100\"; new GuiControl(Inner) { HorizSizing = \"width\"; Extent = \"50 10\"; }; };");
   GuiControl* outer = control("Outer");
   outer->resize(Point2I(5, 5), Point2I(150, 100));
   // The parent grew by 50, so the inner width goes from 50 to 100.
   EXPECT_EQ(control("Inner")->getExtent(), Point2I(100, 10));
   outer->resize(Point2I(7, 7), Point2I(150, 100));
   EXPECT_EQ(outer->getPosition(), Point2I(7, 7));
   EXPECT_EQ(control("Inner")->getExtent(), Point2I(100, 10));

   // Script positions move without re-laying out children; setExtent re-lays them out.
   eval("Outer.setPosition(1, 2); Outer.setExtent(200, 100);");
   EXPECT_EQ(outer->getPosition(), Point2I(1, 2));
   // The parent went from 150 to 200, adding another 50 to the inner 100.
   EXPECT_EQ(control("Inner")->getExtent(), Point2I(150, 10));
   eval("$r = Outer.getCenter();");
   // Position plus half the extent: 1 + 100 and 2 + 50.
   EXPECT_STREQ(Con::getVariable("$r"), "101 52");
}

TEST_F(GuiTest, ProfilesFoundByClassNameHeldWhileAwake)
{
   // Neither control names a profile. The text control finds GuiTextProfile through its class
   // name, while Plain ends up with GuiDefaultProfile.
   eval("new GuiControlProfile(GuiTextProfile) { fontSize = 12; };"
        "new GuiControl(Content) { new GuiTextCtrl(Label) { text = \"x\"; }; new GuiControl(Plain); };");
   GuiControlProfile* textProfile = nullptr;
   GuiControlProfile* defaultProfile = nullptr;
   ASSERT_TRUE(Sim::findGuiProfile("GuiTextProfile", textProfile));
   ASSERT_TRUE(Sim::findGuiProfile("GuiDefaultProfile", defaultProfile));
   EXPECT_EQ(textProfile->getGroup(), Sim::getGuiDataGroup());
   // a new profile copies the look of GuiDefaultProfile before its own fields
   EXPECT_TRUE(textProfile->mModal);
   EXPECT_EQ(textProfile->mFontType, defaultProfile->mFontType);

   canvas->setContent(control("Content"));
   EXPECT_TRUE(control("Label")->isAwake());
   EXPECT_EQ(control("Label")->getProfile(), textProfile);
   EXPECT_EQ(control("Plain")->getProfile(), defaultProfile);
   // The count follows awake controls: Label is the single user of this profile, and the font is
   // loaded while the count is above zero.
   EXPECT_EQ(textProfile->getRefCount(), 1);
   EXPECT_NE(textProfile->getFont(), nullptr);

   // Setting a profile field to the profile it holds keeps the count.
   eval("Label.Profile = \"GuiTextProfile\";");
   // A release and a new hold must balance here; otherwise the count would drift, and the font
   // would go too early or stay after the last control sleeps.
   EXPECT_EQ(textProfile->getRefCount(), 1);

   canvas->popDialog(control("Content"));
   EXPECT_FALSE(control("Label")->isAwake());
   EXPECT_EQ(control("Content")->getGroup(), Sim::getGuiGroup());
   // Popping the content puts Label to sleep, which gives up the last hold and the font with it.
   EXPECT_EQ(textProfile->getRefCount(), 0);
   EXPECT_EQ(textProfile->getFont(), nullptr);

   // An unknown name in a profile field falls back to GuiDefaultProfile.
   eval("Plain.Profile = \"NoSuchProfile\";");
   EXPECT_EQ(control("Plain")->getProfile(), defaultProfile);
}

TEST_F(GuiTest, ProfileColoursStartClearOrCopyGuiDefaultProfile)
{
   // These are script field names. The loops below use a name's index as the first number of its
   // colour, so every field gets a different value and a mixed-up copy would show.
   static const char* const colours[] = {
      "fillColor",   "fillColorHL", "fillColorNA",  "borderColor",   "borderColorHL",   "borderColorNA",
      "bevelColorHL", "bevelColorLL", "fontColor",  "fontColorHL",   "fontColorNA",     "fontColorSEL",
      "fontColorLink", "fontColorLinkHL", "fontColors[6]", "fontColors[9]", "cursorColor"};
   // Evaluates the field in script and copies the answer into a string of its own, so a later
   // evaluation cannot change it.
   auto get = [](const std::string& field) {
      return std::string(Con::evaluate(("return " + field + ";").c_str(), false, "test.cs"));
   };
   // The fixture made GuiDefaultProfile before any other: it had nothing to copy.
   for (const char* colour : colours)
      EXPECT_EQ(get(std::string("GuiDefaultProfile.") + colour), "0 0 0 0") << colour;

   // Once it exists, a new profile starts from its colours (but not mouseOverSelected),
   // and the profile's own fields win.
   for (size_t i = 0; i < std::size(colours); i++)
      eval(("GuiDefaultProfile." + std::string(colours[i]) + " = \"" + std::to_string(i) + " 1 2 3\";").c_str());
   eval("GuiDefaultProfile.mouseOverSelected = true;"
        "new GuiControlProfile(Copied) { fontColorSEL = \"9 9 9\"; };");
   // fillColorHL, at index 1, should read "1 1 2 3". fontColorSEL was given just three numbers by
   // the profile itself, so its alpha comes out as 255.
   for (size_t i = 0; i < std::size(colours); i++)
      EXPECT_EQ(get(std::string("Copied.") + colours[i]),
                std::string(colours[i]) == "fontColorSEL" ? "9 9 9 255" : std::to_string(i) + " 1 2 3")
         << colours[i];
   EXPECT_EQ(get("Copied.mouseOverSelected"), "0");
}

TEST_F(GuiTest, DeletedProfileLeavesControlsWithoutOne)
{
   eval("new GuiControlProfile(Doomed);"
        "new GuiControl(Content) { Profile = \"Doomed\"; new GuiTextCtrl(Label) { Profile = \"Doomed\"; text = \"hi\"; }; };");
   canvas->setContent(control("Content"));
   // Both controls are awake and hold the profile at this moment; the deletion has to clear their
   // pointers instead of leaving them dangling.
   eval("Doomed.delete();");
   EXPECT_EQ(control("Label")->getProfile(), nullptr);
   // Sleeping, waking and text changes go on without the profile.
   canvas->popDialog(control("Content"));
   canvas->setContent(control("Content"));
   eval("Label.setText(\"again\");");
   EXPECT_TRUE(control("Label")->isAwake());
}

TEST_F(GuiTest, HitTestingHonoursModalAndVisibility)
{
   // Glass covers the whole content and lies above Under, but its profile is not modal, so hits go
   // through it.
   eval("new GuiControl(Content) { Extent = \"200 200\";"
        "   new GuiControl(Under) { Position = \"10 10\"; Extent = \"100 100\"; };"
        "   new GuiControl(Glass) { Profile = \"PassProfile\"; Position = \"0 0\"; Extent = \"200 200\"; };"
        "   new GuiControl(Hidden) { Position = \"50 50\"; Extent = \"20 20\"; Visible = false; };"
        "};");
   GuiControl* content = control("Content");
   canvas->setContent(content);
   EXPECT_EQ(content->findHitControl(Point2I(20, 20)), control("Under"));
   // Just Glass lies here, so the search falls back to the control it started from.
   EXPECT_EQ(content->findHitControl(Point2I(150, 150)), content);
   // The point is inside Hidden, which is skipped for being invisible.
   EXPECT_EQ(content->findHitControl(Point2I(55, 55)), control("Under"));
   eval("$hit = Content.findHitControl(150, 150); $in = Under.pointInControl(110, 50);");
   EXPECT_EQ(Con::getIntVariable("$hit"), S32(content->getId()));
   // Under begins at x = 10 and is 100 wide, so 109 is its last column and 110 is outside.
   EXPECT_FALSE(Con::getBoolVariable("$in"));
}

TEST_F(GuiTest, FailedWakeIsDeletedOnlyAfterTheWalk)
{
   // The failing control sits between siblings that still wake; the deletion
   // waits until its parent and setContent are done with it.
   eval("new GuiControl(Content) {"
        "   new GuiRecorderCtrl(First);"
        "   new GuiRecorderCtrl(NoWakeMiddle) { new GuiRecorderCtrl(Grandchild); };"
        "   new GuiRecorderCtrl(Last);"
        "};");
   canvas->setContent(control("Content"));
   EXPECT_TRUE(capture.saw("GuiControl::awaken: failed onWake for obj: NoWakeMiddle"));
   // By the time setContent() returns the postponed deletion has been carried out, and Grandchild
   // has gone with its parent.
   EXPECT_EQ(control("NoWakeMiddle"), nullptr);
   EXPECT_EQ(control("Grandchild"), nullptr);
   EXPECT_TRUE(control("First")->isAwake());
   EXPECT_TRUE(control("Last")->isAwake());
   EXPECT_EQ(control("Content")->size(), 2u);

   // Added straight to an awake parent.
   eval("Content.addGuiControl(new GuiRecorderCtrl(NoWakeLate));");
   EXPECT_EQ(control("NoWakeLate"), nullptr);
   EXPECT_EQ(control("Content")->size(), 2u);
}

// Removing an awake control puts it to sleep, and its onSleep script may then delete the control
// or its parent in the middle of the removal. The table crosses both kinds of handler with three
// ways out of Content: a plain remove, a move to another control and a move to GuiGroup.
TEST_F(GuiTest, OnSleepMayDeleteTheControlOrItsParentDuringRemoval)
{
   eval("function KillSelf::onSleep(%this) { %this.delete(); }"
        "function KillParent::onSleep(%this) { %this.getParent().delete(); }");
   struct Case
   {
      const char* victimClass;
      const char* removal;       // takes Victim out of Content
      const char* victimGroup;   // where Victim ends: null when deleted, "" in no group
   };
   // A victim that deletes itself is gone whichever way it was leaving. One that deletes its
   // parent survives, since it is already on its way out, and still arrives where it was being
   // sent; after a plain remove that is no group at all.
   const Case cases[] = {
      {"KillSelf", "Content.remove(Victim);", nullptr},
      {"KillSelf", "Other.add(Victim);", nullptr},
      {"KillSelf", "GuiGroup.add(Victim);", nullptr},
      {"KillParent", "Content.remove(Victim);", ""},
      {"KillParent", "Other.add(Victim);", "Other"},
      {"KillParent", "GuiGroup.add(Victim);", "GuiGroup"},
   };
   for (const Case& c : cases)
   {
      char script[256];
      // The class field links Victim to the onSleep handler of that name.
      std::snprintf(script, sizeof(script),
                    "new GuiControl(Other); new GuiControl(Content) { new GuiControl(Victim) { class = \"%s\"; }; };",
                    c.victimClass);
      eval(script);
      canvas->setContent(control("Content"));
      // A control that is not awake would get no onSleep, and the case would prove nothing.
      ASSERT_TRUE(control("Victim")->isAwake());
      eval(c.removal);
      const bool killSelf = std::strcmp(c.victimClass, "KillSelf") == 0;
      // Content survives just when the victim deleted itself and not its parent.
      EXPECT_EQ(control("Content") != nullptr, killSelf) << c.victimClass << " " << c.removal;
      if (killSelf)
      {
         EXPECT_EQ(control("Content")->size(), 0u) << c.removal;
      }
      GuiControl* victim = control("Victim");
      // Null and "" mean different things in the table: null expects no victim, "" a living one
      // without a group.
      EXPECT_EQ(victim != nullptr, c.victimGroup != nullptr) << c.victimClass << " " << c.removal;
      if (victim && c.victimGroup)
      {
         SimGroup* group = victim->getGroup();
         EXPECT_STREQ(group ? group->getName() : "", c.victimGroup) << c.removal;
         EXPECT_FALSE(victim->isAwake()) << c.removal;
      }
      // Which objects are left depends on the case, hence the isObject checks. All the names must
      // be free again before the next turn.
      eval("if (isObject(Victim)) Victim.delete(); if (isObject(Content)) Content.delete(); Other.delete();");
   }
}

TEST_F(GuiTest, ExtentsNearTheIntegerLimitsSaturate)
{
   // The two ends of the 32-bit signed range.
   const S32 big = 0x7FFFFFFF, low = S32(0x80000000);
   eval("new GuiControl(Content) { Extent = \"100 100\"; };");
   GuiControl* content = control("Content");
   canvas->setContent(content);
   struct Case
   {
      const char* sizing;
      Point2I position, extent, oldParent, newParent;
   };
   // The rows pick numbers whose results do not fit 32 bits. For "left" the parent's change is
   // 2147483647 + 2147483648 = 4294967295, and for "width" the new extent would be twice the
   // largest integer.
   const Case cases[] = {
      {"relative", {big - 10, big - 10}, {big, big}, {1, 1}, {big, big}},
      {"relative", {low, low}, {big, big}, {-1, -1}, {big, big}},
      {"width", {0, 0}, {big, big}, {0, 0}, {big, big}},
      {"left", {big, big}, {10, 10}, {low, low}, {big, big}},
      {"center", {0, 0}, {low + 8, low + 8}, {0, 0}, {big, big}},
   };
   for (const Case& c : cases)
   {
      char script[256];
      // The vertical rules have names of their own for left and width; relative and center are
      // spelled alike on both axes.
      std::snprintf(script, sizeof(script), "new GuiControl(Huge) { HorizSizing = \"%s\"; VertSizing = \"%s\"; };",
                    c.sizing, c.sizing == std::string("left") ? "top" : c.sizing == std::string("width") ? "height" : c.sizing);
      eval(script);
      GuiControl* huge = control("Huge");
      // With a real parent, the coordinate conversions below also add the parent's offsets.
      content->addObject(huge);
      huge->resize(c.position, c.extent);
      huge->parentResized(c.oldParent, c.newParent);
      // Just the sign is checked, because a sum that wrapped around could turn up as a negative
      // extent.
      EXPECT_GE(huge->getExtent().x, 0) << c.sizing;
      // hit tests over the whole plane stay defined
      for (const Point2I& p : {Point2I(low, low), Point2I(big, big), Point2I(0, 0), Point2I(-1, big)})
      {
         huge->pointInControl(p);
         content->findHitControl(p);
         huge->globalToLocal(p);
         huge->localToGlobal(p);
      }
      huge->deleteObject();
   }
}

TEST_F(GuiTest, ScriptNumbersPastTheIntegerRangeSaturate)
{
   // The lowest value is written as a subtraction because 2147483648 by itself does not fit an int
   // literal.
   const S32 top = 2147483647, bottom = S32(-2147483647 - 1);
   eval("TestCanvas.setDoubleClickMoveBuffer(1e23, -1e23);");
   EXPECT_EQ(canvas->mDoubleClickWidth, top);
   EXPECT_EQ(canvas->mDoubleClickHeight, bottom);
   eval("TestCanvas.setDoubleClickMoveBuffer(\"nan\", 4.9);");
   // Text that reads as not-a-number becomes 0, and a fraction is cut off, so 4.9 gives 4.
   EXPECT_EQ(canvas->mDoubleClickWidth, 0);
   EXPECT_EQ(canvas->mDoubleClickHeight, 4);

   eval("new GuiControl(Centred) { Extent = \"100 40\"; };"
        "Centred.setCenter(\"-2147483648\", 2147483647);");
   // The position is the center less half the extent. Across, 50 less than the lowest integer
   // stays at the lowest; down, 2147483647 - 20 still fits.
   EXPECT_EQ(control("Centred")->getPosition(), Point2I(bottom, top - 20));
}

TEST_F(GuiTest, AProfileFontSizeStopsAtTheLargest)
{
   eval("new GuiControlProfile(HugeProfile) { fontType = \"DejaVu Sans\"; fontSize = 2147483647; };"
        "new GuiControl(Content) { Profile = \"HugeProfile\"; };");
   canvas->setContent(control("Content"));
   // The field accepts the huge number; it is cut to 240, with this warning, when waking the
   // control takes the first hold on the profile.
   EXPECT_TRUE(capture.saw("GuiControlProfile::incRefCount - font size 2147483647 is above the largest, 240; using 240."));
   GuiControlProfile* profile = control("Content")->getProfile();
   ASSERT_NE(profile->getFont(), nullptr);
   EXPECT_EQ(GFont::MaxFontSize, profile->getFont()->getFontSize());
}

TEST_F(GuiTest, AddingAnAncestorAsChildIsRefused)
{
   // Each call would close a loop: A under its grandchild, C under itself, and A under its own
   // child.
   eval("new GuiControl(A) { new GuiControl(B) { new GuiControl(C); }; };"
        "C.addGuiControl(A); C.addGuiControl(C); B.addGuiControl(A);");
   EXPECT_EQ(control("A")->getGroup(), Sim::getGuiGroup());
   EXPECT_EQ(control("B")->getParent(), control("A"));
   EXPECT_EQ(control("C")->size(), 0u);
   // Waking walks down through the children, so a loop left in the tree would keep this call from
   // ever returning.
   canvas->setContent(control("A"));
   EXPECT_TRUE(control("C")->isAwake());
}

TEST_F(GuiTest, DeletingAFocusedDialogClearsTheFocus)
{
   eval("new GuiControl(Content);"
        "new GuiControl(Dialog) { new GuiControl(Field) { Profile = \"FocusProfile\"; }; };");
   canvas->setContent(control("Content"));
   canvas->pushDialog(control("Dialog"), 1);
   // Pushing the dialog gives the focus to Field, whose profile accepts it.
   EXPECT_EQ(canvas->mFirstResponder.get(), control("Field"));
   eval("Dialog.delete();");
   // The canvas must forget the deleted control, or the key press below would be sent to a dead
   // object.
   EXPECT_EQ(canvas->mFirstResponder.get(), nullptr);
   EXPECT_FALSE(key(KEY_A, InputActionMake));
}

TEST_F(GuiTest, TextControlCutsAndWatchesItsVariable)
{
   std::string longText(1500, 'x');
   eval("new GuiControlProfile(FitProfile) { autoSizeWidth = true; autoSizeHeight = true; };");
   eval(("new GuiTextCtrl(Label) { text = \"" + longText + "\"; };").c_str());
   GuiTextCtrl* label = dynamic_cast<GuiTextCtrl*>(control("Label"));
   // Text is limited to 1024 characters, so the remaining 476 are dropped.
   EXPECT_EQ(std::strlen(label->getText()), 1024u);

   eval("$bound = \"abc\"; new GuiTextCtrl(Bound) { Variable = \"$bound\"; maxLength = 2; };"
        "new GuiControl(Content) {}; Content.addGuiControl(Bound);");
   canvas->setContent(control("Content"));
   GuiTextCtrl* bound = dynamic_cast<GuiTextCtrl*>(control("Bound"));
   // The control takes its text from the variable, cut to the maxLength of 2.
   EXPECT_STREQ(bound->getText(), "ab");
   eval("$bound = \"AB\";");
   canvas->preRenderAll();
   // The comparison with the variable ignores case, so "AB" does not count as a change from "ab".
   EXPECT_STREQ(bound->getText(), "ab");
   eval("$bound = \"xyz\";");
   canvas->preRenderAll();
   // A real change is picked up in the pre-render pass and taken at its full length.
   EXPECT_STREQ(bound->getText(), "xyz");

   // Auto-size to the text; minExtent still applies to an empty text.
   eval("new GuiTextCtrl(Fit) { Profile = \"FitProfile\"; text = \"Hello\"; }; Content.addGuiControl(Fit);");
   GuiTextCtrl* fit = dynamic_cast<GuiTextCtrl*>(control("Fit"));
   GFont* font = fit->getProfile()->getFont();
   ASSERT_NE(font, nullptr);
   // The width is that of the text alone; the 4 extra pixels go to the height.
   EXPECT_EQ(fit->getExtent(), Point2I(S32(font->measureText("Hello")), font->getHeight() + 4));
   eval("Fit.setText(\"\");");
   // An empty text measures 0, and the minimum width of 8 takes over.
   EXPECT_EQ(fit->getExtent().x, 8);
}
