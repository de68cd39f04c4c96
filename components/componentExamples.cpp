// componentExamples.cpp -- the example components and the compiled-in checks of the component model.
#include "components/componentExamples.h"

#include "console/unitTesting.h"

// Shows how components share interfaces: one publishes a member object in registerInterfaces,
// another looks it up in onComponentRegister and keeps the pointer. The lookup works because a
// registering owner lets its whole tree publish before it asks its descendants to register. A
// component whose lookup finds nothing returns false, which makes the owner's registration fail.
// The two tests build small trees, register them and then compare or use the interfaces found.
IMPLEMENT_CONOBJECT(SimpleComponent);
IMPLEMENT_CONOBJECT(MoreAdvancedComponent);
IMPLEMENT_CONOBJECT(CachedInterfaceExampleComponent);

U32 CachedInterfaceExampleComponent::smInstanceCount = 0;

CachedInterfaceExampleComponent::CachedInterfaceExampleComponent()
{
   // The count is read before it grows: with none alive the first instance gets 0x1000000 and the
   // next 0x1000001. The destructor lowers the count, so a value can come round again and is no
   // lasting id.
   mProperty.set(smInstanceCount++ | 0x1000000);
}

CachedInterfaceExampleComponent::~CachedInterfaceExampleComponent()
{
   smInstanceCount--;
}

void CachedInterfaceExampleComponent::registerInterfaces(SimComponent* owner)
{
   // A null type is stored as missing, so a search that names a type never finds this entry;
   // searching by name alone does.
   if (owner)
      owner->registerCachedInterface(nullptr, "aU32", this, &mProperty);
}

bool CachedInterfaceExampleComponent::onComponentRegister(SimComponent* owner)
{
   if (!Parent::onComponentRegister(owner) || !owner)
      return false;
   InterfaceList found;
   // This component's own property can be the answer, since it is published to the same owner.
   owner->findInterfaces(&found, nullptr, "aU32");
   mCached = nullptr;
   for (ComponentInterface* candidate : found)
      if ((mCached = dynamic_cast<ComponentProperty<U32>*>(candidate)))
         break;
   return mCached != nullptr;
}

void SimpleComponent::registerInterfaces(SimComponent* owner)
{
   if (owner)
      owner->registerCachedInterface("example", "isfortytwo", this, &mInterface);
}

bool MoreAdvancedComponent::onComponentRegister(SimComponent* owner)
{
   if (!Parent::onComponentRegister(owner) || !owner)
      return false;
   InterfaceList found;
   owner->findInterfaces(&found, "example", "isfortytwo");
   mDependency = nullptr;
   for (ComponentInterface* candidate : found)
      if ((mDependency = dynamic_cast<SimpleComponentInterface*>(candidate)))
         break;
   return mDependency != nullptr;
}

bool MoreAdvancedComponent::testDependentInterface()
{
   return mDependency && mDependency->isValid();
}

namespace
{
   class TestSimpleComponent : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         SimpleComponent* child = new SimpleComponent;
         SimComponent* parent = new SimComponent;
         check(child->registerObject(), "Don't panic, but it's a bad day in the component system.");
         parent->addComponent(child);
         check(parent->registerObject(), "Don't panic, but it's a bad day in the component system.");

         SimComponent::InterfaceList own;
         SimComponent::InterfaceList throughParent;
         child->findInterfaces(&own, "example", "isfortytwo");
         parent->findInterfaces(&throughParent, "example", "isfortytwo");
         check(!own.empty() && !throughParent.empty() && own[0] == throughParent[0],
               "This really shouldn't be possible to fail given the setup of the test");

         // Once removed, the child is no longer deleted along with the parent, so the test deletes
         // each itself.
         parent->removeComponent(child);
         child->deleteObject();
         parent->deleteObject();
      }
   };

   class MoreAdvancedComponentTest : public UnitTesting::UnitTest
   {
   public:
      void run() override
      {
         SimComponent* parent = new SimComponent;
         SimpleComponent* simple = new SimpleComponent;
         MoreAdvancedComponent* advanced = new MoreAdvancedComponent;
         parent->addComponent(simple);
         parent->addComponent(advanced);
         simple->registerObject();
         // Registering advanced alone looks up nothing: onAdd calls onComponentRegister on
         // children only, so the parent's registration below finds the interface.
         advanced->registerObject();
         parent->registerObject();
         check(parent->isProperlyAdded(), "Parent component not properly added!");
         check(advanced->testDependentInterface(), "Dependent interface test failed.");

         parent->removeComponent(simple);
         parent->removeComponent(advanced);
         simple->deleteObject();
         advanced->deleteObject();
         parent->deleteObject();
      }
   };

   UnitTesting::TestRegistration<MoreAdvancedComponentTest> sMoreAdvanced("Component/MoreAdvancedComponent");
   UnitTesting::TestRegistration<TestSimpleComponent> sSimple("Components/SimpleComponent");
}
