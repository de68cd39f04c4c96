// qelSceneObjectRender.cpp -- a scene object's blend state, debug overlays, mouse callbacks and the GUI control that follows it.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneViewer.h"

void qelSceneObject::applyBlendState() const
{
   if (mBlendingEnabled)
   {
      glEnable(GL_BLEND);
      glBlendFunc(GLenum(mSrcBlendFactor), GLenum(mDstBlendFactor));
      glColor4fv(&mBlendColor.red);
   }
   else
      resetBlendState();
}

void qelSceneObject::resetBlendState()
{
   glDisable(GL_BLEND);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void qelSceneObject::setBlending(bool enabled, S32 srcFactor, S32 dstFactor)
{
   mBlendingEnabled = enabled;
   mSrcBlendFactor = srcFactor;
   mDstBlendFactor = dstFactor;
}

namespace
{
   void line(const Point2F& a, const Point2F& b)
   {
      glVertex2f(a.x, a.y);
      glVertex2f(b.x, b.y);
   }
   void cross(const Point2F& p, F32 r)
   {
      line(Point2F(p.x - r, p.y), Point2F(p.x + r, p.y));
      line(Point2F(p.x, p.y - r), Point2F(p.x, p.y + r));
   }
   void rectLoop(F32 left, F32 top, F32 right, F32 bottom)
   {
      glBegin(GL_LINE_LOOP);
      glVertex2f(left, top);
      glVertex2f(right, top);
      glVertex2f(right, bottom);
      glVertex2f(left, bottom);
      glEnd();
   }
}

void qelSceneObject::draw(const RectF& viewArea, const RectF& visibleArea)
{
   if (!mSceneGraph)
      return;
   const U32 mask = mDebugMask | mSceneGraph->getDebugMask();
   const auto on = [mask](U32 mode) { return (mask & (1u << mode)) != 0; };
   if (!on(DebugContactHistory) && mBody.getContactHistoryEnabled())
   {
      mBody.setContactHistoryEnabled(false);
      mBody.clearContactHistory();
   }
   if (mask == 0 || mask == 1)
      return;
   glDisable(GL_BLEND);
   // Overlay colours go to glColor3f as given: GL clamps 255 and 128 to 1.
   const Point2F size = mBody.getSize();
   const F32 markRadius = mathMin(0.2f * size.x, 0.2f * size.y);
   if (on(DebugBoundingBoxes))
   {
      glColor3f(0.0f, 255.0f, 255.0f);
      glBegin(GL_LINE_LOOP);
      for (U32 i = 0; i < 4; i++)
         glVertex2f(mWorldQuad[i].x, mWorldQuad[i].y);
      glEnd();
      glColor3f(0.0f, 128.0f, 128.0f);
      const RectF& r = worldClipRect;
      rectLoop(r.point.x, r.point.y, r.point.x + r.extent.x, r.point.y + r.extent.y);
   }
   if (on(DebugSortPoint))
   {
      const Point2F half = mBody.getHalfSize();
      const Point2F s = mBody.getPosition() + Point2F(half.x * mSortPoint.x, half.y * mSortPoint.y);
      const F32 r = markRadius;
      glColor3f(128.0f, 0.0f, 128.0f);
      glBegin(GL_LINES);
      line(s - Point2F(r, r), s + Point2F(r, r));
      line(Point2F(s.x - r, s.y + r), Point2F(s.x + r, s.y - r));
      glEnd();
   }
   if (on(DebugCollisionBounds) && (canSendCollision() || canReceiveCollision()))
   {
      glColor3f(0.0f, 255.0f, 0.0f);
      mBody.renderCollisionBounds();
   }
   if (on(DebugContactHistory))
   {
      mBody.setContactHistoryEnabled(true);
      mBody.renderContactHistory();
   }
   if (on(DebugLinkPoints) && !getLinkPoints().empty())
   {
      glColor3f(255.0f, 255.0f, 0.0f);
      glBegin(GL_LINES);
      for (const LinkPoint& point : getLinkPoints())
         cross(point.worldPosition, markRadius);
      glEnd();
   }
   if (on(DebugMount) && mMountParent)
   {
      if (LinkPoint* point = mMountParent->findLinkPoint(getMountLinkId()))
      {
         glBegin(GL_LINES);
         glColor3f(255.0f, 0.0f, 0.0f);
         line(mBody.getPosition(), point->worldPosition);
         glColor3f(255.0f, 0.0f, 128.0f);
         line(mMountParent->getPosition(), point->worldPosition);
         glEnd();
      }
   }
   if (on(DebugWorldLimits) && mWorldLimitMode != LimitOff)
   {
      glColor3f(255.0f, 255.0f, 255.0f);
      rectLoop(mWorldLimitMin.x, mWorldLimitMin.y, mWorldLimitMax.x, mWorldLimitMax.y);
   }
}

void qelSceneObject::sendMouseCallback(const char* name, U8 modifiers, const Point2F& world, U8 clickCount)
{
   char modifierText[16], pointText[64], countText[16];
   Platform::sprintf(modifierText, sizeof(modifierText), "%d", S32(modifiers));
   Platform::sprintf(pointText, sizeof(pointText), "%f %f", F64(world.x), F64(world.y));
   Platform::sprintf(countText, sizeof(countText), "%d", S32(clickCount));
   Con::executefOnObject(this, 4, name, modifierText, pointText, countText);
}

// ---- Attached GUI control ---------------------------------------------------------------------

void qelSceneObject::attachGui(SimObject* control, qelSceneViewer* window, bool sizeControl)
{
   if (!control || !window)
      return;
   Extras& x = extras();
   x.attachedGui = control;
   x.attachedWindow = window->getViewerObject();
   x.attachedViewer = window;
   x.attachSizesControl = sizeControl;
   window->adoptControl(control);
}

void qelSceneObject::detachGui()
{
   if (!mExtras)
      return;
   mExtras->attachedGui = nullptr;
   mExtras->attachedWindow = nullptr;
   mExtras->attachedViewer = nullptr;
}

void qelSceneObject::updateAttachedGui()
{
   if (!hasAttachedGui())
      return;
   qelSceneViewer* window = mExtras->attachedViewer;
   if (window->getViewedSceneGraph() != mSceneGraph)
   {
      Con::warnf("qelSceneObject::updateAttachedGui() - qelSceneWindow is not attached to my qelSceneGraph!");
      detachGui();
      return;
   }
   const RectF& clip = worldClipRect;
   RectI bounds;
   if (mExtras->attachSizesControl)
   {
      const Point2F min = window->sceneToWindow(clip.point);
      const Point2F max = window->sceneToWindow(clip.point + clip.extent);
      bounds.point.set(S32(min.x), S32(min.y));
      bounds.extent.set(S32(max.x - min.x), S32(max.y - min.y));
   }
   else
   {
      const Point2F centre = window->sceneToWindow(clip.point + clip.extent * 0.5f);
      bounds.extent = window->getControlExtent(mExtras->attachedGui);
      bounds.point.set(S32(centre.x - F32(bounds.extent.x / 2)), S32(centre.y - F32(bounds.extent.y / 2)));
   }
   window->placeControl(mExtras->attachedGui, bounds);
}
