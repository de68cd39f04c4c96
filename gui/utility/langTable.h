// langTable.h -- localised string tables: languages read from compiled language files, looked up by string id.
#pragma once

#include "console/objects/simObject.h"
#include "core/vector.h"

#include <string>

class Stream;

/// One language: an ordered list of strings, addressed by index (the
/// string id).  A language with a file name can drop its strings and read
/// them again; one built in memory keeps them.
///
/// Language file layout: strings one after another until the end of the
/// file, no header and no count:
///
/// | bytes | meaning                                    |
/// |-------|--------------------------------------------|
/// | 1     | length n (0-255)                           |
/// | n     | the text, no terminator                    |
class LangFile
{
public:
   explicit LangFile(const char* langName = nullptr);
   virtual ~LangFile();

   /// Frees every string, then reads strings until the stream ends (a string
   /// cut short by the end is dropped).  True.
   bool load(Stream* stream);
   /// False when the resource manager cannot open the file.
   bool loadFromFile(const char* fileName);

   /// Null for -1 or an id past the end.
   const char* getString(U32 id) const;
   /// Appends a copy; answers its id.
   U32 addString(const char* text);
   U32 getNumStrings() const { return U32(mStrings.size()); }

   void setLangName(const char* name);
   void setLangFile(const char* fileName);
   /// Null when none.
   const char* getLangName() const { return mHasName ? mLangName.c_str() : nullptr; }
   const char* getLangFile() const { return mHasFile ? mLangFile.c_str() : nullptr; }

   /// True when strings are present; otherwise reads them from the file
   /// (false without a file or when it cannot be opened).
   bool activateLanguage();
   /// Drops the strings of a language that can read them again.
   void deactivateLanguage();

private:
   void freeTable();

   Vector<std::string*> mStrings;
   std::string mLangName;
   std::string mLangFile;
   bool mHasName = false;
   bool mHasFile = false;
};

/// Several languages of one set of strings; the current language is asked
/// first, then the default.  Only those two keep their strings loaded.
/// The table owns its languages.
class LangTable : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(LangTable);
   LangTable();
   ~LangTable() override;

   /// Sets the name when given and appends the language (owned from then on);
   /// the first language becomes default and current.  Answers its id.
   S32 addLanguage(LangFile* language, const char* name = nullptr);
   /// A new language read from the file; -1 (nothing added) when the
   /// resource manager does not know the file.
   S32 addLanguage(const char* fileName, const char* name);

   /// Null when neither the current nor the default language has the id.
   const char* getString(U32 id) const;
   /// Null for an id out of range.
   const char* getLangName(S32 langId) const;
   S32 getNumLang() const { return S32(mLangTable.size()); }

   /// Ignored unless 0 <= id < count and the language can be activated.
   void setDefaultLanguage(S32 langId);
   void setCurrentLanguage(S32 langId);
   S32 getDefaultLanguage() const { return mDefaultLang; }
   S32 getCurrentLanguage() const { return mCurrentLang; }

   /// The table named by the global "I18N::<name>" (see buildVariableName):
   /// the variable's integer value as an object id; null unless that is a
   /// LangTable.
   static LangTable* findByName(const char* name);
   /// "I18N::" and the name with every run of characters other than letters
   /// and digits turned into one '_', cut to size - 1; empty result and null
   /// for a null name or a buffer of 9 bytes or less.
   static const char* buildVariableName(const char* name, char* buffer, U32 size);

private:
   Vector<LangFile*> mLangTable;
   S32 mDefaultLang = -1;
   S32 mCurrentLang = -1;
};
