// fileDialog.cpp -- FileDialog and its open, save and folder forms: fields, requests for the platform and the results.
#include "bindings/platform/fileDialog.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platformPaths.h"
#include "platform/platformString.h"

// Holds the settings of a file dialog as script fields, turns them into one request for the
// platform and stores what the user chose. The constructors set the defaults through initData, and
// scripts then adjust the fields before calling Execute. That call builds the request, shows the
// dialog and passes the chosen paths to takeAnswer, which checks them before storing a result; the
// folder form has its own version. The forms differ mainly in the bits of mFlags, which the
// boolean fields, the request and the handling of the answer all share.
IMPLEMENT_CONOBJECT(FileDialog);
IMPLEMENT_CONOBJECT(OpenFileDialog);
IMPLEMENT_CONOBJECT(SaveFileDialog);
IMPLEMENT_CONOBJECT(OpenFolderDialog);

namespace
{
   constexpr U32 MaxFieldPath = 512;   ///< longest DefaultPath and DefaultFile

   // Null becomes "", so the fields set through this function can be tested with *field without a
   // null check.
   StringTableEntry intern(const char* text)
   {
      return StringTable::insert(text ? text : "", true);
   }

   /// The absolute form of a field path, without a trailing '/' (the root
   /// stays "/"); false when it does not fit.
   bool absoluteFieldPath(const char* data, char* buffer, U32 size)
   {
      Platform::absolutePath(data, buffer, size);
      U32 length = U32(Platform::strlen(buffer));
      // A result that fills the buffer counts as too long, since it could have been cut: with 512
      // bytes, paths of up to 510 characters pass.
      if (length + 1 >= size)
         return false;
      while (length > 1 && buffer[length - 1] == '/')
         buffer[--length] = 0;
      return true;
   }

   // "/a/b.txt" gives "/a", "/b.txt" gives "/" and a name without a slash gives "".
   std::string folderOf(const std::string& path)
   {
      size_t slash = path.find_last_of('/');
      if (slash == std::string::npos)
         return std::string();
      return slash == 0 ? std::string("/") : path.substr(0, slash);
   }
}

// ---- FileDialog -------------------------------------------------------------------------

FileDialog::FileDialog()
{
   initData(OpenDialog | MustExist);
}

// Runs once from the base constructor and again from that of a derived form, so it assigns every
// setting afresh. The flags replace the earlier ones and are not added to them.
void FileDialog::initData(U32 flags)
{
   const char* last = Con::getVariable("$Tools::FileDialogs::LastFilePath");
   // The remembered folder may have been removed since, so it is used only if it is still a
   // folder.
   if (last && *last && Platform::pathIsDirectory(last))
      mDefaultPath = intern(last);
   else
      mDefaultPath = Platform::workingDirectory();
   mFilters = mFileName = mDefaultFile = mTitle = intern("");
   mFlags = flags;
}

// Each flag field gets its own instance, which changes one bit of mFlags and leaves the others
// alone. The mFieldSlot offset these fields are registered with is not written here.
template <U32 Flag>
bool FileDialog::setFlag(void* object, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   if (Platform::atob(data))
      dialog->mFlags |= Flag;
   else
      dialog->mFlags &= ~Flag;
   return false;
}

template <U32 Flag>
const char* FileDialog::getFlag(void* object, const char*)
{
   return (static_cast<FileDialog*>(object)->mFlags & Flag) ? "true" : "false";
}

namespace
{
   /// The rule both path fields share: "" is taken as it is; anything else
   /// is made absolute (and must name a folder when mustBeFolder), else the
   /// field keeps its value with a message.  True with path filled when the
   /// new value is a path.
   bool takeFieldPath(const char* fieldName, const char* data, StringTableEntry& field, bool mustBeFolder,
                      char (&path)[MaxFieldPath])
   {
      // False does not mean failure here: the field has already been cleared, and the caller has
      // no path left to store.
      if (!data || !*data)
      {
         field = intern("");
         return false;
      }
      // The path is made absolute before it is tested and stored, so a later change of the working
      // directory, which ChangePath can cause, does not alter what the field refers to.
      if (!absoluteFieldPath(data, path, sizeof(path)))
      {
         Con::warnf("FileDialog - %s '%s' is too long; it stays '%s'.", fieldName, data, field);
         return false;
      }
      if (mustBeFolder && !Platform::pathIsDirectory(path))
      {
         Con::warnf("FileDialog - %s '%s' is not a folder; it stays '%s'.", fieldName, data, field);
         return false;
      }
      return true;
   }
}

bool FileDialog::setDefaultPath(void* object, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   char path[MaxFieldPath];
   if (!takeFieldPath("DefaultPath", data, dialog->mDefaultPath, true, path))
      return false;
   // Files chosen below the folder are then found by the resource tree.
   if (ResourceManager* manager = ResourceManager::get())
      manager->addResPath(path);
   dialog->mDefaultPath = intern(path);
   return false;
}

// The path has to fit but need not exist, so a save dialog can propose a file that is still to be
// written.
bool FileDialog::setDefaultFile(void* object, const char* data)
{
   FileDialog* dialog = static_cast<FileDialog*>(object);
   char path[MaxFieldPath];
   if (takeFieldPath("DefaultFile", data, dialog->mDefaultFile, false, path))
      dialog->mDefaultFile = intern(path);
   return false;
}

// Keeps scripts from writing FileName; takeAnswer assigns mFileName directly and does not pass
// through here.
bool FileDialog::refuseAssignment(void*, const char*)
{
   return false;
}

void FileDialog::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Selection");
   addFieldWithAccessors("DefaultPath", TypeCaseString, Offset(mDefaultPath, FileDialog), &setDefaultPath,
                         &defaultProtectedGetFn, 1, nullptr, "Default Path when Dialog is shown");
   addFieldWithAccessors("DefaultFile", TypeCaseString, Offset(mDefaultFile, FileDialog), &setDefaultFile,
                         &defaultProtectedGetFn, 1, nullptr, "Default File when Dialog is shown");
   addFieldWithAccessors("FileName", TypeCaseString, Offset(mFileName, FileDialog), &refuseAssignment,
                         &defaultProtectedGetFn, 1, nullptr, "The file chosen");
   // Filters has no setter of its own, so a malformed list is accepted here and reported when
   // buildRequest splits it.
   addField("Filters", TypeCaseString, Offset(mFilters, FileDialog), 1, nullptr,
            "Description and pattern pairs, all separated by |");
   addField("Title", TypeCaseString, Offset(mTitle, FileDialog), 1, nullptr, "Dialog title");
   // None of the constructors sets this bit, so the working directory stays put unless a script
   // turns the field on.
   addFieldWithAccessors("ChangePath", TypeBool, Offset(mFieldSlot, FileDialog), &setFlag<ChangePath>,
                         &getFlag<ChangePath>, 1, nullptr,
                         "True/False whether to set the working directory to the directory returned by the dialog");
   endGroup("Selection");
}

FileDialogRequest FileDialog::buildRequest() const
{
   FileDialogRequest request;
   request.flags = mFlags;
   request.title = mTitle;
   request.defaultFile = mDefaultFile;
   if (*mDefaultPath)
   {
      // Tested again although the setter did so, because the folder can vanish between the
      // assignment and the dialog.
      if (Platform::pathIsDirectory(mDefaultPath))
         request.startFolder = mDefaultPath;
      else
         Con::warnf("FileDialog - the folder '%s' is gone; the dialog starts in the working folder.", mDefaultPath);
   }
   if (request.startFolder.empty())
      request.startFolder = Platform::workingDirectory();

   // "description|patterns|description|patterns..."
   std::vector<std::string> parts;
   std::string text = mFilters;
   if (!text.empty())
   {
      // Empty pieces are kept so that descriptions and patterns stay paired: "A||B|*.b" splits
      // into "A", "", "B" and "*.b", and only A is left out below.
      size_t start = 0;
      for (;;)
      {
         size_t bar = text.find('|', start);
         parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
         if (bar == std::string::npos)
            break;
         start = bar + 1;
      }
      // A trailing '|' (as often written) ends the list.
      if (parts.size() % 2 == 1 && parts.back().empty())
         parts.pop_back();
   }
   for (size_t i = 0; i + 1 < parts.size(); i += 2)
   {
      if (parts[i + 1].empty())
      {
         Con::warnf("FileDialog - the filter '%s' has no pattern; it is left out.", parts[i].c_str());
         continue;
      }
      request.filters.emplace_back(parts[i], parts[i + 1]);
   }
   // An odd count here means a last description without a pattern, which the loop above did not
   // reach: "Text|*.txt|All" keeps the first pair and warns about All.
   if (parts.size() % 2 == 1)
      Con::warnf("FileDialog - the filter '%s' has no pattern; it is left out.", parts.back().c_str());
   return request;
}

bool FileDialog::execute()
{
   if (!(mFlags & (OpenDialog | SaveDialog)))
      return false;
   std::vector<std::string> chosen;
   Platform::FileDialogOutcome outcome = Platform::showFileDialog(buildRequest(), chosen);
   // Leaving here keeps the result of an earlier run in the fields. Past this point chosen has at
   // least one entry, which takeAnswer and the folder change rely on when they call front().
   if (outcome != Platform::FileDialogChosen || chosen.empty())
      return false;
   if (!takeAnswer(chosen))
      return false;
   // Comes after takeAnswer so that a refused answer does not move the working directory. A picked
   // folder is used itself, a file gives its folder, and of several files the first one decides.
   if (mFlags & ChangePath)
      Platform::changeWorkingDirectory((mFlags & FolderPicker) ? chosen.front().c_str() : folderOf(chosen.front()).c_str());
   return true;
}

bool FileDialog::takeAnswer(const std::vector<std::string>& chosen)
{
   // All paths are checked before anything is stored, so one missing file refuses the whole choice
   // and leaves the earlier result in place.
   if ((mFlags & MustExist) && !(mFlags & FolderPicker))
      for (const std::string& path : chosen)
         if (!Platform::pathIsFile(path.c_str()))
         {
            Con::warnf("FileDialog - '%s' does not exist; nothing was chosen.", path.c_str());
            return false;
         }

   // Several files go into the indexed data field "files" and their number into "fileCount", while
   // FileName is not touched: three choices fill indices 0 to 2 and set the count to 3. This form
   // is used even when just one file was chosen.
   if ((mFlags & OpenDialog) && (mFlags & MultipleFiles))
   {
      static StringTableEntry files = StringTable::insert("files");
      for (size_t i = 0; i < chosen.size(); ++i)
      {
         char index[16];
         Platform::sprintf(index, sizeof(index), "%d", S32(i));
         setDataField(files, index, chosen[i].c_str());
      }
      char count[16];
      Platform::sprintf(count, sizeof(count), "%d", S32(chosen.size()));
      setDataField(StringTable::insert("fileCount"), nullptr, count);
      return true;
   }
   mFileName = intern(chosen.front().c_str());
   return true;
}

// ---- The open, save and folder forms ------------------------------------------------------

OpenFileDialog::OpenFileDialog()
{
   initData(OpenDialog | MustExist);
}

void OpenFileDialog::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Open");
   addFieldWithAccessors("MustExist", TypeBool, Offset(mFieldSlot, OpenFileDialog), &setFlag<MustExist>,
                         &getFlag<MustExist>, 1, nullptr, "True/False whether the file returned must exist or not");
   addFieldWithAccessors("MultipleFiles", TypeBool, Offset(mFieldSlot, OpenFileDialog), &setFlag<MultipleFiles>,
                         &getFlag<MultipleFiles>, 1, nullptr,
                         "True/False whether multiple files may be selected and returned or not");
   endGroup("Open");
}

SaveFileDialog::SaveFileDialog()
{
   // Replaces the open flags set by the base constructor; with MustExist left on, takeAnswer would
   // refuse the name of a new file.
   initData(SaveDialog | OverwritePrompt);
}

void SaveFileDialog::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Save");
   addFieldWithAccessors("OverwritePrompt", TypeBool, Offset(mFieldSlot, SaveFileDialog), &setFlag<OverwritePrompt>,
                         &getFlag<OverwritePrompt>, 1, nullptr,
                         "True/False whether the dialog should prompt before accepting an existing file name");
   endGroup("Save");
}

OpenFolderDialog::OpenFolderDialog() : mMustExistInFolder(intern(""))
{
   // FolderPicker changes how execute treats the answer: the chosen path itself, not its parent,
   // becomes the working directory when ChangePath is on.
   initData(OpenDialog | MustExist | FolderPicker);
}

void OpenFolderDialog::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Folder");
   addField("fileMustExist", TypeCaseString, Offset(mMustExistInFolder, OpenFolderDialog), 1, nullptr,
            "File that must in selected folder for it to be valid");
   endGroup("Folder");
}

// Expects at least one entry, which execute ensures, and looks at the first alone. Both tests come
// before mFileName is set, so a refused folder leaves the old value.
bool OpenFolderDialog::takeAnswer(const std::vector<std::string>& chosen)
{
   const std::string& folder = chosen.front();
   if (!Platform::pathIsDirectory(folder.c_str()))
   {
      Con::warnf("OpenFolderDialog - '%s' is not a folder; nothing was chosen.", folder.c_str());
      return false;
   }
   if (*mMustExistInFolder)
   {
      // The root already ends in a slash: with "a.txt", "/data" gives "/data/a.txt" and "/" gives
      // "/a.txt" rather than "//a.txt".
      std::string needed = (folder == "/" ? folder : folder + "/") + mMustExistInFolder;
      if (!Platform::pathIsFile(needed.c_str()))
      {
         Con::warnf("OpenFolderDialog - '%s' holds no '%s'; nothing was chosen.", folder.c_str(), mMustExistInFolder);
         return false;
      }
   }
   mFileName = intern(folder.c_str());
   return true;
}

// ---- Script methods ------------------------------------------------------------------------

ConsoleMethod(FileDialog, Execute, bool, 2, 2, "()")
{
   return object->execute();
}
