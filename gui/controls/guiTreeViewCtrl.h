// guiTreeViewCtrl.h -- the tree view: items by id, sets mirrored as inspector items, selection, mouse, keys, drag and drop.
#pragma once

#include "console/objects/simObjectPtr.h"
#include "dgl/textureManager.h"
#include "gui/controls/guiArrayCtrl.h"

#include <string>
#include <vector>

class SimSet;

/// A hierarchy of items, one per row of a one-column grid, usually inside a
/// GuiScrollCtrl.  Plain items carry script text, a value and two image
/// indexes; inspector-data items stand for a Sim object, and an item whose
/// object is a set grows a child per member when it is expanded.  Moving
/// inspector items (drag and drop, Alt+arrows) moves their objects between
/// the mirrored sets.
///
/// Ids: an item's id is its store slot + 1 and stays with the slot; released
/// slots are reused first.  Ids are 16-bit: once 32767 slots are live no
/// further item is made (the call reports it and answers 0 / null), so a
/// live id is never given twice.
///
/// The selected ids remember selections of items that do not exist yet (by
/// item id or by object id); the next visible-list build restores them.
class GuiTreeViewCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Item
   {
      enum State
      {
         Selected = 0x1,
         Expanded = 0x2,          ///< plain items only; inspector items use their object's flag
         MouseOverBmp = 0x8,
         MouseOverText = 0x10,
         InspectorData = 0x20,
         VirtualParent = 0x40,    ///< children are built on demand
      };

      U32 state = 0;
      S16 id = 0;
      S16 tabLevel = 0;
      Item* parent = nullptr;
      Item* child = nullptr;
      Item* next = nullptr;
      Item* prev = nullptr;
      S32 icon = 0;
      S32 textWidth = 0;
      S8 normalImage = 0;
      S8 expandedImage = 0;
      std::string text;
      std::string value;
      SimObjectPtr<SimObject> object;

      bool isInspectorData() const { return (state & InspectorData) != 0; }
      bool isSelected() const { return (state & Selected) != 0; }
      bool isExpanded() const;
      void setExpanded(bool expand);
      bool isParent() const;
      /// The text a row shows (an inspector item describes its object).
      std::string displayText() const;
      /// The set an inspector item's object is, else null.
      SimSet* objectSet() const;
   };

   enum HitFlags
   {
      OnIndent = 0x1,
      OnImage = 0x2,
      OnText = 0x4,
      OnRow = 0x8,
   };

   enum { MaxItems = 32767, IconCount = 32, DefaultIcon = 29 };

   DECLARE_CONOBJECT(GuiTreeViewCtrl);
   GuiTreeViewCtrl();
   ~GuiTreeViewCtrl() override;
   static void initPersistFields();

   // ---- Item store --------------------------------------------------------------------------
   /// Null for id <= 0, past the store or a released slot.
   Item* getItem(S32 id) const;
   S32 getItemCount() const { return mItemCount; }
   Item* getRoot() const { return mRoot; }
   /// Returns the new id, 0 on failure (reported).
   S32 insertItem(S32 parentId, const char* text, const char* value = "", const char* iconClass = "",
                  S16 normalImage = 0, S16 expandedImage = 0);
   bool editItem(S32 id, const char* text, const char* value);
   /// Id 0 destroys the whole tree (objects are kept); otherwise the item and
   /// its descendants go, inspector items deleting their objects.
   bool removeItem(S32 id);
   void removeAllChildren(S32 id);
   void destroyTree();
   void moveItemUp(S32 id);
   void moveItemDown(S32 id);
   bool setItemExpanded(S32 id, bool expand);
   /// Texts from the top ancestor down, joined by the delimiter; "" on error.
   const char* getTextToRoot(S32 id, const char* delimiter);
   S32 findItemByName(const char* text) const;
   /// -1 when no item shows the object.
   S32 findItemByObjectId(S32 objectId) const;

   // ---- Mirroring ---------------------------------------------------------------------------
   /// Mirrors the set (null: the tree stays empty); okToEdit allows moves.
   void inspectObject(SimObject* object, bool okToEdit);
   Item* inspectorCreateItem(Item* parent, SimObject* object);
   bool buildIconTable(const char* list);
   static S32 iconForClass(const char* className);

   // ---- Visible list and selection ----------------------------------------------------------
   void buildVisibleTree(bool force = false);
   const std::vector<Item*>& getVisibleItems() const { return mVisibleItems; }
   bool scrollVisible(Item* item);
   bool scrollVisibleByObjectId(S32 objectId);
   void addSelection(S32 id);
   void removeSelection(S32 id);
   bool setItemSelected(S32 id, bool select);
   void clearSelection();
   void deleteSelection();
   void lockSelection(bool lock);
   const std::vector<Item*>& getSelectedItems() const { return mSelectedItems; }
   const std::vector<S32>& getSelectedIds() const { return mSelectedIds; }
   S32 getSelectedItem() const { return mLastSelectedId; }
   /// The selected ids, "%d " each, at most 1023 characters.
   const char* getSelectedItemList();
   S32 getSelectedObject() const;
   void onInstantGroupSelected(SimObject* object);
   bool isEditable() const { return (mFlags & IsEditable) != 0; }

   // ---- Hooks -------------------------------------------------------------------------------
   virtual bool onVirtualParentBuild(Item* item, bool force = false);
   virtual bool onVirtualParentExpand(Item* item) { return true; }
   virtual bool onVirtualParentCollapse(Item* item) { return true; }
   virtual void onItemSelected(Item* item);

   // ---- Control -----------------------------------------------------------------------------
   bool onWake() override;
   void onSleep() override;
   void beforeRender() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onMiddleMouseDown(const GuiEvent& event) override {}
   bool onKeyDown(const GuiEvent& event) override;

   /// The item under a canvas point with its HitFlags; null when none.
   Item* hitTest(const Point2I& canvasPoint, U8& flags);

   S32 mTabSize = 16;
   S32 mTextOffset = 2;
   bool mFullRowSelect = false;
   S32 mItemHeight = 20;
   bool mDestroyOnSleep = true;
   bool mSupportMouseDragging = true;
   bool mMultipleSelections = true;
   bool mDeleteObjectAllowed = true;
   bool mDragToItemAllowed = true;

private:
   enum TreeFlags
   {
      RebuildVisible = 0x1,
      IsEditable = 0x4,
      ShowTreeLines = 0x8,
      BuildingVisTree = 0x10,
   };

   Item* createItem(S32 icon);
   /// deleteObject: an inspector item deletes its registered object.
   void freeItem(Item* item, bool deleteObject = true);
   void freeSubtree(Item* item, bool deleteObjects);
   /// Takes an item out of its sibling list (and the root list).
   void unlinkItem(Item* item);
   void linkAfter(Item* item, Item* after);
   void linkBefore(Item* item, Item* before);
   void linkFirstChild(Item* item, Item* parent);
   void linkLastChild(Item* item, Item* parent);
   /// An item whose object is gone leaves the tree; the other objects shown
   /// below it are kept.
   void pruneItem(Item* item);
   void buildItem(Item* item, S32 tabLevel, bool force);
   S32 measure(const Item* item) const;
   /// The item shown by an id, or else the first live inspector item of
   /// that object id.
   Item* findByIdOrObject(S32 id) const;
   void rememberSelectedId(S32 id);
   void forgetSelectedId(S32 id);
   void deselect(Item* item);
   void selectOnly(Item* from, Item* to);

   /// The set an item's objects belong to: its own when it is inspector
   /// data, else the nearest inspector ancestor's.
   static SimSet* setOf(Item* item);
   static void leaveSet(SimSet* set, SimObject* object);
   /// The objects of the inspector items from first on through its following
   /// siblings, descending into plain items, leave oldSet and join newSet.
   void moveObjectsBetweenSets(Item* first, SimSet* oldSet, SimSet* newSet);
   void dropSelection(Item* target);
   bool keyMoveItem(Item* item, U8 keyCode);
   bool keyNavigate(Item* item, U8 keyCode);
   void clearHover(S32 row);
   S32 rowOf(const Item* item) const;
   void renderItemIcon(S32 index, Point2I& at, S32 cellY);
   void drawPiece(S32 index, Point2I at);

   std::vector<Item*> mItems;
   std::vector<Item*> mVisibleItems;
   std::vector<Item*> mSelectedItems;
   std::vector<S32> mSelectedIds;
   S32 mItemCount = 0;
   Item* mFreeList = nullptr;
   Item* mRoot = nullptr;
   S32 mInstantGroup = 0;
   S32 mLastSelectedId = 0;
   U32 mFlags = ShowTreeLines;
   TextureHandle mIcons[IconCount];
   S32 mMaxWidth = 0;

   S32 mCurrentDragRow = -1;
   S32 mDragRow = -1;
   S32 mPreviousHoverRow = -1;
   S32 mDragPosition = 0;
   bool mDragged = false;
   U32 mFrameCount = 0;
};
