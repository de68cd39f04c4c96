// qelSceneObjectWorldLimits.cpp -- keeping a scene object inside its world-limit area with four edge bodies.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelNameTables.h"

namespace
{
   // These values index SideNames, the edge bodies, their collision records and outside[] in
   // checkWorldLimits, so all of them must keep this order.
   enum Side { Left, Right, Top, Bottom };
   const char* const SideNames[4] = { "left", "right", "top", "bottom" };
}

// Both checks come before the first assignment, so a rejected call leaves the previous limit
// untouched.
void qelSceneObject::setWorldLimit(S32 mode, const Point2F& min, const Point2F& max, bool callback)
{
   if (mode < LimitOff || mode >= LimitInvalid)
   {
      Con::warnf("qelSceneObject::setWorldLimit - Invalid World Limit!");
      return;
   }
   // LimitOff skips the area check. The finite test is needed because a NaN corner makes both size
   // comparisons false and would pass them.
   if (mode != LimitOff && (mathFabs(max.x - min.x) > MaxWorldLimitSize || mathFabs(max.y - min.y) > MaxWorldLimitSize ||
                            !qelIsFinite(min) || !qelIsFinite(max)))
   {
      Con::warnf("qelSceneObject::setWorldLimit - World Limit Area is too large!  Maximum width/height is %f!",
                 F64(MaxWorldLimitSize));
      return;
   }
   mWorldLimitMode = mode;
   mWorldLimitCallback = callback;
   mWorldLimitMin = min;
   // Goes last: it re-places existing edges from both corners, so the minimum must already be
   // stored.
   setWorldLimitMax(max);
}

void qelSceneObject::setWorldLimitMin(const Point2F& min)
{
   mWorldLimitMin = min;
   // Passing the present maximum back in moves any existing edges to the new minimum.
   setWorldLimitMax(mWorldLimitMax);
}

void qelSceneObject::setWorldLimitMax(const Point2F& max)
{
   mWorldLimitMax = max;
   // Before the edges exist, storing the corner is enough; limitEdges() places them from the
   // stored corners when it builds them.
   if (mExtras && mExtras->limitEdges)
      placeLimitEdges();
}

// Needs the edges to exist. Each centre lies half an edge size outside its limit, so the inner
// face falls on the limit itself: with min x -50 and edge size S, the left centre is at -50 - S/2
// and its right face at -50.
void qelSceneObject::placeLimitEdges()
{
   const Point2F& a = mWorldLimitMin;
   const Point2F& b = mWorldLimitMax;
   const Point2F c = (a + b) * 0.5f;
   const F32 d = MaxWorldLimitSize * 0.5f;
   qelPhysics* edges = mExtras->limitEdges->bodies;
   edges[Left].setPosition(Point2F(a.x - d, c.y));
   edges[Right].setPosition(Point2F(b.x + d, c.y));
   edges[Top].setPosition(Point2F(c.x, a.y - d));
   edges[Bottom].setPosition(Point2F(c.x, b.y + d));
}

// Builds the edges on first use and returns the same ones afterwards.
qelSceneObject::WorldLimitEdges& qelSceneObject::limitEdges()
{
   Extras& x = extras();
   if (x.limitEdges)
      return *x.limitEdges;
   x.limitEdges = std::make_unique<WorldLimitEdges>();
   for (U32 side = 0; side < 4; side++)
   {
      qelPhysics& edge = x.limitEdges->bodies[side];
      edge.initialise(this, nullptr);
      edge.setDensity(0.0f);
      edge.setFriction(0.0f);
      edge.setCollisionPolyPrimitive(4);
      edge.setSize(Point2F(MaxWorldLimitSize, MaxWorldLimitSize));
      // An edge never receives a response (the statuses say so), so its own mode plays no part.
      edge.setCollisionDetection(qelPhysics::DetectPolygon);
      qelCollisionStatus& status = x.limitEdges->status[side];
      status.srcObject = this;   // so a CUSTOM detection is asked of a real object
      status.srcPhysics = &mBody;
      status.dstPhysics = &edge;
      status.srcReceivesResponse = true;
      status.dstReceivesResponse = false;
   }
   placeLimitEdges();
   return *x.limitEdges;
}

// Centres an area 25 times the object's size on it, keeping mode and callback: size 4 x 2 at the
// origin gives (-50, -25) to (50, 25).
void qelSceneObject::setDefaultWorldLimit()
{
   const Point2F h = mBody.getSize() * (25.0f * 0.5f);
   setWorldLimit(mWorldLimitMode, mBody.getPosition() - h, mBody.getPosition() + h, mWorldLimitCallback);
}

void qelSceneObject::checkWorldLimits(F32 elapsed)
{
   if (mWorldLimitMode == LimitOff)
      return;
   F32 bounds[4];
   getWorldBounds(bounds);
   // Touching a limit exactly does not count as outside. The flags are taken once, before a
   // response can move the object.
   const bool outside[4] = { bounds[0] < mWorldLimitMin.x, bounds[1] > mWorldLimitMax.x, bounds[2] < mWorldLimitMin.y,
                             bounds[3] > mWorldLimitMax.y };
   bool responded = false;
   for (U32 side = 0; side < 4; side++)
   {
      if (!outside[side])
         continue;
      // Each test starts from a clean record: only the bodies and objects carry over.
      qelCollisionStatus& status = limitEdges().status[side];
      status.handled = status.collided = status.overlapped = false;
      status.srcReceivesResponse = true;
      status.dstReceivesResponse = false;
      if (!mBody.calculateCollision(elapsed, status))
         continue;
      responded = true;
      respondWorldLimit(status, SideNames[side]);
      // The response may have run script or called safeDelete, so the object is checked before it
      // is used again.
      if (!isAlive())
         return;
   }
   if (responded)
      updateSpatialBins(false);
}

void qelSceneObject::respondWorldLimit(qelCollisionStatus& status, const char* side)
{
   // Contact without overlap matters to rigid mode alone; the other modes wait, callback included,
   // until the object overlaps the edge.
   if (!status.overlapped && mWorldLimitMode != LimitRigid)
      return;
   // A false result from the callback cancels the response, LimitKill included.
   if (mWorldLimitCallback && !callScript("onWorldLimit", 2, qelWorldLimitModeToName(mWorldLimitMode), side))
      return;
   qelPhysics::mergeContacts(status);
   switch (mWorldLimitMode)
   {
      case LimitRigid:
      case LimitBounce:
      case LimitClamp:
      {
         // The limit's response is borrowed for this one resolve, then the body's own setting is
         // put back for its other collisions.
         const S32 previous = mBody.getCollisionResponse();
         const S32 response = mWorldLimitMode == LimitRigid    ? qelPhysics::ResponseRigid
                              : mWorldLimitMode == LimitBounce ? qelPhysics::ResponseBounce
                                                               : qelPhysics::ResponseClamp;
         mBody.setCollisionResponse(response);
         qelPhysics::separateContacts(status);
         qelPhysics::resolveResponses(status);
         mBody.setCollisionResponse(previous);
         break;
      }
      case LimitSticky:
         qelPhysics::separateContacts(status);
         mBody.setAtRest();
         break;
      case LimitKill:
         safeDelete();
         break;
      default:
         break;
   }
}
