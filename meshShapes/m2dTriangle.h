// m2dTriangle.h -- the mesh shape that joins three of the corners and edge midpoints of its object's area.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

/// Anchors 0-3 are the corners, 4-7 the midpoints of the top, right,
/// bottom and left edges; by default the top middle, the lower right and
/// the lower left corner.  Its line width starts at 5.
class m2dTriangle : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dTriangle);
   m2dTriangle();

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   m2dShapeStyle& getStyle() { return mStyle; }

   /// Vertex 0-2 becomes anchor 0-7; anything else changes nothing.
   void setSide(S32 index, S32 anchor);
   /// 0 for an index outside 0-2.
   S32 getSide(S32 index) const;

private:
   m2dShapeStyle mStyle;
   S32 mSides[3] = { 4, 2, 3 };
};
