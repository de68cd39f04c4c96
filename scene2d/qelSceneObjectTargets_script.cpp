// qelSceneObjectTargets_script.cpp -- scene object script methods that send the body to a position or rotation target.
#include "console/consoleRegistration.h"
#include "math/mathFn.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelScriptArgs.h"

namespace
{
   /// The optional tail of every target method: auto-stop, callback, snap, margin.
   struct TargetOptions
   {
      // These values stand for the options a script call leaves out.
      bool autoStop = true;
      bool callback = false;
      bool snap = true;
      F32 margin = 0.1f;

      // Options are positional and start at argv[first]; reading ends where argc does, so a later
      // option can be given only with those before it. With first 3 and argc 5, autoStop and
      // callback are read while snap and margin keep their defaults.
      TargetOptions(S32 argc, const char** argv, S32 first)
      {
         S32 i = first;
         if (i < argc)
            autoStop = Platform::atob(argv[i++]);
         if (i < argc)
            callback = Platform::atob(argv[i++]);
         if (i < argc)
            snap = Platform::atob(argv[i++]);
         if (i < argc)
            margin = Platform::atof(argv[i++]);
      }
   };

   /// An angle in [0, 360).
   F32 wrapTargetDegrees(F32 degrees)
   {
      // The remainder keeps the sign of the angle, hence the correction below: -90 stays -90 and
      // becomes 270, while 450 becomes 90.
      F32 wrapped = mathFmod(degrees, 360.0f);
      return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
   }
}

ConsoleMethod(qelSceneObject, setPositionTarget, void, 3, 8, "(point [, autoStop, callback, snap, margin])")
{
   Point2F target;
   S32 used = 0;
   // The point may take a varying number of arguments, so the limit on options is checked once
   // `used` is known. With used 1, argc may reach 7; with used 2, it may reach 8.
   if (!qelReadPointArg(argc, argv, 2, target, used) || 2 + used + 4 < argc)
   {
      Con::warnf("qelSceneObject::setPositionTarget() - Invalid number of parameters!");
      return;
   }
   const TargetOptions options(argc, argv, 2 + used);
   object->getBody().setPositionTarget(target, options.autoStop, options.callback, options.snap, options.margin);
}

ConsoleMethod(qelSceneObject, setRotationTarget, void, 3, 7, "(angle [, autoStop, callback, snap, margin])")
{
   const TargetOptions options(argc, argv, 3);
   object->getBody().setRotationTarget(Platform::atof(argv[2]), options.autoStop, options.callback, options.snap,
                                       options.margin);
}

ConsoleMethod(qelSceneObject, setPositionTargetOff, void, 2, 2, "()") { object->getBody().setPositionTargetOff(); }
ConsoleMethod(qelSceneObject, setRotationTargetOff, void, 2, 2, "()") { object->getBody().setRotationTargetOff(); }

ConsoleMethod(qelSceneObject, moveTo, void, 4, 9, "(point, speed [, autoStop, callback, snap, margin])")
{
   Point2F target;
   S32 used = 0;
   // Unlike the options, the speed is required, so an argument must remain after the point; up to
   // four options may follow it.
   if (!qelReadPointArg(argc, argv, 2, target, used) || 2 + used >= argc || 2 + used + 5 < argc)
   {
      Con::warnf("qelSceneObject::moveTo() - Invalid number of parameters!");
      return;
   }
   const F32 speed = Platform::atof(argv[2 + used]);
   const TargetOptions options(argc, argv, 3 + used);
   qelPhysics& body = object->getBody();
   body.setPositionTarget(target, options.autoStop, options.callback, options.snap, options.margin);
   body.stopLinearMotion();
   // The velocity points from the present position to the target with the speed as its length: an
   // offset of (3, 4) at speed 10 gives (6, 8).
   Point2F d = target - object->getPosition();
   d.normaliseTo(speed);
   body.setLinearVelocity(d);
}

// Turns the short way round at the speed's magnitude.
ConsoleMethod(qelSceneObject, rotateTo, void, 4, 8, "(angle, angularSpeed [, autoStop, callback, snap, margin])")
{
   F32 speed = Platform::atof(argv[3]);
   // The warning does not end the call: -30 goes on as 30. The negated test also catches a value
   // that is not a number.
   if (!(speed > 0.0f))
      Con::warnf("qelSceneObject::rotateTo() - 'angularSpeed' must be greater than zero!");
   speed = mathFabs(speed);
   const TargetOptions options(argc, argv, 4);
   qelPhysics& body = object->getBody();
   body.setRotationTarget(Platform::atof(argv[2]), options.autoStop, options.callback, options.snap, options.margin);
   // Earlier spin is cleared before the new angular velocity is set; the other way round, the stop
   // would act on the new velocity.
   body.setAutoRotation(0.0f);
   body.stopAngularMotion();
   const F32 current = wrapTargetDegrees(object->getRotation());
   const F32 target = wrapTargetDegrees(Platform::atof(argv[2]));
   // Angles such as 0 and 360 are equal once wrapped; the target stays set, but no turn is
   // started.
   if (current == target)
      return;
   // Compares the way down with the way up across 0. From 350 to 10 the way down is 340 and the
   // way up 20, so the angle increases. At exactly half a turn, 0 to 180 decreases and 180 to 0
   // increases.
   const bool decrease = current >= target ? current - target < target + 360.0f - current
                                           : !(target - current < current + 360.0f - target);
   body.setAngularVelocity(decrease ? -speed : speed);
}
