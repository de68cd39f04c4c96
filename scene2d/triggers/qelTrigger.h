// qelTrigger.h -- an invisible scene object that reports objects entering, staying in and leaving it.
#pragma once

#include "scene2d/qelSceneObject.h"

/// Touching is a collision noted during a tick.  The trigger keeps the
/// objects noted this tick and last tick, each once, and at the end of the
/// tick sends "onStay" or "onLeave" for last tick's objects and "onEnter" for
/// the new ones, each with the other object's id.  A deleted object leaves
/// both lists at once, so no callback names it.
///
/// Its block "2DTR", version 3, follows the scene object's block: the enter,
/// stay and leave flags as one byte each.
class qelTrigger : public qelSceneObject
{
   typedef qelSceneObject Parent;

public:
   DECLARE_CONOBJECT(qelTrigger);
   static void initPersistFields();

   qelTrigger();

   void setEnterCallback(bool on) { mEnterCallback = on; }
   void setStayCallback(bool on) { mStayCallback = on; }
   void setLeaveCallback(bool on) { mLeaveCallback = on; }
   bool getEnterCallback() const { return mEnterCallback; }
   bool getStayCallback() const { return mStayCallback; }
   bool getLeaveCallback() const { return mLeaveCallback; }
   /// The objects noted in the tick being stepped (or the last one, between ticks).
   const Vector<qelSceneObject*>& getCurrentContacts() const { return mContacts[mCurrent]; }

   bool onAdd() override;
   void onDeleteNotify(SimObject* object) override;
   void copyTo(SimObject* object) override;
   void noteCollision(qelCollisionStatus& status) override;
   void stepForces(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   void stepFinish(F32 sceneTime, F32 elapsed, qelSceneStats& stats) override;
   bool needsFinishStep() const override { return true; }

   bool saveStream(Stream& stream, U32 saveKey, S32 serialId) override;
   bool loadStream(Stream& stream, const qelStreamLoadContext& context) override;
   static bool loadVersion3(qelTrigger& trigger, Stream& stream, const qelStreamLoadContext& context);
   static bool saveVersion3(qelTrigger& trigger, Stream& stream, U32 saveKey, S32 serialId);
   static constexpr S32 StreamVersion = 3;

private:
   /// Drops the watch on `object` unless it is still in either list.
   void releaseIfUnlisted(qelSceneObject* object);
   /// The callback with the object's id; false when the trigger went away meanwhile.
   bool send(const char* callback, qelSceneObject* object);

   U32 mSaveKey = 0;
   bool mEnterCallback = true;
   bool mStayCallback = false;
   bool mLeaveCallback = true;
   Vector<qelSceneObject*> mContacts[2];
   S32 mCurrent = 1;
   S32 mPrevious = 0;
};
