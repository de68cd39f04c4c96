// qelPath.h -- a closed path of nodes that moves its attached scene objects along lines, Bezier or Catmull-Rom curves.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "scene2d/qelSceneObject.h"

/// The segment from node i ends at node i+1; the last one ends at node 0.
/// Each attached object has its own speed, direction, start and end node,
/// loops and follow mode; the path moves them in its first tick pass and
/// sends "onReachNode", "onPathFinished" and (CUSTOM) "onUpdatePath".
///
/// Node indices held by a record may be stale or -1 (an end node of -1 means
/// the last node, and a REVERSE turn can move that -1 into the start node);
/// every read goes through resolveNode, so no index ever leaves the list.  A
/// path without nodes leaves its objects where they are.
class qelPath : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelPath);
   static void initPersistFields();

   enum PathType : S32
   {
      Linear = 0,
      Bezier = 1,
      Catmull = 2,
      Custom = 3,
   };
   enum FollowMode : S32
   {
      Wrap = 0,
      Reverse = 1,
      Restart = 2,
   };

   struct PathNode
   {
      Point2F position;
      F32 rotation = 0.0f;
      F32 weight = 0.0f;
      F32 bezierLength = 0.0f;
      F32 catmullLength = 0.0f;
   };

   struct PathedObject
   {
      SimObjectPtr<qelSceneObject> object;
      S32 sourceNode = 0;
      S32 destinationNode = 0;
      S32 startNode = 0;
      S32 endNode = 0;
      F32 speed = 0.0f;
      S32 initialDirection = 1;
      S32 direction = 1;
      bool orient = true;
      S32 loopCounter = 0;
      S32 loops = 0;
      F32 distance = 0.0f;
      S32 followMode = Wrap;
      F32 rotationOffset = 0.0f;
      SimObjectId objectId = 0;
   };

   qelPath();
   ~qelPath() override;

   static const char* pathTypeToName(S32 type);
   static S32 pathTypeFromName(const char* name);   ///< LINEAR for unknown names, after a warning listing the names
   static const char* followModeToName(S32 mode);  ///< "" for unknown values
   static S32 followModeFromName(const char* name); ///< WRAP for unknown names, after a warning listing the names

   // ---- Nodes --------------------------------------------------------------------------
   /// Inserted before `index` when it is in the list, else appended; returns the count.
   S32 addNode(const Point2F& position, F32 rotation, F32 weight, S32 index = -1);
   S32 removeNode(S32 index);
   /// Exactly equal position, rotation and weight; -1 when none.
   S32 findNode(const Point2F& position, F32 rotation, F32 weight) const;
   /// Node 0 for an invalid index, an all-zero node when there is none.
   const PathNode& getNodeRecord(S32 index) const;
   S32 getNodeCount() const { return S32(mNodes.size()); }
   /// -1 and out-of-range indices become the last node; 0 when there are no nodes.
   S32 resolveNode(S32 index) const;
   bool isValidNode(S32 index) const { return index >= 0 && index < getNodeCount(); }

   // ---- Curves ---------------------------------------------------------------------------
   /// The Bezier point at t of the segment from `from` to `to`, with the sign of each end's control point.
   Point2F bezierPoint(S32 from, S32 to, F32 fromSign, F32 toSign, F32 t) const;
   /// The forward signs of the segment starting at `node` (+1 at even nodes, with the odd-count seam).
   void forwardSigns(S32 node, F32& fromSign, F32& toSign) const;
   Point2F catmullPoint(S32 p0, S32 p1, S32 p2, S32 p3, F32 t) const;
   void calculateBezierLength(S32 node);
   void calculateCatmullLength(S32 node);

   // ---- Attached objects ------------------------------------------------------------------
   void attachObject(qelSceneObject* object, F32 speed, S32 direction, bool orient, S32 startNode, S32 endNode,
                     S32 followMode, S32 loops, bool sendToStart);
   void detachObject(qelSceneObject* object);
   /// Every object detached and every node removed; the bounds stay.
   void detachAll();
   S32 getAttachedCount() const { return S32(mObjects.size()); }
   qelSceneObject* getAttachedObject(S32 index) const;
   PathedObject* findRecord(const qelSceneObject* object) const;
   bool getFinished() const { return mFinished; }
   S32 getPathType() const { return mPathType; }
   void setPathType(S32 type) { mPathType = type; }

   // Per-object setters restart the object; nothing happens for an object that is not attached.
   void setStartNode(qelSceneObject* object, S32 node);
   void setEndNode(qelSceneObject* object, S32 node);
   void setSpeed(qelSceneObject* object, F32 speed);
   void setMoveForward(qelSceneObject* object, bool forward);
   void setOrient(qelSceneObject* object, bool orient);
   void setRotationOffset(qelSceneObject* object, F32 degrees);
   void setLoops(qelSceneObject* object, S32 loops);
   void setFollowMode(qelSceneObject* object, S32 mode);
   /// Back on its start node, loop counter and distance cleared, initial direction.
   void resetObject(PathedObject& record);
   void placeAtNode(PathedObject& record, S32 node);

   // ---- Scene object slots -------------------------------------------------------------------
   void onRemove() override;
   void onDeleteNotify(SimObject* object) override;
   void writeFields(Stream& stream, U32 tabStop) override;   // qelPathText.cpp
   void resolveMountAfterLoad() override;                   // qelPathText.cpp
   void setPosition(const Point2F& position) override;
   void setSize(const Point2F& size) override;
   void stepForces(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;   // qelPathStep.cpp
   void draw(const RectF& viewArea, const RectF& visibleArea) override;         // qelPathStep.cpp

   static constexpr F32 NodeSize = 2.0f;

private:
   void recomputeAround(S32 index);
   void updateBounds();
   void validateNodes();
   void eraseRecord(PathedObject* record, bool notify);
   /// One tick of one record; false when the record went away inside a callback.
   bool stepRecord(qelSceneObject* object, F32 elapsed);
   void moveLinear(PathedObject& record);
   void moveCurve(PathedObject& record, F32 elapsed);
   /// Sends a callback on the path; false when the record of `object` is gone afterwards.
   bool sendNodeCallback(const char* name, qelSceneObject* object, S32 node, const char* isEnd);

   S32 mPathModeEnum = Wrap;
   S32 mPathType = Linear;
   bool mFinished = false;
   Vector<PathedObject*> mObjects;
   Vector<PathNode> mNodes;
};
