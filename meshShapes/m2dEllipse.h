// m2dEllipse.h -- the mesh shape that draws an ellipse inscribed in its object's area, or a circular ring.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

/// With an inner radius other than 0 it draws, unrotated, the ring from
/// that radius to half its smaller side.
class m2dEllipse : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dEllipse);
   m2dEllipse();

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   m2dShapeStyle& getStyle() { return mStyle; }
   void setAccuracy(F32 accuracy) { mAccuracy = accuracy; }
   F32 getAccuracy() const { return mAccuracy; }
   void setInnerRadius(F32 radius) { mInnerRadius = radius; }
   F32 getInnerRadius() const { return mInnerRadius; }

private:
   m2dShapeStyle mStyle;
   F32 mAccuracy = 0.5f;
   F32 mInnerRadius = 0.0f;
};
