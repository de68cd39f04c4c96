// consoleDump.cpp -- dumpConsoleClasses and dumpConsoleFunctions: the script interface printed as C++-like declarations for documentation tools.
#include "console/console.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleObject.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "platform/platform.h"

#include <set>
#include <string>

namespace
{
   // Indexed by an entry's mType, so the order must follow the Namespace::Entry type values and
   // the list must reach BoolCallbackType. Slot 0 also serves types outside that range.
   const char* const ReturnKindNames[] = {"Script", "string", "int", "float", "void", "bool"};

   // An entry of any other type counts as an engine entry, both in the filter of printEntries and
   // in the counts of printNamespace.
   bool isScriptEntry(const Namespace::Entry* entry)
   {
      return entry->mType == Namespace::Entry::ScriptFunctionType;
   }

   /// The part of a usage text between its first '(' and the next ')'; "" without one.
   std::string argumentList(const char* usage)
   {
      const char* open = usage ? Platform::strchr(usage, '(') : nullptr;
      if (!open)
         return std::string();
      const char* close = Platform::strchr(open + 1, ')');
      if (!close)
         return std::string();
      // The parentheses themselves are left out: "([script [, engine]])" gives "[script [,
      // engine]]".
      return std::string(open + 1, std::size_t(close - open - 1));
   }

   // Walks ns's own list only and does not follow mParent; printWithParents prints the namespaces
   // above separately.
   void printEntries(Namespace* ns, bool script, bool engine)
   {
      for (Namespace::Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
      {
         bool scriptEntry = isScriptEntry(entry);
         if ((scriptEntry && !script) || (!scriptEntry && !engine))
            continue;
         const char* usage = entry->mUsage ? entry->mUsage : "";
         // A usage text that starts with ';' gets no comment block, but argumentList below still
         // searches it for the arguments.
         if (usage[0] && usage[0] != ';')
            Con::printf("   /*! %s */", usage);
         // Bounds the index into ReturnKindNames: a type outside 0 to BoolCallbackType becomes 0
         // and prints as "Script".
         S32 kind = entry->mType >= 0 && entry->mType <= Namespace::Entry::BoolCallbackType ? entry->mType : 0;
         Con::printf("   %s%s %s(%s) {}", "virtual ", ReturnKindNames[kind], entry->mFunctionName,
                     argumentList(usage).c_str());
      }
   }

   /// The usage text as a comment block, without the lines that begin with "field".
   void printUsageComment(const char* usage)
   {
      if (!usage || !usage[0])
         return;
      Con::printf("/*!");
      std::string text = usage;
      std::size_t start = 0;
      // The <= lets a text that ends in a line break print its empty last line: "a\n" has size 2,
      // so start 0 gives "a", start 2 gives an empty line, and start 3 ends the loop.
      while (start <= text.size())
      {
         std::size_t end = text.find('\n', start);
         if (end == std::string::npos)
            end = text.size();
         std::string line = text.substr(start, end - start);
         if (line.compare(0, 5, "field") != 0)
            Con::printf("%s", line.c_str());
         start = end + 1;
      }
      Con::printf(" */");
   }

   // Prints in list order, which carries the grouping: the start marker opens a "@{" block, the
   // end marker closes it, and the fields between them fall inside.
   void printClassFields(AbstractClassRep* rep)
   {
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         if (field.type == AbstractClassRep::StartGroupFieldType)
         {
            Con::printf("%s", "");
            Con::printf("   /*! @name %s", field.groupName ? field.groupName : "");
            if (field.docs)
            {
               Con::printf("   ");
               Con::printf("   %s", field.docs);
            }
            Con::printf("   @{ */");
         }
         else if (field.type == AbstractClassRep::EndGroupFieldType)
         {
            Con::printf("   /// @}");
            Con::printf("%s", "");
         }
         else
         {
            bool deprecated = field.type == AbstractClassRep::DeprecatedFieldType;
            Con::printf("   /*!");
            if (field.docs)
            {
               Con::printf("   %s", field.docs);
               Con::printf("   ");
            }
            if (deprecated)
               Con::printf("   @deprecated This member is deprecated, which means that its value is always undefined.");
            Con::printf("    */");
            const char* typeName = "deprecated";
            // A deprecated field's type is a marker and not looked up with getType. Other types
            // may have no ConsoleBaseType, and then print as "<unknown>".
            if (!deprecated)
            {
               ConsoleBaseType* type = ConsoleBaseType::getType(field.type);
               typeName = type ? type->getTypeClassName() : "<unknown>";
            }
            Con::printf("   %s %s;", typeName, field.fieldName);
         }
      }
   }

   /// The "@field type name text" (or "\field") items of a namespace's usage text.
   void printScriptFields(const char* usage)
   {
      if (!usage)
         return;
      for (const char* scan = usage; *scan; scan++)
      {
         bool at = Platform::strncmp(scan, "@field", 6) == 0 || Platform::strncmp(scan, "\\field", 6) == 0;
         if (!at)
            continue;
         const char* p = scan + 6;
         std::string words[2];
         // Reads the type, then the name. A line break ends a word and is not skipped as a blank,
         // so a name missing from the line stays empty instead of being taken from the next line.
         for (std::string& word : words)
         {
            while (*p == ' ' || *p == '\t')
               p++;
            while (*p && *p != ' ' && *p != '\t' && *p != '\n')
               word += *p++;
         }
         std::string text;
         // The text may run over several lines; it ends at the next '@' or '\', whatever command
         // follows, or at 1023 characters.
         while (*p && *p != '@' && *p != '\\' && text.size() < 1023)
            text += *p++;
         Con::printf("   /*!");
         Con::printf("   %s", text.c_str());
         Con::printf("    */");
         Con::printf("   %s %s;", words[0].c_str(), words[1].c_str());
         // The loop's scan++ then lands on p itself, so an item that starts right there is found.
         // In "@field int a size@field bool b" the first item stops at the second '@', which is
         // the next character examined.
         scan = p - 1;
      }
   }

   void printNamespace(Namespace* ns, bool script, bool engine)
   {
      U32 scriptEntries = 0, engineEntries = 0;
      for (Namespace::Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
         (isScriptEntry(entry) ? scriptEntries : engineEntries)++;
      // The counts cover both kinds whatever the flags say. With script off, a namespace without
      // engine entries prints nothing, even when it has a class rep.
      if (!script && !engineEntries)
         return;
      if (!engine && !scriptEntries)
         return;

      // A parent without a name gives no base class in the printed declaration.
      Namespace* parent = ns->mParent;
      const char* parentName = parent && parent->mName ? parent->mName : nullptr;
      if (scriptEntries + engineEntries > 0 || ns->mClassRep)
      {
         printUsageComment(ns->mUsage);
         if (parentName)
            Con::printf("class  %s : public %s {", ns->mName, parentName);
         else
            Con::printf("class  %s {", ns->mName);
         Con::printf("  public:");
         printEntries(ns, script, engine);
         if (engine && ns->mClassRep)
            printClassFields(ns->mClassRep);
         if (script)
            printScriptFields(ns->mUsage);
         Con::printf("};");
         Con::printf("%s", "");
      }
      else if (parentName)
      {
         // Reached only with both flags on, because the checks above return for an empty namespace
         // otherwise. The stub keeps the link between the classes below and the parent.
         Con::printf("/// Stub class");
         Con::printf("/// ");
         Con::printf("/// @note This is a stub class to ensure a proper class hierarchy. No ");
         Con::printf("///       information was available for this class.");
         Con::printf("class  %s : public %s {", ns->mName, parentName);
         Con::printf("  public:");
         Con::printf("};");
         Con::printf("%s", "");
      }
   }

   /// Prints ns after the named namespaces above it, each once.
   void printWithParents(Namespace* ns, bool script, bool engine, std::set<Namespace*>& printed)
   {
      // A namespace with a package is passed over, and the climb ends there: its own parents are
      // not visited from here.
      if (!ns || !ns->mName || ns->mPackage || printed.count(ns))
         return;
      // Entered before the recursion, so even a loop in the parent links would end. If B with
      // parent A comes first in the list, A prints, then B, and A's own turn later finds it in the
      // set.
      printed.insert(ns);
      printWithParents(ns->mParent, script, engine, printed);
      printNamespace(ns, script, engine);
   }
}

// argv[0] is the function name, so argc above 1 means script was given; an argument left out
// counts as true. One set serves the whole walk, which keeps shared parents from printing again.
ConsoleFunction(dumpConsoleClasses, void, 1, 3, "([script [, engine]])")
{
   bool script = argc > 1 ? Platform::atob(argv[1]) : true;
   bool engine = argc > 2 ? Platform::atob(argv[2]) : true;
   std::set<Namespace*> printed;
   for (Namespace* ns = Namespace::getFirst(); ns; ns = ns->getNext())
      printWithParents(ns, script, engine, printed);
}

// Uses the same defaults as dumpConsoleClasses. The enclosing braces are printed even when the
// flags filter out every entry.
ConsoleFunction(dumpConsoleFunctions, void, 1, 3, "([script [, engine]])")
{
   bool script = argc > 1 ? Platform::atob(argv[1]) : true;
   bool engine = argc > 2 ? Platform::atob(argv[2]) : true;
   Con::printf("namespace Global {");
   printEntries(Namespace::global(), script, engine);
   Con::printf("};");
   Con::printf("%s", "");
}
