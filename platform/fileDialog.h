// fileDialog.h -- FileDialog script objects (open, save, folder picker) and the platform's dialog runner behind them.
#pragma once

#include "console/simObject.h"

#include <string>
#include <vector>

/// What a dialog asks the platform to show.
struct FileDialogRequest
{
   U32 flags = 0;                 ///< FileDialog option flags
   std::string title;             ///< "" for the platform's own title
   std::string startFolder;       ///< an existing folder, or ""
   std::string defaultFile;       ///< a suggested file (absolute path), or ""
   /// (description, patterns) pairs; patterns separated by ';' ("*.png;*.jpg").
   std::vector<std::pair<std::string, std::string>> filters;
};

namespace Platform
{
   enum FileDialogOutcome
   {
      FileDialogChosen,        ///< the user confirmed; the paths are filled
      FileDialogCancelled,     ///< the user closed it
      FileDialogUnavailable,   ///< no dialog can be shown here
   };
   /// Shows the dialog and waits for it (the frame does not advance).  On
   /// FileDialogChosen, chosen holds absolute paths with '/': one path, or
   /// for a multiple choice each chosen file.
   FileDialogOutcome showFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen);
}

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
class FileDialog : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(FileDialog);

   enum Flags : U32
   {
      OpenDialog      = 0x01,
      SaveDialog      = 0x02,
      OverwritePrompt = 0x04,
      MustExist       = 0x08,
      MultipleFiles   = 0x10,
      ChangePath      = 0x20,
      FolderPicker    = 0x40,
   };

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
