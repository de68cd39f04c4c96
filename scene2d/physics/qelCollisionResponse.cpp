// qelCollisionResponse.cpp -- resolving a found collision: separation or move to contact, the response modes, contact history.
#include "scene2d/physics/qelPhysics.h"

#include "console/console.h"

namespace
{
   constexpr F32 SeparationScale = 1.0001f;
   constexpr F32 ContactBackOff = 0.0001f;

   /// Each body of the status that receives this response, with its flag.
   template <typename Fn>
   void forReceivers(bool src, bool dst, qelCollisionStatus& status, Fn fn)
   {
      if (src && status.srcPhysics)
         fn(*status.srcPhysics);
      if (dst && status.dstPhysics)
         fn(*status.dstPhysics);
   }

   void respondRigid(bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      qelPhysics::mergeContacts(status);
      status.handled = true;
      qelPhysics& S = *status.srcPhysics;
      qelPhysics& D = *status.dstPhysics;
      const F32 toRadians = F32(MathPi / 180.0);
      Point2F N = -status.normal;
      Point2F rs = status.srcContacts[0] - S.getPosition();
      Point2F rd = status.dstContacts[0] - D.getPosition();
      // Angular velocities as radians per second, counter-clockwise positive.
      F32 ws = -S.getAngularVelocity() * toRadians;
      F32 wd = -D.getAngularVelocity() * toRadians;
      Point2F vs = S.getLinearVelocity() - rs.perp() * ws;
      Point2F vd = D.getLinearVelocity() - rd.perp() * wd;
      Point2F vrel = vd - vs;
      F32 vn = mathDot(vrel, N);
      if (vn > 0.0f)
         return;
      Point2F T = vrel - N * vn;
      T.normalise();
      F32 cs = rs.x * N.y - rs.y * N.x;
      F32 cd = rd.x * N.y - rd.y * N.x;
      // An immovable body takes no share of the impulse, whatever its mass:
      // a wall flagged immovable reflects like one of zero mass.
      const F32 sMass = S.isImmovable() ? 0.0f : S.getInverseMass();
      const F32 dMass = D.isImmovable() ? 0.0f : D.getInverseMass();
      const F32 sInertia = S.isImmovable() ? 0.0f : S.getInverseInertialMoment();
      const F32 dInertia = D.isImmovable() ? 0.0f : D.getInverseInertialMoment();
      F32 K = sMass + dMass + cs * cs * sInertia + cd * cd * dInertia;
      // Two immovable bodies: no impulse can change anything.
      if (K == 0.0f)
         return;
      F32 j = vn / K;
      // The source's material decides, whichever body receives the response.
      Point2F P = N * (-(1.0f + S.getRestitution()) * j) + T * (S.getFriction() * j);
      const F32 toDegrees = F32(180.0 / -MathPi);
      if (src && !S.isImmovable())
      {
         S.setLinearVelocity(S.getLinearVelocity() - P * S.getInverseMass());
         S.setAngularVelocity((ws + mathCross(rs, P) * S.getInverseInertialMoment()) * toDegrees);
      }
      if (dst && !D.isImmovable())
      {
         D.setLinearVelocity(D.getLinearVelocity() + P * D.getInverseMass());
         D.setAngularVelocity((wd - mathCross(rd, P) * D.getInverseInertialMoment()) * toDegrees);
      }
   }

   void respondBounce(bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      status.handled = true;
      // One reflection per collision, whatever the number of contact pairs.
      if (index != 0)
         return;
      Point2F n = status.normal;
      n.normalise();
      // The normal faces the source, so the source moves into the surface
      // against it and the destination along it.  A body already moving
      // away keeps its velocity: when both bodies of an overlap send
      // collisions, the second report must not undo the first reflection.
      auto bounce = [&](qelPhysics& body, F32 inward) {
         Point2F v = body.getLinearVelocity();
         F32 d = mathDot(v, n);
         if (d * inward > 0.0f && !mathIsZero(d))
            body.setLinearVelocity((v - n * (2.0f * d)) * body.getRestitution());
      };
      if (src && status.srcPhysics)
         bounce(*status.srcPhysics, -1.0f);
      if (dst && status.dstPhysics)
         bounce(*status.dstPhysics, 1.0f);
   }

   void respondClamp(bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      status.handled = true;
      Point2F n = status.normal;
      n.normalise();
      forReceivers(src, dst, status, [&](qelPhysics& body) {
         Point2F v = body.getLinearVelocity();
         F32 d = mathDot(v, n);
         if (d < 0.0f)
            body.setLinearVelocity(v - n * d);
      });
   }

   void respondSticky(bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      status.handled = true;
      forReceivers(src, dst, status, [](qelPhysics& body) { body.setAtRest(); });
   }

   void respondKill(bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      status.handled = true;
      forReceivers(src, dst, status, [](qelPhysics& body) {
         if (body.getOwner())
            body.getOwner()->safeDelete();
      });
   }

   void respondCustom(bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      status.handled = true;
      forReceivers(src, dst, status, [&](qelPhysics& body) {
         if (body.getOwner())
            body.getOwner()->resolveCustomCollision(status);
      });
   }

   void respond(S32 mode, bool src, bool dst, qelCollisionStatus& status, U32 index)
   {
      switch (mode)
      {
         case qelPhysics::ResponseRigid: respondRigid(src, dst, status, index); break;
         case qelPhysics::ResponseBounce: respondBounce(src, dst, status, index); break;
         case qelPhysics::ResponseClamp: respondClamp(src, dst, status, index); break;
         case qelPhysics::ResponseSticky: respondSticky(src, dst, status, index); break;
         case qelPhysics::ResponseKill: respondKill(src, dst, status, index); break;
         case qelPhysics::ResponseCustom: respondCustom(src, dst, status, index); break;
         default: break;
      }
   }
}

void qelPhysics::resolveCollision(qelCollisionStatus& status)
{
   if (!status.collided || !status.srcPhysics || !status.dstPhysics)
      return;
   if (status.overlapped)
      separateContacts(status);
   else
      moveToContact(status);
   resolveResponses(status);
   status.srcPhysics->recordContact(status);
}

void qelPhysics::separateContacts(qelCollisionStatus& status)
{
   status.handled = true;
   // One overlap gets one push, however many contact pairs describe it (a
   // face contact has two with the same offset): the deepest pair's offset.
   Point2F d(0.0f, 0.0f);
   for (U32 i = 0; i < status.contactCount && i < 2; i++)
   {
      Point2F pair = status.dstContacts[i] - status.srcContacts[i];
      if (pair.lenSquared() > d.lenSquared())
         d = pair;
   }
   d *= SeparationScale;
   if (mathIsZero(d.lenSquared()))
      return;
   qelPhysics* S = status.srcPhysics;
   qelPhysics* D = status.dstPhysics;
   const bool moveSource = status.srcReceivesResponse && S && !S->isImmovable();
   const bool moveDestination = status.dstReceivesResponse && D && !D->isImmovable();
   // When both give way each goes half the way: the pair ends apart by the
   // overlap, not by twice it.
   const F32 share = moveSource && moveDestination ? 0.5f : 1.0f;
   if (moveSource)
      S->setPosition(S->getPosition() + d * share);
   if (moveDestination)
      D->setPosition(D->getPosition() - d * share);
}

void qelPhysics::moveToContact(qelCollisionStatus& status)
{
   qelPhysics& S = *status.srcPhysics;
   if (status.overlapped || S.isImmovable())
      return;
   Point2F m = S.getLinearVelocity() * status.timeOfImpact;
   m.snapZero();
   if (mathIsZero(m.lenSquared()))
      return;
   // Stop a hair short of the contact so the next sweep starts outside.
   Point2F back = S.getLinearVelocity();
   back.normaliseTo(ContactBackOff);
   back.snapZero();
   if (m.lenSquared() > back.lenSquared())
      m -= back;
   S.setPosition(S.getPosition() + m);
}

void qelPhysics::mergeContacts(qelCollisionStatus& status)
{
   if (status.contactCount != 2)
      return;
   status.srcContacts[0] = (status.srcContacts[0] + status.srcContacts[1]) * 0.5f;
   status.dstContacts[0] = (status.dstContacts[0] + status.dstContacts[1]) * 0.5f;
   status.contactCount = 1;
}

void qelPhysics::resolveResponses(qelCollisionStatus& status)
{
   status.timeOfImpact = mathMax(0.0f, status.timeOfImpact);
   const bool src = status.srcReceivesResponse;
   const bool dst = status.dstReceivesResponse;
   if (!src && !dst)
      return;
   const S32 srcMode = status.srcPhysics->getCollisionResponse();
   const S32 dstMode = status.dstPhysics->getCollisionResponse();
   if (srcMode == dstMode || !src || !dst)
   {
      const S32 mode = src ? srcMode : dstMode;
      for (U32 i = 0; i < status.contactCount; i++)
         respond(mode, src, dst, status, i);
      return;
   }
   // Each body answers by its own mode.
   for (U32 i = 0; i < status.contactCount; i++)
   {
      respond(srcMode, true, false, status, i);
      respond(dstMode, false, true, status, i);
   }
}

void qelPhysics::recordContact(const qelCollisionStatus& status)
{
   if (!mContactHistoryEnabled)
      return;
   S32 max = Con::getIntVariable("$pref::QEL::contactHistoryMax", 16);
   F32 change = Con::getFloatVariable("$pref::QEL::contactHistoryChange", 0.5f);
   if (max < 1)
      return;
   Vector<qelCollisionStatus>& history = extras().contactHistory;
   for (U32 i = history.size(); i-- > 0;)
      if (history[i].srcContacts[0].equalsTol(status.srcContacts[0], change))
         return;
   while (history.size() >= U32(max))
      history.erase(0U);
   history.pushBack(status);
}
