// consoleNamespace.h -- named tables of script functions with parent links, packages and lazily built look-up tables.
#pragma once

#include "platform/types.h"
#include "core/vector.h"
#include "console/consoleRegistration.h"
#include "console/scriptRuntime.h"

class AbstractClassRep;
class CodeBlock;
class Namespace;
class SimObject;

/// One function of a namespace.
struct NamespaceEntry
{
   enum
   {
      ScriptFunctionType = 0,
      StringCallbackType,
      IntCallbackType,
      FloatCallbackType,
      VoidCallbackType,
      BoolCallbackType,
   };

   Namespace* mNamespace;
   NamespaceEntry* mNext;
   StringTableEntry mFunctionName;
   S32 mType;
   S32 mMinArgs;
   S32 mMaxArgs;
   /// Owned heap copy for script functions, borrowed for callbacks; never null.
   const char* mUsage;
   StringTableEntry mPackage;
   bool mToolOnly;
   /// Callbacks: bit i set when the callback reads argv[i] as a number
   /// only, so that a number argument's digits there are never written
   /// (its argv entry is then not a text): through
   /// StringStack::argumentNumber, or, for argv[1] of a method registered
   /// by ConsoleObjectMethod or ConsoleNumberArgumentsMethod, as its object
   /// (found by that text only after the digits are written, see
   /// ScriptEval::objectForClassCallback).
   U32 mNumberArguments;
   /// Int and float callbacks declared by ConsoleFloatsFunction: the number
   /// form of the callback, which the interpreter calls with the floats its
   /// number arguments' texts would read as (args[i] for argv[i + 1]), when
   /// the call passes exactly mMaxArgs - 1 numbers; null otherwise.
   FloatsCallback mFloatsCallback;
   /// Callbacks declared with a views form (ConsoleViewsForm,
   /// viewArguments.h): the interpreter calls its callback instead, with
   /// the arguments where they lie, when the call passes a count of them
   /// the form takes, all of the kinds it hands over so; null otherwise.
   const ViewCall::Form* mViewsForm;
   /// Script functions: the block (one reference held) and entry offset.
   CodeBlock* mCode;
   U32 mFunctionOffset;
   union
   {
      StringCallback mStringCallbackFunc;
      IntCallback mIntCallbackFunc;
      FloatCallback mFloatCallbackFunc;
      VoidCallback mVoidCallbackFunc;
      BoolCallback mBoolCallbackFunc;
   };

   /// Drops the code reference and an owned usage text; the entry becomes
   /// an empty script entry.
   void clear();

   /// Engine-side call of the entry (argv[0] the function name, for methods
   /// argv[1] the object id).  Callbacks: tools-only entries are refused;
   /// an argument count outside the limits prints "%s::%s - wrong number of
   /// arguments." and "usage: %s" and gives "" without calling; int and
   /// bool results come back "%d", floats "%g" (in one shared 32-byte
   /// buffer, valid until the next call).  Script entries run their code in
   /// a new frame.  Never null.
   const char* execute(S32 argc, const char** argv, SimObject* thisObject);
};

/// A table of script functions: the global namespace (name null), one per
/// class, script class or object name, and package copies of those.
///
/// Invariants:
///  - Names and package names are interned; `find` gives one namespace per
///    (name, package) pair.  Namespaces are never deleted.
///  - Namespace and entry records live in one block allocator; look-up tables
///    in a second one that is emptied in one step whenever the generation
///    changes (an entry added, a parent linked or unlinked, a package switched).
///  - While a package is active, its namespace P sits between the unpackaged
///    namespace Q of the same name and Q's old parent, and P and Q have swapped
///    entry lists: Q shows the package's functions, P the ones they replaced.
///
/// Main thread only.
class Namespace
{
public:
   /// One function of a namespace.
   using Entry = NamespaceEntry;

   StringTableEntry mName = nullptr;
   StringTableEntry mPackage = nullptr;
   Namespace* mParent = nullptr;
   Namespace* mNext = nullptr;
   AbstractClassRep* mClassRep = nullptr;
   U32 mRefCountToParent = 0;
   const char* mUsage = nullptr;
   bool mCleanUpUsage = false;
   Entry* mEntryList = nullptr;
   Entry** mHashTable = nullptr;
   U32 mHashSize = 0;
   U32 mHashSequence = 0;

   /// The namespace with exactly these interned pointers, created (linked at
   /// the head of the global list) when missing.
   static Namespace* find(StringTableEntry name, StringTableEntry package = nullptr);
   static Namespace* global();
   static Namespace* getFirst() { return Script::runtime()->namespaces.list; }
   Namespace* getNext() const { return mNext; }
   const char* getName() const { return mName ? mName : ""; }

   /// Links this namespace (its last package copy) to `parent`; fails with an
   /// error when it already has a different parent, or when `parent` is this
   /// namespace or inherits from it (the chain would become a circle).
   bool setParent(Namespace* parent);
   /// Removes one link to `parent`; the parent is cleared when no link remains.
   bool unlinkClass(Namespace* parent);
   Namespace* getParent() const { return mParent; }

   /// The entry visible from this namespace (own or inherited), null when none.
   Entry* lookup(StringTableEntry name);
   /// An entry of this namespace only (no parents), null when none.
   Entry* lookupLocal(StringTableEntry name);

   /// A script function; the block gains a reference and the usage text is
   /// copied and owned.
   void addFunction(StringTableEntry name, CodeBlock* code, U32 functionOffset, const char* usage = nullptr);
   Entry* addCommand(StringTableEntry name, StringCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolOnly = false);
   Entry* addCommand(StringTableEntry name, IntCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolOnly = false);
   Entry* addCommand(StringTableEntry name, FloatCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolOnly = false);
   Entry* addCommand(StringTableEntry name, VoidCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolOnly = false);
   Entry* addCommand(StringTableEntry name, BoolCallback cb, const char* usage, S32 minArgs, S32 maxArgs, bool toolOnly = false);

   /// Every visible entry, sorted by function name ignoring case.
   void getEntryList(Vector<Entry*>* list);
   /// Completion over the visible function names, as `Dictionary::tabComplete`.
   const char* tabComplete(const char* prevText, S32 baseLen, bool forward);
   /// Releases every entry (code references, owned usage texts) of every namespace.
   static void shutdown();

   // ---- Packages ---------------------------------------------------------------
   enum { MaxActivePackages = NamespaceState::MaxActivePackages };
   static void activatePackage(StringTableEntry name);
   /// Deactivates the package and every package activated after it.
   static void deactivatePackage(StringTableEntry name);
   static bool isPackage(StringTableEntry name);
   /// Deactivates all packages, remembering them for `relinkPackages`.
   static void unlinkPackages();
   static void relinkPackages();
   static U32 getActivePackagesCount() { return Script::runtime()->namespaces.numActivePackages; }
   static StringTableEntry getActivePackage(U32 index) { return Script::runtime()->namespaces.activePackages[index]; }

   /// The generation of every look-up table; bumped by every change.
   static U32 getGeneration() { return Script::runtime()->namespaces.cacheSequence; }

private:
   Entry* createLocalEntry(StringTableEntry name);
   void buildHashTable();
   static void trashCache();
   /// The last namespace of the chain that still has this namespace's name.
   Namespace* lastPackageCopy();
   void swapEntryLists(Namespace* other);
};

namespace Con
{
   /// Null gives the global namespace; else `Namespace::find`(interned name).
   Namespace* lookupNamespace(const char* name);
   /// Look both namespaces up by name (null = global) and link / unlink the child.
   bool linkNamespaces(const char* parentName, const char* childName);
   bool unlinkNamespaces(const char* parentName, const char* childName);
   /// As linkNamespaces with namespace objects; false when either is null.
   bool linkClassNamespaces(Namespace* parent, Namespace* child);
   /// True when the global namespace has a visible function of that name (the
   /// name is looked up, never interned).
   bool isFunction(const char* name);

   // ---- Script code seam ----------------------------------------------------------
   // Namespaces hold and run compiled code only through these calls,
   // which the interpreter defines (console/consoleEvaluate.cpp holds
   // stand-ins until it does).

   /// One more reference to the block.
   void retainCodeBlock(CodeBlock* code);
   /// One reference fewer; the block may be freed.
   void releaseCodeBlock(CodeBlock* code);
   /// Runs a script function entry (mCode at mFunctionOffset) with argv[0] as
   /// function name, the entry's namespace and package, argc and argv, in a new
   /// frame; returns the result text (never null).
   const char* runScriptFunction(Namespace::Entry* entry, S32 argc, const char** argv);
   /// Resets the string stack's function-argument offset after a call that
   /// found no function.
   void clearStringStackFunctionOffset();
}
