// guiInspectorDynamicGroup.h -- the inspector's "Dynamic Fields" group and its rows: add, rename, edit and remove dynamic fields.
#pragma once

#include "gui/editor/guiInspectorField.h"
#include "gui/editor/guiInspectorGroup.h"

/// The rows are rebuilt on every `inspectGroup`, sorted by name ignoring
/// case, with the add row (holding the add button "zAddButton") last.
/// Rows dropped by a rebuild are deleted once the command that caused it
/// has returned (the rebuild may run from a row's own delete button).
class GuiInspectorDynamicGroup : public GuiInspectorGroup
{
   typedef GuiInspectorGroup Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorDynamicGroup);
   GuiInspectorDynamicGroup() {}
   GuiInspectorDynamicGroup(const char* caption, SimObject* target, GuiInspector* inspector)
      : GuiInspectorGroup(caption, target, inspector)
   {
   }
   static void initPersistFields();

   bool buildContent() override;
   bool inspectGroup() override;
   /// The interned name of the target's dynamic field equal to name
   /// ignoring case; null when none.
   virtual StringTableEntry findDynamicField(const char* name);
   /// "dynamicField", else "dynamicField001" .. "dynamicField099", set to "defaultValue".
   void addDynamicField();

   GuiControl* getAddRow() const { return mAddRow; }

private:
   SimObjectPtr<GuiControl> mAddRow;
};

/// A row whose caption column is a name editor (renaming the field) and
/// whose value editor writes the dynamic field directly; a delete button
/// between them removes the field.  Only identifier names are accepted, as
/// the names are written into script commands.
class GuiInspectorDynamicField : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorDynamicField);
   GuiInspectorDynamicField();
   GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target, StringTableEntry fieldName);
   static void initPersistFields();

   bool onAdd() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   const char* rowName() override;
   /// Stores the value editor's value (escapes collapsed), then shows text;
   /// no inspect hooks.
   void apply(const char* text) override;
   const char* readValue() override;
   void renameField(const char* newName);

   StringTableEntry getFieldName() const { return mFieldName; }
   GuiControl* getRenameEditor() const { return mRenameEditor; }

private:
   void placeNameEditor();
   StringTableEntry mFieldName = nullptr;
   SimObjectPtr<GuiControl> mRenameEditor;
};
