// tsBillboard.cpp -- billboard details: parameters, the pictures taken from a ring of directions, and the square drawn with the nearest one.
#include "shapes3d/tsBillboard.h"

#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "dgl/gBitmap.h"
#include "dgl/gl/glEntryPoints.h"
#include "math/mathFn.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsShapeInstance.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Takes pictures of a shape from a ring of directions and later draws a square with the one chosen
// for the viewer's direction. tsBuildBillboards unpacks each billboard detail's parameters, lays
// out the directions and has takePicture draw another detail of the same shape from each; render
// then finds the viewer in object space and asks choosePicture for an index. Both sides rely on
// one picture order: equator step first, the rings within it, pole pictures last. A change to the
// order on one side needs the same change on the other.
TSBillboardParams TSBillboardParams::unpack(U32 word)
{
   TSBillboardParams p;
   p.equatorSteps = S32(word & 0x7F);
   p.polarSteps = S32((word >> 7) & 0x3F);
   // A field of 32 gives pi/4; the largest, 63, stays just below pi/2, so a ring step derived from
   // it is positive.
   p.polarAngle = F32((word >> 13) & 0x3F) * F32(M_PI) / 128.0f;
   p.detailLevel = S32((word >> 19) & 0xF);
   p.size = S32((word >> 23) & 0xFF);
   p.includePoles = (word & 0x80000000u) != 0;
   return p;
}

S32 TSBillboardDetail::choosePicture(const Point3F& v) const
{
   const TSBillboardParams& p = params;
   const F32 len = v.len();
   F32 f = 0.0f;
   // Rounding can push the ratio slightly past 1, where acos gives NaN, hence the clamp. A
   // zero-length v keeps the angle 0.
   if ((p.includePoles || p.polarSteps) && len > 0.0f)
      f = std::acos(std::clamp(v.z / len, -1.0f, 1.0f));
   S32 index;
   // With 8 equator steps and 1 polar step the rings fill indices 0 to 23, so the +z picture is 24
   // and the -z picture 25.
   if (p.includePoles && (f < p.polarAngle || f > F32(M_PI) - p.polarAngle))
      index = (2 * p.polarSteps + 1) * p.equatorSteps + (f < p.polarAngle ? 0 : 1);
   else
   {
      const F32 step = p.equatorSteps > 0 ? 2.0f * F32(M_PI) / F32(p.equatorSteps) : 1.0f;
      // The angle plus pi can reach a full 2 pi, which would give one step too many. With 8 steps
      // the factor turns 8 into 7.992, which is cut to 7.
      index = S32((std::atan2(v.x, v.y) + F32(M_PI)) * 0.999f / step);
      index *= 2 * p.polarSteps + 1;
      if (p.polarSteps > 0)
      {
         // With a polar angle of pi/4 and 1 polar step the ring step is pi/4, so f = pi/2 gives
         // ring 1, the equator.
         const F32 ringStep = (F32(M_PI) / 2.0f - p.polarAngle) / F32(p.polarSteps);
         if (ringStep > 0.0f)
            index += S32((f - p.polarAngle) / ringStep);
      }
   }
   // With no pictures the result is still 0, so a caller must check for an empty list before
   // indexing, as render does.
   return std::clamp(index, 0, std::max(0, S32(textures.size()) - 1));
}

// ---------------------------------------------------------------------------
// Taking the pictures and drawing the square (a live GL context is needed)

namespace
{
   /// The largest oversampling the pictures use.
   constexpr S32 MaxOversample = 4;

   void loadRowMajor(const MatrixF& m)
   {
      MatrixF t = m;
      dglLoadMatrix(&t);
   }

   /// The camera matrix that looks along `forward` with `up` from `eye`.
   MatrixF lookAlong(const Point3F& eye, Point3F forward, Point3F up)
   {
      forward.normalize();
      // A forward parallel to up makes this cross product zero, which is why the pole views pass y
      // as up instead of z.
      Point3F right = mathCross(forward, up);
      right.normalize();
      up = mathCross(right, forward);
      MatrixF m(true);
      const Point3F rows[3] = {right, up, -forward};
      for (U32 r = 0; r < 3; ++r)
      {
         m(r, 0) = rows[r].x;
         m(r, 1) = rows[r].y;
         m(r, 2) = rows[r].z;
         m(r, 3) = -mathDot(rows[r], eye);
      }
      return m;
   }

   struct Viewpoint
   {
      Point3F toViewer;  ///< unit direction from the shape to the viewer
      Point3F up;
   };

   /// One picture of the instance's detail seen from `from`.
   GBitmap* takePicture(TSShapeInstance& instance, const TSBillboardParams& p, const Viewpoint& from)
   {
      const TSShape& shape = *instance.getShape();
      S32 viewport[4];
      dglGetGLViewport(viewport);
      const S32 s = p.size;
      S32 m = 1;
      // Doubles the scale while the picture fits the viewport: size 200 in 800 by 600 takes 2 (400
      // pixels) and stops before 4, as 800 exceeds the height.
      for (S32 f = 2; f <= MaxOversample && s * f <= viewport[2] && s * f <= viewport[3]; f *= 2)
         m = f;
      const S32 side = s * m;
      if (side > viewport[2] || side > viewport[3] || s <= 0)
         return nullptr;
      const S32 x0 = viewport[0] + (viewport[2] - side) / 2;
      const S32 y0 = viewport[1] + (viewport[3] - side) / 2;
      const F32 r = shape.radius > 0.0f ? shape.radius : 1.0f;

      const ColorF clear = dglGetClearColor();
      dglSetGLViewport(x0, y0, side, side);
      dglSetMatrixMode(DglMatrixMode::Projection);
      dglPushMatrix();
      dglLoadIdentity();
      dglOrtho(-r, r, -r, r, 1.0, 20.0 * r);
      dglSetMatrixMode(DglMatrixMode::Modelview);
      dglPushMatrix();
      loadRowMajor(lookAlong(shape.center + from.toViewer * (10.0f * r), -from.toViewer, from.up));
      dglDisable(DglCapability::Lighting);
      dglDisable(DglCapability::CullFace);
      dglEnable(DglCapability::DepthTest);
      dglSetDepthFunc(DglCompare::LessEqual);

      std::vector<U8> black(size_t(side) * size_t(side) * 3), white(black.size());
      instance.setCurrentDetail(p.detailLevel, 1.0f);
      instance.animate();
      // Black background first, then white: where the two read-backs agree the shape hides the
      // background, and where they differ it shows through.
      for (int pass = 0; pass < 2; ++pass)
      {
         const F32 background = F32(pass);
         dglSetClearColor(ColorF(background, background, background, background));
         dglClear(true);
         instance.renderDetail(p.detailLevel, 1.0f, 1.0f);
         dglReadPixels(x0, y0, side, side, pass ? white.data() : black.data());
      }
      dglSetClearColor(clear);
      dglDisable(DglCapability::DepthTest);
      dglPopMatrix();
      dglSetMatrixMode(DglMatrixMode::Projection);
      dglPopMatrix();
      dglSetMatrixMode(DglMatrixMode::Modelview);
      dglSetGLViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

      // Coverage: how much darker the white-background picture is than white
      // where the black one is lit: 0 off the shape, 765 where it is opaque.
      GBitmap* bitmap = new GBitmap(U32(s), U32(s), false, GBitmap::RGBA);
      for (S32 y = 0; y < s; ++y)
         for (S32 x = 0; x < s; ++x)
         {
            U32 sum[3] = {}, coverage = 0, covered = 0;
            for (S32 sy = 0; sy < m; ++sy)
               for (S32 sx = 0; sx < m; ++sx)
               {
                  // Read-back rows run bottom-up.
                  const size_t at = (size_t(side - 1 - (y * m + sy)) * size_t(side) + size_t(x * m + sx)) * 3;
                  // Opaque pixels are equal in both pictures and give 765; empty ones give 0 - 765
                  // + 765 = 0. A half-transparent grey with sums of 150 and 531 gives 384.
                  const S32 c = S32(black[at] + black[at + 1] + black[at + 2]) -
                                S32(white[at] + white[at + 1] + white[at + 2]) + 765;
                  if (c <= 0)
                     continue;
                  coverage += U32(c);
                  ++covered;
                  for (int k = 0; k < 3; ++k)
                     sum[k] += black[at + size_t(k)];
               }
            U8* out = bitmap->getAddress(x, y);
            const bool seen = coverage / 255.0f > 0.01f;
            // Over black the colour is already dimmed by its coverage, so it is divided back: for
            // one sample, 50 / (384 / 765) gives 99. The `seen` test keeps the divisor away from
            // zero.
            for (int k = 0; k < 3; ++k)
               out[k] = seen ? U8(std::min(255.0f, sum[k] / (coverage / 765.0f))) : 0;
            // Averaged over the covered samples only: 4 opaque samples out of 16 give 3060 / 12 =
            // 255, not a quarter of that.
            out[3] = covered ? U8(std::min<U32>(255, coverage / (3 * covered))) : 0;
         }
      bitmap->buildMipLevels();
      return bitmap;
   }

}

void tsBuildBillboards(TSShapeInstance& instance)
{
   TSShape* shape = instance.getShape();
   if (!shape || !shape->billboardDetails.empty() || !dglIsGLLoaded())
      return;
   bool any = false;
   for (const TSShape::Detail& d : shape->details)
      any = any || d.subShapeNum < 0;
   if (!any)
      return;
   // One slot per detail, null for ordinary ones, so a detail's index works in both lists. Once
   // sized, the list also stops a second build.
   shape->billboardDetails.setSize(shape->details.size());
   for (TSBillboardDetail*& b : shape->billboardDetails)
      b = nullptr;
   // takePicture changes the instance's current detail, so it is put back after the loop.
   const S32 savedDetail = instance.getCurrentDetail();
   const F32 savedIntra = instance.getCurrentIntraDetail();
   for (U32 d = 0; d < shape->details.size(); ++d)
   {
      if (shape->details[d].subShapeNum >= 0)
         continue;
      TSBillboardDetail* billboard = new TSBillboardDetail;
      billboard->params = TSBillboardParams::unpack(U32(shape->details[d].objectDetailNum));
      const TSBillboardParams& p = billboard->params;
      const F32 r = shape->radius;
      billboard->corners[0].set(-r, 0, r);
      billboard->corners[1].set(r, 0, r);
      billboard->corners[2].set(r, 0, -r);
      billboard->corners[3].set(-r, 0, -r);
      billboard->center = shape->center;
      // Stored before the check below, so a detail that cannot be pictured still has an entry,
      // with no textures, and render draws nothing for it.
      shape->billboardDetails[d] = billboard;
      // A detail cannot picture itself nor another billboard.
      if (p.detailLevel == S32(d) || U32(p.detailLevel) >= shape->details.size() ||
          shape->details[U32(p.detailLevel)].subShapeNum < 0)
         continue;

      // Picture i looks from the direction where the choice of picture
      // (choosePicture) starts its step: angle i * 2 pi / e - pi about z,
      // ring k at the polar angle plus k ring steps from +z.
      const F32 ringStep = p.polarSteps ? (F32(M_PI) / 2.0f - p.polarAngle) / F32(p.polarSteps) : 0.0f;
      Vector<Viewpoint> viewpoints;
      for (S32 i = 0; i < p.equatorSteps; ++i)
      {
         const F32 around = F32(i) * 2.0f * F32(M_PI) / F32(p.equatorSteps) - F32(M_PI);
         for (S32 k = 0; k < 2 * p.polarSteps + 1; ++k)
         {
            // One polar step at pi/4 gives rings at pi/4, pi/2 and 3 pi/4; no polar steps give a
            // single ring at the equator.
            const F32 fromZ = p.polarSteps ? p.polarAngle + F32(k) * ringStep : F32(M_PI) / 2.0f;
            const Point3F v(std::sin(around) * std::sin(fromZ), std::cos(around) * std::sin(fromZ), std::cos(fromZ));
            viewpoints.pushBack({v, Point3F(0, 0, 1)});
         }
      }
      if (p.includePoles)
      {
         viewpoints.pushBack({Point3F(0, 0, 1), Point3F(0, 1, 0)});
         viewpoints.pushBack({Point3F(0, 0, -1), Point3F(0, 1, 0)});
      }
      for (const Viewpoint& from : viewpoints)
         if (GBitmap* picture = takePicture(instance, p, from))
            billboard->textures.pushBack(TextureHandle::TextureHandleWithType(nullptr, picture, RegisteredTexture));
   }
   instance.setCurrentDetail(savedDetail, savedIntra);
}

void TSBillboardDetail::render(const TSShapeInstance& instance, F32 alpha) const
{
   if (textures.empty())
      return;
   dglPushMatrix();
   dglTranslate(center.x, center.y, center.z);
   MatrixF modelview;
   dglGetModelview(&modelview);
   MatrixF inverse = modelview;
   inverse.inverse();
   // Because the translation came first, the position in the inverse is the viewer's place
   // relative to the shape's centre.
   const Point3F v = inverse.getPosition();
   const TextureHandle& picture =
      instance.overrideTextureEnabled ? instance.overrideTexture : textures[U32(choosePicture(v))];

   // Turn the square (facing -y) toward the viewer about z.
   const F32 turn = std::atan2(v.x, -v.y);
   if (turn * turn > 0.0001f)
      dglRotateZ(turn * 180.0f / F32(M_PI));
   if (instance.scaled)
      dglScale(instance.renderScale, instance.renderScale, instance.renderScale);

   dglEnable(DglCapability::Texture2D);
   dglBindTexture(picture.getGLName());
   dglEnableAlphaBlend();
   // Otherwise the transparent parts of the square would write depth too and hide things behind it
   // that are drawn later.
   dglSetDepthWrite(false);
   dglSetColor(ColorF(1.0f, 1.0f, 1.0f, alpha));
   static const Point2F texCoords[4] = {Point2F(0, 0), Point2F(1, 0), Point2F(1, 1), Point2F(0, 1)};
   dglDrawPrimitive(DglPrimitive::TriangleFan, corners, texCoords, 4);
   dglSetDepthWrite(true);
   dglDisable(DglCapability::Blend);
   dglDisable(DglCapability::Texture2D);
   dglPopMatrix();
}
