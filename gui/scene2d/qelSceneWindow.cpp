// qelSceneWindow.cpp -- the scene window: its scene, the camera view and coordinate conversions, drawing, the debug banner and mouse events.
#include "gui/scene2d/qelSceneWindow.h"

#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/dgl.h"
#include "dgl/dglMatrixStack.h"
#include "dgl/dglPrimitives.h"
#include "dgl/dglRenderState.h"
#include "gui/core/guiCanvas.h"
#include "math/random.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

IMPLEMENT_CONOBJECT(qelSceneWindow);

namespace
{
   const char* const DefaultDebugFont = "Lucida Console";
   constexpr S32 DefaultDebugFontSize = 12;
}

qelSceneWindow::qelSceneWindow()
{
   setProcessingTicks(true);
}

qelSceneWindow::~qelSceneWindow() {}

void qelSceneWindow::initPersistFields()
{
   Parent::initPersistFields();
   addField("lockMouse", TypeBool, Offset(mLockMouse, qelSceneWindow));
   addField("useWindowMouseEvents", TypeBool, Offset(mUseWindowMouseEvents, qelSceneWindow));
   addField("useObjectMouseEvents", TypeBool, Offset(mUseObjectMouseEvents, qelSceneWindow));
   static const struct
   {
      const char* name;
      // The values are bits, and the combined names are the sum of left and right: SHIFT is 1 + 2
      // = 3. The mouse callbacks pass the modifier as a number, so script can test it against
      // these.
      const char* value;
   } modifiers[] = {{"$EventModifier::LSHIFT", "1"}, {"$EventModifier::RSHIFT", "2"}, {"$EventModifier::SHIFT", "3"},
                    {"$EventModifier::LCTRL", "4"},  {"$EventModifier::RCTRL", "8"},  {"$EventModifier::CTRL", "12"},
                    {"$EventModifier::LALT", "16"},  {"$EventModifier::RALT", "32"},  {"$EventModifier::ALT", "48"}};
   for (const auto& m : modifiers)
      Con::setVariable(m.name, m.value);
}

bool qelSceneWindow::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The starting view is 100 x 75 units around the origin, from -50 to 50 and from -37.5 to 37.5.
   mCurrentCamera.area = RectF(-50.0f, -37.5f, 100.0f, 75.0f);
   mCurrentCamera.zoom = 1.0f;
   mTargetCamera.zoom = 1.0f;
   mMoveTimePrevious = mMoveTimeLast = mMoveTimeRender = mMoveTimeNow = 0.0f;
   // Just the name is stored. The font itself is made by renderDebugBanner() when the banner is
   // first drawn.
   mDebugFontName = StringTable::insert(DefaultDebugFont);
   mDebugFontSize = DefaultDebugFontSize;
   return true;
}

void qelSceneWindow::onRemove()
{
   // The scene has to let go of this window before the parent class takes it down.
   resetSceneGraph();
   Parent::onRemove();
}

void qelSceneWindow::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   char text[64];
   // The callback reports the position and extent the control ended up with, which need not be the
   // ones asked for.
   Platform::sprintf(text, sizeof(text), "%d %d %d %d", getPosition().x, getPosition().y, getExtent().x,
                     getExtent().y);
   Con::executefOnObject(this, 2, "onExtentChange", text);
}

// ---- Scene ---------------------------------------------------------------------------------------

void qelSceneWindow::setSceneGraph(qelSceneGraph* graph)
{
   // The old scene is dropped even when the new one is null, which is how a window is emptied.
   // Clearing the list under the mouse keeps objects of the old scene from getting a later
   // onMouseLeave.
   resetSceneGraph();
   mObjectsUnderMouse.clear();
   if (!graph)
      return;
   graph->attachWindow(this);
   mSceneGraph = graph;
}

void qelSceneWindow::resetSceneGraph()
{
   // The old scene stays in mSceneGraph during the detach and the dismount, and is cleared last.
   if (mSceneGraph)
      mSceneGraph->detachWindow(this);
   if (mCameraMounted)
      dismount();
   mSceneGraph = nullptr;
}

// ---- Views and coordinates -------------------------------------------------------------------

void qelSceneWindow::calculateCameraView(qelCameraView& camera) const
{
   // Works on a copy, so area and zoom stay as they were and repeated calls do not add up. The
   // results go into viewMin, viewMax, viewArea and windowToSceneScale.
   RectF view = camera.area;
   // Zooming shrinks the area about its centre. At zoom 2, f is 0.5 and a width of 100 gives dx =
   // 25, so -50 to 50 becomes -25 to 25. A zoom of zero or less is passed through and ends in the
   // check on the extent below.
   const F32 f = camera.zoom > 0.0f ? 1.0f / camera.zoom : camera.zoom;
   const F32 dx = (view.extent.x - view.extent.x * f) * 0.5f;
   const F32 dy = (view.extent.y - view.extent.y * f) * 0.5f;
   view.point.x += dx;
   view.point.y += dy;
   view.extent.x -= 2.0f * dx;
   view.extent.y -= 2.0f * dy;
   // Written as a negated test so that a NaN extent fails it too and is replaced by 1 x 1.
   if (!(view.extent.x > 0.0f && view.extent.y > 0.0f))
      view.extent.set(1.0f, 1.0f);
   camera.viewMin = view.point;
   camera.viewMax = view.point + view.extent;
   if (mViewLimitActive)
   {
      F32* mins[2] = {&camera.viewMin.x, &camera.viewMin.y};
      F32* maxs[2] = {&camera.viewMax.x, &camera.viewMax.y};
      const F32 limitMin[2] = {mViewLimitMin.x, mViewLimitMin.y};
      const F32 limitMax[2] = {mViewLimitMax.x, mViewLimitMax.y};
      const F32 limitExtent[2] = {mViewLimitExtent.x, mViewLimitExtent.y};
      for (U32 axis = 0; axis < 2; axis++)
      {
         const F32 size = *maxs[axis] - *mins[axis];
         // A view larger than the limits cannot fit, so it is centred on them: 120 units against
         // limits of 0 to 100 show -10 to 110.
         if (size > limitExtent[axis])
         {
            const F32 centre = limitMin[axis] + limitExtent[axis] * 0.5f;
            *mins[axis] = centre - size * 0.5f;
            *maxs[axis] = centre + size * 0.5f;
         }
         else
         {
            // At most one of the two terms is non-zero, because the view fits, provided
            // mViewLimitExtent is the distance between the limits. A view of -20 to 30 against 0
            // to 100 moves by 20 to 0 to 50, its size unchanged.
            const F32 shift = mathMax(0.0f, limitMin[axis] - *mins[axis]) + mathMin(0.0f, limitMax[axis] - *maxs[axis]);
            *mins[axis] += shift;
            *maxs[axis] += shift;
         }
      }
   }
   camera.viewArea = RectF(camera.viewMin, camera.viewMax - camera.viewMin);
   // A control of no width or height shows the view as if it were one pixel.
   const F32 w = F32(mathMax(getExtent().x, 1));
   const F32 h = F32(mathMax(getExtent().y, 1));
   // These are scene units per pixel: 100 units across 800 pixels give 0.125.
   camera.windowToSceneScale.set((camera.viewMax.x - camera.viewMin.x) / w, (camera.viewMax.y - camera.viewMin.y) / h);
}

Point2F qelSceneWindow::windowToScene(const Point2F& window)
{
   // Recalculated on each call, since the camera or the size of the control may have changed since
   // the last one. With the starting camera in an 800 x 600 control, pixel (400, 300) gives 0.125
   // * 400 - 50 = 0 and 0.125 * 300 - 37.5 = 0.
   calculateCameraView(mCurrentCamera);
   const qelCameraView& c = mCurrentCamera;
   return Point2F(c.windowToSceneScale.x * window.x + c.viewMin.x, c.windowToSceneScale.y * window.y + c.viewMin.y);
}

Point2F qelSceneWindow::sceneToWindow(const Point2F& world)
{
   calculateCameraView(mCurrentCamera);
   const qelCameraView& c = mCurrentCamera;
   // The inverse of windowToScene(): with the same camera, world x = 25 gives (25 + 50) / 0.125 =
   // 600.
   return Point2F((world.x - c.viewMin.x) / c.windowToSceneScale.x, (world.y - c.viewMin.y) / c.windowToSceneScale.y);
}

Point2F qelSceneWindow::getCameraPosition() const
{
   // This is the centre of the camera's area. Zoom keeps that centre, but active view limits may
   // shift what is shown away from it.
   return mCurrentCamera.area.point + mCurrentCamera.area.extent * 0.5f;
}

void qelSceneWindow::setDebugFont(const char* fontName, S32 size, const ColorF& textColour, const ColorF& bannerColour)
{
   // The font is made at once here, so renderDebugBanner() no longer makes its own. When creation
   // fails the default takes its place, while the colours are still the ones passed in.
   mDebugFont = GFont::create(fontName, U32(mathMax(size, 1)), Con::getVariable("$GUI::fontCacheDirectory"));
   if (mDebugFont.isNull())
   {
      mDebugFont = GFont::create(DefaultDebugFont, DefaultDebugFontSize, Con::getVariable("$GUI::fontCacheDirectory"));
      Con::warnf("qelSceneWindow::setDebugFont() - Invalid font selected! '%s' (%d). (Using default)", fontName, size);
   }
   mDebugTextColour = textColour;
   mDebugBannerColour = bannerColour;
}

void qelSceneWindow::setMousePosition(const Point2F& world)
{
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return;
   if (!mSceneGraph)
   {
      Con::warnf("qelSceneWindow::setMousePosition() - No scene attached to window!");
      return;
   }
   const Point2F window = sceneToWindow(world);
   // The conversion saturates because a far-off world point can exceed the integer range, where a
   // plain cast from float is undefined.
   canvas->setCursorPos(
      localToGlobal(Point2I(Platform::saturateS32FromFloat(window.x), Platform::saturateS32FromFloat(window.y))));
}

Point2F qelSceneWindow::getMousePosition()
{
   calculateCameraView(mCurrentCamera);
   GuiCanvas* canvas = findCanvas();
   if (!canvas)
      return Point2F(0.0f, 0.0f);
   const Point2I local = globalToLocal(canvas->getCursorPos());
   const Point2F window(F32(local.x), F32(local.y));
   // Without a scene there are no scene units, so the result is in pixels relative to this
   // control.
   return mSceneGraph ? windowToScene(window) : window;
}

void qelSceneWindow::setDontRenderObject(qelSceneObject* object)
{
   mDontRenderObject = object;
}

qelSceneObject* qelSceneWindow::getDontRenderObject() const
{
   // The cast gives null for a null pointer and for an object of another class, so callers must
   // expect null.
   return dynamic_cast<qelSceneObject*>(mDontRenderObject.get());
}

// ---- Drawing ---------------------------------------------------------------------------------------

void qelSceneWindow::onRender(Point2I offset, const RectI& updateRect)
{
   // Without a scene nothing is drawn, child controls included.
   if (!mSceneGraph)
      return;
   // The scene's "onUpdateScene" runs script: it may take the scene away or delete either of us.
   SimObjectPin pinSelf(this);
   SimObjectPin pinScene(mSceneGraph);
   // The local pointer remembers which scene this frame began with. After drawView() it is
   // compared with mSceneGraph to see whether script has taken the scene away.
   qelSceneGraph* graph = mSceneGraph;
   mLastRenderOffset = offset;
   mLastUpdateRect = updateRect;
   graph->setRenderingWindow(this);
   calculateCameraView(mCurrentCamera);
   const qelCameraView& c = mCurrentCamera;

   const RectI savedViewport = dglGetViewport();
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglPushMatrix();
   dglLoadIdentity();
   // The extents are divisors below, so an empty update rectangle keeps the former offset.
   if (mCameraShaking && updateRect.extent.x > 0 && updateRect.extent.y > 0)
   {
      // The magnitude is in pixels and is turned into scene units. A magnitude of 8 with 100 units
      // over 800 pixels gives 0.5 units, which is up to 4 pixels either way.
      const F32 h = mShakeMagnitude * (c.viewArea.extent.x / F32(updateRect.extent.x)) * 0.5f;
      const F32 v = mShakeMagnitude * (c.viewArea.extent.y / F32(updateRect.extent.y)) * 0.5f;
      mShakeOffset.set(gSceneRandom.nextFloatInRange(-h, h), gSceneRandom.nextFloatInRange(-v, v));
   }
   const F32 sx = (c.viewMax.x - c.viewMin.x) / F32(mathMax(getExtent().x, 1));
   const F32 sy = (c.viewMax.y - c.viewMin.y) / F32(mathMax(getExtent().y, 1));
   const Point2F shake = mCameraShaking ? mShakeOffset : Point2F(0.0f, 0.0f);
   // The projection covers just the slice of the view that lies under the update rectangle. With
   // offset 0, a scale of 0.125 and viewMin.x = -50, a rectangle from pixel 200 to 600 spans -25
   // to 25.
   const F64 left = F32(updateRect.point.x - offset.x) * sx + c.viewMin.x + shake.x;
   const F64 right = F32(updateRect.point.x + updateRect.extent.x - offset.x) * sx + c.viewMin.x + shake.x;
   const F64 top = F32(updateRect.point.y - offset.y) * sy + c.viewMin.y + shake.y;
   const F64 bottom = F32(updateRect.point.y + updateRect.extent.y - offset.y) * sy + c.viewMin.y + shake.y;
   // The viewport below is the same rectangle as these bounds, so a partial update keeps the
   // scene's scale. Bottom is the larger value, so y grows downwards.
   dglOrtho(left, right, bottom, top, 0.0, 32.0);
   dglSetViewport(updateRect);

   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPushMatrix();
   dglLoadIdentity();
   dglEnable(DglCapability::AlphaTest);
   // Fully transparent pixels are thrown away and leave the frame buffer alone.
   dglSetAlphaFunc(DglCompare::Greater, 0.0f);
   dglDisable(DglCapability::DepthTest);

   // The object is hidden for this one draw by switching its visibility off and on again. One that
   // was already invisible is left out, or it would come back visible. The guarded pointer turns
   // null if script deletes the object meanwhile.
   SimObjectPtr<qelSceneObject> hidden = getDontRenderObject();
   if (hidden && hidden->getVisible())
      hidden->setVisible(false);
   else
      hidden = nullptr;
   graph->drawView(c.viewArea, mRenderLayerMask, mRenderGroupMask, graph->getRenderStats());
   if (hidden)
      hidden->setVisible(true);
   dglDisable(DglCapability::AlphaTest);
   dglSetMatrixMode(DglMatrixMode::Projection);
   dglPopMatrix();
   dglSetMatrixMode(DglMatrixMode::Modelview);
   dglPopMatrix();

   // The banner reads mSceneGraph, so it must not run once script has changed it.
   if (mSceneGraph == graph && (graph->getDebugMask() & 1))
      renderDebugBanner(updateRect);
   // Cleared on the scene that was drawn, even if it is no longer this window's, so that it is not
   // left pointing here.
   graph->setRenderingWindow(nullptr);
   if (mSceneGraph == graph)
   {
      // Children are drawn last and so lie on top of the scene. setUpdate() then asks for another
      // repaint, which keeps the scene moving without outside changes.
      renderChildren(offset, updateRect);
      setUpdate();
   }
   dglSetViewport(savedViewport);
}

void qelSceneWindow::renderDebugBanner(const RectI& updateRect)
{
   if (mDebugFont.isNull() && mDebugFontName)
   {
      mDebugFont = GFont::create(mDebugFontName, U32(mDebugFontSize), Con::getVariable("$GUI::fontCacheDirectory"));
      // Without this a font that cannot be made would be tried again every frame.
      mDebugFontName = nullptr;   // one try
   }
   const S32 lineHeight = mDebugFont.isNull() ? 12 : mDebugFont->getHeight();
   dglSetClipRect(updateRect);
   const F32 x0 = F32(updateRect.point.x), y0 = F32(updateRect.point.y);
   // Ten lines plus 8 pixels above and below; with a line height of 12 that is 136 pixels.
   const F32 x1 = x0 + F32(updateRect.extent.x), y1 = y0 + F32(10 * lineHeight + 16);
   const Point2F banner[4] = {Point2F(x0, y0), Point2F(x1, y0), Point2F(x1, y1), Point2F(x0, y1)};
   dglEnableAlphaBlend();
   dglSetColor(mDebugBannerColour);
   dglDrawPrimitive(DglPrimitive::Quads, banner, 4);
   dglDisable(DglCapability::Blend);
   // With no font the coloured band is still drawn, just without text.
   if (mDebugFont.isNull())
      return;

   const qelSceneStats& s = mSceneGraph->getRenderStats();
   const qelSceneGraph& g = *mSceneGraph;
   const Point2F position = getCameraPosition();
   // These figures describe the camera's area before zoom and view limits, so they can differ from
   // what is on screen.
   const RectF& area = mCurrentCamera.area;
   const F64 fps = Platform::atof(Con::getVariable("fps::real"));
   char lines[8][256];
   // The casts here and below matter: variadic arguments are not converted to fit the format, so
   // %d needs an S32 and %f an F64.
   Platform::sprintf(lines[0], 256, "TotalObj : %7.1d /", S32(g.getSceneObjectCount()));
   Platform::sprintf(lines[1], 256,
                     "SceneTime: %7.1f / ActualFPS: %7.1f /    MinFPS: %7.1f  /    MaxFPS: %7.1f / DeltaFPS: %7.1f /",
                     F64(g.getSceneTime()), fps, F64(g.getMinFps()), F64(g.getMaxFps()),
                     F64(g.getMaxFps() - g.getMinFps()));
   Platform::sprintf(lines[2], 256,
                     "X-Pos    : %7.1f / Y-Pos    : %7.1f / X-Width  : %7.1f  / Y-Height : %7.1f / Zoom    : %7.1f /",
                     F64(position.x), F64(position.y), F64(area.extent.x), F64(area.extent.y),
                     F64(mCurrentCamera.zoom));
   Platform::sprintf(lines[3], 256, "X-Min    : %7.1f / Y-Min    : %7.1f / X-Max    : %7.1f  / Y-Max    : %7.1f /",
                     F64(area.point.x), F64(area.point.y), F64(area.point.x + area.extent.x),
                     F64(area.point.y + area.extent.y));
   Platform::sprintf(lines[4], 256, "BinReloc : %7.1d / MaxReloc : %7.1d / BinCollis: %7.1d  / MaxCollis: %7.1d / BinSearch: %7.1d",
                     S32(s.binRelocations), S32(g.getMaxBinRelocations()), S32(s.binCollisions),
                     S32(g.getMaxBinCollisions()), S32(s.binSearches));
   Platform::sprintf(lines[5], 256, "PotCol   : %7.1d / ActCol   : %7.1d / ColHit   : %7.1f%% / Contacts : %7.1d /",
                     S32(s.potentialCollisions), S32(s.actualCollisions), F64(s.collisionHitPercentage),
                     S32(s.contacts));
   Platform::sprintf(lines[6], 256, "PotRender: %7.1d / ActRender: %7.1d / RenderHit: %7.1f%% / SortedObj: %7.1d /",
                     S32(s.potentialRenders), S32(s.actualRenders), F64(s.renderHitPercentage),
                     S32(s.sortedObjects));
   Platform::sprintf(lines[7], 256, "ParFree  : %7.1d / ParUsed  : %7.1d /", S32(s.particlesFree),
                     S32(s.particlesUsed));
   dglSetBitmapModulation(mDebugTextColour);
   // Counting from 2 leaves the top two lines of the band empty. At a line height of 12 the first
   // text is 32 pixels down and the last 116, ending inside the 136.
   for (S32 n = 2; n <= 9; n++)
      dglDrawText(mDebugFont, Point2I(updateRect.point.x + 8, updateRect.point.y + 8 + n * lineHeight),
                  lines[n - 2]);
   // The modulation colour would otherwise tint bitmaps drawn later.
   dglClearBitmapModulation();
}

// ---- Mouse --------------------------------------------------------------------------------------------

void qelSceneWindow::onMouseDown(const GuiEvent& event)
{
   // Keys pressed after a click in the scene are meant for the game and
   // the menus, not for a text edit clicked earlier.
   takeFocusOnClick();
   // The lock is taken before the callbacks run, so it is already in place when script sees the
   // press.
   if (mLockMouse)
      lockMouse();
   dispatchMouse("onMouseDown", event);
}

void qelSceneWindow::onMouseUp(const GuiEvent& event)
{
   // Here the lock is released first, so the callbacks run with the mouse free.
   if (mLockMouse)
      unlockMouse();
   dispatchMouse("onMouseUp", event);
}

void qelSceneWindow::onRightMouseDown(const GuiEvent& event)
{
   takeFocusOnClick();
   if (mLockMouse)
      lockMouse();
   dispatchMouse("onRightMouseDown", event);
}

void qelSceneWindow::onRightMouseUp(const GuiEvent& event)
{
   if (mLockMouse)
      unlockMouse();
   dispatchMouse("onRightMouseUp", event);
}

void qelSceneWindow::onMouseMove(const GuiEvent& event) { dispatchMouse("onMouseMove", event); }
void qelSceneWindow::onMouseDragged(const GuiEvent& event) { dispatchMouse("onMouseDragged", event); }
void qelSceneWindow::onRightMouseDragged(const GuiEvent& event) { dispatchMouse("onRightMouseDragged", event); }

bool qelSceneWindow::onMouseWheelUp(const GuiEvent& event)
{
   Parent::onMouseWheelUp(event);
   dispatchMouse("onMouseWheelUp", event);
   // The parent's answer is ignored and the wheel event counts as handled, whether or not a
   // callback was sent.
   return true;
}

bool qelSceneWindow::onMouseWheelDown(const GuiEvent& event)
{
   Parent::onMouseWheelDown(event);
   dispatchMouse("onMouseWheelDown", event);
   return true;
}

// Entering and leaving are sent straight to the window, whatever mUseWindowMouseEvents says. Scene
// objects get their own enter and leave calls from sendObjectMouseEvent().
void qelSceneWindow::onMouseEnter(const GuiEvent& event) { sendWindowMouseEvent("onMouseEnter", event); }
void qelSceneWindow::onMouseLeave(const GuiEvent& event) { sendWindowMouseEvent("onMouseLeave", event); }

void qelSceneWindow::dispatchMouse(const char* name, const GuiEvent& event)
{
   // The window callback may delete this control. The pin keeps it valid long enough for the
   // isDeleted() check before the objects get their turn.
   SimObjectPin pin(this);
   if (mUseWindowMouseEvents)
      sendWindowMouseEvent(name, event);
   if (mUseObjectMouseEvents && !isDeleted())
      sendObjectMouseEvent(name, event);
}

void qelSceneWindow::sendWindowMouseEvent(const char* name, const GuiEvent& event)
{
   calculateCameraView(mCurrentCamera);
   const Point2I local = globalToLocal(event.mousePoint);
   Point2F point(F32(local.x), F32(local.y));
   // Script gets scene units when there is a scene and control pixels when there is none.
   if (mSceneGraph)
      point = windowToScene(point);
   char modifierText[16], pointText[64], countText[16];
   Platform::sprintf(modifierText, sizeof(modifierText), "%d", S32(event.modifier));
   Platform::sprintf(pointText, sizeof(pointText), "%f %f", F64(point.x), F64(point.y));
   Platform::sprintf(countText, sizeof(countText), "%d", S32(event.mouseClickCount));
   // The count of 4 is the method name plus its three arguments.
   Con::executefOnObject(this, 4, name, modifierText, pointText, countText);
}

// Objects that locked the mouse come first. Then the objects under the pointer are picked and
// compared with the former ones, and leave, enter and the event itself are sent in that order. If
// A and B were under the mouse and now B and C are, A gets onMouseLeave, C gets onMouseEnter, and
// B and C get the event.
void qelSceneWindow::sendObjectMouseEvent(const char* name, const GuiEvent& event)
{
   if (!mSceneGraph)
      return;
   SimObjectPtr<qelSceneGraph> graph = mSceneGraph;
   const Point2I local = globalToLocal(event.mousePoint);
   const Point2F world = windowToScene(Point2F(F32(local.x), F32(local.y)));

   // Callbacks may delete objects or the scene: work on guarded copies.
   Vector<SimObjectPtr<qelSceneObject>> locked;
   for (qelSceneObject* o : graph->getMouseLockedObjects())
      locked.pushBack(o);
   // Locked objects get the event wherever the pointer is. The last loop of callbacks skips them,
   // so they do not get it twice.
   for (U32 i = 0; i < locked.size(); i++)
      if (locked[i])
         locked[i]->sendMouseCallback(name, event.modifier, world, event.mouseClickCount);
   // The callbacks above may have deleted the scene or given the window another one, and the world
   // position would then mean nothing.
   if (!graph || graph != mSceneGraph)
      return;

   graph->pickPointObjects(world, mObjectMouseGroupFilter, mObjectMouseLayerFilter, mObjectMouseInvisibleFilter,
                           nullptr, false);
   Vector<SimObjectPtr<qelSceneObject>> hits;
   for (qelSceneObject* o : graph->getPickResults())
      hits.pushBack(o);
   // The results are copied and the scene's list is emptied before any further script runs, since
   // a callback may pick for itself.
   graph->resetPickList();

   // The callers pass an object that is not null, so entries whose object was deleted match
   // nothing.
   const auto contains = [](const Vector<SimObjectPtr<qelSceneObject>>& list, const qelSceneObject* o) {
      for (U32 i = 0; i < list.size(); i++)
         if (list[i].get() == o)
            return true;
      return false;
   };
   // A copy is needed because a callback may reach setSceneGraph(), which clears the member list.
   Vector<SimObjectPtr<qelSceneObject>> former = mObjectsUnderMouse;
   for (U32 i = 0; i < former.size(); i++)
   {
      qelSceneObject* o = former[i];
      if (o && !contains(hits, o) && o->isAlive() && o->getUseMouseEvents())
         o->sendMouseCallback("onMouseLeave", event.modifier, world, event.mouseClickCount);
   }
   for (U32 i = 0; i < hits.size(); i++)
   {
      // Read again in each loop, because an earlier callback may have deleted the object and
      // emptied the entry.
      qelSceneObject* o = hits[i];
      if (o && !contains(former, o) && o->getUseMouseEvents())
         o->sendMouseCallback("onMouseEnter", event.modifier, world, event.mouseClickCount);
   }
   for (U32 i = 0; i < hits.size(); i++)
   {
      qelSceneObject* o = hits[i];
      if (o && o->getUseMouseEvents() && !o->getMouseLocked())
         o->sendMouseCallback(name, event.modifier, world, event.mouseClickCount);
   }
   mObjectsUnderMouse.clear();
   for (U32 i = 0; i < hits.size(); i++)
      if (hits[i] && hits[i]->getUseMouseEvents())
         mObjectsUnderMouse.pushBack(hits[i]);
}

// ---- Attached controls ------------------------------------------------------------------------------

void qelSceneWindow::adoptControl(SimObject* control)
{
   GuiControl* gui = dynamic_cast<GuiControl*>(control);
   // Null and objects that are no GuiControl are ignored. A control that is already a child stays
   // where it is in the child order.
   if (!gui || gui->getGroup() == this)
      return;
   // The control leaves its old group first, so that it is not listed in two groups.
   if (SimGroup* group = gui->getGroup())
      group->removeObject(gui);
   addObject(gui);
}

void qelSceneWindow::placeControl(SimObject* control, const RectI& bounds)
{
   // The control is just moved and resized here. It is not adopted, so it need not be a child of
   // this window.
   if (GuiControl* gui = dynamic_cast<GuiControl*>(control))
      gui->resize(bounds.point, bounds.extent);
}

Point2I qelSceneWindow::getControlExtent(SimObject* control)
{
   GuiControl* gui = dynamic_cast<GuiControl*>(control);
   // Null or another kind of object gives (0, 0), which a caller cannot tell from a control of no
   // size.
   return gui ? gui->getExtent() : Point2I(0, 0);
}
