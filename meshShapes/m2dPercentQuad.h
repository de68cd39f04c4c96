// m2dPercentQuad.h -- the mesh shape that fills a fraction of its object's area from one side (a progress bar).
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

class m2dPercentQuad : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(m2dPercentQuad);
   m2dPercentQuad();

   void draw(const RectF& viewArea, const RectF& visibleArea) override;
   m2dShapeStyle& getStyle() { return mStyle; }

   /// Ignored outside 0 (top), 1 (right), 2 (bottom), 3 (left).
   void setStartSide(S32 side);
   S32 getStartSide() const { return mStartSide; }
   /// Ignored outside 0..1 (both kept).
   void setPercent(F32 percent);
   F32 getPercent() const { return mPercent; }
   /// Non-zero: the border runs round the whole area, drawn before the cut.
   void setLineBounding(S32 on) { mLineBounding = on; }
   S32 getLineBounding() const { return mLineBounding; }

private:
   m2dShapeStyle mStyle;
   S32 mLineBounding = 1;
   S32 mStartSide = 3;
   F32 mPercent = 0.5f;
};
