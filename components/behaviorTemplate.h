// behaviorTemplate.h -- script-defined behaviors: the template with its field list, and the instances made from it.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "core/vector.h"

class BehaviorInstance;
class BehaviorComponent;

/// Describes one behavior: its field list with defaults.  A behavior's
/// script methods are those of the namespace named after the template's
/// object name.  Registered templates are members of "BehaviorSet".
class BehaviorTemplate : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(BehaviorTemplate);

   /// One field of the behavior; every text except the description is interned.
   struct BehaviorField
   {
      StringTableEntry name;
      char* description;   ///< owned, may be null
      StringTableEntry type;
      StringTableEntry userData;
      StringTableEntry defaultValue;
   };

   BehaviorTemplate();
   ~BehaviorTemplate() override;
   static void initPersistFields();

   bool onAdd() override;
   void onRemove() override;

   /// Ignored when a field of that name exists; missing texts become "".
   void addBehaviorField(const char* name, const char* description, const char* type, const char* defaultValue = nullptr,
                         const char* userData = nullptr);
   U32 getBehaviorFieldCount() const { return mFields.size(); }
   /// Null outside the list.
   const BehaviorField* getBehaviorField(S32 index) const;

   /// A registered instance with every field's default set as a dynamic
   /// field (list order); null when its registration failed.
   BehaviorInstance* createInstance();

   /// Null for null; the whole file when the text names an existing plain
   /// file ("" for an empty one, null when it cannot be read); else a copy.
   /// The caller owns the result (free with delete[]).
   static char* loadText(const char* text);

   const char* getDescription() const { return mDescription ? mDescription : ""; }
   StringTableEntry getFriendlyName() const { return mFriendlyName; }
   StringTableEntry getBehaviorType() const { return mBehaviorType; }

private:
   static bool setDescription(void* object, const char* data);
   static const char* getDescriptionField(void* object, const char* data);

   StringTableEntry mFriendlyName = nullptr;
   char* mDescription = nullptr;
   StringTableEntry mBehaviorType = nullptr;
   Vector<BehaviorField> mFields;
};

/// One behavior on one component.  Its field values are dynamic fields.
class BehaviorInstance : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(BehaviorInstance);

   explicit BehaviorInstance(BehaviorTemplate* behaviorTemplate = nullptr);
   static void initPersistFields();

   /// Links the instance to the namespace of its template's object name.
   bool onAdd() override;
   void onRemove() override;

   /// The template's object name; null without template.
   StringTableEntry getTemplateName() const;
   BehaviorTemplate* getTemplate() const { return mTemplate.get(); }
   SimObject* getBehaviorOwner() const { return mOwner.get(); }
   void setBehaviorOwner(SimObject* owner) { mOwner = owner; }

   /// The saved form: the template name, then "\t%s\t%s" (field, value) for
   /// every template field whose value differs from its default, an empty
   /// value written as "0".
   virtual void writeFieldText(Stream& stream);

private:
   static bool setTemplateField(void* object, const char* data);
   static bool setOwnerField(void* object, const char* data);

   // Both clear themselves when their object is deleted.
   SimObjectPtr<BehaviorTemplate> mTemplate;
   SimObjectPtr<SimObject> mOwner;
   bool mUsesTemplateNamespace = false;
};
