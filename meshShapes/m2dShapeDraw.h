// m2dShapeDraw.h -- the draw step every mesh shape but the line strip shares.
#pragma once

#include "meshShapes/m2dShapeStyle.h"
#include "scene2d/qelSceneObject.h"

/// With the render flag 0 nothing at all is drawn, not even the debug
/// overlays.  Otherwise: the object's blend state, `routine(corners, fill)`
/// with its four world corners and its blend colour as the FILL colour,
/// then the scene object's own draw (the debug overlays).
template <class Routine>
void m2dDrawShape(qelSceneObject& object, const m2dShapeStyle& style, const RectF& viewArea, const RectF& visibleArea,
                  Routine routine)
{
   if (style.render == 0)
      return;
   object.applyBlendState();
   routine(object.getWorldQuad(), object.getBlendColour());
   object.qelSceneObject::draw(viewArea, visibleArea);
}
