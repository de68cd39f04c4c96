// dglVertexList.h -- a primitive built vertex by vertex, with colour changes between the vertices, drawn in one go.
#pragma once

#include "core/vector.h"
#include "dgl/dglPrimitives.h"

#include <vector>

/// For shapes whose colour changes part way round (gradient rings, fans
/// with a centre colour): the vertices and the colour changes keep their
/// order, so drawing gives what setting each colour just before the
/// vertices that follow it would.  Vertices before the first change take
/// the current colour (dglSetColor) at draw time.
class DglVertexList
{
public:
   /// Empties the list (its memory is kept for the next shape).
   void clear();
   /// The colour of the vertices added after it.
   void setColor(const ColorF& color);
   void add(const Point2F& vertex);
   U32 size() const { return mVertices.size(); }
   /// Draws the list as one primitive of type (see dglDrawPrimitive);
   /// afterwards the current colour is the last one set, even after the last vertex.
   void draw(DglPrimitive type) const;

private:
   /// A colour set before the vertex at index `before` (the vertex count when set).
   struct ColorChange
   {
      U32 before;
      ColorF color;
   };
   std::vector<Point2F> mVertices;
   std::vector<ColorChange> mChanges;   ///< in order of `before`
};
