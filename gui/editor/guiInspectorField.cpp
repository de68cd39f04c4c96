// guiInspectorField.cpp -- the inspector row: binding, caption layout and drawing, the text editor and applying values.
#include "gui/editor/guiInspectorField.h"

#include "console/language/scriptScanner.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/editor/guiInspectorGroup.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Ties one field of a target object to a caption and an editor control, and carries values both
// ways between them. Registering a row runs onAdd, which asks the virtual buildEditor for a
// control, places it and fills it from readValue. Edits come back as script: the editor's commands
// call the row's apply by id, which writes the target and shows the text again. Target and field
// therefore have to be bound before registration, since the editor's name and first value are
// taken from them.
IMPLEMENT_CONOBJECT(GuiInspectorField);

namespace GuiInspectorText
{
   void set(SimObject* object, const char* field, const char* value)
   {
      object->setDataField(StringTable::insert(field), nullptr, value);
   }

   // The buffer allows four output characters for each input character plus the terminator, so a
   // three-character text gets 13 bytes; it is then cut at the terminator. Null is treated as
   // empty text.
   std::string quoted(const char* text)
   {
      const std::string source = text ? text : "";
      std::string out(source.size() * 4 + 1, '\0');
      Con::expandEscape(&out[0], source.c_str());
      out.resize(std::strlen(out.c_str()));
      return out;
   }

   bool isIdentifier(const char* name)
   {
      // The cast to U8 is needed because isdigit and isalnum are undefined for negative char
      // values.
      if (!name || !*name || std::isdigit(U8(*name)))
         return false;
      for (const char* c = name; *c; ++c)
         if (!std::isalnum(U8(*c)) && *c != '_')
            return false;
      return true;
   }
}

GuiInspectorField::GuiInspectorField()
{
   mCaption = StringTable::insert("");
   mBounds.set(0, 0, 100, 18);
   mCanSave = false;
}

GuiInspectorField::GuiInspectorField(GuiInspectorGroup* group, SimObject* target, const AbstractClassRep::Field* field)
   : GuiInspectorField()
{
   mGroup = group;
   mTarget = target;
   mField = field;
   if (field)
      mCaption = field->fieldName;
}

void GuiInspectorField::initPersistFields()
{
   Parent::initPersistFields();
}

void GuiInspectorField::bindField(const AbstractClassRep::Field* field, const char* arrayIndex)
{
   mField = field;
   if (!field)
      return;
   // With an index the caption joins both parts, so field "skin" with index "2" shows "skin2", and
   // reads and writes address that element alone.
   if (arrayIndex)
   {
      mArrayIndex = StringTable::insert(arrayIndex);
      mCaption = StringTable::insert((std::string(field->fieldName) + arrayIndex).c_str(), true);
   }
   else
      mCaption = field->fieldName;
}

// The editor is built here and not in the constructor because buildEditor is virtual and the
// commands contain the row's id, which exists only once the row is registered.
bool GuiInspectorField::onAdd()
{
   if (!Parent::onAdd() || !mTarget)
      return false;
   GuiControl* editor = buildEditor();
   if (!editor)
      return false;
   // Must be set before placeEditor and showValue, which do nothing while it is null.
   mEditor = editor;
   addObject(editor);
   placeEditor();
   GuiInspectorText::set(this, "profile", "GuiInspectorFieldProfile");
   showValue(readValue());
   return true;
}

// For a 200 by 18 row c is 100, so the editor starts at x 101 and is 95 wide and 17 high, leaving
// 4 pixels free on the right.
void GuiInspectorField::placeEditor()
{
   if (!mEditor)
      return;
   const S32 c = captionWidth();
   mEditor->resize(Point2I(c + 1, 1), Point2I(getExtent().x - c - 5, getExtent().y - 1));
}

void GuiInspectorField::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   placeEditor();
}

void GuiInspectorField::registerEditorName(GuiControl* editor, const char* suffix, const char* part)
{
   char name[512];
   std::snprintf(name, sizeof(name), "IE_%s_%d_%s_%s", editor->getClassName(), mTarget ? S32(mTarget->getId()) : 0,
                 part ? part : "", suffix);
   editor->registerObjectWithName(name);
}

GuiControl* GuiInspectorField::buildTextEditor()
{
   GuiTextEditCtrl* editor = new GuiTextEditCtrl;
   GuiInspectorText::set(editor, "profile", "GuiInspectorTextEditProfile");
   registerEditorName(editor, "Field", mCaption);
   char command[128];
   // The editor is already registered at this point, so its id is valid. Row 1500 with editor 1501
   // gives "1500.apply(1501.getText());".
   std::snprintf(command, sizeof(command), "%d.apply(%d.getText());", getId(), editor->getId());
   GuiInspectorText::set(editor, "AltCommand", command);
   GuiInspectorText::set(editor, "Validate", command);
   return editor;
}

GuiControl* GuiInspectorField::buildEditor()
{
   return buildTextEditor();
}

// Acts only on a GuiTextEditCtrl; for any other control the cast gives null and nothing changes.
void GuiInspectorField::showValue(const char* text)
{
   if (GuiTextEditCtrl* edit = dynamic_cast<GuiTextEditCtrl*>(mEditor.get()))
      edit->setText(text);
}

const char* GuiInspectorField::rowName()
{
   if (!mField)
      return "";
   if (!mArrayIndex)
      return mField->fieldName;
   // Must have the same form as the name GuiInspectorGroup::inspectGroup builds, or findRow would
   // miss the row and a second one would be added.
   return StringTable::insert((std::string(mField->fieldName) + mArrayIndex).c_str(), true);
}

void GuiInspectorField::apply(const char* text)
{
   if (!mTarget || !mField)
      return;
   SimObjectPin pin(this);
   // Copied before the first hook, so the write and showValue use the same text even if the code
   // they run overwrites the caller's buffer.
   const std::string value = text ? text : "";
   mTarget->inspectPreApply();
   // Tested again after each call that can run other code, because the pointer turns null when the
   // target is deleted.
   if (mTarget)
      mTarget->setDataField(mField->fieldName, mArrayIndex, value.c_str());
   showValue(value.c_str());
   if (mTarget)
      mTarget->inspectPostApply();
}

const char* GuiInspectorField::readValue()
{
   if (!mTarget || !mField)
      return "";
   return mTarget->getDataField(mField->fieldName, mArrayIndex);
}

void GuiInspectorField::onRender(Point2I offset, const RectI& updateRect)
{
   GuiControlProfile* profile = mProfile;
   GFont* font = profile ? profile->getFont() : nullptr;
   if (mCaption && *mCaption && font)
   {
      const S32 c = captionWidth();
      RectI clip = dglGetClipRect();
      if (clip.intersect(RectI(offset, Point2I(c, getExtent().y))))
      {
         ColorF saved;
         dglGetBitmapModulationF(&saved);
         dglSetBitmapModulation(profile->fontColor().toColorF());
         dglSetClipRect(RectI(clip.point, Point2I(c, clip.extent.y)));
         // The caption ends 6 pixels before the split: with c = 100 and text 40 wide it starts at
         // 54. Wider text starts left of the row and is clipped there.
         const S32 x = offset.x + c - S32(font->measureText(reinterpret_cast<const UTF8*>(mCaption))) - 6;
         // Centres the text vertically: height 18 with a 13 pixel font gives floor(2.5) = 2.
         const S32 y = offset.y + S32(std::floor(F32(getExtent().y - font->getHeight()) * 0.5f));
         dglDrawText(font, Point2I(x, y), reinterpret_cast<const UTF8*>(mCaption), profile->mFontColors);
         dglSetBitmapModulation(saved);
         dglSetClipRect(clip);
      }
   }
   Parent::onRender(offset, updateRect);
}
