// qelParticleNode.h -- one live particle of an emitter's pool.
#pragma once

#include "math/color.h"
#include "math/point.h"
#include "scene2d/animation/qelAnimationController.h"

#include <memory>

/// An emitter keeps its particles side by side, oldest first; a freed one
/// stays in its place, `freed`, until the emitter closes the gaps.
struct qelParticleNode
{
   bool freed = false;
   /// A collision test moved the particle this tick: the update leaves its position alone.
   bool stopped = false;
   F32 lifetime = 0.0f;
   F32 age = 0.0f;
   Point2F position;   ///< world, or relative to the effect with attachPositionToEmitter
   Point2F velocity;   ///< movement per second is velocity x speed
   F32 rotation = 0.0f;
   Point2F vertices[4];
   F32 transform[4] = { 1.0f, 0.0f, 0.0f, 1.0f };   ///< row-major rotation x size
   /// Made when the emitter first animates the particle: most emitters show
   /// one frame, and their particles stay small.
   std::unique_ptr<qelAnimationController> animation;
   Point2F lastSize = Point2F(-1.0f, -1.0f);
   Point2F size = Point2F(-1.0f, -1.0f);
   F32 speed = 0.0f;
   F32 spin = 0.0f;
   F32 fixedForce = 0.0f;
   F32 randomMotion = 0.0f;
   F32 baseWidth = 0.0f;
   F32 baseHeight = 0.0f;
   F32 baseSpeed = 0.0f;
   F32 baseSpin = 0.0f;
   F32 baseFixedForce = 0.0f;
   F32 baseRandomMotion = 0.0f;
   ColorF colour = ColorF(1.0f, 1.0f, 1.0f, 1.0f);

   qelAnimationController& animator()
   {
      if (!animation)
         animation = std::make_unique<qelAnimationController>();
      return *animation;
   }
};
