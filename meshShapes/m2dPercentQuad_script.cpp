// m2dPercentQuad_script.cpp -- script methods of the percent quad mesh shape.
#include "meshShapes/m2dPercentQuad.h"
#include "meshShapes/m2dStyleMethods.h"

// Gives scripts access to the percent quad. The render and style methods come from shared macros,
// with the colour ones registered under both a Colour and a Color spelling. The methods written
// out below convert the script text and pass it to the object, whose setters do the range checks.
// A rejected value raises no message here, so a script can only notice it by reading the value
// back.
M2D_SET_RENDER(m2dPercentQuad, setRender)
M2D_GET_RENDER(m2dPercentQuad, getRender)
M2D_SET_FILL_MODE(m2dPercentQuad, setFillColourMode)
M2D_SET_FILL_MODE(m2dPercentQuad, setFillColorMode)
M2D_GET_FILL_MODE(m2dPercentQuad, getFillColourMode)
M2D_GET_FILL_MODE(m2dPercentQuad, getFillColorMode)
M2D_SET_FILL_GRADIENT(m2dPercentQuad, setBlendColourFillGradient)
M2D_GET_FILL_GRADIENT(m2dPercentQuad, getBlendColourFillGradient)
M2D_SET_FILL_GRADIENT(m2dPercentQuad, setColorFillGradient)
M2D_GET_FILL_GRADIENT(m2dPercentQuad, getColorFillGradient)
M2D_SET_LINE_MODE(m2dPercentQuad, setLineColourMode)
M2D_GET_LINE_MODE(m2dPercentQuad, getLineColourMode)
M2D_SET_LINE_MODE(m2dPercentQuad, setLineColorMode)
M2D_GET_LINE_MODE(m2dPercentQuad, getLineColorMode)
M2D_SET_LINE_WIDTH(m2dPercentQuad, setLineWidth)
M2D_GET_LINE_WIDTH(m2dPercentQuad, getLineWidth)
M2D_SET_LINE_COLOUR(m2dPercentQuad, setBlendColourLine)
M2D_GET_LINE_COLOUR(m2dPercentQuad, getBlendColourLine)
M2D_SET_LINE_COLOUR(m2dPercentQuad, setColorLine)
M2D_GET_LINE_COLOUR(m2dPercentQuad, getColorLine)
M2D_SET_LINE_GRADIENT(m2dPercentQuad, setBlendColourLineGradient)
M2D_GET_LINE_GRADIENT(m2dPercentQuad, getBlendColourLineGradient)
M2D_SET_LINE_GRADIENT(m2dPercentQuad, setColorLineGradient)
M2D_GET_LINE_GRADIENT(m2dPercentQuad, getColorLineGradient)

ConsoleMethod(m2dPercentQuad, setLineBounding, void, 3, 3, "(flag) - non-zero: the border runs round the whole area")
{
   // The number is stored as given, not reduced to 0 or 1, so setting 5 makes getLineBounding
   // return 5.
   object->setLineBounding(Platform::atoi(argv[2]));
}

ConsoleMethod(m2dPercentQuad, getLineBounding, S32, 2, 2, "()")
{
   return object->getLineBounding();
}

ConsoleMethod(m2dPercentQuad, setStartSide, void, 3, 3, "(side) - 0 top, 1 right, 2 bottom, 3 left; else ignored")
{
   // A side such as 4 leaves the previous side in force instead of falling back to the default 3.
   object->setStartSide(Platform::atoi(argv[2]));
}

ConsoleMethod(m2dPercentQuad, getStartSide, S32, 2, 2, "()")
{
   return object->getStartSide();
}

ConsoleMethod(m2dPercentQuad, setPercent, void, 3, 3, "(fraction) - 0..1; else ignored")
{
   // The value is a fraction: 0.5 fills half, while 50 is out of range and leaves the bar
   // unchanged.
   object->setPercent(Platform::atof(argv[2]));
}

ConsoleMethod(m2dPercentQuad, getPercent, F32, 2, 2, "()")
{
   return object->getPercent();
}
