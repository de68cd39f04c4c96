// m2dQuad.h -- the mesh shape that fills its object's area, with an optional border inside the outline.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

/// Four fill and four line gradient colours; line gradient colours 0 and 1
/// double as the raise and drop colours.
class m2dQuad : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dQuad);
   m2dQuad();

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   m2dShapeStyle& getStyle() { return mStyle; }

private:
   m2dShapeStyle mStyle;
};
