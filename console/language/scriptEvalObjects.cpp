// scriptEvalObjects.cpp -- the interpreter's reach into script objects: creation, placement, names, fields and methods.
#include "console/language/scriptEval.h"
#include "console/scriptRuntime.h"

#include "console/consoleCalls.h"
#include "console/language/consoleDictionary.h"
#include "console/language/consoleNamespace.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "console/objects/simDataBlock.h"
#include "console/objects/simDictionary.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "console/objects/simObject.h"
#include "core/shortTextKeys.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

namespace
{
   SimGroup* instantGroupOrRoot()
   {
      // Read as Con::getVariable reads it, without making its name again at
      // every creation: the name is looked up (never interned here, so the
      // variable keeps the spelling a script first gave it) until the string
      // table holds it, and the table's count tells that nothing new was
      // interned since the last miss.  Interned names stay for good.
      static StringTableEntry variable = nullptr;
      static U32 countAtMiss = ~0u;
      if (!variable)
         if (U32 count = StringTable::getCount(); count != countAtMiss)
         {
            // (Hashed once: every object made while scripts intern new names asks.)
            static const StringTable::PreparedName name = StringTable::prepare("$instantGroup");
            variable = StringTable::lookup(name);
            countAtMiss = count;
         }
      const char* name = "";
      if (variable)
         name = Script::runtime()->eval.globalVars.getVariable(variable);
      else if (gWarnUndefinedVariables)
         Con::warnf(" *** Accessed undefined variable '%s'", "$instantGroup");
      // No object has the empty name: an unset "$instantGroup" needs no look-up.
      SimGroup* group = nullptr;
      if (*name && Sim::findObject(name, group))
         return group;
      return Sim::getRootGroup();
   }

   /// The first message id not held by a registered object; 0 when none is left.
   SimObjectId freeMessageId()
   {
      for (SimObjectId id = Sim::MessageObjectIdFirst; id <= Sim::MessageObjectIdLast; ++id)
         if (!Sim::findObjectById(id))
            return id;
      return 0;
   }
}

SimObject* ScriptEval::findObject(const char* text)
{
   return findObject(text, nullptr, nullptr);
}

namespace
{
   // Plain names (no path, not an id) are remembered: method calls and field
   // accesses on a named object look the same name up again and again, and
   // names built in a loop ("Blue" @ %k) take turns, so each picks its slot
   // by its whole text.  A name keeps naming the object it found while no
   // name dictionary changes (and the object is not being deleted).
   struct CachedName
   {
      char text[40];
      U32 length;
      U32 generation;
      SimObject* object;
   };
   // A name's hash picks a pair of slots, either of which may hold it, so
   // that two names whose hashes meet both stay.  (Room for the units of a
   // large game's teams, a few hundred names: a name that lost its slot
   // costs a look-up in the name dictionary.)
   constexpr U32 CachedNameBits = 12;
   constexpr U32 CachedNames = 1u << CachedNameBits;
   CachedName gCachedNames[CachedNames];

   // The first of the pair of slots the text (length bytes) may take, by the
   // hash's top bits: its low ones leave out the middle of a text of eight
   // bytes or more ("Blue100".."Blue127" would share a few pairs).  (A
   // slot's text ends in its nul, which is hashed and compared too.)
   CachedName* cachedNamePair(const char* text, std::size_t length)
   {
      return &gCachedNames[(shortTextHash(text, U32(length) + 1) >> (32 - CachedNameBits)) & ~1u];
   }

   // Whether a slot holds no object a name still names (free to take).
   inline bool cachedNameFree(const CachedName& slot)
   {
      return !slot.object || !ScriptEval::keptObjectValid(slot.object, slot.generation);
   }

   // The slot of its pair a newly found name takes: a free one, else the
   // first, whose name moves to the second (the name found last stays).
   CachedName& cachedNameSlotToFill(const char* text, std::size_t length)
   {
      CachedName* pair = cachedNamePair(text, length);
      if (cachedNameFree(pair[0]))
         return pair[0];
      if (cachedNameFree(pair[1]))
         return pair[1];
      pair[1] = pair[0];
      return pair[0];
   }

   // findObject of a text no slot holds (length bytes, not an id's digits).
   __attribute__((noinline)) SimObject* findObjectNamed(const char* text, std::size_t length, bool* keepable,
                                                        U32* keptGeneration)
   {
      U32 generation = ScriptEval::keptNameGeneration();
      auto found = [&](SimObject* object) {
         if (keepable && object)
         {
            *keepable = true;
            *keptGeneration = generation;
         }
         return object;
      };
      if (std::memchr(text, ' ', length))
         return nullptr;
      bool plainName = !(text[0] >= '0' && text[0] <= '9') && !std::memchr(text, '/', length);
      if (!plainName)
         return Sim::findObject(text);
      if (length >= sizeof(CachedName::text))
         return found(Sim::findObject(text));
      SimObject* object = Sim::findObject(text);
      if (object)
      {
         CachedName& slot = cachedNameSlotToFill(text, length);
         std::memcpy(slot.text, text, length);
         slot.text[length] = 0;
         slot.length = U32(length);
         slot.generation = generation;
         slot.object = object;
      }
      return found(object);
   }
}

namespace
{
   // Whether the slot keeps a valid object for the text (length bytes and
   // its nul).
   inline bool cachedNameHolds(const CachedName& slot, const char* text, U32 length)
   {
      return slot.object && slot.length == length && shortTextsEqual(slot.text, text, length + 1) &&
             ScriptEval::keptObjectValid(slot.object, slot.generation);
   }

   // The object a pair of slots keeps for the text (length bytes and its nul), null
   // when none.  Only plain names are kept (never an id's digits), so a
   // kept one needs no further checks.  (The slot's nul is compared too,
   // so a length that is not the text's finds nothing.)
   inline SimObject* keptByName(const char* text, U32 length, bool* keepable, U32* keptGeneration)
   {
      if (length >= sizeof(CachedName::text))
         return nullptr;
      const CachedName* pair = cachedNamePair(text, length);
      const CachedName* slot = cachedNameHolds(pair[0], text, length) ? &pair[0]
                               : cachedNameHolds(pair[1], text, length) ? &pair[1]
                                                                         : nullptr;
      if (!slot)
         return nullptr;
      if (keepable)
      {
         *keepable = true;
         *keptGeneration = slot->generation;
      }
      return slot->object;
   }

   // The object of an id's digits alone (kept by the id dictionary's
   // generation); false when the text is none.
   inline bool findObjectOfId(const char* text, bool* keepable, U32* keptGeneration, SimObject*& object)
   {
      if (text[0] < '1' || text[0] > '9')
         return false;
      U32 id = 0;
      const char* p = text;
      for (; *p >= '0' && *p <= '9' && p - text < 10; ++p)
         id = id * 10 + U32(*p - '0');
      if (*p)
         return false;
      object = ScriptEval::findObjectById(id, keepable, keptGeneration);
      return true;
   }

   // findObject of a text no slot holds: an id's digits, a path, or a name
   // looked up in the dictionary.
   __attribute__((noinline)) SimObject* findObjectUncached(const char* text, bool* keepable, U32* keptGeneration)
   {
      SimObject* object = nullptr;
      if (findObjectOfId(text, keepable, keptGeneration, object))
         return object;
      return findObjectNamed(text, std::strlen(text), keepable, keptGeneration);
   }
}

SimObject* ScriptEval::findObject(const char* text, bool* keepable, U32* keptGeneration)
{
   if (keepable)
      *keepable = false;
   if (!text)
      return nullptr;
   SimObject* object = nullptr;
   if (findObjectOfId(text, keepable, keptGeneration, object))
      return object;
   std::size_t length = std::strlen(text);
   if (SimObject* kept = keptByName(text, U32(length), keepable, keptGeneration))
      return kept;
   return findObjectNamed(text, length, keepable, keptGeneration);
}

SimObject* ScriptEval::findObject(const char* text, U32 length, bool* keepable, U32* keptGeneration)
{
   if (keepable)
      *keepable = false;
   if (SimObject* kept = keptByName(text, length, keepable, keptGeneration))
      return kept;
   return findObjectUncached(text, keepable, keptGeneration);
}

SimObject* ScriptEval::findObjectById(U32 id, bool* keepable, U32* keptGeneration)
{
   U32 generation = keptIdGeneration();
   SimObject* object = Sim::findObjectById(id);
   if (keepable)
   {
      *keepable = object != nullptr;
      *keptGeneration = generation;
   }
   return object;
}

S64 ScriptEval::findChildByInternalName(SimObject* object, StringTableEntry name, bool recursive, const char* position)
{
   if (!object)
      return 0;
   SimGroup* group = dynamic_cast<SimGroup*>(object);
   if (!group)
   {
      Con::errorf("%s: Attempt to use -> on non-group %s of class %s.", position,
                  object->getName() ? object->getName() : "", object->getClassName());
      return 0;
   }
   SimObject* found = group->findObjectByInternalName(name, recursive);
   return found ? S64(found->getId()) : 0;
}

const char* ScriptEval::getObjectField(SimObject* object, StringTableEntry field, const char* index)
{
   return object->getDataField(field, index);
}

F64 ScriptEval::getObjectFieldNumber(SimObject* object, StringTableEntry field, const char* index)
{
   return object->getDataFieldNumber(field, index);
}

void ScriptEval::setObjectField(SimObject* object, StringTableEntry field, const char* index, const char* value,
                                const F64* number)
{
   object->setDataField(field, index, value, number);
}

void ScriptEval::setObjectFieldNumber(SimObject* object, StringTableEntry field, const char* index, S32 value)
{
   object->setDataFieldNumber(field, index, value);
}

void ScriptEval::setObjectFieldFraction(SimObject* object, StringTableEntry field, const char* index, F64 source,
                                        F64 read)
{
   object->setDataFieldFraction(field, index, source, read);
}

bool ScriptEval::callComponents(SimObject* object, U32 argc, const char** argv)
{
   return object->passMethodToComponents(S32(argc), argv);
}

namespace
{
   // The namespace whose table a look-up from ns reads: a namespace without
   // entries of its own (a named object's) shares its parent's
   // (Namespace::buildHashTable).
   const Namespace* lookedUpThrough(const Namespace* ns)
   {
      return ns && !ns->mEntryList && ns->mParent ? ns->mParent : ns;
   }

   // The look-up behind a method site (ns: the object's namespace).
   __attribute__((noinline)) void* lookUpMethodEntry(SimObject* object, Namespace* ns, StringTableEntry name,
                                                     CodeBlock::MethodSite* site)
   {
      const void* classRep = object->getClassRep();
      Namespace::Entry* entry = ns ? ns->lookup(name) : nullptr;
      // An entry of the namespace chain is what every object of that
      // namespace finds, whatever its class: a site asks for no class then.
      const void* siteClass = entry ? nullptr : classRep;
      // An object whose namespace is not rooted in its class's (a behavior
      // takes its template's) still answers its engine class's methods.
      if (!entry)
      {
         Namespace* classNs = object->getClassRep()->getNameSpace();
         if (classNs && classNs != ns)
            entry = classNs->lookup(name);
      }
      if (site)
      {
         site->nameSpace = ns;
         site->classRep = siteClass;
         site->entry = entry;
         site->generation = Namespace::getGeneration();
      }
      return entry;
   }
}

void* ScriptEval::lookupMethodEntrySlow(SimObject* object, StringTableEntry name, CodeBlock::MethodSite* site)
{
   Namespace* ns = object->getNamespace();
   // Objects of one class under names of their own take turns at a site:
   // each one's look-up reads the same table, so the entry the site keeps
   // serves the next (which the site then keeps, for a run of calls on it).
   // (The rest as lookupMethodEntry checks the site.)
   if (site && site->generation == Namespace::getGeneration() && site->nameSpace &&
       lookedUpThrough(ns) == lookedUpThrough(static_cast<const Namespace*>(site->nameSpace)) &&
       (site->classRep ? site->classRep == object->getClassRep() : site->entry != nullptr))
   {
      site->nameSpace = ns;
      return site->entry;
   }
   return lookUpMethodEntry(object, ns, name, site);
}

void ScriptEval::printObjectChain(SimObject* object)
{
   if (!object)
      return;
   std::string chain;
   for (Namespace* ns = object->getNamespace(); ns; ns = ns->getParent())
   {
      if (!chain.empty())
         chain += " -> ";
      chain += ns->getName();
   }
   Con::warnf("  Object %s(%d) %s", object->getName() ? object->getName() : "", S32(object->getId()), chain.c_str());
}

const char* ScriptEval::releaseDeletedObject(SimObject* object, const char* result)
{
   std::string held = result;
   object->decPin();
   return Con::copyToReturnBuffer(held.c_str());
}

SimObject* ScriptEval::createObject(const CodeBlock& block, U32 ip, U32 argc, const char** argv,
                                    StringTableEntry parentName, bool isDatablock, bool isInternalName, bool isMessage)
{
   auto position = [&] { return block.positionText(ip); };
   const char* className = argc > 0 ? argv[0] : "";
   const char* objectName = argc > 1 ? argv[1] : "";

   if (isDatablock && *objectName)
   {
      SimGroup* dataBlocks = Sim::getDataBlockGroup();
      StringTableEntry name = StringTable::lookup(objectName);
      SimObject* existing = dataBlocks && name ? dataBlocks->getNameDictionary().find(name) : nullptr;
      if (existing)
      {
         if (Platform::stricmp(existing->getClassName(), className) != 0)
         {
            Con::errorf("%s: Cannot re-declare data block %s with a different class.", position(), objectName);
            return nullptr;
         }
         holdObject(existing);
         return existing;
      }
   }

   ConsoleObject* created = ConsoleObject::createByName(className);
   if (!created)
   {
      Con::errorf("%s: Unable to instantiate non-conobject class %s.", position(), className);
      return nullptr;
   }
   if (isDatablock)
   {
      SimDataBlock* dataBlock = dynamic_cast<SimDataBlock*>(created);
      if (!dataBlock)
      {
         Con::errorf("%s: Unable to instantiate non-datablock class %s.", position(), className);
         delete created;
         return nullptr;
      }
      if (!dataBlock->assignId())
      {
         delete created;
         return nullptr;
      }
   }
   // (The class record tells a SimObject more cheaply than dynamic_cast.)
   AbstractClassRep* createdRep = created->getClassRep();
   SimObject* object = createdRep && createdRep->isSubclassOf(SimObject::getStaticClassRep())
                          ? static_cast<SimObject*>(created)
                          : nullptr;
   if (!object)
   {
      Con::errorf("%s: Unable to instantiate non-SimObject class %s.", position(), className);
      delete created;
      return nullptr;
   }

   if (!isMessage && parentName && *parentName)
   {
      if (SimObject* parent = Sim::findObject(parentName))
         object->copyFieldsFrom(parent);
      else
         Con::errorf("%s: Unable to find parent object %s for %s.", position(), parentName, className);
   }

   if (*objectName)
   {
      if (isMessage)
      {
         AbstractClassRep* messageRep = AbstractClassRep::findByName("Message");
         if (!messageRep || !object->getClassRep()->isSubclassOf(messageRep))
         {
            Con::errorf("%s: Attempting to use newmsg on non-message type %s", position(), className);
            delete object;
            return nullptr;
         }
         object->setClassNamespace(objectName);
         object->setSuperClassNamespace(parentName);
      }
      else if (isInternalName)
         object->setInternalName(objectName);
      else
         object->assignName(objectName);
   }

   if (!object->processArguments(S32(argc > 2 ? argc - 2 : 0), argv + (argc > 2 ? 2 : argc)))
   {
      delete object;
      return nullptr;
   }
   if (!isDatablock)
   {
      object->setModStaticFields(true);
      object->setModDynamicFields(true);
   }
   holdObject(object);
   return object;
}

SimObjectId ScriptEval::addObject(const CodeBlock& block, U32 ip, SimObject* object, bool atRoot, S64 containerId,
                                  bool isMessage)
{
   auto position = [&] { return block.positionText(ip); };
   if (!object->isProperlyAdded())
   {
      bool registered = false;
      if (isMessage)
      {
         SimObjectId id = freeMessageId();
         if (!id)
            Con::errorf("%s: No more object IDs available for messages", position());
         else
            registered = object->registerObject(id);
      }
      else
         registered = object->registerObject();
      if (!registered)
      {
         Con::warnf("%s: Register object failed for object %s of class %s.", position(),
                    object->getName() ? object->getName() : "", object->getClassName());
         object->deleteObject();
         releaseObject(object);
         return 0;
      }
   }
   if (object->isDeleted())
   {
      // Deleted by its own onAdd.
      releaseObject(object);
      return 0;
   }

   // (The class record tells a datablock more cheaply than dynamic_cast.)
   if (object->getClassRep()->isSubclassOf(SimDataBlock::getStaticClassRep()))
   {
      SimDataBlock* dataBlock = static_cast<SimDataBlock*>(object);
      char errorBuffer[256] = "";
      if (!dataBlock->preload(true, errorBuffer))
      {
         Con::errorf("%s: preload failed for %s: %s.", position(), object->getName() ? object->getName() : "",
                     errorBuffer);
         object->deleteObject();
         releaseObject(object);
         return 0;
      }
   }

   if (!(atRoot && object->getGroup()))
   {
      if (isMessage)
         Sim::getRootGroup()->addObject(object);
      else if (atRoot)
         instantGroupOrRoot()->addObject(object);
      else
      {
         SimObject* container = Sim::findObjectById(SimObjectId(containerId));
         bool refused = false;
         if (container && container->adoptDeclaredComponent(object, refused))
         {
            if (refused)
               Con::errorf("%s: Unable to add component %s, template not loaded?", position(), object->getClassName());
            instantGroupOrRoot()->addObject(object);
         }
         else if (SimGroup* group = dynamic_cast<SimGroup*>(container))
            group->addObject(object);
         else if (SimSet* set = dynamic_cast<SimSet*>(container))
         {
            set->addObject(object);
            Sim::getRootGroup()->addObject(object);
         }
         else
         {
            if (container)
               Con::warnf("%s: %s is no set; %s goes to the instant group.", position(), container->getClassName(),
                          object->getClassName());
            instantGroupOrRoot()->addObject(object);
         }
      }
   }

   SimObjectId id = object->getId();
   bool gone = object->isDeleted();
   releaseObject(object);
   return gone ? 0 : id;
}

void ScriptEval::abandonObject(SimObject* object)
{
   if (!object)
      return;
   if (!object->isProperlyAdded())
      object->deleteObject();
   releaseObject(object);
}

bool ScriptEval::objectForClassCallback(const CodeBlock& block, U32 ip, Namespace::Entry* entry,
                                        SimObject* preferred, U32 argc, const char** argv, SimObject*& object)
{
   AbstractClassRep* rep = entry->mNamespace->mClassRep;
   // The object is looked up, or named in the warning, by its text.
   Script::runtime()->strings.writeUnwrittenArgs();
   object = preferred;
   // An engine method called by its namespace ("SimSet::getCount(%set)") or
   // through Parent:: needs an object of its class.
   if (!object || !object->getClassRep()->isSubclassOf(rep))
      object = argc > 1 ? Sim::findObject(argv[1]) : nullptr;
   if (!object || !object->getClassRep()->isSubclassOf(rep))
   {
      Con::warnf("%s: %s::%s - needs an object of class %s; \"%s\" is none.", block.positionText(ip),
                 rep->getClassName(), entry->mFunctionName, rep->getClassName(), argc > 1 ? argv[1] : "");
      object = nullptr;
      return false;
   }
   return true;
}
