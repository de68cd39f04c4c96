// guiInspectorGroup.h -- one collapsible group of inspector rows: the fields of one class field group (or "General").
#pragma once

#include "console/objects/consoleObject.h"
#include "console/objects/simObjectPtr.h"
#include "gui/controls/guiRolloutCtrl.h"
#include "gui/controls/guiStackCtrl.h"
#include "gui/editor/guiInspector.h"

class GuiInspectorField;

/// The rows are children of `stack`, itself the group's only child; a
/// refresh adds missing rows and shows current values, never removes rows.
/// "General" (any letter case) takes the fields outside every group; any
/// other caption the fields between its group's start and end entries.
class GuiInspectorGroup : public GuiRolloutCtrl
{
   typedef GuiRolloutCtrl Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorGroup);
   GuiInspectorGroup();
   GuiInspectorGroup(const char* caption, SimObject* target, GuiInspector* inspector);
   static void initPersistFields();

   /// Profile "GuiInspectorGroupProfile", the content, then the rows.
   bool onAdd() override;

   /// A row of the class that the console type names; null for a plain row.
   virtual GuiInspectorField* makeFieldRow(S32 typeId);
   /// The first row whose name equals name ignoring case.
   virtual GuiInspectorField* findRow(const char* name);
   /// False without a target.
   virtual bool inspectGroup();
   virtual void expandToContents();
   /// The stack that holds the rows; false when it cannot be made.
   virtual bool buildContent();

   SimObject* getTarget() const { return mTarget; }
   GuiInspector* getInspector() const { return mInspector; }
   GuiStackControl* getStack() const { return mStack; }
   const Vector<GuiInspectorField*>& getRows() const { return mRows; }
   bool isGeneral() const;

protected:
   /// Registered and added to the stack; false (row deleted) when it fails.
   bool addRow(GuiInspectorField* row);

   SimObjectPtr<SimObject> mTarget;
   SimObjectPtr<GuiInspector> mInspector;
   Vector<GuiInspectorField*> mRows;
   SimObjectPtr<GuiStackControl> mStack;
};
