// qelPhysics.cpp -- the physics body: shape and mass, settings, motion with speed limits, position and rotation targets.
#include "scene2d/physics/qelPhysics.h"

#include "console/console.h"
#include "console/objects/simObject.h"
#include "core/stringTable.h"
#include "scene2d/qelGeometry.h"

namespace
{
   // Keeps one body's collision shape, mass, velocity and placement consistent while settings
   // change and time advances. A shape change flows from the unit basis polygon to the scaled
   // polygon and on to mass and inertia, whose stored inverses drive the response to forces.
   // Pending force becomes velocity in integrateForces(), and integrate() turns velocity into
   // rotation and position. Position and rotation targets are tested on the way, with flags that
   // stop the setters from re-entering the test. Tick positions are kept apart from the simulated
   // position so that drawing can blend between two ticks.
   const qelNameEntry gDetectionRows[] = {
      { "FULL", qelPhysics::DetectFull },
      { "CIRCLE", qelPhysics::DetectCircle },
      { "POLYGON", qelPhysics::DetectPolygon },
      { "CUSTOM", qelPhysics::DetectCustom },
   };
   const qelNameEntry gResponseRows[] = {
      { "RIGID", qelPhysics::ResponseRigid },   { "BOUNCE", qelPhysics::ResponseBounce },
      { "CLAMP", qelPhysics::ResponseClamp },   { "STICKY", qelPhysics::ResponseSticky },
      { "KILL", qelPhysics::ResponseKill },     { "CUSTOM", qelPhysics::ResponseCustom },
   };

   constexpr F32 MinimumSize = 0.0002f;
   constexpr F32 MinimumPositionMargin = 0.001f;

   /// Degrees wrapped into [0, 360).
   F32 wrapDegrees(F32 degrees)
   {
      F32 r = mathFmod(degrees, 360.0f);
      if (r < 0.0f)
         r += 360.0f;
      // A tiny negative angle moved up by 360 rounds to 360 itself.
      if (r >= 360.0f)
         r = 0.0f;
      return r;
   }

   // Zero maps to zero instead of infinity, so a body of zero mass or inertia gains no velocity
   // from forces or rigid responses.
   F32 inverseOf(F32 value) { return mathIsZero(value) ? 0.0f : 1.0f / value; }

   /// Every vertex turns the same way (a cross product of exactly 0 counts as not positive).
   bool isConvexPolygon(U32 count, const Point2F* p)
   {
      if (count == 0)
         return true;
      // Collinear corners (a zero cross product) bend neither way, so the
      // answer is the same for both windings of one polygon.
      S32 turn = 0;
      for (U32 i = 0; i < count; i++)
      {
         const Point2F& a = p[i];
         const Point2F& b = p[(i + 1) % count];
         // The indices wrap, so the corners at the last two points are tested as well. One or two
         // points give zero cross products throughout and count as convex.
         const Point2F& c = p[(i + 2) % count];
         const F32 z = mathCross(b - a, c - b);
         if (z == 0.0f)
            continue;
         const S32 sign = z > 0.0f ? 1 : -1;
         if (turn == 0)
            turn = sign;
         else if (sign != turn)
            return false;
      }
      return true;
   }

   /// The basis polygons bodies share until they are given another shape.
   qelPolygon& sharedEmptyBasis()
   {
      // The address of this static doubles as the mark for "not owned", see ownsBasisPolygon().
      // Nothing may be written through it, as bodies without a shape of their own point here.
      static qelPolygon empty;
      return empty;
   }
   qelPolygon& sharedQuadBasis()
   {
      static qelPolygon quad = [] {
         qelPolygon unit;
         unit.setSize(4);
         unit[0].set(-1.0f, -1.0f);
         unit[1].set(1.0f, -1.0f);
         unit[2].set(1.0f, 1.0f);
         unit[3].set(-1.0f, 1.0f);
         return unit;
      }();
      return quad;
   }

   /// Twice the signed area.
   F32 doubleArea(U32 count, const Point2F* p)
   {
      F32 sum = 0.0f;
      for (U32 i = 0; i < count; i++)
         sum += mathCross(p[i], p[(i + 1) % count]);
      return sum;
   }
}

// Tile layers cut polygons with the same convexity rule the bodies apply.
bool physicsIsConvexPolygon(U32 count, const Point2F* points) { return isConvexPolygon(count, points); }

const qelNameTable qelPhysics::DetectionModes = { gDetectionRows, U32(sizeof(gDetectionRows) / sizeof(gDetectionRows[0])) };
const qelNameTable qelPhysics::ResponseModes = { gResponseRows, U32(sizeof(gResponseRows) / sizeof(gResponseRows[0])) };

// No polygon is allocated here; the body stays without a shape until a setCollisionPoly call, such
// as the one in initialise(), gives it one.
qelPhysics::qelPhysics()
   : mReferenceName(StringTable::insert("")), mBasisPolygon(&sharedEmptyBasis())
{
}

qelPhysics::~qelPhysics()
{
   if (ownsBasisPolygon())
      delete mBasisPolygon;
}

bool qelPhysics::ownsBasisPolygon() const
{
   // Ownership is read from the pointer itself, so there is no flag to keep in step. A further
   // shared polygon would have to be added here, or the destructor would delete it.
   return mBasisPolygon != &sharedEmptyBasis() && mBasisPolygon != &sharedQuadBasis();
}

// Gives the caller a polygon it may write to, sized to count. A body on a shared basis gets a new
// one, since resizing the shared quad would change the shape of other bodies; a body that already
// owns one reuses it. Zero points return to the shared empty basis, which leaves the caller
// nothing to write.
qelPolygon& qelPhysics::ownBasisPolygon(U32 count)
{
   if (count == 0)
      shareBasisPolygon(sharedEmptyBasis());
   else
   {
      if (!ownsBasisPolygon())
         mBasisPolygon = new qelPolygon;
      mBasisPolygon->setSize(count);
   }
   return *mBasisPolygon;
}

void qelPhysics::shareBasisPolygon(qelPolygon& shared)
{
   // The test must come before the pointer changes, as it looks at the current polygon; afterwards
   // the owned one could no longer be found and freed.
   if (ownsBasisPolygon())
      delete mBasisPolygon;
   mBasisPolygon = &shared;
}

// Order matters here. The owner comes first because rebuilding the polygon asks it for its flips.
// The target calls precede setPosition() and setRotation(), which test an active target and could
// run its callback. resetTickPositions() follows setPosition() so that the tick positions start at
// the origin too.
void qelPhysics::initialise(qelPhysicsOwner* owner, const char* referenceName)
{
   mOwner = owner;
   mReferenceName = StringTable::insert(referenceName ? referenceName : "");
   setPhysicsSuppress(false);
   setPositionTargetOff();
   setRotationTargetOff();
   mMinLinearSpeed = 0.0f;
   mMaxLinearSpeed = 10000.0f;
   mMinAngularSpeed = 0.0f;
   mMaxAngularSpeed = 10000.0f;
   stopMotion();
   clearForces();
   mFriction = 0.3f;
   mRestitution = 1.0f;
   mForceScale = 1.0f;
   setDamping(0.0f);
   setPosition(Point2F(0.0f, 0.0f));
   setAutoRotation(0.0f);
   setRotation(0.0f);
   resetTickPositions();
   setConstantForce(Point2F(0.0f, 0.0f), false);
   setSize(mSize);
   setCollisionPolyPrimitive(4);
   mInitialised = true;
}

// ---- Shape ---------------------------------------------------------------------------

void qelPhysics::setSize(const Point2F& size)
{
   if (!qelIsFinite(size))
   {
      Con::warnf("qelPhysics::setSize() - Size is not finite! (%s)", describe());
      return;
   }
   // Zero and negative extents become MinimumSize, so (0, 5) is stored as (0.0002, 5).
   // updateCollisionCircle() divides by the larger half extent and relies on it being above zero.
   mSize.x = (mathIsZero(size.x) || size.x < 0.0f) ? MinimumSize : size.x;
   mSize.y = (mathIsZero(size.y) || size.y < 0.0f) ? MinimumSize : size.y;
   mChanged = true;
   updateCollisionCircle();
   rebuildCollisionPolygon();
}

void qelPhysics::setCollisionCircleScale(F32 scale)
{
   mCircleScale = scale;
   updateCollisionCircle();
}

void qelPhysics::setCollisionCircleSuperscribed(bool superscribed)
{
   mCircleSuperscribed = superscribed;
   updateCollisionCircle();
   mChanged = true;
}

void qelPhysics::setCollisionPolyScale(const Point2F& scale)
{
   mPolyScale = scale;
   rebuildCollisionPolygon();
}

void qelPhysics::updateCollisionCircle()
{
   const Point2F half = getHalfSize();
   F32 larger = mathMax(half.x, half.y);
   F32 smaller = mathMin(half.x, half.y);
   F32 factor = mCircleScale;
   if (mCircleSuperscribed)
   {
      F32 ratio = smaller / larger;
      // larger * sqrt(ratio^2 + 1) is the half diagonal, so the circle passes through the corners
      // of the box. Half extents 4 and 3 give a ratio of 0.75, a factor of 1.25 and a radius of 5.
      // Without this step the radius is the larger half extent, 4, before the circle scale.
      factor *= mathSqrt(ratio * ratio + 1.0f);
   }
   mCircleRadius = larger * factor;
   mChanged = true;
}

void qelPhysics::setCollisionPolyPrimitive(U32 edges)
{
   if (edges > MaxPolygonPoints)
   {
      Con::warnf("qelPhysics::setCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
                 S32(edges), S32(MaxPolygonPoints));
      return;
   }
   // The quad has its corners at plus and minus 1 and so fills the whole box. The formula below
   // would place four corners on the unit circle, at about 0.707.
   if (edges == 4)
      shareBasisPolygon(sharedQuadBasis());
   else if (edges == 1)
      ownBasisPolygon(1)[0].set(0.0f, 0.0f);
   else
   {
      qelPolygon& basis = ownBasisPolygon(edges);
      F32 step = 2.0f * MathPiF / F32(edges);
      for (U32 i = 0; i < edges; i++)
      {
         // Corners lie on the unit circle, offset by half a step, in rising angle, which gives the
         // positive winding. Three edges have a step of 120 degrees and an offset of 60, so the
         // corners fall at 180, 300 and 60 degrees.
         F32 angle = MathPiF / F32(edges) + F32(i + 1) * step;
         F32 s, c;
         mathSinCos(angle, s, c);
         basis[i].set(c, s);
      }
   }
   rebuildCollisionPolygon();
}

void qelPhysics::setCollisionPolyCustom(U32 count, const Point2F* points)
{
   // Refused before anything is allocated: the collision tests keep tables of MaxPolygonPoints.
   if (count > MaxPolygonPoints)
   {
      Con::warnf("qelPhysics::setCollisionPolyCustom() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
                 S32(count), S32(MaxPolygonPoints));
      return;
   }
   bool finite = true;
   for (U32 i = 0; i < count; i++)
      finite = finite && qelIsFinite(points[i]);
   // The area test is for three points or more; a single point or a segment has no area and is
   // still a valid shape. A refusal here falls back to the quad, whereas too many points leave the
   // present shape alone.
   if (!finite || (count >= 3 && mathIsZero(doubleArea(count, points))))
   {
      Con::warnf("qelPhysics::setCollisionPolyCustom() - Polygon is degenerate!  Defaulting to Quad! (%s)", describe());
      setCollisionPolyPrimitive(4);
      return;
   }
   if (!isConvexPolygon(count, points))
   {
      Con::warnf("qelPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! (%s)", describe());
      setCollisionPolyPrimitive(4);
      return;
   }
   qelPolygon& basis = ownBasisPolygon(count);
   // The winding by the signed area: a first corner that is collinear says nothing.
   bool reverse = count >= 3 && doubleArea(count, points) < 0.0f;
   // Clockwise input is copied back to front, so points 0, 1, 2 are stored as 2, 1, 0 and the
   // basis ends up with positive winding.
   for (U32 i = 0; i < count; i++)
      basis[i] = reverse ? points[count - 1 - i] : points[i];
   rebuildCollisionPolygon();
}

// Scales the basis into the body's own space, without rotation or position. With a polygon scale
// of 1, a size of (4, 2) turns the quad's corners into (±2, ±1). It has to run after a change of
// size, scale or basis, and it ends with mass and inertia because both follow from the scaled
// points.
void qelPhysics::rebuildCollisionPolygon()
{
   const qelPolygon& basisPolygon = *mBasisPolygon;
   const U32 count = basisPolygon.size();
   if (count == 0)
      return;
   bool flipX = mOwner && mOwner->getFlipX();
   bool flipY = mOwner && mOwner->getFlipY();
   const Point2F half = getHalfSize();
   F32 sx = half.x * mPolyScale.x * (flipX ? -1.0f : 1.0f);
   F32 sy = half.y * mPolyScale.y * (flipY ? -1.0f : 1.0f);
   // One mirror turns the winding around: store the points reversed to keep it positive.
   bool reverse = flipX != flipY;
   mScaledPolygon.setSize(count);
   for (U32 i = 0; i < count; i++)
   {
      const Point2F& b = basisPolygon[reverse ? count - 1 - i : i];
      mScaledPolygon[i].set(b.x * sx, b.y * sy);
   }
   mChanged = true;
   updateMassInertia();
}

void qelPhysics::updateMassInertia()
{
   if (!mAutoMassInertia)
      return;
   U32 n = mScaledPolygon.size();
   // Written as a negated comparison so that a density that is not a number also ends here. Zero
   // mass and inertia give zero inverses.
   if (!(mDensity > 0.0f) || n == 0)
   {
      setMass(0.0f);
      setInertialMoment(0.0f);
      return;
   }
   const Point2F* p = mScaledPolygon.address();
   F32 mass;
   F32 inertia = 0.0f;
   // A point or segment encloses no area, so it gets a fixed mass of 5 times the density.
   if (n <= 2)
      mass = 10.0f * mDensity * 0.5f;
   else
   {
      F32 area2 = 0.0f;
      for (U32 i = 0; i < n; i++)
         area2 += mathFabs(mathCross(p[i], p[(i + n - 1) % n]));
      // The cross products add up to twice the area, hence the half. A 2 by 2 quad sums to 8, and
      // a density of 0.01 makes that a mass of 0.04.
      mass = area2 * mDensity * 0.5f;
   }
   if (n > 1)
   {
      F32 numerator = 0.0f, denominator = 0.0f, farthest = 0.0f;
      for (U32 i = 0; i < n; i++)
      {
         const Point2F& a = p[i];
         const Point2F& b = p[(i + n - 1) % n];
         F32 c = mathFabs(mathCross(a, b));
         // Each edge forms a triangle with the origin, weighted by its area. For the 2 by 2 quad
         // each weight is 2 and each bracket 4, so the quotient is 32 / 8 = 4 and the inertia is
         // two thirds of the mass.
         numerator += c * (mathDot(a, b) + a.lenSquared() + b.lenSquared());
         denominator += c;
         farthest = mathMax(farthest, a.lenSquared());
      }
      // Every point on one line through the origin (a segment): a rod about its centre.
      inertia = denominator > 0.0f ? (mass / 6.0f) * numerator / denominator : mass * farthest / 3.0f;
   }
   setMass(mass);
   setInertialMoment(inertia);
}

// ---- Modes and settings ----------------------------------------------------------------

void qelPhysics::setCollisionDetection(S32 mode)
{
   if (mode < DetectFull || mode >= DetectInvalid)
   {
      Con::warnf("qelPhysics::setCollisionDetection() - Invalid collision-detection mode!");
      return;
   }
   mDetectionMode = mode;
   mChanged = true;
}

void qelPhysics::setCollisionResponse(S32 mode)
{
   if (mode < ResponseRigid || mode >= ResponseInvalid)
   {
      Con::warnf("qelPhysics::setCollisionResponse() - Invalid collision-response mode!");
      return;
   }
   mResponseMode = mode;
}

void qelPhysics::setCollisionDetectionByName(const char* name)
{
   // An unknown name is looked for again below because the converted mode number alone does not
   // tell whether the name was in the table.
   setCollisionDetection(detectionModeFromName(name));
   if (!DetectionModes.find(name))
      DetectionModes.warnInvalid(name);
}

void qelPhysics::setCollisionResponseByName(const char* name)
{
   setCollisionResponse(responseModeFromName(name));
   if (!ResponseModes.find(name))
      ResponseModes.warnInvalid(name);
}

void qelPhysics::setAutoRotation(F32 degreesPerSecond)
{
   mAutoRotation = degreesPerSecond;
   // The flag lets integrate() choose between this rate and the angular velocity; while it is set,
   // the automatic rate wins and the angular velocity does not turn the body.
   mAutoRotationActive = !mathIsZero(degreesPerSecond);
}

void qelPhysics::setConstantForce(const Point2F& force, bool gravitic)
{
   mConstantForce = force;
   mGravitic = gravitic;
   mConstantForceActive = !mathIsZero(force.lenSquared());
}

void qelPhysics::setDamping(F32 damping)
{
   mDamping = damping;
   mDampingActive = !mathIsZero(damping);
}

void qelPhysics::setDensity(F32 density)
{
   mDensity = density;
   updateMassInertia();
}

// With auto mass on, a value set here lasts until the next setDensity() or polygon rebuild
// computes it afresh.
void qelPhysics::setMass(F32 mass)
{
   mMass = mass;
   mInverseMass = inverseOf(mass);
}

void qelPhysics::setInertialMoment(F32 inertia)
{
   mInertia = inertia;
   mInverseInertia = inverseOf(inertia);
}

void qelPhysics::setPhysicsSuppress(bool on)
{
   mPhysicsSuppress = on;
   if (on)
      setAtRest();
}

// ---- Placement ----------------------------------------------------------------------------

void qelPhysics::setPosition(const Point2F& position)
{
   if (!qelIsFinite(position))
   {
      Con::warnf("qelPhysics::setPosition() - Position is not finite! (%s)", describe());
      return;
   }
   mPosition = position;
   mChanged = true;
   // Placing a body on its active target counts as reaching it. The flag keeps this from recursing
   // when the target step itself moves the body.
   if (!mInPositionTargetStep)
      stepPositionTarget(0.0f);
}

void qelPhysics::setRotation(F32 degrees)
{
   if (!qelIsFinite(degrees))
   {
      Con::warnf("qelPhysics::setRotation() - Rotation is not finite! (%s)", describe());
      return;
   }
   mRotation = wrapDegrees(degrees);
   // The matrix must follow the angle at once, as forward-only movement takes its direction from
   // it.
   mRotationMatrix.setAngle(mRotation);
   mChanged = true;
   if (!mInRotationTargetStep)
      stepRotationTarget(0.0f, 0.0f);
}

qelPhysics::Extras& qelPhysics::extras()
{
   // Created on first use, so a body without targets or contact history carries just an empty
   // pointer. The getters below answer with static defaults instead of creating it.
   if (!mExtras)
      mExtras = std::make_unique<Extras>();
   return *mExtras;
}

const qelPhysics::PositionTarget& qelPhysics::getPositionTarget() const
{
   static const PositionTarget none;
   return mExtras ? mExtras->positionTarget : none;
}

const qelPhysics::RotationTarget& qelPhysics::getRotationTarget() const
{
   static const RotationTarget none;
   return mExtras ? mExtras->rotationTarget : none;
}

const Vector<qelCollisionStatus>& qelPhysics::getContactHistory() const
{
   static const Vector<qelCollisionStatus> none;
   return mExtras ? mExtras->contactHistory : none;
}

void qelPhysics::setPositionTarget(const Point2F& target, bool autoStop, bool callback, bool snap, F32 margin)
{
   PositionTarget& t = extras().positionTarget;
   t.active = true;
   t.target = target;
   t.autoStop = autoStop;
   t.callback = callback;
   t.snap = snap;
   // A negative margin loses its sign and a tiny one is raised: -0.5 becomes 0.5 and 0 becomes
   // 0.001. An exact hit would otherwise be lost to rounding.
   t.margin = mathMax(mathFabs(margin), MinimumPositionMargin);
}

void qelPhysics::setRotationTarget(F32 degrees, bool autoStop, bool callback, bool snap, F32 margin)
{
   RotationTarget& t = extras().rotationTarget;
   t.active = true;
   t.target = wrapDegrees(degrees);
   t.autoStop = autoStop;
   t.callback = callback;
   t.snap = snap;
   t.margin = margin;
}

// With a zero dt it tests the distance from where the body stands. Otherwise it makes the move
// itself, so the caller must not move the body again, and then tests the whole path so that a fast
// body cannot jump over the target.
void qelPhysics::stepPositionTarget(F32 dt)
{
   if (!mExtras || !mExtras->positionTarget.active || mInPositionTargetStep)
      return;
   mInPositionTargetStep = true;
   const Point2F& target = mExtras->positionTarget.target;
   bool test = true;
   Point2F offset;
   if (mathIsZero(dt))
      offset = target - mPosition;
   else
   {
      Point2F p0 = mPosition;
      Point2F p1 = p0 + mLinearVelocity * dt;
      setPosition(p1);
      Point2F step = p1 - p0;
      // t is the point of the step nearest the target, as a fraction of the step. Going from (0,
      // 0) to (10, 0) with a target at (4, 1) gives t = 0.4 and an offset of length 1, a hit if
      // the margin is 1 or more.
      F32 t = mathDot(step, target - p0) / step.lenSquared();
      // Written so that a zero step (t not a number) fails too.
      test = t >= 0.0f && t <= 1.0f;
      offset = p0 + step * t - target;
   }
   if (test && offset.len() <= mExtras->positionTarget.margin)
      reachPositionTarget();
   // Lowered after the callback has run, so a setPosition() made from the script does not start
   // another test inside this one.
   mInPositionTargetStep = false;
}

void qelPhysics::reachPositionTarget()
{
   PositionTarget& t = mExtras->positionTarget;
   // The target is switched off before anything else and the script runs last, so a new target set
   // from the callback stays active.
   t.active = false;
   if (t.autoStop)
      setLinearVelocity(Point2F(0.0f, 0.0f));
   if (t.snap)
      setPosition(t.target);
   if (t.callback)
      callOwnerScript("onPositionTarget");
}

void qelPhysics::stepRotationTarget(F32 rate, F32 dt)
{
   if (!mExtras || !mExtras->rotationTarget.active || mInRotationTargetStep)
      return;
   mInRotationTargetStep = true;
   const F32 target = mExtras->rotationTarget.target;
   const F32 margin = mExtras->rotationTarget.margin;
   bool reached;
   if (mathIsZero(rate) || mathIsZero(dt))
      reached = mathFabs(mRotation - target) <= margin;
   else
   {
      F32 from = mRotation;
      // Left unwrapped on purpose: setRotation() wraps the stored angle, while the tests below
      // need to see a step that crosses 0 or 360. From 350 by 20 gives 370, which covers targets
      // from 350 upwards and those up to 10, each widened by the margin.
      F32 to = from + rate * dt;
      setRotation(to);
      if (mathFabs(rate * dt + margin) >= 360.0f)
         reached = true;
      else if (to < 0.0f)
         reached = target <= from + margin || target >= to - margin + 360.0f;
      else if (to > 360.0f)
         reached = target >= from - margin || target <= to + margin - 360.0f;
      else
         reached = mathMin(from, to) - margin <= target && target <= mathMax(from, to) + margin;
   }
   if (reached)
      reachRotationTarget();
   mInRotationTargetStep = false;
}

void qelPhysics::reachRotationTarget()
{
   RotationTarget& t = mExtras->rotationTarget;
   t.active = false;
   if (t.autoStop)
   {
      setAngularVelocity(0.0f);
      // Both sources of turning must stop, because integrate() would otherwise go on with the
      // automatic rate.
      setAutoRotation(0.0f);
   }
   if (t.snap)
      setRotation(t.target);
   if (t.callback)
      callOwnerScript("onRotationTarget");
}

void qelPhysics::callOwnerScript(const char* method)
{
   SimObject* object = mOwner ? mOwner->getPhysicsScriptObject() : nullptr;
   if (object)
      Con::executefOnObject(object, 1, method);
}

const char* qelPhysics::describe() const
{
   // Used to identify the body in warnings; without a script object the reference name stands in.
   SimObject* object = mOwner ? mOwner->getPhysicsScriptObject() : nullptr;
   return object ? object->getIdString() : mReferenceName;
}

// ---- Motion --------------------------------------------------------------------------

void qelPhysics::setLinearVelocity(const Point2F& velocity)
{
   if (!qelIsFinite(velocity))
   {
      Con::warnf("qelPhysics::setLinearVelocity() - Velocity is not finite! (%s)", describe());
      return;
   }
   mLinearVelocity = velocity;
   // With a maximum of 10, (30, 40) has speed 50 and is shortened to (6, 8), keeping its
   // direction. A speed below the minimum becomes a full stop. Forces, impulses and damping pass
   // through here, so the limits hold for them too.
   F32 speed = velocity.len();
   if (speed > mMaxLinearSpeed)
      mLinearVelocity.normaliseTo(mMaxLinearSpeed);
   else if (speed < mMinLinearSpeed)
      mLinearVelocity.set(0.0f, 0.0f);
   mLinearMoving = !mathIsZero(mLinearVelocity.lenSquared());
   if (!mLinearMoving)
      mLinearVelocity.set(0.0f, 0.0f);
}

void qelPhysics::setAngularVelocity(F32 degreesPerSecond)
{
   if (!qelIsFinite(degreesPerSecond))
   {
      Con::warnf("qelPhysics::setAngularVelocity() - Velocity is not finite! (%s)", describe());
      return;
   }
   F32 w = degreesPerSecond;
   // The limit applies to the magnitude and the sign is kept: with a maximum of 200, -500 becomes
   // -200.
   if (mathFabs(w) > mMaxAngularSpeed)
      w = w < 0.0f ? -mMaxAngularSpeed : mMaxAngularSpeed;
   else if (mathFabs(w) < mMinAngularSpeed)
      w = 0.0f;
   mAngularVelocity = w;
   mAngularMoving = !mathIsZero(w);
}

void qelPhysics::setForce(const Point2F& force)
{
   mForce = force;
   mForcePending = !mathIsZero(force.lenSquared());
   if (!mForcePending)
      mForce.set(0.0f, 0.0f);
}

void qelPhysics::addForce(const Point2F& force)
{
   if (isImmovable())
      return;
   // Just the new force is scaled, since the sum already holds scaled ones. With a scale of 2,
   // adding 3 and then 4 gives 6 and then 14.
   setForce(mForce + force * mForceScale);
}

void qelPhysics::addImpulse(const Point2F& impulse)
{
   if (isImmovable())
      return;
   // Acts on the velocity at once and does not involve the mass, unlike a force, which waits for
   // integrateForces().
   setLinearVelocity(mLinearVelocity + impulse * mForceScale);
}

void qelPhysics::integrateForces(F32 dt)
{
   if (!mForcePending)
      return;
   if (!mPhysicsSuppress)
      setLinearVelocity(mLinearVelocity + mForce * (mInverseMass * dt));
   // The force is dropped even while physics is suppressed; otherwise it would pile up and be
   // released in one step later.
   clearForces();
}

void qelPhysics::applyDamping(F32 dt)
{
   if (!mDampingActive)
      return;
   F32 k = mDamping * dt;
   if (mLinearMoving)
   {
      F32 speed = mLinearVelocity.len();
      Point2F v = mLinearVelocity;
      // With damping 0.5 and dt 0.1, k is 0.05 and a speed of 20 drops to 19. Once k exceeds 1 the
      // difference turns negative, and the floor of 0 stops the body instead of reversing it.
      v.normaliseTo(mathMax(speed - speed * k, 0.0f));
      setLinearVelocity(v);
   }
   if (mAngularMoving)
   {
      F32 w = mAngularVelocity - mAngularVelocity * k;
      setAngularVelocity(mAngularVelocity > 0.0f ? mathMax(w, 0.0f) : mathMin(w, 0.0f));
   }
}

// Rotation goes first because forward-only movement reads the rotation matrix, which must already
// hold this step's angle.
void qelPhysics::integrate(F32 dt)
{
   if (mAngularMoving || mAutoRotationActive)
   {
      F32 rate = mAutoRotationActive ? mAutoRotation : mAngularVelocity;
      if (mExtras && mExtras->rotationTarget.active)
         stepRotationTarget(rate, dt);
      else
         setRotation(mRotation + rate * dt);
   }
   // A body not turning is tested where it stands, as for its position target
   // below.
   else if (mExtras && mExtras->rotationTarget.active)
      stepRotationTarget(0.0f, 0.0f);
   if (mLinearMoving)
   {
      if (mForwardMovementOnly)
      {
         // Keeps the speed but turns it to the body's facing, where (0, -1) is forward at zero
         // rotation.
         setLinearVelocity(mRotationMatrix.apply(Point2F(0.0f, -mLinearVelocity.len())));
         setPosition(mPosition + mLinearVelocity * dt);
      }
      else if (mExtras && mExtras->positionTarget.active)
         stepPositionTarget(dt);
      else
         setPosition(mPosition + mLinearVelocity * dt);
   }
   // A body at rest never sweeps across its target: it reaches one it stands
   // on here, a step after the target was set, so the callback never runs
   // inside the call that set it (nor recurses when that call is made from
   // "onPositionTarget").
   else if (mExtras && mExtras->positionTarget.active)
      stepPositionTarget(0.0f);
}

void qelPhysics::stopMotion()
{
   // Written directly, past the setters and their limits. A pending force survives this call,
   // which is why initialise() clears it separately.
   mLinearVelocity.set(0.0f, 0.0f);
   mAngularVelocity = 0.0f;
   mLinearMoving = false;
   mAngularMoving = false;
}

void qelPhysics::stopLinearMotion()
{
   mLinearVelocity.set(0.0f, 0.0f);
   mLinearMoving = false;
   // Without this a force still pending would set the body moving again at the next
   // integrateForces().
   clearForces();
}

void qelPhysics::stopAngularMotion()
{
   mAngularVelocity = 0.0f;
   mAngularMoving = false;
}

void qelPhysics::clearForces()
{
   mForce.set(0.0f, 0.0f);
   mForcePending = false;
}

// Makes the three positions equal, so a body that was just placed is not drawn sliding in from its
// old position.
void qelPhysics::resetTickPositions()
{
   mPreviousTickPosition = mPosition;
   mCurrentTickPosition = mPosition;
   mRenderTickPosition = mPosition;
}

void qelPhysics::advanceTickPositions()
{
   // The old current position must be saved before it is overwritten. Drawing then starts from the
   // previous tick, the same as a blend fraction of 1.
   mPreviousTickPosition = mCurrentTickPosition;
   mCurrentTickPosition = mPosition;
   mRenderTickPosition = mPreviousTickPosition;
}

void qelPhysics::blendRenderPosition(F32 fraction)
{
   // The fraction is the part of the tick still to go: 1 gives the previous position and 0 the
   // current one. Between 10 and 20, a fraction of 0.25 gives 17.5.
   mRenderTickPosition = mCurrentTickPosition * (1.0f - fraction) + mPreviousTickPosition * fraction;
}
