// scriptEval.h -- interpreter settings and the interpreter's seam to script objects.
#pragma once

#include "platform/types.h"

#include "console/language/codeBlock.h"
#include "console/language/consoleNamespace.h"
#include "console/language/interpreterState.h"
#include "console/objects/simDictionary.h"
#include "console/objects/simObject.h"

#include <string>

class SimObject;
class Namespace;
typedef U32 SimObjectId;

namespace ScriptEval
{
   /// Script runs may nest this deep by default: function calls and the
   /// top-level code of exec'd files and eval texts alike (the outermost run
   /// is not counted).  A run past the limit, or one that would exhaust the
   /// C++ stack, does not start: it prints an error with the caller's script
   /// position and gives an empty result, and its caller goes on.
   /// The default is DefaultMaxCallDepth (interpreterState.h).

   S32 getMaxCallDepth();
   void setMaxCallDepth(S32 depth);
   /// Address of the setting, for binding it to a script global.
   S32* maxCallDepthSetting();
   /// Script function calls running now.
   U32 getCallDepth();
   /// True while scripts are being stopped after the loop budget ran out.
   bool isUnwinding();

   /// A watchdog for tools that run untrusted text (fuzzers): after this many
   /// backward jumps (every jump to an earlier position: loops, and the
   /// declaration and object-failure jumps of a loaded file) every running
   /// script stops: each run returns at once with an empty result.  0 (the
   /// default) means no limit.  Counts down across runs until set again.
   void setLoopBudget(U64 jumps);

   // ---- Objects (filled in by the object model) -------------------------------

   /// The object a text names (name, path or id); null for a text with a blank.
   SimObject* findObject(const char* text);
   /// The same; keepable says whether the answer may be kept and reused
   /// while keptObjectValid(object, keptGeneration) holds (true for a plain
   /// name: it names that object while no name dictionary changes; and for
   /// an id: it finds that object while no object enters or leaves the id
   /// dictionary).
   SimObject* findObject(const char* text, bool* keepable, U32* keptGeneration);
   /// The same of a text (not null) whose length its holder knows: a kept
   /// name is found without measuring it.
   SimObject* findObject(const char* text, U32 length, bool* keepable, U32* keptGeneration);
   /// The object whose id is id, kept as findObject keeps the one an id text
   /// finds (the text of a variable holding a whole number).
   SimObject* findObjectById(U32 id, bool* keepable, U32* keptGeneration);

   /// A kept generation with this bit is an id's, else a name's.
   constexpr U32 KeptById = 0x80000000u;
   inline U32 keptNameGeneration() { return ObjectNameDictionary::getGeneration() & ~KeptById; }
   inline U32 keptIdGeneration() { return ObjectIdDictionary::getGeneration() | KeptById; }
   inline bool keptObjectValid(SimObject* object, U32 generation)
   {
      U32 now = (generation & KeptById) ? keptIdGeneration() : keptNameGeneration();
      return generation == now && !object->isDeletePending();
   }
   /// Id of the first member of group whose internal name is name; 0 when none.
   S64 findChildByInternalName(SimObject* group, StringTableEntry name, bool recursive, const char* position);
   /// The field's text, borrowed until the next field access (copy it before
   /// running anything else).
   const char* getObjectField(SimObject* object, StringTableEntry field, const char* index);
   /// atod of the field's text (kept with a dynamic field while it holds).
   F64 getObjectFieldNumber(SimObject* object, StringTableEntry field, const char* index);
   /// number, when given, is what reading value gives.
   void setObjectField(SimObject* object, StringTableEntry field, const char* index, const char* value,
                       const F64* number = nullptr);
   /// setObjectField of the "%d" text of value (written when first read).
   void setObjectFieldNumber(SimObject* object, StringTableEntry field, const char* index, S32 value);
   /// setObjectField of scriptFormatFloat's text of source, read being
   /// what reading that text gives (written when first read).
   void setObjectFieldFraction(SimObject* object, StringTableEntry field, const char* index, F64 source, F64 read);
   /// True when the object routes the method to its components (a
   /// component answering canHandleMethod with routing -2).
   inline bool routesToComponents(SimObject* object, StringTableEntry name)
   {
      S32 routing = 0;
      return object->canHandleMethod(name, routing) && routing == -2;
   }
   /// Passes such a call to the components first (not to the object itself);
   /// true when there were components to take it.
   bool callComponents(SimObject* object, U32 argc, const char** argv);
   /// The method entry visible from the object's namespace chain, else from
   /// its engine class's namespace chain.  With a call site's cache, an
   /// object of the namespace it last saw gets its entry without a look-up
   /// (while the namespace generation stays), and of the class it last saw
   /// too when that namespace's chain had no such method (the site's
   /// classRep is null only with the entry that chain gave; a site never
   /// filled has neither).
   /// Objects whose look-ups read one namespace's table (named objects of
   /// one class: their namespaces have no functions of their own) share
   /// the site's entry.
   void* lookupMethodEntrySlow(SimObject* object, StringTableEntry name, CodeBlock::MethodSite* site);
   inline void* lookupMethodEntry(SimObject* object, StringTableEntry name, CodeBlock::MethodSite* site = nullptr)
   {
      if (site && site->generation == Namespace::getGeneration() && site->nameSpace == object->getNamespace() &&
          (site->classRep ? site->classRep == object->getClassRep() : site->entry != nullptr))
         return site->entry;
      return lookupMethodEntrySlow(object, name, site);
   }
   /// Prints "  Object %s(%d) %s" for an unknown method.
   void printObjectChain(SimObject* object);

   /// The object a registered callback entry runs on: for an engine method
   /// (an entry of a class namespace) the preferred object, else the object
   /// named by argv[1], which must be of the entry's class; false with a
   /// warning naming the call's position in block when there is none (the
   /// call is then skipped).  Global functions run with the preferred
   /// object, whatever it is.
   bool objectForClassCallback(const CodeBlock& block, U32 ip, Namespace::Entry* entry, SimObject* preferred,
                               U32 argc, const char** argv, SimObject*& object);
   inline bool objectForCallback(const CodeBlock& block, U32 ip, Namespace::Entry* entry, SimObject* preferred,
                                 U32 argc, const char** argv, SimObject*& object)
   {
      if (!entry->mNamespace || !entry->mNamespace->mClassRep ||
          (preferred && preferred->getClassRep()->isSubclassOf(entry->mNamespace->mClassRep)))
      {
         object = preferred;
         return true;
      }
      return objectForClassCallback(block, ip, entry, preferred, argc, argv, object);
   }

   /// Holds an object while script code runs on it: deleting it meanwhile
   /// only marks it, and it ends when the last hold goes.
   inline void holdObject(SimObject* object)
   {
      if (object)
         object->incPin();
   }
   /// Ends a deleted object's last hold when the caller has a result to keep.
   const char* releaseDeletedObject(SimObject* object, const char* result);
   /// When this release ends a deleted object, its removal runs script code
   /// that may overwrite a borrowed text result: pass the result to get the
   /// text to use afterwards (a fresh copy then), null without one.
   inline const char* releaseObject(SimObject* object, const char* result = nullptr)
   {
      if (!object)
         return result;
      if (result && object->isDeletePending())
         return releaseDeletedObject(object, result);
      object->decPin();
      return result;
   }

   /// The object of a "new", "datablock" or "newmsg" declaration: argv is
   /// (class name, object name, constructor arguments...).  Null after the
   /// error is reported.  The object comes held (see holdObject) until
   /// addObject or abandonObject.  The declaration's place (its code block
   /// and instruction) is made into text only for a message.
   SimObject* createObject(const CodeBlock& block, U32 ip, U32 argc, const char** argv, StringTableEntry parentName,
                           bool isDatablock, bool isInternalName, bool isMessage);
   /// Registers and places the object (a sub-object into the container whose
   /// id is containerId) and releases the hold.  The id for the expression,
   /// or 0 when it failed (the object is then gone).
   SimObjectId addObject(const CodeBlock& block, U32 ip, SimObject* object, bool atRoot, S64 containerId, bool isMessage);
   /// Releases an object whose declaration never reached addObject (the
   /// script stopped): an unregistered object is destroyed.
   void abandonObject(SimObject* object);
}
