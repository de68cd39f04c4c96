// shapeRenderModeTest.cpp -- the texture stages a detail draw picks for its environment and detail maps from what GL offers.
#include "shapes3d/tsRenderState.h"

#include <gtest/gtest.h>

namespace
{
   // One row of the table: the inputs, then the modes and units expected. In the rows below,
   // environment mode 0 means none, 1 takes it from the texture's alpha, 2 from a reflectance map,
   // and 3 leaves it to a separate pass. Material mode 4 has no detail map, 5 and 6 give it a
   // texture unit, and 7 leaves it to a separate pass.
   struct ModeCase
   {
      const char* name;
      bool multitexture, combine;
      S32 units;
      bool environment, fromTextureAlpha, separatePass;
      bool detailAllowed, detailWanted;
      F32 detailAlpha;
      // expected
      S32 environmentMode, materialMode;
      // -1 marks a unit that is not used.
      S32 baseUnit, environmentUnit, reflectanceUnit, detailUnit, colourUnit;
   };
}

TEST(ShapeRenderModes, ChosenFromTheGLState)
{
   // The unit counts sit at the limits. Faded detail needs units 0 to 2 for detail, base and
   // colour, so three are enough and two fall back to the pass. An environment takes unit 2 and
   // moves colour to 3, which makes four.
   const ModeCase cases[] = {
      // No multitexture: separate detail pass, never an environment.
      {"single unit", false, false, 1, true, true, true, true, true, 1.0f, 0, 7, 0, -1, -1, -1, -1},
      {"single unit, unwanted", false, false, 1, false, true, false, true, false, 1.0f, 0, 4, 0, -1, -1, -1, -1},
      // Multitexture without combining: the passes.
      {"no combine", true, false, 8, true, true, true, true, true, 0.5f, 3, 7, 0, -1, -1, -1, -1},
      {"no combine, no pass", true, false, 8, true, true, false, false, true, 1.0f, 0, 4, 0, -1, -1, -1, -1},
      // Combining: environment on unit 1, detail on the next free unit.
      {"texture alpha", true, true, 8, true, true, false, true, true, 1.0f, 1, 5, 0, 1, -1, 2, -1},
      {"reflectance map", true, true, 4, true, false, false, true, true, 1.0f, 2, 7, 0, 2, 1, -1, -1},
      {"reflectance map, 8", true, true, 8, true, false, false, true, true, 1.0f, 2, 5, 0, 2, 1, 4, -1},
      {"three units", true, true, 3, true, false, true, true, true, 1.0f, 3, 5, 0, -1, -1, 1, -1},
      {"three units, no pass", true, true, 3, true, false, false, false, true, 1.0f, 0, 4, 0, -1, -1, -1, -1},
      // Faded detail: detail on unit 0, everything else one up.
      {"faded", true, true, 3, false, true, false, true, true, 0.5f, 0, 6, 1, -1, -1, 0, 2},
      {"faded with environment", true, true, 4, true, true, false, true, true, 0.5f, 1, 6, 1, 2, -1, 0, 3},
      {"faded, too few units", true, true, 2, false, true, false, true, true, 0.5f, 0, 7, 0, -1, -1, -1, -1},
      // Between 0.9 and 0.99 neither stage fits: the pass when wanted.
      {"between", true, true, 8, false, true, false, true, true, 0.95f, 0, 7, 0, -1, -1, -1, -1},
      {"between, unwanted", true, true, 8, false, true, false, true, false, 0.95f, 0, 4, 0, -1, -1, -1, -1},
      {"not allowed", true, true, 8, false, true, false, false, true, 1.0f, 0, 4, 0, -1, -1, -1, -1},
   };
   // The checks do not stop at the first mismatch, so one run reports every wrong field of every
   // row, with the row's name from the trace.
   for (const ModeCase& c : cases)
   {
      SCOPED_TRACE(c.name);
      TSRenderModeInputs in;
      in.multitexture = c.multitexture;
      in.combine = c.combine;
      in.textureUnits = c.units;
      in.environmentUsed = c.environment;
      in.environmentFromTextureAlpha = c.fromTextureAlpha;
      in.environmentSeparatePass = c.separatePass;
      in.detailMapsAllowed = c.detailAllowed;
      in.detailMapsWanted = c.detailWanted;
      in.detailAlpha = c.detailAlpha;
      // The same for every row and different from 1, so the last check can tell an alpha that was
      // passed through from one that was reset.
      in.environmentAlpha = 0.25f;
      const TSRenderModes m = tsChooseRenderModes(in);
      EXPECT_EQ(m.environmentMode, c.environmentMode);
      EXPECT_EQ(m.materialMode, c.materialMode);
      EXPECT_EQ(m.baseUnit, c.baseUnit);
      EXPECT_EQ(m.environmentUnit, c.environmentUnit);
      EXPECT_EQ(m.reflectanceUnit, c.reflectanceUnit);
      EXPECT_EQ(m.detailUnit, c.detailUnit);
      EXPECT_EQ(m.colourUnit, c.colourUnit);
      // Without an environment the alpha has to come back as 1, not as the 0.25 that went in.
      EXPECT_FLOAT_EQ(m.environmentAlpha, c.environmentMode == 0 ? 1.0f : 0.25f);
   }
}
