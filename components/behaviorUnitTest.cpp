// behaviorUnitTest.cpp -- the compiled-in check of behaviors and component interfaces (needs the game's "unitTests/behaviorUnitTest.cs").
#include "components/behaviorComponent.h"
#include "components/behaviorTemplate.h"
#include "console/consoleCalls.h"
#include "console/unitTesting.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

namespace
{
   // Takes a behavior through its whole life against the game's script: a template is filled with
   // fields and makes an instance, and the instance is added to a BehaviorComponent reached
   // through its published interface. The script runs first, because the methods called on the
   // instance near the end are expected from it. Apart from the template's registration, a failed
   // check does not end the run, so later steps guard their own pointers. Cleanup goes instance,
   // template, then the component tree.
   const char* const ScriptFile = "unitTests/behaviorUnitTest.cs";

   class TestComponentInterfacing : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         ResourceManager* resources = ResourceManager::get();
         check(resources && resources->find(ScriptFile), "Unable to find behavior unit test script file.");
         Con::evaluatef("exec(\"%s\");", ScriptFile);

         BehaviorTemplate* behaviorTemplate = new BehaviorTemplate;
         // An object that failed to register is freed with plain delete; deleteObject is kept for
         // registered ones.
         if (!check(behaviorTemplate->registerObjectWithName("aTestTemplate"), "Failed to register template"))
         {
            delete behaviorTemplate;
            return;
         }
         // behaviorClass and behaviorSuperClass name the script namespaces that the test and
         // parent_test calls below depend on.
         const char* fields[][2] = {
            {"friendlyName", "Behavior Unit Test Behavior"},
            {"description", "A behavior to test the behavior component"},
            {"behaviorType", "test"},
            {"fromResource", "The great beyond"},
            {"behaviorClass", "UnitTestBehavior"},
            {"behaviorSuperClass", "UnitTestBehaviorParent"},
         };
         for (const auto& field : fields)
            behaviorTemplate->setDataField(StringTable::insert(field[0]), nullptr, field[1]);

         behaviorTemplate->addBehaviorField("unitTestField", "A test dynamic field", "string", "");
         check(behaviorTemplate->getBehaviorFieldCount() > 0, "Dynamic field addition failed");

         BehaviorInstance* instance = behaviorTemplate->createInstance();
         check(instance != nullptr, "Failed to create behavior instance");
         check(instance && instance->isProperlyAdded(), "Behavior was not properly registered by createInstance");
         check(instance && instance->getTemplate() == behaviorTemplate, "Behavior doesn't know what it's template is.");

         SimComponent* component = new SimComponent;
         BehaviorComponent* behaviors = new BehaviorComponent;
         // The child is registered on its own first; registering component later runs its
         // registerInterfaces again, this time with component as the owner.
         check(behaviors->registerObject(), "Failed to register behavior component");
         check(component->addComponent(behaviors), "Failed to add behavior component");
         check(component->registerObject(), "Failed to register test component");

         SimComponent::InterfaceList found;
         // The null type matches entries of every type, so only the name "behaviors" selects here.
         behaviors->findInterfaces(&found, nullptr, "behaviors");
         check(!found.empty(), "Behavior component has not correctly exposed it's BehaviorInterface");
         // The list holds plain ComponentInterface pointers, so the cast is what proves the
         // concrete type.
         BehaviorInterface* behaviorInterface = found.empty() ? nullptr : dynamic_cast<BehaviorInterface*>(found[0]);
         check(behaviorInterface != nullptr, "Behavior interface exposed is not a instance of BehaviorInterface");
         if (behaviorInterface)
         {
            check(behaviorInterface->isValid(), "Behavior interface is not valid, check registration of interfaces");
            check(behaviorInterface->addBehavior(instance), "Failed to add behavior to behavior component.");
         }

         if (instance)
         {
            check(Platform::atob(Con::executefOnObject(instance, 1, "test")),
                  "Script test function failed, check namespace linking and link mask");
            check(Platform::atob(Con::executefOnObject(instance, 1, "parent_test")),
                  "Script parent test function failed, check namespace linking and link mask");
            instance->deleteObject();
         }
         behaviorTemplate->deleteObject();
         // Either way behaviors goes too: onRemove deletes the children of a registered component,
         // the destructor those of one that never registered.
         if (component->isProperlyAdded())
            component->deleteObject();
         else
            delete component;
      }
   };

   UnitTesting::TestRegistration<TestComponentInterfacing> sBehaviors("Components/BehaviorComponent");
   UnitTesting::TestRegistration<TestComponentInterfacing> sComposition("Components/Composition");
}
