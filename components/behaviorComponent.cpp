// behaviorComponent.cpp -- BehaviorComponent: behaviors, their method calls, saving and loading.
#include "components/behaviorComponent.h"
#include "console/scriptRuntime.h"

#include "components/behaviorTemplate.h"
#include "console/consoleCalls.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/consoleOutput.h"
#include "console/objects/objectScriptText.h"
#include "console/objects/simManager.h"
#include "console/textUnits.h"
#include "core/stringTable.h"
#include "platform/mutex.h"
#include "platform/platform.h"

#include <string>
#include <vector>

// Keeps an ordered list of behaviors on a component and passes script method calls on to them.
// When the component is added, saved "_behavior%d" fields become instances, and writeContents
// produces the same form again. The list object also carries the inBehaviorCall flag, which
// canHandleMethod and callMethodOnComponents both read so that a behavior calling its owner does
// not start another round. Behaviors leave through removeBehavior when the component clears its
// list, so their script callback runs before they are deleted.
IMPLEMENT_CONOBJECT(BehaviorComponent);

// ---- BehaviorInterface -------------------------------------------------------------------------------

BehaviorComponent* BehaviorInterface::component() const
{
   // The cast holds because the BehaviorComponent constructor sets itself as the enclosing owner.
   // A null owner stays null through the cast, which is what the forwarding methods test for.
   return static_cast<BehaviorComponent*>(getOwner());
}

bool BehaviorInterface::addBehavior(BehaviorInstance* behavior)
{
   return component() && component()->addBehavior(behavior);
}

bool BehaviorInterface::removeBehavior(BehaviorInstance* behavior)
{
   return component() && component()->removeBehavior(behavior, true);
}

SimSet* BehaviorInterface::getBehaviorSet()
{
   return component() ? component()->getBehaviorSet() : nullptr;
}

BehaviorInstance* BehaviorInterface::getBehaviorByIndex(S32 index)
{
   return component() ? component()->getBehaviorByIndex(index) : nullptr;
}

BehaviorInstance* BehaviorInterface::getBehavior(StringTableEntry templateName)
{
   return component() ? component()->getBehavior(templateName) : nullptr;
}

void BehaviorInterface::clearBehaviors()
{
   if (component())
      component()->clearBehaviors();
}

bool BehaviorInterface::reOrder(BehaviorInstance* behavior, U32 index)
{
   return component() && component()->reOrder(behavior, index);
}

U32 BehaviorInterface::getBehaviorCount()
{
   return component() ? component()->getBehaviorCount() : 0;
}

const char* BehaviorInterface::callMethod(S32 argc, const char** argv)
{
   return component() ? component()->callMethod(argc, argv, false) : "";
}

// ---- BehaviorComponent: the list ---------------------------------------------------------------------

BehaviorComponent::BehaviorComponent()
{
   mBehaviorInterface.setEnclosingOwner(this);
}

BehaviorComponent::~BehaviorComponent()
{
   // Never registered, or its removal already emptied the list.
   clearBehaviors();
}

namespace
{
   /// Calls the script method on the behavior only when its namespace has it.
   void callIfDefined(SimObject* object, const char* method, const char* argument = nullptr)
   {
      if (!object->isMethod(method))
         return;
      // The count includes the method name: 1 for the name alone, 2 with an argument.
      if (argument)
         Con::executefOnObject(object, 2, method, argument);
      else
         Con::executefOnObject(object, 1, method);
   }
}

SimSet& BehaviorComponent::behaviors()
{
   if (!mBehaviorSet)
      mBehaviorSet = std::make_unique<BehaviorList>();
   return *mBehaviorSet;
}

bool BehaviorComponent::addBehavior(BehaviorInstance* behavior)
{
   if (!behavior || !behavior->isProperlyAdded())
      return false;
   behaviors().pushObject(behavior);
   // Set before the callback, so a script's onBehaviorAdd can already read its owner.
   behavior->setBehaviorOwner(this);
   callIfDefined(behavior, "onBehaviorAdd");
   return true;
}

bool BehaviorComponent::removeBehavior(BehaviorInstance* behavior, bool deleteBehavior)
{
   if (!behavior || !mBehaviorSet || !mBehaviorSet->isMember(behavior))
      return false;
   // Taken out before the callback, so onBehaviorRemove sees a list without this behavior, and the
   // loop in clearBehaviors has one member less to handle.
   mBehaviorSet->removeObject(behavior);
   callIfDefined(behavior, "onBehaviorRemove");
   if (deleteBehavior)
      behavior->deleteObject();
   return true;
}

void BehaviorComponent::clearBehaviors()
{
   // The first member is fetched anew each round because an onBehaviorRemove script may change the
   // list; an iterator or a saved count could go stale.
   while (mBehaviorSet && !mBehaviorSet->empty())
      removeBehavior(static_cast<BehaviorInstance*>(mBehaviorSet->first()), true);
}

BehaviorInstance* BehaviorComponent::getBehaviorByIndex(S32 index)
{
   return mBehaviorSet ? static_cast<BehaviorInstance*>(mBehaviorSet->objectAt(index)) : nullptr;
}

BehaviorInstance* BehaviorComponent::getBehavior(StringTableEntry templateName)
{
   if (!mBehaviorSet)
      return nullptr;
   for (SimObject* object : mBehaviorSet->objects())
   {
      BehaviorInstance* behavior = static_cast<BehaviorInstance*>(object);
      // Compares pointers, so the caller must pass an interned name; equal text in another buffer
      // does not match.
      if (behavior->getTemplateName() == templateName)
         return behavior;
   }
   return nullptr;
}

bool BehaviorComponent::reOrder(BehaviorInstance* behavior, U32 index)
{
   // Without a set there is no member to move.
   if (!mBehaviorSet || index > mBehaviorSet->size())
      return false;
   // A null target stands for the end of the list. With 3 behaviors, indexes 0 to 2 give a member,
   // 3 gives null, and 4 was refused above.
   SimObject* target = index == mBehaviorSet->size() ? nullptr : mBehaviorSet->objectAt(S32(index));
   // The behavior is already in the requested place. A null behavior with index equal to the count
   // also ends here, since both pointers are null.
   if (target == behavior)
      return mBehaviorSet->isMember(behavior);
   return mBehaviorSet->reorderChild(behavior, target);
}

void BehaviorComponent::registerInterfaces(SimComponent* owner)
{
   if (owner)
      owner->registerCachedInterface(nullptr, "behaviors", this, &mBehaviorInterface);
}

// ---- Registration and saved behaviors ----------------------------------------------------------------

void BehaviorComponent::addBehaviors()
{
   // The first empty or missing slot ends the loop, so the numbering must have no gaps: with only
   // "_behavior0" and "_behavior2" set, the second is not loaded.
   for (S32 i = 0;; ++i)
   {
      char fieldName[32];
      Platform::sprintf(fieldName, sizeof(fieldName), "_behavior%d", i);
      StringTableEntry slot = StringTable::insert(fieldName);
      // Copied because the text is still read while objects are created and their fields set.
      std::string value = getDataField(slot, nullptr);
      if (value.empty())
         break;

      U32 units = TextUnits::count(value.c_str(), "\t");
      std::string templateName = TextUnits::get(value.c_str(), 0, "\t");
      // An object of that name that is not a BehaviorTemplate gives null and is handled as
      // missing.
      BehaviorTemplate* behaviorTemplate = dynamic_cast<BehaviorTemplate*>(Sim::findObject(templateName.c_str()));
      if (behaviorTemplate)
      {
         if (BehaviorInstance* behavior = behaviorTemplate->createInstance())
         {
            // Unit 0 is the template name and pairs start at 1. "T\tspeed\t5" has 3 units: the
            // pass at 1 sets speed to 5, then unit becomes 3 and the loop ends.
            for (U32 unit = 1; unit < units; unit += 2)
            {
               std::string field = TextUnits::get(value.c_str(), S32(unit), "\t");
               std::string fieldValue = TextUnits::get(value.c_str(), S32(unit + 1), "\t");
               behavior->setDataField(StringTable::insert(field.c_str()), nullptr, fieldValue.c_str());
            }
            // Added only after the saved values have replaced the defaults, so onBehaviorAdd sees
            // the restored fields.
            addBehavior(behavior);
         }
      }
      else if (isMethod("onBehaviorMissing"))
         Con::executefOnObject(this, 2, "onBehaviorMissing", templateName.c_str());
      else
         Con::warnf("BehaviorComponent::addBehaviors - Missing Behavior %s", templateName.c_str());

      // Cleared whether or not the template was found, so a second call stops at slot 0 instead of
      // creating the behaviors twice.
      setDataField(slot, nullptr, "");
   }
}

bool BehaviorComponent::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!deferBehaviors())
      addBehaviors();
   return true;
}

void BehaviorComponent::onRemove()
{
   // Must come before the parent's part, so that the onBehaviorRemove scripts run before the
   // parent starts taking the component down.
   clearBehaviors();
   Parent::onRemove();
}

void BehaviorComponent::writeContents(Stream& stream, U32 tabStop, U32 flags)
{
   using namespace ObjectScriptText;
   // Numbers run from 0 without gaps, as addBehaviors needs. A missing set counts as 0, so the
   // body can use mBehaviorSet unchecked.
   for (U32 i = 0; i < getBehaviorCount(); ++i)
   {
      char prefix[48];
      Platform::sprintf(prefix, sizeof(prefix), "_behavior%d = \"", S32(i));
      writeIndent(stream, tabStop + 1);
      writeText(stream, prefix);
      static_cast<BehaviorInstance*>(mBehaviorSet->objectAt(S32(i)))->writeFieldText(stream);
      writeText(stream, "\";\r\n");
   }
}

// ---- Method calls ------------------------------------------------------------------------------------

bool BehaviorComponent::canHandleMethod(const char* methodName, S32& routing)
{
   // One behavior with the method is enough here; callMethodOnComponents looks the method up again
   // in each behavior. During a behavior call the list is passed over, so the answer comes from
   // the parent.
   if (mBehaviorSet && !mBehaviorSet->inBehaviorCall && methodName && Platform::stricmp(methodName, "delete") != 0)
      for (SimObject* behavior : mBehaviorSet->objects())
         if (behavior->isMethod(methodName))
         {
            routing = -2;
            return true;
         }
   return Parent::canHandleMethod(methodName, routing);
}

// Expects the method name in argv[0], the object id in argv[1] and the script arguments after
// them. What the behaviors return is dropped; the result is the parent's.
const char* BehaviorComponent::callMethodOnComponents(S32 argc, const char** argv, bool callOnThis)
{
   // A behavior calling its owner reaches the owner's own method (through
   // the caller) but not the behaviors again.
   if (!mBehaviorSet || mBehaviorSet->empty() || mBehaviorSet->inBehaviorCall || argc < 2 || Platform::stricmp(argv[0], "delete") == 0)
      return Parent::callMethodOnComponents(argc, argv, callOnThis);

   // A behavior's script may delete this component, which is still used after each call and for
   // the final parent call.
   SimObjectPin self(this);
   StringTableEntry name = StringTable::insert(argv[0]);
   // The caller's texts may live in buffers the behaviors' scripts reuse.
   std::vector<std::string> texts(argv, argv + argc);
   // These pointers refer into texts, which must not be resized while args is in use.
   std::vector<const char*> args(argc);
   for (S32 i = 0; i < argc; ++i)
      args[i] = texts[i].c_str();
   args[0] = name;

   // A behavior may remove or delete any behavior: walk a pinned copy and
   // skip the ones that left meanwhile.
   Vector<SimObject*> behaviors = mBehaviorSet->objects();
   // Each pin is matched by the decPin loop at the end, so nothing between the two loops may
   // return early.
   for (SimObject* behavior : behaviors)
      behavior->incPin();
   for (SimObject* behavior : behaviors)
   {
      if (behavior->isDeleted() || !mBehaviorSet->isMember(behavior))
         continue;
      Namespace* ns = behavior->getNamespace();
      Namespace::Entry* entry = ns ? ns->lookup(name) : nullptr;
      if (!entry)
         continue;
      char idText[16];
      Platform::sprintf(idText, sizeof(idText), "%d", S32(behavior->getId()));
      // Each behavior gets its own id in place of the component's. For {"hit", "100", "5"} and a
      // behavior with id 205, the script receives "hit", "205", "5". The caller's argv is
      // untouched, so the parent still gets 100.
      args[1] = idText;
      SimObject* oldThis = Script::runtime()->eval.thisObject;
      // The flag is known to be false here because the check at the top turns nested calls away,
      // so it can simply be reset to false afterwards. The script's current object does need
      // saving and restoring.
      mBehaviorSet->inBehaviorCall = true;
      Script::runtime()->eval.thisObject = behavior;
      entry->execute(argc, args.data(), behavior);
      Script::runtime()->eval.thisObject = oldThis;
      mBehaviorSet->inBehaviorCall = false;
   }
   for (SimObject* behavior : behaviors)
      behavior->decPin();

   return Parent::callMethodOnComponents(argc, argv, callOnThis);
}
