// dynamicConsoleMethodComponent.cpp -- method forwarding from a component to its children.
#include "components/dynamicConsoleMethodComponent.h"

#include "console/consoleCalls.h"
#include "core/stringTable.h"

IMPLEMENT_CONOBJECT(DynamicConsoleMethodComponent);

bool DynamicConsoleMethodComponent::canHandleMethod(const char* methodName, S32& routing)
{
   if (isMethod(methodName))
   {
      routing = -1;
      return true;
   }
   ComponentLock lock(mLock);
   for (SimComponent* child : mComponentList)
      if (child->isMethod(methodName))
      {
         routing = -2;
         return true;
      }
   return false;
}

bool DynamicConsoleMethodComponent::passMethodToComponents(S32 argc, const char** argv)
{
   callMethod(argc, argv, false);
   return true;
}

const char* DynamicConsoleMethodComponent::callMethodOnComponents(S32 argc, const char** argv, bool callOnThis)
{
   if (argc < 2)
      return "";
   // A called child may delete this component: it ends after the last call.
   SimObjectPin self(this);
   StringTableEntry name = StringTable::insert(argv[0]);
   {
      ComponentLock lock(mLock);
      // A called child may remove or delete any child: walk a pinned copy
      // and skip the ones that left meanwhile.
      Vector<SimComponent*> children = mComponentList.copy();
      for (SimComponent* child : children)
         child->incPin();
      for (S32 i = S32(children.size()) - 1; i >= 0; --i)
      {
         SimComponent* child = children[i];
         if (!child->isEnabled() || child->isDeleted() || !isChild(child))
            continue;
         argv[0] = name;
         Con::execute(child, argc, argv, false);
      }
      for (SimComponent* child : children)
         child->decPin();
   }
   argv[0] = name;
   if (callOnThis)
      return Con::execute(this, argc, argv, true);
   return "";
}

const char* DynamicConsoleMethodComponent::callMethod(S32 argc, const char** argv, bool callOnThis)
{
   return callMethodOnComponents(argc, argv, callOnThis);
}
