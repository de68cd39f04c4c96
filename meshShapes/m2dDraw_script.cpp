// m2dDraw_script.cpp -- the global mesh drawing functions: flat shapes and the GL colour, drawn at once.
#include "dgl/dgl.h"
#include "console/consoleRegistration.h"
#include "dgl/gl/glEntryPoints.h"
#include "meshShapes/m2dColour.h"
#include "meshShapes/m2dDraw.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

// Angles are radians here.  A point or colour text too short to read is
// reported and the shape is not drawn.

namespace
{
   // Reads one word of a script text as a float; pointWords and the colour functions below build
   // on it, so a partly filled text still yields a value for each component.
   F32 word(const char* text, S32 index) { return Platform::atof(qelGetWord(text, index)); }
   Point2F pointWords(const char* text) { return Point2F(word(text, 0), word(text, 1)); }

   // The &= does not short-circuit, so one short text does not stop the loop and each bad point is
   // reported in the same call.
   bool readPoints(const char** texts, U32 count, Point2F* out)
   {
      bool ok = true;
      for (U32 i = 0; i < count; i++)
         ok &= m2dDraw::getVectorFromString(texts[i], out[i]);
      return ok;
   }
}

ConsoleFunction(m2dDrawQuadFill, void, 5, 5, "(p0, p1, p2, p3) - one quad in the current colour")
{
   Point2F p[4];
   // argv[0] is the function's own name, so the points start at argv[1].
   if (!readPoints(argv + 1, 4, p))
      return;
   dglFlush();
   glBegin(GL_QUADS);
   // GL_QUADS joins the vertices in the order given, so the four points must run round the
   // outline; a crossed order gives a bow-tie.
   for (const Point2F& v : p)
      glVertex2f(v.x, v.y);
   glEnd();
}

ConsoleFunction(m2dDrawTriangleFill, void, 4, 4, "(p0, p1, p2) - one triangle in the current colour")
{
   Point2F p[3];
   if (!readPoints(argv + 1, 3, p))
      return;
   dglFlush();
   glBegin(GL_TRIANGLES);
   for (const Point2F& v : p)
      glVertex2f(v.x, v.y);
   glEnd();
}

ConsoleFunction(qelRenderCircle, void, 4, 4, "(centre, radius, accuracy) - a filled circle in the current colour")
{
   m2dDraw::circleFan(pointWords(argv[1]), Platform::atof(argv[2]), Platform::atof(argv[3]));
}

ConsoleFunction(m2dDrawSliceGradient, void, 8, 8,
                "(centre, radius, start, sweep, accuracy, centreColour, rimColour) - a shaded pie slice")
{
   const char* const origin = "m2dQuad::setBlendColourGradientString";
   ColorF centreColour, rimColour;
   // Both colours are parsed before either result is tested, so two bad texts give two reports.
   const bool centreRead = m2dColour::parse(argv[6], origin, centreColour);
   if (!m2dColour::parse(argv[7], origin, rimColour) || !centreRead)
      return;
   m2dDraw::sliceGradient(pointWords(argv[1]), Platform::atof(argv[2]), Platform::atof(argv[3]),
                          Platform::atof(argv[4]), Platform::atof(argv[5]), centreColour, rimColour);
}

ConsoleFunction(m2dDrawArcFill, void, 6, 6, "(centre, \"inner outer\", start, sweep, accuracy) - a ring segment")
{
   const Point2F radii = pointWords(argv[2]);
   // The band covers start - sweep to start: start 1 and sweep 0.5 fill the angles 0.5 to 1. The
   // outer radius sets the angle step.
   m2dDraw::band(pointWords(argv[1]), radii.x, radii.y, Platform::atof(argv[3]), Platform::atof(argv[4]),
                 Platform::atof(argv[5]));
}

ConsoleFunction(glColor3f, void, 2, 2, "(\"r g b\") - floats 0..1; a missing word reads as 0")
{
   dglFlush();
   // The three-component GL call also sets alpha to 1.
   glColor3f(word(argv[1], 0), word(argv[1], 1), word(argv[1], 2));
}

ConsoleFunction(glColor4f, void, 2, 2, "(\"r g b a\") - floats 0..1; a missing word reads as 0")
{
   dglFlush();
   // A text of only three words gives alpha 0 here, not the 1 that glColor3f sets.
   glColor4f(word(argv[1], 0), word(argv[1], 1), word(argv[1], 2), word(argv[1], 3));
}
