// guiInspectorTypes.cpp -- the typed inspector rows: their editors, commands, lists and how they bind to console types.
#include "gui/editor/guiInspectorTypes.h"

#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simDataBlock.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorGroup.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

// Supplies rows whose editor suits the field's console type: a pop-up, a check box, or a text box
// with a button. The initPersistFields methods put row class names on console types, from which
// the group creates rows; datablock rows are made directly with a class name instead. A choice
// travels back as a script command by one of two routes: through the row's apply, or as an
// assignment to the target followed by a new inspect. Those commands name the editor by id, so an
// editor is registered before its command is composed.
IMPLEMENT_CONOBJECT(GuiInspectorTypeEnum);
IMPLEMENT_CONOBJECT(GuiInspectorTypeGuiProfile);
IMPLEMENT_CONOBJECT(GuiInspectorTypeCheckBox);
IMPLEMENT_CONOBJECT(GuiInspectorTypeFileName);
IMPLEMENT_CONOBJECT(GuiInspectorTypeColor);
IMPLEMENT_CONOBJECT(GuiInspectorTypeColorI);
IMPLEMENT_CONOBJECT(GuiInspectorTypeColorF);
IMPLEMENT_CONOBJECT(GuiInspectorDatablockField);

namespace
{
   // Does nothing for an id without a console type. The callers pass string literals, so the name
   // stays valid even if only its pointer is kept.
   void bindType(S32 typeId, const char* rowClass)
   {
      if (ConsoleBaseType* type = ConsoleBaseType::getType(typeId))
         type->setInspectorClassName(rowClass);
   }

   /// Names ignoring case, ascending or descending.
   void sortNames(Vector<const char*>& names, bool ascending)
   {
      // Both comparisons are strict, as stable_sort requires. Names that differ only in letter
      // case count as equal and keep their incoming order.
      std::stable_sort(names.begin(), names.end(), [ascending](const char* a, const char* b) {
         return ascending ? strcasecmp(a, b) < 0 : strcasecmp(a, b) > 0;
      });
   }

   /// "<target>.<field> = <popup>.getText();<inspector>.inspect(<target>);".
   void setAssignAndInspectCommand(GuiControl* popUp, SimObject* target, const AbstractClassRep::Field* field,
                                   GuiInspectorGroup* group)
   {
      // Without a target or field the pop-up gets no command, so choosing an entry assigns
      // nothing.
      if (!target || !field)
         return;
      GuiInspector* inspector = group ? group->getInspector() : nullptr;
      char command[256];
      // The assignment comes first so that the inspect reads the new value. Target 1200, field
      // "mode", pop-up 1301 and inspector 900 give "1200.mode =
      // 1301.getText();900.inspect(1200);".
      std::snprintf(command, sizeof(command), "%d.%s = %d.getText();%d.inspect(%d);", target->getId(), field->fieldName,
                    popUp->getId(), inspector ? S32(inspector->getId()) : 0, target->getId());
      GuiInspectorText::set(popUp, "Command", command);
   }
}

// ---- Enumerations and profiles -----------------------------------------------------------------

void GuiInspectorTypeEnum::initPersistFields()
{
   Parent::initPersistFields();
   bindType(TypeEnum, "GuiInspectorTypeEnum");
}

// Returns the pop-up registered but with no command or entries; each buildEditor that calls it
// adds its own.
GuiControl* GuiInspectorTypeEnum::buildPopUp()
{
   GuiPopUpMenuCtrl* popUp = new GuiPopUpMenuCtrl;
   GuiInspectorText::set(popUp, "profile", "InspectorTypeEnumProfile");
   GuiInspectorText::set(popUp, "text", readValue());
   registerEditorName(popUp, "Field", mCaption);
   return popUp;
}

GuiControl* GuiInspectorTypeEnum::buildEditor()
{
   // The static cast holds because buildPopUp is not virtual and creates nothing but a
   // GuiPopUpMenuCtrl.
   GuiPopUpMenuCtrl* popUp = static_cast<GuiPopUpMenuCtrl*>(buildPopUp());
   setAssignAndInspectCommand(popUp, mTarget, mField, mGroup);
   // A field without an enumeration table gets an empty list. Entry ids are the table's own index
   // values, not positions in the list.
   if (mField && mField->table)
      for (S32 i = 0; i < mField->table->size; ++i)
         popUp->addEntry(mField->table->table[i].label, mField->table->table[i].index);
   return popUp;
}

// The inherited version reaches only a GuiTextEditCtrl, so the pop-up needs its own.
void GuiInspectorTypeEnum::showValue(const char* text)
{
   if (GuiPopUpMenuCtrl* popUp = dynamic_cast<GuiPopUpMenuCtrl*>(mEditor.get()))
      popUp->setText(text);
}

// The profile row's command comes through here, while the enumeration row's command assigns to the
// target directly.
void GuiInspectorTypeEnum::apply(const char* text)
{
   if (!mTarget || !mField)
      return;
   // Copied because the write may run code that reuses the buffer text points to, and showValue
   // needs it afterwards.
   const std::string value = text ? text : "";
   mTarget->setDataField(mField->fieldName, nullptr, value.c_str());
   showValue(value.c_str());
}

const char* GuiInspectorTypeEnum::readValue()
{
   if (!mTarget || !mField)
      return "";
   return mTarget->getDataField(mField->fieldName, nullptr);
}

void GuiInspectorTypeGuiProfile::initPersistFields()
{
   Parent::initPersistFields();
   // Repeats the binding made by the parent class with the same name, so the order in which the
   // two classes are initialised does not matter.
   bindType(TypeEnum, "GuiInspectorTypeEnum");
   bindType(TypeGuiProfile, "GuiInspectorTypeGuiProfile");
}

GuiControl* GuiInspectorTypeGuiProfile::buildEditor()
{
   GuiPopUpMenuCtrl* popUp = static_cast<GuiPopUpMenuCtrl*>(buildPopUp());
   char command[96];
   // Goes through apply, so a choice is stored and shown without inspecting the target again.
   std::snprintf(command, sizeof(command), "%d.apply(%d.getText());", getId(), popUp->getId());
   GuiInspectorText::set(popUp, "Command", command);
   Vector<const char*> names;
   if (SimGroup* profiles = Sim::getGuiDataGroup())
      for (SimObject* member : *profiles)
         if (dynamic_cast<GuiControlProfile*>(member) && member->getName())
            names.pushBack(member->getName());
   sortNames(names, true);
   // All entries share id 0 because the command reads the chosen text and not the id.
   for (const char* name : names)
      popUp->addEntry(name, 0);
   return popUp;
}

// ---- Booleans ----------------------------------------------------------------------------------

void GuiInspectorTypeCheckBox::initPersistFields()
{
   Parent::initPersistFields();
   bindType(TypeBool, "GuiInspectorTypeCheckBox");
}

GuiControl* GuiInspectorTypeCheckBox::buildEditor()
{
   GuiCheckBoxCtrl* check = new GuiCheckBoxCtrl;
   GuiInspectorText::set(check, "profile", "InspectorTypeCheckboxProfile");
   GuiInspectorText::set(check, "text", "");
   registerEditorName(check, "Field", mCaption);
   // The value is set here because the showValue this row inherits handles only text editors.
   check->setValue(readValue());
   char command[96];
   std::snprintf(command, sizeof(command), "%d.apply(%d.getValue());", getId(), check->getId());
   GuiInspectorText::set(check, "Command", command);
   return check;
}

// ---- File names and colours --------------------------------------------------------------------

void GuiInspectorTypeFileName::initPersistFields()
{
   Parent::initPersistFields();
   bindType(TypeFilename, "GuiInspectorTypeFileName");
}

// The second argument names the method that receives the chosen file. Row 1500 with value
// "art/a.png" gives getLoadFilename("*.*", "1500.apply", "art/a.png"); and quoting keeps a quote
// mark in the value from ending the literal.
std::string GuiInspectorTypeFileName::browseCommand()
{
   return "getLoadFilename(\"*.*\", \"" + std::to_string(getId()) + ".apply\", \"" +
          GuiInspectorText::quoted(readValue()) + "\");";
}

GuiControl* GuiInspectorTypeFileName::buildEditor()
{
   GuiControl* editor = buildTextEditor();
   GuiButtonCtrl* button = new GuiButtonCtrl;
   // browseCommand is virtual, so colour rows reuse this whole method and change only the command.
   GuiInspectorText::set(button, "Command", browseCommand().c_str());
   GuiInspectorText::set(button, "text", "...");
   GuiInspectorText::set(button, "Profile", "GuiInspectorTypeFileNameProfile");
   if (!button->registerObject())
   {
      // Losing the button does not fail the row: the text editor is returned and mBrowseButton
      // stays null.
      delete button;
      return editor;
   }
   addObject(button);
   button->resize(Point2I(getPosition().x + getExtent().x - 26, getPosition().y + 2), Point2I(20, getExtent().y - 4));
   mBrowseButton = button;
   return editor;
}

// Replaces the parent's editor placement to make room for the button. For a 200 wide row c is 98,
// so the editor starts at 99 and is 77 wide. Either control can still be null, as a resize may
// come before they are built.
void GuiInspectorTypeFileName::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   const S32 c = S32(F32(getExtent().x) * 0.5f) - 2;
   if (mEditor)
      mEditor->resize(Point2I(c + 1, 0), Point2I(getExtent().x - c - 25, getExtent().y));
   if (mBrowseButton)
      mBrowseButton->resize(Point2I(getPosition().x + getExtent().x - 26, 2), Point2I(20, getExtent().y - 4));
}

void GuiInspectorTypeColor::initPersistFields()
{
   Parent::initPersistFields();
}

// The value comes before the callback here, the reverse of the file name command. With getColorI,
// row 1500 and value "255 0 0 255" the text is getColorI("255 0 0 255", "1500.apply");
std::string GuiInspectorTypeColor::browseCommand()
{
   return std::string(mPickerFunction ? mPickerFunction : "") + "(\"" + GuiInspectorText::quoted(readValue()) +
          "\", \"" + std::to_string(getId()) + ".apply\");";
}

GuiInspectorTypeColorI::GuiInspectorTypeColorI()
{
   // Has to be set before registration, because the button's command is composed once, while the
   // row is being added.
   mPickerFunction = StringTable::insert("getColorI");
}

void GuiInspectorTypeColorI::initPersistFields()
{
   GuiInspectorTypeColor::initPersistFields();
   bindType(TypeColorI, "GuiInspectorTypeColorI");
}

GuiInspectorTypeColorF::GuiInspectorTypeColorF()
{
   mPickerFunction = StringTable::insert("getColorF");
}

void GuiInspectorTypeColorF::initPersistFields()
{
   GuiInspectorTypeColor::initPersistFields();
   bindType(TypeColorF, "GuiInspectorTypeColorF");
}

// ---- Datablocks --------------------------------------------------------------------------------

void GuiInspectorDatablockField::initPersistFields()
{
   Parent::initPersistFields();
}

void GuiInspectorDatablockField::setClassName(const char* className)
{
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
      if (className && strcasecmp(rep->getClassName(), className) == 0)
      {
         mDatablockClass = rep;
         return;
      }
   Con::warnf("GuiInspectorDatablockField::setClassName - no class '%s' found!", className ? className : "");
}

GuiControl* GuiInspectorDatablockField::buildEditor()
{
   GuiPopUpMenuCtrl* popUp = new GuiPopUpMenuCtrl;
   GuiInspectorText::set(popUp, "profile", "InspectorTypeEnumProfile");
   // The current value is set as text here because this row's showValue does nothing.
   GuiInspectorText::set(popUp, "text", readValue());
   registerEditorName(popUp, "Field", mCaption);
   setAssignAndInspectCommand(popUp, mTarget, mField, mGroup);
   Vector<const char*> names;
   // Without a resolved class the list stays empty instead of offering every datablock.
   if (mDatablockClass)
      for (SimObject* member : *Sim::getDataBlockGroup())
         if (dynamic_cast<SimDataBlock*>(member) && member->getName() &&
             member->getClassRep()->isSubclassOf(mDatablockClass))
            names.pushBack(member->getName());
   sortNames(names, false);
   for (const char* name : names)
      popUp->addEntry(name, 0);
   return popUp;
}
