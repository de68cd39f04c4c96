// m2dTriangle_script.cpp -- script methods of the triangle mesh shape.
#include "meshShapes/m2dStyleMethods.h"
#include "meshShapes/m2dTriangle.h"

// Binds the triangle's style and anchors to script by expanding one shared macro per method name.
// The \"Colour\" and \"Color\" spellings expand the same macro, so they read and write the same
// setting and can be mixed. No separate raise or drop methods are declared: scripts reach those
// colours as line gradient indexes 0 and 1.
M2D_SET_RENDER(m2dTriangle, setRender)
M2D_GET_RENDER(m2dTriangle, getRender)
M2D_SET_FILL_MODE(m2dTriangle, setFillColourMode)
M2D_GET_FILL_MODE(m2dTriangle, getFillColourMode)
M2D_SET_FILL_MODE(m2dTriangle, setFillColorMode)
M2D_GET_FILL_MODE(m2dTriangle, getFillColorMode)
M2D_SET_FILL_GRADIENT(m2dTriangle, setBlendColourFillGradient)
M2D_GET_FILL_GRADIENT(m2dTriangle, getBlendColourFillGradient)
M2D_SET_FILL_GRADIENT(m2dTriangle, setColorFillGradient)
M2D_GET_FILL_GRADIENT(m2dTriangle, getColorFillGradient)
M2D_SET_LINE_MODE(m2dTriangle, setLineColourMode)
M2D_GET_LINE_MODE(m2dTriangle, getLineColourMode)
M2D_SET_LINE_MODE(m2dTriangle, setLineColorMode)
M2D_GET_LINE_MODE(m2dTriangle, getLineColorMode)
M2D_SET_LINE_WIDTH(m2dTriangle, setLineWidth)
M2D_GET_LINE_WIDTH(m2dTriangle, getLineWidth)
M2D_SET_LINE_COLOUR(m2dTriangle, setBlendColourLine)
M2D_GET_LINE_COLOUR(m2dTriangle, getBlendColourLine)
M2D_SET_LINE_COLOUR(m2dTriangle, setColorLine)
M2D_GET_LINE_COLOUR(m2dTriangle, getColorLine)
M2D_SET_LINE_GRADIENT(m2dTriangle, setBlendColourLineGradient)
M2D_GET_LINE_GRADIENT(m2dTriangle, getBlendColourLineGradient)
M2D_SET_LINE_GRADIENT(m2dTriangle, setColorLineGradient)
M2D_GET_LINE_GRADIENT(m2dTriangle, getColorLineGradient)

ConsoleMethod(m2dTriangle, setSide, void, 4, 4, "(vertex 0-2, anchor 0-7) - anything else is ignored")
{
   // Range checks are left to the object, so scripts and C++ callers follow one rule. For example,
   // (0, 5) moves the first vertex to the right edge's midpoint.
   object->setSide(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
}

ConsoleMethod(m2dTriangle, getSide, S32, 3, 3, "(vertex) - its anchor; 0 for a vertex outside 0-2")
{
   // A result of 0 is also a real anchor, the first corner, so it does not prove the vertex was
   // out of range.
   return object->getSide(Platform::atoi(argv[2]));
}
