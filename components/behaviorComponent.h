// behaviorComponent.h -- a component owner with an ordered list of behaviors that share its script methods.
#pragma once

#include "components/dynamicConsoleMethodComponent.h"
#include "console/objects/simSet.h"

#include <memory>

class BehaviorComponent;
class BehaviorInstance;

/// The behavior list of a BehaviorComponent, published to its owners under
/// the name "behaviors".  Every operation forwards to the component; all are
/// no-ops (null, 0, false) once the component is gone.
class BehaviorInterface : public ComponentInterface
{
public:
   virtual bool addBehavior(BehaviorInstance* behavior);
   /// Always deletes the behavior.
   virtual bool removeBehavior(BehaviorInstance* behavior);
   virtual SimSet* getBehaviorSet();
   virtual BehaviorInstance* getBehaviorByIndex(S32 index);
   virtual BehaviorInstance* getBehavior(StringTableEntry templateName);
   virtual void clearBehaviors();
   virtual bool reOrder(BehaviorInstance* behavior, U32 index);
   virtual U32 getBehaviorCount();
   /// Calls the method on the behaviors and child components, not on the component itself.
   virtual const char* callMethod(S32 argc, const char** argv);

private:
   BehaviorComponent* component() const;
};

/// Behaviors run before the component's own method: a method called on the
/// component runs in every behavior whose namespace defines it (list
/// order), then in the child components, then on the component.  "delete"
/// never reaches the behaviors, and a behavior that calls its owner reaches
/// the owner's own method without entering the behaviors again.
///
/// Saved behaviors come back as the dynamic fields "_behavior0",
/// "_behavior1", ... ("template\tfield\tvalue..."), turned into behaviors
/// when the component is added (unless deferBehaviors says to wait).
class BehaviorComponent : public DynamicConsoleMethodComponent
{
   typedef DynamicConsoleMethodComponent Parent;

public:
   DECLARE_CONOBJECT(BehaviorComponent);

   BehaviorComponent();
   ~BehaviorComponent() override;

   /// Turns the "_behavior%d" fields into behaviors and removes the fields.
   virtual void addBehaviors();
   /// True when the object adds its saved behaviors itself, later than onAdd.
   virtual bool deferBehaviors() { return false; }
   /// False for null or an unregistered instance; else moved to (or added at)
   /// the end, its owner set, "onBehaviorAdd" when defined.
   virtual bool addBehavior(BehaviorInstance* behavior);
   /// False for a non-member; else removed, "onBehaviorRemove" when defined,
   /// deleted when asked.  The owner pointer stays as it was.
   virtual bool removeBehavior(BehaviorInstance* behavior, bool deleteBehavior = true);
   /// Made at the first call or the first behavior added (most objects never have one).
   virtual SimSet* getBehaviorSet() { return &behaviors(); }
   /// Null outside 0 .. count - 1.
   virtual BehaviorInstance* getBehaviorByIndex(S32 index);
   /// The first behavior whose template has that interned name; null when none.
   virtual BehaviorInstance* getBehavior(StringTableEntry templateName);
   virtual void clearBehaviors();
   /// False when index is past the count; index == count moves it to the end.
   virtual bool reOrder(BehaviorInstance* behavior, U32 index);
   virtual U32 getBehaviorCount() { return mBehaviorSet ? mBehaviorSet->size() : 0; }

   bool onAdd() override;
   void onRemove() override;
   /// One "_behavior%d" line per behavior; child components are not written.
   void writeContents(Stream& stream, U32 tabStop, U32 flags) override;
   bool canHandleMethod(const char* methodName, S32& routing) override;
   void registerInterfaces(SimComponent* owner) override;
   const char* callMethodOnComponents(S32 argc, const char** argv, bool callOnThis) override;

private:
   SimSet& behaviors();

   /// Never registered; holds the behaviors in order and drops one that is
   /// deleted elsewhere.  Null until the first behavior or getBehaviorSet.
   struct BehaviorList : SimSet
   {
      /// A call is being passed to the behaviors (kept with the list: only
      /// an object with behaviors makes one).
      bool inBehaviorCall = false;
   };
   std::unique_ptr<BehaviorList> mBehaviorSet;
   BehaviorInterface mBehaviorInterface;
};
