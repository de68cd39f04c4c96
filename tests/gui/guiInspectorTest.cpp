// guiInspectorTest.cpp -- the object inspector: groups and rows per class, typed editors, applying values, dynamic fields.
#include "guiTestSupport.h"

#include "core/stringTable.h"

#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/editor/guiEditCtrl.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorDynamicGroup.h"
#include "gui/editor/guiInspectorTypes.h"

namespace
{
   /// An inspector "Insp" on the canvas and a control "Target" to inspect.
   class GuiInspectorTest : public GuiTest
   {
   protected:
      // Target is created outside Screen: it is only inspected, never shown. The inspector pointer
      // is valid as long as Screen keeps its child.
      void SetUp() override
      {
         GuiTest::SetUp();
         eval("new GuiControl(Screen) { Extent = \"640 480\";"
              "   new GuiInspector(Insp) { Extent = \"300 400\"; };"
              "};"
              "new GuiControl(Target) { Position = \"5 6\"; Extent = \"70 80\"; };");
         canvas->setContent(control("Screen"));
         inspector = static_cast<GuiInspector*>(control("Insp"));
      }
      // Joins the group captions in display order, each followed by a semicolon; an empty
      // inspector gives an empty string.
      std::string captions() const
      {
         std::string text;
         for (GuiInspectorGroup* group : inspector->getGroups())
            text += std::string(group->mCaption) + ";";
         return text;
      }
      /// The row editor a script finds by name.
      static GuiControl* editorNamed(const char* editorClass, const char* target, const char* caption,
                                     const char* suffix = "Field")
      {
         // For a Target with id 1234 the position editor would be
         // "IE_GuiTextEditCtrl_1234_Position_Field". The target must still exist, since its id is
         // read here without a check; a row that does not exist shows up as a null result.
         const std::string name = std::string("IE_") + editorClass + "_" + Sim::findObject(target)->getIdString() + "_" +
                                  caption + "_" + suffix;
         return control(name.c_str());
      }
      // Puts "return " in front and hands back the value as text, so the argument needs its own
      // closing semicolon.
      static std::string run(const char* text) { return Con::evaluate((std::string("return ") + text).c_str(), false, "t.cs"); }

      GuiInspector* inspector = nullptr;
   };
}

// Follows the inspector through four targets in turn: a control, the same control again, an object
// of another class and names or ids that do not exist.
TEST_F(GuiInspectorTest, GroupsFollowTheClassAndRowsGetTypedEditors)
{
   eval("Insp.inspect(Target);");
   // Every GuiControl field lies in a group: no "General".
   EXPECT_EQ(captions(), "SimBase;Namespace Linking;Gui Editing;GuiControl;ToolTip;Localization;Dynamic Fields;");
   EXPECT_EQ(run("Insp.getInspectObject();"), std::string(control("Target")->getIdString()));

   GuiControl* position = editorNamed("GuiTextEditCtrl", "Target", "Position");
   ASSERT_NE(position, nullptr);
   EXPECT_STREQ(position->getValue(), "5 6");
   EXPECT_NE(editorNamed("GuiPopUpMenuCtrl", "Target", "HorizSizing"), nullptr);
   EXPECT_NE(editorNamed("GuiCheckBoxCtrl", "Target", "Visible"), nullptr);
   auto* profile = dynamic_cast<GuiPopUpMenuCtrl*>(editorNamed("GuiPopUpMenuCtrl", "Target", "Profile"));
   ASSERT_NE(profile, nullptr);
   // The pop-up offers the profiles by name, in alphabetical order.
   std::string names;
   for (S32 i = 0; i < profile->getEntryCount(); ++i)
      names += std::string(profile->getEntry(i).buf) + ";";
   EXPECT_EQ(names, "FocusProfile;GuiDefaultProfile;PassProfile;");

   // The same object again keeps the rows; another object rebuilds.
   eval("Target.Position = \"9 9\"; Insp.inspect(Target);");
   // The same pointer shows that the rows were refreshed in place and not built anew.
   EXPECT_EQ(editorNamed("GuiTextEditCtrl", "Target", "Position"), position);
   EXPECT_STREQ(position->getValue(), "9 9");
   // The id is copied now because inspecting another object deletes this editor; afterwards the
   // pointer must not be used, only a lookup by id.
   const std::string positionId = position->getIdString();
   eval("new ScriptObject(Plain);");
   eval("Insp.inspect(Plain);");
   EXPECT_EQ(captions().find("Gui Editing"), std::string::npos);
   EXPECT_FALSE(Sim::findObject(positionId.c_str()));

   // Unknown objects empty the inspector; only ids above 0 are reported.
   eval("Insp.inspect(NoSuchThing);");
   // An unknown name clears the inspector without a report, while the numeric id below also
   // produces a message.
   EXPECT_EQ(captions(), "");
   EXPECT_EQ(run("Insp.getInspectObject();"), "");
   eval("Insp.inspect(999999);");
   EXPECT_TRUE(capture.saw("inspect::inspect(): invalid object: 999999"));
}

// An edit travels from the editor's command through its row to the target, with the GUI editor
// told before and after the write.
TEST_F(GuiInspectorTest, EditorsApplyTheirTextThroughTheRowAndTellTheGuiEditor)
{
   // The post callback reads Extent when it is called, so "post:30 40" shows that the new value
   // was already in place. The pre callback logs the name only.
   eval("new GuiEditCtrl(Editor); Screen.add(Editor);"
        "$log = \"\";"
        "function Editor::onControlInspectPreApply(%this, %id) { $log = $log @ \"pre:\" @ %id.getName() @ \";\"; }"
        "function Editor::onControlInspectPostApply(%this, %id) { $log = $log @ \"post:\" @ %id.Extent @ \";\"; }"
        "Insp.inspect(Target);");
   auto* extent = static_cast<GuiTextEditCtrl*>(editorNamed("GuiTextEditCtrl", "Target", "Extent"));
   ASSERT_NE(extent, nullptr);
   extent->setText("30 40");
   // Setting the text alone changes nothing in the target; the alternate command is what applies
   // it.
   extent->execAltCommand();
   EXPECT_EQ(control("Target")->getExtent(), Point2I(30, 40));
   EXPECT_EQ(Con::getVariable("$log"), std::string("pre:Target;post:30 40;"));

   // Check boxes store 1 or 0 through the row.
   GuiControl* visible = editorNamed("GuiCheckBoxCtrl", "Target", "Visible");
   visible->setValue("0");
   visible->execCommand();
   EXPECT_FALSE(control("Target")->isVisible());

   // Enumeration pop-ups assign by script and refresh every row.
   auto* sizing = static_cast<GuiPopUpMenuCtrl*>(editorNamed("GuiPopUpMenuCtrl", "Target", "HorizSizing"));
   // The extent is changed behind the inspector's back before the pop-up's command runs. When the
   // extent editor then shows "50 60", the command must have refreshed the other rows too.
   sizing->setText("width");
   eval("Target.Extent = \"50 60\";");
   sizing->execCommand();
   EXPECT_EQ(control("Target")->mHorizSizing, GuiControl::horizResizeWidth);
   EXPECT_STREQ(extent->getValue(), "50 60");

   // A deleted target is left alone.
   eval("Target.delete();");
   extent->setText("1 1");
   extent->execAltCommand();
   EXPECT_EQ(run("Insp.getInspectObject();"), "");
}

// The two script functions are replaced by recorders, so the test sees exactly which arguments the
// browse command passes. Quotes, brackets and backslashes must arrive as part of the value and not
// be read as script.
TEST_F(GuiInspectorTest, BrowseCommandsCarryTheValueEscaped)
{
   // A quote in a value once ended the command's string early.
   eval("$picked = \"\";"
        "function getLoadFilename(%filter, %callback, %value) { $picked = %filter @ \"|\" @ %callback @ \"|\" @ %value; }"
        "function getColorI(%value, %callback) { $picked = %value @ \"|\" @ %callback; }"
        "new GuiIconButtonCtrl(Icon);"
        "new GuiControlProfile(ShapeProfile) { fontColor = \"1 2 3 4\"; };");
   // The value is set from C++, so no script parsing touches it on the way in and the quote and
   // backslash reach the field as written.
   control("Icon")->setDataField(StringTable::insert("iconBitmap"), nullptr, "a\"b);quit();\\");
   eval("Insp.inspect(Icon);");
   auto* row = dynamic_cast<GuiInspectorTypeFileName*>(editorNamed("GuiTextEditCtrl", "Icon", "iconBitmap")->getParent());
   ASSERT_NE(row, nullptr);
   ASSERT_NE(row->getBrowseButton(), nullptr);
   row->getBrowseButton()->execCommand();
   // The expected text is read back from the field, so the comparison is with what the target
   // really holds.
   const std::string value = control("Icon")->getDataField(StringTable::insert("iconBitmap"), nullptr);
   // The callback is the row's id followed by ".apply", through which a chosen file would come
   // back to this row.
   EXPECT_EQ(Con::getVariable("$picked"), "*.*|" + std::string(row->getIdString()) + ".apply|" + value);

   SimObject* shape = Sim::findObject("ShapeProfile");
   inspector->inspect(shape);
   GuiControl* color = editorNamed("GuiTextEditCtrl", "ShapeProfile", "fontColor");
   ASSERT_NE(color, nullptr);
   auto* colorRow = dynamic_cast<GuiInspectorTypeColorI*>(color->getParent());
   ASSERT_NE(colorRow, nullptr);
   // The colour function takes the value first and the callback second, the reverse of the file
   // dialog.
   colorRow->getBrowseButton()->execCommand();
   EXPECT_EQ(Con::getVariable("$picked"), "1 2 3 4|" + std::string(colorRow->getIdString()) + ".apply");
}

TEST_F(GuiInspectorTest, DynamicFieldsAreAddedRenamedAndRemoved)
{
   // The names are chosen for two checks: dynamicField and dynamicField001 are taken, so the next
   // free name is dynamicField002, and the mixed case of Alpha and zeta tests the sorting.
   eval("Target.dynamicField = 1; Target.dynamicField001 = 2; Target.zeta = 3; Target.Alpha = 4;"
        "Insp.inspect(Target);");
   auto* group = dynamic_cast<GuiInspectorDynamicGroup*>(inspector->findGroup("Dynamic Fields"));
   ASSERT_NE(group, nullptr);
   eval((std::string(group->getIdString()) + ".addDynamicField();").c_str());
   EXPECT_EQ(run("Target.dynamicField002;"), "defaultValue");
   std::string order;
   for (GuiInspectorField* row : group->getRows())
      order += std::string(row->rowName()) + ";";
   EXPECT_EQ(order, "Alpha;dynamicField;dynamicField001;dynamicField002;zeta;");
   // The row with the add button has to stay below the fields, even after a new one is inserted.
   EXPECT_EQ(group->getStack()->last(), group->getAddRow());

   // Renaming through the name editor; bad names are refused.
   auto* zeta = static_cast<GuiInspectorDynamicField*>(group->findRow("zeta"));
   GuiControl* rename = editorNamed("GuiTextEditCtrl", "Target", "zeta", "Rename");
   // The name editor differs from the value editor only by the suffix "Rename". It is looked up
   // under the old name, before the field is renamed.
   ASSERT_NE(rename, nullptr);
   static_cast<GuiTextEditCtrl*>(rename)->setText("omega");
   rename->execAltCommand();
   // Renaming moves the value: omega has it and zeta no longer exists.
   EXPECT_EQ(run("Target.omega;"), "3");
   EXPECT_EQ(run("Target.zeta;"), "");
   // One name with a space, one with punctuation and one that starts with a digit; none can be a
   // field name. The same row object is used after the rename, so it now stands for omega.
   for (const char* bad : {"two words", "x;quit();", "9lives"})
   {
      zeta->renameField(bad);
      EXPECT_TRUE(capture.saw("GuiInspectorDynamicField::renameField - Invalid field name specified!")) << bad;
      // All three names give the same message, so it must be cleared before the next one is tried.
      capture.clear();
   }
   EXPECT_EQ(run("Target.omega;"), "3");

   // The value editor now assigns the field directly.
   GuiControl* value = zeta->getEditor();
   static_cast<GuiTextEditCtrl*>(value)->setText("33");
   value->execAltCommand();
   EXPECT_EQ(run("Target.omega;"), "33");
}

// A row cannot be deleted while its own button is still running a command. The group drops it from
// its list at once, and the object itself goes later, when the simulation next processes its time.
TEST_F(GuiInspectorTest, RowsDroppedByARebuildAreDeletedAfterTheCommand)
{
   eval("Target.alpha = 1; Target.beta = 2; Insp.inspect(Target);");
   auto* group = dynamic_cast<GuiInspectorDynamicGroup*>(inspector->findGroup("Dynamic Fields"));
   ASSERT_NE(group, nullptr);
   GuiInspectorField* alpha = group->findRow("alpha");
   ASSERT_NE(alpha, nullptr);
   // The id outlives the row, so the test can ask whether the object still exists without touching
   // a pointer that may be stale.
   const SimObjectId alphaId = alpha->getId();
   // The row's own delete button rebuilds the group while its command runs.
   GuiControl* remove = nullptr;
   // The delete button has no name to search for, so it is recognised as the icon button among the
   // row's children that is not the value editor.
   for (SimObject* child : *alpha)
      if (child != alpha->getEditor() && std::string(child->getClassName()) == "GuiIconButtonCtrl")
         remove = static_cast<GuiControl*>(child);
   ASSERT_NE(remove, nullptr);
   remove->execCommand();
   EXPECT_EQ(run("Target.alpha;"), "");
   EXPECT_EQ(group->getRows().size(), 1u);
   // The list is already one row shorter, but the object must still be alive because its button's
   // command has only just returned.
   EXPECT_NE(Sim::findObjectById(alphaId), nullptr);
   // Advancing by zero is enough to carry out the pending deletion.
   Sim::advanceTime(0);
   EXPECT_EQ(Sim::findObjectById(alphaId), nullptr);
   EXPECT_NE(group->findRow("beta"), nullptr);
}

TEST_F(GuiInspectorTest, DatablockFieldsListTheirClassAndChoosingSetsTheField)
{
   // Room is a datablock of another class and must not be offered. The lower-case beta shows that
   // sorting ignores case: by character code it would come before Gamma in descending order.
   eval("datablock AudioDescription(Alpha) { volume = 1; };"
        "datablock AudioDescription(beta) { volume = 1; };"
        "datablock AudioDescription(Gamma) { volume = 1; };"
        "datablock AudioEnvironment(Room) { useRoom = true; };"
        "datablock AudioProfile(Sound) { description = beta; };"
        "Insp.inspect(Sound);");
   auto* popUp = dynamic_cast<GuiPopUpMenuCtrl*>(editorNamed("GuiPopUpMenuCtrl", "Sound", "description"));
   ASSERT_NE(popUp, nullptr);
   EXPECT_NE(dynamic_cast<GuiInspectorDatablockField*>(popUp->getParent()), nullptr);
   // Only datablocks of the field's class, Z before A.
   std::string names;
   for (S32 i = 0; i < popUp->getEntryCount(); ++i)
      names += std::string(popUp->getEntry(i).buf) + ";";
   EXPECT_EQ(names, "Gamma;beta;Alpha;");

   // Choosing the last row (every entry has id 0) assigns that datablock and refreshes the rows.
   eval("Sound.filename = \"chosen.wav\";");
   // The list exists only once the pop-up is opened, so it is fetched after this call.
   popUp->onAction();
   GuiPopupTextListCtrl* list = popUp->getList();
   ASSERT_NE(list, nullptr);
   GuiEvent e;
   // Rows count from 0, so two cell heights plus one pixel is just inside the third row, Alpha.
   e.mousePoint = list->localToGlobal(Point2I(2, 2 * list->getCellSize().y + 1));
   e.mouseClickCount = 1;
   list->onMouseUp(e);
   EXPECT_EQ(run("Sound.description.getName();"), "Alpha");
   EXPECT_STREQ(popUp->getText(), "Alpha");
   // The file name was set by script before the choice, so seeing it here shows that the other
   // rows were refreshed as well.
   EXPECT_STREQ(editorNamed("GuiTextEditCtrl", "Sound", "filename")->getValue(), "chosen.wav");
}
