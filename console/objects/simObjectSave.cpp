// simObjectSave.cpp -- objects as script text: new-object statements, nested sets, and saving a block into a script file.
//
// Text form (lines end CR LF, one indentation level is three blanks):
//    new Class(Name) {              object head at its tab stop
//       field = "value";            static fields at tab stop + 1
//       array[2] = "value";
//          dynField = "value";      dynamic fields one level deeper, sorted ignoring case
//                                   one empty line before the members of a set
//       new Member() { ... };       members at tab stop + 1
//    };                             object end at its tab stop
#include "console/objects/simObject.h"

#include "console/objects/objectScriptText.h"

#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "console/scriptPaths.h"
#include "console/language/scriptScanner.h"
#include "console/objects/simSet.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ObjectScriptText
{
   void writeText(Stream& stream, const char* text)
   {
      stream.write(U32(Platform::strlen(text)), text);
   }

   void writeIndent(Stream& stream, U32 tabStop)
   {
      static const char blanks[] = "                                                                ";
      U32 count = tabStop * 3;
      while (count > 0)
      {
         U32 n = count < sizeof(blanks) - 1 ? count : U32(sizeof(blanks) - 1);
         stream.write(n, blanks);
         count -= n;
      }
   }

   /// indentation, prefix, escaped value, suffix.
   void writeFieldLine(Stream& stream, U32 tabStop, const char* prefix, const char* value)
   {
      std::vector<char> escaped(Platform::strlen(value) * 4 + 1);
      Con::expandEscape(escaped.data(), value);
      writeIndent(stream, tabStop);
      writeText(stream, prefix);
      writeText(stream, escaped.data());
      writeText(stream, "\";\r\n");
   }

   void writeHead(Stream& stream, U32 tabStop, SimObject* object)
   {
      char head[1024];
      Platform::sprintf(head, sizeof(head), "new %s(%s) {\r\n", object->getClassName(),
                        object->getName() ? object->getName() : "");
      writeIndent(stream, tabStop);
      writeText(stream, head);
   }

   void writeEnd(Stream& stream, U32 tabStop)
   {
      writeIndent(stream, tabStop);
      writeText(stream, "};\r\n");
   }
}

using namespace ObjectScriptText;

namespace
{
   const char* const BeginMarker = "//--- OBJECT WRITE BEGIN ---";
   const char* const EndMarker = "//--- OBJECT WRITE END ---";

   /// The sets being written, outermost first: a set that holds one of its
   /// holders is not written into itself again.
   Vector<SimSet*>& writePath()
   {
      static Vector<SimSet*> path;
      return path;
   }

   /// Splits text into lines ending at CR, LF or CR LF; a last line without an end counts.
   std::vector<std::string> splitLines(const std::string& text)
   {
      std::vector<std::string> lines;
      std::string::size_type start = 0;
      while (start < text.size())
      {
         std::string::size_type end = text.find_first_of("\r\n", start);
         if (end == std::string::npos)
         {
            lines.push_back(text.substr(start));
            break;
         }
         lines.push_back(text.substr(start, end - start));
         start = end + 1;
         if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            start++;
      }
      return lines;
   }

   /// The old text of a file about to be rewritten: through the resource tree,
   /// or from the disk when the tree does not know the file (yet), so that a
   /// file placed beside the game after the scan still keeps its text.  A
   /// missing file reads as empty; false (with readWholeStream's message)
   /// when the file exists but cannot be read whole, so that the save does
   /// not replace text it never saw.
   bool readOldText(ResourceManager* manager, const char* fileName, const char* onDisk, std::string& out)
   {
      out.clear();
      if (Stream* stream = manager ? manager->openStreamByName(fileName) : nullptr)
      {
         const bool ok = readWholeStream(*stream, "SimObject::save", fileName, out);
         manager->closeStream(stream);
         return ok;
      }
      FileStream stream;
      return !stream.open(onDisk, FileStream::Read) || readWholeStream(stream, "SimObject::save", fileName, out);
   }

   void setRoots(const char* fileName)
   {
      char root[256];
      const char* last = Platform::strrchr(fileName, '/');
      U32 len = last ? U32(last - fileName + 1) : 0;
      Platform::strcpyCut(root, len + 1 < sizeof(root) ? len + 1 : sizeof(root), fileName);
      Con::setVariable("$DocRoot", len ? root : "");
      const char* firstSlash = Platform::strchr(fileName, '/');
      len = firstSlash ? U32(firstSlash - fileName + 1) : 0;
      Platform::strcpyCut(root, len + 1 < sizeof(root) ? len + 1 : sizeof(root), fileName);
      Con::setVariable("$ModRoot", len ? root : "");
   }
}

// ---- Writing objects ---------------------------------------------------------------------

void SimObject::write(Stream& stream, U32 tabStop, U32 flags)
{
   if ((flags & 1) && !isSelected())
      return;
   writeHead(stream, tabStop, this);
   writeFields(stream, tabStop + 1);
   writeEnd(stream, tabStop);
}

void SimObject::writeFields(Stream& stream, U32 tabStop)
{
   for (const AbstractClassRep::Field& field : getClassRep()->getFieldList())
   {
      if (field.type < 0)
         continue;
      for (S32 element = 0; element < field.elementCount; ++element)
      {
         char index[16];
         Platform::sprintf(index, sizeof(index), "%d", element);
         std::string value = getDataField(field.fieldName, index);
         if (!shouldWriteField(field.fieldName, value.c_str()))
            continue;
         if (field.type == TypeFilename)
         {
            char collapsed[1024];
            Con::collapseScriptPath(collapsed, sizeof(collapsed), value.c_str());
            value = collapsed;
         }
         char prefix[1024];
         if (field.elementCount == 1)
            Platform::sprintf(prefix, sizeof(prefix), "%s = \"", field.fieldName);
         else
            Platform::sprintf(prefix, sizeof(prefix), "%s[%d] = \"", field.fieldName, element);
         writeFieldLine(stream, tabStop, prefix, value.c_str());
      }
   }

   if (!mFieldDictionary || !mCanSaveFieldDictionary)
      return;
   Vector<const DynamicFieldTable::Entry*> entries;
   mFieldDictionary->getEntries(entries);
   Vector<const DynamicFieldTable::Entry*> written;
   for (const DynamicFieldTable::Entry* entry : entries)
   {
      if (getClassRep()->findField(entry->name()))
         continue;
      std::string value = entry->getValue();
      if (shouldWriteField(entry->name(), value.c_str()))
         written.pushBack(entry);
   }
   std::stable_sort(written.begin(), written.end(), [](const DynamicFieldTable::Entry* a, const DynamicFieldTable::Entry* b) {
      return Platform::stricmp(a->name(), b->name()) < 0;
   });
   for (const DynamicFieldTable::Entry* entry : written)
   {
      char prefix[1024];
      Platform::sprintf(prefix, sizeof(prefix), "%s = \"", entry->name());
      writeFieldLine(stream, tabStop + 1, prefix, entry->getValue());
   }
}

void SimSet::write(Stream& stream, U32 tabStop, U32 flags)
{
   Vector<SimSet*>& path = writePath();
   if (path.contains(this))
   {
      Con::warnf("SimSet::write - %d holds itself through its members; it is written once.", S32(getId()));
      return;
   }
   std::lock_guard<SimSetLock> lock(mLock);
   path.pushBack(this);
   if ((flags & 1) && !isSelected())
   {
      for (U32 i = 0; i < mObjectList.size(); ++i)
         mObjectList[i]->write(stream, tabStop, flags);
   }
   else
   {
      writeHead(stream, tabStop, this);
      writeFields(stream, tabStop + 1);
      if (!mObjectList.empty())
      {
         writeText(stream, "\r\n");
         for (U32 i = 0; i < mObjectList.size(); ++i)
            mObjectList[i]->write(stream, tabStop + 1, flags);
      }
      writeEnd(stream, tabStop);
   }
   path.popBack();
}

// ---- Saving into a script file -----------------------------------------------------------

bool SimObject::save(const char* fileName, bool onlySelected)
{
   if (!fileName || !*fileName)
      return false;

   // The real spelling of an existing file; a new file keeps the given one.
   char target[2048];
   Platform::resolveOnDiskPath(fileName, target, sizeof(target));

   ResourceManager* manager = ResourceManager::get();
   if (manager && !manager->isWritablePath(target))
   {
      Con::errorf("SimObject::save - %s lies outside the folders the game may write.", fileName);
      return false;
   }

   std::string oldText;
   if (!readOldText(manager, fileName, target, oldText))
      return false;
   std::vector<std::string> lines = splitLines(oldText);

   // The old file keeps its text until the whole new text is written.
   FileStream stream;
   if (!ResourceManager::openSave(stream, target, FileStream::Write))
   {
      Con::errorf("SimObject::save - could not open %s for writing.", fileName);
      return false;
   }

   setRoots(fileName);

   size_t line = 0;
   for (; line < lines.size() && lines[line] != BeginMarker; ++line)
      stream.writeLine(lines[line].c_str());
   size_t beginLine = line;

   stream.writeLine(BeginMarker);
   {
      SimObjectPin pin(this);
      write(stream, 0, onlySelected ? 1 : 0);
   }
   stream.writeLine(EndMarker);

   if (beginLine < lines.size())
   {
      size_t end = beginLine + 1;
      while (end < lines.size() && lines[end] != EndMarker)
         end++;
      if (end < lines.size())
         line = end + 1;
      else
      {
         // A begin line without an end line: keep everything after it
         // rather than dropping the rest of the file.
         Con::warnf("SimObject::save - %s has \"%s\" without \"%s\"; the text after it is kept.", fileName,
                    BeginMarker, EndMarker);
         line = beginLine + 1;
      }
   }
   for (; line < lines.size(); ++line)
      stream.writeLine(lines[line].c_str());

   Con::setVariable("$DocRoot", "");
   Con::setVariable("$ModRoot", "");
   if (!stream.finish())
   {
      Con::errorf("SimObject::save - could not write %s.", fileName);
      return false;
   }
   return true;
}
