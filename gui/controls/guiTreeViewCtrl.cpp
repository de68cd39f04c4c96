// guiTreeViewCtrl.cpp -- the tree view's item store, set mirroring, visible rows and selection model.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "console/objects/simGroup.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/controls/guiScrollCtrl.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Keeps a tree of items, mirrors the contents of SimSets into it and flattens it into rows. mItems
// finds items by id, while parent, child and sibling pointers give the shape from mRoot down.
// After a change, buildVisibleTree walks the open branches, creates items for set members not yet
// mirrored, prunes items whose object is gone and restores the selection. Selection is held twice:
// mSelectedItems points at live items, and mSelectedIds keeps item or object ids that outlast the
// items. Scripts called on the way may change the tree, so the control is pinned around many of
// these calls.
IMPLEMENT_CONOBJECT(GuiTreeViewCtrl);

namespace
{
   const char* const kDefaultIcons = "common/gui/images/default:common/gui/images/simgroup:"
                                     "common/gui/images/simgroupClosed:common/gui/images/simgroupSelected:"
                                     "common/gui/images/simgroupSelectedClosed:";

   template <typename T> void eraseOne(std::vector<T>& list, const T& value)
   {
      // One match is removed, which is enough because the lists it serves hold a value at most
      // once.
      auto it = std::find(list.begin(), list.end(), value);
      if (it != list.end())
         list.erase(it);
   }
   template <typename T> void pushFrontOnce(std::vector<T>& list, const T& value)
   {
      // New values go to the front, so the list runs from newest to oldest. A value already
      // present keeps its place.
      if (std::find(list.begin(), list.end(), value) == list.end())
         list.insert(list.begin(), value);
   }
   const char* intText(S32 value)
   {
      return Con::getIntArg(value);
   }
}

// ---- Item -------------------------------------------------------------------------------------------

bool GuiTreeViewCtrl::Item::isExpanded() const
{
   // A mirrored item keeps its open state on the object, so the state outlasts destroyTree. An
   // item whose object is gone counts as closed.
   if (isInspectorData())
      return object && object->isExpanded();
   return (state & Expanded) != 0;
}

void GuiTreeViewCtrl::Item::setExpanded(bool expand)
{
   if (isInspectorData())
   {
      if (object)
         object->setExpanded(expand);
   }
   else
      state = expand ? (state | Expanded) : (state & ~U32(Expanded));
}

SimSet* GuiTreeViewCtrl::Item::objectSet() const
{
   return isInspectorData() ? dynamic_cast<SimSet*>(object.get()) : nullptr;
}

bool GuiTreeViewCtrl::Item::isParent() const
{
   // A plain virtual parent counts as a parent even without children. A mirrored one counts as
   // soon as its set has members, although no child items may exist for them yet.
   if (state & VirtualParent)
   {
      if (!isInspectorData())
         return true;
      if (SimSet* set = objectSet())
         if (set->size() > 0)
            return true;
   }
   return child != nullptr;
}

std::string GuiTreeViewCtrl::Item::displayText() const
{
   if (!isInspectorData())
      return text;
   if (!object)
      return "";
   // Object 12 of class SimGroup with the name Trees gives "12: SimGroup - Trees"; with just the
   // internal name trees it gives "12: SimGroup [trees]". snprintf cuts the text at 511
   // characters.
   char buffer[512];
   if (object->getName())
      std::snprintf(buffer, sizeof(buffer), "%d: %s - %s", S32(object->getId()), object->getClassName(), object->getName());
   else if (object->getInternalName())
      std::snprintf(buffer, sizeof(buffer), "%d: %s [%s]", S32(object->getId()), object->getClassName(),
                    object->getInternalName());
   else
      std::snprintf(buffer, sizeof(buffer), "%d: %s", S32(object->getId()), object->getClassName());
   return buffer;
}

// ---- Construction and fields ------------------------------------------------------------------------

GuiTreeViewCtrl::GuiTreeViewCtrl()
{
   mSize.set(1, 0);
   // buildItem lists no rows while the control is inactive.
   mActive = true;
}

GuiTreeViewCtrl::~GuiTreeViewCtrl()
{
   destroyTree();
   for (TextureHandle& icon : mIcons)
      icon.release();
}

void GuiTreeViewCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("TreeView");
   addField("tabSize", TypeS32, Offset(mTabSize, GuiTreeViewCtrl));
   addField("textOffset", TypeS32, Offset(mTextOffset, GuiTreeViewCtrl));
   addField("fullRowSelect", TypeBool, Offset(mFullRowSelect, GuiTreeViewCtrl));
   addField("itemHeight", TypeS32, Offset(mItemHeight, GuiTreeViewCtrl));
   addField("destroyTreeOnSleep", TypeBool, Offset(mDestroyOnSleep, GuiTreeViewCtrl));
   addField("MouseDragging", TypeBool, Offset(mSupportMouseDragging, GuiTreeViewCtrl));
   addField("MultipleSelections", TypeBool, Offset(mMultipleSelections, GuiTreeViewCtrl));
   addField("DeleteObjectAllowed", TypeBool, Offset(mDeleteObjectAllowed, GuiTreeViewCtrl));
   addField("DragToItemAllowed", TypeBool, Offset(mDragToItemAllowed, GuiTreeViewCtrl));
   endGroup("TreeView");
}

// ---- Item store -------------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::createItem(S32 icon)
{
   // Freed items are reused before new ones are allocated. A reused item is reset but keeps its
   // id, because the id fixes its slot: id 1 is slot 0, id 5 is slot 4. An id held across a
   // removal may therefore name a different item later.
   Item* item = mFreeList;
   if (item)
   {
      mFreeList = item->next;
      const S16 id = item->id;
      *item = Item();
      item->id = id;
      mItems[size_t(id - 1)] = item;
   }
   else
   {
      // The cap limits the ids, which are narrowed to S16 below.
      if (mItems.size() >= size_t(MaxItems))
      {
         Con::errorf("GuiTreeViewCtrl::createItem - the tree already holds %d items; no more can be added.",
                     S32(MaxItems));
         return nullptr;
      }
      item = new Item;
      mItems.push_back(item);
      item->id = S16(mItems.size());
   }
   item->icon = icon ? icon : S32(DefaultIcon);
   mItemCount++;
   return item;
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::getItem(S32 id) const
{
   // The find methods report failure as 0 or -1, and both give null here, so their results can be
   // passed straight in. The slot of a freed item is null too.
   if (id <= 0 || size_t(id) > mItems.size())
      return nullptr;
   return mItems[size_t(id - 1)];
}

void GuiTreeViewCtrl::unlinkItem(Item* item)
{
   // Without a previous sibling the item heads its chain, so the pointer to that head,
   // parent->child or mRoot, must move on to the next item. The item's own children stay attached
   // to it.
   if (item->prev)
      item->prev->next = item->next;
   else if (item->parent)
      item->parent->child = item->next;
   else if (mRoot == item)
      mRoot = item->next;
   if (item->next)
      item->next->prev = item->prev;
   item->next = item->prev = nullptr;
   item->parent = nullptr;
}

void GuiTreeViewCtrl::linkAfter(Item* item, Item* after)
{
   // The item must already be unlinked. No head pointer changes, since the item it follows stays
   // in front of it.
   item->parent = after->parent;
   item->prev = after;
   item->next = after->next;
   if (after->next)
      after->next->prev = item;
   after->next = item;
}

void GuiTreeViewCtrl::linkBefore(Item* item, Item* before)
{
   item->parent = before->parent;
   item->next = before;
   item->prev = before->prev;
   // Going in front of the first sibling changes the head of the chain, so parent->child or mRoot
   // has to follow.
   if (before->prev)
      before->prev->next = item;
   else if (before->parent)
      before->parent->child = item;
   else if (mRoot == before)
      mRoot = item;
   before->prev = item;
}

void GuiTreeViewCtrl::linkFirstChild(Item* item, Item* parent)
{
   if (parent->child)
      linkBefore(item, parent->child);
   else
   {
      parent->child = item;
      item->parent = parent;
      item->next = item->prev = nullptr;
   }
}

void GuiTreeViewCtrl::linkLastChild(Item* item, Item* parent)
{
   // No tail pointer is kept, so the siblings are walked to the end and the cost grows with their
   // number.
   Item* last = parent->child;
   while (last && last->next)
      last = last->next;
   if (last)
      linkAfter(item, last);
   else
      linkFirstChild(item, parent);
}

void GuiTreeViewCtrl::freeItem(Item* item, bool deleteObject)
{
   if (item->isInspectorData())
   {
      // The item drops its pointer before deleteObject runs, so code reached from the deletion no
      // longer finds the object through this item.
      SimObject* object = item->object;
      item->object = nullptr;
      if (deleteObject && object && object->isProperlyAdded())
         object->deleteObject();
   }
   item->text.clear();
   item->value.clear();
   // This needs the parent and sibling pointers intact, so it comes before next is reused as the
   // free list link.
   unlinkItem(item);
   item->child = nullptr;
   item->state = 0;
   eraseOne(mSelectedItems, item);
   eraseOne(mVisibleItems, item);
   // The item stays allocated on the free list together with its id, ready for createItem. The
   // memory is released in destroyTree.
   mItems[size_t(item->id - 1)] = nullptr;
   item->next = mFreeList;
   mFreeList = item;
   mItemCount--;
}

void GuiTreeViewCtrl::freeSubtree(Item* item, bool deleteObjects)
{
   // Children go first. The loop ends because freeItem unlinks the child, which moves item->child
   // on to the next sibling.
   while (item->child)
      freeSubtree(item->child, deleteObjects);
   freeItem(item, deleteObjects);
}

void GuiTreeViewCtrl::destroyTree()
{
   // Live items are deleted through mItems and freed ones through mFreeList; a freed item's slot
   // is null, so none is deleted twice. The mirrored objects are left alone. mSelectedIds is kept,
   // so a tree filled again can get its selection back.
   for (Item* item : mItems)
   {
      if (item)
         item->object = nullptr;
      delete item;
   }
   while (mFreeList)
   {
      Item* next = mFreeList->next;
      delete mFreeList;
      mFreeList = next;
   }
   mItems.clear();
   mVisibleItems.clear();
   mSelectedItems.clear();
   mRoot = nullptr;
   mItemCount = 0;
   mLastSelectedId = 0;
   mInstantGroup = 0;
}

S32 GuiTreeViewCtrl::iconForClass(const char* className)
{
   static const struct
   {
      const char* name;
      S32 icon;
   } table[] = {
      {"Sky", 23},          {"Sun", 25},          {"Lightning", 13},    {"Water", 28},
      {"WaterBlock", 28},   {"Terrain", 26},      {"TerrainBlock", 26}, {"AudioEmitter", 5},
      {"Precipitation", 21}, {"ParticleEmitter", 17}, {"ParticleEmitterNode", 17}, {"fxSunLight", 10},
      {"fxLight", 8},       {"fxShapeReplicator", 9}, {"fxFoliageReplicator", 7}, {"MissionArea", 16},
      {"Path", 18},         {"PathMarker", 19},   {"Marker", 19},       {"Trigger", 27},
      {"PhysicalZone", 20}, {"Camera", 6},        {"SimGroup", 1},      {"Interior", 12},
      {"InteriorInstance", 12}, {"TSStatic", 24}, {"Item", 22},
   };
   // Names must match exactly, case included. A null or unlisted class gets DefaultIcon.
   if (className)
      for (const auto& entry : table)
         if (std::strcmp(entry.name, className) == 0)
            return entry.icon;
   return DefaultIcon;
}

bool GuiTreeViewCtrl::buildIconTable(const char* list)
{
   std::string names = list && *list ? list : kDefaultIcons;
   // Text from the first tab on is dropped, and the rest is split at colons in slot order: "a:b:"
   // puts a in slot 0 and b in slot 1, and the trailing colon adds no third name. Slots beyond the
   // list keep the icon they had.
   names = names.substr(0, names.find('\t'));
   size_t start = 0;
   for (S32 slot = 0; slot < IconCount && start < names.size(); slot++)
   {
      size_t end = names.find(':', start);
      if (end == std::string::npos)
         end = names.size();
      const std::string name = names.substr(start, std::min<size_t>(end - start, 255));
      mIcons[slot].set(name.c_str());
      start = end + 1;
   }
   return true;
}

// ---- Plain items ------------------------------------------------------------------------------------

S32 GuiTreeViewCtrl::insertItem(S32 parentId, const char* text, const char* value, const char* iconClass,
                                S16 normalImage, S16 expandedImage)
{
   // Parent id 0 means the top level. An id within the range can still belong to a freed slot,
   // hence the second check below.
   if (parentId < 0 || size_t(parentId) > mItems.size())
   {
      Con::errorf("GuiTreeViewCtrl::insertItem: invalid parent id!");
      return 0;
   }
   Item* parent = nullptr;
   if (parentId != 0)
   {
      parent = getItem(parentId);
      if (!parent)
      {
         Con::errorf("GuiTreeViewCtrl::insertItem: parent item invalid!");
         return 0;
      }
   }
   Item* item = createItem(iconForClass(iconClass && *iconClass ? iconClass : nullptr));
   if (!item)
      return 0;
   item->text = text ? text : "";
   item->value = value ? value : "";
   item->normalImage = S8(normalImage);
   item->expandedImage = S8(expandedImage);
   if (!parent)
   {
      // Plain top-level items are appended, whereas inspectorCreateItem puts its root in front.
      Item* last = mRoot;
      while (last && last->next)
         last = last->next;
      if (last)
         linkAfter(item, last);
      else
         mRoot = item;
      mFlags |= RebuildVisible;
   }
   else
   {
      linkLastChild(item, parent);
      // Under a closed parent the new item has no row, so it asks for no rebuild.
      if (parent->isExpanded())
         mFlags |= RebuildVisible;
   }
   const S32 id = item->id;
   if (mFlags & RebuildVisible)
      buildVisibleTree(false);
   return id;
}

bool GuiTreeViewCtrl::editItem(S32 id, const char* text, const char* value)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorf("GuiTreeViewCtrl::editItem: invalid item id!");
      return false;
   }
   // The text of a mirrored item is made from its object in displayText, so there is no stored
   // text to edit.
   if (item->isInspectorData())
   {
      Con::errorf("GuiTreeViewCtrl::editItem: item %d is inspector data and may not be modified!", id);
      return false;
   }
   item->text = text ? text : "";
   item->value = value ? value : "";
   item->textWidth = measure(item);
   buildVisibleTree(false);
   return true;
}

bool GuiTreeViewCtrl::removeItem(S32 id)
{
   // Id 0 empties the tree and leaves the mirrored objects alive. Another id also deletes the
   // objects mirrored in its subtree; pruneItem is the variant that keeps them.
   if (id == 0)
   {
      destroyTree();
      return true;
   }
   Item* item = getItem(id);
   if (!item)
      return false;
   freeSubtree(item, true);
   buildVisibleTree(false);
   return true;
}

void GuiTreeViewCtrl::pruneItem(Item* item)
{
   freeSubtree(item, false);
}

void GuiTreeViewCtrl::removeAllChildren(S32 id)
{
   Item* item = getItem(id);
   if (!item)
      return;
   while (item->child)
      freeSubtree(item->child, true);
   buildVisibleTree(false);
}

void GuiTreeViewCtrl::moveItemUp(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorf("GuiTreeViewCtrl::moveItemUp: invalid item id!");
      return;
   }
   Item* prev = item->prev;
   if (!prev || !item->parent)
   {
      Con::errorf("GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!");
      return;
   }
   // linkBefore does not touch prev->next, so the item must leave the chain first. Otherwise the
   // two items would point at each other and a walk over the siblings would not end.
   unlinkItem(item);
   linkBefore(item, prev);
   buildVisibleTree(false);
}

void GuiTreeViewCtrl::moveItemDown(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorf("GuiTreeViewCtrl::moveItemDown: invalid item id!");
      return;
   }
   Item* next = item->next;
   if (!next)
   {
      Con::errorf("GuiTreeViewCtrl::moveItemDown: no next sibling?");
      return;
   }
   unlinkItem(item);
   linkAfter(item, next);
   if (item->isInspectorData() && item->object)
   {
      // The nearest earlier sibling that mirrors an object is handed to reorderChild as the
      // reference. Plain items are passed over because they have no object in the set.
      if (SimSet* set = setOf(item->parent))
      {
         Item* before = item->prev;
         while (before && !before->isInspectorData())
            before = before->prev;
         if (before && before->object)
            set->reorderChild(item->object, before->object);
      }
   }
   buildVisibleTree(false);
}

bool GuiTreeViewCtrl::setItemExpanded(S32 id, bool expand)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorf("GuiTreeViewCtrl::setItemExpanded: invalid item id!");
      return false;
   }
   // When the item already has the wanted state, its ancestors are not looked at.
   if (item->isExpanded() == expand)
      return true;
   if (expand)
   {
      // Opening an item also opens its ancestors, since a row shows when the whole path above it
      // is open. Closing changes just the item, and its descendants keep their own state. The
      // visible list is not rebuilt here, so the caller has to do that.
      for (Item* walk = item; walk; walk = walk->parent)
      {
         if (walk->state & Item::VirtualParent)
            onVirtualParentExpand(walk);
         walk->setExpanded(true);
      }
   }
   else
   {
      if (item->state & Item::VirtualParent)
         onVirtualParentCollapse(item);
      item->setExpanded(false);
   }
   return true;
}

const char* GuiTreeViewCtrl::getTextToRoot(S32 id, const char* delimiter)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::errorf("GuiTreeViewCtrl::getTextToRoot: invalid start item id!");
      return "";
   }
   if (item->isInspectorData())
   {
      Con::errorf("GuiTreeViewCtrl::getTextToRoot: cannot get text to root of inspector data items");
      return "";
   }
   // The path grows from the item towards the root by prefixing: c under b under a with the
   // delimiter "/" gives "a/b/c". Ancestor texts are cut to 127 characters and the result to 1023.
   std::string path = item->text;
   for (Item* walk = item->parent; walk; walk = walk->parent)
      path = walk->text.substr(0, 127) + (delimiter ? delimiter : "") + path;
   return StringTable::insert(path.substr(0, 1023).c_str(), true);
}

S32 GuiTreeViewCtrl::findItemByName(const char* text) const
{
   // The search runs in id order, not tree order, so among equal texts the lowest id wins. Not
   // found is 0 here but -1 in findItemByObjectId.
   for (Item* item : mItems)
      if (item && !item->isInspectorData() && item->text == (text ? text : ""))
         return item->id;
   return 0;
}

S32 GuiTreeViewCtrl::findItemByObjectId(S32 objectId) const
{
   for (Item* item : mItems)
      if (item && item->isInspectorData() && item->object && S32(item->object->getId()) == objectId)
         return item->id;
   return -1;
}

// ---- Mirroring --------------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::inspectorCreateItem(Item* parent, SimObject* object)
{
   Item* item = createItem(iconForClass(object ? object->getClassName() : nullptr));
   if (!item)
      return nullptr;
   item->state = Item::InspectorData;
   // A set is marked even when empty, so that later builds look for new members.
   if (dynamic_cast<SimSet*>(object))
      item->state |= Item::VirtualParent;
   item->object = object;
   item->textWidth = measure(item);
   if (parent)
      linkLastChild(item, parent);
   else
   {
      item->next = mRoot;
      if (mRoot)
         mRoot->prev = item;
      mRoot = item;
   }
   if (!parent || parent->isExpanded())
   {
      // During a running build the call below returns at once. The walk that caused the creation
      // visits the parent's children afterwards and picks the new item up there.
      mFlags |= RebuildVisible;
      buildVisibleTree(false);
   }
   return item;
}

bool GuiTreeViewCtrl::onVirtualParentBuild(Item* item, bool force)
{
   if (!item->isInspectorData())
      return true;
   // The object is gone, so the item and its subtree are pruned. The false result tells buildItem
   // not to use the item again.
   if (!item->object)
   {
      pruneItem(item);
      return false;
   }
   // Members of a closed set get no items until it is opened, which keeps large closed groups
   // cheap. force overrides this.
   if (!item->isExpanded() && !force)
      return true;
   SimSet* set = item->objectSet();
   if (!set)
      return true;
   // A copy: creating items never changes the set, but a script may.
   std::vector<SimObject*> members(set->begin(), set->end());
   for (SimObject* member : members)
   {
      bool shown = false;
      // A member counts as shown if it is a direct child or sits deeper below this item. Without
      // the second search, a member found further down would get another item here on the next
      // build.
      for (Item* child = item->child; child && !shown; child = child->next)
         shown = child->object.get() == member;
      for (size_t i = 0; i < mItems.size() && !shown; i++)
      {
         Item* other = mItems[i];
         if (!other || other->object.get() != member)
            continue;
         for (Item* walk = other->parent; walk && !shown; walk = walk->parent)
            shown = walk == item;
      }
      if (!shown)
         inspectorCreateItem(item, member);
   }
   return true;
}

void GuiTreeViewCtrl::inspectObject(SimObject* object, bool okToEdit)
{
   // The old items go before the new root is made, and the icons are settled in between. A true
   // result from onDefineIcons keeps the script's icons; otherwise the default list is loaded. A
   // null or deleted object leaves the tree empty.
   destroyTree();
   mFlags = okToEdit ? (mFlags | IsEditable) : (mFlags & ~U32(IsEditable));
   SimObjectPin pin(this);
   if (!Platform::atob(Con::executefOnObject(this, 1, "onDefineIcons")))
      buildIconTable(nullptr);
   if (object && !object->isDeleted())
      inspectorCreateItem(nullptr, object);
}

// ---- Visible list -----------------------------------------------------------------------------------

S32 GuiTreeViewCtrl::measure(const Item* item) const
{
   GFont* font = mProfile ? mProfile->getFont() : nullptr;
   return font ? S32(font->measureText(item->displayText().c_str())) : 0;
}

void GuiTreeViewCtrl::buildItem(Item* item, S32 tabLevel, bool force)
{
   while (item)
   {
      // Taken first, because pruning turns the item's next pointer into the free list link.
      Item* next = item->next;
      if (!mActive || !mVisible || !mProfile)
         return;
      if (item->isInspectorData() && !item->object)
      {
         pruneItem(item);
         item = next;
         continue;
      }
      if ((item->state & Item::VirtualParent) && !onVirtualParentBuild(item, force))
      {
         item = next;
         continue;
      }
      item->tabLevel = S16(tabLevel);
      mVisibleItems.push_back(item);
      if (GFont* font = mProfile->getFont())
      {
         item->textWidth = S32(font->measureText(item->displayText().c_str()));
         // At level 1, with tab size 16, item height 20 and text 100 wide, this gives 100 + 32 +
         // 40 = 172, before the width of the first profile bitmap is added.
         S32 width = item->textWidth + (tabLevel + 1) * mTabSize + (tabLevel + 1) * mItemHeight;
         if (!mProfile->mBitmapArrayRects.empty())
            width += mProfile->mBitmapArrayRects[0].extent.x;
         mMaxWidth = std::max(mMaxWidth, width);
      }
      if (item->isExpanded() || force)
         buildItem(item->child, tabLevel + 1, force);
      item = next;
   }
}

void GuiTreeViewCtrl::buildVisibleTree(bool force)
{
   // Creating items during the walk leads back into this method. Without the guard mVisibleItems
   // would be cleared while it is being filled.
   if (mFlags & BuildingVisTree)
      return;
   mFlags |= BuildingVisTree;
   mFlags &= ~U32(RebuildVisible);
   mMaxWidth = 0;
   mVisibleItems.clear();
   buildItem(mRoot, 0, force);

   mCellSize.set(mMaxWidth + 1, mItemHeight);
   setSize(Point2I(1, S32(mVisibleItems.size())));

   for (Item* item : mVisibleItems)
   {
      // Mirrored rows are matched by object id, plain rows by item id. This restores a selection
      // after the tree was destroyed and filled again, and selects rows whose id was remembered
      // before they existed. No script callback is made for it.
      const S32 id = item->isInspectorData() && item->object ? S32(item->object->getId()) : item->id;
      if (std::find(mSelectedIds.begin(), mSelectedIds.end(), id) != mSelectedIds.end() &&
          std::find(mSelectedItems.begin(), mSelectedItems.end(), item) == mSelectedItems.end())
      {
         item->state |= Item::Selected;
         mSelectedItems.insert(mSelectedItems.begin(), item);
      }
   }
   mFlags &= ~U32(BuildingVisTree);
}

S32 GuiTreeViewCtrl::rowOf(const Item* item) const
{
   auto it = std::find(mVisibleItems.begin(), mVisibleItems.end(), item);
   return it == mVisibleItems.end() ? -1 : S32(it - mVisibleItems.begin());
}

bool GuiTreeViewCtrl::scrollVisible(Item* item)
{
   if (!item)
      return false;
   if ((item->state & Item::VirtualParent) && !item->isInspectorData())
      onVirtualParentExpand(item);
   // The ancestors must be open, or the item gets no row and rowOf below returns -1.
   for (Item* walk = item->parent; walk; walk = walk->parent)
   {
      if ((walk->state & Item::VirtualParent) && !walk->isInspectorData())
         onVirtualParentExpand(walk);
      walk->setExpanded(true);
   }
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll)
   {
      Con::warnf("GuiTreeViewCtrl::scrollVisible - parent control is not a GuiScrollCtrl!");
      return false;
   }
   // The rebuild brings row numbers and mMaxWidth in line with the branches just opened. Row 5 at
   // item height 20 then starts at y = 100.
   buildVisibleTree(false);
   const S32 row = rowOf(item);
   if (row < 0)
   {
      Con::errorf("GuiTreeViewCtrl::scrollVisible - was unable to find specified item in visible list!");
      return false;
   }
   scroll->scrollRectIntoView(0, row * mItemHeight, mMaxWidth, mItemHeight);
   return true;
}

bool GuiTreeViewCtrl::scrollVisibleByObjectId(S32 objectId)
{
   Item* item = getItem(findItemByObjectId(objectId));
   if (!item)
   {
      SimObject* object = Sim::findObjectById(SimObjectId(objectId));
      if (!object || !object->getGroup())
         return false;
      Item* groupItem = getItem(findItemByObjectId(S32(object->getGroup()->getId())));
      if (!groupItem)
         return false;
      // No item mirrors the object yet, so its group is opened and rebuilt, which creates items
      // for the members, and the lookup is repeated. A group without an item of its own ends the
      // search; groups further up are not tried.
      setItemExpanded(groupItem->id, true);
      buildVisibleTree(false);
      item = getItem(findItemByObjectId(objectId));
      if (!item)
         return false;
   }
   scrollVisible(item);
   return true;
}

// ---- Selection --------------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::findByIdOrObject(S32 id) const
{
   // An item id wins over an object id when the number fits both.
   if (Item* item = getItem(id))
      return item;
   return getItem(findItemByObjectId(id));
}

void GuiTreeViewCtrl::rememberSelectedId(S32 id)
{
   pushFrontOnce(mSelectedIds, id);
}

void GuiTreeViewCtrl::forgetSelectedId(S32 id)
{
   eraseOne(mSelectedIds, id);
}

void GuiTreeViewCtrl::addSelection(S32 id)
{
   Item* item = getItem(id);
   const bool byObject = !item;
   if (!item)
   {
      item = getItem(findItemByObjectId(id));
      if (item && item->isSelected())
         return;
      if (!item)
      {
         if (!mMultipleSelections)
            clearSelection();
         // The id is kept for later: buildVisibleTree selects the row once a matching item is
         // listed.
         rememberSelectedId(id);
         return;
      }
   }
   if (!byObject)
   {
      // This must precede rememberSelectedId, because clearSelection empties mSelectedIds.
      if (!mMultipleSelections)
         clearSelection();
      rememberSelectedId(id);
   }
   SimObjectPin pin(this);
   item->state |= Item::Selected;
   // The rebuild inside scrollVisible may already have put the item into mSelectedItems;
   // pushFrontOnce then keeps it from being listed twice.
   scrollVisible(item);
   pushFrontOnce(mSelectedItems, item);
   if (item->isInspectorData() && item->object)
      Con::executefOnObject(this, 2, "onAddSelection", intText(S32(item->object->getId())));
}

void GuiTreeViewCtrl::removeSelection(S32 id)
{
   Item* item = findByIdOrObject(id);
   // A mirrored item is forgotten by its object id, whichever kind of id was passed in.
   forgetSelectedId(item && item->isInspectorData() && item->object ? S32(item->object->getId()) : id);
   if (!item)
      return;
   item->state &= ~U32(Item::Selected);
   eraseOne(mSelectedItems, item);
   if (item->isInspectorData() && item->object)
   {
      SimObjectPin pin(this);
      Con::executefOnObject(this, 2, "onRemoveSelection", intText(S32(item->object->getId())));
   }
}

bool GuiTreeViewCtrl::setItemSelected(S32 id, bool select)
{
   Item* item = findByIdOrObject(id);
   // The id is remembered even without a matching item. The call then returns false, but the row
   // can still become selected when it appears.
   if (select)
      rememberSelectedId(id);
   else if (item && item->isInspectorData() && !item->object)
      mSelectedIds.clear();
   else
   {
      // mSelectedIds may hold either kind of id, so both are compared and the first hit is erased.
      // The branch above clears the whole list instead, because the id of a vanished object can no
      // longer be read.
      const S32 objectId = item && item->isInspectorData() ? S32(item->object->getId()) : id;
      auto it = std::find_if(mSelectedIds.begin(), mSelectedIds.end(),
                             [&](S32 s) { return s == id || s == objectId; });
      if (it != mSelectedIds.end())
         mSelectedIds.erase(it);
   }
   if (!item)
      return false;
   SimObjectPin pin(this);
   if (select)
   {
      addSelection(item->id);
      onItemSelected(item);
   }
   else
      deselect(item);
   setUpdate();
   return true;
}

void GuiTreeViewCtrl::deselect(Item* item)
{
   // The flag and mSelectedItems are updated before onUnSelect runs. mSelectedIds is left to the
   // callers.
   item->state &= ~U32(Item::Selected);
   const S32 id = item->isInspectorData() && item->object ? S32(item->object->getId()) : item->id;
   eraseOne(mSelectedItems, item);
   Con::executefOnObject(this, 2, "onUnSelect", intText(id));
}

void GuiTreeViewCtrl::onItemSelected(Item* item)
{
   SimObjectPin pin(this);
   mLastSelectedId = item->id;
   // Decided before the callbacks, which may change the tree. A leaf gets onInspect after
   // onSelect, a parent gets just onSelect.
   const bool leaf = !item->isParent();
   if (item->isInspectorData())
   {
      if (!item->object)
         return;
      const char* id = intText(S32(item->object->getId()));
      Con::executefOnObject(this, 2, "onSelect", id);
      // The object is tested again because the onSelect script may have deleted it.
      if (leaf && item->object)
         Con::executefOnObject(this, 2, "onInspect", intText(S32(item->object->getId())));
   }
   else
   {
      Con::executefOnObject(this, 2, "onSelect", intText(item->id));
      if (leaf)
         Con::executefOnObject(this, 2, "onInspect", intText(item->id));
   }
}

void GuiTreeViewCtrl::clearSelection()
{
   SimObjectPin pin(this);
   // A copy is walked because setItemSelected removes entries and its callback may remove more,
   // which the test in the loop skips. The list starts with the newest entry, so the reverse walk
   // deselects the oldest first.
   const std::vector<Item*> selected = mSelectedItems;
   for (auto it = selected.rbegin(); it != selected.rend(); ++it)
      if (std::find(mSelectedItems.begin(), mSelectedItems.end(), *it) != mSelectedItems.end())
         setItemSelected((*it)->id, false);
   mSelectedItems.clear();
   mSelectedIds.clear();
   Con::executefOnObject(this, 1, "onClearSelection");
}

void GuiTreeViewCtrl::deleteSelection()
{
   SimObjectPin pin(this);
   Con::executefOnObject(this, 1, "onDeleteSelection");
   // Only items are removed, and with them the objects they stand for.  The
   // selected ids alone are never taken as object ids to delete: they mix
   // item ids with object ids, and an item id may well be some unrelated
   // object's id.
   std::vector<S32> ids;
   // Ids are collected instead of pointers, because removing one item also frees its descendants,
   // which may be selected too. getItem gives null for a freed slot and the loop moves on.
   for (Item* item : mSelectedItems)
      ids.push_back(item->id);
   mSelectedItems.clear();
   for (S32 id : ids)
   {
      Item* item = getItem(id);
      if (!item)
         continue;
      deselect(item);
      // onUnSelect may have removed the item, hence the second lookup. Items without a parent,
      // such as the inspected root, are deselected but not removed.
      if (getItem(id) == item && item->parent)
         removeItem(id);
   }
   mSelectedItems.clear();
   mSelectedIds.clear();
   Con::executefOnObject(this, 1, "onObjectDeleteCompleted");
}

void GuiTreeViewCtrl::lockSelection(bool lock)
{
   for (Item* item : mSelectedItems)
      if (item->isInspectorData() && item->object)
         item->object->setLocked(lock);
}

const char* GuiTreeViewCtrl::getSelectedItemList()
{
   std::string list;
   for (S32 id : mSelectedIds)
   {
      char number[16];
      std::snprintf(number, sizeof(number), "%d ", id);
      // Ids 12 and 7 give "12 7 " with a trailing space. The first id that would push the text
      // past 1023 characters is left out whole, along with those after it, so no number is cut.
      if (list.size() + std::strlen(number) > 1023)
      {
         Con::errorf("GuiTreeViewCtrl::getSelectedItemList - Not enough room to return our object list");
         break;
      }
      list += number;
   }
   return Con::copyToReturnBuffer(list.c_str());
}

S32 GuiTreeViewCtrl::getSelectedObject() const
{
   Item* item = getItem(mLastSelectedId);
   // This answers for the item last passed to onItemSelected, even if several are selected. A
   // plain item, or one whose object is gone, gives -1.
   return item && item->isInspectorData() && item->object ? S32(item->object->getId()) : -1;
}

void GuiTreeViewCtrl::onInstantGroupSelected(SimObject* object)
{
   // The cast fails for null as well as for a set that is not a SimGroup.
   if (!dynamic_cast<SimGroup*>(object))
      return;
   Con::setVariable("instantGroup", object->getIdString());
   SimObjectPin pin(this);
   Con::executefOnObject(this, 2, "onInstantGroupSelected", intText(S32(object->getId())));
}

// ---- Lifecycle --------------------------------------------------------------------------------------

bool GuiTreeViewCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mProfile->buildBitmapArray();
   if (mDestroyOnSleep)
   {
      // With destroyTreeOnSleep set, waking starts from an empty tree. The script's onWake can
      // fill it and choose icons before buildVisibleTree lists the rows below.
      destroyTree();
      SimObjectPin pin(this);
      Con::executefOnObject(this, 1, "onWake");
      if (!Platform::atob(Con::executefOnObject(this, 1, "onDefineIcons")))
         buildIconTable(nullptr);
   }
   if (mProfile->mAutoSizeHeight)
   {
      // The row height is the larger of font and first bitmap: 14 and 16 give 16.
      S32 height = mProfile->getFont() ? mProfile->getFont()->getHeight() : 0;
      if (!mProfile->mBitmapArrayRects.empty())
         height = std::max(height, mProfile->mBitmapArrayRects[0].extent.y);
      mItemHeight = height;
   }
   buildVisibleTree(false);
   return true;
}

void GuiTreeViewCtrl::onSleep()
{
   Parent::onSleep();
   if (mDestroyOnSleep)
      destroyTree();
}

void GuiTreeViewCtrl::beforeRender()
{
   if (!mRoot)
      return;
   // A periodic rebuild picks up members added to open sets and objects deleted since the last
   // one. The counter goes back to 0 when it reaches 31, so the tree is not walked on each frame.
   if (++mFrameCount > 30)
   {
      mFrameCount = 0;
      buildVisibleTree(false);
   }
}
