// guiDirectoryFileListCtrl.h -- a list box of the files of one folder that match tab-separated name patterns; and the plain directory tree class.
#pragma once

#include "gui/controls/guiListBoxCtrl.h"

/// Lists the plain files directly in `path` whose names match any of the
/// tab-separated patterns of `filter` ('*' and '?', letter case ignored), in
/// the order of the (sorted) folder walk.  Every wake shows the working
/// folder with all files ("*.*").
class GuiDirectoryFileListCtrl : public GuiListBoxCtrl
{
   typedef GuiListBoxCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiDirectoryFileListCtrl);
   GuiDirectoryFileListCtrl();

   /// path is resolved as a script path below the working folder; false
   /// (with a console warning) when that is not a folder, and nothing
   /// changes.  An empty or missing filter keeps the current one.
   bool setPath(const char* path, const char* filter);
   void setFilter(const char* filter);
   /// Lists the folder again.
   void update();
   /// The first selected file in list order; "" when none.
   const char* getSelectedFile();
   /// The selected files in list order separated by blanks (each cut to 255
   /// characters); "" when none.
   const char* getSelectedFiles();

   StringTableEntry getPath() const { return mPath; }
   StringTableEntry getFilter() const { return mFilter; }

   bool onWake() override;
   void onMouseDown(const GuiEvent& event) override;

protected:
   StringTableEntry mPath;
   StringTableEntry mFilter;
};

/// A script-visible class with the base control's behaviour only.
class GuiDirectoryTreeCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiDirectoryTreeCtrl);
};
