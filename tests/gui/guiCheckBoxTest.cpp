// guiCheckBoxTest.cpp -- check boxes and radio boxes: the three-state cycle, setStateOn's values, bound variables and radio groups.
#include "guiTestSupport.h"

#include "gui/controls/guiCheckBoxCtrl.h"

namespace
{
   // Clicks check boxes and radio buttons through the canvas, or sets them from script, and
   // compares the value strings they report. Each test passes its controls as script to show(),
   // which resets the script counters, builds the tree and makes it the canvas content, so that
   // later mouse events can reach it. box() and value() look a control up by name and expect a
   // check box type, which the radio buttons satisfy as well.
   class GuiCheckBoxTest : public GuiTest
   {
   protected:
      void show(const char* boxes)
      {
         eval("$clicks = 0; $cmd = 0;");
         // The handler belongs to the name Box, so $clicks does not count clicks on R1 or R2.
         eval((std::string("new GuiControl(Screen) { Extent = \"640 480\"; ") + boxes + " };"
                                                                                        "function Box::onClick(%this) { $clicks++; }")
                 .c_str());
         canvas->setContent(control("Screen"));
      }
      GuiCheckBoxCtrl* box(const char* name = "Box") { return dynamic_cast<GuiCheckBoxCtrl*>(control(name)); }
      const char* value(const char* name = "Box") { return box(name)->getValue(); }
   };
}

TEST_F(GuiCheckBoxTest, ThreeStateBoxCyclesInactiveOnOff)
{
   show("new GuiCheckBoxCtrl(Box) { useInactiveState = true; Variable = \"$sound\"; Command = \"$cmd++;\"; "
        "Position = \"10 10\"; };");
   mouseMove(20, 20);
   std::vector<std::string> seen;
   for (int i = 0; i < 4; i++)
   {
      click();
      seen.push_back(value());
   }
   // The box starts off, so the first click makes it inactive and the fourth click starts the
   // cycle again.
   EXPECT_EQ(seen, (std::vector<std::string>{"-1", "1", "0", "-1"}));
   EXPECT_EQ(Con::getIntVariable("$clicks"), 4);
   EXPECT_EQ(Con::getIntVariable("$cmd"), 4);
   // The box is at -1 here while $sound reads 0: the inactive value is not what the variable
   // shows.
   EXPECT_STREQ(Con::getVariable("$sound"), "0");

   // The setter: negative inactive, 0 off, positive on.
   eval("Box.setStateOn(1);");
   EXPECT_STREQ(value(), "1");
   eval("Box.setStateOn(-3);");
   EXPECT_STREQ(value(), "-1");
   EXPECT_TRUE(box()->getStateOn()) << "an inactive box keeps its state";
   eval("Box.setStateOn(0);");
   EXPECT_STREQ(value(), "0");
}

TEST_F(GuiCheckBoxTest, PlainBoxValuesAndRadioGroups)
{
   show("new GuiCheckBoxCtrl(Box) { Variable = \"$opt\"; };"
        "new GuiRadioCtrl(R1) { groupNum = 4; Position = \"0 40\"; };"
        "new GuiRadioCtrl(R2) { groupNum = 4; Position = \"0 80\"; };");
   struct Case
   {
      const char* argument;
      const char* value;
   };
   // Without useInactiveState there is no third value: -1 counts as on, like 5. Words match in any
   // case, and other text is off. The last row leaves the box off, which the first click below
   // relies on.
   const Case cases[] = {{"TRUE", "1"}, {"false", "0"}, {"True", "1"}, {"0", "0"}, {"5", "1"}, {"-1", "1"}, {"x", "0"}};
   for (const Case& c : cases)
   {
      eval((std::string("Box.setStateOn(\"") + c.argument + "\");").c_str());
      EXPECT_STREQ(value(), c.value) << c.argument;
   }
   // A click toggles the bound variable.
   mouseMove(20, 10);
   click();
   EXPECT_STREQ(Con::getVariable("$opt"), "1");
   click();
   EXPECT_STREQ(Con::getVariable("$opt"), "0");

   mouseMove(20, 50);
   click();
   mouseMove(20, 90);
   click();
   // Picking R2 clears R1 because both have groupNum 4.
   EXPECT_STREQ(value("R1"), "0");
   EXPECT_STREQ(value("R2"), "1");
}
