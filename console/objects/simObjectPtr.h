// simObjectPtr.h -- a pointer to a Sim object that becomes null when the object is deleted.
#pragma once

#include "console/objects/simObject.h"

/// While non-null the pointer has an `ObjectRef` notify node on its object
/// naming the pointer's own address, so deleting the object clears it.
/// Copying registers the new slot; assigning another object moves the node;
/// destruction removes it.  Main thread only.
template <class T>
class SimObjectPtr
{
public:
   SimObjectPtr() {}
   SimObjectPtr(T* object) { set(object); }
   SimObjectPtr(const SimObjectPtr& other) { set(other.get()); }
   ~SimObjectPtr() { set(nullptr); }

   SimObjectPtr& operator=(const SimObjectPtr& other)
   {
      set(other.get());
      return *this;
   }
   SimObjectPtr& operator=(T* object)
   {
      set(object);
      return *this;
   }

   bool isNull() const { return mObject == nullptr; }
   T* get() const { return static_cast<T*>(mObject); }
   operator T*() const { return get(); }
   T* operator->() const { return get(); }
   T& operator*() const { return *get(); }

private:
   void set(T* object)
   {
      SimObject* target = object;
      if (target == mObject)
         return;
      if (mObject)
         mObject->removeObjectReference(&mObject);
      mObject = target;
      if (mObject)
         mObject->addObjectReference(&mObject);
   }

   SimObject* mObject = nullptr;
};
