// qelSceneWindow_script.cpp -- script methods of the scene window: scene, camera, rendering, mouse and coordinates.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "gui/scene2d/qelSceneWindow.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

#include <cmath>
#include <cstdarg>

namespace
{
   /// Two corners (see qelReadCornerArgs) and nothing after them; ordered per axis.
   bool readCorners(S32 argc, const char** argv, Point2F& min, Point2F& max)
   {
      Point2F a, b;
      S32 used = 0;
      // Script arguments start at argv[2], so 2 + used must reach argc exactly; a surplus argument
      // makes the call fail instead of being ignored.
      if (!qelReadCornerArgs(argc, argv, 2, a, b, used) || 2 + used != argc)
         return false;
      min.set(mathMin(a.x, b.x), mathMin(a.y, b.y));
      max.set(mathMax(a.x, b.x), mathMax(a.y, b.y));
      return true;
   }

   /// The one point argument of a method (argv[2] onwards, nothing after it).
   bool readOnlyPoint(S32 argc, const char** argv, Point2F& point)
   {
      S32 used = 0;
      return qelReadPointArg(argc, argv, 2, point, used) && 2 + used == argc;
   }

   /// A point with an optional size: "x y w h" in one argument, or the point
   /// then the size in the same form (one two-word argument each, or numbers);
   /// the size defaults to `size`.
   bool readPositionAndSize(S32 argc, const char** argv, Point2F& point, Point2F& size)
   {
      // The single argument "5 6 20 10" gives point (5, 6) and size (20, 10). Any other word count
      // falls through to the separate forms.
      if (argc == 3 && qelGetWordCount(argv[2]) == 4)
      {
         point = qelParsePoint2F(argv[2], 0);
         size = qelParsePoint2F(argv[2], 2);
         return true;
      }
      S32 used = 0;
      if (!qelReadPointArg(argc, argv, 2, point, used))
         return false;
      const S32 next = 2 + used;
      // The size is left untouched here, so callers must fill it with their default before the
      // call.
      if (next == argc)
         return true;
      S32 sizeUsed = 0;
      // The size has to use as many arguments as the point did: "5 6" followed by 20 and 10 is
      // refused. On failure the outputs may already be partly written, so callers must drop them.
      return qelReadPointArg(argc, argv, next, size, sizeUsed) && sizeUsed == used && next + sizeUsed == argc;
   }

   /// A list of layer or group numbers: the words of one argument, or one
   /// number per argument.  Numbers outside 0..31 are skipped with a message.
   bool readBitList(S32 argc, const char** argv, const char* method, const char* what, U32& mask)
   {
      // Reads argv[2] without checking argc, so a method using this must be registered with at
      // least 3 arguments. On this failure the mask is not written and must not be used.
      if (qelGetWordCount(argv[2]) == 0)
      {
         Con::warnf("qelSceneWindow::%s() - Invalid number of parameters!", method);
         return false;
      }
      // Starting from zero makes the list replace the old mask instead of adding to it: "0 3"
      // gives 1 + 8 = 9. If all numbers are out of range the result is 0 and still counts as
      // success.
      mask = 0;
      qelForEachListedNumber(argc, argv, [&](S32 n) {
         // The range is checked before the shift, since shifting a 32-bit value by a negative
         // count or by 32 and more is undefined.
         if (n < 0 || n > 31)
            Con::warnf("qelSceneWindow::%s() - Invalid %s specified (%d); skipped!", method, what, n);
         else
            mask |= 1u << n;
      });
      return true;
   }

   // The separate declaration carries the format check: parameter 2 is the format and the values
   // start at parameter 3.
   const char* formatResult(U32 size, const char* format, ...) OMBRASTEL_PRINTF_CHECK(2, 3);
   const char* formatResult(U32 size, const char* format, ...)
   {
      // The buffer comes from the console, so callers return it and do not free it. The size has
      // to include the terminating zero.
      char* buffer = Con::allocReturnBuffer(size);
      va_list args;
      va_start(args, format);
      Platform::vsprintf(buffer, size, format, args);
      va_end(args);
      return buffer;
   }
}

// ---- Scene and extents ----------------------------------------------------------------------------

ConsoleMethod(qelSceneWindow, getWindowExtents, const char*, 2, 2, "() - position and extent")
{
   // An int prints as at most 11 characters, so four of them with three spaces and the terminator
   // need 48 of the 64 bytes.
   return formatResult(64, "%d %d %d %d", object->getPosition().x, object->getPosition().y, object->getExtent().x,
                       object->getExtent().y);
}

// Test for an empty string to learn that no scene is attached; there is no id 0 in that case.
ConsoleMethod(qelSceneWindow, getSceneGraph, const char*, 2, 2, "() - the scene's id, empty when none")
{
   return object->getSceneGraph() ? formatResult(16, "%d", object->getSceneGraph()->getId()) : "";
}

// Called without an argument it detaches, just as resetSceneGraph does. A name that is not found
// only warns, and the scene attached so far stays.
ConsoleMethod(qelSceneWindow, setSceneGraph, void, 2, 3, "([sceneGraph])")
{
   if (argc < 3)
   {
      object->resetSceneGraph();
      return;
   }
   qelSceneGraph* graph = nullptr;
   if (!Sim::findObject(argv[2], graph))
   {
      Con::warnf("qelSceneWindow::setSceneGraph() - Couldn't find object '%s'.", argv[2]);
      return;
   }
   object->setSceneGraph(graph);
}

ConsoleMethod(qelSceneWindow, resetSceneGraph, void, 2, 2, "()") { object->resetSceneGraph(); }

// ---- Camera ----------------------------------------------------------------------------------------------

ConsoleMethod(qelSceneWindow, setCurrentCameraArea, void, 3, 6, "(x1 y1 x2 y2)")
{
   Point2F min, max;
   if (!readCorners(argc, argv, min, max))
   {
      Con::warnf("qelSceneWindow::setCurrentCameraArea() - Invalid number of parameters!");
      return;
   }
   // The extent is the plain difference of the ordered corners: 0 0 to 100 75 gives 100 x 75.
   // setTargetCameraArea adds one unit to each side.
   object->setCurrentCameraArea(RectF(min, max - min));
}

// Prints the far corner, not the size; getCurrentCameraSize gives that.
ConsoleMethod(qelSceneWindow, getCurrentCameraArea, const char*, 2, 2, "() - x1 y1 x2 y2")
{
   const RectF& a = object->getCurrentCamera().area;
   return formatResult(128, "%f %f %f %f", F64(a.point.x), F64(a.point.y), F64(a.point.x + a.extent.x),
                       F64(a.point.y + a.extent.y));
}

ConsoleMethod(qelSceneWindow, getCurrentCameraSize, const char*, 2, 2, "() - width height")
{
   return qelPointResult(object->getCurrentCamera().area.extent);
}

ConsoleMethod(qelSceneWindow, setCurrentCameraPosition, void, 3, 6, "(x y [width height])")
{
   // The size starts as the current extent, so a call with only a point moves the camera without
   // resizing it. The point is the centre of the view.
   Point2F point, size = object->getCurrentCamera().area.extent;
   if (!readPositionAndSize(argc, argv, point, size))
   {
      Con::warnf("qelSceneWindow::setCurrentCameraPosition() - Invalid number of parameters!");
      return;
   }
   object->setCurrentCameraPosition(point.x, point.y, size.x, size.y);
}

// Gives the centre, the same point setCurrentCameraPosition takes, while getCurrentCameraArea
// starts with the corner.
ConsoleMethod(qelSceneWindow, getCurrentCameraPosition, const char*, 2, 2, "() - the camera's centre")
{
   return qelPointResult(object->getCameraPosition());
}

// Works on a mounted camera too, but stops a running move and discards a target that was set and
// not yet started.
ConsoleMethod(qelSceneWindow, setCurrentCameraZoom, void, 3, 3, "(zoom)")
{
   object->setCurrentCameraZoom(Platform::atof(argv[2]));
}

ConsoleMethod(qelSceneWindow, getCurrentCameraZoom, F32, 2, 2, "()") { return object->getCurrentCamera().zoom; }

// The same corners give a larger area here than in setCurrentCameraArea: 0 0 to 100 75 becomes 101
// x 76. Setting both to the same corners therefore still leaves a small move for startCameraMove.
ConsoleMethod(qelSceneWindow, setTargetCameraArea, void, 3, 6, "(x1 y1 x2 y2)")
{
   Point2F min, max;
   if (!readCorners(argc, argv, min, max))
   {
      Con::warnf("qelSceneWindow::setTargetCameraArea() - Invalid number of parameters!");
      return;
   }
   // The target spans the corners inclusively, one unit wider than the current area would be.
   object->setTargetCameraArea(RectF(min, max - min + Point2F(1.0f, 1.0f)));
}

ConsoleMethod(qelSceneWindow, setTargetCameraPosition, void, 3, 6, "(x y [width height])")
{
   // The default size comes from the current camera, not from the target, so giving only a point
   // replaces a target size set before.
   Point2F point, size = object->getCurrentCamera().area.extent;
   if (!readPositionAndSize(argc, argv, point, size))
   {
      Con::warnf("qelSceneWindow::setTargetCameraPosition() - Invalid number of parameters!");
      return;
   }
   object->setTargetCameraPosition(point.x, point.y, size.x, size.y);
}

// Takes effect with the next startCameraMove; until then the view does not change.
ConsoleMethod(qelSceneWindow, setTargetCameraZoom, void, 3, 3, "(zoom)")
{
   object->setTargetCameraZoom(Platform::atof(argv[2]));
}

// Default for startCameraMove and undoCameraMove when they get no time. It does not last: a move
// started with its own time stores that time here as well.
ConsoleMethod(qelSceneWindow, setCameraInterpolationTime, void, 3, 3, "(seconds)")
{
   object->setCameraInterpolationTime(Platform::atof(argv[2]));
}

// The mode is read at each evaluation, so a change during a move bends the rest of that move.
ConsoleMethod(qelSceneWindow, setCameraInterpolationMode, void, 3, 3, "(LINEAR or SIGMOID)")
{
   object->setCameraInterpolationMode(qelSceneWindow::interpolationModeFromName(argv[2]));
}

ConsoleMethod(qelSceneWindow, startCameraMove, void, 2, 3, "([seconds])")
{
   // The fallback is the time of the last move started, or the one set since by
   // setCameraInterpolationTime.
   object->startCameraMove(argc > 2 ? Platform::atof(argv[2]) : object->getCameraInterpolationTime());
}

// Stopping keeps the view where it is now and gives up the target; completing, below, jumps to the
// target.
ConsoleMethod(qelSceneWindow, stopCameraMove, void, 2, 2, "()") { object->stopCameraMove(); }
ConsoleMethod(qelSceneWindow, completeCameraMove, void, 2, 2, "()") { object->completeCameraMove(); }

// Goes back to the view saved when the last move began. With nothing saved the call does nothing,
// and a running move carries on.
ConsoleMethod(qelSceneWindow, undoCameraMove, void, 2, 3, "([seconds])")
{
   object->undoCameraMove(argc > 2 ? Platform::atof(argv[2]) : object->getCameraInterpolationTime());
}

ConsoleMethod(qelSceneWindow, getIsCameraMoving, bool, 2, 2, "()") { return object->isCameraMoving(); }
ConsoleMethod(qelSceneWindow, getIsCameraMounted, bool, 2, 2, "()") { return object->isCameraMounted(); }

// The magnitude's sign is dropped. A new call replaces the strength and time of a shake in
// progress instead of adding to them.
ConsoleMethod(qelSceneWindow, startCameraShake, void, 4, 4, "(magnitude, seconds)")
{
   object->startCameraShake(Platform::atof(argv[2]), Platform::atof(argv[3]));
}

ConsoleMethod(qelSceneWindow, stopCameraShake, void, 2, 2, "()") { object->stopCameraShake(); }

// Accepts the offset as one "x y" argument or as two numbers, which shifts the places of force and
// sendToMount by one.
ConsoleMethod(qelSceneWindow, mount, void, 3, 7, "(object [, offset x y] [, force [, sendToMount]])")
{
   qelSceneObject* target = nullptr;
   // A failed lookup leaves an existing mount as it is.
   if (!Sim::findObject(argv[2], target))
   {
      Con::warnf("qelSceneWindow::mount() - Couldn't find/Invalid object '%s'.", argv[2]);
      return;
   }
   Point2F offset(0.0f, 0.0f);
   F32 force = 0.0f;
   // Without this argument the camera jumps to the object at once; with false it starts from where
   // it stands and follows from there.
   bool sendToMount = true;
   if (argc >= 4)
   {
      // A two-word offset leaves room for force and send-to-mount only.
      S32 used = 0;
      // With used 1 the highest valid argc is 6: object, offset, force and sendToMount. With two
      // numbers it is 7, the registered limit.
      if (!qelReadPointArg(argc, argv, 3, offset, used) || (used == 1 && argc > 6))
      {
         Con::warnf("qelSceneWindow::mount() - Invalid number of parameters!");
         return;
      }
      // First argument after the offset. For (obj, "1 2", 5, true) it is 4, so force is argv[4];
      // for (obj, 1, 2, 5, true) it is 5.
      const S32 next = 3 + used;
      if (argc > next)
         force = Platform::atof(argv[next]);
      if (argc > next + 1)
         sendToMount = Platform::atob(argv[next + 1]);
   }
   object->mount(target, offset, force, sendToMount);
}

// Leaves the camera at its last followed position; calling it with nothing mounted has no effect.
ConsoleMethod(qelSceneWindow, dismount, void, 2, 2, "()") { object->dismount(); }

ConsoleMethod(qelSceneWindow, setViewLimitOn, void, 3, 6, "(x1 y1 x2 y2)")
{
   Point2F min, max;
   if (!readCorners(argc, argv, min, max))
   {
      Con::warnf("qelSceneWindow::setViewLimitOn() - Invalid number of parameters!");
      return;
   }
   // The limit is kept apart from the camera's area, so setViewLimitOff can lift it again without
   // anything to restore.
   object->setViewLimitOn(min, max);
}

ConsoleMethod(qelSceneWindow, setViewLimitOff, void, 2, 2, "()") { object->setViewLimitOff(); }

// ---- Rendering -----------------------------------------------------------------------------------------------

ConsoleMethod(qelSceneWindow, setRenderGroups, void, 3, 34, "(groups)")
{
   // Left unset on purpose: readBitList fills it before it returns true, and it is not used
   // otherwise. The limit of 34 arguments leaves room for 32 numbers, one for each bit.
   U32 mask;
   if (readBitList(argc, argv, "setRenderGroups", "group", mask))
      object->setRenderMasks(object->getRenderLayerMask(), mask);
}

// The setter takes both masks at once, so the group mask is read back and passed on unchanged.
ConsoleMethod(qelSceneWindow, setRenderLayers, void, 3, 34, "(layers)")
{
   U32 mask;
   if (readBitList(argc, argv, "setRenderLayers", "layer", mask))
      object->setRenderMasks(mask, object->getRenderGroupMask());
}

// The layer mask comes first here, while setObjectMouseEventFilter takes the group mask first. The
// masks are read as signed numbers, so -1 selects all 32 bits.
ConsoleMethod(qelSceneWindow, setRenderMasks, void, 3, 4, "(layerMask [, groupMask])")
{
   object->setRenderMasks(U32(Platform::atoi(argv[2])),
                          argc > 3 ? U32(Platform::atoi(argv[3])) : object->getRenderGroupMask());
}

// Returned as a signed number: a mask with all bits set reads as -1, which setRenderMasks turns
// back into the same mask.
ConsoleMethod(qelSceneWindow, getRenderLayerMask, S32, 2, 2, "()") { return S32(object->getRenderLayerMask()); }
ConsoleMethod(qelSceneWindow, getRenderGroupMask, S32, 2, 2, "()") { return S32(object->getRenderGroupMask()); }

ConsoleMethod(qelSceneWindow, getDontRenderObject, S32, 2, 2, "() - its id, 0 when none")
{
   return object->getDontRenderObject() ? S32(object->getDontRenderObject()->getId()) : 0;
}

// Returns true in either case, so the result does not tell whether the object was found;
// getDontRenderObject does.
ConsoleMethod(qelSceneWindow, setDontRenderObject, bool, 3, 3, "(object) - a name that finds no scene object clears it")
{
   qelSceneObject* hidden = nullptr;
   Sim::findObject(argv[2], hidden);
   object->setDontRenderObject(hidden);
   return true;
}

// Colours come as one string each (5 or 6 for argc) or as single numbers. For numbers argc
// decides: 7 is r g b, 8 adds its alpha, 10 is two colours without alpha, 11 gives the alpha to
// the banner, and 12 gives both one.
ConsoleMethod(qelSceneWindow, setDebugBanner, void, 4, 12, "(font, size [, r g b [a]] [, r g b [a]])")
{
   // Colours left out fall back to these values, opaque black text on a translucent grey banner,
   // and not to the colours set by an earlier call.
   const ColorF defaultBanner(0.5f, 0.5f, 0.5f, 0.2f);
   ColorF text(0.0f, 0.0f, 0.0f, 1.0f), banner = defaultBanner;
   // Expects at least three words, which both callers check first. A missing fourth word means
   // fully opaque.
   const auto colourOf = [](const char* words) {
      return ColorF(Platform::atof(qelGetWord(words, 0)), Platform::atof(qelGetWord(words, 1)),
                    Platform::atof(qelGetWord(words, 2)),
                    qelGetWordCount(words) >= 4 ? Platform::atof(qelGetWord(words, 3)) : 1.0f);
   };
   if (argc > 4)
   {
      if (qelGetWordCount(argv[4]) >= 3 && argc <= 6)
      {
         text = colourOf(argv[4]);
         if (argc == 6)
         {
            // Returning here skips setDebugFont altogether, so a bad banner colour leaves the font
            // and the text colour unchanged too.
            if (qelGetWordCount(argv[5]) < 3)
            {
               Con::warnf("qelSceneWindow::setDebugBanner() - Invalid debug banner colour specified; Must be at least "
                          "three elements! (%s)",
                          argv[5]);
               return;
            }
            banner = colourOf(argv[5]);
         }
      }
      else
      {
         // Single numbers need at least three for the text colour, which puts argc at 7 or more.
         if (qelGetWordCount(argv[4]) != 1 || argc < 7)
         {
            Con::warnf("qelSceneWindow::setDebugBanner() - Invalid debug text colour specified; Must be at least "
                       "three elements! (%s)",
                       argv[4]);
            return;
         }
         // Only these two counts give the text an alpha; with 11 the extra number belongs to the
         // banner.
         const bool textAlpha = argc == 8 || argc == 12;
         text = ColorF(Platform::atof(argv[4]), Platform::atof(argv[5]), Platform::atof(argv[6]),
                       textAlpha ? Platform::atof(argv[7]) : 1.0f);
         // Start of the banner colour: after four text numbers it is argv[8], after three it is
         // argv[7].
         const S32 next = textAlpha ? 8 : 7;
         if (argc >= 10)
            banner = ColorF(Platform::atof(argv[next]), Platform::atof(argv[next + 1]), Platform::atof(argv[next + 2]),
                            (argc == 11 || argc == 12) && next + 3 < argc ? Platform::atof(argv[next + 3]) : 1.0f);
      }
   }
   object->setDebugFont(argv[2], Platform::atoi(argv[3]), text, banner);
}

// ---- Mouse and coordinates ----------------------------------------------------------------------------------

ConsoleMethod(qelSceneWindow, setUseWindowMouseEvents, void, 3, 3, "(flag)")
{
   object->setUseWindowMouseEvents(Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneWindow, getUseWindowMouseEvents, bool, 2, 2, "()") { return object->getUseWindowMouseEvents(); }
ConsoleMethod(qelSceneWindow, setUseObjectMouseEvents, void, 3, 3, "(flag)")
{
   object->setUseObjectMouseEvents(Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneWindow, getUseObjectMouseEvents, bool, 2, 2, "()") { return object->getUseObjectMouseEvents(); }

ConsoleMethod(qelSceneWindow, setObjectMouseEventGroupFilter, void, 3, 34, "(groups)")
{
   // Only the group part changes; the layer and invisible filters are read back and passed on,
   // because the setter replaces all three.
   U32 mask;
   if (readBitList(argc, argv, "setObjectMouseEventGroupFilter", "group", mask))
      object->setObjectMouseFilter(mask, object->getObjectMouseLayerFilter(), object->getObjectMouseInvisibleFilter());
}

ConsoleMethod(qelSceneWindow, setObjectMouseEventLayerFilter, void, 3, 34, "(layers)")
{
   U32 mask;
   if (readBitList(argc, argv, "setObjectMouseEventLayerFilter", "layer", mask))
      object->setObjectMouseFilter(object->getObjectMouseGroupFilter(), mask, object->getObjectMouseInvisibleFilter());
}

ConsoleMethod(qelSceneWindow, setObjectMouseEventInvisibleFilter, void, 3, 3, "(flag)")
{
   object->setObjectMouseFilter(object->getObjectMouseGroupFilter(), object->getObjectMouseLayerFilter(),
                                Platform::atob(argv[2]));
}

// Leaving out the last argument turns the invisible filter off; it does not keep the earlier
// setting.
ConsoleMethod(qelSceneWindow, setObjectMouseEventFilter, void, 4, 5, "(groupMask, layerMask [, invisible])")
{
   object->setObjectMouseFilter(U32(Platform::atoi(argv[2])), U32(Platform::atoi(argv[3])),
                                argc > 4 && Platform::atob(argv[4]));
}

ConsoleMethod(qelSceneWindow, setLockMouse, void, 3, 3, "(flag)") { object->setLockMouse(Platform::atob(argv[2])); }
ConsoleMethod(qelSceneWindow, getLockMouse, bool, 2, 2, "()") { return object->getLockMouse(); }

ConsoleMethod(qelSceneWindow, setMousePosition, void, 3, 4, "(x y)")
{
   Point2F point;
   if (!readOnlyPoint(argc, argv, point))
   {
      Con::warnf("qelSceneWindow::setMousePosition() - Invalid number of parameters!");
      return;
   }
   object->setMousePosition(point);
}

ConsoleMethod(qelSceneWindow, getMousePosition, const char*, 2, 2, "() - the cursor in world units")
{
   return qelPointResult(object->getMousePosition());
}

ConsoleMethod(qelSceneWindow, getWorldPoint, const char*, 3, 4, "(windowX windowY)")
{
   // Takes one "x y" argument or two numbers. A bad call returns an empty string, so a script can
   // tell it from the point 0 0.
   Point2F point;
   if (!readOnlyPoint(argc, argv, point))
   {
      Con::warnf("qelSceneWindow::getWorldPoint() - Invalid number of parameters!");
      return "";
   }
   return qelPointResult(object->windowToScene(point));
}

// The counterpart of getWorldPoint. The result may lie outside the control; getIsWindowPoint tests
// for that.
ConsoleMethod(qelSceneWindow, getWindowPoint, const char*, 3, 4, "(worldX worldY)")
{
   Point2F point;
   if (!readOnlyPoint(argc, argv, point))
   {
      Con::warnf("qelSceneWindow::getWindowPoint() - Invalid number of parameters!");
      return "";
   }
   return qelPointResult(object->sceneToWindow(point));
}

ConsoleMethod(qelSceneWindow, getCanvasPoint, const char*, 3, 4, "(windowX windowY)")
{
   Point2F point;
   if (!readOnlyPoint(argc, argv, point))
   {
      Con::warnf("qelSceneWindow::getCanvasPoint() - Invalid number of parameters!");
      return "";
   }
   // Saturating first matters because converting a float beyond the int range is undefined in C++.
   // localToGlobal then adds the positions of the control and its parents.
   const Point2I canvas = object->localToGlobal(
      Point2I(Platform::saturateS32FromFloat(point.x), Platform::saturateS32FromFloat(point.y)));
   return formatResult(32, "%d %d", canvas.x, canvas.y);
}

ConsoleMethod(qelSceneWindow, getIsWindowPoint, bool, 3, 4, "(worldX worldY)")
{
   Point2F point;
   if (!readOnlyPoint(argc, argv, point))
   {
      Con::warnf("qelSceneWindow::getIsWindowPoint() - Invalid number of parameters!");
      return false;
   }
   // In doubles: a window point far outside (or not a number) compares as
   // outside instead of being forced into an int first.
   const Point2F window = object->sceneToWindow(point);
   // Floor rather than truncation: a window x of -0.5 becomes -1 and falls outside, where cutting
   // off the fraction would give 0 and count as inside. The position is added because the bounds
   // are in the parent's coordinates.
   const F64 x = std::floor(F64(window.x)) + object->getPosition().x;
   const F64 y = std::floor(F64(window.y)) + object->getPosition().y;
   const RectI& b = object->getBounds();
   // The left and top edges belong to the window, the right and bottom edges do not. For a control
   // at x 100 with width 200, window x 199.9 becomes 299 and is inside; 200 becomes 300 and is
   // outside.
   return x >= b.point.x && y >= b.point.y && x < F64(b.point.x) + b.extent.x && y < F64(b.point.y) + b.extent.y;
}
