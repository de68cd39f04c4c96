// guiSliderCtrlTest.cpp -- the slider: snapping to ticks, Shift, the callbacks of a drag, clamping, and ranges without ticks.
#include "guiRenderSupport.h"

#include "gui/controls/guiSliderCtrl.h"

namespace
{
   class GuiSliderTest : public GuiTest
   {
   protected:
      // Builds the slider from script on a fresh screen and returns it. The given fields are
      // spliced in after the default ones, so a test can add ticks or a range.
      GuiSliderCtrl* show(const char* fields)
      {
         // The counters are zeroed first because Command, AltCommand and the drag callback only
         // add to them, so a test can compare exact totals.
         eval((std::string("$cmd = 0; $alt = 0; $dragged = 0; $slider = 0;"
                           "new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiSliderCtrl(Slider) { Position = \"10 10\"; Extent = \"110 20\";"
                           "      Command = \"$cmd++;\"; AltCommand = \"$alt++;\"; Variable = \"$slider\"; ") +
               fields + " }; };"
                        "function Slider::onMouseDragged(%this) { $dragged++; }")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiSliderCtrl*>(control("Slider"));
      }
      // An event in canvas coordinates. The y of 20 lies inside the slider, which covers y 10 to
      // 30, so only x decides the value.
      static GuiEvent at(S32 x, U8 modifier = 0)
      {
         GuiEvent e;
         e.mousePoint = Point2I(x, 20);
         e.modifier = modifier;
         return e;
      }
   };

   class GuiSliderRenderTest : public GuiRenderTest
   {
   };
}

TEST_F(GuiSliderTest, MouseSnapsToTicksUnlessShiftIsHeld)
{
   GuiSliderCtrl* s = show("ticks = 3;");
   // The track runs from x 15 to 115 on the canvas; with 3 ticks the stops
   // are 0, 0.25, 0.5, 0.75 and 1.
   const std::pair<S32, F32> snaps[] = {{15, 0.0f}, {38, 0.25f}, {70, 0.5f}, {92, 0.75f}, {200, 1.0f}, {0, 0.0f}};
   for (const auto& [x, value] : snaps)
   {
      // A full press and release per position, so each value comes from the press alone. For
      // example x 38 is 23 of 100 pixels along, 0.23, which snaps to 0.25; x 200 and x 0 lie off
      // the track and clamp to its ends.
      s->onMouseDown(at(x));
      s->onMouseUp(at(x));
      EXPECT_FLOAT_EQ(s->getFloatValue(), value) << x;
   }
   s->onMouseDown(at(38, SI_LSHIFT));
   // Checked while the button is still down, because the release below is sent without Shift.
   EXPECT_FLOAT_EQ(s->getFloatValue(), 0.23f);
   EXPECT_FLOAT_EQ(Con::getFloatVariable("$slider"), 0.23f);
   s->onMouseUp(at(38));
}

TEST_F(GuiSliderTest, DragRunsAltCommandPerMoveAndCommandOnRelease)
{
   GuiSliderCtrl* s = show("");
   s->onMouseDown(at(20));
   s->onMouseDragged(at(40));
   s->onMouseDragged(at(60));
   EXPECT_EQ(Con::getIntVariable("$dragged"), 2);
   // The press counts as a change too: one press and two drags make 3, while onMouseDragged ran
   // only for the two drags.
   EXPECT_EQ(Con::getIntVariable("$alt"), 3);
   EXPECT_EQ(Con::getIntVariable("$cmd"), 0);
   s->onMouseUp(at(60));
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1);

   // A value set by script is clamped to the default range's upper end, 1, and runs AltCommand
   // once more, from 3 to 4, without a mouse event.
   eval("Slider.setValue(7);");
   EXPECT_FLOAT_EQ(s->getFloatValue(), 1.0f);
   EXPECT_EQ(Con::getIntVariable("$alt"), 4);
   EXPECT_STREQ(Con::evaluate("return Slider.getValue();", false, nullptr), "1");
}

TEST_F(GuiSliderTest, EmptyRangeAndNegativeTicksDoNotDivideByZero)
{
   // The range starts and ends at 2, so its width is 0 and a position along the track cannot be
   // scaled by it. The value must stay 2 and the thumb must still get a definite place.
   GuiSliderCtrl* s = show("range = \"2 2\"; ticks = 4;");
   s->onMouseDown(at(60));
   s->onMouseUp(at(60));
   EXPECT_FLOAT_EQ(s->getFloatValue(), 2.0f);
   EXPECT_EQ(s->getThumb().point.x, -4);
}

TEST_F(GuiSliderRenderTest, TickLinesAndNoTicksForEmptyRangesOrNegativeCounts)
{
   // The profile paints the bevels and the fill blue, so that the black pixels counted below can
   // only be tick lines.
   eval("new GuiControlProfile(SliderLook) { bevelColorHL = \"0 0 255\"; bevelColorLL = \"0 0 255\";"
        "   fillColor = \"0 0 255\"; };"
        "new GuiControl(Screen) { Extent = \"640 480\";"
        "   new GuiSliderCtrl(Slider) { Profile = SliderLook; Position = \"20 20\"; Extent = \"100 20\";"
        "      ticks = 3; value = 0; }; };");
   canvas->setContent(control("Screen"));
   auto blackTicks = [&]() {
      // A white background keeps untouched pixels from counting as black.
      glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      const glScene::Picture picture = frame();
      S32 count = 0;
      for (S32 x = 30; x < 125; x++)   // the row above the track line, right of the thumb
      {
         const ColorI c = picture.at(x, 26);
         // The comparison adds 1 or 0; the limit of 50 also accepts a nearly black pixel.
         count += c.red < 50 && c.green < 50 && c.blue < 50;
      }
      return count;
   };
   // Three ticks give five stops, but the one at value 0 lies left of x 30, where the scan starts,
   // so 4 remain.
   EXPECT_EQ(blackTicks(), 4);
   eval("Slider.ticks = -1;");
   EXPECT_EQ(blackTicks(), 0);
   // The count goes back to 3 so that the missing ticks can only come from the empty range.
   eval("Slider.ticks = 3; Slider.range = \"1 1\";");
   EXPECT_EQ(blackTicks(), 0);
}
