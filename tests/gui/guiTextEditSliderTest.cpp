// guiTextEditSliderTest.cpp -- the number entry field: arrow steps and their repeat, drag rates, the range, the release command and safe formats.
#include "guiRenderSupport.h"

#include "gui/controls/guiTextEditSliderCtrl.h"

namespace
{
   /// A 100 x 20 field "Number" at (50, 100), range 0..10, increment 1; its
   /// arrow column spans x 136..149.
   class GuiTextEditSliderTest : public GuiRenderTest
   {
   protected:
      // The command adds one to $cmd, which is reset here, so the variable counts how often it
      // ran. The extra fields come last and can replace a default such as the format.
      GuiTextEditSliderCtrl* show(const char* fields = "")
      {
         eval((std::string("$cmd = 0; new GuiControl(Screen) { Extent = \"640 480\";"
                           "   new GuiTextEditSliderCtrl(Number) { Position = \"50 100\"; Extent = \"100 20\";"
                           "      range = \"0 10\"; increment = 1; format = \"%3.1f\"; Command = \"$cmd++;\"; ") +
               fields + " }; };")
                 .c_str());
         canvas->setContent(control("Screen"));
         return dynamic_cast<GuiTextEditSliderCtrl*>(control("Number"));
      }
      // Points are in canvas coordinates. The field covers y 100 to 119, so with x 140 in the
      // arrow column, y 104 hits the up arrow and y 116 the down arrow.
      static GuiEvent at(S32 x, S32 y)
      {
         GuiEvent e;
         e.mousePoint = Point2I(x, y);
         e.mouseClickCount = 1;
         return e;
      }
   };
}

TEST_F(GuiTextEditSliderTest, ArrowClicksStepAndHoldingRepeatsFaster)
{
   GuiTextEditSliderCtrl* n = show();
   n->setText("2");
   EXPECT_STREQ(n->getValue(), "2.0");
   n->onMouseDown(at(140, 104));   // upper half: up
   EXPECT_STREQ(n->getValue(), "3.0");
   frame();
   EXPECT_STREQ(n->getValue(), "3.0") << "no repeat before 0.75 s";

   Sim::advanceTime(800);   // 0.15 steps per frame: the 7th frame steps
   // Six frames add up to 6 x 0.15 = 0.9, still short of a whole step; the seventh reaches 1.05.
   for (S32 i = 0; i < 6; i++)
      frame();
   EXPECT_STREQ(n->getValue(), "3.0");
   frame();
   EXPECT_STREQ(n->getValue(), "4.0");
   Sim::advanceTime(800);   // 0.3 per frame
   // Held for 1.6 s by now, the arrow moves 0.3 a frame: three frames give 0.9, the fourth 1.2, so
   // exactly one more step is due.
   for (S32 i = 0; i < 4; i++)
      frame();
   EXPECT_STREQ(n->getValue(), "5.0");
   n->onMouseUp(at(140, 104));
   EXPECT_EQ(Con::getIntVariable("$cmd"), 0) << "released inside: no command";

   // Typed values outside the range are clamped at the next arrow click.
   n->setValue("25");
   n->onMouseDown(at(140, 116));   // lower half: down
   EXPECT_STREQ(n->getValue(), "10.0") << "25 - 1 clamped";
   n->onMouseUp(at(300, 300));
   EXPECT_EQ(Con::getIntVariable("$cmd"), 1) << "released outside: the command";
   // Ten steps of 1 already bring 10.0 down to 0; the other five show that the value stays at the
   // lower end of the range.
   for (S32 i = 0; i < 15; i++)
      n->onMouseDown(at(140, 116));
   EXPECT_STREQ(n->getValue(), "0.0");
}

TEST_F(GuiTextEditSliderTest, DraggingAboveOrBelowSetsARateByDistance)
{
   GuiTextEditSliderCtrl* n = show();
   // x 60 is left of the arrow column, so this press starts a drag in the text and takes no step.
   n->onMouseDown(at(60, 110));
   // Upward distance gives a positive rate, downward a negative one. At y -20 the mouse is 120
   // above the field's top, and 120 / 100 = 1.2 is held at 1.
   const std::pair<S32, F32> drags[] = {
      {50, 0.5f},     // 50 above a control 100 below the top
      {-20, 1.0f},    // clamped
      {170, -0.5f},   // 50 below its bottom
   };
   for (const auto& [y, rate] : drags)
   {
      n->onMouseDragged(at(60, y));
      EXPECT_FLOAT_EQ(n->getRate(), rate) << y;
   }
   n->onMouseDragged(at(60, 110));
   EXPECT_EQ(n->getMode(), GuiTextEditSliderCtrl::ModeNone) << "back inside: an ordinary text drag";
   // The mode follows the mouse while the button stays down: leaving the field again resumes the
   // rate drag without a new press.
   n->onMouseDragged(at(60, 50));
   EXPECT_EQ(n->getMode(), GuiTextEditSliderCtrl::ModeDrag);
   // Two frames at rate 0.5 add up to one increment of 1, from 0 to 1.0.
   frame();
   frame();
   EXPECT_STREQ(n->getValue(), "1.0") << "half a step per frame";
   n->onMouseUp(at(60, 50));
   EXPECT_EQ(n->getMode(), GuiTextEditSliderCtrl::ModeNone);
}

TEST_F(GuiTextEditSliderTest, OnlyFormatsOfOneFloatConversionAreUsed)
{
   // Flags, width, precision and a literal %% may surround the single float conversion. Another
   // conversion type, a second conversion, none at all or an unfinished one is refused, because
   // printf would then not match the one number it is given.
   const std::pair<const char*, bool> formats[] = {
      {"%3.2f", true},  {"%g%%", true},  {"value %+08.3e", true}, {"%d", false},
      {"%s", false},    {"%f %f", false}, {"%n", false},          {"plain", false},
      {"%", false},     {"%5", false},
   };
   for (const auto& [format, ok] : formats)
      EXPECT_EQ(GuiTextEditSliderCtrl::isValueFormat(format), ok) << format;

   GuiTextEditSliderCtrl* n = show("format = \"%s%s%n\";");
   n->setText("1.5");
   // The refused format is replaced by one with two decimals, so the number still shows.
   EXPECT_STREQ(n->getValue(), "1.50");
   // A usable format set later takes effect at the next setText: 7.4 is rounded to 7 and %% prints
   // one percent sign.
   eval("Number.format = \"%.0f%%\";");
   n->setText("7.4");
   EXPECT_STREQ(n->getValue(), "7%");
}
