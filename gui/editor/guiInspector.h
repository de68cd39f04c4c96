// guiInspector.h -- the object inspector: a stack of collapsible field groups that edit one object's fields.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "gui/controls/guiStackCtrl.h"

class GuiInspectorGroup;

/// One group per field group of the target's class (in the order of the
/// class's group entries), "General" for the fields outside every group
/// (left out when it has none) and "Dynamic Fields" last.  The groups are
/// the inspector's children; `groups` only lists them.
class GuiInspector : public GuiStackControl
{
   typedef GuiStackControl Parent;

public:
   DECLARE_CONOBJECT(GuiInspector);
   GuiInspector();
   ~GuiInspector() override;
   static void initPersistFields();

   void onRemove() override;
   /// Inside a scroll control: the parent width less the scroll bar and 4.
   void parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;

   /// The same target refreshes every group; a new one rebuilds them.
   /// Nothing when the inspector is under no canvas.  The focus stays where it was.
   void inspect(SimObject* object);
   /// Deletes every group; no target afterwards.
   void clearGroups();
   SimObject* getTarget() const { return mTarget; }
   const Vector<GuiInspectorGroup*>& getGroups() const { return mGroups; }
   /// Null when no group has that caption (ignoring case).
   GuiInspectorGroup* findGroup(const char* caption) const;

private:
   /// Created, registered and added; null when registration fails.
   GuiInspectorGroup* addGroup(GuiInspectorGroup* group);

   Vector<GuiInspectorGroup*> mGroups;
   SimObjectPtr<SimObject> mTarget;
};
