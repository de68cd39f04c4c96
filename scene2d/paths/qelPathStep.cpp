// qelPathStep.cpp -- paths at work: the tick that moves attached objects node to node, and the debug drawing.
#include "scene2d/paths/qelPath.h"

#include "console/console.h"
#include "console/consoleCalls.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "math/mathFn.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"

#include <vector>

namespace
{
   // The x component goes in first, so with the usual atan2 argument order the angle is measured
   // from the y axis: (0, 1) gives 0 and (1, 0) gives 90.
   F32 headingDegrees(const Point2F& d) { return mathRadToDeg(mathAtan2(d.x, d.y)); }
}

// Tells the caller whether it may go on with this object: false once the object is gone, has no
// record on this path, or the path has no nodes left. A null isEnd selects the shorter call
// without the end flag.
bool qelPath::sendNodeCallback(const char* name, qelSceneObject* object, S32 node, const char* isEnd)
{
   SimObjectPtr<qelSceneObject> held = object;
   char id[16], nodeText[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(object->getId()));
   Platform::sprintf(nodeText, sizeof(nodeText), "%d", node);
   {
      SimObjectPin pin(this);
      if (isEnd)
         Con::executefOnObject(this, 4, name, id, nodeText, isEnd);
      else
         Con::executefOnObject(this, 3, name, id, nodeText);
   }
   // The script may have detached or deleted the object, or cleared the path.
   return held && findRecord(held) != nullptr && !mNodes.empty();
}

void qelPath::stepForces(F32, F32 elapsed, qelSceneStats&)
{
   // The path itself takes no forces; it moves its objects.  A callback may
   // detach any of them, so each is looked up again by its object.
   if (mObjects.empty() || mNodes.empty())
      return;
   // The pin spans the whole loop because callbacks run script that may delete this path, and the
   // loop condition still asks isDeleted() afterwards.
   SimObjectPin pin(this);
   // The loop runs over a copy, as callbacks can change mObjects under it. An object attached by a
   // callback is not in the copy and is not moved by this loop.
   Vector<SimObjectPtr<qelSceneObject>> objects;
   for (PathedObject* record : mObjects)
      objects.pushBack(record->object);
   for (U32 i = 0; i < objects.size() && !isDeleted(); i++)
      if (objects[i] && !mNodes.empty())
         stepRecord(objects[i], elapsed);
}

// Handles at most one arrival per tick, then moves the object along its current segment. False
// means the object has no record or a callback ended the step.
bool qelPath::stepRecord(qelSceneObject* object, F32 elapsed)
{
   PathedObject* record = findRecord(object);
   if (!record)
      return false;
   // Used only ahead of the callbacks; script may change the number of nodes, so moveCurve asks
   // for it again.
   const S32 count = getNodeCount();
   record->sourceNode = resolveNode(record->sourceNode);
   record->destinationNode = resolveNode(record->destinationNode);
   const F32 gap = (object->getPosition() - mNodes[U32(record->destinationNode)].position).len();
   // Arrival means this tick's travel exceeds the straight distance left: speed 50 over 0.02 s
   // covers 1 unit, so a gap of 0.8 arrives and a gap of exactly 1 does not.
   if (record->speed * elapsed > gap)
   {
      // Progress along a curve is counted from the source node, so each new segment starts from
      // zero.
      record->distance = 0.0f;
      const S32 end = resolveNode(record->endNode);
      if (record->destinationNode != end)
      {
         record->sourceNode = record->destinationNode;
         // With four nodes, going forward from node 3 leads to 0, and going backward from 0 leads
         // to 3.
         record->destinationNode = mathWrapIndex(record->sourceNode + record->direction, count);
         mFinished = false;
         if (!sendNodeCallback("onReachNode", object, record->sourceNode, "0"))
            return false;
      }
      else
      {
         record->loopCounter++;
         // A loops value of 0 or less runs for ever. The test is >= because a finished object
         // stays within reach of its end node, so the counter keeps rising on later ticks.
         if (record->loops > 0 && record->loopCounter >= record->loops)
         {
            // Linear motion is carried by the body's velocity, so without this the object would
            // drift on past its last node.
            object->getBody().setLinearVelocity(Point2F(0.0f, 0.0f));
            if (!mFinished)
            {
               mFinished = true;
               // The result can be ignored because nothing below touches the record, which the
               // script may have removed.
               sendNodeCallback("onPathFinished", object, record->destinationNode, nullptr);
            }
            return true;
         }
         switch (record->followMode)
         {
         case Wrap:
            record->sourceNode = end;
            record->destinationNode = end + record->direction;
            break;
         case Reverse:
         {
            // Turning round also swaps start and end, so the next lap ends where this one began:
            // start 0, end 3, direction 1 becomes start 3, end 0, direction -1, heading for node
            // 2.
            record->direction = -record->direction;
            record->sourceNode = end;
            record->destinationNode = end + record->direction;
            const S32 oldStart = record->startNode;
            record->startNode = record->endNode;
            record->endNode = oldStart;
            break;
         }
         case Restart:
            // The object is put back at its start node instead of travelling there, and the
            // callback below then reports that start node, not the end just reached.
            placeAtNode(*record, record->startNode);
            record->sourceNode = resolveNode(record->startNode);
            record->destinationNode = record->sourceNode + record->direction;
            break;
         default:
            break;
         }
         // The cases above add the direction without wrapping: end 0 with direction -1 gives -1,
         // which becomes 3 on a path of four nodes.
         record->destinationNode = mathWrapIndex(record->destinationNode, count);
         mFinished = false;
         if (!sendNodeCallback("onReachNode", object, record->sourceNode, "1"))
            return false;
      }
      // The script may have changed records and nodes, so the old pointer and indices are not
      // reused. The lookup cannot fail here, since sendNodeCallback returned true only after
      // finding the record.
      record = findRecord(object);
      record->sourceNode = resolveNode(record->sourceNode);
      record->destinationNode = resolveNode(record->destinationNode);
   }

   switch (mPathType)
   {
   case Linear:
      moveLinear(*record);
      break;
   case Bezier:
   case Catmull:
      moveCurve(*record, elapsed);
      break;
   case Custom:
   {
      // On a custom path nothing is moved here: script gets the object's id and both node
      // positions every tick and does the moving.
      char from[64], to[64], id[16];
      const Point2F& a = mNodes[U32(record->sourceNode)].position;
      const Point2F& b = mNodes[U32(record->destinationNode)].position;
      Platform::sprintf(id, sizeof(id), "%d", S32(object->getId()));
      Platform::sprintf(from, sizeof(from), "%f %f", F64(a.x), F64(a.y));
      Platform::sprintf(to, sizeof(to), "%f %f", F64(b.x), F64(b.y));
      SimObjectPin pin(this);
      Con::executefOnObject(this, 4, "onUpdatePath", id, from, to);
      break;
   }
   default:
      break;
   }
   return true;
}

// Aims afresh from the object's present position each tick, so an object pushed off the line still
// heads for its node.
void qelPath::moveLinear(PathedObject& record)
{
   qelSceneObject* object = record.object;
   const Point2F& target = mNodes[U32(record.destinationNode)].position;
   Point2F heading = target - object->getPosition();
   heading.normalise();
   object->getBody().setLinearVelocity(heading * record.speed);
   if (record.orient)
      object->setRotation(-headingDegrees(object->getPosition() - target) - record.rotationOffset);
}

void qelPath::moveCurve(PathedObject& record, F32 elapsed)
{
   qelSceneObject* object = record.object;
   const S32 count = getNodeCount();
   const S32 from = record.sourceNode;
   const S32 to = record.destinationNode;
   // A segment's length is kept on the node that comes first in forward order, so travelling 1 to
   // 2 and 2 to 1 both read node 1.
   const PathNode& lengthNode = mNodes[U32(record.direction > 0 ? from : to)];
   const F32 length = mPathType == Bezier ? lengthNode.bezierLength : lengthNode.catmullLength;
   // Speed 10 over 0.1 s adds 1 unit; on a segment of length 20 that advances t by 0.05.
   record.distance += record.speed * elapsed;
   // Two nodes at one place make a segment of no length: its end is reached at once.
   const F32 t = length > 0.0f ? mathMin(record.distance / length, 1.0f) : 1.0f;
   Point2F point;
   if (mPathType == Bezier)
   {
      const F32 sign = F32((from % 2 == 0) ? record.direction : -record.direction);
      // Signs alternate with the parity of the node, which breaks at the seam of an odd count:
      // with three nodes, 2 to 0 joins two even nodes, so the sign at node 0 is flipped.
      const F32 toSign = (to == 0 && count % 2 == 1) ? -sign : sign;
      point = bezierPoint(from, to, sign, toSign, t);
   }
   else
      point = catmullPoint(mathWrapIndex(from - record.direction, count), from, to,
                           mathWrapIndex(to + record.direction, count), t);
   const Point2F before = object->getPosition();
   object->setPosition(point);
   // The step vector points ahead while moveLinear measures from the target back, hence the 180:
   // movement along +x gives 90 in both when the offset is 0.
   if (record.orient)
      object->setRotation(180.0f - headingDegrees(point - before) - record.rotationOffset);
}

void qelPath::draw(const RectF& viewArea, const RectF& visibleArea)
{
   const U32 mask = mDebugMask | (mSceneGraph ? mSceneGraph->getDebugMask() : 0);
   const S32 count = getNodeCount();
   if ((mask & (1u << DebugBoundingBoxes)) && count > 0)
   {
      dglDisable(DglCapability::Blend);
      // Colours go to GL as given: it clamps 255 to 1.
      dglSetColor(ColorF(0.0f, 255.0f, 255.0f, 1.0f));
      std::vector<Point2F> lines;
      for (S32 i = 0; i < count; i++)
      {
         // The last node joins the first, so the path is drawn closed whatever the follow modes of
         // its objects.
         const S32 next = (i + 1) % count;
         if (mPathType == Linear)
         {
            lines.push_back(mNodes[U32(i)].position);
            lines.push_back(mNodes[U32(next)].position);
            continue;
         }
         if (mPathType != Bezier && mPathType != Catmull)
            continue;
         F32 fromSign, toSign;
         forwardSigns(i, fromSign, toSign);
         const auto curve = [&](F32 t) {
            return mPathType == Bezier ? bezierPoint(i, next, fromSign, toSign, t)
                                       : catmullPoint(mathWrapIndex(i - 1, count), i, next,
                                                      mathWrapIndex(i + 2, count), t);
         };
         Point2F last = curve(0.0f);
         // The bound lies past 1 so that rounding in the repeated additions cannot drop the step
         // that reaches the next node.
         for (F32 t = 0.01f; t < 1.01f; t += 0.01f)
         {
            const Point2F p = curve(t);
            lines.push_back(last);
            lines.push_back(p);
            last = p;
         }
      }
      dglDrawPrimitive(DglPrimitive::Lines, lines.data(), lines.size());
      const F32 h = NodeSize;
      const Point2F corners[4] = { Point2F(-h, -h), Point2F(-h, h), Point2F(h, h), Point2F(h, -h) };
      for (const PathNode& node : mNodes)
      {
         const F32 r = mPathType == Bezier ? mathDegToRad(node.rotation) : 0.0f;
         const F32 c = mathCos(r), s = mathSin(r);
         Point2F loop[4];
         for (U32 k = 0; k < 4; k++)
            loop[k].set(node.position.x + corners[k].x * c - corners[k].y * s,
                        node.position.y + corners[k].x * s + corners[k].y * c);
         dglDrawPrimitive(DglPrimitive::LineLoop, loop, 4);
      }
   }
   Parent::draw(viewArea, visibleArea);
}
