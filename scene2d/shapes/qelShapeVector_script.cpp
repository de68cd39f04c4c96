// qelShapeVector_script.cpp -- script methods of shape vectors: polygons, scale, colours and fill.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"
#include "scene2d/shapes/qelShapeVector.h"

// Gives scripts control of a polygon object's outline, scale, colours and fill. The methods turn
// their text into numbers where needed and pass them to the object, which checks vertex counts,
// coordinates and scale itself. The setters return nothing, so a script learns of a refused value
// only from the warning or by reading the value back. The colour methods for line and fill come
// from one macro, so both sets behave alike.
ConsoleMethod(qelShapeVector, setPolyScale, void, 3, 3, "(\"x [y]\") - one number serves for both")
{
   const U32 words = qelGetWordCount(argv[2]);
   if (words == 0)
   {
      Con::warnf("qelShapeVector::setPolyScale() - Invalid number of parameters!");
      return;
   }
   const F32 x = Platform::atof(qelGetWord(argv[2], 0));
   // "0.5" gives (0.5, 0.5) and "0.5 0.25" gives (0.5, 0.25); the object then refuses a component
   // outside (0, 1].
   object->setPolyScale(Point2F(x, words == 2 ? Platform::atof(qelGetWord(argv[2], 1)) : x));
}

ConsoleMethod(qelShapeVector, setPolyPrimitive, void, 3, 3, "(vertexCount)")
{
   object->setPolyPrimitive(Platform::atoi(argv[2]));
}

ConsoleMethod(qelShapeVector, setPolyCustom, void, 4, 4, "(vertexCount, \"x y x y ...\") - unit coordinates")
{
   object->setPolyCustom(Platform::atoi(argv[2]), argv[3]);
}

ConsoleMethod(qelShapeVector, getPoly, const char*, 2, 2, "() - the unit vertices")
{
   return object->getPoly();
}

namespace
{
   // The text goes into the console's return buffer because a local array would be gone by the
   // time the script reads it.
   const char* colourResult(const ColorF& c)
   {
      char* buffer = Con::allocReturnBuffer(64);
      Platform::sprintf(buffer, 64, "%0.5f %0.5f %0.5f %0.5f", F64(c.red), F64(c.green), F64(c.blue), F64(c.alpha));
      return buffer;
   }
}

// Both spellings of the colour setter share one function, which changes nothing for fewer than
// three words. The alpha setter writes through the accessor's reference instead, so red, green and
// blue stay as they are.
#define QEL_SHAPE_COLOUR(Name, setter, accessor)                                                                      \
   ConsoleMethod(qelShapeVector, set##Name##Colour, void, 3, 3, "(\"r g b [a]\")") { object->setter(argv[2]); }       \
   ConsoleMethod(qelShapeVector, set##Name##Color, void, 3, 3, "(\"r g b [a]\")") { object->setter(argv[2]); }        \
   ConsoleMethod(qelShapeVector, get##Name##Color, const char*, 2, 2, "()") { return colourResult(object->accessor()); } \
   ConsoleMethod(qelShapeVector, set##Name##Alpha, void, 3, 3, "(alpha)")                                              \
   {                                                                                                                   \
      object->accessor().alpha = Platform::atof(argv[2]);                                                              \
   }

QEL_SHAPE_COLOUR(Line, setLineColourString, lineColour)
QEL_SHAPE_COLOUR(Fill, setFillColourString, fillColour)
#undef QEL_SHAPE_COLOUR

ConsoleMethod(qelShapeVector, setFillMode, void, 3, 3, "(fill)")
{
   object->setFillMode(Platform::atob(argv[2]));
}

ConsoleMethod(qelShapeVector, getFillMode, bool, 2, 2, "()")
{
   return object->getFillMode();
}
