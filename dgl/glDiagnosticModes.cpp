// glDiagnosticModes.cpp -- the GL outline and metrics modes: wrappers swapped into the table's called pointers.
#include "dgl/gl/glEntryPoints.h"

#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "platform/platformString.h"

#include <cstdio>

namespace
{
   // Both modes patch the same called pointers, so the enable functions refuse to start one while
   // the other is on: at most one of gOutlineOn and gMetricsOn is true.
   bool gOutlineOn = false;
   bool gMetricsOn = false;
   // Set by the first GLEnableMetrics call and never cleared, so the counters are registered as
   // console variables once.
   bool gMetricsBound = false;

   /// Emits the edges of a filled primitive of `count` vertices as GL_LINES;
   /// vertex k is `vertex(k)`.
   template <class VertexOf>
   void drawOutline(GLenum mode, GLsizei count, VertexOf vertex)
   {
      // glArrayElement takes its data from the client arrays enabled for the original draw, so the
      // lines use the same positions and other attributes. The arguments are positions within the
      // primitive; vertex turns them into array indices.
      auto edge = [&](GLsizei a, GLsizei b) {
         glArrayElement(vertex(a));
         glArrayElement(vertex(b));
      };
      glBegin(GL_LINES);
      switch (mode)
      {
         case GL_TRIANGLES:
            // An incomplete last triangle is dropped: 7 vertices give two triangles and six edges.
            for (GLsizei i = 0; i + 3 <= count; i += 3)
            {
               edge(i, i + 1);
               edge(i + 1, i + 2);
               edge(i, i + 2);
            }
            break;
         case GL_TRIANGLE_STRIP:
            // Each vertex is joined to the next one and the one after it, so shared edges are
            // drawn once: 4 vertices give 0-1, 0-2, 1-2, 1-3 and 2-3. The test leaves out the edge
            // that would run past the last vertex.
            for (GLsizei i = 0; i <= count - 2; i++)
            {
               edge(i, i + 1);
               if (i + 2 != count)
                  edge(i, i + 2);
            }
            break;
         case GL_TRIANGLE_FAN:
            // Each vertex gets a spoke from vertex 0 and a rim edge to its successor, except the
            // last, which has no successor: 4 vertices give three spokes and two rim edges.
            for (GLsizei i = 1; i <= count - 1; i++)
            {
               edge(0, i);
               if (i + 1 != count)
                  edge(i, i + 1);
            }
            break;
         case GL_QUADS:
            // Draws the four sides of each complete quad and no diagonal.
            for (GLsizei i = 0; i + 4 <= count; i += 4)
            {
               edge(i, i + 1);
               edge(i + 1, i + 2);
               edge(i + 2, i + 3);
               edge(i, i + 3);
            }
            break;
         case GL_QUAD_STRIP:
            if (count < 4)
               break;
            // The first cross edge is drawn here; each further vertex pair then adds two sides and
            // its own cross edge. 6 vertices give 1 + 2 x 3 = 7 edges, and an odd last vertex is
            // ignored.
            edge(0, 1);
            for (GLsizei p = 2; p + 1 < count; p += 2)
            {
               edge(p - 2, p);
               edge(p - 1, p + 1);
               edge(p, p + 1);
            }
            break;
         default:
            break;
      }
      glEnd();
   }

   // These modes have no filled area, so the wrappers hand them to the driver unchanged.
   bool passesThrough(GLenum mode)
   {
      return mode == GL_POINTS || mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
   }

   void outlineDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
   {
      // A polygon's outline is the closed loop through its vertices, so changing the mode is
      // enough and the draw passes through below.
      if (mode == GL_POLYGON)
         mode = GL_LINE_LOOP;
      if (passesThrough(mode))
      {
         // Must use the loaded pointer: the called one points to this wrapper while the mode is on
         // and would recurse.
         GLEntry::loaded_glDrawElements(mode, count, type, indices);
         return;
      }
      drawOutline(mode, count, [&](GLsizei k) { return GLint(OpenGLBinding::readIndex(indices, type, U32(k))); });
   }

   void outlineDrawArrays(GLenum mode, GLint first, GLsizei count)
   {
      if (mode == GL_POLYGON)
         mode = GL_LINE_LOOP;
      if (passesThrough(mode))
      {
         GLEntry::loaded_glDrawArrays(mode, first, count);
         return;
      }
      drawOutline(mode, count, [&](GLsizei k) { return first + k; });
   }

   WGLBool outlineSwapBuffers(GLDeviceContext dc)
   {
      WGLBool result = GLEntry::loaded_wglSwapBuffers(dc);
      // Outlines cover only part of the screen, so without this clear lines of earlier frames
      // would remain. It comes after the swap so that the finished frame is shown first.
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      return result;
   }

   void countPrimitive(GLenum mode, GLsizei count)
   {
      // The mask keeps the index within the four counters; a primMode of 5 counts in bucket 1.
      S32 bucket = gGLState.primMode & 3;
      gGLState.primCount[bucket]++;
      // 12 vertices count as 4 triangles in a list and 10 in a strip or fan. Other modes, quads
      // included, raise only primCount.
      if (mode == GL_TRIANGLES)
         gGLState.triCount[bucket] += count / 3;
      else if (mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN)
         gGLState.triCount[bucket] += count - 2;
   }

   void metricsDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
   {
      countPrimitive(mode, count);
      GLEntry::loaded_glDrawElements(mode, count, type, indices);
   }

   void metricsDrawArrays(GLenum mode, GLint first, GLsizei count)
   {
      countPrimitive(mode, count);
      GLEntry::loaded_glDrawArrays(mode, first, count);
   }
}

ConsoleFunction(GLEnableOutline, void, 2, 2, "(bool enable)")
{
   bool on = Platform::atob(argv[1]);
   // Does nothing when the state would not change, or when outlines are requested while metrics
   // hold the draw pointers.
   if (on == gOutlineOn || (on && gMetricsOn))
      return;
   gOutlineOn = on;
   if (on)
   {
      GLEntry::called_glDrawElements = outlineDrawElements;
      GLEntry::called_glDrawArrays = outlineDrawArrays;
      GLEntry::called_wglSwapBuffers = outlineSwapBuffers;
   }
   else
   {
      // The loaded pointers are never patched here, so copying them back undoes the mode
      // completely.
      GLEntry::called_glDrawElements = GLEntry::loaded_glDrawElements;
      GLEntry::called_glDrawArrays = GLEntry::loaded_glDrawArrays;
      GLEntry::called_wglSwapBuffers = GLEntry::loaded_wglSwapBuffers;
   }
}

ConsoleFunction(GLEnableMetrics, void, 2, 2, "(bool enable)")
{
   // Runs on the first call even if that call passes false or is refused below, so the variables
   // exist from then on.
   if (!gMetricsBound)
   {
      gMetricsBound = true;
      char name[32];
      for (S32 i = 0; i < 4; i++)
      {
         std::snprintf(name, sizeof(name), "OpenGL::triCount%d", i);
         // The variable is bound to the counter's address, so scripts see the live value.
         Con::addVariable(name, TypeS32, &gGLState.triCount[i]);
         std::snprintf(name, sizeof(name), "OpenGL::primCount%d", i);
         Con::addVariable(name, TypeS32, &gGLState.primCount[i]);
      }
   }
   bool on = Platform::atob(argv[1]);
   if (on == gMetricsOn || (on && gOutlineOn))
      return;
   gMetricsOn = on;
   if (on)
   {
      // Only the two draw pointers are replaced; buffer swaps stay as they were.
      GLEntry::called_glDrawElements = metricsDrawElements;
      GLEntry::called_glDrawArrays = metricsDrawArrays;
   }
   else
   {
      GLEntry::called_glDrawElements = GLEntry::loaded_glDrawElements;
      GLEntry::called_glDrawArrays = GLEntry::loaded_glDrawArrays;
   }
}
