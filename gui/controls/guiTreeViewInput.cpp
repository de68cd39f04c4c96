// guiTreeViewInput.cpp -- the tree view's hit test, mouse, keys, drag and drop between mirrored sets, and row drawing.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/objects/simSet.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "dgl/gl/glEntryPoints.h"
#include "platform/inputCodes.h"

#include <algorithm>
#include <cstdio>

namespace
{
   // Indexes into the profile's bitmap array. The connector of a parent row is a sum: base 3 or 5,
   // + 1 with a following sibling, + 4 when collapsed. So 3 to 6 are the expanded pieces and 7 to
   // 10 the collapsed ones; a collapsed non-root parent with a sibling below it is 5 + 1 + 4 = 10.
   // Changing one value shifts the sums.
   enum Piece
   {
      LastChild = 1,
      ChildWithSibling = 2,
      ExpandedRoot = 3,       ///< + 1 with a following sibling
      ExpandedParent = 5,     ///< + 1 with a following sibling
      CollapsedOffset = 4,    ///< from the expanded pieces to the collapsed ones
      TreeLine = 11,
      HoverButton = 12,
   };
   // Indexes into mIcons, drawn through renderItemIcon, so they have to stay above 0 and below
   // IconCount.
   enum Icon
   {
      GroupExpanded = 1,
      GroupCollapsed = 2,
      InstantExpanded = 3,
      InstantCollapsed = 4,
      HiddenIcon = 11,
      LockedIcon = 14,
   };
}

// ---- Sets -------------------------------------------------------------------------------------------

SimSet* GuiTreeViewCtrl::setOf(Item* item)
{
   // The walk ends at the first inspector item even if its object is no set; the answer is then
   // null and no higher ancestor is tried. A null item or a chain of plain items also gives null,
   // so callers test the result.
   for (; item; item = item->parent)
      if (item->isInspectorData())
         return item->objectSet();
   return nullptr;
}

void GuiTreeViewCtrl::leaveSet(SimSet* set, SimObject* object)
{
   // Removing keeps the order of the others, but the set's last member stays last.
   SimObject* last = set->last();
   // last is read before the removal, as afterwards it could no longer be told which member was at
   // the end. If the removed object was itself the last one, or the set is now empty, there is
   // nothing to restore.
   set->removeObject(object);
   if (last && last != object && set->size() > 0)
      set->reorderChild(last, nullptr);
}

void GuiTreeViewCtrl::moveObjectsBetweenSets(Item* first, SimSet* oldSet, SimSet* newSet)
{
   // With equal sets, the loop would take each object out and append it again, losing the order
   // for nothing.
   if (!oldSet || !newSet || oldSet == newSet)
      return;
   for (Item* item = first; item; item = item->next)
   {
      // Only plain items are descended into. What lies below an inspector item belongs to that
      // item's own set and moves along with it. Callers pass item->child rather than the item,
      // because the loop would otherwise take the item's following siblings too.
      if (!item->isInspectorData())
         moveObjectsBetweenSets(item->child, oldSet, newSet);
      else if (item->object)
      {
         leaveSet(oldSet, item->object);
         newSet->addObject(item->object);
      }
   }
}

// ---- Hit test ---------------------------------------------------------------------------------------

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::hitTest(const Point2I& canvasPoint, U8& flags)
{
   flags = 0;
   const Point2I local = globalToLocal(canvasPoint);
   // Negative coordinates are refused before the division, which rounds toward zero: y = -5 with
   // 20-pixel cells would give row 0. The cell size test prevents a division by zero.
   if (local.x < 0 || local.y < 0 || mCellSize.x <= 0 || mCellSize.y <= 0)
      return nullptr;
   const Point2I cell(local.x / mCellSize.x, local.y / mCellSize.y);
   if (!isInGrid(cell))
      return nullptr;
   flags |= OnRow;
   // The grid can hold a row for which the visible list has no item; the caller then gets null
   // with OnRow set.
   if (cell.y >= S32(mVisibleItems.size()))
      return nullptr;
   Item* item = mVisibleItems[size_t(cell.y)];
   // From here indent is the x where the next zone starts. With level 2, 16-pixel tabs, a piece 10
   // wide, text offset 2 and text width 50, x 0 to 31 is OnIndent, 32 to 41 OnImage, 42 to 93
   // OnText, and anything further right has just OnRow.
   S32 indent = item->tabLevel * mTabSize;
   if (local.x < indent)
   {
      flags |= OnIndent;
      return item;
   }
   S32 piece = item->isInspectorData() ? (item->isExpanded() ? 3 : 7)
                                       : (item->isExpanded() ? item->expandedImage : item->normalImage);
   if (mProfile && piece >= 0 && piece < S32(mProfile->mBitmapArrayRects.size()))
      indent += mProfile->mBitmapArrayRects[size_t(piece)].extent.x;
   if (local.x < indent)
      flags |= OnImage;
   else if (local.x < indent + mTextOffset + item->textWidth)
      flags |= OnText;
   return item;
}

// ---- Mouse ------------------------------------------------------------------------------------------

void GuiTreeViewCtrl::onMouseDown(const GuiEvent& event)
{
   if (!isLive())
   {
      Parent::onMouseDown(event);
      return;
   }
   if (mProfile->mCanKeyFocus)
      setFirstResponder();
   // Any row may take a drop, the first one included.
   mCurrentDragRow = -1;
   mDragPosition = 0;
   mDragged = false;

   U8 hit = 0;
   Item* item = hitTest(event.mousePoint, hit);
   if (!item)
      return;
   // Selecting, the instant-group hook and the alt command may run script that deletes this
   // control, whose members are still used after them. The id is kept for the same reason: the
   // item pointer may not survive those calls.
   SimObjectPin pin(this);
   const S32 id = item->id;
   if (event.modifier & SI_CTRL)
   {
      if (item->isSelected())
         removeSelection(id);
      else
         addSelection(id);
   }
   else if (event.modifier & SI_SHIFT)
   {
      if (!mSelectedItems.empty())
      {
         Item* anchor = mSelectedItems.front();
         // The first selected item is the anchor. rowOf may find no row for it, so the row is
         // clamped and then checked to really show the anchor; if it doesn't, the shift-click
         // selects nothing.
         S32 end = std::max(rowOf(anchor), 0);
         const S32 row = rowOf(item);
         if (end < S32(mVisibleItems.size()) && mVisibleItems[size_t(end)] == anchor && row >= 0)
         {
            // The anchor's row is left out since it is already selected. With the anchor on row 5,
            // a click on row 2 covers 2 to 4, a click on row 8 covers 6 to 8, and a click on row 5
            // gives the empty range 6 to 5.
            const S32 from = row < end ? row : end + 1;
            const S32 to = row < end ? end - 1 : row;
            // Ids are gathered first so that the second loop doesn't depend on mVisibleItems
            // staying the same while addSelection runs.
            std::vector<S32> ids;
            for (S32 r = from; r <= to; r++)
               if (!mVisibleItems[size_t(r)]->isSelected())
                  ids.push_back(mVisibleItems[size_t(r)]->id);
            for (S32 each : ids)
               addSelection(each);
         }
      }
   }
   else if (event.modifier & SI_ALT)
   {
      if (item->isInspectorData() && item->object)
      {
         onInstantGroupSelected(item->object);
         // This is the item's id, not the object's; onRenderCell compares it with the row's item
         // to choose the icon and text colour.
         mInstantGroup = id;
      }
   }
   else if (!(hit & OnImage) && !item->isSelected())
   {
      clearSelection();
      setItemSelected(id, true);
   }
   // Looked up again by id, as the selection calls above may have removed the item; the same is
   // done after the alt command.
   item = getItem(id);
   if (!item)
      return;
   if ((hit & OnText) && event.mouseClickCount >= 2)
      execAltCommand();
   item = getItem(id);
   if (item && item->isParent() && (mFullRowSelect || (hit & OnImage)))
   {
      item->setExpanded(!item->isExpanded());
      if ((item->state & Item::VirtualParent) && !item->isInspectorData())
         onVirtualParentExpand(item);
      scrollVisible(item);
   }
}

void GuiTreeViewCtrl::clearHover(S32 row)
{
   // The row was remembered from an earlier event and the list may have become shorter since, so
   // it is checked against the current size.
   if (row >= 0 && row < S32(mVisibleItems.size()))
      mVisibleItems[size_t(row)]->state &= ~U32(Item::MouseOverBmp | Item::MouseOverText);
}

void GuiTreeViewCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!mSupportMouseDragging || !isLive() || mSelectedItems.empty())
      return;
   // Calls the base version directly: this class's onMouseMove would light up the row even when
   // the pointer is between two rows.
   GuiArrayCtrl::onMouseMove(event);
   lockMouse();
   mDragRow = mMouseOverCell.y;
   mDragged = true;
   clearHover(mPreviousHoverRow);
   // Distance from the middle of the row decides the kind of drop. With rows 20 high, the middle
   // is 10 and the margin 4: offsets 0 to 5 mean above the row (1), 6 to 14 onto it (0), and 15 to
   // 19 below it (2).
   const S32 d = globalToLocal(event.mousePoint).y - (mDragRow * mItemHeight + mItemHeight / 2);
   if (std::abs(d) > mItemHeight / 5)
   {
      mDragPosition = d < 0 ? 1 : 2;
      return;
   }
   mDragPosition = 0;
   mPreviousHoverRow = mDragRow;
   U8 hit = 0;
   if (Item* item = hitTest(event.mousePoint, hit))
   {
      if (hit & OnImage)
         item->state |= Item::MouseOverBmp;
      if (hit & OnText)
         item->state |= Item::MouseOverText;
      markCellDirty(Point2I(0, mDragRow));
   }
}

void GuiTreeViewCtrl::onMouseUp(const GuiEvent& event)
{
   if (!isLive())
      return;
   // Done before the early returns below, so that the lock taken in onMouseDragged is released
   // however the drag ends.
   unlockMouse();
   if (mSelectedItems.empty())
   {
      mDragPosition = 0;
      return;
   }
   // A plain click ends here; without this test it would drop the selection on the row it was
   // released over.
   if (!mDragged)
      return;
   mDragged = false;
   if (!isEditable())
      return;
   GuiArrayCtrl::onMouseMove(event);
   // onMouseDown set mCurrentDragRow to -1, so a release while the hover cell is (-1, -1) moves
   // nothing.
   if (mMouseOverCell.y == mCurrentDragRow)
      return;
   mCurrentDragRow = mMouseOverCell.y;
   U8 hit = 0;
   Item* target = hitTest(event.mousePoint, hit);
   if (!target)
      return;
   target->state &= ~U32(Item::MouseOverBmp | Item::MouseOverText);
   // Refuses a target that is selected or lies below a selected item. Linking an item under itself
   // would make a loop in the tree and cut it off from the root.
   for (Item* walk = target; walk; walk = walk->parent)
      if (walk->isSelected())
      {
         mDragPosition = 0;
         return;
      }
   dropSelection(target);
   mDragPosition = 0;
}

void GuiTreeViewCtrl::dropSelection(Item* target)
{
   // Works on a copy, so a change to mSelectedItems during the moves can't disturb the loop.
   const std::vector<Item*> moving = mSelectedItems;
   for (Item* item : moving)
   {
      // The old set and parent have to be read before unlinkItem, while the item still has its old
      // place.
      SimSet* oldSet = setOf(item->parent);
      Item* oldParent = item->parent;
      Item* onto = target;
      // When dropping onto items is not allowed, a childless target hands the drop to its parent.
      // Without a usable parent the loop stops here, before this item has been unlinked.
      if (mDragPosition == 0 && !mDragToItemAllowed && !onto->isParent())
      {
         if (!onto->parent || !onto->parent->isParent())
            break;
         onto = onto->parent;
      }
      unlinkItem(item);
      if (mDragPosition == 0)
         linkFirstChild(item, onto);
      else if (mDragPosition == 1)
      {
         // prev is read after the unlink: if the moving item stood right above the target, prev is
         // now the one before it, not the item itself.
         if (onto->prev)
            linkAfter(item, onto->prev);
         else
            linkBefore(item, onto);
      }
      else if (onto->isParent() && onto->isExpanded())
         linkFirstChild(item, onto);
      else if (!onto->next && onto->parent && onto->parent->parent)
         linkAfter(item, onto->parent);
      else
         linkAfter(item, onto);

      Item* newParent = item->parent;
      // A collapsed new parent is opened so that the moved item has a row in the rebuilt list.
      if (newParent && !(newParent->isExpanded()))
         setItemExpanded(newParent->id, true);

      const bool parentChanged = newParent != oldParent;
      // Moving within the same parent leaves set membership alone and changes just the order.
      // Otherwise the object leaves the old set before it is added to the new one.
      if (item->isInspectorData() && item->object && oldSet && parentChanged)
         leaveSet(oldSet, item->object);
      SimSet* newSet = setOf(newParent);
      // A plain item has no object of its own, so the objects shown below it change sets instead.
      if (!item->isInspectorData())
         moveObjectsBetweenSets(item->child, oldSet, newSet);
      else if (newSet && item->object)
      {
         if (parentChanged)
            newSet->addObject(item->object);
         if (item->next && item->next->object)
            newSet->reorderChild(item->object, item->next->object);
         else if (item->prev && item->prev->object)
         {
            newSet->reorderChild(item->object, item->prev->object);
         }
         else
            break;
      }
   }
   buildVisibleTree(false);
   scrollVisible(target);
}

void GuiTreeViewCtrl::onMouseMove(const GuiEvent& event)
{
   // Must come before the base call, which updates mMouseOverCell; afterwards the row to clear
   // would be unknown.
   clearHover(mMouseOverCell.y);
   GuiArrayCtrl::onMouseMove(event);
   U8 hit = 0;
   if (Item* item = hitTest(event.mousePoint, hit))
   {
      if (hit & OnImage)
         item->state |= Item::MouseOverBmp;
      if (hit & OnText)
         item->state |= Item::MouseOverText;
      markCellDirty(mMouseOverCell);
   }
}

void GuiTreeViewCtrl::onMouseEnter(const GuiEvent& event)
{
   GuiArrayCtrl::onMouseEnter(event);
   // Entering is treated as a move so that the row under the pointer is highlighted at once.
   onMouseMove(event);
}

void GuiTreeViewCtrl::onMouseLeave(const GuiEvent& event)
{
   // The old cell is cleared and marked for redraw before the hover cell is reset, since its row
   // is needed for both.
   clearHover(mMouseOverCell.y);
   if (mMouseOverCell.y >= 0)
      markCellDirty(mMouseOverCell);
   mMouseOverCell.set(-1, -1);
   onCellHighlighted(mMouseOverCell);
}

void GuiTreeViewCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!mActive)
   {
      Parent::onRightMouseDown(event);
      return;
   }
   U8 hit = 0;
   Item* item = hitTest(event.mousePoint, hit);
   if (!item)
      return;
   SimObjectPin pin(this);
   char id[16], point[32];
   std::snprintf(id, sizeof(id), "%d", item->id);
   std::snprintf(point, sizeof(point), "%d %d", event.mousePoint.x, event.mousePoint.y);
   // The count passed includes the callback's name. The object id is added as a third script
   // argument just for inspector items whose object still exists.
   if (item->isInspectorData() && item->object)
      Con::executefOnObject(this, 4, "onRightMouseDown", id, point, Con::getIntArg(S32(item->object->getId())));
   else
      Con::executefOnObject(this, 3, "onRightMouseDown", id, point);
}

// ---- Keys -------------------------------------------------------------------------------------------

bool GuiTreeViewCtrl::onKeyDown(const GuiEvent& event)
{
   if (!isLive())
      return true;
   SimObjectPin pin(this);
   // With a modifier held, this block is skipped, so Return, Delete and the script callback see
   // plain key presses only.
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN)
      {
         execAltCommand();
         return true;
      }
      if (event.keyCode == KEY_DELETE && mDeleteObjectAllowed)
      {
         if (!mSelectedItems.empty())
            deleteSelection();
         return true;
      }
      char modifier[8], code[8];
      std::snprintf(modifier, sizeof(modifier), "%d", S32(event.modifier));
      std::snprintf(code, sizeof(code), "%d", S32(event.keyCode));
      Con::executefOnObject(this, 3, "onKeyDown", modifier, code);
   }
   // Moving and navigating start from one item, so with none or several selected the key is
   // swallowed. The selection is read after the callback, which may have changed it.
   if (mSelectedItems.size() != 1)
      return true;
   Item* item = mSelectedItems.front();
   // If the tree isn't editable, Alt+arrows fall through to ordinary navigation.
   if (isEditable() && (event.modifier & SI_ALT))
      return keyMoveItem(item, event.keyCode);
   switch (event.keyCode)
   {
   case KEY_LEFT:
   case KEY_UP:
   case KEY_RIGHT:
   case KEY_DOWN:
      return keyNavigate(item, event.keyCode);
   default:
      return Parent::onKeyDown(event);
   }
}

bool GuiTreeViewCtrl::keyMoveItem(Item* item, U8 keyCode)
{
   switch (keyCode)
   {
   case KEY_LEFT:
   {
      Item* parent = item->parent;
      // The item moves out to stand right after its parent, which needs a grandparent. An item
      // directly below a root item therefore stays where it is.
      if (!parent || !parent->parent)
         return true;
      // Both sets are found through the parent chain before unlinkItem changes the item's links.
      SimSet* oldSet = setOf(parent);
      SimSet* newSet = setOf(parent->parent);
      unlinkItem(item);
      linkAfter(item, parent);
      if (item->isInspectorData() && item->object)
      {
         if (oldSet)
            leaveSet(oldSet, item->object);
         if (newSet)
         {
            newSet->addObject(item->object);
            // addObject alone would not match the tree order, so the object is put before the next
            // object among the siblings. Plain siblings have no object in the set and are skipped:
            // moved in front of plain P and inspector item B, it is ordered before B. With no such
            // sibling it stays where it was added.
            Item* following = item->next;
            while (following && !following->isInspectorData())
               following = following->next;
            if (following && following->object)
               newSet->reorderChild(item->object, following->object);
         }
      }
      else if (item->child)
         moveObjectsBetweenSets(item->child, oldSet, newSet);
      buildVisibleTree(false);
      break;
   }
   case KEY_UP:
      if (item->prev)
         moveItemUp(item->id);
      break;
   case KEY_RIGHT:
   {
      // The previous sibling becomes the new parent. It is read first because unlinking changes
      // prev, and a first child has none, so nothing happens.
      Item* sibling = item->prev;
      if (!sibling)
         return true;
      SimSet* oldSet = setOf(item->parent);
      unlinkItem(item);
      linkLastChild(item, sibling);
      // A collapsed sibling would hide the moved item, so it is opened.
      if (!sibling->isExpanded())
         setItemExpanded(sibling->id, true);
      SimSet* newSet = setOf(sibling);
      if (item->isInspectorData() && item->object)
      {
         if (oldSet)
            leaveSet(oldSet, item->object);
         if (newSet)
            newSet->addObject(item->object);
      }
      else if (item->child)
         moveObjectsBetweenSets(item->child, oldSet, newSet);
      buildVisibleTree(false);
      break;
   }
   case KEY_DOWN:
      // Moving the next sibling up has the same effect as moving this item down: in A, B, C with B
      // selected, C goes up and the order becomes A, C, B.
      if (item->next)
         moveItemUp(item->next->id);
      break;
   default:
      break;
   }
   return true;
}

bool GuiTreeViewCtrl::keyNavigate(Item* item, U8 keyCode)
{
   Item* reached = nullptr;
   switch (keyCode)
   {
   case KEY_LEFT:
      // The first press closes an open item and keeps it selected; the next one goes to its
      // parent. On a closed root item reached stays null and the key is reported as unhandled.
      if (item->isParent() && item->isExpanded())
      {
         setItemExpanded(item->id, false);
         buildVisibleTree(false);
         reached = item;
      }
      else
         reached = item->parent;
      break;
   case KEY_UP:
      if (item->prev)
      {
         // The row above is the last visible one below the previous sibling, so the loop goes to
         // the last child of each open item. If A is open with children B and C, and C is open
         // with child D, then Up from A's next sibling lands on D.
         reached = item->prev;
         while (reached->isExpanded() && reached->child)
         {
            reached = reached->child;
            while (reached->next)
               reached = reached->next;
         }
      }
      else
         reached = item->parent;
      break;
   case KEY_RIGHT:
      if (!item->isParent())
         return false;
      if (item->isExpanded())
      {
         // Children can be built on demand, so the list is built before child is read. An open
         // item that has none gives null and the key is unhandled.
         buildVisibleTree(false);
         reached = item->child;
      }
      else
      {
         setItemExpanded(item->id, true);
         buildVisibleTree(false);
         reached = item;
      }
      break;
   case KEY_DOWN:
      if (item->isParent() && item->isExpanded() && item->child)
         reached = item->child;
      else
         for (Item* walk = item; walk && !reached; walk = walk->parent)
            reached = walk->next;
      break;
   default:
      break;
   }
   if (!reached)
      return false;
   if (reached != item)
   {
      // The id is taken first and the item looked up again afterwards, as selecting may run hooks
      // that remove it. The old item is deselected so that one item stays selected, which
      // onKeyDown requires for the next arrow key.
      const S32 id = reached->id;
      setItemSelected(item->id, false);
      setItemSelected(id, true);
      reached = getItem(id);
   }
   if (reached)
      scrollVisible(reached);
   return true;
}

// ---- Drawing ----------------------------------------------------------------------------------------

void GuiTreeViewCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (mDragPosition == 0 || !mSupportMouseDragging || mDragRow < 0)
      return;
   // Set again because drawing the cells in the base call may have left another clip rectangle.
   dglSetClipRect(updateRect);
   // The marker lies on the upper edge of the drag row for position 1 and on the lower edge for 2:
   // with row 3 and a height of 20, 60 or 80 pixels below the offset.
   const S32 y = offset.y + (mDragPosition == 1 ? mDragRow : mDragRow + 1) * mItemHeight;
   const ColorI grey(128, 128, 128, 255);
   dglFlush();
   glLineWidth(2.0f);
   dglDrawLine(offset.x, y, offset.x + 250, y, grey);
   glLineWidth(1.0f);
   dglDrawRectFill(RectI(offset.x + 125 - 3, y - 3, 6, 6), grey);
}

void GuiTreeViewCtrl::drawPiece(S32 index, Point2I at)
{
   // A profile may supply fewer pieces than the enum names; a missing one is left undrawn.
   if (index < 0 || index >= S32(mProfile->mBitmapArrayRects.size()))
      return;
   dglDrawBitmapRegion(mProfile->mTextureHandle.getTextureObject(), at, mProfile->mBitmapArrayRects[size_t(index)]);
}

void GuiTreeViewCtrl::renderItemIcon(S32 index, Point2I& at, S32 cellY)
{
   // Index 0 means no icon, the default for plain items. A slot without a loaded texture is
   // skipped as well, and the position then stays unchanged.
   if (index <= 0 || index >= IconCount || !mIcons[index].getTextureObject())
      return;
   const S32 height = S32(mIcons[index].getHeight());
   // Centres a smaller icon, so a height of 16 in a 20-pixel row starts 2 lower. An icon taller
   // than the row starts at the top instead of reaching into the row above.
   at.y = mItemHeight - height > 1 ? cellY + (mItemHeight - height) / 2 : cellY;
   // The position moves on before drawing, so the icon stands one icon width to the right of the
   // last thing drawn, clear of the connector. As the position is shared with the caller, several
   // icons line up side by side, and y is restored below so the text isn't shifted.
   at.x += S32(mIcons[index].getWidth());
   dglDrawBitmap(mIcons[index].getTextureObject(), at);
   at.y = cellY;
}

void GuiTreeViewCtrl::onRenderCell(Point2I offset, Point2I cell, bool, bool)
{
   if (cell.y < 0 || cell.y >= S32(mVisibleItems.size()))
      return;
   Item* item = mVisibleItems[size_t(cell.y)];
   // The object can disappear before the list is next rebuilt; such a row stays blank, since the
   // code below uses the object directly.
   if (item->isInspectorData() && !item->object)
      return;
   // The text at the end of each row sets a modulation colour, which would otherwise tint the next
   // row's bitmaps.
   dglClearBitmapModulation();
   const bool pieces = mProfile->mTextureHandle.getTextureObject() != nullptr;

   if ((mFlags & ShowTreeLines) && pieces)
   {
      S32 x = offset.x + item->tabLevel * mTabSize;
      // Each step up the tree goes one tab to the left, and a line is drawn where that ancestor
      // still has a sibling further down. For an item on level 2 with 16-pixel tabs, the parent's
      // line is at 16 and the top ancestor's at 0.
      for (Item* ancestor = item->parent; ancestor; ancestor = ancestor->parent)
      {
         x -= mTabSize;
         if (ancestor->next)
            drawPiece(TreeLine, Point2I(x, offset.y));
      }
   }
   Point2I at(offset.x + item->tabLevel * mTabSize, offset.y);
   S32 connector;
   if (item->isParent())
   {
      // Just the very first root item gets the root pieces; later items on the top level use the
      // parent ones.
      const bool firstRoot = item == mRoot;
      connector = (firstRoot ? ExpandedRoot : ExpandedParent) + (item->next ? 1 : 0);
      if (!item->isExpanded())
         connector += CollapsedOffset;
      if ((item->state & Item::MouseOverBmp) && pieces)
         drawPiece(HoverButton, at);
   }
   else
      connector = item->next ? ChildWithSibling : LastChild;
   S32 connectorWidth = 0;
   if (pieces)
   {
      drawPiece(connector, at);
      if (connector < S32(mProfile->mBitmapArrayRects.size()))
         connectorWidth = mProfile->mBitmapArrayRects[size_t(connector)].extent.x;
   }

   if (!item->isInspectorData())
      renderItemIcon(item->isExpanded() ? item->expandedImage : item->normalImage, at, offset.y);
   else
   {
      SimObject* object = item->object;
      if (object->isLocked())
         renderItemIcon(LockedIcon, at, offset.y);
      if (object->isHidden())
         renderItemIcon(HiddenIcon, at, offset.y);
      S32 icon = iconForClass(object->getClassName());
      // The class icon is kept for childless rows. Groups show their open or closed icon, with a
      // separate pair for the instant group; a parent that is no SimGroup shows the closed icon in
      // both states.
      if (item->isParent())
      {
         const bool group = dynamic_cast<SimGroup*>(object) != nullptr;
         if (item->id == mInstantGroup && group)
            icon = item->isExpanded() ? InstantExpanded : InstantCollapsed;
         else if (group)
            icon = item->isExpanded() ? GroupExpanded : GroupCollapsed;
         else
            icon = GroupCollapsed;
      }
      item->icon = icon;
      renderItemIcon(icon, at, offset.y);
   }

   // at.x already includes the icons' widths; adding the connector's width puts the text past the
   // last icon. With no piece bitmap that width is 0.
   at.x += connectorWidth + mTextOffset;
   GFont* font = mProfile->getFont();
   if (!font)
      return;
   const std::string text = item->displayText();
   const S32 width = S32(font->measureText(text.c_str()));
   const RectI textRect(at.x, offset.y, width + 2 * mTextOffset, mCellSize.y);
   ColorI color = mProfile->fontColor();
   // Selection wins over hover for both fill and text colour. The instant group then overrides the
   // text colour alone, so its row keeps the selection fill.
   if (item->isSelected())
   {
      dglDrawRectFill(textRect, mProfile->mFillColorHL);
      color = mProfile->fontColorSEL();
   }
   else if (item->state & Item::MouseOverText)
   {
      dglDrawRectFill(textRect, mProfile->fontColorNA());
      color = mProfile->fontColorHL();
   }
   if (item->id == mInstantGroup)
      color = mProfile->fontColorHL();
   at.x += 2;
   if (mItemHeight - S32(font->getHeight()) > 1)
      at.y += (mItemHeight - S32(font->getHeight())) / 2;
   dglSetBitmapModulation(color.toColorF());
   dglDrawText(font, at, text.c_str(), mProfile->mFontColors);
}
