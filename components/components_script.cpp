// components_script.cpp -- script methods of components, behaviors and behavior templates.
#include "components/behaviorComponent.h"
#include "components/behaviorTemplate.h"
#include "components/dynamicConsoleMethodComponent.h"
#include "components/simComponent.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <vector>

// ---- SimComponent --------------------------------------------------------------------------------------

ConsoleMethod(SimComponent, addComponents, bool, 3, 64, "(component, ...) Adds the named components.")
{
   // argv[0] is the method name and argv[1] the object, so the arguments start at 2. An unknown
   // name or an object of another class is reported and the rest still go in.
   for (S32 i = 2; i < argc; ++i)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::findObject(argv[i]));
      if (component)
         object->addComponent(component);
      else
         Con::printf("SimComponent::addComponents - Invalid Component Object \"%s\"", argv[i]);
   }
   // True even when a name was bad or addComponent refused a component; the printed line is the
   // only sign of a bad name.
   return true;
}

ConsoleMethod(SimComponent, removeComponents, bool, 3, 64, "(component, ...) Removes the named components.")
{
   for (S32 i = 2; i < argc; ++i)
   {
      SimComponent* component = dynamic_cast<SimComponent*>(Sim::findObject(argv[i]));
      // An object that is not a child makes removeComponent return false, which is not passed on
      // here.
      if (component)
         object->removeComponent(component);
      else
         Con::printf("SimComponent::removeComponents - Invalid Component Object \"%s\"", argv[i]);
   }
   return true;
}

ConsoleMethod(SimComponent, getComponentCount, S32, 2, 2, "() The number of child components.")
{
   return S32(object->getComponentCount());
}

ConsoleMethod(SimComponent, getComponent, S32, 3, 3, "(index) The id of the child component at index.")
{
   S32 index = Platform::atoi(argv[2]);
   // Tested before the call so that a bad index is reported; getComponent alone would just give
   // null.
   if (index < 0 || index >= S32(object->getComponentCount()))
   {
      Con::errorf("SimComponent::getComponent - Invalid index %d", index);
      return 0;
   }
   SimComponent* component = object->getComponent(index);
   return component ? S32(component->getId()) : 0;
}

ConsoleMethod(SimComponent, setEnabled, void, 3, 3, "(enabled)")
{
   // Call forwarding in DynamicConsoleMethodComponent passes over a disabled child.
   object->setEnabled(Platform::atob(argv[2]));
}

ConsoleMethod(SimComponent, isEnabled, bool, 2, 2, "()")
{
   return object->isEnabled();
}

// ---- DynamicConsoleMethodComponent ---------------------------------------------------------------------

ConsoleMethod(DynamicConsoleMethodComponent, callMethod, void, 3, 64,
              "(methodName, args...) Calls the method on every enabled component, then on this object.")
{
   // (method name, object slot, arguments...)
   std::vector<const char*> args(argv + 1, argv + argc);
   // Example: obj.callMethod("foo", 5) arrives as callMethod, obj, foo, 5; the copy starts at obj,
   // and swapping its first two gives foo, obj, 5, which is argc - 1 = 3 entries. A copy is used
   // because the forwarding code writes into argv[0].
   args[0] = argv[2];
   args[1] = argv[1];
   object->callMethod(argc - 1, args.data(), true);
}

// ---- BehaviorComponent ---------------------------------------------------------------------------------

namespace
{
   BehaviorInstance* findBehavior(const char* text)
   {
      // Null both for a name that finds nothing and for an object that is not a BehaviorInstance.
      return dynamic_cast<BehaviorInstance*>(Sim::findObject(text));
   }

   S32 idOf(SimObject* object)
   {
      // Script sees a missing object as id 0.
      return object ? S32(object->getId()) : 0;
   }
}

ConsoleMethod(BehaviorComponent, addBehavior, bool, 3, 3, "(behavior) Adds a behavior instance.")
{
   return object->addBehavior(findBehavior(argv[2]));
}

ConsoleMethod(BehaviorComponent, removeBehavior, bool, 3, 4, "(behavior, [deleteBehavior = true])")
{
   // Without a fourth argument the || stops before argv[3] is read, and the behavior is deleted.
   return object->removeBehavior(findBehavior(argv[2]), argc < 4 || Platform::atob(argv[3]));
}

ConsoleMethod(BehaviorComponent, clearBehaviors, void, 2, 2, "() Removes and deletes every behavior.")
{
   object->clearBehaviors();
}

ConsoleMethod(BehaviorComponent, getBehaviorByIndex, S32, 3, 3, "(index) The behavior at index, 0 when none.")
{
   return idOf(object->getBehaviorByIndex(Platform::atoi(argv[2])));
}

ConsoleMethod(BehaviorComponent, getBehavior, S32, 3, 3, "(templateName) The first behavior of that template, 0 when none.")
{
   return idOf(object->getBehavior(StringTable::insert(argv[2])));
}

// The one argument is "behavior index": the behavior and the place it moves
// to (index == count moves it to the end).  A behavior alone moves to the end.
ConsoleMethod(BehaviorComponent, reOrder, bool, 3, 3, "(\"behavior index\") Moves the behavior to index.")
{
   char behaviorText[256];
   S32 index = -1;
   behaviorText[0] = 0;
   const char* blank = Platform::strchr(argv[2], ' ');
   if (blank)
   {
      // "1234 2" splits at the first blank into behavior 1234 and index 2. A behavior text of 256
      // characters or more is cut to 255, leaving room for the closing zero.
      U32 length = U32(blank - argv[2]);
      if (length >= sizeof(behaviorText))
         length = sizeof(behaviorText) - 1;
      Platform::strncpy(behaviorText, argv[2], length);
      behaviorText[length] = 0;
      index = Platform::atoi(blank + 1);
   }
   else
   {
      Platform::strncpy(behaviorText, argv[2], sizeof(behaviorText) - 1);
      behaviorText[sizeof(behaviorText) - 1] = 0;
      // With three behaviors, "1234" alone gets index 3, the place past the last.
      index = S32(object->getBehaviorCount());
   }
   BehaviorInstance* behavior = findBehavior(behaviorText);
   // A negative index must stop here: cast to U32, -1 would become 4294967295.
   if (!behavior || index < 0)
      return false;
   return object->reOrder(behavior, U32(index));
}

ConsoleMethod(BehaviorComponent, getBehaviorCount, S32, 2, 2, "()")
{
   return S32(object->getBehaviorCount());
}

// ---- BehaviorInstance and BehaviorTemplate ---------------------------------------------------------------

ConsoleMethod(BehaviorInstance, getTemplateName, const char*, 2, 2, "() The name of the template, or \"\".")
{
   StringTableEntry name = object->getTemplateName();
   return name ? name : "";
}

ConsoleMethod(BehaviorTemplate, addBehaviorField, void, 5, 7, "(name, description, type, [defaultValue, [userData]])")
{
   // With argc 5 both optional values are null; argc 6 gives the default value and argc 7 the user
   // data as well.
   object->addBehaviorField(argv[2], argv[3], argv[4], argc > 5 ? argv[5] : nullptr, argc > 6 ? argv[6] : nullptr);
}

ConsoleMethod(BehaviorTemplate, getBehaviorFieldCount, S32, 2, 2, "()")
{
   return S32(object->getBehaviorFieldCount());
}

ConsoleMethod(BehaviorTemplate, getBehaviorField, const char*, 3, 3, "(index) \"name\\ttype\\tdefault\"")
{
   const BehaviorTemplate::BehaviorField* field = object->getBehaviorField(Platform::atoi(argv[2]));
   if (!field)
      return "";
   // The text must outlive this function, so it goes into a console return buffer and not a local
   // array. A field "speed" of type "int" with default "3" reads speed, tab, int, tab, 3.
   char* result = Con::allocReturnBuffer(1024);
   Platform::sprintf(result, 1024, "%s\t%s\t%s", field->name, field->type, field->defaultValue);
   return result;
}

ConsoleMethod(BehaviorTemplate, getBehaviorFieldUserData, const char*, 3, 3, "(index)")
{
   const BehaviorTemplate::BehaviorField* field = object->getBehaviorField(Platform::atoi(argv[2]));
   return field ? field->userData : "";
}

ConsoleMethod(BehaviorTemplate, getBehaviorFieldDescription, const char*, 3, 3, "(index)")
{
   const BehaviorTemplate::BehaviorField* field = object->getBehaviorField(Platform::atoi(argv[2]));
   // Both a missing field and a field without a description come out as "".
   return field && field->description ? field->description : "";
}

ConsoleMethod(BehaviorTemplate, createInstance, S32, 2, 2, "() A new behavior instance, 0 on failure.")
{
   return idOf(object->createInstance());
}
