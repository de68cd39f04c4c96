// guiInspector.cpp -- the object inspector: building and refreshing its groups for a target object.
#include "gui/editor/guiInspector.h"

#include "gui/controls/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/guiInspectorDynamicGroup.h"
#include "gui/editor/guiInspectorGroup.h"

#include <strings.h>

// Shows an object as a stack of field groups. inspect either refreshes the existing groups, when
// the target is unchanged, or clears them and builds new ones from the class's field list through
// addGroup. mGroups holds plain pointers beside the child list, so a group has to leave it before
// it is deleted.
IMPLEMENT_CONOBJECT(GuiInspector);

GuiInspector::GuiInspector()
{
   mPadding = 1;
}

GuiInspector::~GuiInspector()
{
   mGroups.clear();
}

void GuiInspector::initPersistFields()
{
   Parent::initPersistFields();
}

void GuiInspector::onRemove()
{
   clearGroups();
   Parent::onRemove();
}

void GuiInspector::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   // In a parent 300 wide with a bar of 16, the width becomes 280.
   if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent()))
      setWidth(newParentExtent.x - scroll->getBarThickness() - 4);
   else
      Parent::parentResized(oldParentExtent, newParentExtent);
}

void GuiInspector::clearGroups()
{
   mTarget = nullptr;
   // Deleting one group may take others with it, so the loop goes over weak pointers and skips
   // those that have become null. mGroups is emptied first, so it never holds a deleted group
   // meanwhile.
   Vector<SimObjectPtr<GuiInspectorGroup>> groups;
   for (GuiInspectorGroup* group : mGroups)
      groups.pushBack(group);
   mGroups.clear();
   for (const SimObjectPtr<GuiInspectorGroup>& group : groups)
      if (group && group->isProperlyAdded())
         group->deleteObject();
}

GuiInspectorGroup* GuiInspector::findGroup(const char* caption) const
{
   for (GuiInspectorGroup* group : mGroups)
      if (strcasecmp(group->mCaption, caption) == 0)
         return group;
   return nullptr;
}

GuiInspectorGroup* GuiInspector::addGroup(GuiInspectorGroup* group)
{
   if (!group->registerObject())
   {
      delete group;
      return nullptr;
   }
   mGroups.pushBack(group);
   addObject(group);
   return group;
}

void GuiInspector::inspect(SimObject* object)
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return;
   // A rebuild may delete the focused control; the weak pointer is then null and the focus is not
   // restored.
   SimObjectPtr<GuiControl> focus = canvas->mFirstResponder.get();
   if (object && object == mTarget)
   {
      const Vector<GuiInspectorGroup*> groups = mGroups;
      for (GuiInspectorGroup* group : groups)
         group->inspectGroup();
   }
   else
   {
      clearGroups();
      mTarget = object;
      GuiInspectorGroup* general = addGroup(new GuiInspectorGroup("General", object, this));
      for (const AbstractClassRep::Field& field : object->getClassRep()->getFieldList())
         if (field.type == AbstractClassRep::StartGroupFieldType && !findGroup(field.groupName))
            addGroup(new GuiInspectorGroup(field.groupName, object, this));
      addGroup(new GuiInspectorDynamicGroup("Dynamic Fields", object, this));
      // General is built first so that it leads the stack, and is taken out again if it turned out
      // to have no rows.
      if (general && (!general->getStack() || general->getStack()->empty()))
      {
         mGroups.remove(general);
         general->deleteObject();
         updateStack();
      }
   }
   if (focus)
      canvas->setFirstResponderTo(focus);
}
