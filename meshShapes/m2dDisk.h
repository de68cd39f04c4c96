// m2dDisk.h -- the mesh shape that draws a disk inscribed in its object's area.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

/// Fill gradient colour 0 at the centre, 1 at the rim.  A larger accuracy
/// gives more segments (points about 2 / accuracy world units apart).
class m2dDisk : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dDisk);
   m2dDisk();

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   m2dShapeStyle& getStyle() { return mStyle; }
   void setAccuracy(F32 accuracy) { mAccuracy = accuracy; }
   F32 getAccuracy() const { return mAccuracy; }

private:
   m2dShapeStyle mStyle;
   F32 mAccuracy = 0.5f;
};
