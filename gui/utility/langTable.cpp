// langTable.cpp -- language files and language tables, with their script interface.
#include "gui/utility/langTable.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/consoleVariables.h"
#include "console/objects/simManager.h"
#include "console/objects/simObjectPtr.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "platform/platformString.h"

#include <cctype>

namespace
{
   // Reads length-prefixed strings into one list per language and answers lookups by string id,
   // falling back from the current language to the default one. Adding a language by file name
   // only records that name; the strings arrive when the language is activated, which choosing it
   // as default or current does. Switching away drops the strings of a language that is neither of
   // the two and can read them again. The console methods at the end wrap these calls, and a
   // single pointer remembers the table scripts chose as the core one.
   SimObjectPtr<LangTable> gCoreLangTable;
}

// ---- LangFile -------------------------------------------------------------------------------

LangFile::LangFile(const char* langName)
{
   setLangName(langName);
}

LangFile::~LangFile()
{
   freeTable();
}

void LangFile::freeTable()
{
   for (std::string* text : mStrings)
      delete text;
   mStrings.clear();
}

bool LangFile::load(Stream* stream)
{
   freeTable();
   // Each string must arrive whole: a text cut short by the end of the
   // file is not a string of the file.
   const bool positional = stream->supports(Stream::StreamPosition);
   for (;;)
   {
      U8 length = 0;
      if (!stream->readU8(&length))
         break;
      // The length byte allows at most 255 characters, so 256 bytes always leave room for the
      // terminator.
      char buffer[256];
      U32 before = positional ? stream->getPosition() : 0;
      if (!stream->read(length, buffer) || stream->getStatus() != Stream::Ok)
         break;
      // On a stream that knows its position, the distance moved must equal the announced length. A
      // length byte of 10 followed by only 4 bytes therefore adds no string.
      if (positional && stream->getPosition() - before != length)
         break;
      buffer[length] = 0;
      addString(buffer);
   }
   return true;
}

bool LangFile::loadFromFile(const char* fileName)
{
   ResourceManager* manager = ResourceManager::get();
   Stream* stream = manager ? manager->openStreamByName(fileName) : nullptr;
   if (!stream)
      return false;
   load(stream);
   manager->closeStream(stream);
   return true;
}

const char* LangFile::getString(U32 id) const
{
   if (id == U32(-1) || id >= mStrings.size())
      return nullptr;
   // The pointer belongs to the stored string and is valid only until freeTable runs, so it must
   // not be kept across a language switch.
   return mStrings[id]->c_str();
}

U32 LangFile::addString(const char* text)
{
   mStrings.pushBack(new std::string(text ? text : ""));
   return U32(mStrings.size() - 1);
}

void LangFile::setLangName(const char* name)
{
   // The flag keeps a null name apart from an empty one: getLangName answers null for the first
   // and "" for the second.
   mHasName = name != nullptr;
   mLangName = name ? name : "";
}

void LangFile::setLangFile(const char* fileName)
{
   mHasFile = fileName != nullptr;
   mLangFile = fileName ? fileName : "";
}

bool LangFile::activateLanguage()
{
   // An empty list counts as not loaded, whether it was dropped or never read.
   if (!mStrings.empty())
      return true;
   if (!mHasFile)
      return false;
   return loadFromFile(mLangFile.c_str());
}

void LangFile::deactivateLanguage()
{
   // A language without a file name has nowhere to read its strings from again, so it keeps them.
   if (mHasFile && !mStrings.empty())
      freeTable();
}

// ---- LangTable --------------------------------------------------------------------------------

IMPLEMENT_CONOBJECT(LangTable);

LangTable::LangTable() {}

LangTable::~LangTable()
{
   for (LangFile* language : mLangTable)
      delete language;
   mLangTable.clear();
}

S32 LangTable::addLanguage(LangFile* language, const char* name)
{
   if (name)
      language->setLangName(name);
   mLangTable.pushBack(language);
   S32 id = S32(mLangTable.size() - 1);
   // An id of -1 means nothing is chosen yet. If activation fails here the id stays -1, and the
   // next language added is tried instead.
   if (mDefaultLang == -1)
      setDefaultLanguage(id);
   if (mCurrentLang == -1)
      setCurrentLanguage(id);
   return id;
}

S32 LangTable::addLanguage(const char* fileName, const char* name)
{
   LangFile* language = new LangFile(name);
   ResourceManager* manager = ResourceManager::get();
   if (manager && fileName && manager->find(fileName))
   {
      language->setLangFile(fileName);
      return addLanguage(language);
   }
   // Ownership passes to the table only in the other overload, so an unknown file means the new
   // language must be freed here.
   delete language;
   return -1;
}

const char* LangTable::getString(U32 id) const
{
   const char* text = nullptr;
   if (mCurrentLang >= 0)
      text = mLangTable[U32(mCurrentLang)]->getString(id);
   // The default is asked only when it differs from the current language, since the same list
   // would give the same answer twice.
   if (!text && mDefaultLang >= 0 && mDefaultLang != mCurrentLang)
      text = mLangTable[U32(mDefaultLang)]->getString(id);
   return text;
}

const char* LangTable::getLangName(S32 langId) const
{
   if (langId < 0 || langId >= S32(mLangTable.size()))
      return nullptr;
   return mLangTable[U32(langId)]->getLangName();
}

void LangTable::setDefaultLanguage(S32 langId)
{
   // The new language is activated before the old one is dropped, so a failed load leaves the
   // previous choice and its strings in place.
   if (langId < 0 || langId >= S32(mLangTable.size()) || !mLangTable[U32(langId)]->activateLanguage())
      return;
   // The old default keeps its strings while it is still the current language. With default 0 and
   // current 0, choosing default 1 leaves language 0 loaded.
   if (mDefaultLang >= 0 && mDefaultLang != langId && mDefaultLang != mCurrentLang)
      mLangTable[U32(mDefaultLang)]->deactivateLanguage();
   mDefaultLang = langId;
}

void LangTable::setCurrentLanguage(S32 langId)
{
   if (langId < 0 || langId >= S32(mLangTable.size()) || !mLangTable[U32(langId)]->activateLanguage())
      return;
   LangFile* chosen = mLangTable[U32(langId)];
   Con::printf("Language %s [%s] activated.", chosen->getLangName() ? chosen->getLangName() : "",
               chosen->getLangFile() ? chosen->getLangFile() : "");
   // Mirrors the default case: the old current language stays loaded while it is still the
   // fallback.
   if (mCurrentLang >= 0 && mCurrentLang != langId && mCurrentLang != mDefaultLang)
   {
      LangFile* old = mLangTable[U32(mCurrentLang)];
      old->deactivateLanguage();
      Con::printf("Language %s [%s] deactivated.", old->getLangName() ? old->getLangName() : "",
                  old->getLangFile() ? old->getLangFile() : "");
   }
   mCurrentLang = langId;
}

const char* LangTable::buildVariableName(const char* name, char* buffer, U32 size)
{
   if (!buffer || size == 0)
      return nullptr;
   buffer[0] = 0;
   // The prefix takes 6 characters and the terminator one, so the smallest accepted size, 10,
   // leaves 3 characters for the name.
   if (!name || size <= 9)
      return nullptr;
   static const char prefix[] = "I18N::";
   U32 length = 0;
   for (const char* p = prefix; *p && length < size - 1; p++)
      buffer[length++] = *p;
   // The name "my table!!" gives "I18N::my_table_": the second '!' adds nothing because the buffer
   // already ends in '_'. Reading buffer[length - 1] is valid because the prefix is already there.
   for (const char* c = name; *c && length < size - 1; c++)
   {
      if (std::isalnum(static_cast<unsigned char>(*c)))
         buffer[length++] = *c;
      else if (buffer[length - 1] != '_')
         buffer[length++] = '_';
   }
   buffer[length] = 0;
   return buffer;
}

LangTable* LangTable::findByName(const char* name)
{
   char variable[256];
   if (!buildVariableName(name, variable, sizeof(variable)))
      return nullptr;
   // An unset variable reads as 0, and the cast turns an object of another type into null.
   S32 id = Con::getIntVariable(variable, 0);
   return dynamic_cast<LangTable*>(Sim::findObjectById(SimObjectId(id)));
}

// ---- Script interface -------------------------------------------------------------------------

ConsoleMethod(LangTable, addLanguage, S32, 3, 4, "(fileName, [languageName])")
{
   char path[1024];
   // When the path cannot be resolved, the argument is used as given, cut to the buffer.
   if (!Con::resolveScriptPath(path, sizeof(path), argv[2]))
      Platform::strcpyCut(path, sizeof(path), argv[2]);
   return object->addLanguage(path, argc == 4 ? argv[3] : nullptr);
}

ConsoleMethod(LangTable, getString, const char*, 3, 3, "(id)")
{
   // A negative number wraps to a very large id, which is past the end of the list and so gives
   // "".
   const char* text = object->getString(U32(Platform::atoi(argv[2])));
   // The text is copied because a later language switch may free the original.
   return text ? Con::copyToReturnBuffer(text) : "";
}

ConsoleMethod(LangTable, setDefaultLanguage, void, 3, 3, "(langId)")
{
   object->setDefaultLanguage(Platform::atoi(argv[2]));
}

ConsoleMethod(LangTable, setCurrentLanguage, void, 3, 3, "(langId)")
{
   object->setCurrentLanguage(Platform::atoi(argv[2]));
}

ConsoleMethod(LangTable, getCurrentLanguage, S32, 2, 2, "()")
{
   return object->getCurrentLanguage();
}

ConsoleMethod(LangTable, getLangName, const char*, 3, 3, "(langId)")
{
   const char* name = object->getLangName(Platform::atoi(argv[2]));
   return name ? Con::copyToReturnBuffer(name) : "";
}

ConsoleMethod(LangTable, getNumLang, S32, 2, 2, "()")
{
   return object->getNumLang();
}

ConsoleFunction(getCoreLangTable, S32, 1, 1, "()")
{
   // Zero tells the script that no core table is set.
   return gCoreLangTable ? S32(gCoreLangTable->getId()) : 0;
}

ConsoleFunction(setCoreLangTable, void, 2, 2, "(tableName)")
{
   LangTable* table = nullptr;
   // A failed lookup leaves the earlier core table in place.
   if (Sim::findObject(argv[1], table))
      gCoreLangTable = table;
   else
      Con::errorf("setCoreLangTable - Unable to find LanTable '%s'", argv[1]);
}
