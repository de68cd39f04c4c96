// qelTrigger.cpp -- triggers: the contact lists of two ticks, the enter/stay/leave callbacks and the "2DTR" block.
#include "scene2d/triggers/qelTrigger.h"

#include "console/console.h"
#include "console/consoleCalls.h"
#include "console/objects/consoleTypes.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platformString.h"
#include "scene2d/physics/qelCollisionStatus.h"
#include "scene2d/qelSceneObjectDatablock.h"
#include "scene2d/qelStreamBlocks.h"

IMPLEMENT_CONOBJECT(qelTrigger);

namespace
{
   const char* const TriggerClassName = "qelTrigger";
   constexpr S32 TriggerBlockId = qelBlockId("2DTR");

   const qelStreamVersionEntry<qelTrigger> TriggerVersions[] = {
      { 3, false, &qelTrigger::loadVersion3, &qelTrigger::saveVersion3 },
   };

   // Each flag field reads a script boolean.
   template <bool qelTrigger::*Flag>
   bool setFlagField(void* object, const char* data)
   {
      static_cast<qelTrigger*>(object)->*Flag = Platform::atob(data);
      return false;
   }
}

qelTrigger::qelTrigger()
{
   if (qelSceneObjectDatablock* defaults = qelSceneObjectDatablock::getDefault())
   {
      defaults->setDataField(StringTable::insert("EnterCallback"), nullptr, "1");
      defaults->setDataField(StringTable::insert("StayCallback"), nullptr, "0");
      defaults->setDataField(StringTable::insert("LeaveCallback"), nullptr, "1");
   }
}

void qelTrigger::initPersistFields()
{
   addFieldWithAccessors("EnterCallback", TypeBool, Offset(mEnterCallback, qelTrigger),
                         &setFlagField<&qelTrigger::mEnterCallback>, &defaultProtectedGetFn);
   addFieldWithAccessors("StayCallback", TypeBool, Offset(mStayCallback, qelTrigger),
                         &setFlagField<&qelTrigger::mStayCallback>, &defaultProtectedGetFn);
   addFieldWithAccessors("LeaveCallback", TypeBool, Offset(mLeaveCallback, qelTrigger),
                         &setFlagField<&qelTrigger::mLeaveCallback>, &defaultProtectedGetFn);
   Parent::initPersistFields();
}

bool qelTrigger::onAdd()
{
   if (!Parent::onAdd())
      return false;
   setCollisionActive(true, true);
   setTrigger(true);
   return true;
}

void qelTrigger::copyTo(SimObject* object)
{
   Parent::copyTo(object);
   if (qelTrigger* other = dynamic_cast<qelTrigger*>(object))
   {
      other->mEnterCallback = mEnterCallback;
      other->mStayCallback = mStayCallback;
      other->mLeaveCallback = mLeaveCallback;
   }
}

// ---- Contacts ---------------------------------------------------------------------------------

void qelTrigger::noteCollision(qelCollisionStatus& status)
{
   qelSceneObject* other = status.dstObject == this ? status.srcObject : status.dstObject;
   if (!other || other == this)
      return;
   Vector<qelSceneObject*>& current = mContacts[mCurrent];
   if (current.contains(other))
      return;
   if (!mContacts[mPrevious].contains(other))
      addDeleteNotify(other);
   current.pushBack(other);
}

void qelTrigger::releaseIfUnlisted(qelSceneObject* object)
{
   if (!mContacts[0].contains(object) && !mContacts[1].contains(object))
      removeDeleteNotify(object);
}

void qelTrigger::onDeleteNotify(SimObject* object)
{
   for (Vector<qelSceneObject*>& list : mContacts)
      list.remove(static_cast<qelSceneObject*>(object));
   Parent::onDeleteNotify(object);
}

void qelTrigger::stepForces(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   Parent::stepForces(sceneTime, elapsed, stats);
   mPrevious = mCurrent;
   mCurrent = 1 - mCurrent;
   Vector<qelSceneObject*> dropped = mContacts[mCurrent];
   mContacts[mCurrent].clear();
   for (qelSceneObject* object : dropped)
      releaseIfUnlisted(object);
}

bool qelTrigger::send(const char* callback, qelSceneObject* object)
{
   char id[16];
   Platform::sprintf(id, sizeof(id), "%d", S32(object->getId()));
   SimObjectPin pin(this);
   Con::executefOnObject(this, 2, callback, id);
   return !isDeleted();
}

void qelTrigger::stepFinish(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   Parent::stepFinish(sceneTime, elapsed, stats);
   if (isDeleted())
      return;
   // Callbacks may delete objects (they leave the lists, or wait queued for
   // deletion) or touch the lists: walk copies and name only objects that are
   // still listed and not on their way out.
   const Vector<qelSceneObject*> previous = mContacts[mPrevious];
   const Vector<qelSceneObject*> current = mContacts[mCurrent];
   for (qelSceneObject* object : previous)
   {
      if (!mContacts[mPrevious].contains(object) || object->isQueuedForDelete())
         continue;
      const bool stays = current.contains(object);
      if (stays ? mStayCallback : mLeaveCallback)
         if (!send(stays ? "onStay" : "onLeave", object))
            return;
   }
   if (!mEnterCallback)
      return;
   for (qelSceneObject* object : current)
      if (!previous.contains(object) && mContacts[mCurrent].contains(object) && !object->isQueuedForDelete())
         if (!send("onEnter", object))
            return;
}

// ---- Stream block -------------------------------------------------------------------------------

bool qelTrigger::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   if (saveKey == mSaveKey)
      return true;
   mSaveKey = saveKey;
   return Parent::saveStream(stream, saveKey, serialId) &&
          qelSaveStreamBlock(TriggerClassName, TriggerBlockId, StreamVersion, TriggerVersions, *this, stream, saveKey,
                             serialId);
}

bool qelTrigger::loadStream(Stream& stream, const qelStreamLoadContext& context)
{
   return Parent::loadStream(stream, context) &&
          qelLoadStreamBlock(TriggerClassName, TriggerBlockId, TriggerVersions, *this, stream, context);
}

bool qelTrigger::saveVersion3(qelTrigger& trigger, Stream& stream, U32, S32)
{
   return stream.writeU8(trigger.mEnterCallback ? 1 : 0) && stream.writeU8(trigger.mStayCallback ? 1 : 0) &&
          stream.writeU8(trigger.mLeaveCallback ? 1 : 0);
}

bool qelTrigger::loadVersion3(qelTrigger& trigger, Stream& stream, const qelStreamLoadContext&)
{
   U8 flags[3] = { 0, 0, 0 };
   if (!stream.readU8(&flags[0]) || !stream.readU8(&flags[1]) || !stream.readU8(&flags[2]))
      return false;
   trigger.mEnterCallback = flags[0] != 0;
   trigger.mStayCallback = flags[1] != 0;
   trigger.mLeaveCallback = flags[2] != 0;
   return true;
}
