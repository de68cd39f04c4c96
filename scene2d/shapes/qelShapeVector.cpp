// qelShapeVector.cpp -- shape vectors: regular and custom polygons, scale and colours, drawing and the "2DSV" block.
#include "scene2d/shapes/qelShapeVector.h"

#include "console/console.h"
#include "console/consoleCalls.h"
#include "console/objects/consoleTypes.h"
#include "core/stream.h"
#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/point2FListType.h"
#include "scene2d/qelStreamBlocks.h"
#include "scene2d/qelText.h"

#include <cstring>
#include <vector>

// Keeps a polygon, draws it filled or as an outline in the object's box, and stores it in the
// "2DSV" block. The vertices exist twice: mUnitPoly, in units of the half box, is the source that
// is saved and copied, and mScaledPoly is derived from it by generatePoly and is what draw() uses.
// The scaled copy depends on the unit polygon, polygon scale, size and flip, so code that changes
// one of these must call generatePoly afterwards. Fields and copies set the polygon through
// setPolyCustom and its checks, while loading fills the members itself.
IMPLEMENT_CONOBJECT(qelShapeVector);

namespace
{
   const char* const ShapeVectorClassName = "qelShapeVector";
   constexpr S32 ShapeVectorBlockId = qelBlockId("2DSV");
   constexpr F32 Pi = 3.14159265358979f;

   const qelStreamVersionEntry<qelShapeVector> ShapeVectorVersions[] = {
      { 1, false, &qelShapeVector::loadVersion1, &qelShapeVector::saveVersion1 },
   };

   qelShapeVector* asShapeVector(void* object) { return static_cast<qelShapeVector*>(object); }

   bool setPolyListField(void* o, const char* data)
   {
      // The vertex count comes from the text: 8 words make 4 vertices. An odd number such as 7
      // gives 3, which setPolyCustom then refuses because 3 vertices need 6 words.
      asShapeVector(o)->setPolyCustom(S32(qelGetWordCount(data) / 2), data);
      // Returned for accepted and refused lists alike, so it says nothing about success.
      return false;
   }
   bool setLineColorField(void* o, const char* data) { asShapeVector(o)->setLineColourString(data); return false; }
   bool setFillColorField(void* o, const char* data) { asShapeVector(o)->setFillColourString(data); return false; }
   bool setFillModeField(void* o, const char* data)
   {
      asShapeVector(o)->setFillMode(Platform::atob(data));
      return false;
   }

   /// Red, green, blue and an optional alpha (1 when missing); false for fewer than three words.
   bool parseColour(const char* text, ColorF& out)
   {
      const U32 words = qelGetWordCount(text);
      // Leaves `out` untouched, so a malformed text keeps the previous colour.
      if (words < 3)
         return false;
      // "1 0.5 0" gets alpha 1, and words after the fourth are ignored.
      out.set(Platform::atof(qelGetWord(text, 0)), Platform::atof(qelGetWord(text, 1)),
              Platform::atof(qelGetWord(text, 2)), words > 3 ? Platform::atof(qelGetWord(text, 3)) : 1.0f);
      return true;
   }
}

qelShapeVector::qelShapeVector() = default;

void qelShapeVector::initPersistFields()
{
   Parent::initPersistFields();
   // Reading shows the unit polygon; writing goes through the setter, so the scaled polygon is
   // rebuilt as well.
   addFieldWithAccessors("PolyList", TypePoint2FVector, Offset(mUnitPoly, qelShapeVector), &setPolyListField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("LineColor", TypeColorF, Offset(mLineColour, qelShapeVector), &setLineColorField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("FillColor", TypeColorF, Offset(mFillColour, qelShapeVector), &setFillColorField,
                         &defaultProtectedGetFn, 1, nullptr, "");
   addFieldWithAccessors("FillMode", TypeBool, Offset(mFillMode, qelShapeVector), &setFillModeField,
                         &defaultProtectedGetFn, 1, nullptr, "");
}

// ---- Polygons ------------------------------------------------------------------------------------

void qelShapeVector::setPolyPrimitive(S32 count)
{
   if (count <= 0)
   {
      Con::warnf("qelShapeVector::setPolyPrimitive() - Vertex count must be greater than zero!");
      return;
   }
   // Both checks come before the old polygon is cleared, so a refused count leaves the shape as it
   // was.
   if (count > MaxPolyVertices)
   {
      Con::warnf("qelShapeVector::setPolyPrimitive() - Vertex count %d is above the most a shape holds, %d!", count,
                 MaxPolyVertices);
      return;
   }
   mUnitPoly.clear();
   if (count == 1)
      mUnitPoly.pushBack(Point2F(0.0f, 0.0f));
   else if (count == 4)
      mUnitPoly = { Point2F(-1.0f, -1.0f), Point2F(1.0f, -1.0f), Point2F(1.0f, 1.0f), Point2F(-1.0f, 1.0f) };
   else
   {
      // Vertices lie on the unit circle. Four are handled apart, with corners at 1 that fill the
      // box; on the circle they would reach only about 0.707.
      const F32 step = 2.0f * Pi / F32(count);
      F32 angle = Pi / F32(count);
      for (S32 i = 0; i < count; i++)
      {
         // The angle moves on before it is used, so the first vertex lies one and a half steps
         // round. For three vertices the step is 120 degrees and the start 60, which gives 180,
         // 300 and 420 degrees, the first at (-1, 0).
         angle += step;
         mUnitPoly.pushBack(Point2F(mathCos(angle), mathSin(angle)));
      }
   }
   generatePoly();
}

void qelShapeVector::setPolyCustom(S32 count, const char* coordinates)
{
   if (count <= 0)
   {
      Con::warnf("qelShapeVector::setPolyCustom() - Vertex count must be greater than zero!");
      return;
   }
   if (count > MaxPolyVertices)
   {
      Con::warnf("qelShapeVector::setPolyCustom() - Vertex count %d is above the most a shape holds, %d!", count,
                 MaxPolyVertices);
      return;
   }
   const S32 words = S32(qelGetWordCount(coordinates));
   // The count must match the text exactly: 3 vertices need 6 words, and extra words are refused,
   // not dropped.
   if (words != 2 * count)
   {
      Con::warnf("qelShapeVector::setPolyCustom() - Invalid Custom Polygon Items '%d'; expected '%d'!", words, 2 * count);
      return;
   }
   // Collected apart from mUnitPoly, so a bad vertex halfway through leaves the old polygon whole.
   Vector<Point2F> points;
   for (S32 i = 0; i < count; i++)
   {
      // Vertex i starts at word 2i, so vertex 2 takes words 4 and 5.
      const Point2F p = qelParsePoint2F(coordinates, U32(2 * i));
      if (!(p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f))   // NaN is refused too
      {
         Con::warnf("qelShapeVector::setPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! '(%f,%f)'",
                    F64(p.x), F64(p.y));
         return;
      }
      points.pushBack(p);
   }
   mUnitPoly = points;
   generatePoly();
}

void qelShapeVector::setPolyScale(const Point2F& scale)
{
   if (scale.x <= 0.0f || scale.y <= 0.0f)
   {
      Con::warnf("qelShapeVector::setPolyScale() - Polygon Scales must be greater than zero! '%f,%f'.", F64(scale.x),
                 F64(scale.y));
      return;
   }
   // At 1 a unit coordinate of 1 reaches the edge of the box, so a larger scale would push the
   // polygon outside it.
   if (scale.x > 1.0f || scale.y > 1.0f)
   {
      Con::warnf("qelShapeVector::setPolyScale() - Polygon Scales cannot be greater than one! '%f,%f'.", F64(scale.x),
                 F64(scale.y));
      return;
   }
   mPolyScale = scale;
   generatePoly();
}

const char* qelShapeVector::getPoly() const
{
   // A vertex within -1 to 1 prints as at most 18 characters ("-1.00000 -1.00000 "), so 32 leaves
   // room. The extra byte holds the end mark, also for an empty polygon.
   const U32 size = mUnitPoly.size() * 32 + 1;
   char* buffer = Con::allocReturnBuffer(size);
   if (!buffer)
   {
      Con::printf("qelShapeVector::getPoly() - Unable to allocate buffer!");
      return "";
   }
   buffer[0] = 0;
   U32 length = 0;
   for (const Point2F& p : mUnitPoly)
   {
      // Five decimals are kept, so 0.8660254 reads back as 0.86603; copyTo passes vertices through
      // this text and rounds them likewise.
      Platform::sprintf(buffer + length, size - length, "%0.5f %0.5f ", F64(p.x), F64(p.y));
      length += U32(std::strlen(buffer + length));
   }
   return buffer;
}

void qelShapeVector::generatePoly()
{
   // Vertices are relative to the object's centre, hence the half size. With size 10 by 6 and
   // scale 0.5, the unit vertex (1, -1) becomes (2.5, -1.5), or (-2.5, -1.5) when flipped in x.
   const Point2F half = getSize() * 0.5f;
   const F32 fx = getFlipX() ? -1.0f : 1.0f, fy = getFlipY() ? -1.0f : 1.0f;
   mScaledPoly.setSize(mUnitPoly.size());
   for (U32 i = 0; i < mUnitPoly.size(); i++)
      mScaledPoly[i] = Point2F(mPolyScale.x * half.x * mUnitPoly[i].x * fx, mPolyScale.y * half.y * mUnitPoly[i].y * fy);
}

void qelShapeVector::setSize(const Point2F& size)
{
   // The parent goes first because generatePoly reads the new size through getSize().
   Parent::setSize(size);
   generatePoly();
}

void qelShapeVector::setFlip(bool flipX, bool flipY)
{
   // The flip must be stored before the rebuild, which bakes it into the vertices as a sign.
   Parent::setFlip(flipX, flipY);
   generatePoly();
}

// ---- Colours -------------------------------------------------------------------------------------

void qelShapeVector::setLineColourString(const char* text)
{
   // A refused text only warns; the line colour stays as it was.
   if (!parseColour(text, mLineColour))
      Con::warnf("qelShapeVector::setLineColourString() - Invalid Number of Elements! (%s)", text);
}

void qelShapeVector::setFillColourString(const char* text)
{
   if (!parseColour(text, mFillColour))
      Con::warnf("qelShapeVector::setFillColourString() - Invalid Number of Elements! (%s)", text);
}

void qelShapeVector::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   qelShapeVector* target = dynamic_cast<qelShapeVector*>(object);
   // A target of another class has received the parent's part and has no polygon to fill.
   if (!target)
      return;
   target->mFillMode = mFillMode;
   target->mFillColour = mFillColour;
   target->mLineColour = mLineColour;
   // setPolyCustom refuses a count of zero, so an empty polygon is not passed on. The call also
   // rebuilds the target's scaled vertices.
   if (!mUnitPoly.empty())
      target->setPolyCustom(S32(mUnitPoly.size()), getPoly());
}

// ---- Drawing -------------------------------------------------------------------------------------

void qelShapeVector::draw(const RectF& viewArea, const RectF& visibleArea)
{
   if (mScaledPoly.empty())
      return;
   dglFlush();
   const Point2F* quad = getWorldQuad();
   const Point2F centre = (quad[0] + quad[2]) * 0.5f;   // follows the blended position
   dglDisable(DglCapability::Texture2D);
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPushMatrix();
   // Moving comes before turning, so the vertices turn about their own centre and are then carried
   // to it. The other order would swing the polygon round the scene's origin.
   dglTranslate(centre.x, centre.y);
   dglRotateZ(getRotation());
   applyBlendState();
   // The fill is drawn before the lines, so the outline stays visible on top of it.
   if (mFillMode)
   {
      dglSetPolygonFill(true);
      dglSetColor(mFillColour);
      dglDrawPrimitive(DglPrimitive::Polygon, mScaledPoly.address(), mScaledPoly.size());
   }
   // The outline as separate edges, the closing one last.
   std::vector<Point2F> edges;
   // Each edge needs two end points, so 4 vertices make 8 entries.
   edges.reserve(2 * mScaledPoly.size());
   for (U32 i = 0; i < mScaledPoly.size(); i++)
   {
      edges.push_back(mScaledPoly[i]);
      // The remainder leads the last vertex back to the first: with 4 vertices, i = 3 pairs with
      // 0. A single vertex is paired with itself.
      edges.push_back(mScaledPoly[(i + 1) % mScaledPoly.size()]);
   }
   dglSetColor(mLineColour);
   dglDrawPrimitive(DglPrimitive::Lines, edges.data(), edges.size());
   // Back to white, so later drawing that sets no colour of its own is not tinted by the line
   // colour.
   dglSetColor(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
   // Undone before the parent draws, which would otherwise inherit this object's move and turn.
   dglPopMatrix();
   Parent::draw(viewArea, visibleArea);
}

// ---- Stream block ---------------------------------------------------------------------------------

bool qelShapeVector::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // The object was already written under this key, so a second request in the same save adds
   // nothing and still succeeds.
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(ShapeVectorClassName, ShapeVectorBlockId, StreamVersion, ShapeVectorVersions, *this,
                             stream, saveKey, serialId);
}

bool qelShapeVector::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   // The parent's block comes first in the stream, and a failure there stops before this one is
   // read.
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(ShapeVectorClassName, ShapeVectorBlockId, ShapeVectorVersions, *this, stream, context);
}

bool qelShapeVector::saveVersion1(qelShapeVector& shape, Stream& stream, U32, S32)
{
   // The vertex count leads the block because loadVersion1 needs it to know how many points follow
   // the colours. Both functions must keep this order.
   if (!stream.writeU32(shape.mUnitPoly.size()) || !qelWritePoint(stream, shape.mPolyScale) ||
       !stream.writeU8(shape.mFillMode ? 1 : 0) || !stream.writeColorF(shape.mFillColour) ||
       !stream.writeColorF(shape.mLineColour))
      return false;
   // Only the unit vertices are stored; the scaled ones are worked out again on loading.
   for (const Point2F& p : shape.mUnitPoly)
      if (!qelWritePoint(stream, p))
         return false;
   return true;
}

bool qelShapeVector::loadVersion1(qelShapeVector& shape, Stream& stream, const qelStreamLoadContext&)
{
   U32 count = 0;
   Point2F scale;
   U8 fill = 0;
   ColorF fillColour, lineColour;
   if (!stream.readU32(&count) || !qelReadPoint(stream, scale) || !stream.readU8(&fill) ||
       !stream.readColorF(&fillColour) || !stream.readColorF(&lineColour))
      return false;
   // Each vertex takes eight bytes: a count beyond what is left is damage,
   // and so is one above what a shape may hold.
   if (count > U32(MaxPolyVertices) || U64(count) * 8 > U64(stream.getStreamSize() - stream.getPosition()))
      return false;
   // The points too are read into a local, so a stream that ends early leaves the shape unchanged.
   Vector<Point2F> points;
   points.setSize(count);
   for (U32 i = 0; i < count; i++)
      if (!qelReadPoint(stream, points[i]))
         return false;
   // Assigned directly, so a count of zero is accepted here although setPolyCustom refuses it; a
   // shape saved without a polygon can thus be loaded.
   shape.mPolyScale = scale;
   shape.mFillMode = fill != 0;
   shape.mFillColour = fillColour;
   shape.mLineColour = lineColour;
   shape.mUnitPoly = points;
   // Comes last because it needs the new scale and vertices. Size and flip belong to the parent,
   // whose block loadStream has read by now.
   shape.generatePoly();
   return true;
}
