// consoleNamespaceTest.cpp -- namespaces: parent links, look-up tables, packages, entry lists and completion.
#include "console/console.h"
#include "console/language/consoleNamespace.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
   const char* nsFirst(SimObject*, S32, const char**) { return "first"; }
   const char* nsSecond(SimObject*, S32, const char**) { return "second"; }
   const char* nsThird(SimObject*, S32, const char**) { return "third"; }

   StringTableEntry st(const char* text) { return StringTable::insert(text); }

   const char* call(Namespace* ns, const char* name)
   {
      Namespace::Entry* entry = ns->lookup(st(name));
      if (!entry)
         return "<none>";
      const char* argv[] = {name};
      return entry->execute(1, argv, nullptr);
   }
}

TEST(ConsoleNamespaces, ParentLinksAndLazyLookupTables)
{
   ConsoleCapture capture;
   Namespace* parent = Con::lookupNamespace("NsTestParent");
   Namespace* child = Con::lookupNamespace("NsTestChild");
   // Names of namespaces ignore case: the same object comes back, so pointers can be compared.
   EXPECT_EQ(Con::lookupNamespace("nstestchild"), child);
   EXPECT_EQ(Con::lookupNamespace(nullptr), Namespace::global());

   // The two numbers are the least and greatest argument counts. They include the function name,
   // so the argc of 1 used by call() fits exactly.
   parent->addCommand(st("inherited"), nsFirst, "", 1, 1);
   ASSERT_TRUE(Con::linkNamespaces("NsTestParent", "NsTestChild"));
   EXPECT_STREQ(call(child, "inherited"), "first");   // a child without entries shares the parent's table

   // An entry added later is found without any rebuild call; a nearer one hides the parent's.
   child->addCommand(st("inherited"), nsSecond, "", 1, 1);
   EXPECT_STREQ(call(child, "inherited"), "second");
   EXPECT_STREQ(call(parent, "inherited"), "first");
   child->addCommand(st("inherited"), nsThird, "", 1, 1);   // same name: the entry is reused
   EXPECT_STREQ(call(child, "inherited"), "third");
   EXPECT_EQ(std::string(call(child, "missing")), "<none>");

   Vector<Namespace::Entry*> list;
   parent->addCommand(st("Alpha"), nsFirst, "", 1, 1);
   child->getEntryList(&list);
   // Both namespaces hold "inherited", yet it is listed once, as the child's own entry. "Alpha"
   // was added last and to the parent but comes first, so the order follows the names and not the
   // order of adding.
   ASSERT_EQ(list.size(), 2u);
   EXPECT_STREQ(list[0]->mFunctionName, "Alpha");
   EXPECT_STREQ(list[1]->mFunctionName, "inherited");
   EXPECT_EQ(list[1]->mNamespace, child);

   // A second, different parent is refused; the right one can be linked again and unlinked.
   Con::lookupNamespace("NsTestOther");
   EXPECT_FALSE(Con::linkNamespaces("NsTestOther", "NsTestChild"));
   EXPECT_TRUE(capture.saw("Error: cannot change namespace parent linkage of NsTestChild from NsTestParent to NsTestOther."));
   // Linking the current parent once more succeeds and is counted, so it takes two unlinks below
   // before the parent is gone.
   EXPECT_TRUE(Con::linkNamespaces("NsTestParent", "NsTestChild"));
   EXPECT_FALSE(Con::unlinkNamespaces("NsTestOther", "NsTestChild"));
   // The message names the parent that is really linked, NsTestParent, and not the one the caller
   // asked to unlink.
   EXPECT_TRUE(capture.saw("Namespace::unlinkClass - cannot unlink namespace parent linkage for NsTestChild for NsTestParent."));
   EXPECT_TRUE(Con::unlinkNamespaces("NsTestParent", "NsTestChild"));
   EXPECT_EQ(child->getParent(), parent);   // two links, one removed
   EXPECT_TRUE(Con::unlinkNamespaces("NsTestParent", "NsTestChild"));
   EXPECT_EQ(child->getParent(), nullptr);
   // "Alpha" was added to the parent alone, so losing the link makes it unreachable from the
   // child.
   EXPECT_STREQ(call(child, "Alpha"), "<none>");
}

TEST(ConsoleNamespaces, RelinkingTheSameParentKeepsLookupTables)
{
   // Every object of a class links the class namespace again: that keeps the
   // tables (and the call sites that remember their entries); a real change of
   // parent drops them.
   ConsoleCapture capture;
   Namespace* parent = Con::lookupNamespace("NsKeepParent");
   Namespace* child = Con::lookupNamespace("NsKeepChild");
   parent->addCommand(st("kept"), nsFirst, "", 1, 1);
   ASSERT_TRUE(Con::linkNamespaces("NsKeepParent", "NsKeepChild"));
   EXPECT_STREQ(call(child, "kept"), "first");
   // This number stands in for the state of the look-up tables: equal values before and after mean
   // that none was dropped. The loops below go from one link to four and back to one, so the
   // parent itself does not change.
   U32 generation = Namespace::getGeneration();
   for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(Con::linkNamespaces("NsKeepParent", "NsKeepChild"));
   for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(Con::unlinkNamespaces("NsKeepParent", "NsKeepChild"));
   EXPECT_EQ(Namespace::getGeneration(), generation);
   EXPECT_STREQ(call(child, "kept"), "first");

   ASSERT_TRUE(Con::unlinkNamespaces("NsKeepParent", "NsKeepChild"));   // the last link
   EXPECT_NE(Namespace::getGeneration(), generation);
   EXPECT_EQ(child->getParent(), nullptr);
   EXPECT_STREQ(call(child, "kept"), "<none>");
   // Read again because the unlink above changed it. The next unlink finds no parent, still
   // reports success and must leave the number alone.
   generation = Namespace::getGeneration();
   ASSERT_TRUE(Con::unlinkNamespaces("NsKeepParent", "NsKeepChild"));   // nothing left to unlink
   EXPECT_EQ(Namespace::getGeneration(), generation);

   ASSERT_TRUE(Con::linkNamespaces("NsKeepParent", "NsKeepChild"));
   EXPECT_NE(Namespace::getGeneration(), generation);
   EXPECT_STREQ(call(child, "kept"), "first");
   // Leaves the child without a parent again, as it was before the last link.
   ASSERT_TRUE(Con::unlinkNamespaces("NsKeepParent", "NsKeepChild"));
}

TEST(ConsoleNamespaces, LinksThatWouldCloseACircleAreRefused)
{
   ConsoleCapture capture;
   // NsCircleA <- NsCircleB <- NsCircleC
   ASSERT_TRUE(Con::linkNamespaces("NsCircleA", "NsCircleB"));
   ASSERT_TRUE(Con::linkNamespaces("NsCircleB", "NsCircleC"));
   Con::lookupNamespace("NsCircleA")->addCommand(st("circleProbe"), nsFirst, "", 1, 1);

   // Each case gives NsCircleA a parent from its own chain: itself, its child, and its grandchild.
   // NsCircleA has no parent yet, so the messages hold an empty name, seen as two blanks between
   // "from" and "to".
   struct Case { const char* parent; const char* child; const char* message; };
   const Case cases[] = {
      { "NsCircleA", "NsCircleA", "Error: cannot change namespace parent linkage of NsCircleA from  to NsCircleA." },
      { "NsCircleB", "NsCircleA", "Error: cannot change namespace parent linkage of NsCircleA from  to NsCircleB." },
      { "NsCircleC", "NsCircleA", "Error: cannot change namespace parent linkage of NsCircleA from  to NsCircleC." },
   };
   for (const Case& c : cases)
   {
      // Forgets the earlier messages, so that the one found below was printed by this case.
      capture.clear();
      EXPECT_FALSE(Con::linkNamespaces(c.parent, c.child)) << c.parent << " <- " << c.child;
      EXPECT_TRUE(capture.saw(c.message)) << c.parent << " <- " << c.child;
   }
   // The chain still ends: look-ups answer, inherited and missing names alike.
   EXPECT_EQ(Con::lookupNamespace("NsCircleA")->getParent(), nullptr);
   EXPECT_STREQ(call(Con::lookupNamespace("NsCircleC"), "circleProbe"), "first");
   EXPECT_EQ(std::string(call(Con::lookupNamespace("NsCircleA"), "missing")), "<none>");
}

TEST(ConsoleNamespaces, PackagesSwapAndReachTheReplacedVersion)
{
   ConsoleCapture capture;
   Namespace* base = Con::lookupNamespace("NsPkgBase");
   base->addCommand(st("greet"), nsFirst, "", 1, 1);
   // A package's version of a function lives in a separate namespace with the same name and the
   // package's name. Adding it there does not replace the base version, which still answers
   // whenever the package is inactive.
   Namespace::find(st("NsPkgBase"), st("NsPkgA"))->addCommand(st("greet"), nsSecond, "", 1, 1);
   Namespace::find(st("NsPkgBase"), st("NsPkgB"))->addCommand(st("greet"), nsThird, "", 1, 1);
   EXPECT_TRUE(Namespace::isPackage(st("NsPkgA")));
   EXPECT_FALSE(Namespace::isPackage(st("NsPkgNone")));

   Namespace::activatePackage(st("NsPkgA"));
   // The pointer taken before activation now answers with the package's version, so code holding a
   // Namespace need not look it up again.
   EXPECT_STREQ(call(base, "greet"), "second");
   // The package's function reaches the version it replaced through the parent.
   ASSERT_NE(base->getParent(), nullptr);
   EXPECT_STREQ(call(base->getParent(), "greet"), "first");

   Namespace::activatePackage(st("NsPkgB"));
   // If this moved NsPkgA to the top, "greet" would give "second" below and the count would be
   // unchanged, so both are checked.
   Namespace::activatePackage(st("NsPkgA"));   // already active: nothing changes
   EXPECT_EQ(Namespace::getActivePackagesCount(), 2u);
   // The versions are stacked in order of activation: NsPkgB answers first, and its parent link
   // leads to the version of NsPkgA.
   EXPECT_STREQ(call(base, "greet"), "third");
   EXPECT_STREQ(call(base->getParent(), "greet"), "second");

   // Deactivating A takes B with it.
   Namespace::deactivatePackage(st("NsPkgA"));
   EXPECT_EQ(Namespace::getActivePackagesCount(), 0u);
   EXPECT_STREQ(call(base, "greet"), "first");
   EXPECT_EQ(base->getParent(), nullptr);

   // unlink / relink restore the same active list.
   Namespace::activatePackage(st("NsPkgA"));
   Namespace::activatePackage(st("NsPkgB"));
   Namespace::unlinkPackages();
   EXPECT_STREQ(call(base, "greet"), "first");
   Namespace::relinkPackages();
   EXPECT_EQ(Namespace::getActivePackagesCount(), 2u);
   EXPECT_EQ(Namespace::getActivePackage(1), st("NsPkgB"));
   EXPECT_STREQ(call(base, "greet"), "third");
   // NsPkgA is the earlier of the two, so this removes NsPkgB as well and leaves no package active
   // for the tests that follow.
   Namespace::deactivatePackage(st("NsPkgA"));
}

TEST(ConsoleNamespaces, PackageLimitIsReported)
{
   ConsoleCapture capture;
   char name[32];
   // Starts at the current count, so the list ends up exactly full even if packages were active
   // before. The names belong to no namespace; a package without functions still takes a place.
   for (U32 i = Namespace::getActivePackagesCount(); i < Namespace::MaxActivePackages; ++i)
   {
      std::snprintf(name, sizeof(name), "NsLimit%u", i);
      Namespace::activatePackage(st(name));
   }
   Namespace::activatePackage(st("NsLimitOneTooMany"));
   EXPECT_TRUE(capture.saw("ActivatePackage(NsLimitOneTooMany) failed - Max package limit reached: 512"));
   // Deactivating a package takes the later ones with it, so removing the one at index 0 empties
   // the whole list.
   Namespace::deactivatePackage(Namespace::getActivePackage(0));
   EXPECT_EQ(Namespace::getActivePackagesCount(), 0u);
}

TEST(ConsoleNamespaces, FunctionNamesCompleteFromTheGlobalNamespace)
{
   ConsoleCapture capture;
   // Zeta is added before Eta, so getting Eta first below shows that completion does not follow
   // the order of adding.
   Namespace::global()->addCommand(st("nsCompleteZeta"), nsFirst, "", 1, 1);
   Namespace::global()->addCommand(st("nsCompleteEta"), nsFirst, "", 1, 1);
   char line[64] = "nscompl";
   // The 7 is the cursor, just behind the typed "nscompl". The match ignores case and the line
   // takes the spelling of the registered name. The returned cursor must go into the next call,
   // which then steps on to the following match.
   U32 cursor = Con::tabComplete(line, 7, sizeof(line), true);
   EXPECT_STREQ(line, "nsCompleteEta");
   cursor = Con::tabComplete(line, cursor, sizeof(line), true);
   EXPECT_STREQ(line, "nsCompleteZeta");

   // The result is cut to the room given.
   char small[10] = "nscompl";
   // Ten bytes hold nine characters and the terminator, so "nsCompleteEta" is cut to "nsComplet"
   // and the cursor returned is 9.
   EXPECT_EQ(Con::tabComplete(small, 7, sizeof(small), true), 9u);
   EXPECT_STREQ(small, "nsComplet");
}

TEST(ConsoleNamespaces, ManyNamesInManyNamespacesStayApart)
{
   // More names than the engine registers at start-up, each in several
   // namespaces: every namespace keeps its own entry of every name.
   const U32 spaces = 4, names = 6000;
   Namespace* ns[spaces];
   for (U32 s = 0; s < spaces; s++)
      ns[s] = Con::lookupNamespace(("NsManyNames" + std::to_string(s)).c_str());
   // The callback depends on name and namespace: name 5 gets nsThird in space 0, as 5 % 3 is 2,
   // and nsFirst in space 1, as 6 % 3 is 0. Spaces 0 and 3 share callbacks for every name, so the
   // check of mNamespace below is needed to tell those apart.
   const StringCallback callbacks[] = { nsFirst, nsSecond, nsThird };
   for (U32 n = 0; n < names; n++)
      for (U32 s = 0; s < spaces; s++)
         ns[s]->addCommand(st(("manyNames" + std::to_string(n)).c_str()), callbacks[(n + s) % 3], "", 1, 1);
   for (U32 n = 0; n < names; n += 7)
   {
      // Asks in capitals for a name added as "manyNames", so each look-up also covers case.
      StringTableEntry name = st(("MANYNAMES" + std::to_string(n)).c_str());
      for (U32 s = 0; s < spaces; s++)
      {
         Namespace::Entry* entry = ns[s]->lookupLocal(name);
         ASSERT_NE(entry, nullptr) << name << " in " << s;
         EXPECT_EQ(entry->mNamespace, ns[s]);
         EXPECT_EQ(entry->mStringCallbackFunc, callbacks[(n + s) % 3]);
      }
   }
   // The names added end at 5999, so this one must be missing even from a well-filled table.
   EXPECT_EQ(ns[0]->lookupLocal(st("manyNames6000")), nullptr);
   EXPECT_EQ(Con::lookupNamespace("nsmanynames2"), ns[2]);
}
