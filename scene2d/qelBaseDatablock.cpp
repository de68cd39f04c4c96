// qelBaseDatablock.cpp -- the 2D datablock base and its shared set.
#include "scene2d/qelBaseDatablock.h"

#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"

// Tracks live 2D datablocks in one shared set and words the reason a datablock reference is
// unusable. Adding an object puts it in the set and marks it valid, and removing it undoes both.
// invalidDetail relies on that mark to decide whether a found datablock needs explaining.
IMPLEMENT_CO_DATABLOCK(qelBaseDatablock);

SimSet* qelBaseDatablock::getDatablockSet()
{
   static SimSet set;
   return &set;
}

qelBaseDatablock::qelBaseDatablock()
   : mDefaultConfig(StringTable::insert(""))
{
}

void qelBaseDatablock::initPersistFields()
{
   Parent::initPersistFields();
   addField("defaultConfig", TypeString, Offset(mDefaultConfig, qelBaseDatablock));
}

void qelBaseDatablock::setDefaultConfig(const char* name)
{
   // Null is stored as the empty string, the same value the constructor sets.
   mDefaultConfig = StringTable::insert(name ? name : "");
}

bool qelBaseDatablock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SimSet* set = getDatablockSet();
   // The set is registered on demand, which also covers a datablock added after the set was
   // emptied and unregistered.
   if (!set->isProperlyAdded())
      set->registerObject();
   set->addObject(this);
   mValid = true;
   return true;
}

void qelBaseDatablock::onRemove()
{
   Parent::onRemove();
   SimSet* set = getDatablockSet();
   set->removeObject(this);
   // Tested after the removal, so the last datablock to leave takes the set's registration with
   // it.
   if (set->size() == 0 && set->isProperlyAdded())
      set->unregisterObject();
   mValid = false;
}

void qelBaseDatablock::describeLackingFields(std::string&) const
{
}

void qelBaseDatablock::addReason(std::string& why, const std::string& reason)
{
   // Reasons "a" and "b" become "a; b", with no separator before the first.
   if (!why.empty())
      why += "; ";
   why += reason;
}

std::string qelBaseDatablock::invalidDetail(const char* name, const qelBaseDatablock* found)
{
   std::string why;
   if (found)
   {
      if (found->mValid)
         return why;
      found->describeLackingFields(why);
      // Datablock fields are allowed to be dynamic, so a misspelt one lands here without a word.
      if (const DynamicFieldTable* fields = found->getFieldDictionary(); fields && fields->getCount() > 0)
      {
         std::string names;
         for (U32 i = 0; const DynamicFieldTable::Entry* entry = fields->entryAt(i); ++i)
            names += (i ? ", " : "") + std::string(entry->name());
         addReason(why, std::string("fields ") + found->getClassName() + " does not know: " + names);
      }
   }
   else if (name && name[0])
   {
      // Nothing was found as a datablock, so any object that does hold the name is reported by its
      // class.
      if (SimObject* other = Sim::findObject(name))
         why = std::string("it is a ") + other->getClassName();
      else
         why = "no object has that name";
   }
   // The leading ": " lets the result follow a message directly; with no reason it stays empty.
   return why.empty() ? why : ": " + why;
}
