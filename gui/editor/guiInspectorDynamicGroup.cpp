// guiInspectorDynamicGroup.cpp -- the "Dynamic Fields" group and its rows: rebuilding, adding, renaming, applying and removing fields.
#include "gui/editor/guiInspectorDynamicGroup.h"

#include "console/consoleOutput.h"
#include "console/language/scriptScanner.h"
#include "console/objects/simEvent.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiStackCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

// Edits the fields that scripts have added to an object. inspectGroup throws away the rows and
// makes one per entry of the target's field table, with the add row kept across rebuilds. Each row
// holds a name editor, a delete button and a value editor, and the first two act through script
// commands that name objects by id, so the ids must exist before the commands are written. Changes
// go to the target: adding and deleting then rebuild the group, while a rename updates its row in
// place.
IMPLEMENT_CONOBJECT(GuiInspectorDynamicGroup);
IMPLEMENT_CONOBJECT(GuiInspectorDynamicField);

namespace
{
   /// Deletes a row the dynamic group dropped, once the script that caused
   /// the rebuild (perhaps the row's own button command) has returned.
   class DeleteDroppedRowEvent : public SimEvent
   {
   public:
      void process(SimObject* object) override { object->deleteObject(); }
   };

   // On failure the object is already deleted, so the caller must not touch its own pointer again.
   SimObject* newRegistered(SimObject* object)
   {
      if (object->registerObject())
         return object;
      delete object;
      return nullptr;
   }
}

// ---- The group ---------------------------------------------------------------------------------

void GuiInspectorDynamicGroup::initPersistFields()
{
   Parent::initPersistFields();
}

bool GuiInspectorDynamicGroup::buildContent()
{
   if (!Parent::buildContent())
      return false;
   GuiControl* row = new GuiControl;
   GuiInspectorText::set(row, "profile", "GuiTransparentProfile");
   if (!newRegistered(row))
      return false;
   row->resize(Point2I(0, 0), Point2I(getExtent().x, 28));

   GuiIconButtonCtrl* add = new GuiIconButtonCtrl;
   add->setBitmap("tools/gui/images/iconAdd");
   GuiControlProfile* editorButton = nullptr;
   if (Sim::findObject("EditorButton", editorButton))
      add->setProfile(editorButton);
   // For a group with id 40 the button runs "40.addDynamicField();".
   char command[64];
   std::snprintf(command, sizeof(command), "%d.addDynamicField();", getId());
   GuiInspectorText::set(add, "command", command);
   add->setSizing(GuiControl::horizResizeLeft, GuiControl::vertResizeCenter);
   add->mBounds.set(getExtent().x - 20, 2, 16, 16);
   // The row is still used when the button cannot be registered; it just stays empty.
   if (add->registerObjectWithName("zAddButton"))
      row->addObject(add);
   else
      delete add;
   mAddRow = row;
   mStack->addObject(row);
   return true;
}

StringTableEntry GuiInspectorDynamicGroup::findDynamicField(const char* name)
{
   DynamicFieldTable* table = mTarget ? mTarget->getFieldDictionary() : nullptr;
   if (!table || !name)
      return nullptr;
   Vector<const DynamicFieldTable::Entry*> entries;
   table->getEntries(entries);
   // The result is the table's own spelling of the name, which may differ in case from the one
   // asked for.
   for (const DynamicFieldTable::Entry* entry : entries)
      if (strcasecmp(entry->name(), name) == 0)
         return entry->name();
   return nullptr;
}

bool GuiInspectorDynamicGroup::inspectGroup()
{
   if (!mTarget || !mStack)
      return false;
   // The add row is parked in the GUI group while the stack is emptied; otherwise it would be
   // among the dropped rows and be deleted with them.
   if (mAddRow)
      Sim::getGuiGroup()->addObject(mAddRow);
   // The list is copied before clear, which detaches the rows. Their deletion is posted as events
   // because a row's own button may have started this rebuild and still be running.
   Vector<SimObject*> dropped = mStack->objects();
   mStack->clear();
   for (SimObject* row : dropped)
      Sim::postEvent(row, new DeleteDroppedRowEvent, Sim::CurrentTime);
   if (mAddRow)
      mStack->addObject(mAddRow);
   mRows.clear();

   Vector<StringTableEntry> names;
   if (DynamicFieldTable* table = mTarget->getFieldDictionary())
   {
      Vector<const DynamicFieldTable::Entry*> entries;
      table->getEntries(entries);
      for (const DynamicFieldTable::Entry* entry : entries)
         names.pushBack(entry->name());
   }
   // Sorted without regard to case, so "alpha" comes before "Beta".
   std::stable_sort(names.begin(), names.end(),
                    [](StringTableEntry a, StringTableEntry b) { return strcasecmp(a, b) < 0; });
   for (StringTableEntry name : names)
      addRow(new GuiInspectorDynamicField(this, mTarget, name));
   // The add row went back in ahead of the field rows, so it has to be moved again after them.
   if (mAddRow)
      mStack->reorderChild(mAddRow, nullptr);
   setUpdate();
   return true;
}

void GuiInspectorDynamicGroup::addDynamicField()
{
   if (!mTarget || !mStack)
   {
      Con::warnf("GuiInspectorDynamicGroup::addDynamicField - no target SimObject to add a dynamic field to.");
      return;
   }
   std::string name = "dynamicField";
   // If "dynamicField" is taken, the next candidates are "dynamicField001", "dynamicField002" and
   // so on.
   for (S32 i = 1; findDynamicField(name.c_str()) && i < 100; ++i)
   {
      char numbered[32];
      std::snprintf(numbered, sizeof(numbered), "dynamicField%03d", i);
      name = numbered;
   }
   mTarget->setDataField(StringTable::insert(name.c_str()), nullptr, "defaultValue");
   // The new field is in the table by now, so the rebuild gives it a row.
   inspectGroup();
   expandToContents();
}

// ---- The rows ----------------------------------------------------------------------------------

GuiInspectorDynamicField::GuiInspectorDynamicField()
{
   mBounds.set(0, 0, 100, 20);
}

GuiInspectorDynamicField::GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target, StringTableEntry fieldName)
   : GuiInspectorDynamicField()
{
   mGroup = group;
   mTarget = target;
   mFieldName = fieldName;
}

void GuiInspectorDynamicField::initPersistFields()
{
   Parent::initPersistFields();
}

bool GuiInspectorDynamicField::onAdd()
{
   if (!Parent::onAdd())
      return false;
   GuiTextEditCtrl* rename = new GuiTextEditCtrl;
   GuiInspectorText::set(rename, "profile", "GuiInspectorTextEditRightProfile");
   registerEditorName(rename, "Rename", mFieldName);
   rename->setText(mFieldName ? mFieldName : "");
   char command[160];
   // With 12 for the editor and 11 for this row, the command reads: if( 12.getText() !$= "" )
   // 11.renameField(12.getText()); so an emptied name box renames nothing.
   std::snprintf(command, sizeof(command), "if( %d.getText() !$= \"\" ) %d.renameField(%d.getText());", rename->getId(),
                 getId(), rename->getId());
   GuiInspectorText::set(rename, "AltCommand", command);
   GuiInspectorText::set(rename, "Validate", command);
   addObject(rename);
   mRenameEditor = rename;
   placeNameEditor();

   // The name goes into script text: only identifiers get a delete command.
   GuiIconButtonCtrl* remove = new GuiIconButtonCtrl;
   remove->setBitmap("^tools/gui/images/iconDelete");
   GuiInspectorText::set(remove, "Text", "X");
   if (GuiInspectorText::isIdentifier(mFieldName) && mTarget && mGroup)
   {
      // For target 50, field speed and group 40 this gives: 50.speed = "";40.inspectGroup(); where
      // the empty value drops the field and the second call drops its row.
      std::snprintf(command, sizeof(command), "%d.%s = \"\";%d.inspectGroup();", mTarget->getId(), mFieldName,
                    mGroup->getId());
      GuiInspectorText::set(remove, "Command", command);
   }
   remove->setSizing(GuiControl::horizResizeLeft, GuiControl::vertResizeCenter);
   // In a row of 100 by 20 at x = 0 the button sits at 80, 2 and measures 16 by 16.
   remove->mBounds.set(getPosition().x + getExtent().x - 20, 2, 16, getExtent().y - 4);
   if (newRegistered(remove))
      addObject(remove);
   if (mEditor)
      reorderChild(mEditor, nullptr);
   return true;
}

void GuiInspectorDynamicField::placeNameEditor()
{
   if (mRenameEditor)
      mRenameEditor->resize(Point2I(getPosition().x, 0), Point2I(captionWidth(), getExtent().y));
   // The 20 pixels taken off the value editor match the strip that the delete button occupies.
   if (mEditor)
      mEditor->setWidth(mEditor->getExtent().x - 20);
}

void GuiInspectorDynamicField::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   placeNameEditor();
}

const char* GuiInspectorDynamicField::rowName()
{
   return mFieldName ? mFieldName : "";
}

const char* GuiInspectorDynamicField::readValue()
{
   DynamicFieldTable* table = mTarget ? mTarget->getFieldDictionary() : nullptr;
   const char* value = table && mFieldName ? table->getFieldValue(mFieldName) : nullptr;
   return value ? value : "";
}

void GuiInspectorDynamicField::apply(const char* text)
{
   DynamicFieldTable* table = mTarget ? mTarget->getFieldDictionary() : nullptr;
   if (!table || !mFieldName)
      return;
   // The table receives the editor's text with its escapes collapsed, while the row goes on
   // showing the text that was passed in. A value is cut at 1023 characters.
   const std::string shown = text ? text : "";
   const char* current = mEditor ? mEditor->getValue() : nullptr;
   char buffer[1024];
   std::snprintf(buffer, sizeof(buffer), "%s", current ? current : "");
   Con::collapseEscape(buffer);
   table->setFieldValue(mFieldName, buffer);
   showValue(shown.c_str());
}

void GuiInspectorDynamicField::renameField(const char* newName)
{
   if (!mTarget || !mFieldName || !mGroup || !mEditor)
   {
      Con::warnf("GuiInspectorDynamicField::renameField - No target object or dynamic field data found!");
      return;
   }
   if (!GuiInspectorText::isIdentifier(newName))
   {
      Con::warnf("GuiInspectorDynamicField::renameField - Invalid field name specified!");
      return;
   }
   // Names are matched without regard to case, so "Speed" for "speed" is the same field; going on
   // would write the value and then clear it.
   if (strcasecmp(newName, mFieldName) == 0)
      return;
   GuiInspectorDynamicGroup* group = dynamic_cast<GuiInspectorDynamicGroup*>(mGroup.get());
   if (!group)
   {
      Con::warnf("GuiInspectorDynamicField::renameField - Unable to locate GuiInspectorDynamicGroup parent!");
      return;
   }
   // Copied because readValue may return a pointer into the field table, which the next statement
   // changes.
   const std::string value = readValue();
   mTarget->setDataField(StringTable::insert(newName), nullptr, value.c_str());
   // The new field is confirmed before the old one is cleared, so a failure here leaves the old
   // field and its value in place.
   StringTableEntry found = group->findDynamicField(newName);
   if (!found)
   {
      Con::warnf("GuiInspectorDynamicField::renameField - Unable to find new field!");
      return;
   }
   mTarget->setDataField(mFieldName, nullptr, "");
   mFieldName = found;
   char command[160];
   // The value editor's command contains the field name, so it is rewritten; left alone, the next
   // edit would bring the old field back. For target 50, field mass and editor 13 it reads:
   // 50.mass = 13.getText();
   std::snprintf(command, sizeof(command), "%d.%s = %d.getText();", mTarget->getId(), found, mEditor->getId());
   GuiInspectorText::set(mEditor, "AltCommand", command);
   GuiInspectorText::set(mEditor, "Validate", command);
}
