// consoleReference.cpp -- dumpScriptReference: the engine's script interface (functions, classes with their
// fields and methods, bound globals) written as tab-separated records for the reference generator
// (tools/gen-reference.sh).
//
// One record a line, the kind first; texts are escaped ("\\", "\t", "\n", "\r"):
//    function  <namespace, "" for global>  <name>  <min args>  <max args>  <result>  <tools only 0/1>  <usage>
//    namespace <name>  <parent>  <usage>                  (a namespace that is no class and holds functions)
//    class     <name>  <parent>  <kind: object/datablock>  <usage>
//    method    <class>  <name>  <min args>  <max args>  <result>  <tools only 0/1>  <usage>
//    group     <class>  <group name>  <docs>              (fields up to the next "endgroup" belong to it)
//    endgroup  <class>
//    field     <class>  <name>  <type>  <count>  <docs>  <enum labels, "|"-separated>  <default>
//              (default: what the field reads on a new object of the class, before it is added; its
//              elements joined by "\n" when they differ; "\x01" when the class cannot be made so)
//    variable  <name>  <type>  <flags: secret/optional/"">
// Argument limits are the registered ones: they count the function name and, for methods, the object.
// Fields keep their declared order; everything else is in registry order (the generator sorts).
#include "console/language/consoleDictionary.h"
#include "console/scriptRuntime.h"
#include "console/language/consoleNamespace.h"
#include "console/objects/consoleObject.h"
#include "console/consoleOutput.h"
#include "console/consoleCalls.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simObject.h"
#include "core/fileStream.h"
#include "core/netClassIds.h"
#include "core/resourceManager.h"
#include "platform/platform.h"

#include <string>
#include <vector>

namespace
{
   const char* const ResultNames[] = {"script", "string", "int", "float", "void", "bool"};

   std::string escaped(const char* text)
   {
      std::string out;
      for (const char* c = text ? text : ""; *c; c++)
      {
         switch (*c)
         {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += *c; break;
         }
      }
      return out;
   }

   class RecordWriter
   {
   public:
      explicit RecordWriter(FileStream& stream) : mStream(stream) {}

      /// Starts a record of the given kind.
      RecordWriter& begin(const char* kind)
      {
         mLine = kind;
         return *this;
      }
      RecordWriter& text(const char* value)
      {
         mLine += '\t';
         mLine += escaped(value);
         return *this;
      }
      RecordWriter& number(S32 value)
      {
         mLine += '\t';
         mLine += std::to_string(value);
         return *this;
      }
      void end()
      {
         mLine += '\n';
         mStream.write(U32(mLine.size()), mLine.data());
      }

   private:
      FileStream& mStream;
      std::string mLine;
   };

   /// The default of a field whose class cannot be made on its own (abstract).
   const char* const NoDefault = "\x01";

   const char* typeName(S32 typeId)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(typeId);
      return type ? type->getTypeClassName() : "unknown";
   }

   /// The registered callbacks of ns (script functions are the game's, not the engine's).
   void writeEntries(RecordWriter& out, const char* kind, Namespace* ns, const char* owner)
   {
      for (Namespace::Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
      {
         if (entry->mType == Namespace::Entry::ScriptFunctionType)
            continue;
         S32 result = entry->mType <= Namespace::Entry::BoolCallbackType ? entry->mType : 0;
         out.begin(kind)
            .text(owner)
            .text(entry->mFunctionName)
            .number(entry->mMinArgs)
            .number(entry->mMaxArgs)
            .text(ResultNames[result])
            .number(entry->mToolOnly ? 1 : 0)
            .text(entry->mUsage)
            .end();
      }
   }

   bool hasCallbacks(Namespace* ns)
   {
      for (Namespace::Entry* entry = ns->mEntryList; entry; entry = entry->mNext)
         if (entry->mType != Namespace::Entry::ScriptFunctionType)
            return true;
      return false;
   }

   /// What the field reads on object, as `object.field` reads it (through
   /// its getter); the elements of an array field joined by "\n" unless
   /// they are all the same.
   std::string fieldDefault(SimObject* object, const AbstractClassRep::Field& field)
   {
      if (!object)
         return NoDefault;
      if (field.elementCount <= 1)
         return object->getDataField(field.fieldName, nullptr);
      std::vector<std::string> values;
      bool same = true;
      for (S32 i = 0; i < field.elementCount; i++)
      {
         values.push_back(object->getDataField(field.fieldName, std::to_string(i).c_str()));
         same = same && values.back() == values.front();
      }
      if (same)
         return values.front();
      std::string joined;
      for (const std::string& value : values)
         joined += (joined.empty() ? "" : "\n") + value;
      return joined;
   }

   void writeFields(RecordWriter& out, AbstractClassRep* rep)
   {
      const char* className = rep->getClassName();
      // A new object, never added: what its constructor leaves in each field.
      ConsoleObject* made = rep->create();
      SimObject* object = dynamic_cast<SimObject*>(made);
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         if (field.type == AbstractClassRep::StartGroupFieldType)
            out.begin("group").text(className).text(field.groupName).text(field.docs).end();
         else if (field.type == AbstractClassRep::EndGroupFieldType)
            out.begin("endgroup").text(className).end();
         else
         {
            std::string labels;
            for (S32 i = 0; field.table && i < field.table->size; i++)
               labels += (i ? "|" : "") + std::string(field.table->table[i].label);
            bool deprecated = field.type == AbstractClassRep::DeprecatedFieldType;
            out.begin("field")
               .text(className)
               .text(field.fieldName)
               .text(deprecated ? "deprecated" : typeName(field.type))
               .number(field.elementCount)
               .text(field.docs)
               .text(labels.c_str())
               .text(deprecated ? NoDefault : fieldDefault(object, field).c_str())
               .end();
         }
      }
      delete made;
   }

   void writeClasses(RecordWriter& out)
   {
      for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
      {
         AbstractClassRep* parent = rep->getParentClass();
         Namespace* ns = rep->getNameSpace();
         out.begin("class")
            .text(rep->getClassName())
            .text(parent && parent != rep ? parent->getClassName() : "")
            .text(rep->getNetClassType() == NetClassTypeDataBlock ? "datablock" : "object")
            .text(ns ? ns->mUsage : "")
            .end();
         if (ns)
            writeEntries(out, "method", ns, rep->getClassName());
         writeFields(out, rep);
      }
   }

   bool isClassNamespace(Namespace* ns)
   {
      return ns->mClassRep || AbstractClassRep::findByName(ns->mName) != nullptr;
   }

   void writeNamespaces(RecordWriter& out)
   {
      writeEntries(out, "function", Namespace::global(), "");
      for (Namespace* ns = Namespace::getFirst(); ns; ns = ns->getNext())
      {
         if (!ns->mName || ns->mPackage || isClassNamespace(ns) || !hasCallbacks(ns))
            continue;
         out.begin("namespace").text(ns->mName).text(ns->mParent ? ns->mParent->mName : "").text(ns->mUsage).end();
         writeEntries(out, "function", ns, ns->mName);
      }
   }

   void writeVariables(RecordWriter& out)
   {
      Vector<Dictionary::Entry*> entries;
      Script::runtime()->eval.globalVars.getEntries(entries);
      for (Dictionary::Entry* entry : entries)
      {
         if (entry->type < 0)
            continue;
         out.begin("variable")
            .text(entry->name)
            .text(typeName(entry->type))
            .text(entry->isSecret() ? "secret" : entry->isOptional() ? "optional" : "")
            .end();
      }
   }
}

ConsoleFunction(dumpScriptReference, bool, 2, 2,
                "(fileName) - Writes the engine's script interface to fileName: every script function, "
                "every class with its fields and methods, every global bound to engine memory, one "
                "tab-separated record a line, for tools/gen-reference.sh. Returns false when the file "
                "cannot be written.")
{
   char expanded[1024], path[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), argv[1]))
      return false;
   Platform::absolutePath(expanded, path, sizeof(path));
   FileStream stream;
   if (!ResourceManager::checkWrite("dumpScriptReference", path) ||
       !ResourceManager::openSave(stream, path, FileStream::Write))
   {
      Con::errorf("dumpScriptReference - cannot write '%s'.", path);
      return false;
   }
   RecordWriter out(stream);
   writeNamespaces(out);
   writeClasses(out);
   writeVariables(out);
   return stream.finish();
}
