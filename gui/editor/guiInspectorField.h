// guiInspectorField.h -- one inspector row: a caption and an editor control that writes one field of the target.
#pragma once

#include "console/objects/consoleObject.h"
#include "console/objects/simObjectPtr.h"
#include "gui/core/guiControl.h"

#include <string>

class GuiInspectorGroup;

/// The row splits its width at c = floor(0.5 * width): the caption is drawn
/// right-aligned in the first c pixels, the editor starts at c + 1.  The
/// editor is registered as "IE_<class>_<target id>_<caption>_Field"; its
/// commands call the row's `apply`.
class GuiInspectorField : public GuiControl
{
   typedef GuiControl Parent;

public:
   DECLARE_CONOBJECT(GuiInspectorField);
   GuiInspectorField();
   GuiInspectorField(GuiInspectorGroup* group, SimObject* target, const AbstractClassRep::Field* field);
   static void initPersistFields();

   /// False without a target or an editor.
   bool onAdd() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   virtual void bindTarget(SimObject* object) { mTarget = object; }
   virtual void bindGroup(GuiInspectorGroup* group) { mGroup = group; }
   /// arrayIndex: decimal element text, or null for the whole field.
   virtual void bindField(const AbstractClassRep::Field* field, const char* arrayIndex = nullptr);
   /// A text editor applying its text on Return and when it loses focus.
   virtual GuiControl* buildEditor();
   virtual void showValue(const char* text);
   /// "" without a field.
   virtual const char* rowName();
   /// The target's inspect hooks around the field write.
   virtual void apply(const char* text);
   /// "" without target or field.
   virtual const char* readValue();

   GuiControl* getEditor() const { return mEditor; }
   StringTableEntry getCaption() const { return mCaption; }
   SimObject* getTarget() const { return mTarget; }
   GuiInspectorGroup* getOwnerGroup() const { return mGroup; }
   const AbstractClassRep::Field* getField() const { return mField; }
   /// floor(0.5 * width).
   S32 captionWidth() const { return S32(F32(getExtent().x) * 0.5f); }

protected:
   /// "IE_<editor class>_<target id>_<caption>_<suffix>".
   void registerEditorName(GuiControl* editor, const char* suffix, const char* part);
   /// The editor at (c + 1, 1), extent (width - c - 5, height - 1).
   void placeEditor();
   /// A text editor with "AltCommand" and "Validate" "<row>.apply(<editor>.getText());".
   GuiControl* buildTextEditor();

   StringTableEntry mCaption;
   SimObjectPtr<GuiInspectorGroup> mGroup;
   SimObjectPtr<SimObject> mTarget;
   const AbstractClassRep::Field* mField = nullptr;
   StringTableEntry mArrayIndex = nullptr;
   SimObjectPtr<GuiControl> mEditor;
};

namespace GuiInspectorText
{
   /// Sets a field of an editor control from text (the fields scripts use).
   void set(SimObject* object, const char* field, const char* value);
   /// text escaped for a quoted script literal.
   std::string quoted(const char* text);
   /// Letters, digits and '_', not starting with a digit; false for "".
   bool isIdentifier(const char* name);
}
