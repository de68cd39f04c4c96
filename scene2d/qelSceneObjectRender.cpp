// qelSceneObjectRender.cpp -- a scene object's blend state, debug overlays, mouse callbacks and the GUI control that follows it.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneViewer.h"

#include <vector>

// Turns a scene object's stored settings into render state, overlay drawing and script calls. The
// blend fields are stored first and reach the renderer when applyBlendState runs. The debug
// overlays are chosen by the object's own mask joined with the scene's, and they also switch
// contact recording in the body on and off. An attached GUI control is remembered in mExtras
// together with its window; each update places it again from worldClipRect, until it is detached
// or the window shows another scene.
void qelSceneObject::applyBlendState() const
{
   if (mBlendingEnabled)
   {
      dglEnable(DglCapability::Blend);
      dglSetBlendFunc(DglBlendFactor(mSrcBlendFactor), DglBlendFactor(mDstBlendFactor));
      dglSetColor(mBlendColor);
   }
   else
      resetBlendState();
}

// Blending off and opaque white, so a colour set for one object doesn't tint what is drawn next.
// It reads no member, and applyBlendState uses it for objects with blending disabled, whose
// mBlendColor is therefore ignored.
void qelSceneObject::resetBlendState()
{
   dglDisable(DglCapability::Blend);
   dglSetColor(ColorF(1.0f, 1.0f, 1.0f, 1.0f));
}

// Stores the values only; the renderer sees them at the next applyBlendState. The factors are kept
// even when enabled is false.
void qelSceneObject::setBlending(bool enabled, S32 srcFactor, S32 dstFactor)
{
   mBlendingEnabled = enabled;
   mSrcBlendFactor = srcFactor;
   mDstBlendFactor = dstFactor;
}

namespace
{
   // Appends two separate segments, four points in all, so many crosses can share one Lines call.
   // For p (1, 2) and r 0.5 they run from (0.5, 2) to (1.5, 2) and from (1, 1.5) to (1, 2.5).
   void cross(std::vector<Point2F>& lines, const Point2F& p, F32 r)
   {
      lines.push_back(Point2F(p.x - r, p.y));
      lines.push_back(Point2F(p.x + r, p.y));
      lines.push_back(Point2F(p.x, p.y - r));
      lines.push_back(Point2F(p.x, p.y + r));
   }
   void rectLoop(F32 left, F32 top, F32 right, F32 bottom)
   {
      const Point2F loop[4] = {Point2F(left, top), Point2F(right, top), Point2F(right, bottom), Point2F(left, bottom)};
      dglDrawPrimitive(DglPrimitive::LineLoop, loop, 4);
   }
   /// Overlay colours go to GL as given: it clamps 255 and 128 to 1.
   ColorF overlayColour(F32 red, F32 green, F32 blue)
   {
      return ColorF(red, green, blue, 1.0f);
   }
}

// Draws each overlay whose bit is set in either mask, so a bit in the scene's mask can't be
// switched off from the object.
void qelSceneObject::draw(const RectF& viewArea, const RectF& visibleArea)
{
   if (!mSceneGraph)
      return;
   const U32 mask = mDebugMask | mSceneGraph->getDebugMask();
   // A mode is a bit number, not a mask: mode 3 tests the value 8.
   const auto on = [mask](U32 mode) { return (mask & (1u << mode)) != 0; };
   // Must come before the early return below, or clearing the last mode would leave the body
   // recording contacts.
   if (!on(DebugContactHistory) && mBody.getContactHistoryEnabled())
   {
      mBody.setContactHistoryEnabled(false);
      mBody.clearContactHistory();
   }
   if (mask == 0 || mask == 1)
      return;
   dglDisable(DglCapability::Blend);
   const Point2F size = mBody.getSize();
   // A fifth of the shorter side, so marks stay in proportion: a 10 by 4 object gets 0.8.
   const F32 markRadius = mathMin(0.2f * size.x, 0.2f * size.y);
   if (on(DebugBoundingBoxes))
   {
      dglSetColor(overlayColour(0.0f, 255.0f, 255.0f));
      dglDrawPrimitive(DglPrimitive::LineLoop, mWorldQuad, 4);
      dglSetColor(overlayColour(0.0f, 128.0f, 128.0f));
      const RectF& r = worldClipRect;
      rectLoop(r.point.x, r.point.y, r.point.x + r.extent.x, r.point.y + r.extent.y);
   }
   if (on(DebugSortPoint))
   {
      const Point2F half = mBody.getHalfSize();
      // The sort point is in units of half the size and isn't turned with the object. With half
      // size (4, 2), position (10, 10) and sort point (0.5, -1) the mark is at (12, 8).
      const Point2F s = mBody.getPosition() + Point2F(half.x * mSortPoint.x, half.y * mSortPoint.y);
      const F32 r = markRadius;
      const Point2F lines[4] = {s - Point2F(r, r), s + Point2F(r, r), Point2F(s.x - r, s.y + r),
                                Point2F(s.x + r, s.y - r)};
      dglSetColor(overlayColour(128.0f, 0.0f, 128.0f));
      dglDrawPrimitive(DglPrimitive::Lines, lines, 4);
   }
   if (on(DebugCollisionBounds) && (canSendCollision() || canReceiveCollision()))
   {
      dglSetColor(overlayColour(0.0f, 255.0f, 0.0f));
      mBody.renderCollisionBounds();
   }
   if (on(DebugContactHistory))
   {
      mBody.setContactHistoryEnabled(true);
      mBody.renderContactHistory();
   }
   if (on(DebugLinkPoints) && !getLinkPoints().empty())
   {
      // All crosses are gathered first and drawn with a single call.
      std::vector<Point2F> lines;
      for (const LinkPoint& point : getLinkPoints())
         cross(lines, point.worldPosition, markRadius);
      dglSetColor(overlayColour(255.0f, 255.0f, 0.0f));
      dglDrawPrimitive(DglPrimitive::Lines, lines.data(), lines.size());
   }
   if (on(DebugMount) && mMountParent)
   {
      // Without a matching link point on the parent nothing is drawn for the mount.
      if (LinkPoint* point = mMountParent->findLinkPoint(getMountLinkId()))
      {
         // Two segments that meet at the link point: red from this object, pink from the parent.
         const Point2F lines[4] = {mBody.getPosition(), point->worldPosition, mMountParent->getPosition(),
                                   point->worldPosition};
         const ColorF red = overlayColour(255.0f, 0.0f, 0.0f), pink = overlayColour(255.0f, 0.0f, 128.0f);
         const ColorF colours[4] = {red, red, pink, pink};
         dglDrawPrimitive(DglPrimitive::Lines, lines, colours, 4);
      }
   }
   if (on(DebugWorldLimits) && mWorldLimitMode != LimitOff)
   {
      dglSetColor(overlayColour(255.0f, 255.0f, 255.0f));
      rectLoop(mWorldLimitMin.x, mWorldLimitMin.y, mWorldLimitMax.x, mWorldLimitMax.y);
   }
}

// Script callbacks take text, so each value is formatted first; the position becomes one "x y"
// argument. The 4 counts the name and the three strings, and must change if an argument is added.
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

// Forgets the control without calling the window. The sizing flag may stay as it is, because
// attachGui writes it again.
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
   // Detaching here also means the warning comes once and not at each update.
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
      // Both corners are converted and the size is cut to whole pixels from their difference:
      // corners at (10.6, 20.2) and (50.9, 60.1) give position (10, 20) and extent (40, 39).
      const Point2F max = window->sceneToWindow(clip.point + clip.extent);
      bounds.point.set(S32(min.x), S32(min.y));
      bounds.extent.set(S32(max.x - min.x), S32(max.y - min.y));
   }
   else
   {
      // The control keeps its own size and is centred on the object. With the centre at x 100.5
      // and a width of 33, half is 16 in whole numbers and the left edge is 84.
      const Point2F centre = window->sceneToWindow(clip.point + clip.extent * 0.5f);
      bounds.extent = window->getControlExtent(mExtras->attachedGui);
      bounds.point.set(S32(centre.x - F32(bounds.extent.x / 2)), S32(centre.y - F32(bounds.extent.y / 2)));
   }
   window->placeControl(mExtras->attachedGui, bounds);
}
