// qelTrigger.h -- an invisible scene object that reports objects entering, staying in and leaving it.
#pragma once

#include "scene2d/qelSceneObject.h"

/// Touching is a collision noted during a tick.  The trigger keeps the
/// objects noted this tick and last tick, each once, and at the end of the
/// tick sends "onStay" or "onLeave" for last tick's objects and "onEnter" for
/// the new ones, each with the other object's id.
///
/// With both callbacks on, every "onEnter" is matched by one "onLeave", so a
/// script can count what is inside.  An object deleted or queued for deletion is gone: once it has
/// entered, it gets "onLeave" with its id at the end of the tick (the id kept
/// from when it was noted; a deleted object is never touched); one that goes
/// before its "onEnter" is dropped without a callback.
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
   /// An object noted touching the trigger.  When it is deleted the entry
   /// stays, with no pointer, until its leave is settled.
   struct Contact
   {
      qelSceneObject* object;   ///< null once the object is deleted
      SimObjectId id;
   };
   /// The objects noted in the tick being stepped (or the last one, between ticks).
   const Vector<Contact>& getCurrentContacts() const { return mContacts[mCurrent]; }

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
   /// The entry of `list` for the same object as `contact` (a deleted one by its id), or -1.
   static S32 find(const Vector<Contact>& list, const Contact& contact);
   /// Removes entry `index` of `list`, dropping the watch on a live object listed nowhere else.
   void drop(Vector<Contact>& list, U32 index);
   /// The callback with an object's id; false when the trigger went away meanwhile.
   bool send(const char* callback, SimObjectId id);

   U32 mSaveKey = 0;
   bool mEnterCallback = true;
   bool mStayCallback = false;
   bool mLeaveCallback = true;
   /// Each object at most once per list; the trigger watches every live
   /// object listed in either, once.
   Vector<Contact> mContacts[2];
   S32 mCurrent = 1;
   S32 mPrevious = 0;
};
