// guiEntryControlsRenderTest.cpp -- one screen of the entry controls (text field with a selection, slider, number field, text list, pop-up menus) against a golden image.
#include "guiRenderSupport.h"

#include "gui/controls/guiPopUpMenuCtrlEx.h"
#include "gui/controls/guiTextEditCtrl.h"

namespace
{
   // An empty fixture that adds nothing to GuiRenderTest; it only gives this suite a name of its
   // own in the test report.
   class GuiEntryControlsRenderTest : public GuiRenderTest
   {
   };
}

// Everything is put into its final state first and drawn once, so a single picture covers normal,
// selected, inactive and open controls together. A change in how one of them draws fails the whole
// comparison.
TEST_F(GuiEntryControlsRenderTest, ScreenOfEntryControlsMatchesItsGoldenImage)
{
   // The normal, HL, NA and SEL colours all differ, so a control drawn in the wrong state changes
   // the picture. A tab in a row's text separates the two columns, which start at 0 and 60.
   eval("new GuiControlProfile(Look) { fontType = \"DejaVu Sans\"; fontSize = 14; opaque = true; border = 1;"
        "   fillColor = \"230 230 220\"; fillColorHL = \"250 250 240\"; fillColorNA = \"200 200 200\";"
        "   borderColor = \"40 40 40\"; borderColorHL = \"0 0 160\"; borderColorNA = \"90 90 90\";"
        "   fontColor = \"0 0 0\"; fontColorHL = \"0 0 160\"; fontColorNA = \"70 70 70\"; fontColorSEL = \"120 160 255\";"
        "   bevelColorHL = \"255 255 255\"; bevelColorLL = \"80 80 80\"; cursorColor = \"255 0 0\";"
        "   canKeyFocus = true; textOffset = \"4 2\"; };"
        "new GuiControl(Screen) { Profile = Look; Extent = \"640 480\";"
        "   new GuiTextEditCtrl(Edit) { Profile = Look; Position = \"10 10\"; Extent = \"160 22\"; text = \"selected words\"; };"
        "   new GuiSliderCtrl() { Profile = Look; Position = \"10 40\"; Extent = \"160 40\"; ticks = 4; value = 0.7; };"
        "   new GuiSliderCtrl() { Profile = Look; Position = \"180 10\"; Extent = \"20 120\"; ticks = 2; value = 0.25; };"
        "   new GuiTextEditSliderCtrl() { Profile = Look; Position = \"10 90\"; Extent = \"100 22\";"
        "      range = \"0 100\"; text = \"42\"; format = \"%3.1f\"; };"
        "   new GuiTextListCtrl(List) { Profile = Look; Position = \"210 10\"; Extent = \"150 60\";"
        "      columns = \"0 60\"; fitParentWidth = false; };"
        "   new GuiPopUpMenuCtrl(Menu) { Profile = Look; Position = \"10 130\"; Extent = \"140 22\"; };"
        "   new GuiPopUpMenuCtrlEx(MenuEx) { Profile = Look; Position = \"210 130\"; Extent = \"140 22\"; };"
        "};"
        "List.addRow(1, \"one\t1\"); List.addRow(2, \"two\t2\"); List.addRow(3, \"three\t3\"); List.setRowActive(3, false);"
        "Menu.add(\"green|0|200|0\", 1); Menu.setSelected(1);"
        "MenuEx.addCategory(\"Kinds\"); MenuEx.add(\"first\", 1); MenuEx.add(\"second\", 2);");
   canvas->setContent(control("Screen"));
   eval("List.setSelectedRow(1);");
   // The list has to be opened before the text field becomes first responder below. In the other
   // order the open list would take the focus away from the field again.
   dynamic_cast<GuiPopUpMenuCtrlEx*>(control("MenuEx"))->onAction();   // (the open list takes the focus)
   auto* edit = dynamic_cast<GuiTextEditCtrl*>(control("Edit"));
   edit->setFirstResponder();
   // The event goes straight to the control, not through the canvas. Each pass moves the cursor
   // one character left with Shift held, so the selection grows step by step.
   GuiEvent e;
   e.keyCode = KEY_LEFT;
   e.modifier = SI_LSHIFT;
   for (S32 i = 0; i < 5; i++)
      edit->onKeyDown(e);

   const glScene::Picture picture = frame();
   // The closed controls end at x = 360 and y = 152; the rest of the 240 rows leaves room for the
   // list opened below MenuEx.
   glScene::expectGoldenPicture(picture, RectI(0, 0, 380, 240), glScene::goldenFile("entryControls.png"), glScene::TextGoldenTolerance);
}
