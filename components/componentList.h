// componentList.h -- a component's children: one pointer until the first child comes.
#pragma once

#include "core/vector.h"

#include <memory>

class SimComponent;

/// Most components (every scene object) never hold a child: the list is a
/// pointer until the first is added, and its block is then kept for the
/// component's life.  Order is the order of adding; erase keeps the others'.
class ComponentList
{
public:
   U32 size() const { return mList ? mList->size() : 0; }
   bool empty() const { return size() == 0; }
   /// Index below size().
   SimComponent* operator[](U32 index) const { return (*mList)[index]; }
   SimComponent* first() const { return (*mList)[0]; }
   SimComponent* last() const { return (*mList)[mList->size() - 1]; }
   bool contains(SimComponent* component) const { return mList && mList->contains(component); }
   void pushBack(SimComponent* component)
   {
      if (!mList)
         mList = std::make_unique<Vector<SimComponent*>>();
      mList->pushBack(component);
   }
   /// An index past the end is ignored.
   void erase(U32 index)
   {
      if (mList)
         mList->erase(index);
   }

   Vector<SimComponent*> copy() const { return mList ? *mList : Vector<SimComponent*>(); }
   SimComponent* const* begin() const { return mList ? mList->begin() : nullptr; }
   SimComponent* const* end() const { return mList ? mList->end() : nullptr; }

private:
   std::unique_ptr<Vector<SimComponent*>> mList;
};
