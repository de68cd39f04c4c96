// m2dLineStrip.h -- the mesh shape that draws a thick mitred polyline through world points.
#pragma once

#include "core/vector.h"
#include "math/color.h"
#include "meshShapes/m2dColour.h"
#include "scene2d/qelSceneObject.h"

/// Its points are world coordinates: they do not follow the object's
/// position or rotation, and the object's area plays no part.  It has no
/// render flag.  The colour mode and the end colour are kept and reported
/// but not drawn: the whole strip takes the start colour.
class m2dLineStrip : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dLineStrip);

   void draw(const RectF& viewArea, const RectF& visibleArea) override;

   /// Half the strip's thickness.
   void setLineWidth(F32 width) { mLineWidth = width; }
   F32 getLineWidth() const { return mLineWidth; }
   void setColourMode(S32 mode) { mColourMode = mode; }
   S32 getColourMode() const { return mColourMode; }
   ColorF& startColour() { return mStartColour; }
   ColorF& endColour() { return mEndColour; }

   void addPoint(const Point2F& point) { mPoints.pushBack(point); }
   /// Keeps the order of the rest; an index outside the list changes nothing.
   void removePoint(S32 index);
   void clearPoints() { mPoints.clear(); }
   const Vector<Point2F>& getPoints() const { return mPoints; }

private:
   S32 mColourMode = m2dModeFill;
   ColorF mStartColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF mEndColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   F32 mLineWidth = 1.0f;
   Vector<Point2F> mPoints;
};
