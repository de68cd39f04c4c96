// qelSceneObjectRender_script.cpp -- scene object script methods: blending, debug overlays, attached GUI controls and mouse events.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "scene2d/qelNameTables.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneViewer.h"
#include "scene2d/qelScriptArgs.h"

// ---- Blending ----------------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setBlendingStatus, void, 3, 3, "(enabled)")
{
   object->setBlendingEnabled(Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneObject, getBlendingStatus, bool, 2, 2, "()") { return object->getBlendingEnabled(); }

ConsoleMethod(qelSceneObject, setSrcBlendFactor, void, 3, 3, "(factorName)")
{
   object->setSrcBlendFactor(gQelSrcBlendFactors.valueOrWarn(argv[2], -1));
}
ConsoleMethod(qelSceneObject, getSrcBlendFactor, const char*, 2, 2, "()")
{
   return qelSrcBlendFactorToName(object->getSrcBlendFactor());
}
ConsoleMethod(qelSceneObject, setDstBlendFactor, void, 3, 3, "(factorName)")
{
   object->setDstBlendFactor(gQelDstBlendFactors.valueOrWarn(argv[2], -1));
}
ConsoleMethod(qelSceneObject, getDstBlendFactor, const char*, 2, 2, "()")
{
   return qelDstBlendFactorToName(object->getDstBlendFactor());
}

// Sets all three values on each call. Factors left out go back to the defaults below and don't
// keep the object's current ones, so setBlending(true) also resets both factors.
ConsoleMethod(qelSceneObject, setBlending, void, 3, 5, "(enabled [, srcFactor [, dstFactor]])")
{
   S32 src = qelSrcBlendFactorFromName("SRC_ALPHA");
   S32 dst = qelDstBlendFactorFromName("ONE_MINUS_SRC_ALPHA");
   // argv[2] is the first script argument, so argc is 4 once a source factor is given and 5 with
   // both.
   if (argc > 3)
   {
      const S32 named = qelSrcBlendFactorFromName(argv[3]);
      // -1 marks a name the table doesn't know. The default then stays in src and the call carries
      // on, so a misspelt factor doesn't stop blending from being switched.
      if (named == -1)
      {
         Con::warnf("qelSceneObject::setBlending() - Invalid srcBlendFactor '%s', defaulting to SRC_ALPHA!", argv[3]);
         gQelSrcBlendFactors.warnInvalid(argv[3]);
      }
      else
         src = named;
   }
   // Checked apart from the source factor: a bad name in one leaves the other as the script gave
   // it.
   if (argc > 4)
   {
      const S32 named = qelDstBlendFactorFromName(argv[4]);
      if (named == -1)
      {
         Con::warnf("qelSceneObject::setBlending() - Invalid dstBlendFactor '%s', defaulting to ONE_MINUS_SRC_ALPHA!",
                    argv[4]);
         gQelDstBlendFactors.warnInvalid(argv[4]);
      }
      else
         dst = named;
   }
   object->setBlending(Platform::atob(argv[2]), src, dst);
}

// The values come in the order setBlending takes them, as in "1 SRC_ALPHA ONE_MINUS_SRC_ALPHA",
// but setBlending wants them as separate arguments.
ConsoleMethod(qelSceneObject, getBlending, const char*, 2, 2, "() - enabled srcFactor dstFactor")
{
   // The text has to outlive this function, so it goes into a console return buffer and not a
   // local array.
   char* buffer = Con::allocReturnBuffer(128);
   Platform::sprintf(buffer, 128, "%d %s %s", object->getBlendingEnabled() ? 1 : 0,
                     qelSrcBlendFactorToName(object->getSrcBlendFactor()),
                     qelDstBlendFactorToName(object->getDstBlendFactor()));
   return buffer;
}

namespace
{
   // Serves both spellings of the script method. The colour comes either as one string of three or
   // four words, or as three or four separate arguments; alpha is 1 when left out, so "1 0.5 0"
   // gives (1, 0.5, 0, 1).
   void setBlendColour(qelSceneObject* object, S32 argc, const char** argv)
   {
      ColorF colour;
      const U32 words = qelGetWordCount(argv[2]);
      if (argc == 3 && (words == 3 || words == 4))
         colour = ColorF(Platform::atof(qelGetWord(argv[2], 0)), Platform::atof(qelGetWord(argv[2], 1)),
                         Platform::atof(qelGetWord(argv[2], 2)),
                         words == 4 ? Platform::atof(qelGetWord(argv[2], 3)) : 1.0f);
      else if (argc == 5 || argc == 6)
         colour = ColorF(Platform::atof(argv[2]), Platform::atof(argv[3]), Platform::atof(argv[4]),
                         argc == 6 ? Platform::atof(argv[5]) : 1.0f);
      else
      {
         // Reached by a single string with the wrong number of words, and by two separate
         // arguments (argc 4), which the registered range of 3 to 6 lets through. The object keeps
         // its old colour.
         Con::warnf("qelSceneObject::setBlendColour() - Invalid Number of parameters!");
         return;
      }
      object->setBlendColour(colour);
   }

   // Gives four words, such as "1.000000 0.500000 0.000000 1.000000", a form that setBlendColour
   // takes back as one argument.
   const char* blendColourResult(const qelSceneObject* object)
   {
      const ColorF& c = object->getBlendColour();
      char* buffer = Con::allocReturnBuffer(128);
      Platform::sprintf(buffer, 128, "%f %f %f %f", F64(c.red), F64(c.green), F64(c.blue), F64(c.alpha));
      return buffer;
   }
}

ConsoleMethod(qelSceneObject, setBlendColor, void, 3, 6, "(r g b [a]) or (r, g, b [, a])")
{
   setBlendColour(object, argc, argv);
}
ConsoleMethod(qelSceneObject, setBlendColour, void, 3, 6, "(r g b [a]) or (r, g, b [, a])")
{
   setBlendColour(object, argc, argv);
}
ConsoleMethod(qelSceneObject, getBlendColor, const char*, 2, 2, "()") { return blendColourResult(object); }
ConsoleMethod(qelSceneObject, getBlendColour, const char*, 2, 2, "()") { return blendColourResult(object); }

ConsoleMethod(qelSceneObject, setBlendAlpha, void, 3, 3, "(alpha)")
{
   // Works on a copy and writes the whole colour back, so red, green and blue keep their values.
   ColorF colour = object->getBlendColour();
   colour.alpha = Platform::atof(argv[2]);
   object->setBlendColour(colour);
}
ConsoleMethod(qelSceneObject, getBlendAlpha, F32, 2, 2, "()") { return object->getBlendColour().alpha; }

// ---- Debug overlays ------------------------------------------------------------------------------

namespace
{
   /// The modes of setDebugOn/Off as bits: the words of one argument, or one
   /// mode per argument; modes above 7 are skipped with a message.
   bool readDebugModes(S32 argc, const char** argv, const char* method, U32 maxWords, U32& bits)
   {
      // Only the first argument's words are counted and held against maxWords; an empty one is
      // refused.
      const U32 words = qelGetWordCount(argv[2]);
      if (words == 0 || words > maxWords)
      {
         Con::warnf("qelSceneObject::%s() - Invalid number of parameters!", method);
         return false;
      }
      // Cleared only once the count has passed. On a false return bits is left untouched, so
      // callers must not read it.
      bits = 0;
      auto add = [&](U32 mode) {
         // This test also keeps the shift below within the width of the mask. A bad mode is
         // dropped alone and the others still count.
         if (mode >= qelSceneObject::DebugModeCount)
            Con::warnf("qelSceneObject::%s() - Invalid debug mode specified (%d); skipped!", method, S32(mode));
         else
            bits |= 1u << mode;
      };
      // Each listed number goes through add: modes 1 and 3 give 2 | 8 = 10.
      qelForEachListedNumber(argc, argv, add);
      return true;
   }
}

ConsoleMethod(qelSceneObject, setDebugOn, void, 3, 10, "(modes)")
{
   // Not initialised here; it holds a value only when readDebugModes returns true.
   U32 bits;
   // Adds to the modes already on: with mask 8, switching on mode 1 gives 10.
   if (readDebugModes(argc, argv, "setDebugOn", qelSceneObject::DebugModeCount, bits))
      object->setDebugMask(object->getDebugMask() | bits);
}

ConsoleMethod(qelSceneObject, setDebugOff, void, 3, 10, "(modes)")
{
   U32 bits;
   // Clears just the named bits, so mask 10 without mode 1 becomes 8. The word limit is in effect
   // lifted here, while setDebugOn allows no more words than there are modes.
   if (readDebugModes(argc, argv, "setDebugOff", 0xFFFFFFFF, bits))
      object->setDebugMask(object->getDebugMask() & ~bits);
}

// ---- Attached GUI control ----------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, attachGui, void, 4, 5, "(guiControl, sceneWindow [, sizeControl])")
{
   SimObject* control = Sim::findObject(argv[2]);
   // The class is looked up by name, once, and kept for later calls, so this code needs no GUI
   // header.
   static const AbstractClassRep* controlClass = AbstractClassRep::findByName("GuiControl");
   // The null tests must stay ahead of getClassRep. A control that is missing and an object of
   // another class get the same message.
   if (!control || !controlClass || !control->getClassRep()->isSubclassOf(controlClass))
   {
      Con::warnf("qelSceneObject::attachGui() - Couldn't find GuiControl %s!", argv[2]);
      return;
   }
   // dynamic_cast passes null through, so an unknown name and an object that is no viewer both end
   // in the warning below.
   qelSceneViewer* window = dynamic_cast<qelSceneViewer*>(Sim::findObject(argv[3]));
   if (!window)
   {
      Con::warnf("qelSceneObject::attachGui() - Couldn't find qelSceneWindow %s!", argv[3]);
      return;
   }
   // argc is tested before argv[4] is read. Without the third argument the control keeps its size
   // and is only centred.
   object->attachGui(control, window, argc > 4 && Platform::atob(argv[4]));
}

ConsoleMethod(qelSceneObject, detachGui, void, 2, 2, "()") { object->detachGui(); }

// ---- Mouse events -----------------------------------------------------------------------------------------

ConsoleMethod(qelSceneObject, setUseMouseEvents, void, 3, 3, "(flag)")
{
   object->setUseMouseEvents(Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneObject, getUseMouseEvents, bool, 2, 2, "()") { return object->getUseMouseEvents(); }

ConsoleMethod(qelSceneObject, setMouseLocked, void, 3, 3, "(flag) - receive every mouse event of the scene's windows")
{
   // The lock is set through the scene graph, so an object outside a scene has nowhere to ask for
   // it.
   if (!object->getSceneGraph())
   {
      Con::errorf("qelSceneObject::setMouseLocked - Object is not in a scenegraph!");
      return;
   }
   object->getSceneGraph()->setMouseLocked(object, Platform::atob(argv[2]));
}
ConsoleMethod(qelSceneObject, getMouseLocked, bool, 2, 2, "()") { return object->getMouseLocked(); }
