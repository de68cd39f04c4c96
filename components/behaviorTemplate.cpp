// behaviorTemplate.cpp -- BehaviorTemplate and BehaviorInstance: field lists, instances and their saved form.
#include "components/behaviorTemplate.h"

#include "console/consoleCalls.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/objectScriptText.h"
#include "console/language/scriptScanner.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"

#include <cstring>
#include <string>
#include <vector>

// Holds the script-defined description of a behavior and makes the instances that components
// carry. Fields are collected by addBehaviorField; createInstance copies their defaults into
// dynamic fields of a new instance and registers it, and the instance's onAdd then takes over the
// namespace named after the template. Saving works against the same field list: writeFieldText
// writes just the values that differ from the defaults, so loading depends on the template
// existing first. Descriptions are heap copies owned by the template.
IMPLEMENT_CONOBJECT(BehaviorTemplate);
IMPLEMENT_CONOBJECT(BehaviorInstance);

namespace
{
   // Takes a length so that file contents are copied whole even with zero bytes inside. The extra
   // byte holds the terminator; the caller frees the result with delete[].
   char* copyText(const char* text, U32 length)
   {
      char* copy = new char[length + 1];
      std::memcpy(copy, text, length);
      copy[length] = 0;
      return copy;
   }
}

// ---- BehaviorTemplate -------------------------------------------------------------------------------

BehaviorTemplate::BehaviorTemplate() : SimObject(0)
{
   // A heap copy instead of a literal, because setDescription and the destructor release it with
   // delete[].
   mDescription = copyText("", 0);
}

BehaviorTemplate::~BehaviorTemplate()
{
   delete[] mDescription;
   // BehaviorField has no destructor of its own, so the descriptions are released here.
   for (BehaviorField& field : mFields)
      delete[] field.description;
}

bool BehaviorTemplate::setDescription(void* object, const char* data)
{
   BehaviorTemplate* self = static_cast<BehaviorTemplate*>(object);
   delete[] self->mDescription;
   self->mDescription = loadText(data);
   // False tells the console that the value has been stored here; otherwise it would write to the
   // field itself and bypass the owned copy.
   return false;
}

const char* BehaviorTemplate::getDescriptionField(void* object, const char* data)
{
   // Goes through getDescription so that a null text, left by a file that could not be read, shows
   // as "".
   return static_cast<BehaviorTemplate*>(object)->getDescription();
}

void BehaviorTemplate::initPersistFields()
{
   addGroup("Behavior");
   addField("friendlyName", TypeCaseString, Offset(mFriendlyName, BehaviorTemplate), 1, nullptr,
            "Human friendly name of this behavior");
   addFieldWithAccessors("description", TypeCaseString, Offset(mDescription, BehaviorTemplate), &setDescription,
                         &getDescriptionField, 1, nullptr,
                         "The description of this behavior which can be set to a \"string\" or a fileName\n");
   addField("behaviorType", TypeString, Offset(mBehaviorType, BehaviorTemplate), 1, nullptr, "?? Organizational keyword ??");
   endGroup("Behavior");
   Parent::initPersistFields();
}

bool BehaviorTemplate::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (SimSet* set = Sim::getBehaviorSet())
      set->addObject(this);
   return true;
}

void BehaviorTemplate::onRemove()
{
   // Mirrors onAdd in reverse: the template leaves the set before the parent takes the object
   // down.
   if (SimSet* set = Sim::getBehaviorSet())
      set->removeObject(this);
   Parent::onRemove();
}

char* BehaviorTemplate::loadText(const char* text)
{
   if (!text)
      return nullptr;
   // Empty text skips the file test and ends as an empty copy below.
   if (*text && Platform::pathIsFile(text))
   {
      ResourceManager* manager = ResourceManager::get();
      Stream* stream = manager ? manager->openStreamByName(text) : nullptr;
      if (!stream)
         return nullptr;
      std::string contents;
      const bool ok = readWholeStream(*stream, "BehaviorTemplate::loadText", text, contents);
      // Closed before the result is looked at, so a failed read does not leave the stream open.
      manager->closeStream(stream);
      return ok ? copyText(contents.data(), U32(contents.size())) : nullptr;
   }
   return copyText(text, U32(Platform::strlen(text)));
}

void BehaviorTemplate::addBehaviorField(const char* name, const char* description, const char* type,
                                        const char* defaultValue, const char* userData)
{
   StringTableEntry fieldName = StringTable::insert(name ? name : "");
   // Interned names can be compared by pointer. The first definition wins, and returning before
   // loadText means no description is allocated for a duplicate.
   for (const BehaviorField& field : mFields)
      if (field.name == fieldName)
         return;
   BehaviorField field;
   field.name = fieldName;
   field.description = loadText(description);
   field.type = StringTable::insert(type ? type : "");
   field.defaultValue = StringTable::insert(defaultValue ? defaultValue : "");
   field.userData = StringTable::insert(userData ? userData : "");
   // The list gets a copy of the struct with the same description pointer and owns that text from
   // here on.
   mFields.pushBack(field);
}

const BehaviorTemplate::BehaviorField* BehaviorTemplate::getBehaviorField(S32 index) const
{
   if (index < 0 || index >= S32(mFields.size()))
      return nullptr;
   return &mFields[index];
}

BehaviorInstance* BehaviorTemplate::createInstance()
{
   BehaviorInstance* instance = new BehaviorInstance(this);
   // Defaults go in before registration, so they are already present when registerObject leads to
   // onAdd.
   for (const BehaviorField& field : mFields)
      instance->setDataField(field.name, nullptr, field.defaultValue);
   if (!instance->registerObject())
   {
      // Registration failed, so the object is deleted directly instead of through deleteObject.
      delete instance;
      return nullptr;
   }
   return instance;
}

// ---- BehaviorInstance -------------------------------------------------------------------------------

BehaviorInstance::BehaviorInstance(BehaviorTemplate* behaviorTemplate) : SimObject(0), mTemplate(behaviorTemplate) {}

bool BehaviorInstance::setTemplateField(void* object, const char* data)
{
   // An unknown name or an object of another class leaves the template null.
   static_cast<BehaviorInstance*>(object)->mTemplate = dynamic_cast<BehaviorTemplate*>(Sim::findObject(data));
   return false;
}

bool BehaviorInstance::setOwnerField(void* object, const char* data)
{
   static_cast<BehaviorInstance*>(object)->mOwner = Sim::findObject(data);
   return false;
}

void BehaviorInstance::initPersistFields()
{
   addGroup("Behavior");
   // Both values are object pointers that clear themselves on deletion, so
   // they are stored here rather than through the console type.
   addFieldWithAccessors("template", TypeSimObjectName, Offset(mTemplate, BehaviorInstance), &setTemplateField,
                         &defaultProtectedGetFn, 1, nullptr, "Template this instance was created from");
   addFieldWithAccessors("Owner", TypeSimObjectPtr, Offset(mOwner, BehaviorInstance), &setOwnerField,
                         &defaultProtectedGetFn);
   endGroup("Behavior");
   Parent::initPersistFields();
}

bool BehaviorInstance::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Without a template, or with an unnamed one, the instance keeps the namespace its parent gave
   // it. The choice is made once, here; setting the template field later does not change the
   // namespace.
   if (StringTableEntry name = getTemplateName())
   {
      // The template's namespace is taken as it is, not linked to.
      unlinkNamespaces();
      mNameSpace = Namespace::find(name);
      mUsesTemplateNamespace = true;
   }
   return true;
}

void BehaviorInstance::onRemove()
{
   // The borrowed namespace is dropped first, so the parent's onRemove does not handle it as one
   // this instance had linked.
   if (mUsesTemplateNamespace)
   {
      mNameSpace = nullptr;
      mUsesTemplateNamespace = false;
   }
   Parent::onRemove();
}

StringTableEntry BehaviorInstance::getTemplateName() const
{
   BehaviorTemplate* behaviorTemplate = mTemplate.get();
   return behaviorTemplate ? behaviorTemplate->getName() : nullptr;
}

void BehaviorInstance::writeFieldText(Stream& stream)
{
   // Names and values are escaped as script literals so that quotes and
   // backslashes survive loading; the tabs between them stay as they are.
   auto escaped = [](const char* text) {
      // One character can grow to four, as in "\x01", and one byte is for the terminator: 3
      // characters need at most 13 bytes.
      std::vector<char> out(Platform::strlen(text) * 4 + 1);
      Con::expandEscape(out.data(), text);
      return std::string(out.data());
   };
   BehaviorTemplate* behaviorTemplate = mTemplate.get();
   StringTableEntry name = getTemplateName();
   std::string text = escaped(name ? name : "");
   if (text.size() > 1023)
      text.resize(1023);
   // Once the template is gone there is no field list to compare with, and nothing follows the
   // empty name.
   if (behaviorTemplate)
      for (U32 i = 0; i < behaviorTemplate->getBehaviorFieldCount(); ++i)
      {
         const BehaviorTemplate::BehaviorField* field = behaviorTemplate->getBehaviorField(S32(i));
         const char* value = getDataField(field->name, nullptr);
         // Compared by content, as the stored value need not be interned. A field with default 5
         // and value 5 is left out and gets its default again from createInstance; with value 8, a
         // tab, the name, a tab and 8 are added.
         if (std::strcmp(value, field->defaultValue) == 0)
            continue;
         std::string valueText = *value ? escaped(value) : std::string("0");
         text += "\t";
         text += escaped(field->name);
         text += "\t";
         text += valueText;
      }
   ObjectScriptText::writeText(stream, text.c_str());
}
