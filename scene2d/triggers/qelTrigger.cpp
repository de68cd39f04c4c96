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

// Turns collisions noted during a tick into enter, stay and leave script calls. The code needs a
// fixed order in each tick: stepForces swaps the two contact lists and empties the older one,
// noteCollision fills the current list, and stepFinish compares the lists and sends the callbacks.
// Both lists share one deletion watch per object, added when the object is first listed and
// removed with its last entry. The three flags decide which callbacks go out, and they are all
// that copyTo and the stream block add to the parent's data.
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
   // Runs for each trigger constructed while a default datablock exists; the values repeat the
   // member initialisers: enter on, stay off, leave on.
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
   // Only the flags are copied; the contacts and their watches stay with this trigger.
   if (qelTrigger* other = dynamic_cast<qelTrigger*>(object))
   {
      other->mEnterCallback = mEnterCallback;
      other->mStayCallback = mStayCallback;
      other->mLeaveCallback = mLeaveCallback;
   }
}

// ---- Contacts ---------------------------------------------------------------------------------

namespace
{
   bool isGone(const qelTrigger::Contact& contact)
   {
      return !contact.object || contact.object->isQueuedForDelete();
   }
}

S32 qelTrigger::find(const Vector<Contact>& list, const Contact& contact)
{
   // Live objects match by pointer alone. Deleted ones all hold null, so their ids tell them
   // apart: null with id 12 does not match null with id 15.
   for (U32 i = 0; i < list.size(); i++)
      if (list[i].object == contact.object && (contact.object || list[i].id == contact.id))
         return S32(i);
   return -1;
}

void qelTrigger::drop(Vector<Contact>& list, U32 index)
{
   // Read before the erase removes the entry. The searches below can pass id 0, because a non-null
   // pointer is matched without its id.
   qelSceneObject* object = list[index].object;
   list.erase(index);
   if (object && find(mContacts[0], { object, 0 }) < 0 && find(mContacts[1], { object, 0 }) < 0)
      removeDeleteNotify(object);
}

void qelTrigger::noteCollision(qelCollisionStatus& status)
{
   qelSceneObject* other = status.dstObject == this ? status.srcObject : status.dstObject;
   if (!other || other == this)
      return;
   const Contact contact = { other, other->getId() };
   Vector<Contact>& current = mContacts[mCurrent];
   if (find(current, contact) >= 0)
      return;
   // The object is known to be missing from the current list here, so if the previous one lacks it
   // too, it has no watch yet.
   if (find(mContacts[mPrevious], contact) < 0)
      addDeleteNotify(other);
   current.pushBack(contact);
}

// The watch is gone with the object: its entries keep only the id.
void qelTrigger::onDeleteNotify(SimObject* object)
{
   for (Vector<Contact>& list : mContacts)
      for (Contact& contact : list)
         if (contact.object == object)
            contact.object = nullptr;
   Parent::onDeleteNotify(object);
}

void qelTrigger::stepForces(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   Parent::stepForces(sceneTime, elapsed, stats);
   // From the starting values 1 and 0, the first tick makes list 1 the previous and list 0 the
   // current; the next tick swaps them back.
   mPrevious = mCurrent;
   mCurrent = 1 - mCurrent;
   // Two ticks old: every leave in it was settled last tick.
   Vector<Contact>& stale = mContacts[mCurrent];
   // The swap comes first, so drop still finds an object in the new previous list and keeps its
   // watch.
   while (!stale.empty())
      drop(stale, stale.size() - 1);
}

bool qelTrigger::send(const char* callback, SimObjectId id)
{
   char text[16];
   Platform::sprintf(text, sizeof(text), "%d", S32(id));
   // The script may delete this trigger. The pin lasts until the return value is computed, so
   // isDeleted() is read while it still holds.
   SimObjectPin pin(this);
   Con::executefOnObject(this, 2, callback, text);
   return !isDeleted();
}

void qelTrigger::stepFinish(F32 sceneTime, F32 elapsed, qelSceneStats& stats)
{
   Parent::stepFinish(sceneTime, elapsed, stats);
   if (isDeleted())
      return;
   // Callbacks may delete or queue objects (their entries turn gone, the
   // lists keep their length): walk by index and read each entry afresh.
   for (U32 i = 0; i < mContacts[mPrevious].size(); i++)
   {
      // A copy, because the drop below and the callbacks can change the lists while the id is
      // still needed.
      const Contact contact = mContacts[mPrevious][i];
      const S32 inCurrent = find(mContacts[mCurrent], contact);
      const bool gone = isGone(contact);
      // A gone object leaves now, and once: this tick's entry goes too.
      if (gone && inCurrent >= 0)
         drop(mContacts[mCurrent], U32(inCurrent));
      const bool stays = !gone && inCurrent >= 0;
      if (stays ? mStayCallback : mLeaveCallback)
         if (!send(stays ? "onStay" : "onLeave", contact.id))
            return;
   }
   for (U32 i = 0; i < mContacts[mCurrent].size();)
   {
      const Contact contact = mContacts[mCurrent][i];
      // This also works for an object deleted by a callback above: both of its entries are null
      // with the same id, so it does not count as new.
      const bool entering = find(mContacts[mPrevious], contact) < 0;
      // Gone before it was reported entering: it never leaves either.
      if (entering && isGone(contact))
      {
         // The next entry moves into slot i, so the index is not advanced.
         drop(mContacts[mCurrent], i);
         continue;
      }
      i++;
      if (entering && mEnterCallback && !send("onEnter", contact.id))
         return;
   }
}

// ---- Stream block -------------------------------------------------------------------------------

bool qelTrigger::saveStream(Stream& stream, U32 saveKey, S32 serialId)
{
   // A save that reaches this trigger again with the same key succeeds without writing a second
   // copy.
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
   // All three bytes are read before a flag is set, so a short stream leaves the flags as they
   // were.
   if (!stream.readU8(&flags[0]) || !stream.readU8(&flags[1]) || !stream.readU8(&flags[2]))
      return false;
   trigger.mEnterCallback = flags[0] != 0;
   trigger.mStayCallback = flags[1] != 0;
   trigger.mLeaveCallback = flags[2] != 0;
   return true;
}
