// guiDirectoryFileListCtrl.cpp -- the folder file list: path resolution, filtering and the selected file names.
#include "gui/controls/guiDirectoryFileListCtrl.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "platform/platformPaths.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Fills a list box with the names of one folder's files that pass a wildcard filter. A path is
// resolved, joined to the working folder and checked before it replaces the stored one; update
// then walks the folder and rebuilds the rows, and the selection queries read their names from
// those rows. A wake sets path and filter again, so values set before it do not last.
IMPLEMENT_CONOBJECT(GuiDirectoryFileListCtrl);
IMPLEMENT_CONOBJECT(GuiDirectoryTreeCtrl);

namespace
{
   constexpr U32 PathSize = 512;
   constexpr size_t MaxNameInAnswer = 255;
}

GuiDirectoryFileListCtrl::GuiDirectoryFileListCtrl()
{
   mPath = StringTable::insert("");
   mFilter = StringTable::insert("*.*");
}

bool GuiDirectoryFileListCtrl::setPath(const char* path, const char* filter)
{
   if (!path)
      return false;
   char expanded[PathSize];
   Con::resolveScriptPath(expanded, PathSize, path);
   std::string full = Platform::workingDirectory();
   if (expanded[0] != '/')
      full += '/';
   full += expanded;
   if (!full.empty() && full.back() == '/')
      full.pop_back();
   if (full.size() >= PathSize)
   {
      Con::warnf("GuiDirectoryFileListCtrl::setPath - the path %s is too long.", full.c_str());
      return false;
   }
   if (!Platform::pathIsDirectory(full.c_str()) && !Platform::containsSubdirectory(full.c_str()))
   {
      Con::warnf("GuiDirectoryFileListCtrl::setPath - %s is not a folder.", full.c_str());
      return false;
   }
   // Nothing is stored until the length and folder checks have passed, so a refused path leaves
   // the old listing in place.
   mPath = StringTable::insert(full.c_str());
   if (filter && filter[0])
      mFilter = StringTable::insert(filter);
   update();
   return true;
}

void GuiDirectoryFileListCtrl::setFilter(const char* filter)
{
   // Null keeps the current filter but still lists the folder again. An empty string is stored
   // here, whereas setPath ignores one.
   if (filter)
      mFilter = StringTable::insert(filter);
   update();
}

void GuiDirectoryFileListCtrl::update()
{
   std::vector<FileListEntry> files;
   if (mPath[0])
      Platform::collectFiles(mPath, files, 0);
   // Rows are cleared even when there is no path, so an empty path gives an empty list.
   clearItems();
   for (const FileListEntry& file : files)
      if (WildcardMatch::matchesAny(mFilter, file.fileName, false))
         insertItem(getItemCount(), file.fileName, 0);
}

const char* GuiDirectoryFileListCtrl::getSelectedFile()
{
   const S32 index = getSelectedItem();
   return index < 0 ? "" : getItem(index)->text;
}

const char* GuiDirectoryFileListCtrl::getSelectedFiles()
{
   Vector<S32> selected;
   getSelectedItems(selected);
   if (selected.empty())
      return "";
   std::string all;
   for (U32 i = 0; i < selected.size(); i++)
   {
      if (i)
         all += ' ';
      const char* name = getItem(selected[i])->text;
      all.append(name, std::min(std::strlen(name), MaxNameInAnswer));
   }
   // The local string dies on return, so the answer is copied to the console's return buffer.
   return Con::copyToReturnBuffer(all.c_str());
}

bool GuiDirectoryFileListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setPath("/", "*.*");
   return true;
}

void GuiDirectoryFileListCtrl::onMouseDown(const GuiEvent& event)
{
   // Held because the object is used again after the parent's handler.
   SimObjectPin pin(this);
   Parent::onMouseDown(event);
   if (event.mouseClickCount == 2 && isMethod("onDoubleClick"))
      Con::executefOnObject(this, 1, "onDoubleClick");
}
