// m2dArc.h -- the mesh shape that draws a ring segment inscribed in its object's area.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

/// Covers the angles between start and start - sweep, from the inner radius
/// to half its smaller side.  Its line settings are kept and reported but
/// not drawn.
class m2dArc : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dArc);
   m2dArc();

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   m2dShapeStyle& getStyle() { return mStyle; }
   void setAccuracy(F32 accuracy) { mAccuracy = accuracy; }
   F32 getAccuracy() const { return mAccuracy; }
   void setInnerRadius(F32 radius) { mInnerRadius = radius; }
   F32 getInnerRadius() const { return mInnerRadius; }
   /// Radians.
   void setStartAngle(F32 radians) { mStartAngle = radians; }
   F32 getStartAngle() const { return mStartAngle; }
   void setSweepAngle(F32 radians) { mSweepAngle = radians; }
   F32 getSweepAngle() const { return mSweepAngle; }

private:
   m2dShapeStyle mStyle;
   F32 mAccuracy = 0.5f;
   F32 mInnerRadius = 0.0f;
   F32 mStartAngle = 0.0f;
   F32 mSweepAngle;
};
