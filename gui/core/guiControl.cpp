// guiControl.cpp -- the control base: fields, tree operations, sizing, wake and sleep, rendering, focus and tab order.
#include "gui/core/guiControl.h"

#include "console/language/codeBlock.h"
#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "console/objects/simManager.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/dglRenderState.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/utility/langTable.h"
#include "bindings/math/mathTypes.h"
#include "platform/platformString.h"
#include "platform/platformWindow.h"
#include "input/actionMap.h"

#include <cstdio>
#include <cstring>

// Implements the base that GUI controls share. A control lives in a tree of groups: awaken and
// sleep walk it children first, resize passes size changes down through parentResized, rendering
// walks it from the back to the front, and hit testing from the front to the back. Unhandled keys,
// wheel turns and moves climb to the parent. Focus is a chain: ancestors hold the focused control
// in mFirstResponder, and the canvas at the root has the copy that counts. Script callbacks may
// delete controls in the middle of a walk, so pins delay the deletion.
S32 gPushedCursorShape = -1;

namespace
{
   const EnumTable::Enums gHorizEnums[] = {
      {GuiControl::horizResizeRight, "right"},   {GuiControl::horizResizeWidth, "width"},
      {GuiControl::horizResizeLeft, "left"},     {GuiControl::horizResizeCenter, "center"},
      {GuiControl::horizResizeRelative, "relative"},
   };
   // The count must match the number of entries above; a new sizing mode needs an entry, a new
   // count and a case in horizRule.
   const EnumTable gHorizSizingTable(5, gHorizEnums);

   const EnumTable::Enums gVertEnums[] = {
      {GuiControl::vertResizeBottom, "bottom"},  {GuiControl::vertResizeHeight, "height"},
      {GuiControl::vertResizeTop, "top"},        {GuiControl::vertResizeCenter, "center"},
      {GuiControl::vertResizeRelative, "relative"},
   };
   // As with the horizontal table, the count, the entries and the cases in vertRule must be
   // changed together.
   const EnumTable gVertSizingTable(5, gVertEnums);

   // Traversal-wide markers of the tab walks (reset by the call with firstCall set).
   GuiControl* smPrevResponder = nullptr;
   GuiControl* smCurResponder = nullptr;

   // Both hooks are null until install is called, and the notify functions do nothing as long as
   // they are.
   GuiEditorHooks::InspectNotify gEditorPreApply = nullptr;
   GuiEditorHooks::InspectNotify gEditorPostApply = nullptr;

   /// Calls a no-argument script callback when the control's namespace defines it.
   void callIfDefined(GuiControl* control, const char* name)
   {
      // Asking first keeps controls without the callback from causing a script call to a method
      // that does not exist.
      if (control->isMethod(name))
         Con::executefOnObject(control, 1, name);
   }

   // Looks at the profile alone. Whether the control is awake, visible or active is left to the
   // tab walks, which differ in what they ask for.
   bool isTabStop(GuiControl* control)
   {
      GuiControlProfile* profile = control->getProfile();
      return profile && profile->mTabable;
   }

   /// Used when a project defines no "GuiDefaultProfile": every awake control
   /// needs a profile, so a plain one is made once.
   GuiControlProfile* builtinProfile()
   {
      // The object pointer is static but not final: whenever it reads null, the next request
      // builds and registers a new profile.
      static SimObjectPtr<GuiControlProfile> sProfile;
      if (!sProfile)
      {
         Con::warnf("GuiControl: no GuiDefaultProfile is defined; controls use a plain built-in profile.");
         GuiControlProfile* profile = new GuiControlProfile;
         profile->mFontType = StringTable::insert("Arial");
         profile->mFontSize = 14;
         profile->mFontColors[0].set(0, 0, 0);
         profile->mFillColor.set(200, 200, 200);
         profile->mBorderColor.set(0, 0, 0);
         profile->mModal = true;
         // A profile that could not be registered is deleted and null is returned, which makes
         // onWake fail for the control that asked.
         if (!profile->registerObject())
         {
            delete profile;
            return nullptr;
         }
         sProfile = profile;
      }
      return sProfile;
   }
}

namespace GuiEditorHooks
{
   void install(InspectNotify preApply, InspectNotify postApply)
   {
      // Replaces both hooks together; passing null for either one removes it.
      gEditorPreApply = preApply;
      gEditorPostApply = postApply;
   }

   void notifyPreApply(GuiControl* control)
   {
      if (gEditorPreApply)
         gEditorPreApply(control);
   }

   void notifyPostApply(GuiControl* control)
   {
      if (gEditorPostApply)
         gEditorPostApply(control);
   }
}

IMPLEMENT_CONOBJECT(GuiControl);

// A new control is 64 by 64 at the origin and may not shrink below 8 by 2, until its fields say
// otherwise.
GuiControl::GuiControl() : SimGroup(), mBounds(0, 0, 64, 64), mMinExtent(8, 2)
{
   mNSLinkMask = LinkClassName | LinkSuperClassName;
   setCanSaveDynamicFields(false);
   // Records which script was running when the control was created. Outside a script there is no
   // current block and the file stays null.
   const char* block = CodeBlock::getCurrentBlockName();
   mScriptFile = block ? StringTable::insert(block, true) : nullptr;
   StringTableEntry empty = StringTable::insert("");
   mLangTableName = empty;
   mConsoleVariable = empty;
   mConsoleCommand = empty;
   mAltConsoleCommand = empty;
   mAcceleratorKey = empty;
   mTooltip = empty;
}

GuiControl::~GuiControl()
{
}

// Binds script field names to members. The fields write straight into the members and bypass
// resize and setProfile, which is why onAdd corrects the extent and why the inspector methods put
// a control to sleep around an edit.
void GuiControl::initPersistFields()
{
   Parent::initPersistFields();
   typedef GuiControl C;

   addGroup("Gui Editing");
   addField("isContainer", TypeBool, Offset(mIsContainer, C));
   endGroup("Gui Editing");

   addGroup("GuiControl");
   addField("Profile", TypeGuiProfile, Offset(mProfile, C));
   addField("HorizSizing", TypeEnum, Offset(mHorizSizing, C), 1, &gHorizSizingTable);
   addField("VertSizing", TypeEnum, Offset(mVertSizing, C), 1, &gVertSizingTable);
   addField("Position", TypePoint2I, Offset(mBounds.point, C));
   addField("Extent", TypePoint2I, Offset(mBounds.extent, C));
   addField("MinExtent", TypePoint2I, Offset(mMinExtent, C));
   addField("canSave", TypeBool, Offset(mCanSave, C));
   addField("Visible", TypeBool, Offset(mVisible, C));
   addDeprecatedField("Modal");
   addDeprecatedField("SetFirstResponder");
   addField("Variable", TypeString, Offset(mConsoleVariable, C));
   addField("Command", TypeString, Offset(mConsoleCommand, C));
   addField("AltCommand", TypeString, Offset(mAltConsoleCommand, C));
   addField("Accelerator", TypeString, Offset(mAcceleratorKey, C));
   endGroup("GuiControl");

   addGroup("ToolTip");
   addField("tooltipprofile", TypeGuiProfile, Offset(mTooltipProfile, C));
   addField("tooltip", TypeString, Offset(mTooltip, C));
   addField("hovertime", TypeS32, Offset(mTipHoverTime, C));
   endGroup("ToolTip");

   addGroup("Localization");
   addField("langTableMod", TypeString, Offset(mLangTableName, C));
   endGroup("Localization");
}

// ---- Add, remove, inspect, write -----------------------------------------------------------------

bool GuiControl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The class name is compared exactly, so this applies to a plain GuiControl and not to classes
   // derived from it.
   if (std::strcmp(getClassName(), "GuiControl") == 0)
      mIsContainer = true;
   // Extent and MinExtent may have been set in either order and without resize, so the minimum is
   // enforced once here.
   if (mBounds.extent.x < mMinExtent.x)
      mBounds.extent.x = mMinExtent.x;
   if (mBounds.extent.y < mMinExtent.y)
      mBounds.extent.y = mMinExtent.y;
   // A new control starts out in the Gui group. That group is not a control, so getParent returns
   // null until the control is added to another one.
   if (SimGroup* group = Sim::getGuiGroup())
      group->addObject(this);
   // The script's onAdd may delete the control, and the pin keeps it in existence until this
   // method returns.
   SimObjectPin pin(this);
   callIfDefined(this, "onAdd");
   return true;
}

void GuiControl::onRemove()
{
   // The script callback runs first, while the control is still awake and in place, so that it can
   // read its state.
   SimObjectPin pin(this);
   callIfDefined(this, "onRemove");
   // The subtree sleeps while its parent links still stand, so every control
   // in it can clear the focus and mouse lock that the canvas holds on it.
   if (mAwake)
      sleep();
   // A control that was not awake skips sleep, and with it the clearing of focus, so this is done
   // here for both cases. When nothing is left to clear it has no effect.
   clearFirstResponder();
   Parent::onRemove();
   if (GuiControl* parent = getParent())
      parent->onChildRemoved(this);
}

void GuiControl::inspectPreApply()
{
   GuiEditorHooks::notifyPreApply(this);
   // onSleep is called directly instead of sleep, so just this control is put down and its
   // children stay awake. It releases the reference on the old profile before the edit can replace
   // mProfile.
   if (mAwake && !dynamic_cast<GuiCanvas*>(this))
   {
      onSleep();
      mPreApplyAwake = true;
   }
}

void GuiControl::inspectPostApply()
{
   if (mPreApplyAwake && !dynamic_cast<GuiCanvas*>(this))
   {
      // onWake refuses a control that is marked awake, so the mark is cleared before the call. The
      // call then takes a reference on whichever profile the edit has left in place.
      mPreApplyAwake = false;
      mAwake = false;
      onWake();
   }
   GuiEditorHooks::notifyPostApply(this);
}

void GuiControl::write(Stream& stream, U32 tabStop, U32 flags)
{
   // Nothing is written for a control that, or any of whose ancestors, has canSave switched off;
   // this drops whole subtrees from the saved file.
   if (isSaveable())
      Parent::write(stream, tabStop, flags);
}

void GuiControl::addObject(SimObject* object)
{
   GuiControl* control = dynamic_cast<GuiControl*>(object);
   // Objects that are not controls are ignored without a message, and adding an existing child
   // changes nothing, not even its place in the order.
   if (!control || isMember(control))
      return;
   // Stops loops in the tree, which would make every walk up the parents endless. isDescendant
   // counts the control itself, so adding a control to itself is refused here as well.
   if (control->isDescendant(this))
   {
      Con::errorf("GuiControl::addObject: %s (%d) holds %s (%d); it cannot become its child.",
                  control->getName() ? control->getName() : control->getClassName(), S32(control->getId()),
                  getName() ? getName() : getClassName(), S32(getId()));
      return;
   }
   SimObjectPin pinSelf(this);
   SimObjectPin pinChild(control);
   Parent::addObject(control);
   // The base may not have taken the child; without this test a control that belongs elsewhere
   // would be woken and announced.
   if (control->getGroup() != this)
      return;
   // Children of an awake control must be awake too. Waking can fail and delete the child, hence
   // the test before onChildAdded.
   if (mAwake)
      control->awaken();
   if (!control->isDeleted())
      onChildAdded(control);
}

void GuiControl::removeObject(SimObject* object)
{
   // The child's onSleep may delete the child or this control: both deletions
   // wait for the pins, until the child has left the set.
   SimObjectPin pinSelf(this);
   SimObjectPin pinChild(object);
   GuiControl* control = dynamic_cast<GuiControl*>(object);
   // Sleep must come before removal: giving up focus and the mouse lock means walking up the
   // parents to the canvas, and that path is gone once the child has left.
   if (control && mAwake)
      control->sleep();
   Parent::removeObject(object);
}

// ---- Tree and coordinates ---------------------------------------------------------------

GuiControl* GuiControl::getParent() const
{
   // Null when the control has no group or when its group is not a control.
   return dynamic_cast<GuiControl*>(getGroup());
}

GuiCanvas* GuiControl::findCanvas() const
{
   const GuiControl* top = this;
   while (GuiControl* parent = top->getParent())
      top = parent;
   // The canvas gets null for itself, since it is its own topmost control. Methods here that work
   // through findCanvas therefore do nothing when called on the canvas.
   if (top == this)
      return nullptr;
   return dynamic_cast<GuiCanvas*>(const_cast<GuiControl*>(top));
}

// Adds up the positions of this control and its ancestors. The point (5, 5) in a control at (10,
// 20), inside a root at (100, 50), becomes (115, 75). The sum is kept in 64 bits and saturated at
// the end, so extreme positions do not wrap around.
Point2I GuiControl::localToGlobal(const Point2I& src) const
{
   S64 x = S64(src.x) + mBounds.point.x;
   S64 y = S64(src.y) + mBounds.point.y;
   for (GuiControl* walk = getParent(); walk; walk = walk->getParent())
      x += walk->mBounds.point.x, y += walk->mBounds.point.y;
   return Point2I(Platform::saturateS32(x), Platform::saturateS32(y));
}

Point2I GuiControl::globalToLocal(const Point2I& src) const
{
   // The global position of this control's own corner is found first, and the conversion is then a
   // single subtraction.
   const Point2I origin = localToGlobal(Point2I(0, 0));
   return Point2I(Platform::saturateS32(S64(src.x) - origin.x), Platform::saturateS32(S64(src.y) - origin.y));
}

void GuiControl::setUpdateRegion(Point2I pos, Point2I ext)
{
   GuiCanvas* canvas = findCanvas();
   // Regions are recorded in canvas coordinates. A control that is not under a canvas has nowhere
   // to record one, and the request is dropped.
   if (canvas)
      canvas->addUpdateRegion(localToGlobal(pos), ext);
}

void GuiControl::setUpdate()
{
   setUpdateRegion(Point2I(0, 0), mBounds.extent);
}

// True when the given control is this one or lies anywhere beneath it. The walk goes up from the
// argument, so null gives false.
bool GuiControl::isDescendant(GuiControl* control)
{
   for (GuiControl* walk = control; walk; walk = walk->getParent())
      if (walk == this)
         return true;
   return false;
}

bool GuiControl::isSaveable() const
{
   for (const GuiControl* walk = this; walk; walk = walk->getParent())
      if (!walk->mCanSave)
         return false;
   return true;
}

// Stores the modes without moving anything; they take effect at the parent's next change of size.
void GuiControl::setSizing(S32 horz, S32 vert)
{
   mHorizSizing = horz;
   mVertSizing = vert;
}

void GuiControl::setProfile(GuiControlProfile* profile)
{
   if (profile == mProfile.get())
      return;
   // An awake control holds one reference on its profile, taken by onWake and released by onSleep.
   // The switch moves that reference from the old profile to the new; an asleep control holds none
   // and just stores the pointer.
   if (mAwake && mProfile)
      mProfile->decRefCount();
   mProfile = profile;
   if (mAwake && profile)
      profile->incRefCount();
}

// ---- Sizing ---------------------------------------------------------------------------------

void GuiControl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   // The minimum is applied to each axis by itself: with a minimum of (8, 2), a request for (5,
   // 40) gives (8, 40).
   Point2I actual(newExtent.x > mMinExtent.x ? newExtent.x : mMinExtent.x,
                  newExtent.y > mMinExtent.y ? newExtent.y : mMinExtent.y);
   // A plain move ends here: child positions are relative to this control, so the children need no
   // change, and neither repainting nor the parent's childResized is triggered.
   if (actual == mBounds.extent)
   {
      mBounds.point = newPosition;
      return;
   }
   // Marks the area being left; the call at the end marks the new one. Both are needed, or a
   // shrinking control would leave its old edge on the screen.
   setUpdate();
   SimObjectPin pin(this);
   Point2I oldExtent = mBounds.extent;
   // The children receive the old and new extents as arguments, since mBounds is not updated until
   // after the loop. Their own resize calls childResized on this control, which at that moment
   // still has its old size.
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->parentResized(oldExtent, actual);
   mBounds.point = newPosition;
   mBounds.extent = actual;
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
}

// This setter and those below go through resize, so the minimum extent, the children and the
// parent are handled in one place.
void GuiControl::setPosition(const Point2I& p) { resize(p, mBounds.extent); }
void GuiControl::setExtent(const Point2I& e) { resize(mBounds.point, e); }
void GuiControl::setBounds(const RectI& r) { resize(r.point, r.extent); }
void GuiControl::setLeft(S32 v) { resize(Point2I(v, mBounds.point.y), mBounds.extent); }
void GuiControl::setTop(S32 v) { resize(Point2I(mBounds.point.x, v), mBounds.extent); }
void GuiControl::setWidth(S32 v) { resize(mBounds.point, Point2I(v, mBounds.extent.y)); }
void GuiControl::setHeight(S32 v) { resize(mBounds.point, Point2I(mBounds.extent.x, v)); }

namespace
{
   /// How one axis of a child follows its parent's resize.
   enum class AxisRule
   {
      Keep,       ///< stays where it is
      Grow,       ///< far edge follows the parent's
      Move,       ///< moves by the parent's change
      Centre,     ///< centred in the parent
      Relative,   ///< both edges scale with the parent
   };

   /// Worked out in 64 bits and saturated, so extents and positions near the
   /// integer limits cannot overflow.
   void followParent(AxisRule rule, S32 oldParent, S32 newParent, S32& position, S32& extent)
   {
      switch (rule)
      {
         // When the parent grows from 200 to 260, an extent of 100 becomes 160 and the position
         // stays.
         case AxisRule::Grow: extent = Platform::saturateS32(S64(extent) + newParent - oldParent); break;
         // When the parent grows from 200 to 260, a position of 150 becomes 210, which keeps the
         // distance to the far edge.
         case AxisRule::Move: position = Platform::saturateS32(S64(position) + newParent - oldParent); break;
         // Depends on the new parent size alone: an extent of 100 in a parent of 300 is placed at
         // 100, wherever it was before.
         case AxisRule::Centre: position = Platform::saturateS32((S64(newParent) - extent) >> 1); break;
         case AxisRule::Relative:
            // A parent that had no size gives no ratio to scale by, and the division would fail,
            // so the child is left as it is.
            if (oldParent != 0)
            {
               // Brought back into 32-bit range so that the multiplication by newParent below fits
               // into 64 bits.
               const S64 right = Platform::saturateS32(S64(position) + extent);
               const S64 newLeft = S64(newParent) * position / oldParent;
               const S64 newRight = right * newParent / oldParent;
               position = Platform::saturateS32(newLeft);
               // The extent is the difference between the scaled edges, so neighbours stay joined.
               // From 100 to 150, a child at 33 with extent 33 gets the edges 49 and 99, and a
               // sibling at 66 starts at 99. Scaling the extent by itself would give 49 and leave
               // a gap of one pixel.
               extent = Platform::saturateS32(newRight - newLeft);
            }
            break;
         case AxisRule::Keep: break;
      }
   }

   AxisRule horizRule(S32 sizing)
   {
      switch (sizing)
      {
         case GuiControl::horizResizeWidth: return AxisRule::Grow;
         case GuiControl::horizResizeLeft: return AxisRule::Move;
         case GuiControl::horizResizeCenter: return AxisRule::Centre;
         case GuiControl::horizResizeRelative: return AxisRule::Relative;
         // The "right" mode, and any number that is not a known mode, keeps position and width.
         default: return AxisRule::Keep;
      }
   }

   AxisRule vertRule(S32 sizing)
   {
      switch (sizing)
      {
         case GuiControl::vertResizeHeight: return AxisRule::Grow;
         case GuiControl::vertResizeTop: return AxisRule::Move;
         case GuiControl::vertResizeCenter: return AxisRule::Centre;
         case GuiControl::vertResizeRelative: return AxisRule::Relative;
         // The "bottom" mode, and any number that is not a known mode, keeps position and height.
         default: return AxisRule::Keep;
      }
   }
}

// Each axis follows its own rule from the control's current bounds. The result goes through
// resize, which applies the minimum extent and, if the extent changed, carries the change on to
// the grandchildren.
void GuiControl::parentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Point2I newPosition = mBounds.point;
   Point2I newExtent = mBounds.extent;
   followParent(horizRule(mHorizSizing), oldParentExtent.x, newParentExtent.x, newPosition.x, newExtent.x);
   followParent(vertRule(mVertSizing), oldParentExtent.y, newParentExtent.y, newPosition.y, newExtent.y);
   resize(newPosition, newExtent);
}

// ---- Visibility and activity ----------------------------------------------------------------

void GuiControl::setVisible(bool value)
{
   mVisible = value;
   setUpdate();
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->clearFirstResponder();
   // Showing or hiding changes no size, but childResized is also the notice by which a parent can
   // lay out its children again.
   if (GuiControl* parent = getParent())
      parent->childResized(this);
}

void GuiControl::setActive(bool value)
{
   mActive = value;
   // An inactive control must not go on receiving keys, so the focus is taken away when it is
   // switched off. Switching it on does not give the focus back.
   if (!value)
      clearFirstResponder();
   if (mVisible && mAwake)
      setUpdate();
}

// ---- Wake and sleep ---------------------------------------------------------------------------

namespace
{
   /// The child controls of a control, each pinned while this lives: a
   /// failing or scripted onWake or onSleep may delete any of them, and the
   /// deletion must wait until the walk over them is done.
   class PinnedChildren
   {
   public:
      // Takes a copy of the child list, so scripts may add, remove or reorder children during the
      // walk without upsetting the loop.
      explicit PinnedChildren(GuiControl* parent)
      {
         for (U32 i = 0; i < parent->size(); i++)
            if (GuiControl* child = dynamic_cast<GuiControl*>(parent->objectAt(S32(i))))
            {
               child->incPin();
               mChildren.pushBack(child);
            }
      }
      // Releasing a pin may carry out a deletion that was waiting for it, so a child must not be
      // touched after this object has gone.
      ~PinnedChildren()
      {
         for (GuiControl* child : mChildren)
            child->decPin();
      }
      // A copy would release the same pins a second time, so copying is ruled out.
      PinnedChildren(const PinnedChildren&) = delete;
      PinnedChildren& operator=(const PinnedChildren&) = delete;

      const Vector<GuiControl*>& list() const { return mChildren; }

   private:
      Vector<GuiControl*> mChildren;
   };
}

// Wakes the subtree from the bottom up: a control's onWake finds its children already awake.
// Calling it on an awake control does nothing.
void GuiControl::awaken()
{
   if (mAwake)
      return;
   SimObjectPin pinSelf(this);
   PinnedChildren children(this);
   for (GuiControl* child : children.list())
      if (!child->mAwake && !child->isDeleted() && child->getGroup() == this)
         child->awaken();

   // The children's scripts may have woken or deleted this control meanwhile. Testing mAwake first
   // matters, because onWake returns false for an awake control and that would be taken for a
   // failure and delete it.
   if (!mAwake && !isDeleted() && !onWake())
   {
      Con::errorfType(0, "GuiControl::awaken: failed onWake for obj: %s", getName() ? getName() : "");
      // A control that cannot wake is removed altogether. The pins held here, and by the caller
      // walking its children, delay the deletion.
      deleteObject();
   }
}

// Puts the subtree to sleep with the children before the parent, so a script in a child's onSleep
// still finds its parent awake.
void GuiControl::sleep()
{
   if (!mAwake)
      return;
   SimObjectPin pinSelf(this);
   {
      PinnedChildren children(this);
      for (GuiControl* child : children.list())
         if (child->mAwake)
            child->sleep();
   }
   // Asked again because a child's script may already have put this control to sleep.
   if (mAwake)
      onSleep();
}

// Chooses a profile by class name: GuiButtonCtrl looks for GuiButtonProfile, and GuiControl, which
// does not contain "Ctrl", for GuiControlProfile. If there is none, GuiDefaultProfile is tried and
// then the built-in one.
GuiControlProfile* GuiControl::findProfileForClass()
{
   const char* className = getClassName();
   const char* ctrl = std::strstr(className, "Ctrl");
   // A name that begins with "Ctrl" would leave an empty stem, so it goes straight to the default
   // profile.
   if (ctrl != className)
   {
      char name[256];
      U32 stem = ctrl ? U32(ctrl - className) : U32(std::strlen(className));
      std::snprintf(name, sizeof(name), "%.*sProfile", S32(stem), className);
      GuiControlProfile* profile = nullptr;
      if (Sim::findGuiProfile(name, profile))
         return profile;
   }
   GuiControlProfile* profile = nullptr;
   if (Sim::findGuiProfile("GuiDefaultProfile", profile))
      return profile;
   return builtinProfile();
}

// Returns false when the control is already awake or no profile can be had; awaken reacts to false
// by deleting the control.
bool GuiControl::onWake()
{
   if (mAwake)
      return false;
   // Dropped so that the table is looked up again by name, in case the name or the tables have
   // changed since the last time awake.
   mLangTable = nullptr;
   if (!mProfile)
      mProfile = findProfileForClass();
   if (!mProfile)
      return false;
   // Must be set before firstTabStop below, which accepts this control as a stop just when it is
   // awake.
   mAwake = true;
   GuiControl* parent = getParent();
   if (parent && !dynamic_cast<GuiCanvas*>(parent))
      mLayer = parent->mLayer;
   // A focus remembered from an earlier time awake is kept; otherwise the first tab stop in the
   // subtree becomes the remembered one. This does not by itself move the canvas's focus.
   if (!mFirstResponder)
      mFirstResponder = firstTabStop();
   // Paired with the release in onSleep, and with the exchange in setProfile while the control is
   // awake.
   mProfile->incRefCount();
   SimObjectPin pin(this);
   callIfDefined(this, "onWake");
   return true;
}

void GuiControl::onSleep()
{
   if (!mAwake)
      return;
   SimObjectPin pin(this);
   if (mProfile)
      mProfile->decRefCount();
   // Focus and mouse lock are given up before the script callback, so the script sees a control
   // that no longer receives input.
   clearFirstResponder();
   unlockMouse();
   callIfDefined(this, "onSleep");
   // Cleared last, so that during the script callback the control still reports itself as awake.
   mAwake = false;
}

void GuiControl::preRenderAll()
{
   if (!mAwake)
      return;
   SimObjectPin pin(this);
   // Children come before their parent, so beforeRender can rely on what they have just worked
   // out. Hidden children are included; a sleeping control cuts off its whole subtree.
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->preRenderAll();
   beforeRender();
}

// ---- Rendering ---------------------------------------------------------------------------------

void GuiControl::onRender(Point2I offset, const RectI& updateRect)
{
   // Draws fill, border and children in that order, so the children end up on top. The clip
   // rectangle has been set by the parent's renderChildren, so nothing here has to cut to
   // updateRect.
   RectI r(offset, mBounds.extent);
   if (GuiControlProfile* profile = mProfile)
   {
      if (profile->mOpaque)
         dglDrawRectFill(r, profile->mFillColor);
      if (profile->mBorder)
         guiRenderBorder(r, profile);
   }
   renderChildren(offset, updateRect);
}

void GuiControl::renderChildren(Point2I offset, const RectI& updateRect)
{
   // Goes from the first child to the last, so later children cover earlier ones, which matches
   // the reverse order used by findHitControl.
   for (U32 i = 0; i < size(); i++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i)));
      if (!child || !child->mVisible)
         continue;
      Point2I childPosition = offset + child->mBounds.point;
      RectI childClip(childPosition, child->mBounds.extent);
      // The intersection shrinks childClip itself, so a child is cut to the visible part of its
      // ancestors too. A child wholly outside the region is skipped with its subtree.
      if (!childClip.intersect(updateRect))
         continue;
      // Set anew for each child, because the previous child's own children have changed the clip.
      // After the loop it is not put back.
      dglSetClipRect(childClip);
      dglDisable(DglCapability::CullFace);
      child->onRender(childPosition, childClip);
   }
}

void GuiControl::renderJustifiedText(Point2I offset, Point2I extent, const char* text)
{
   GuiControlProfile* profile = mProfile;
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font || !text)
      return;
   S32 textWidth = S32(font->measureText(text));
   S32 fontHeight = font->getHeight();
   Point2I start(offset.x, 0);
   // Text wider than the space starts at the left edge whatever the alignment, so its beginning
   // stays readable. With an offset of 10, an extent of 100 and a text of 40, it starts at 70 for
   // right and at 40 for centre.
   if (textWidth <= extent.x)
   {
      if (profile->mAlignment == GuiControlProfile::RightJustify)
         start.x = offset.x + extent.x - textWidth;
      else if (profile->mAlignment == GuiControlProfile::CenterJustify)
         start.x = offset.x + (extent.x - textWidth) / 2;
   }
   // Centres the line vertically: a font height of 14 in an extent of 20 starts 3 pixels down. A
   // font taller than the extent starts above it.
   start.y = offset.y + (extent.y - fontHeight) / 2;
   dglDrawText(font, start, text, profile->mFontColors, 9);
}

// Draws a tip box near the cursor and returns whether it did. A text passed in takes precedence
// over the control's own mTooltip.
bool GuiControl::renderTooltip(Point2I cursorPos, const char* tipText)
{
   if (!mAwake)
      return false;
   if ((!tipText || !tipText[0]) && (!mTooltip || !mTooltip[0]))
      return false;
   if (!findCanvas())
      return false;
   const char* text = (tipText && tipText[0]) ? tipText : mTooltip;
   // The first tip shown without a tooltip profile stores the control's own profile there, so
   // later tips keep using it.
   if (!mTooltipProfile)
      mTooltipProfile = mProfile.get();
   GuiControlProfile* tipProfile = mTooltipProfile;
   GFont* font = tipProfile ? tipProfile->getFont() : nullptr;
   if (!font)
      return false;

   S32 textWidth = S32(font->measureText(text));
   S32 fontHeight = font->getHeight();
   // Leaves 4 pixels on each side of the text and 2 above and below, since the text is centred in
   // the box.
   S32 boxWidth = textWidth + 8;
   S32 boxHeight = fontHeight + 4;
   S32 windowWidth = 0, windowHeight = 0;
   Platform::windowExtent(windowWidth, windowHeight);
   Point2I at(cursorPos.x, cursorPos.y + 22);
   // Pushed left to stay 5 pixels inside the window: in a width of 800 with the cursor at 760, a
   // box of 100 starts at 695.
   if (windowWidth < cursorPos.x + boxWidth + 5)
      at.x = windowWidth - boxWidth - 5;
   // With no room below, the box goes above the cursor instead of being pushed up, which would lay
   // it over the pointer. In a height of 600 with the cursor at 590, a box of 18 starts at 567.
   if (windowHeight < at.y + boxHeight + 5)
      at.y = cursorPos.y - boxHeight - 5;

   // Tips are drawn outside the control's bounds, so the clip is set to the box for the drawing
   // and restored before returning.
   RectI savedClip = dglGetClipRect();
   RectI box(at, Point2I(boxWidth, boxHeight));
   dglSetClipRect(box);
   dglDrawRectFill(box, tipProfile->mFillColor);
   dglDrawRect(box, tipProfile->mBorderColor);
   dglSetBitmapModulation(tipProfile->fontColor().toColorF());
   GuiControlProfile* own = mProfile;
   dglDrawText(font, Point2I(at.x + (boxWidth - textWidth) / 2, at.y + (boxHeight - fontHeight) / 2), text,
               own ? own->mFontColors : tipProfile->mFontColors, 9);
   dglSetClipRect(savedClip);
   return true;
}

// ---- Hit testing and mouse ------------------------------------------------------------------

bool GuiControl::pointInControl(const Point2I& parentPoint)
{
   // The near edges belong to the control and the far ones do not: at position 10 with extent 20,
   // the points 10 to 29 are inside. The 64-bit difference cannot overflow.
   const S64 x = S64(parentPoint.x) - mBounds.point.x;
   const S64 y = S64(parentPoint.y) - mBounds.point.y;
   return x >= 0 && y >= 0 && x < mBounds.extent.x && y < mBounds.extent.y;
}

// Finds the frontmost control at a point given in this control's own coordinates. When no child
// qualifies it returns this control, so callers need no null test.
GuiControl* GuiControl::findHitControl(const Point2I& point, S32 initialLayer)
{
   for (S32 i = S32(size()) - 1; i >= 0; i--)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(i));
      if (!child)
         continue;
      // The layer limit applies just to direct children; the recursion passes -1, which means no
      // limit.
      if (initialLayer >= 0 && child->mLayer > initialLayer)
         continue;
      if (!child->mVisible)
         continue;
      if (child->pointInControl(point))
      {
         GuiControl* hit = child->findHitControl(point - child->mBounds.point, -1);
         GuiControlProfile* profile = hit->getProfile();
         // A hit whose profile is not modal is passed over and the search goes on with the
         // siblings behind it, so clicks go through decorative controls.
         if (profile && profile->mModal)
            return hit;
      }
   }
   return this;
}

void GuiControl::onMouseMove(const GuiEvent& event)
{
   // A move that no override handles climbs to the parent, and stops at a control that is hidden
   // or asleep.
   if (!mVisible || !mAwake)
      return;
   if (GuiControl* parent = getParent())
      parent->onMouseMove(event);
}

bool GuiControl::onMouseWheelUp(const GuiEvent& event)
{
   // A hidden or sleeping control reports the wheel as handled, which ends the climb; false comes
   // back when the root is reached without a taker.
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent ? parent->onMouseWheelUp(event) : false;
}

bool GuiControl::onMouseWheelDown(const GuiEvent& event)
{
   if (!mVisible || !mAwake)
      return true;
   GuiControl* parent = getParent();
   return parent ? parent->onMouseWheelDown(event) : false;
}

void GuiControl::getScrollStepSizes(S32& rowHeight, S32& columnWidth)
{
   rowHeight = 30;
   columnWidth = 30;
}

void GuiControl::updateCursorShape(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent)
{
   // A value of -1 means that no shape has been pushed. The pushed shape is kept while this
   // control holds the mouse lock, so it does not flicker away when a drag leaves the control.
   if (gPushedCursorShape != -1 && !isMouseLocked())
   {
      Platform::popCursorShape();
      gPushedCursorShape = -1;
   }
}

// A plain test against the bounds: it does not ask whether the control is visible or covered by
// another one.
bool GuiControl::cursorInControl()
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return false;
   Point2I cursor = canvas->getCursorPos();
   Point2I origin = localToGlobal(Point2I(0, 0));
   return cursor.x >= origin.x && cursor.y >= origin.y && cursor.x < origin.x + mBounds.extent.x &&
          cursor.y < origin.y + mBounds.extent.y;
}

bool GuiControl::isMouseLocked()
{
   GuiCanvas* canvas = findCanvas();
   return canvas && canvas->getMouseLockedControl() == this;
}

void GuiControl::lockMouse()
{
   if (GuiCanvas* canvas = findCanvas())
      canvas->lockMouse(this);
}

void GuiControl::lockMouseTo(GuiControl* control)
{
   // The canvas is found from this control, while the lock goes to the other one. If the lock is
   // already held, the request has no effect.
   if (GuiCanvas* canvas = findCanvas())
      canvas->lockMouse(control);
}

void GuiControl::unlockMouse()
{
   // Harmless when another control holds the lock, as the canvas compares the holder first;
   // onSleep relies on this.
   if (GuiCanvas* canvas = findCanvas())
      canvas->unlockMouse(this);
}

// ---- Keys, focus and tab order ---------------------------------------------------------------

bool GuiControl::onKeyDown(const GuiEvent& event)
{
   // An unhandled key climbs from the focused control towards the root, so a container can react
   // to keys its children do not use.
   GuiControl* parent = getParent();
   return parent ? parent->onKeyDown(event) : false;
}

bool GuiControl::onKeyUp(const GuiEvent& event)
{
   GuiControl* parent = getParent();
   return parent ? parent->onKeyUp(event) : false;
}

bool GuiControl::onKeyRepeat(const GuiEvent& event)
{
   // A held key acts as a series of presses unless a derived control overrides this.
   return onKeyDown(event);
}

bool GuiControl::isFirstResponder()
{
   GuiCanvas* canvas = findCanvas();
   // Ancestors keep an mFirstResponder of their own as a memory of the last focus beneath them;
   // the canvas's copy decides who receives the keys.
   return canvas && canvas->mFirstResponder.get() == this;
}

void GuiControl::setFirstResponder()
{
   // The request is ignored without notice when the control is asleep, hidden, without a parent or
   // not allowed the key focus by its profile.
   if (!mAwake || !mVisible)
      return;
   GuiControlProfile* profile = mProfile;
   GuiControl* parent = getParent();
   if (profile && profile->mCanKeyFocus && parent)
   {
      parent->setFirstResponderTo(this);
      setUpdate();
   }
}

void GuiControl::setFirstResponderTo(GuiControl* firstResponder)
{
   // Null or a control that may not take the focus leaves this level's memory as it was. The call
   // climbs in any case and ends in the canvas's override, which clears on null and tells the old
   // control.
   if (firstResponder && firstResponder->getProfile() && firstResponder->getProfile()->mCanKeyFocus)
      mFirstResponder = firstResponder;
   if (GuiControl* parent = getParent())
      parent->setFirstResponderTo(firstResponder);
}

void GuiControl::clearFirstResponder()
{
   for (GuiControl* parent = getParent(); parent; parent = parent->getParent())
   {
      // Climbs as long as the ancestors remember this very control and stops at the first that
      // does not, so a focus held by another control is left alone. It sends no
      // onLoseFirstResponder.
      if (parent->mFirstResponder.get() != this)
         break;
      parent->mFirstResponder = nullptr;
   }
}

void GuiControl::takeFocusOnClick()
{
   // A click on a control that takes key focus moves the focus there; a click on any other control
   // takes it away from whoever has it.
   if (mProfile && mProfile->mCanKeyFocus)
   {
      setFirstResponder();
      return;
   }
   GuiCanvas* canvas = findCanvas();
   GuiControl* old = canvas ? canvas->mFirstResponder.get() : nullptr;
   if (!old || old == this)
      return;
   SimObjectPin pin(old);
   // The canvas is cleared first because it needs the old value to send the loss notice. Then
   // clearFirstResponder removes the old control from the memories of the ancestors between it and
   // the canvas.
   canvas->setFirstResponderTo(nullptr);
   if (!old->isDeleted())
      old->clearFirstResponder();
}

void GuiControl::makeFirstResponder(bool value)
{
   if (value)
      setFirstResponder();
   else
      clearFirstResponder();
}

void GuiControl::onLoseFirstResponder()
{
   setUpdate();
}

// Looks into the children before offering this control itself, so the deepest first stop is found.
// The ancestors on the way to it remember it in mFirstResponder.
GuiControl* GuiControl::firstTabStop()
{
   for (U32 i = 0; i < size(); i++)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i)));
      if (!child)
         continue;
      if (GuiControl* found = child->firstTabStop())
      {
         mFirstResponder = found;
         return found;
      }
   }
   if (isTabStop(this) && mAwake && mVisible)
      return this;
   return nullptr;
}

// Visits the whole subtree and lets each tab stop overwrite smPrevResponder, so what remains at
// the end is the last one. Outside callers pass true, otherwise a result of an earlier walk could
// be returned.
GuiControl* GuiControl::lastTabStop(bool firstCall)
{
   if (firstCall)
      smPrevResponder = nullptr;
   if (isTabStop(this))
      smPrevResponder = this;
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->lastTabStop(false);
   mFirstResponder = smPrevResponder;
   return smPrevResponder;
}

GuiControl* GuiControl::nextTabStop(GuiControl* curResponder, bool firstCall)
{
   if (firstCall)
      smCurResponder = nullptr;
   // The walk first looks for the current control and then returns the next usable stop. With
   // siblings A, B and C and the focus on B, A is passed, B sets the marker and C is returned;
   // with the focus on C the result is null and tabNext wraps.
   if (curResponder == this)
      smCurResponder = this;
   else if (smCurResponder && isTabStop(this) && mAwake && mVisible && mActive)
      return this;

   GuiControl* found = nullptr;
   for (U32 i = 0; i < size() && !found; i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         found = child->nextTabStop(curResponder, false);
   mFirstResponder = found;
   return found;
}

GuiControl* GuiControl::prevTabStop(GuiControl* curResponder, bool firstCall)
{
   if (firstCall)
      smPrevResponder = nullptr;
   // smPrevResponder holds the last usable stop passed before the current control. With A, B and C
   // and the focus on C, B is returned; with the focus on A the result is null and tabPrev wraps.
   if (curResponder == this)
      return smPrevResponder;
   if (isTabStop(this) && mAwake && mVisible && mActive)
      smPrevResponder = this;

   GuiControl* found = nullptr;
   for (U32 i = 0; i < size() && !found; i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         found = child->prevTabStop(curResponder, false);
   mFirstResponder = found;
   return found;
}

// ---- Accelerators, commands and variables ---------------------------------------------------

void GuiControl::registerAccelerator()
{
   if (!mAcceleratorKey || !mAcceleratorKey[0])
      return;
   ActionMap::EventDescriptor descriptor;
   // A key text that cannot be parsed is skipped without a message, and so is a control that is
   // not under a canvas.
   if (!ActionMap::createEventDescriptor(mAcceleratorKey, &descriptor))
      return;
   if (GuiCanvas* canvas = findCanvas())
      canvas->addAcceleratorKey(this, 0, descriptor.eventCode, descriptor.flags);
}

void GuiControl::registerAccelerators()
{
   // A control registers before its children, and findAccelerator takes the first match, so on the
   // same key the parent wins over its children.
   registerAccelerator();
   for (U32 i = 0; i < size(); i++)
      if (GuiControl* child = dynamic_cast<GuiControl*>(objectAt(S32(i))))
         child->registerAccelerators();
}

void GuiControl::acceleratorKeyPress(U32 index)
{
   onAction();
}

void GuiControl::onAction()
{
   // An inactive control ignores its accelerator as well, since that arrives through here.
   if (!mActive)
      return;
   SimObjectPin pin(this);
   // A command text replaces the script callback: onAction is called just when no command is set.
   if (mConsoleCommand && mConsoleCommand[0])
      execCommand();
   else
      Con::executefOnObject(this, 1, "onAction");
}

const char* GuiControl::runCommand(StringTableEntry command)
{
   if (!command || !command[0])
      return "";
   SimObjectPin pin(this);
   char id[16];
   std::snprintf(id, sizeof(id), "%d", S32(getId()));
   // Set immediately before the evaluation so the command can refer to its own control. It is one
   // global, so a command that triggers another control's command finds the other id there
   // afterwards.
   Con::setVariable("$ThisControl", id);
   return Con::evaluate(command, false, nullptr);
}

const char* GuiControl::execCommand()
{
   return runCommand(mConsoleCommand);
}

const char* GuiControl::execAltCommand()
{
   return runCommand(mAltConsoleCommand);
}

void GuiControl::messageSiblings(S32 message)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   // The size is read again in each round, because a sibling's onMessage may add or remove
   // children.
   for (U32 i = 0; i < parent->size(); i++)
   {
      GuiControl* sibling = dynamic_cast<GuiControl*>(parent->objectAt(S32(i)));
      if (sibling && sibling != this)
         sibling->onMessage(this, message);
   }
}

void GuiControl::onDialogPush()
{
   callIfDefined(this, "onDialogPush");
}

void GuiControl::onDialogPop()
{
   callIfDefined(this, "onDialogPop");
}

void GuiControl::setVariable(const char* value)
{
   if (mConsoleVariable && mConsoleVariable[0])
      Con::setVariable(mConsoleVariable, value);
}

void GuiControl::setIntVariable(S32 value)
{
   if (mConsoleVariable && mConsoleVariable[0])
      Con::setIntVariable(mConsoleVariable, value);
}

void GuiControl::setFloatVariable(F32 value)
{
   if (mConsoleVariable && mConsoleVariable[0])
      Con::setFloatVariable(mConsoleVariable, value);
}

const char* GuiControl::getVariable() const
{
   // A control without a variable returns null, not an empty text, so callers must test before
   // using the result.
   if (!mConsoleVariable || !mConsoleVariable[0])
      return nullptr;
   return Con::getVariable(mConsoleVariable);
}

// ---- Language tables -------------------------------------------------------------------------

LangTable* GuiControl::getLangTable()
{
   // A table found by name is cached until the next onWake clears it.
   if (mLangTable)
      return mLangTable;
   if (mLangTableName && mLangTableName[0])
   {
      mLangTable = LangTable::findByName(mLangTableName);
      // A control that names a table does not ask its parent, even when that table was not found;
      // just an unnamed one inherits. The inherited table is not cached here, so it follows
      // changes made in the parent.
      return mLangTable;
   }
   GuiControl* parent = getParent();
   return parent ? parent->getLangTable() : nullptr;
}

const char* GuiControl::getLocalizedString(U32 id)
{
   LangTable* table = getLangTable();
   // Null when neither this control nor an ancestor supplies a table.
   return table ? table->getString(id) : nullptr;
}
