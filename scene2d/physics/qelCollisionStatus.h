// qelCollisionStatus.h -- the record of one swept collision test between a moved (source) body and another (destination).
#pragma once

#include "math/point.h"

class qelPhysics;
class qelSceneObject;

/// Filled partly by the caller (objects, bodies, response flags) and partly
/// by the test (the rest).  The normal is of unit length and points from the
/// destination towards the source; contacts come in pairs, source side and
/// destination side at the same index.
struct qelCollisionStatus
{
   bool handled = false;               ///< a response ran
   bool collided = false;
   bool overlapped = false;            ///< the bodies already overlapped at the start of the interval
   bool srcReceivesResponse = false;
   bool dstReceivesResponse = false;
   qelSceneObject* srcObject = nullptr;
   qelSceneObject* dstObject = nullptr;
   qelPhysics* srcPhysics = nullptr;
   qelPhysics* dstPhysics = nullptr;
   Point2F normal;
   F32 timeFraction = 0.0f;            ///< time of impact / elapsed
   F32 timeOfImpact = 0.0f;            ///< seconds from the start of the interval; negative when overlapped
   F32 elapsed = 0.0f;                 ///< the interval tested
   U32 contactCount = 0;               ///< 0, 1 or 2
   Point2F srcContacts[2];
   Point2F dstContacts[2];

   /// Writes into `out` this record seen from the destination: objects,
   /// bodies and contact lists exchanged, the normal copied unchanged;
   /// handled, overlapped and the two response flags of `out` stay as they were.
   void mirror(qelCollisionStatus& out) const;
};
