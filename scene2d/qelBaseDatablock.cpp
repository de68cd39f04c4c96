// qelBaseDatablock.cpp -- the 2D datablock base and its shared set.
#include "scene2d/qelBaseDatablock.h"

#include "console/objects/simSet.h"
#include "core/stringTable.h"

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
   mDefaultConfig = StringTable::insert(name ? name : "");
}

bool qelBaseDatablock::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SimSet* set = getDatablockSet();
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
   if (set->size() == 0 && set->isProperlyAdded())
      set->unregisterObject();
   mValid = false;
}
