// qelCollision.cpp -- swept collision detection between two bodies (circles and convex polygons) and the segment test.
#include "scene2d/physics/qelCollisionTests.h"

#include "console/console.h"
#include "scene2d/qelGeometry.h"

namespace
{
   typedef qelPhysics::DetectionMode Detect;
   constexpr U32 MaxPoints = qelPhysics::MaxPolygonPoints;
   /// The relative-velocity axis and every edge of two polygons.
   constexpr U32 MaxAxes = 1 + 2 * MaxPoints;

   /// The outward normal at vertex i: across its two neighbours; for a
   /// two-point polygon the vertex itself.
   Point2F polygonVertexNormal(const Point2F* p, U32 n, U32 i)
   {
      if (n == 2)
         return p[i];
      const Point2F& prev = p[(i + n - 1) % n];
      const Point2F& next = p[(i + 1) % n];
      return Point2F(-(prev.y - next.y), prev.x - next.x);
   }

   /// No edge has c on its outer side.
   bool pointInPolygon(const Point2F& c, const Point2F* p, U32 n)
   {
      for (U32 i = 0; i < n; i++)
      {
         const Point2F& a = p[(i + n - 1) % n];
         const Point2F& b = p[i];
         if ((c.y - b.y) * (a.x - b.x) - (a.y - b.y) * (c.x - b.x) > 0.0f)
            return false;
      }
      return true;
   }

   /// The normal of a contact at vertex i with the circle centred at c: the
   /// direction from the vertex to the centre, which is the true contact
   /// normal (the vertex's own normal, across its neighbours, can lean so far
   /// that the circle seems to leave through it); the vertex normal when the
   /// centre sits on the vertex or behind it.
   Point2F vertexContactNormal(const Point2F* p, U32 n, U32 i, const Point2F& c)
   {
      Point2F across = polygonVertexNormal(p, n, i);
      Point2F outward = c - p[i];
      return mathDot(outward, across) > 0.0f ? outward : across;
   }

   /// `n` normalised; when it has no length, `fallback` normalised, else (1, 0).
   Point2F unitOr(Point2F n, Point2F fallback)
   {
      if (n.normalise() > 0.0f)
         return n;
      if (fallback.normalise() > 0.0f)
         return fallback;
      return Point2F(1.0f, 0.0f);
   }

   void beginTest(F32 elapsed, qelCollisionStatus& status)
   {
      status.elapsed = elapsed;
      status.collided = false;
   }

   void finishHit(qelCollisionStatus& status, bool overlapped, F32 time)
   {
      status.overlapped = overlapped;
      status.timeOfImpact = time;
      status.timeFraction = status.elapsed > 0.0f ? time / status.elapsed : 0.0f;
      status.collided = true;
   }

   // ---- Circle against polygon ----------------------------------------------------------------

   /// A circle (centre c, radius r, displacement v over the interval, all in
   /// the polygon body's frame without rotation) against the rotated polygon
   /// `p`.  Writes the circle-side and the polygon-side contact relative to
   /// the polygon's position and the normal pointing out of the polygon.
   bool circleAgainstPolygon(const Point2F& c, F32 r, const Point2F& v, const Point2F* p, U32 n, Point2F& circleSide,
                             Point2F& polygonSide, Point2F& normal, bool& overlapped, F32& fraction)
   {
      if (n == 0)
         return false;
      F32 r2 = r * r;

      // A centre that has crossed into the polygon (a small circle moves
      // further than its radius in one tick) leaves through the face it is
      // least deep behind.  The circle's contact is then its point deepest
      // inside, so that separation carries the whole circle out; the contact
      // towards the nearest feature, right for a centre outside, would push
      // this one further in.
      if (n >= 3 && pointInPolygon(c, p, n))
      {
         F32 leastDepth = 0.0f;
         bool faced = false;
         for (U32 i = 0; i < n; i++)
         {
            Point2F e = p[(i + n - 1) % n] - p[i];
            Point2F outward(-e.y, e.x);
            if (outward.normalise() == 0.0f)
               continue;
            F32 depth = mathDot(p[i] - c, outward);
            if (!faced || depth < leastDepth)
            {
               leastDepth = depth;
               normal = outward;
               faced = true;
            }
         }
         if (faced)
         {
            circleSide = c - normal * r;
            polygonSide = c + normal * leastDepth;
            overlapped = true;
            fraction = 0.0f;
            return true;
         }
      }

      // Static: the closest feature within the radius.
      F32 best = r2;
      bool found = false;
      Point2F closest;
      for (U32 i = 0; i < n; i++)
      {
         const Point2F& a = p[(i + n - 1) % n];
         const Point2F& b = p[i];
         Point2F e = a - b;
         Point2F w = c - b;
         F32 f = mathDot(e, w);
         F32 edgeLength2 = e.lenSquared();
         if (f < 0.0f || edgeLength2 == 0.0f)
         {
            if (w.lenSquared() < best)
            {
               best = w.lenSquared();
               closest = b;
               normal = vertexContactNormal(p, n, i, c);
               found = true;
            }
         }
         else if (f <= edgeLength2)
         {
            Point2F q = b + e * (f / edgeLength2);
            if ((c - q).lenSquared() < best)
            {
               best = (c - q).lenSquared();
               closest = q;
               normal.set(-e.y, e.x);
               found = true;
            }
         }
      }
      if (found)
      {
         normal = unitOr(normal, c - closest);
         Point2F towards = closest - c;
         towards.normaliseTo(r);
         circleSide = c + towards;
         polygonSide = closest;
         overlapped = true;
         fraction = 0.0f;
         return true;
      }

      // Swept: the earliest time the moving circle touches a vertex or an edge.
      F32 vv = v.lenSquared();
      if (vv == 0.0f)
         return false;
      F32 tBest = 1.0f;
      bool hit = false;
      Point2F contact;
      for (U32 i = 0; i < n; i++)
      {
         const Point2F& a = p[(i + n - 1) % n];
         const Point2F& b = p[i];
         Point2F w = b - c;
         F32 t;
         if (solveQuadratic(-vv, 2.0f * mathDot(v, w), r2 - w.lenSquared(), tBest, t))
         {
            contact = b;
            normal = vertexContactNormal(p, n, i, c + v * t);
            tBest = t;
            hit = true;
         }
         Point2F e = a - b;
         F32 L = e.lenSquared();
         if (L == 0.0f)
            continue;
         F32 g = mathDot(v, e);
         F32 k = mathDot(e, w);
         if (solveQuadratic(L * -vv + g * g, L * 2.0f * mathDot(v, w) - 2.0f * k * g, L * (r2 - w.lenSquared()) + k * k,
                            tBest, t))
         {
            F32 s = g * t - k;
            if (s >= 0.0f && s <= L)
            {
               contact = b + e * (s / L);
               normal.set(-e.y, e.x);
               tBest = t;
               hit = true;
            }
         }
      }
      if (!hit)
         return false;
      normal = unitOr(normal, c + v * tBest - contact);
      circleSide = contact;
      polygonSide = contact;
      overlapped = false;
      fraction = tBest;
      return true;
   }

   /// The shared body of both circle/polygon orders.
   bool circlePolygon(F32 elapsed, qelCollisionStatus& status, bool circleIsSource)
   {
      beginTest(elapsed, status);
      const qelPhysics& circle = circleIsSource ? *status.srcPhysics : *status.dstPhysics;
      const qelPhysics& polygon = circleIsSource ? *status.dstPhysics : *status.srcPhysics;
      const qelPolygon& scaled = polygon.getScaledPolygon();
      U32 n = scaled.size();
      if (n > MaxPoints)
         return false;
      Point2F rotated[MaxPoints];
      for (U32 i = 0; i < n; i++)
         rotated[i] = polygon.getRotationMatrix().apply(scaled[i]);
      Point2F c = circle.getPosition() - polygon.getPosition();
      Point2F v = (circle.getLinearVelocity() - polygon.getLinearVelocity()) * elapsed;

      Point2F circleSide, polygonSide, normal;
      bool overlapped;
      F32 fraction;
      if (!circleAgainstPolygon(c, circle.getCollisionCircleRadius(), v, rotated, n, circleSide, polygonSide, normal,
                                overlapped, fraction))
         return false;
      const Point2F& origin = polygon.getPosition();
      status.contactCount = 1;
      status.srcContacts[0] = origin + (circleIsSource ? circleSide : polygonSide);
      status.dstContacts[0] = origin + (circleIsSource ? polygonSide : circleSide);
      // The normal leaves the polygon; it must point towards the source.
      status.normal = circleIsSource ? normal : -normal;
      finishHit(status, overlapped, overlapped ? -elapsed : elapsed * fraction);
      return true;
   }

   // ---- Polygon against polygon --------------------------------------------------------------------

   /// Both polygons in the destination's frame.
   struct PolygonPair
   {
      Point2F src[MaxPoints];   ///< source vertices, rotated into the destination frame, not translated
      const Point2F* dst;
      U32 srcCount;
      U32 dstCount;
      Point2F relPosition;       ///< source position minus destination position, in the destination frame
      Point2F relVelocity;
   };

   /// The axis test: the least overlap (<= 0) when the projections already
   /// overlap, else the time the source reaches the destination along the
   /// axis.  False when the axis separates the bodies for the whole interval.
   bool testSeparatingAxis(const PolygonPair& pair, const Point2F& axis, F32 elapsed, F32& result)
   {
      F32 offset = mathDot(pair.relPosition, axis);
      F32 minS = mathDot(pair.src[0], axis) + offset, maxS = minS;
      for (U32 i = 1; i < pair.srcCount; i++)
      {
         F32 d = mathDot(pair.src[i], axis) + offset;
         minS = mathMin(minS, d);
         maxS = mathMax(maxS, d);
      }
      F32 minD = mathDot(pair.dst[0], axis), maxD = minD;
      for (U32 i = 1; i < pair.dstCount; i++)
      {
         F32 d = mathDot(pair.dst[i], axis);
         minD = mathMin(minD, d);
         maxD = mathMax(maxD, d);
      }
      F32 d0 = minS - maxD;
      F32 d1 = minD - maxS;
      if (d0 <= 0.0f && d1 <= 0.0f)
      {
         result = mathMax(d0, d1);
         return true;
      }
      F32 s = mathDot(pair.relVelocity, axis);
      if (mathFabs(s) < MathPointEpsilon)
         return false;
      F32 t0 = -d0 / s;
      F32 t1 = d1 / s;
      if (t0 > t1)
      {
         F32 swap = t0;
         t0 = t1;
         t1 = swap;
      }
      result = t0 > 0.0f ? t0 : t1;
      return !(result < 0.0f || result > elapsed);
   }

   /// The support set of `body` in direction `dir` (world): its vertices
   /// within 0.001 of the least projection, in world space at time tc; at
   /// most the two outermost along the perpendicular.
   U32 findSupportPoints(const qelPhysics& body, const Point2F& dir, F32 tc, Point2F out[2])
   {
      const qelPolygon& poly = body.getScaledPolygon();
      U32 n = poly.size();
      if (n == 0)
         return 0;
      Point2F local = body.getRotationMatrix().applyTransposed(dir);
      F32 projections[MaxPoints];
      F32 least = mathDot(poly[0], local);
      for (U32 i = 0; i < n; i++)
      {
         projections[i] = mathDot(poly[i], local);
         least = mathMin(least, projections[i]);
      }
      Point2F shift = body.getPosition() + (tc > 0.0f ? body.getLinearVelocity() * tc : Point2F(0.0f, 0.0f));
      Point2F perp = dir.perp();
      U32 count = 0;
      F32 low = 0.0f, high = 0.0f;
      for (U32 i = 0; i < n; i++)
      {
         if (projections[i] > least + 0.001f)
            continue;
         Point2F world = body.getRotationMatrix().apply(poly[i]) + shift;
         F32 along = mathDot(world, perp);
         if (count == 0)
         {
            out[0] = world;
            low = high = along;
            count = 1;
         }
         else if (count == 1)
         {
            if (along < low)
            {
               out[1] = out[0];
               out[0] = world;
               high = low;
               low = along;
            }
            else
            {
               out[1] = world;
               high = along;
            }
            count = 2;
         }
         else if (along < low)
         {
            out[0] = world;
            low = along;
         }
         else if (along > high)
         {
            out[1] = world;
            high = along;
         }
      }
      return count;
   }

   /// Up to two contact pairs between the support sets; false when they do not face each other.
   bool findPolygonContacts(qelCollisionStatus& status, F32 tc)
   {
      const Point2F& normal = status.normal;
      Point2F s[2], d[2];
      U32 sn = findSupportPoints(*status.srcPhysics, normal, tc, s);
      U32 dn = findSupportPoints(*status.dstPhysics, -normal, tc, d);
      if (sn == 0 || dn == 0)
         return false;
      if (sn == 1 && dn == 1)
      {
         status.contactCount = 1;
         status.srcContacts[0] = s[0];
         status.dstContacts[0] = d[0];
         return true;
      }
      Point2F T = normal.perp();
      // Support points already come ordered low to high along the perpendicular of their own direction.
      if (sn == 2 && mathDot(s[0], T) > mathDot(s[1], T))
      {
         Point2F swap = s[0];
         s[0] = s[1];
         s[1] = swap;
      }
      if (dn == 2 && mathDot(d[0], T) > mathDot(d[1], T))
      {
         Point2F swap = d[0];
         d[0] = d[1];
         d[1] = swap;
      }
      const Point2F& sLow = s[0];
      const Point2F& sHigh = s[sn - 1];
      const Point2F& dLow = d[0];
      const Point2F& dHigh = d[dn - 1];
      F32 sl = mathDot(sLow, T), sh = mathDot(sHigh, T), dl = mathDot(dLow, T), dh = mathDot(dHigh, T);
      if ((sh < dl || dh < sl) && tc >= 0.0f)
         return false;

      if (dl < sl)
      {
         status.srcContacts[0] = sLow;
         status.dstContacts[0] = closestPointOnSegment(sLow, dLow, dHigh);
      }
      else
      {
         status.srcContacts[0] = closestPointOnSegment(dLow, sLow, sHigh);
         status.dstContacts[0] = dLow;
      }
      status.contactCount = 1;
      if (sn == 1 || dn == 1)
         return true;
      if (dh > sh)
      {
         status.srcContacts[1] = sHigh;
         status.dstContacts[1] = closestPointOnSegment(sHigh, dLow, dHigh);
      }
      else
      {
         status.srcContacts[1] = closestPointOnSegment(dHigh, sLow, sHigh);
         status.dstContacts[1] = dHigh;
      }
      status.contactCount = 2;
      return true;
   }

   Point2F centroid(const qelPhysics& body)
   {
      const qelPolygon& poly = body.getScaledPolygon();
      Point2F mean;
      for (const Point2F& p : poly)
         mean += p;
      if (poly.size())
         mean /= F32(poly.size());
      return body.getPosition() + body.getRotationMatrix().apply(mean);
   }
}

// ---- Free routines ---------------------------------------------------------------------

bool solveQuadratic(F32 a, F32 b, F32 c, F32 limit, F32& root)
{
   F32 disc = b * b - 4.0f * a * c;
   if (disc < 0.0f)
      return false;
   F32 q = -0.5f * (b + (b < 0.0f ? -1.0f : 1.0f) * mathSqrt(disc));
   F32 r0 = q / a;
   F32 r1 = c / q;
   if (r0 > r1)
   {
      F32 swap = r0;
      r0 = r1;
      r1 = swap;
   }
   // A vanishing a or q gives one root that is not finite; the other is then the linear root.
   if (qelIsFinite(r0) && r0 >= 0.0f && r0 <= limit)
   {
      root = r0;
      return true;
   }
   if (qelIsFinite(r1) && r1 >= 0.0f && r1 <= limit)
   {
      root = r1;
      return true;
   }
   return false;
}

Point2F closestPointOnSegment(const Point2F& p, const Point2F& a, const Point2F& b)
{
   Point2F ab = b - a;
   F32 length2 = ab.lenSquared();
   if (length2 == 0.0f)
      return a;
   return a + ab * mathClampF(mathDot(p - a, ab) / length2, 0.0f, 1.0f);
}

bool collideCircles(F32 elapsed, qelCollisionStatus& status)
{
   beginTest(elapsed, status);
   const qelPhysics& S = *status.srcPhysics;
   const qelPhysics& D = *status.dstPhysics;
   Point2F d = D.getPosition() - S.getPosition();
   Point2F m = (S.getLinearVelocity() - D.getLinearVelocity()) * elapsed;
   F32 rs = S.getCollisionCircleRadius();
   F32 rd = D.getCollisionCircleRadius();
   F32 R = rs + rd;
   F32 distance = d.len();
   F32 gap = distance - R;
   status.contactCount = 1;
   if (gap < 0.0f)
   {
      Point2F toD = d, toS = -d;
      toD.normaliseTo(rs);
      toS.normaliseTo(rd);
      status.srcContacts[0] = S.getPosition() + toD;
      status.dstContacts[0] = D.getPosition() + toS;
      status.normal = unitOr(-d, Point2F(1.0f, 0.0f));
      finishHit(status, true, -elapsed);
      return true;
   }
   F32 travelMax = m.len();
   if (travelMax < gap || S.getLinearVelocity().isZero() || travelMax == 0.0f)
      return false;
   Point2F u = m / travelMax;
   F32 p = mathDot(u, d);
   if (p <= 0.0f)
      return false;
   F32 f = d.lenSquared() - p * p;
   if (f >= R * R)
      return false;
   F32 h = R * R - f;
   F32 travel = p - mathSqrt(h);
   if (travelMax < travel)
      return false;
   // Time along the relative displacement, so a moving destination is met
   // when both have moved, never past the interval.
   F32 tc = mathClampF(travel / travelMax * elapsed, 0.0f, elapsed);
   Point2F sAt = S.getPosition() + S.getLinearVelocity() * tc;
   Point2F dAt = D.getPosition() + D.getLinearVelocity() * tc;
   Point2F dd = dAt - sAt;
   Point2F toD = dd, toS = -dd;
   toD.normaliseTo(rs);
   toS.normaliseTo(rd);
   status.srcContacts[0] = sAt + toD;
   status.dstContacts[0] = dAt + toS;
   status.normal = unitOr(-dd, -u);
   finishHit(status, false, tc);
   return true;
}

bool collideCirclePolygon(F32 elapsed, qelCollisionStatus& status)
{
   return circlePolygon(elapsed, status, true);
}

bool collidePolygonCircle(F32 elapsed, qelCollisionStatus& status)
{
   return circlePolygon(elapsed, status, false);
}

bool collidePolygons(F32 elapsed, qelCollisionStatus& status)
{
   beginTest(elapsed, status);
   const qelPhysics& S = *status.srcPhysics;
   const qelPhysics& D = *status.dstPhysics;
   const qelPolygon& sPoly = S.getScaledPolygon();
   const qelPolygon& dPoly = D.getScaledPolygon();
   U32 sn = sPoly.size(), dn = dPoly.size();
   if (sn == 0 || dn == 0 || sn > MaxPoints || dn > MaxPoints)
      return false;

   PolygonPair pair;
   const RotationMatrix2& dRot = D.getRotationMatrix();
   for (U32 i = 0; i < sn; i++)
      pair.src[i] = dRot.applyTransposed(S.getRotationMatrix().apply(sPoly[i]));
   pair.dst = dPoly.address();
   pair.srcCount = sn;
   pair.dstCount = dn;
   pair.relPosition = dRot.applyTransposed(S.getPosition() - D.getPosition());
   pair.relVelocity = dRot.applyTransposed(S.getLinearVelocity() - D.getLinearVelocity());

   Point2F axes[MaxAxes];
   F32 results[MaxAxes];
   U32 count = 0;
   auto tryAxis = [&](const Point2F& axis) {
      // An axis of no length (repeated points) tells nothing.
      if (axis.lenSquared() == 0.0f)
         return true;
      if (!testSeparatingAxis(pair, axis, elapsed, results[count]))
         return false;
      axes[count++] = axis;
      return true;
   };
   const Point2F& v = pair.relVelocity;
   if (v.lenSquared() > MathPointEpsilon && !tryAxis(Point2F(-v.y, v.x)))
      return false;
   if (sn > 1)
      for (U32 i = 0; i < sn; i++)
      {
         Point2F e = pair.src[i] - pair.src[(i + sn - 1) % sn];
         if (!tryAxis(Point2F(-e.y, e.x)))
            return false;
      }
   if (dn > 1)
      for (U32 i = 0; i < dn; i++)
      {
         Point2F e = pair.dst[i] - pair.dst[(i + dn - 1) % dn];
         if (!tryAxis(Point2F(-e.y, e.x)))
            return false;
      }
   if (dn == 2 && !tryAxis(pair.dst[1] - pair.dst[0]))
      return false;
   if (sn == 2 && !tryAxis(pair.src[1] - pair.src[0]))
      return false;
   if (count == 0)
      return false;

   // The latest entry time wins; with none, the least penetration per unit of axis.
   S32 winner = -1;
   F32 best = 0.0f;
   for (U32 i = 0; i < count; i++)
      if (results[i] > best)
      {
         best = results[i];
         winner = S32(i);
      }
   if (winner >= 0)
      axes[winner].normalise();
   else
   {
      for (U32 i = 0; i < count; i++)
      {
         results[i] /= axes[i].normalise();
         if (winner < 0 || results[i] > best)
         {
            best = results[i];
            winner = S32(i);
         }
      }
   }
   F32 time = best;
   Point2F normal = dRot.apply(axes[winner]);
   if (mathDot(normal, centroid(S) - centroid(D)) < 0.0f)
      normal = -normal;
   status.normal = normal;
   if (!findPolygonContacts(status, time))
      return false;
   finishHit(status, time < 0.0f, time);
   return true;
}

// ---- Dispatch ------------------------------------------------------------------------

bool qelPhysics::calculateCollision(F32 elapsed, qelCollisionStatus& status)
{
   status.handled = false;
   status.collided = false;
   if (elapsed < 0.0f)
   {
      Con::warnf("qelPhysics::calculateCollision() - Cannot process negative elapsed time! (%f)", F64(elapsed));
      return false;
   }
   const qelPhysics* dst = status.dstPhysics;
   if (!mInitialised || !dst || !dst->mInitialised || status.srcPhysics != this)
   {
      Con::warnf("qelPhysics::calculateCollision() - Cannot proceed without initialisation!");
      return false;
   }
   if (mDetectionMode == DetectCustom)
      return mOwner && mOwner->detectCustomCollision(elapsed, status);

   const S32 dstMode = dst->mDetectionMode;
   if (dstMode == DetectCustom)
      return false;
   const bool srcCircle = mDetectionMode != DetectPolygon;
   const bool srcPolygon = mDetectionMode != DetectCircle;
   const bool dstCircle = dstMode != DetectPolygon;
   const bool dstPolygon = dstMode != DetectCircle;
   // Each test must pass for the next to run; the last one describes the hit.
   bool result = false;
   if (srcCircle && dstCircle && !(result = collideCircles(elapsed, status)))
      return false;
   if (srcCircle && dstPolygon && !(result = collideCirclePolygon(elapsed, status)))
      return false;
   if (srcPolygon && dstCircle && !(result = collidePolygonCircle(elapsed, status)))
      return false;
   if (srcPolygon && dstPolygon && !(result = collidePolygons(elapsed, status)))
      return false;
   return result;
}

// ---- Segment test --------------------------------------------------------------------------

bool qelPhysics::castLine(const Point2F& start, const Point2F& end, Point2F& normal, F32& time) const
{
   auto circleTest = [&]() {
      Point2F s = end - start;
      Point2F d = mPosition - start;
      Point2F n(-s.y, s.x);
      n.normalise();
      if (d.len() <= mCircleRadius)
      {
         normal = n;
         time = 0.0f;
         return true;
      }
      F32 length2 = s.lenSquared();
      if (length2 == 0.0f)
         return false;
      F32 t = mathDot(d, s) / length2;
      if (!(t >= 0.0f && t <= 1.0f))
         return false;
      if ((start + s * t - mPosition).len() > mCircleRadius)
         return false;
      normal = n;
      time = t;
      return true;
   };
   auto polygonTest = [&]() {
      U32 n = mScaledPolygon.size();
      normal.set(0.0f, 0.0f);
      time = 0.0f;
      if (n == 0)
         return true;
      Point2F localStart = mRotationMatrix.applyTransposed(start - mPosition);
      Point2F direction = mRotationMatrix.applyTransposed(end - start);
      F32 enter = 0.0f, exit = 1.0f;
      for (U32 i = 0; i < n; i++)
      {
         const Point2F& prev = mScaledPolygon[(i + n - 1) % n];
         Point2F e = mScaledPolygon[i] - prev;
         Point2F outward(e.y, -e.x);
         F32 den = mathDot(outward, direction);
         F32 num = mathDot(outward, prev - localStart);
         if (mathIsZero(den))
         {
            if (num < 0.0f)
               return false;
         }
         else if (den < 0.0f)
         {
            F32 t = num / den;
            if (t > exit)
               return false;
            if (t > enter)
            {
               enter = t;
               normal = mRotationMatrix.apply(outward);
               normal.normalise();
            }
         }
         else
         {
            F32 t = num / den;
            if (t < enter)
               return false;
            if (t < exit)
               exit = t;
         }
      }
      if (enter >= 1.0f)
         return false;
      time = enter;
      return true;
   };
   switch (mDetectionMode)
   {
      case DetectCircle: return circleTest();
      case DetectPolygon: return polygonTest();
      case DetectFull: return circleTest() && polygonTest();
      default: return false;
   }
}

void qelCollisionStatus::mirror(qelCollisionStatus& out) const
{
   out.collided = collided;
   out.timeFraction = timeFraction;
   out.timeOfImpact = timeOfImpact;
   out.elapsed = elapsed;
   out.contactCount = contactCount;
   out.srcObject = dstObject;
   out.dstObject = srcObject;
   out.srcPhysics = dstPhysics;
   out.dstPhysics = srcPhysics;
   for (U32 i = 0; i < contactCount && i < 2; i++)
   {
      out.srcContacts[i] = dstContacts[i];
      out.dstContacts[i] = srcContacts[i];
   }
   out.normal = normal;
}
