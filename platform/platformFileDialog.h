// platformFileDialog.h -- the platform's file dialog runner: what a dialog asks for and what the user chose.
#pragma once

#include "platform/types.h"

#include <string>
#include <utility>
#include <vector>

/// The option flags of a dialog.
struct FileDialogOptions
{
   enum Flags : U32
   {
      OpenDialog      = 0x01,
      SaveDialog      = 0x02,
      OverwritePrompt = 0x04,   ///< ask before overwriting
      MustExist       = 0x08,   ///< the chosen file must exist
      MultipleFiles   = 0x10,   ///< several files may be chosen (open only)
      ChangePath      = 0x20,   ///< the working folder follows the choice
      FolderPicker    = 0x40,
   };
};

/// What a dialog asks the platform to show.
struct FileDialogRequest
{
   U32 flags = 0;                 ///< FileDialogOptions flags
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
