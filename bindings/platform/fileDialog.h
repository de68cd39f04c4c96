// fileDialog.h -- FileDialog script objects (open, save, folder picker) over the platform's dialog runner.
#pragma once

#include "console/objects/simObject.h"
#include "platform/platformFileDialog.h"

#include <string>
#include <vector>

/// A dialog that scripts configure through fields and run with `Execute`.
///
/// Option flags (`mFlags`):
///   0x01 open dialog               0x10 several files may be chosen (open only)
///   0x02 save dialog               0x20 the working folder follows the choice
///   0x04 ask before overwriting    0x40 folder picker
///   0x08 the chosen file must exist
/// Initial flags: FileDialog and OpenFileDialog 0x09, SaveFileDialog 0x06,
/// OpenFolderDialog 0x45.
///
/// Fields: `DefaultPath` only ever holds "" or an existing folder (absolute,
/// no trailing '/'); `DefaultFile` "" or an absolute path; `FileName` is the
/// result and refuses script assignments; `Filters` is "description|pattern"
/// pairs joined by '|'; the boolean option fields read "true" or "false".
class FileDialog : public SimObject, public FileDialogOptions
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(FileDialog);

   FileDialog();
   static void initPersistFields();

   /// Shows the dialog; true when the user confirmed and the result fields
   /// were set (FileName, or files0.. and fileCount for a multiple-choice
   /// open dialog).  A cancelled or failed dialog leaves them unchanged.
   virtual bool execute();

   U32 getFlags() const { return mFlags; }
   StringTableEntry getFileName() const { return mFileName; }
   StringTableEntry getDefaultPath() const { return mDefaultPath; }
   StringTableEntry getDefaultFile() const { return mDefaultFile; }

protected:
   /// $Tools::FileDialogs::LastFilePath when it names a folder, else the
   /// working folder; the other texts empty; then the class's flags.
   void initData(U32 flags);
   /// The chosen paths go into the result fields.
   virtual bool takeAnswer(const std::vector<std::string>& chosen);
   /// The request for the platform built from the fields (messages for
   /// unusable parts).
   FileDialogRequest buildRequest() const;

   /// Accessors of the fields; `mFlags` holds the boolean ones.
   static bool setDefaultPath(void* object, const char* data);
   static bool setDefaultFile(void* object, const char* data);
   static bool refuseAssignment(void* object, const char* data);
   template <U32 Flag>
   static bool setFlag(void* object, const char* data);
   template <U32 Flag>
   static const char* getFlag(void* object, const char* data);

   U32 mFlags = 0;
   StringTableEntry mFilters;
   StringTableEntry mFileName;
   StringTableEntry mDefaultPath;
   StringTableEntry mDefaultFile;
   StringTableEntry mTitle;
   bool mFieldSlot = false;   ///< storage the boolean fields name; their accessors use mFlags
};

class OpenFileDialog : public FileDialog
{
   typedef FileDialog Parent;

public:
   DECLARE_CONOBJECT(OpenFileDialog);
   OpenFileDialog();
   static void initPersistFields();
};

class SaveFileDialog : public FileDialog
{
   typedef FileDialog Parent;

public:
   DECLARE_CONOBJECT(SaveFileDialog);
   SaveFileDialog();
   static void initPersistFields();
};

/// An open dialog that picks a folder; with `fileMustExist` set only a
/// folder that holds that file is taken.
class OpenFolderDialog : public OpenFileDialog
{
   typedef OpenFileDialog Parent;

public:
   DECLARE_CONOBJECT(OpenFolderDialog);
   OpenFolderDialog();
   static void initPersistFields();

protected:
   bool takeAnswer(const std::vector<std::string>& chosen) override;

   StringTableEntry mMustExistInFolder;
};
