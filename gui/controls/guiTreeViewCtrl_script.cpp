// guiTreeViewCtrl_script.cpp -- the tree view's script methods.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
   // Script passes ids as text. An id of 0 goes on as it stands: getItem answers null for it,
   // while removeItem takes it as the whole tree.
   S32 idArg(const char* text) { return Platform::atoi(text); }

   /// The item, or null with the error "GuiTreeViewCtrl::<what>: invalid item id!".
   GuiTreeViewCtrl::Item* itemArg(GuiTreeViewCtrl* tree, const char* text, const char* what)
   {
      // Used by the getters that need the item itself. Callers still have to test for null,
      // because the error is reported here but the script call goes on and must answer something.
      GuiTreeViewCtrl::Item* item = tree->getItem(idArg(text));
      if (!item)
         Con::errorf("GuiTreeViewCtrl::%s: invalid item id!", what);
      return item;
   }

   // Turns a link into a script value. Ids are slot + 1, so 0 can't belong to a live item and is
   // free to mean "no such neighbour".
   S32 linkId(const GuiTreeViewCtrl::Item* link) { return link ? link->id : 0; }

   /// The parent's first child (sibling order) whose value equals value
   /// ignoring ASCII case.
   S32 childByValue(GuiTreeViewCtrl* tree, const char* parentId, const char* value)
   {
      GuiTreeViewCtrl::Item* parent = tree->getItem(idArg(parentId));
      // An unknown parent leaves child null, so the loop is skipped and the answer is 0. Inspector
      // items are passed over, since they stand for objects and carry no script value. With
      // children valued "Red" and "blue", asking for "BLUE" gives the second one's id.
      for (GuiTreeViewCtrl::Item* child = parent ? parent->child : nullptr; child; child = child->next)
         if (!child->isInspectorData() && Platform::stricmp(child->value.c_str(), value) == 0)
            return child->id;
      return 0;
   }
}

// The argument counts include the method name and the object, so script arguments start at argv[2]
// and "3, 4" means one required and one optional.
ConsoleMethod(GuiTreeViewCtrl, open, void, 3, 4, "(set [, okToEdit]) mirrors the named set")
{
   SimSet* set = nullptr;
   // A failed lookup warns but does not return: set stays null and is handed to inspectObject,
   // which is what leaves the tree empty.
   if (!Sim::findObject(argv[2], set))
      Con::warnf("GuiTreeViewCtrl::open - '%s' names no SimSet; the tree is left empty.", argv[2]);
   // Editing is allowed unless the script passes a false second argument.
   object->inspectObject(set, argc < 4 || Platform::atob(argv[3]));
}

ConsoleMethod(GuiTreeViewCtrl, buildIconTable, bool, 3, 3, "(icons) ':'-separated bitmap names")
{
   return object->buildIconTable(argv[2]);
}

ConsoleMethod(GuiTreeViewCtrl, insertItem, S32, 4, 8,
              "(parent, text [, value [, icon [, normalImage [, expandedImage]]]]) the new id, 0 on failure")
{
   // Each optional argument is read only when argc shows it was passed. A call with just parent
   // and text has argc 4 and gets empty strings and image index 0 for the rest.
   return object->insertItem(idArg(argv[2]), argv[3], argc > 4 ? argv[4] : "", argc > 5 ? argv[5] : "",
                             S16(argc > 6 ? Platform::atoi(argv[6]) : 0), S16(argc > 7 ? Platform::atoi(argv[7]) : 0));
}

ConsoleMethod(GuiTreeViewCtrl, editItem, bool, 5, 5, "(id, text, value)")
{
   return object->editItem(idArg(argv[2]), argv[3], argv[4]);
}

ConsoleMethod(GuiTreeViewCtrl, removeItem, bool, 3, 3, "(id) 0 removes every item")
{
   return object->removeItem(idArg(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, removeAllChildren, void, 3, 3, "(id)")
{
   object->removeAllChildren(idArg(argv[2]));
}

// Goes through the id 0 case because that one spares the objects; removeItem with a real id
// deletes the objects of the inspector items it removes.
ConsoleMethod(GuiTreeViewCtrl, clear, void, 2, 2, "() removes every item, keeping the objects")
{
   object->removeItem(0);
}

ConsoleMethod(GuiTreeViewCtrl, buildVisibleTree, void, 3, 3, "(force)")
{
   object->buildVisibleTree(Platform::atob(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, expandItem, bool, 3, 4, "(id [, expand])")
{
   return object->setItemExpanded(idArg(argv[2]), argc < 4 || Platform::atob(argv[3]));
}

ConsoleMethod(GuiTreeViewCtrl, moveItemUp, void, 3, 3, "(id)")
{
   object->moveItemUp(idArg(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, moveItemDown, void, 3, 3, "(id)")
{
   object->moveItemDown(idArg(argv[2]));
}

// Starting point for a script walk: go on with getNextSibling and getChild until they answer 0.
ConsoleMethod(GuiTreeViewCtrl, getFirstRootItem, S32, 2, 2, "()")
{
   return linkId(object->getRoot());
}

ConsoleMethod(GuiTreeViewCtrl, getItemCount, S32, 2, 2, "()")
{
   return object->getItemCount();
}

// A 0 can mean a childless item or a bad id; the bad id also logs an error. The three getters
// below work the same way.
ConsoleMethod(GuiTreeViewCtrl, getChild, S32, 3, 3, "(id)")
{
   GuiTreeViewCtrl::Item* item = itemArg(object, argv[2], "getChild");
   return item ? linkId(item->child) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getParent, S32, 3, 3, "(id)")
{
   GuiTreeViewCtrl::Item* item = itemArg(object, argv[2], "getParent");
   return item ? linkId(item->parent) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getNextSibling, S32, 3, 3, "(id)")
{
   GuiTreeViewCtrl::Item* item = itemArg(object, argv[2], "getNextSibling");
   return item ? linkId(item->next) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getPrevSibling, S32, 3, 3, "(id)")
{
   GuiTreeViewCtrl::Item* item = itemArg(object, argv[2], "getPrevSibling");
   return item ? linkId(item->prev) : 0;
}

ConsoleMethod(GuiTreeViewCtrl, getItemText, const char*, 3, 3, "(id)")
{
   GuiTreeViewCtrl::Item* item = itemArg(object, argv[2], "getItemText");
   if (!item)
      return "";
   // An inspector item's row text is made from its object, so there is no stored script text to
   // hand out.
   if (item->isInspectorData())
   {
      Con::errorf("Tried to get the text for item %d, which is InspectorData!", S32(item->id));
      return "";
   }
   // The text is copied because the item's own string may change or go away while the script still
   // holds the result.
   return Con::copyToReturnBuffer(item->text.c_str());
}

ConsoleMethod(GuiTreeViewCtrl, getItemValue, const char*, 3, 3, "(id) an inspector item answers its object's id")
{
   GuiTreeViewCtrl::Item* item = itemArg(object, argv[2], "getItemValue");
   if (!item)
      return "";
   // The object may have been deleted while its item is still in the tree, hence the test before
   // asking for its id.
   if (item->isInspectorData())
      return item->object ? item->object->getIdString() : "";
   return Con::copyToReturnBuffer(item->value.c_str());
}

// Registered with a minimum of 2 so that a call with too few arguments reaches the warning below
// and gets "".
ConsoleMethod(GuiTreeViewCtrl, getTextToRoot, const char*, 2, 4, "(id, delimiter)")
{
   if (argc < 4)
   {
      Con::warnf("GuiTreeViewCtrl::getTextToRoot - Invalid number of arguments!");
      return "";
   }
   return object->getTextToRoot(idArg(argv[2]), argv[3]);
}

ConsoleMethod(GuiTreeViewCtrl, findItemByName, S32, 3, 3, "(text) 0 when none")
{
   return object->findItemByName(argv[2]);
}

// A miss is -1 here but 0 in findItemByName. Since -1 counts as true in a condition, scripts have
// to compare the result.
ConsoleMethod(GuiTreeViewCtrl, findItemByObjectId, S32, 3, 3, "(objectId) -1 when none")
{
   return object->findItemByObjectId(idArg(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, scrollVisible, void, 3, 3, "(id)")
{
   // Unlike the getters, an unknown id is ignored here without an error.
   if (GuiTreeViewCtrl::Item* item = object->getItem(idArg(argv[2])))
      object->scrollVisible(item);
}

ConsoleMethod(GuiTreeViewCtrl, scrollVisibleByObjectId, S32, 3, 3, "(objectId) 1 or 0")
{
   return object->scrollVisibleByObjectId(idArg(argv[2])) ? 1 : 0;
}

ConsoleMethod(GuiTreeViewCtrl, selectItem, bool, 3, 4, "(id [, select])")
{
   return object->setItemSelected(idArg(argv[2]), argc < 4 || Platform::atob(argv[3]));
}

ConsoleMethod(GuiTreeViewCtrl, addSelection, void, 3, 3, "(id)")
{
   object->addSelection(idArg(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, removeSelection, void, 3, 3, "(id)")
{
   object->removeSelection(idArg(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, addChildSelectionByValue, void, 4, 4, "(parent, value)")
{
   // The id can be tested directly because a live item's id is never 0. With several equal values,
   // the first child in sibling order is taken.
   if (const S32 id = childByValue(object, argv[2], argv[3]))
      object->addSelection(id);
}

ConsoleMethod(GuiTreeViewCtrl, removeChildSelectionByValue, void, 4, 4, "(parent, value)")
{
   if (const S32 id = childByValue(object, argv[2], argv[3]))
      object->removeSelection(id);
}

ConsoleMethod(GuiTreeViewCtrl, clearSelection, void, 2, 2, "()")
{
   object->clearSelection();
}

ConsoleMethod(GuiTreeViewCtrl, deleteSelection, void, 2, 2, "()")
{
   object->deleteSelection();
}

ConsoleMethod(GuiTreeViewCtrl, lockSelection, void, 2, 3, "([lock])")
{
   object->lockSelection(argc < 3 || Platform::atob(argv[2]));
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItem, S32, 2, 2, "() the last selected item id")
{
   return object->getSelectedItem();
}

// Counts the selected items that exist. getSelectedItemList prints the remembered ids, which may
// include items not built yet, so the two can differ.
ConsoleMethod(GuiTreeViewCtrl, getSelectedItemsCount, S32, 2, 2, "()")
{
   return S32(object->getSelectedItems().size());
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedItemList, const char*, 2, 2, "() the selected ids")
{
   return object->getSelectedItemList();
}

ConsoleMethod(GuiTreeViewCtrl, getSelectedObject, S32, 2, 2, "() -1 unless the last selected item shows an object")
{
   return object->getSelectedObject();
}
