// glRecorder.h -- test helper: swaps recording functions into the GL entry table and gathers what was drawn as primitives.
#pragma once

#include "dgl/gl/glEntryPoints.h"
#include "math/color.h"
#include "math/point.h"

#include <string>
#include <vector>

namespace glRecord
{
   /// One glBegin .. glEnd: its mode, its vertices and the current colour at each.
   struct Primitive
   {
      GLenum mode = 0;
      std::vector<Point2F> vertices;
      // Runs parallel to vertices: addVertex pushes to both, so colours[i] belongs to vertices[i].
      std::vector<ColorF> colours;
   };

   /// Everything recorded since the recorder was made or cleared.
   struct Log
   {
      std::vector<Primitive> primitives;
      std::vector<std::string> calls;   ///< every recorded call by name, in order ("glBegin", "glRotatef 90", ...)
      // The widths are kept here because the "glLineWidth" entry in calls carries no value.
      std::vector<F32> lineWidths;
      // Copied into each vertex as it is added. Starts as opaque white, like GL's own current
      // colour, and goes back to it on clear().
      ColorF colour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
      bool inside = false;
   };

   // The recording functions are plain function pointers with no object to write to, so they share
   // this one static log. Being an inline function, it gives every source file the same log, and
   // two Recorders would share it too.
   inline Log& log()
   {
      static Log recorded;
      return recorded;
   }

   inline void setColour(const ColorF& c)
   {
      log().colour = c;
      log().calls.push_back("glColor");
   }
   // A vertex inside a begin/end pair adds nothing to calls; a stray one leaves only a message
   // there and no vertex.
   inline void addVertex(F32 x, F32 y)
   {
      Log& l = log();
      if (!l.inside || l.primitives.empty())
      {
         l.calls.push_back("vertex outside glBegin");
         return;
      }
      l.primitives.back().vertices.push_back(Point2F(x, y));
      l.primitives.back().colours.push_back(l.colour);
   }

   // Starts a new primitive even if the last one was not ended, and keeps it even if no vertex
   // follows.
   inline void recBegin(GLenum mode)
   {
      log().primitives.push_back(Primitive{mode, {}, {}});
      log().inside = true;
      log().calls.push_back("glBegin");
   }
   inline void recEnd()
   {
      log().inside = false;
      log().calls.push_back("glEnd");
   }
   inline void recVertex2f(GLfloat x, GLfloat y) { addVertex(x, y); }
   inline void recVertex2fv(const GLfloat* v) { addVertex(v[0], v[1]); }
   inline void recColor4fv(const GLfloat* v) { setColour(ColorF(v[0], v[1], v[2], v[3])); }
   inline void recColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { setColour(ColorF(r, g, b, a)); }
   inline void recColor3f(GLfloat r, GLfloat g, GLfloat b) { setColour(ColorF(r, g, b, 1.0f)); }
   inline void recLineWidth(GLfloat w)
   {
      log().lineWidths.push_back(w);
      log().calls.push_back("glLineWidth");
   }
   // The capability is dropped, so calls shows that something was enabled but not what.
   inline void recEnable(GLenum) { log().calls.push_back("glEnable"); }
   inline void recDisable(GLenum) { log().calls.push_back("glDisable"); }
   inline void recBlendFunc(GLenum, GLenum) { log().calls.push_back("glBlendFunc"); }
   inline void recPushMatrix() { log().calls.push_back("glPushMatrix"); }
   inline void recPopMatrix() { log().calls.push_back("glPopMatrix"); }
   // S32() cuts towards zero, so 100.7 is logged as "100" and -0.5 as "0"; z is dropped.
   inline void recTranslatef(GLfloat x, GLfloat y, GLfloat)
   {
      log().calls.push_back("glTranslatef " + std::to_string(S32(x)) + " " + std::to_string(S32(y)));
   }
   // A turn of 30 about (0, 0, 1) is logged as "glRotatef 30 z 1"; the x and y of the axis are not
   // logged.
   inline void recRotatef(GLfloat angle, GLfloat, GLfloat, GLfloat z)
   {
      log().calls.push_back("glRotatef " + std::to_string(S32(angle)) + " z " + std::to_string(S32(z)));
   }

   /// While alive, the drawing calls of the mesh shapes go to the log
   /// instead of GL (no context is needed); the table is restored after.
   class Recorder
   {
   public:
      Recorder()
      {
         swap();
         clear();
      }
      // The second swap undoes the first. Recorders whose lives overlap must end in reverse order,
      // or the recording functions stay in the table.
      ~Recorder() { swap(); }
      // A copy would also hold the saved entries, and its destructor would put them back while the
      // original is still recording.
      Recorder(const Recorder&) = delete;
      Recorder& operator=(const Recorder&) = delete;

      // Also resets the colour and the inside flag. References to single primitives taken before
      // this dangle afterwards, so fetch them again.
      void clear() { log() = Log(); }
      const std::vector<Primitive>& primitives() const { return log().primitives; }
      const std::vector<std::string>& calls() const { return log().calls; }
      const std::vector<F32>& lineWidths() const { return log().lineWidths; }

   private:
      // F is deduced from both arguments, so a recording function whose signature differs from its
      // slot does not compile.
      template <class F>
      static void exchange(F& slot, F& saved)
      {
         F t = slot;
         slot = saved;
         saved = t;
      }
      // An entry needs both a line here and a member below; one that is not listed keeps its own
      // function while recording.
      void swap()
      {
         exchange(GLEntry::called_glBegin, mBegin);
         exchange(GLEntry::called_glEnd, mEnd);
         exchange(GLEntry::called_glVertex2f, mVertex2f);
         exchange(GLEntry::called_glVertex2fv, mVertex2fv);
         exchange(GLEntry::called_glColor4fv, mColor4fv);
         exchange(GLEntry::called_glColor4f, mColor4f);
         exchange(GLEntry::called_glColor3f, mColor3f);
         exchange(GLEntry::called_glLineWidth, mLineWidth);
         exchange(GLEntry::called_glEnable, mEnable);
         exchange(GLEntry::called_glDisable, mDisable);
         exchange(GLEntry::called_glBlendFunc, mBlendFunc);
         exchange(GLEntry::called_glPushMatrix, mPushMatrix);
         exchange(GLEntry::called_glPopMatrix, mPopMatrix);
         exchange(GLEntry::called_glTranslatef, mTranslatef);
         exchange(GLEntry::called_glRotatef, mRotatef);
      }

      // These members start as the recording functions; once the constructor has swapped, they
      // hold the table's former entries until the destructor runs.
      decltype(GLEntry::called_glBegin) mBegin = &recBegin;
      decltype(GLEntry::called_glEnd) mEnd = &recEnd;
      decltype(GLEntry::called_glVertex2f) mVertex2f = &recVertex2f;
      decltype(GLEntry::called_glVertex2fv) mVertex2fv = &recVertex2fv;
      decltype(GLEntry::called_glColor4fv) mColor4fv = &recColor4fv;
      decltype(GLEntry::called_glColor4f) mColor4f = &recColor4f;
      decltype(GLEntry::called_glColor3f) mColor3f = &recColor3f;
      decltype(GLEntry::called_glLineWidth) mLineWidth = &recLineWidth;
      decltype(GLEntry::called_glEnable) mEnable = &recEnable;
      decltype(GLEntry::called_glDisable) mDisable = &recDisable;
      decltype(GLEntry::called_glBlendFunc) mBlendFunc = &recBlendFunc;
      decltype(GLEntry::called_glPushMatrix) mPushMatrix = &recPushMatrix;
      decltype(GLEntry::called_glPopMatrix) mPopMatrix = &recPopMatrix;
      decltype(GLEntry::called_glTranslatef) mTranslatef = &recTranslatef;
      decltype(GLEntry::called_glRotatef) mRotatef = &recRotatef;
   };
}
