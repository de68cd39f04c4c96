// qelPhysicsRender.cpp -- debug drawing of a body's collision shape and contact history.
#include "scene2d/physics/qelPhysics.h"

#include "dgl/gl/glEntryPoints.h"

namespace
{
   constexpr F32 CircleStep = 0.017453292f;   ///< one degree
   constexpr F32 FullTurn = 6.2831855f;
   constexpr F32 VertexMarkHalf = 0.4f;
}

void qelPhysics::renderCollisionBounds() const
{
   const bool circle = mDetectionMode == DetectFull || mDetectionMode == DetectCircle;
   const bool polygon = mDetectionMode == DetectFull || mDetectionMode == DetectPolygon;
   if (circle)
   {
      glBegin(GL_LINES);
      Point2F last = mPosition + Point2F(mCircleRadius, 0.0f);
      for (F32 a = CircleStep; a < FullTurn; a += CircleStep)
      {
         F32 s, c;
         mathSinCos(a, s, c);
         Point2F next = mPosition + Point2F(c, s) * mCircleRadius;
         glVertex2f(last.x, last.y);
         glVertex2f(next.x, next.y);
         last = next;
      }
      glVertex2f(last.x, last.y);
      glVertex2f(mPosition.x + mCircleRadius, mPosition.y);
      glEnd();
   }
   U32 n = mScaledPolygon.size();
   if (!polygon || n == 0)
      return;
   glBegin(GL_LINES);
   for (U32 i = 0; i < n; i++)
   {
      Point2F a = mRotationMatrix.apply(mScaledPolygon[(i + n - 1) % n]) + mPosition;
      Point2F b = mRotationMatrix.apply(mScaledPolygon[i]) + mPosition;
      glVertex2f(a.x, a.y);
      glVertex2f(b.x, b.y);
   }
   glEnd();
   for (U32 i = 0; i < n; i++)
   {
      Point2F v = mRotationMatrix.apply(mScaledPolygon[i]) + mPosition;
      F32 x0 = v.x - VertexMarkHalf, y0 = v.y - VertexMarkHalf, x1 = v.x + VertexMarkHalf, y1 = v.y + VertexMarkHalf;
      glColor3f(1.0f, 1.0f, 0.0f);
      glBegin(GL_QUADS);
      glVertex2f(x0, y0); glVertex2f(x1, y0); glVertex2f(x1, y1); glVertex2f(x0, y1);
      glEnd();
      glColor3f(0.0f, 1.0f, 0.0f);
      glBegin(GL_LINE_LOOP);
      glVertex2f(x0, y0); glVertex2f(x1, y0); glVertex2f(x1, y1); glVertex2f(x0, y1);
      glEnd();
   }
}

void qelPhysics::renderContactHistory() const
{
   if (getContactHistory().empty())
      return;
   glBegin(GL_LINE_STRIP);
   for (const qelCollisionStatus& status : getContactHistory())
   {
      if (status.overlapped)
         glColor3f(1.0f, 0.0f, 0.0f);
      else
         glColor3f(0.0f, 1.0f, 0.0f);
      for (U32 i = 0; i < status.contactCount && i < 2; i++)
         glVertex2f(status.srcContacts[i].x, status.srcContacts[i].y);
   }
   glEnd();
}
