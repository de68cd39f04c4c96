// qelCollisionTests.h -- the swept shape tests behind qelPhysics::calculateCollision, open for tests and tools.
#pragma once

#include "scene2d/physics/qelPhysics.h"

// Each test fills the status (elapsed written and collided cleared first) and
// answers whether the bodies touch within the elapsed time.  Conventions: the
// normal has unit length and points from the destination towards the source;
// the source contacts lie on the source body.  Relative motion is used
// throughout, so a test's answer depends only on how the bodies move against
// each other.

/// Source circle against destination circle.
bool collideCircles(F32 elapsed, qelCollisionStatus& status);
/// Source circle against destination polygon.
bool collideCirclePolygon(F32 elapsed, qelCollisionStatus& status);
/// Source polygon against destination circle.
bool collidePolygonCircle(F32 elapsed, qelCollisionStatus& status);
/// Separating axes with time of impact, up to two contact pairs.
bool collidePolygons(F32 elapsed, qelCollisionStatus& status);

/// The smallest root of a t^2 + b t + c = 0 within [0, limit]; false when
/// there is none (roots that are not finite do not count).
bool solveQuadratic(F32 a, F32 b, F32 c, F32 limit, F32& root);
/// The point of segment a..b closest to p.
Point2F closestPointOnSegment(const Point2F& p, const Point2F& a, const Point2F& b);
