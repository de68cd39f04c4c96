// m2dLineStrip_script.cpp -- script methods of the line strip mesh shape.
#include "console/consoleRegistration.h"
#include "meshShapes/m2dLineStrip.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

namespace
{
   // The strip's colour texts report short input under the quad's name.
   const char* const ColourOrigin = "m2dQuad::setBlendColourGradientString";
}

// Both spellings of the mode and start colour methods share one body.
#define M2D_STRIP_SET_MODE(name)                                                                                      \
   ConsoleMethod(m2dLineStrip, name, void, 3, 3, "(NONE|FILL|GRADIENT|RAISE|DROP) - kept, not drawn")                 \
   {                                                                                                                  \
      object->setColourMode(m2dColour::modeFromName(argv[2]));                                                        \
   }
// Reports the mode last stored, as a name, although drawing does not depend on it.
#define M2D_STRIP_GET_MODE(name)                                                                                      \
   ConsoleMethod(m2dLineStrip, name, const char*, 2, 2, "()") { return m2dColour::modeName(object->getColourMode()); }
// parse writes straight into the object's colour through the reference that startColour() returns,
// and its result is not used here, so a short text shows up only in the report made under
// ColourOrigin.
#define M2D_STRIP_SET_START(name)                                                                                     \
   ConsoleMethod(m2dLineStrip, name, void, 3, 3, "(\"r g b [a]\") - the strip's colour")                              \
   {                                                                                                                  \
      m2dColour::parse(argv[2], ColourOrigin, object->startColour());                                                 \
   }
#define M2D_STRIP_GET_START(name)                                                                                     \
   ConsoleMethod(m2dLineStrip, name, const char*, 2, 2, "() - the start colour, \"r g b a\"")                        \
   {                                                                                                                  \
      return m2dColour::toText(object->startColour());                                                                \
   }

// Each use expands to a complete registration with its body, so no semicolon follows. The two
// spellings of a setter write the same field, and a value set through one is read back through the
// other.
M2D_STRIP_SET_MODE(setColourMode)
M2D_STRIP_GET_MODE(getColourMode)
M2D_STRIP_SET_MODE(setColorMode)
M2D_STRIP_GET_MODE(getColorMode)
M2D_STRIP_SET_START(setColourStart)
M2D_STRIP_GET_START(getColourStart)
M2D_STRIP_SET_START(setColorStart)
M2D_STRIP_GET_START(getColorLine)   // under this spelling the getter reports the start colour
#undef M2D_STRIP_SET_MODE
#undef M2D_STRIP_GET_MODE
#undef M2D_STRIP_SET_START
#undef M2D_STRIP_GET_START

// The second argument is taken and ignored.
ConsoleMethod(m2dLineStrip, setColourEnd, void, 4, 4, "(\"r g b [a]\", unused) - kept, not drawn")
{
   // Minimum and maximum argument counts are both 4, so the script has to pass the second argument
   // even though argv[3] is not read.
   m2dColour::parse(argv[2], ColourOrigin, object->endColour());
}

// The argument is taken and ignored.
ConsoleMethod(m2dLineStrip, getColourEnd, const char*, 3, 3, "(unused) - \"r g b a\"")
{
   // The count of 3 makes the unused argument compulsory here, unlike in getColorEnd below.
   return m2dColour::toText(object->endColour());
}

ConsoleMethod(m2dLineStrip, setColorEnd, void, 3, 3, "(\"r g b [a]\") - kept, not drawn")
{
   // Writes the same end colour as setColourEnd but takes one argument, so the two spellings
   // cannot be swapped without changing the call.
   m2dColour::parse(argv[2], ColourOrigin, object->endColour());
}

ConsoleMethod(m2dLineStrip, getColorEnd, const char*, 2, 2, "() - \"r g b a\"")
{
   return m2dColour::toText(object->endColour());
}

ConsoleMethod(m2dLineStrip, setLineWidth, void, 3, 3, "(halfWidth) - the strip is twice as thick")
{
   // Stored without a range check and handed to the curve drawing at the next draw; 3 gives a
   // strip 6 units thick.
   object->setLineWidth(Platform::atof(argv[2]));
}

ConsoleMethod(m2dLineStrip, getLineWidth, F32, 2, 2, "() - half the thickness")
{
   return object->getLineWidth();
}

ConsoleMethod(m2dLineStrip, removePoint, void, 3, 3, "(index) - an index outside the list is ignored")
{
   // Later points move down by one: after removing index 1 of four points, the old point 2 answers
   // to index 1. A script that removes several should go from the highest index down.
   object->removePoint(Platform::atoi(argv[2]));
}

ConsoleMethod(m2dLineStrip, addPoint, void, 3, 3, "(\"x y\") - a world point; a missing word reads as 0")
{
   // x is converted to a number before the second qelGetWord call. Both lookups inside one
   // argument list would run in an order that C++ leaves open.
   const F32 x = Platform::atof(qelGetWord(argv[2], 0));
   object->addPoint(Point2F(x, Platform::atof(qelGetWord(argv[2], 1))));
}

ConsoleMethod(m2dLineStrip, clearPoints, void, 2, 2, "()")
{
   // Empties only the point list; the colours, mode and line width stay as they are.
   object->clearPoints();
}

ConsoleMethod(m2dLineStrip, legalPoint, void, 3, 3, "(index) - has no effect")
{
}
