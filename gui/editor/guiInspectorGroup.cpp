// guiInspectorGroup.cpp -- an inspector group: its stack of rows, which fields it takes, and making rows by console type.
#include "gui/editor/guiInspectorGroup.h"

#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/controls/guiStackCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"
#include "gui/editor/guiInspectorTypes.h"

#include <cstdio>
#include <strings.h>

// Turns the target's class field list into a stack of editor rows for the fields that fall under
// the group's caption. Registration drives it: onAdd has buildContent make the stack, then
// inspectGroup walks the fields and fills it. When inspectGroup runs again, rows found by name
// just get a fresh value, and missing ones are made by makeFieldRow and addRow. mRows holds plain
// pointers that findRow follows unchecked, so a row has to leave mRows before it is deleted.
IMPLEMENT_CONOBJECT(GuiInspectorGroup);

GuiInspectorGroup::GuiInspectorGroup()
{
   mBounds.set(0, 0, 200, 20);
   mCanSave = false;
}

GuiInspectorGroup::GuiInspectorGroup(const char* caption, SimObject* target, GuiInspector* inspector) : GuiInspectorGroup()
{
   mCaption = StringTable::insert(caption, true);
   mTarget = target;
   mInspector = inspector;
}

void GuiInspectorGroup::initPersistFields()
{
   Parent::initPersistFields();
   addField("Caption", TypeString, Offset(mCaption, GuiInspectorGroup));
}

bool GuiInspectorGroup::isGeneral() const
{
   return mCaption && strcasecmp(mCaption, "General") == 0;
}

bool GuiInspectorGroup::onAdd()
{
   GuiInspectorText::set(this, "profile", "GuiInspectorGroupProfile");
   if (!Parent::onAdd() || !buildContent())
      return false;
   // The result is not checked, so a group without a target still registers and simply has no
   // rows.
   inspectGroup();
   return true;
}

bool GuiInspectorGroup::buildContent()
{
   GuiStackControl* stack = new GuiStackControl;
   GuiInspectorText::set(stack, "profile", "GuiTransparentProfile");
   if (!stack->registerObject())
   {
      // The stack has no parent yet, so it has to be deleted here.
      delete stack;
      return false;
   }
   addObject(stack);
   GuiInspectorText::set(stack, "padding", "0");
   mStack = stack;
   return true;
}

GuiInspectorField* GuiInspectorGroup::findRow(const char* name)
{
   for (GuiInspectorField* row : mRows)
   {
      const char* rowName = row->rowName();
      if (*rowName && strcasecmp(rowName, name) == 0)
         return row;
   }
   return nullptr;
}

GuiInspectorField* GuiInspectorGroup::makeFieldRow(S32 typeId)
{
   ConsoleBaseType* type = ConsoleBaseType::getType(typeId);
   if (!type)
      return nullptr;
   // Tested first because one row class serves all datablock types and needs the type's class name
   // to filter its list.
   if (type->isDatablockType())
      return new GuiInspectorDatablockField(type->getTypeClassName());
   const char* className = type->getInspectorClassName();
   if (!className || !*className)
      return nullptr;
   ConsoleObject* object = ConsoleObject::createByName(className);
   // A class that is not an inspector row gives null here; the object is then deleted and the
   // caller falls back to a plain row.
   GuiInspectorField* row = dynamic_cast<GuiInspectorField*>(object);
   if (!row)
      delete object;
   return row;
}

// Takes ownership of the row. Registration runs the row's onAdd, so the row must be fully bound
// before this call, and must not be used after a false result.
bool GuiInspectorGroup::addRow(GuiInspectorField* row)
{
   if (!row->registerObject())
   {
      delete row;
      return false;
   }
   mRows.pushBack(row);
   mStack->addObject(row);
   return true;
}

bool GuiInspectorGroup::inspectGroup()
{
   if (!mTarget || !mStack)
      return false;
   // Holds back the stack's layout while rows are added; it is updated once after the loop.
   mStack->freeze(true);
   const bool general = isGeneral();
   bool inside = false;
   bool newRows = false;
   const AbstractClassRep::FieldList& fields = mTarget->getClassRep()->getFieldList();
   for (const AbstractClassRep::Field& field : fields)
   {
      if (field.type == AbstractClassRep::StartGroupFieldType || field.type == AbstractClassRep::EndGroupFieldType)
      {
         // "General" reacts to every group entry, so inside tells whether the walk is in any
         // group; other captions react only to their own group's entries.
         if (general || (field.groupName && strcasecmp(field.groupName, mCaption) == 0))
            inside = field.type == AbstractClassRep::StartGroupFieldType;
         continue;
      }
      // "General" takes a field when inside is false, a named group when it is true, so equal
      // values mean the field belongs elsewhere.
      if (field.type == AbstractClassRep::DeprecatedFieldType || general == inside)
         continue;
      // Counts of 0 and 1 both give one row without an index; a count of 3 on "skin" gives
      // "skin0", "skin1" and "skin2".
      const S32 elements = field.elementCount < 2 ? 1 : field.elementCount;
      for (S32 i = 0; i < elements; ++i)
      {
         char index[16];
         std::snprintf(index, sizeof(index), "%d", i);
         const char* arrayIndex = elements > 1 ? index : nullptr;
         const std::string name = std::string(field.fieldName) + (arrayIndex ? arrayIndex : "");
         if (GuiInspectorField* row = findRow(name.c_str()))
         {
            row->showValue(row->readValue());
            continue;
         }
         GuiInspectorField* row = makeFieldRow(field.type);
         if (row)
         {
            row->bindTarget(mTarget);
            row->bindGroup(this);
            // The row keeps this pointer, so field must stay a reference into the class's list and
            // not become a loop copy.
            row->bindField(&field, arrayIndex);
         }
         else
         {
            row = new GuiInspectorField(this, mTarget, &field);
            row->bindField(&field, arrayIndex);
         }
         // addRow stands on the left so that it still runs once newRows is true.
         newRows = addRow(row) || newRows;
      }
   }
   mStack->freeze(false);
   mStack->updateStack();
   if (newRows || mRows.empty())
   {
      sizeToContents();
      setUpdate();
   }
   return true;
}

void GuiInspectorGroup::expandToContents()
{
   computeHeights();
   animateTo(size() ? getExpanded().extent.y : getHeader().extent.y);
}
