// qelShape3DDraw.cpp -- drawing a 3D shape into the screen rectangle of its object, with a projection of its own.
#include "scene2d/shape3d/qelShape3D.h"

#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglRenderState.h"
#include "dgl/dglTextureState.h"
#include "platform/platformString.h"
#include "platform/videoPrefs.h"
#include "shapes3d/tsShape.h"
#include "shapes3d/tsShapeInstance.h"

namespace
{
   /// Where the current projection and model-view put a scene point, in
   /// window pixels (y down) of the current viewport.
   class ScreenMapping
   {
   public:
      ScreenMapping()
      {
         F32 projection[16], modelview[16];
         dglGetMatrix(DglMatrixMode::Projection, projection);
         dglGetMatrix(DglMatrixMode::Modelview, modelview);
         // Column-major: m[column * 4 + row].
         for (S32 c = 0; c < 4; c++)
            for (S32 r = 0; r < 4; r++)
            {
               F32 sum = 0.0f;
               for (S32 k = 0; k < 4; k++)
                  sum += projection[k * 4 + r] * modelview[c * 4 + k];
               mMatrix[c * 4 + r] = sum;
            }
         mViewport = dglGetViewport();
      }

      Point2F toWindow(const Point2F& p) const
      {
         const F32 x = mMatrix[0] * p.x + mMatrix[4] * p.y + mMatrix[12];
         const F32 y = mMatrix[1] * p.x + mMatrix[5] * p.y + mMatrix[13];
         F32 w = mMatrix[3] * p.x + mMatrix[7] * p.y + mMatrix[15];
         if (w == 0.0f)
            w = 1.0f;
         return Point2F(F32(mViewport.point.x) + (x / w + 1.0f) * 0.5f * F32(mViewport.extent.x),
                        F32(mViewport.point.y) + (1.0f - y / w) * 0.5f * F32(mViewport.extent.y));
      }

   private:
      F32 mMatrix[16];
      RectI mViewport;
   };

   /// The window-pixel rectangle covering a scene rectangle (corners truncated).
   RectI screenRect(const RectF& area)
   {
      const ScreenMapping mapping;
      const Point2F a = mapping.toWindow(area.point);
      const Point2F b = mapping.toWindow(area.point + area.extent);
      // Far outside the window the pixels need not be exact, only fit an S32.
      const auto pixel = [](F32 v) { return S32(mathClampF(v, -16777216.0f, 16777216.0f)); };
      const S32 left = pixel(mathMin(a.x, b.x)), right = pixel(mathMax(a.x, b.x));
      const S32 top = pixel(mathMin(a.y, b.y)), bottom = pixel(mathMax(a.y, b.y));
      return RectI(left, top, right - left, bottom - top);
   }

   /// The Direct3D device of old preference files draws no shapes.
   bool drawingDisabled()
   {
      const char* device = Video::prefs().displayDevice;
      return device && Platform::stricmp(device, "D3D") == 0;
   }
}

void qelShape3D::draw(const RectF& viewArea, const RectF& visibleArea)
{
   const TSShape* shape = mInstance ? mInstance->getShape() : nullptr;
   if (!shape || drawingDisabled())
   {
      Parent::draw(viewArea, visibleArea);
      return;
   }
   // A shape flat in x or y, or of no size, has no projection that fills the box.
   const F32 halfX = (shape->bounds.max.x - shape->bounds.min.x) * 0.5f;
   const F32 halfY = (shape->bounds.max.y - shape->bounds.min.y) * 0.5f;
   const F32 largestScale = mathMax(mShapeScale.x, mathMax(mShapeScale.y, mShapeScale.z));
   const F32 depth = shape->radius * largestScale;
   dglFlush();
   // The box becomes the viewport; the scissor keeps the depth reset and
   // the shape inside what the viewport showed before.
   const RectI box = screenRect(getWorldClipRect());
   const RectI savedViewport = dglGetViewport();
   RectI scissor = box;
   if (!(halfX > 0.0f && halfY > 0.0f && depth > 0.0f) || box.extent.x <= 0 || box.extent.y <= 0 ||
       !scissor.intersect(savedViewport))
   {
      Parent::draw(viewArea, visibleArea);
      return;
   }
   dglPushState();
   dglSetViewport(box);
   dglEnable(DglCapability::ScissorTest);
   dglSetScissor(scissor);

   // The depth of the box goes to the middle of the range, so nothing
   // drawn before (an earlier shape, or this one last frame: nothing else
   // clears the depth buffer) hides this one.  A clear passes no fragment
   // test: a quad would meet the scene's alpha test with whatever colour
   // the objects behind left current (a faded-out one leaves alpha 0).
   dglSetDepthWrite(true);
   dglClearDepth(0.5f);
   dglEnable(DglCapability::DepthTest);
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglPushMatrix();
   dglLoadIdentity();
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPushMatrix();
   dglLoadIdentity();

   // The shape's bounds fill the box.
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglOrtho(-halfX, halfX, -halfY, halfY, -depth, 10.0f * depth);
   dglSetMatrixMode(DglMatrixMode::Modelview);
   MatrixF rotation;
   mRotation.toMatrix(rotation);
   dglMultMatrix(&rotation);
   dglScale(mShapeScale.x, mShapeScale.y, mShapeScale.z);
   const Point2F size = getSize();
   const Point3F& c = shape->center;
   dglTranslate(-c.x - mShapeOffset.x / size.x, -c.y - mShapeOffset.y, -c.z - mShapeOffset.z / size.y);

   dglSetDepthFunc(DglCompare::LessEqual);
   mInstance->setCurrentDetail(mDetailLevel, mIntraDetailLevel);
   mInstance->setAlpha(getBlendColour().alpha);
   mInstance->render();
   dglSetTextureEnv(DglTextureEnv::Modulate);

   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPopMatrix();
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglPopMatrix();
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPopState();
   dglSetViewport(savedViewport);
   Parent::draw(viewArea, visibleArea);
}
