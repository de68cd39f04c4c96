// componentExamples.h -- the example components of the compiled-in component checks: one publishes an interface, one depends on it.
#pragma once

#include "components/simComponent.h"

/// A value published as an interface: valid while it has a value and an owner.
template <class T>
class ComponentProperty : public ComponentInterface
{
public:
   ~ComponentProperty() override { delete mValue; }
   bool isValid() override { return mValue && ComponentInterface::isValid(); }
   /// Copies the value in; returns where it is kept.
   T* set(const T& value)
   {
      if (!mValue)
         mValue = new T(value);
      else
         *mValue = value;
      return mValue;
   }
   T* get() const { return mValue; }

private:
   T* mValue = nullptr;
};

/// Offers an unsigned value as "aU32" and, once registered under an owner,
/// keeps the first "aU32" property the owner's tree offers (registration
/// fails without one).  The value is the number of live instances before
/// this one, with bit 24 set.
class CachedInterfaceExampleComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   DECLARE_CONOBJECT(CachedInterfaceExampleComponent);

   CachedInterfaceExampleComponent();
   ~CachedInterfaceExampleComponent() override;

   void registerInterfaces(SimComponent* owner) override;
   bool onComponentRegister(SimComponent* owner) override;

   ComponentProperty<U32>* getProperty() { return &mProperty; }
   ComponentProperty<U32>* getCachedProperty() const { return mCached; }

private:
   static U32 smInstanceCount;
   ComponentProperty<U32> mProperty;
   ComponentProperty<U32>* mCached = nullptr;
};

/// Answers whether a value is forty-two.
class SimpleComponentInterface : public ComponentInterface
{
public:
   virtual bool isFortyTwo(S32 value) { return value == 42; }
};

/// Publishes its SimpleComponentInterface as type "example", name "isfortytwo".
class SimpleComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   DECLARE_CONOBJECT(SimpleComponent);

   void registerInterfaces(SimComponent* owner) override;
   SimpleComponentInterface* getInterface() { return &mInterface; }

private:
   SimpleComponentInterface mInterface;
};

/// Registers only under an owner that offers a SimpleComponentInterface.
class MoreAdvancedComponent : public SimComponent
{
   typedef SimComponent Parent;

public:
   DECLARE_CONOBJECT(MoreAdvancedComponent);

   bool onComponentRegister(SimComponent* owner) override;
   /// Whether the interface found at registration is still valid.
   bool testDependentInterface();

private:
   SimpleComponentInterface* mDependency = nullptr;
};
