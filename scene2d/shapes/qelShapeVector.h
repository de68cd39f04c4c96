// qelShapeVector.h -- a scene object drawn as a flat polygon, outlined and optionally filled, stretched over its box.
#pragma once

#include "scene2d/qelSceneObject.h"

/// Vertices are kept in unit coordinates (-1..+1 over the box) and, scaled
/// by the poly scale, half size and flips, in world units about the position.
///
/// Its block "2DSV", version 1, follows the scene object's block: U32 vertex
/// count, poly scale (2 x F32), U8 fill mode, fill and line colours (4 x U8
/// each), then the unit vertices (2 x F32 each).
class qelShapeVector : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelShapeVector);
   static void initPersistFields();

   qelShapeVector();

   /// The most vertices a shape holds.  An outline finer than this shows no
   /// difference on screen, and each vertex costs a script's getPoly 32
   /// bytes: a count beyond it is refused rather than built.
   static constexpr S32 MaxPolyVertices = 4096;

   /// n vertices round the unit circle (n = 1: the centre, n = 4: the square); warns for n <= 0
   /// or n > MaxPolyVertices.
   void setPolyPrimitive(S32 count);
   /// `count` pairs of words, each within -1..+1; anything else (or a count
   /// outside 1..MaxPolyVertices) is warned about and changes nothing.
   void setPolyCustom(S32 count, const char* coordinates);
   /// Each component in (0, 1]; warns otherwise.
   void setPolyScale(const Point2F& scale);
   /// "%0.5f %0.5f " per unit vertex.
   const char* getPoly() const;
   const Vector<Point2F>& getUnitPoly() const { return mUnitPoly; }
   const Vector<Point2F>& getScaledPoly() const { return mScaledPoly; }
   Point2F getPolyScale() const { return mPolyScale; }

   /// Three or four words; fewer are warned about and change nothing.
   void setLineColourString(const char* text);
   void setFillColourString(const char* text);
   ColorF& lineColour() { return mLineColour; }
   ColorF& fillColour() { return mFillColour; }
   void setFillMode(bool on) { mFillMode = on; }
   bool getFillMode() const { return mFillMode; }

   void copyTo(SimObject* object) override;
   void setFlip(bool flipX, bool flipY) override;
   void setSize(const Point2F& size) override;
   void draw(const RectF& viewArea, const RectF& visibleArea) override;

   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion1(qelShapeVector& shape, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion1(qelShapeVector& shape, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 1;

private:
   void generatePoly();

   ColorF mLineColour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF mFillColour = ColorF(0.5f, 0.5f, 0.5f, 1.0f);
   bool mFillMode = false;
   Point2F mPolyScale = Point2F(1.0f, 1.0f);
   Vector<Point2F> mUnitPoly;
   Vector<Point2F> mScaledPoly;
   U32 mSaveKey = 0;
};
