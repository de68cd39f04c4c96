// qelSceneObjectCollision.cpp -- the swept move of a scene object: candidates, collision gathering, dispatch and casts.
#include "scene2d/qelSceneObject.h"

#include "console/console.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"

#include <algorithm>

namespace
{
   constexpr U32 UnlimitedPassCap = 256;

   /// The candidates of one sweep, pinned while held: callbacks inside the
   /// sweep may delete objects, which then wait until the sweep lets go.
   /// Each sweep has its own list, so a callback may sweep the same object again.
   struct CandidateList
   {
      Vector<qelSceneObject*> objects;

      ~CandidateList()
      {
         for (U32 i = 0; i < objects.size(); i++)
            objects[i]->decPin();
      }
      static void add(qelContainerObject* object, void* data)
      {
         qelSceneObject* sceneObject = static_cast<qelSceneObject*>(object);
         sceneObject->incPin();
         static_cast<CandidateList*>(data)->objects.pushBack(sceneObject);
      }
   };

   /// The entry with the smallest time of impact; on equal times the later one.
   U32 earliest(const Vector<qelCollisionStatus>& list)
   {
      U32 best = 0;
      for (U32 i = 1; i < list.size(); i++)
         if (list[i].timeOfImpact <= list[best].timeOfImpact)
            best = i;
      return best;
   }
}

bool qelSceneObject::castCollisionList(F32 elapsed, Vector<qelCollisionStatus>& out)
{
   out.clear();
   if (!mSceneGraph)
      return false;
   CandidateList candidates;
   RectF sweep;
   if (!mSceneGraph->getContainer().findCollisionCandidates(this, elapsed, &CandidateList::add, &candidates, sweep) &&
       candidates.objects.empty())
      return false;
   qelCollisionStatus status;
   status.srcObject = this;
   status.srcPhysics = &mBody;
   for (U32 i = 0; i < candidates.objects.size(); i++)
   {
      qelSceneObject* other = candidates.objects[i];
      if (!other->isAlive() || other->getCollisionSuppress() || !other->canReceiveCollision())
         continue;
      status.dstObject = other;
      Vector<qelPhysics*>& bodies = other->getCollisionBodies(sweep);
      for (U32 b = 0; b < bodies.size(); b++)
      {
         status.dstPhysics = bodies[b];
         if (mBody.calculateCollision(elapsed, status))
            out.pushBack(status);
      }
   }
   if (out.size() > 1)
      std::stable_sort(out.begin(), out.end(), [](const qelCollisionStatus& a, const qelCollisionStatus& b) {
         return a.timeOfImpact < b.timeOfImpact;
      });
   return !out.empty();
}

bool qelSceneObject::castCollision(F32 elapsed, qelCollisionStatus& out)
{
   out.collided = false;
   Vector<qelCollisionStatus> hits;
   if (!castCollisionList(elapsed, hits))
      return false;
   // Queued objects are left out of a single cast.
   for (U32 i = 0; i < hits.size();)
      if (hits[i].dstObject->isQueuedForDelete())
         hits.erase(i);
      else
         i++;
   if (hits.empty())
      return false;
   out = hits[earliest(hits)];
   return true;
}

bool qelSceneObject::gatherCollisions(F32 elapsed, qelCollisionStatus& status, qelSceneStats& stats)
{
   status.handled = false;
   status.collided = false;
   if (!mSceneGraph)
      return false;
   CandidateList candidates;
   RectF sweep;
   mSceneGraph->getContainer().findCollisionCandidates(this, elapsed, &CandidateList::add, &candidates, sweep);
   if (!canSendCollision() || !isEnabled())
      return false;
   Vector<qelCollisionStatus> hits;
   status.srcObject = this;
   status.srcPhysics = &mBody;
   stats.potentialCollisions += candidates.objects.size();
   for (U32 i = 0; i < candidates.objects.size(); i++)
   {
      qelSceneObject* other = candidates.objects[i];
      if (!other->isAlive() || other->getCollisionSuppress() || !other->canReceiveCollision())
         continue;
      status.dstObject = other;
      Vector<qelPhysics*>& bodies = other->getCollisionBodies(sweep);
      for (U32 b = 0; b < bodies.size(); b++)
      {
         status.dstPhysics = bodies[b];
         if (!mBody.calculateCollision(elapsed, status))
            continue;
         // A trigger is never stopped or pushed: each of its contacts counts,
         // not only the earliest, so that everything inside it stays noted.
         if (other->getIsTrigger() || getIsTrigger())
         {
            dispatchCollision(status, stats);
            // The trigger's callbacks may have taken this object away.
            if (!isAlive(mSceneGraph) || !mSceneGraph)
               return false;
            if (!other->isAlive())
               break;
         }
         else
            hits.pushBack(status);
      }
   }
   if (hits.empty())
      return false;
   status = hits[earliest(hits)];
   dispatchCollision(status, stats);
   return true;
}

void qelSceneObject::dispatchCollision(qelCollisionStatus& status, qelSceneStats& stats)
{
   qelSceneObject* src = status.srcObject;
   qelSceneObject* dst = status.dstObject;
   stats.actualCollisions++;
   stats.contacts += status.contactCount;
   if (src->getCollisionCallback())
      src->sendCollisionCallback(status);
   if (dst && dst->isAlive() && dst->getCollisionCallback() &&
       Con::getBoolVariable("$pref::QEL::dualCollisionCallbacks", true))
   {
      qelCollisionStatus mirrored;
      status.mirror(mirrored);
      dst->sendCollisionCallback(mirrored);
   }
   if (!src->isAlive())
      return;
   src->noteCollision(status);
   if (dst && dst->isAlive())
      dst->noteCollision(status);
   if (!src->isAlive() || (dst && !dst->isAlive()))
      return;
   status.srcReceivesResponse = src->canSendPhysics() && !src->isMountedRigid();
   status.dstReceivesResponse = dst && dst->canReceivePhysics() && !dst->isMountedRigid();
   if ((status.srcReceivesResponse || status.dstReceivesResponse) && !src->getIsTrigger() &&
       !(dst && dst->getIsTrigger()))
      qelPhysics::resolveCollision(status);
}

void qelSceneObject::sendCollisionCallback(qelCollisionStatus& status)
{
   char toi[32], normal[64], count[16], contacts[128];
   Platform::sprintf(toi, sizeof(toi), "%f", F64(status.timeOfImpact));
   Platform::sprintf(normal, sizeof(normal), "%f %f", F64(status.normal.x), F64(status.normal.y));
   Platform::sprintf(count, sizeof(count), "%d", S32(status.contactCount));
   contacts[0] = 0;
   if (status.contactCount == 1)
      Platform::sprintf(contacts, sizeof(contacts), "%f %f", F64(status.srcContacts[0].x),
                        F64(status.srcContacts[0].y));
   else if (status.contactCount >= 2)
      Platform::sprintf(contacts, sizeof(contacts), "%f %f %f %f", F64(status.srcContacts[0].x),
                        F64(status.srcContacts[0].y), F64(status.srcContacts[1].x), F64(status.srcContacts[1].y));
   SimObject* hitOwner = nullptr;
   if (status.dstPhysics && status.dstPhysics->getOwner())
      hitOwner = status.dstPhysics->getOwner()->getPhysicsScriptObject();
   const char* srcName = status.srcPhysics && status.srcPhysics->getReferenceName() ? status.srcPhysics->getReferenceName() : "";
   const char* dstName = status.dstPhysics && status.dstPhysics->getReferenceName() ? status.dstPhysics->getReferenceName() : "";
   SimObjectPin pin(this);
   Con::executefOnObject(this, 8, "onCollision", Con::getIntArg(hitOwner ? S32(hitOwner->getId()) : 0), srcName,
                         dstName, toi, normal, count, contacts);
}

void qelSceneObject::moveWithCollisions(F32 elapsed, qelSceneStats& stats)
{
   updateSpatialBins(false);
   if (!canSendCollision())
   {
      mBody.applyDamping(elapsed);
      mBody.integrate(elapsed);
      updateSpatialBins(false);
      return;
   }
   qelSceneGraph* graph = mSceneGraph;
   F32 remaining = elapsed;
   const U32 maxIterations = mBody.getCollisionMaxIterations();
   U32 iterationsLeft = maxIterations;
   // Without a limit, passes that only separate overlaps use no time: cap them.
   U32 passesLeft = UnlimitedPassCap;
   qelCollisionStatus status;
   for (;;)
   {
      gatherCollisions(remaining, status, stats);
      if (!isAlive(graph) || !graph)
         return;
      if (!status.handled || mBody.isImmovable() || mathIsZero(status.timeOfImpact))
      {
         mBody.applyDamping(remaining);
         mBody.integrate(remaining);
         updateSpatialBins(false);
         return;
      }
      // The response has already moved the body to the contact: only the
      // time it took is used up.
      if (status.timeOfImpact > 0.0f)
      {
         remaining -= status.timeOfImpact;
         updateSpatialBins(false);
      }
      if (maxIterations > 0 && --iterationsLeft == 0)
         return;
      if (--passesLeft == 0)
         return;
      if (!(remaining > 0.0f))
         return;
   }
}

Vector<qelPhysics*>& qelSceneObject::getCollisionBodies(const RectF&)
{
   // Listed at the first query: most objects are never asked, and the list
   // would take a block of its own in each of them.
   if (mCollisionBodies.empty())
      mCollisionBodies.pushBack(&mBody);
   return mCollisionBodies;
}
