// qelScroller_script.cpp -- script methods of scrollers: map, repeats, speeds and texture offsets.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/qelScriptArgs.h"
#include "scene2d/scroller/qelScroller.h"

namespace
{
   /// "x y" in one argument or x and y in two; false with the method's message otherwise.
   bool pairArgs(S32 argc, const char** argv, const char* method, Point2F& out)
   {
      S32 used = 0;
      // Reading starts at argv[2], the first script argument. Comparing 2 + used with argc refuses
      // leftovers: one "3 4" argument uses 1 of argc 3, separate 3 and 4 use 2 of argc 4, but "3
      // 4" followed by 5 leaves one over.
      if (!qelReadPointArg(argc, argv, 2, out, used) || 2 + used != argc)
      {
         Con::warnf("qelScroller::%s() - Invalid number of parameters!", method);
         return false;
      }
      return true;
   }
}

ConsoleMethod(qelScroller, setImageMap, void, 3, 3, "(imageMap) - a FULL image map")
{
   // A refused name gives a warning and no result, so a script that must know whether the map was
   // taken has to ask getImageMap afterwards.
   object->setImageMap(argv[2]);
}

ConsoleMethod(qelScroller, getImageMap, const char*, 2, 2, "() - \"\" without a valid map")
{
   // Reports the map held at this moment, which after a refused setImageMap is still the earlier
   // one.
   return object->getImageMap();
}

// One value of a pair set through the pair's operation, the other unchanged; and its getter.
#define QEL_SCROLLER_AXIS(setter, getter, operation, read, axis)                                                \
   ConsoleMethod(qelScroller, setter, void, 3, 3, "(value)")                                                          \
   {                                                                                                                   \
      Point2F value = object->read();                                                                                  \
      value.axis = Platform::atof(argv[2]);                                                                            \
      object->operation(value.x, value.y);                                                                             \
   }                                                                                                                   \
   ConsoleMethod(qelScroller, getter, F32, 2, 2, "()") { return object->read().axis; }

// With repeats (1, 2), setRepeatX(4) calls setRepeat(4, 2). The value goes through the full
// operation, so setRepeatX(0) warns and getRepeatX then returns 0.0001. In the same way setScrollX
// and setScrollY also reset the blend between ticks.
QEL_SCROLLER_AXIS(setRepeatX, getRepeatX, setRepeat, getRepeat, x)
QEL_SCROLLER_AXIS(setRepeatY, getRepeatY, setRepeat, getRepeat, y)
QEL_SCROLLER_AXIS(setScrollX, getScrollX, setScroll, getScroll, x)
QEL_SCROLLER_AXIS(setScrollY, getScrollY, setScroll, getScroll, y)
QEL_SCROLLER_AXIS(setScrollPositionX, getScrollPositionX, setScrollPosition, getScrollPosition, x)
QEL_SCROLLER_AXIS(setScrollPositionY, getScrollPositionY, setScrollPosition, getScrollPosition, y)
#undef QEL_SCROLLER_AXIS

#define QEL_SCROLLER_PAIR(method)                                                                                      \
   ConsoleMethod(qelScroller, method, void, 3, 4, "(x y) or (x, y)")                                                   \
   {                                                                                                                   \
      Point2F value;                                                                                                   \
      if (pairArgs(argc, argv, #method, value))                                                                        \
         object->method(value.x, value.y);                                                                             \
   }

QEL_SCROLLER_PAIR(setRepeat)
QEL_SCROLLER_PAIR(setScroll)
QEL_SCROLLER_PAIR(setScrollPosition)
#undef QEL_SCROLLER_PAIR

ConsoleMethod(qelScroller, setScrollPolar, void, 4, 4, "(angle, speed) - 0 degrees scrolls up (towards -y)")
{
   // Replaces both speeds at once, whatever they were before. Angle 180 with speed 20 gives about
   // (0, 20), so the texture offset grows along y. Angles beyond a full turn are reduced first, so
   // 540 acts like 180.
   object->setScrollPolar(Platform::atof(argv[2]), Platform::atof(argv[3]));
}
