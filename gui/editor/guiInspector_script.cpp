// guiInspector_script.cpp -- script methods of the inspector, its rows and its dynamic-field group.
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorDynamicGroup.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "platform/platformString.h"

// Lets script drive the inspector, its rows and its dynamic-field group by passing each call on to
// the C++ object. Commands composed by the rows arrive here too, through apply or inspect. When
// inspect finds no object it clears the groups, and warns only if the argument reads as a positive
// number, so 0 or an unknown name clears them quietly.
ConsoleMethod(GuiInspector, inspect, void, 3, 3, "(object): shows its fields; an unknown object empties the inspector")
{
   if (SimObject* target = Sim::findObject(argv[2]))
   {
      object->inspect(target);
      return;
   }
   if (Platform::atoi(argv[2]) > 0)
      Con::warnf("%s::inspect(): invalid object: %s", argv[0], argv[2]);
   object->clearGroups();
}

ConsoleMethod(GuiInspector, getInspectObject, const char*, 2, 2, "(): the target's id, \"\" when none")
{
   SimObject* target = object->getTarget();
   return target ? target->getIdString() : "";
}

ConsoleMethod(GuiInspector, setName, void, 3, 3, "(newName): renames the target")
{
   if (SimObject* target = object->getTarget())
      target->assignName(argv[2]);
}

ConsoleMethod(GuiInspectorField, apply, void, 3, 3, "(text): stores the text in the field")
{
   // The call is virtual, so typed rows run their own apply.
   object->apply(argv[2]);
}

ConsoleMethod(GuiInspectorDynamicGroup, inspectGroup, bool, 2, 2, "(): rebuilds the rows")
{
   return object->inspectGroup();
}

ConsoleMethod(GuiInspectorDynamicGroup, addDynamicField, void, 2, 2, "(): a new field \"dynamicField...\"")
{
   object->addDynamicField();
}

ConsoleMethod(GuiInspectorDynamicField, renameField, void, 3, 3, "(newName)")
{
   // Interned so the name outlives argv if renaming runs other script.
   object->renameField(StringTable::insert(argv[2]));
}
