// qelPath.cpp -- paths: nodes and their segment lengths, bounds, attaching and detaching, the per-object settings.
#include "scene2d/paths/qelPath.h"

#include "console/console.h"
#include "console/consoleValidValues.h"
#include "math/mathFn.h"
#include "platform/platformString.h"

// Holds a closed path's nodes, the cached curve lengths of their segments, and a record for each
// attached object. Adding or removing a node re-measures segments around the edit and refits the
// scene object's bounds to the nodes; moving or sizing the path works the other way and carries
// the nodes along. Attaching an object creates a heap record owned by the path, points the object
// back at the path and asks for a delete notice; detaching undoes all three. Changing a setting of
// an attached object restarts it from its start node.
IMPLEMENT_CONOBJECT(qelPath);

namespace
{
   // The position in each table is the enum value, so the order must follow PathType and
   // FollowMode: "BEZIER" at index 1 is Bezier. A new name also needs the bound in pathTypeToName
   // or followModeToName raised.
   const char* const PathTypeNames[] = { "LINEAR", "BEZIER", "CATMULL", "CUSTOM" };
   const char* const FollowModeNames[] = { "WRAP", "REVERSE", "RESTART" };

   /// The index of `name` in `names` (ignoring case); `missing`, after a warning listing them, when absent.
   template <U32 N>
   S32 indexOfPathName(const char* const (&names)[N], const char* name, S32 missing)
   {
      // A null name fails the test before stricmp is reached, matches nothing and ends at the
      // fallback.
      for (U32 i = 0; i < N; i++)
         if (name && !Platform::stricmp(name, names[i]))
            return S32(i);
      Con::warnInvalidValue(name, N, [&](U32 i) { return names[i]; });
      return missing;
   }
}

qelPath::qelPath() = default;

qelPath::~qelPath()
{
   // Attached objects hold a pointer back to this path, so it must be cleared before the path
   // goes. After onRemove the list is already empty and this does nothing more.
   detachAll();
}

const char* qelPath::pathTypeToName(S32 type)
{
   // The unsigned cast checks both ends at once: -1 becomes 4294967295 and fails the same
   // comparison as 4.
   return U32(type) < 4 ? PathTypeNames[type] : "";
}

S32 qelPath::pathTypeFromName(const char* name)
{
   return indexOfPathName(PathTypeNames, name, Linear);
}

const char* qelPath::followModeToName(S32 mode)
{
   return U32(mode) < 3 ? FollowModeNames[mode] : "";
}

S32 qelPath::followModeFromName(const char* name)
{
   return indexOfPathName(FollowModeNames, name, Wrap);
}

// ---- Nodes ----------------------------------------------------------------------------------

S32 qelPath::resolveNode(S32 index) const
{
   const S32 count = getNodeCount();
   if (count == 0)
      return 0;
   // With 5 nodes, 2 stays 2, while -1 and 7 both become 4. The 0 returned for an empty path is
   // not a usable index, so callers check for nodes first, as placeAtNode does.
   return isValidNode(index) ? index : count - 1;
}

const qelPath::PathNode& qelPath::getNodeRecord(S32 index) const
{
   // A reference is returned, so the empty answer must outlive the call. Note that an invalid
   // index gives the first node here but the last one in resolveNode.
   static const PathNode none;
   if (mNodes.empty())
      return none;
   return mNodes[isValidNode(index) ? U32(index) : 0];
}

S32 qelPath::findNode(const Point2F& position, F32 rotation, F32 weight) const
{
   // Among identical nodes the lowest index wins. The comparison has no tolerance, so a value
   // rounded on its way through text may fail to match.
   for (U32 i = 0; i < mNodes.size(); i++)
      if (mNodes[i].position == position && mNodes[i].rotation == rotation && mNodes[i].weight == weight)
         return S32(i);
   return -1;
}

S32 qelPath::addNode(const Point2F& position, F32 rotation, F32 weight, S32 index)
{
   PathNode node;
   node.position = position;
   node.rotation = rotation;
   node.weight = weight;
   // The old count is the index an appended node receives. The default -1, and an index equal to
   // the count, both lead to appending.
   S32 at = getNodeCount();
   if (isValidNode(index))
   {
      at = index;
      mNodes.insert(U32(at), node);
   }
   else
      mNodes.pushBack(node);
   recomputeAround(at);
   return getNodeCount();
}

S32 qelPath::removeNode(S32 index)
{
   if (isValidNode(index))
      mNodes.erase(U32(index));
   // This runs before any lengths are measured: if the last node has gone, the objects are
   // detached and the early return below keeps recomputeAround from wrapping by a count of zero.
   validateNodes();
   const S32 count = getNodeCount();
   if (count == 0)
      return 0;
   // The index now names the node that followed the removed one. Removing node 4 of 5 leaves 4
   // nodes, and 4 wraps to 0, the node that the last segment now ends at.
   recomputeAround(mathWrapIndex(index, count));
   return count;
}

void qelPath::recomputeAround(S32 index)
{
   const S32 n = getNodeCount();
   // The path is closed, so neighbours wrap: with 4 nodes, index 0 has p = 3 and q = 1. There must
   // be at least one node. On very short paths the same segment comes up several times, which
   // costs time but gives the same length.
   const S32 p = mathWrapIndex(index - 1, n);
   const S32 q = mathWrapIndex(index + 1, n);
   calculateBezierLength(p);
   calculateBezierLength(index);
   calculateBezierLength(q);
   calculateCatmullLength(p);
   calculateCatmullLength(index);
   calculateCatmullLength(q);
   calculateCatmullLength(mathWrapIndex(index + 2, n));
   updateBounds();
}

void qelPath::validateNodes()
{
   const S32 count = getNodeCount();
   if (count == 0)
   {
      if (!mObjects.empty())
         Con::warnf("qelPath has no nodes. Detaching all objects.");
      detachAll();
      return;
   }
   // Stale indices are pulled back into the list, the start to the first node and the rest to the
   // last. An end node of -1 counts as invalid too: with 4 nodes left it becomes 3 and is a plain
   // index from then on.
   for (PathedObject* record : mObjects)
   {
      if (!isValidNode(record->startNode))
         record->startNode = 0;
      if (!isValidNode(record->endNode))
         record->endNode = count - 1;
      if (!isValidNode(record->sourceNode))
         record->sourceNode = count - 1;
      if (!isValidNode(record->destinationNode))
         record->destinationNode = count - 1;
   }
}

void qelPath::updateBounds()
{
   // An empty path keeps its previous bounds.
   if (mNodes.empty())
      return;
   Point2F lo = mNodes[0].position, hi = lo;
   for (const PathNode& node : mNodes)
   {
      lo.x = mathMin(lo.x, node.position.x);
      lo.y = mathMin(lo.y, node.position.y);
      hi.x = mathMax(hi.x, node.position.x);
      hi.y = mathMax(hi.y, node.position.y);
   }
   // A lone node has no extent and gets a 10 x 10 box. Otherwise each side is at least 4, so a
   // level path from (0, 0) to (20, 0) measures 20 x 4, centred on (10, 0), and neither side is
   // ever zero.
   Point2F size(10.0f, 10.0f);
   if (mNodes.size() > 1)
      size = Point2F(mathMax(hi.x - lo.x, 4.0f), mathMax(hi.y - lo.y, 4.0f));
   // The scene object's own setters: the nodes stay where they are.
   Parent::setSize(size);
   Parent::setPosition((lo + hi) * 0.5f);
   updateSpatialBins(false);
}

// ---- Curves -----------------------------------------------------------------------------------

void qelPath::forwardSigns(S32 node, F32& fromSign, F32& toSign) const
{
   const S32 count = getNodeCount();
   const S32 next = count ? (node + 1) % count : 0;
   // Signs alternate from node to node, so the handles arriving at and leaving a node point in
   // opposite directions and the curve passes through without a corner. With an odd count the
   // alternation breaks at the seam: with 3 nodes, segment 2 to 0 starts with +1, and so does
   // segment 0 to 1, so the seam's arriving sign is flipped to -1.
   fromSign = (node % 2 == 0) ? 1.0f : -1.0f;
   toSign = (next == 0 && count % 2 == 1) ? -fromSign : fromSign;
}

Point2F qelPath::bezierPoint(S32 from, S32 to, F32 fromSign, F32 toSign, F32 t) const
{
   const PathNode& a = mNodes[U32(from)];
   const PathNode& b = mNodes[U32(to)];
   // Each control point lies `weight` away from its node, a quarter turn from the node's rotation:
   // rotation 0, sign +1 and weight 5 put it at (0, 5) from the node. With both weights 0 the
   // curve is a straight line. The indices are not checked here.
   const F32 angleA = mathDegToRad(fromSign * 90.0f + a.rotation);
   const F32 angleB = mathDegToRad(toSign * 90.0f + b.rotation);
   const Point2F p1 = a.position + Point2F(mathCos(angleA), mathSin(angleA)) * a.weight;
   const Point2F p2 = b.position + Point2F(mathCos(angleB), mathSin(angleB)) * b.weight;
   const F32 u = 1.0f - t;
   return a.position * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + b.position * (t * t * t);
}

Point2F qelPath::catmullPoint(S32 i0, S32 i1, S32 i2, S32 i3, F32 t) const
{
   const Point2F& p0 = mNodes[U32(i0)].position;
   const Point2F& p1 = mNodes[U32(i1)].position;
   const Point2F& p2 = mNodes[U32(i2)].position;
   const Point2F& p3 = mNodes[U32(i3)].position;
   // The uniform Catmull-Rom polynomial: t = 0 gives p1 and t = 1 gives p2, while p0 and p3 only
   // bend the curve between them.
   return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (t * t) +
           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (t * t * t)) *
          0.5f;
}

namespace
{
   template <class Curve>
   F32 sampledLength(const Point2F& start, Curve curve)
   {
      // Adds up about a thousand short chords. The loop's limit lies one step past 1 so that
      // rounding built up in t does not drop the end of the curve.
      F32 length = 0.0f;
      Point2F last = start;
      for (F32 t = 0.0f; t < 1.001f; t += 0.001f)
      {
         const Point2F p = curve(t);
         length += (p - last).len();
         last = p;
      }
      return length;
   }
}

void qelPath::calculateBezierLength(S32 node)
{
   const S32 count = getNodeCount();
   // The last node's segment closes the path at node 0. The modulo needs at least one node.
   const S32 next = (node + 1) % count;
   F32 fromSign, toSign;
   forwardSigns(node, fromSign, toSign);
   mNodes[U32(node)].bezierLength = sampledLength(
      mNodes[U32(node)].position, [&](F32 t) { return bezierPoint(node, next, fromSign, toSign, t); });
}

void qelPath::calculateCatmullLength(S32 node)
{
   const S32 count = getNodeCount();
   mNodes[U32(node)].catmullLength = sampledLength(mNodes[U32(node)].position, [&](F32 t) {
      // Wrapping supplies four valid indices even on short paths: with 2 nodes, segment 0 uses 1,
      // 0, 1, 0.
      return catmullPoint(mathWrapIndex(node - 1, count), node, mathWrapIndex(node + 1, count),
                          mathWrapIndex(node + 2, count), t);
   });
}

// ---- Moving and sizing the path ---------------------------------------------------------------

void qelPath::setPosition(const Point2F& position)
{
   const Point2F old = getPosition();
   Parent::setPosition(position);
   // The shift is taken from the position actually held after the parent's call, not from the
   // argument. Segment lengths stay valid because moving all nodes alike changes no shape.
   const Point2F change = getPosition() - old;
   for (PathNode& node : mNodes)
      node.position += change;
}

void qelPath::setSize(const Point2F& size)
{
   const Point2F old = getSize();
   Parent::setSize(Point2F(mathMax(size.x, 4.0f), mathMax(size.y, 4.0f)));
   const Point2F now = getSize();
   const Point2F centre = getPosition();
   // Nodes are scaled about the centre, per axis: going from width 20 to 40 moves a node 10 right
   // of the centre to 20 right of it. An old side of zero gives ratio 1 and so avoids a division
   // by zero.
   const Point2F ratio(old.x > 0.0f ? now.x / old.x : 1.0f, old.y > 0.0f ? now.y / old.y : 1.0f);
   for (PathNode& node : mNodes)
   {
      const Point2F offset = node.position - centre;
      node.position = centre + Point2F(offset.x * ratio.x, offset.y * ratio.y);
   }
   // The two axes may scale differently and node weights do not scale at all, so the old lengths
   // cannot simply be multiplied; each segment is measured again.
   for (S32 i = 0; i < getNodeCount(); i++)
   {
      calculateBezierLength(i);
      calculateCatmullLength(i);
   }
}

// ---- Attached objects ---------------------------------------------------------------------------

qelPath::PathedObject* qelPath::findRecord(const qelSceneObject* object) const
{
   // A record's object pointer may have been cleared, so a null argument must not be allowed to
   // match such a record.
   if (!object)
      return nullptr;
   for (PathedObject* record : mObjects)
      if (record->object == object)
         return record;
   return nullptr;
}

qelSceneObject* qelPath::getAttachedObject(S32 index) const
{
   return U32(index) < mObjects.size() ? mObjects[U32(index)]->object.get() : nullptr;
}

void qelPath::attachObject(qelSceneObject* object, F32 speed, S32 direction, bool orient, S32 startNode,
                           S32 endNode, S32 followMode, S32 loops, bool sendToStart)
{
   if (!object)
      return;
   if (!mNodes.empty() && !isValidNode(startNode))
   {
      Con::warnf("qelPath::attachObject - Start node %d is not on the path (%d nodes); using node 0.", startNode,
                 getNodeCount());
      startNode = 0;
   }
   // -1 is let through without a warning because it stands for the last node. On a path without
   // nodes neither index is checked.
   if (!mNodes.empty() && endNode != -1 && !isValidNode(endNode))
   {
      Con::warnf("qelPath::attachObject - End node %d is not on the path (%d nodes); using the last node.", endNode,
                 getNodeCount());
      endNode = -1;
   }
   if (sendToStart && isValidNode(startNode))
      object->setPosition(mNodes[U32(startNode)].position);
   if (startNode == endNode && followMode == Reverse)
      direction = -direction;
   // An object follows one path at a time. One that is already attached, here or elsewhere, gets
   // no new record; its settings change through the setters or after detaching.
   if (object->getAttachedToPath())
      return;
   if (object == this)
   {
      Con::warnf("qelPath::attachObject - Can't attach to self!");
      return;
   }
   object->setAttachedToPath(this);
   // Clears the constant force but hands back the current gravitic flag, so that flag is
   // unchanged. Together with the zero velocity this stops earlier motion from adding to the
   // path's.
   object->getBody().setConstantForce(Point2F(0.0f, 0.0f), object->getBody().getGravitic());
   object->getBody().setLinearVelocity(Point2F(0.0f, 0.0f));
   addDeleteNotify(object);

   PathedObject* record = new PathedObject;
   record->object = object;
   record->sourceNode = record->destinationNode = record->startNode = startNode;
   record->endNode = endNode;
   record->speed = speed;
   record->followMode = followMode;
   record->loops = loops;
   // Any number is reduced to a sign: -3 gives -1, and 0 gives 1. The initial copy is what
   // resetObject restores.
   record->initialDirection = record->direction = direction < 0 ? -1 : 1;
   record->orient = orient;
   // The id is kept beside the pointer because onDeleteNotify must find the record when the
   // pointer may already be empty.
   record->objectId = object->getId();
   mObjects.pushBack(record);
}

void qelPath::eraseRecord(PathedObject* record, bool notify)
{
   // The object may be gone already; the record is still unlisted and freed below. After this call
   // the caller's record pointer is dangling.
   if (qelSceneObject* object = record->object)
   {
      object->getBody().setLinearVelocity(Point2F(0.0f, 0.0f));
      object->setAttachedToPath(nullptr);
      if (notify)
         removeDeleteNotify(object);
   }
   mObjects.remove(record);
   delete record;
}

void qelPath::detachObject(qelSceneObject* object)
{
   if (PathedObject* record = findRecord(object))
      eraseRecord(record, true);
}

void qelPath::detachAll()
{
   // Each eraseRecord shortens the list, so the loop takes the last entry until none is left
   // instead of iterating. The nodes go as well; detachObject is the call for letting go of an
   // object and keeping the path.
   while (!mObjects.empty())
      eraseRecord(mObjects.last(), true);
   mNodes.clear();
}

void qelPath::onRemove()
{
   // Objects are released before the parent's own removal work, while the path is still in place.
   detachAll();
   Parent::onRemove();
}

void qelPath::onDeleteNotify(SimObject* object)
{
   for (PathedObject* record : mObjects)
      if (record->objectId == object->getId())
      {
         // The object is going: its pointer may already be cleared.
         mObjects.remove(record);
         delete record;
         // The list has just changed under the loop, so it must end here. One match is enough,
         // since attachObject refuses an object that is already attached.
         break;
      }
   Parent::onDeleteNotify(object);
}

void qelPath::placeAtNode(PathedObject& record, S32 node)
{
   qelSceneObject* object = record.object;
   if (!object || mNodes.empty())
      return;
   // resolveNode turns an end or start of -1 into the last node; the empty path was ruled out
   // above.
   const PathNode& at = mNodes[U32(resolveNode(node))];
   object->setPosition(at.position);
   if (record.orient)
      object->setRotation(at.rotation);
}

void qelPath::resetObject(PathedObject& record)
{
   placeAtNode(record, record.startNode);
   record.distance = 0.0f;
   record.loopCounter = 0;
   // Equal source and destination mean the object has not set off yet, the same state attachObject
   // creates.
   record.sourceNode = record.destinationNode = record.startNode;
   record.direction = record.initialDirection;
}

// Each setter stores its value and restarts the object; nothing for an object that is not attached.
#define QEL_PATH_SETTER(name, type, store)                                                                             \
   void qelPath::name(qelSceneObject* object, type value)                                                              \
   {                                                                                                                   \
      PathedObject* record = findRecord(object);                                                                       \
      if (!record)                                                                                                     \
         return;                                                                                                       \
      store;                                                                                                           \
      resetObject(*record);                                                                                            \
   }

// The `store` text runs inside the setter once the record is found, so it can use `record` and
// `value` and may return early. setStartNode and setEndNode do so for an invalid node, -1
// included, leaving the object unchanged and not restarted. setMoveForward stores just the initial
// direction; resetObject then copies it to the current one.
QEL_PATH_SETTER(setSpeed, F32, record->speed = value)
QEL_PATH_SETTER(setMoveForward, bool, record->initialDirection = value ? 1 : -1)
QEL_PATH_SETTER(setOrient, bool, record->orient = value)
QEL_PATH_SETTER(setRotationOffset, F32, record->rotationOffset = value)
QEL_PATH_SETTER(setLoops, S32, record->loops = value)
QEL_PATH_SETTER(setFollowMode, S32, record->followMode = value)
QEL_PATH_SETTER(setStartNode, S32, if (!isValidNode(value)) return; record->startNode = value)
QEL_PATH_SETTER(setEndNode, S32, if (!isValidNode(value)) return; record->endNode = value)
#undef QEL_PATH_SETTER
