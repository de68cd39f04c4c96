// guiInspectorTypes.h -- inspector rows with editors for particular field types: enumerations, profiles, booleans, file names, colours, datablocks.
#pragma once

#include "gui/editor/guiInspectorField.h"

#include "gui/controls/guiButtonCtrl.h"

/// Each row class names itself on its console type when its class record
/// is initialised, so `GuiInspectorGroup::makeFieldRow` creates it by name.

/// A pop-up of the field's enumeration; choosing assigns the text by script
/// and re-inspects the target.  apply and readValue ignore array indices
/// and call no inspect hooks.
class GuiInspectorTypeEnum : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeEnum);
   static void initPersistFields();
   GuiControl* buildEditor() override;
   void showValue(const char* text) override;
   void apply(const char* text) override;
   const char* readValue() override;

protected:
   /// A pop-up with the enumeration profile and the current value as text.
   GuiControl* buildPopUp();
};

/// The names of the profiles in "GuiDataGroup", A to Z ignoring case.
class GuiInspectorTypeGuiProfile : public GuiInspectorTypeEnum
{
   typedef GuiInspectorTypeEnum Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeGuiProfile);
   static void initPersistFields();
   GuiControl* buildEditor() override;
};

class GuiInspectorTypeCheckBox : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeCheckBox);
   static void initPersistFields();
   GuiControl* buildEditor() override;
};

/// A text editor and a "..." button whose command calls a script picker
/// with the value the field had when the row was built (escaped into the
/// command's quoted text).
class GuiInspectorTypeFileName : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeFileName);
   static void initPersistFields();
   GuiControl* buildEditor() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   GuiButtonCtrl* getBrowseButton() const { return mBrowseButton; }

protected:
   /// The browse command for the current value.
   virtual std::string browseCommand();
   SimObjectPtr<GuiButtonCtrl> mBrowseButton;
};

/// As the file name row; the button calls the picker function.
class GuiInspectorTypeColor : public GuiInspectorTypeFileName
{
   typedef GuiInspectorTypeFileName Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeColor);
   static void initPersistFields();

protected:
   std::string browseCommand() override;
   StringTableEntry mPickerFunction = nullptr;
};

class GuiInspectorTypeColorI : public GuiInspectorTypeColor
{
   typedef GuiInspectorTypeColor Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeColorI);
   GuiInspectorTypeColorI();
   static void initPersistFields();
};

class GuiInspectorTypeColorF : public GuiInspectorTypeColor
{
   typedef GuiInspectorTypeColor Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorTypeColorF);
   GuiInspectorTypeColorF();
   static void initPersistFields();
};

/// A pop-up of the datablocks of one class (and its subclasses), Z to A
/// ignoring case; choosing assigns by script and re-inspects.
class GuiInspectorDatablockField : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorDatablockField);
   GuiInspectorDatablockField() {}
   explicit GuiInspectorDatablockField(const char* className) { setClassName(className); }
   static void initPersistFields();
   /// Warns and keeps the class when no class has that name (ignoring case).
   void setClassName(const char* className);
   GuiControl* buildEditor() override;
   void showValue(const char* text) override {}

private:
   AbstractClassRep* mDatablockClass = nullptr;
};
