// qelShape3DDraw.cpp -- drawing a 3D shape into the screen rectangle of its object, with a projection of its own.
#include "scene2d/shape3d/qelShape3D.h"

#include "dgl/dgl.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "platform/videoPrefs.h"
#include "scene2d/qelQuadBatch.h"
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
         GLfloat projection[16], modelview[16];
         glGetFloatv(GL_PROJECTION_MATRIX, projection);
         glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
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
   qelQuadBatch::standard().flush(true);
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
   glPushAttrib(GL_ALL_ATTRIB_BITS);
   dglSetViewport(box);
   S32 windowWidth = 0, windowHeight = 0;
   Platform::windowExtent(windowWidth, windowHeight);
   glEnable(GL_SCISSOR_TEST);
   glScissor(scissor.point.x, windowHeight - scissor.point.y - scissor.extent.y, scissor.extent.x, scissor.extent.y);

   // Reset the depth of the box to the middle of the range: earlier shapes
   // do not hide this one.
   glMatrixMode(GL_PROJECTION);
   glPushMatrix();
   glLoadIdentity();
   glMatrixMode(GL_MODELVIEW);
   glPushMatrix();
   glLoadIdentity();
   glEnable(GL_DEPTH_TEST);
   glDepthMask(GL_TRUE);
   glDepthFunc(GL_ALWAYS);
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
   glBegin(GL_QUADS);
   glVertex3f(-1.0f, -1.0f, 0.0f);
   glVertex3f(1.0f, -1.0f, 0.0f);
   glVertex3f(1.0f, 1.0f, 0.0f);
   glVertex3f(-1.0f, 1.0f, 0.0f);
   glEnd();
   glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

   // The shape's bounds fill the box.
   glMatrixMode(GL_PROJECTION);
   glOrtho(-halfX, halfX, -halfY, halfY, -depth, 10.0f * depth);
   glMatrixMode(GL_MODELVIEW);
   MatrixF rotation;
   mRotation.toMatrix(rotation);
   dglMultMatrix(&rotation);
   glScalef(mShapeScale.x, mShapeScale.y, mShapeScale.z);
   const Point2F size = getSize();
   const Point3F& c = shape->center;
   glTranslatef(-c.x - mShapeOffset.x / size.x, -c.y - mShapeOffset.y, -c.z - mShapeOffset.z / size.y);

   glDepthFunc(GL_LEQUAL);
   mInstance->setCurrentDetail(mDetailLevel, mIntraDetailLevel);
   mInstance->setAlpha(getBlendColour().alpha);
   mInstance->render();
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

   glMatrixMode(GL_MODELVIEW);
   glPopMatrix();
   glMatrixMode(GL_PROJECTION);
   glPopMatrix();
   glMatrixMode(GL_MODELVIEW);
   glPopAttrib();
   dglSetViewport(savedViewport);
   Parent::draw(viewArea, visibleArea);
}
