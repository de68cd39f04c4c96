// qelAnimatedSprite_script.cpp -- script methods of animated sprites.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/sprites/qelAnimatedSprite.h"

// Gives scripts control of an animated sprite's playback and lets them ask how far it is. Starting
// goes through the sprite, which clears its end flag and calls onAnimationStart; the frame setter
// and the queries go straight to the controller and do neither. getAnimationName and getAnimation
// return the same name.
ConsoleMethod(qelAnimatedSprite, playAnimation, bool, 3, 7,
              "(animation, [autoRestore], [startFrame], [mergeTime], [reverse]) - true when it started")
{
   // argv[2] holds the first argument, so argc is two more than the arguments given: with an
   // animation and a restore flag argc is 4, the start frame stays -1 and the later flags are
   // false.
   return object->playAnimation(argv[2], argc > 3 && Platform::atob(argv[3]), argc > 4 ? Platform::atoi(argv[4]) : -1,
                                argc > 5 && Platform::atob(argv[5]), false, argc > 6 && Platform::atob(argv[6]));
}

ConsoleMethod(qelAnimatedSprite, setAnimation, void, 3, 4,
              "(animation, [reverse]) - shows the first (reversed: last) frame for the animation's whole time")
{
   object->playAnimation(argv[2], false, -1, false, true, argc > 3 && Platform::atob(argv[3]));
}

ConsoleMethod(qelAnimatedSprite, setAnimationFrame, void, 3, 3, "(position)")
{
   object->getController().setAnimationFrame(Platform::atoi(argv[2]));
}

ConsoleMethod(qelAnimatedSprite, getIsAnimationFinished, bool, 2, 2, "()")
{
   return object->getController().isFinished();
}

ConsoleMethod(qelAnimatedSprite, getAnimationName, const char*, 2, 2, "()")
{
   return object->getController().getAnimationName();
}

ConsoleMethod(qelAnimatedSprite, getAnimation, const char*, 2, 2, "()")
{
   return object->getController().getAnimationName();
}

ConsoleMethod(qelAnimatedSprite, getAnimationFrame, S32, 2, 2, "() - the position in the animation's frame list")
{
   return object->getController().getCurrentFrame();
}

ConsoleMethod(qelAnimatedSprite, getAnimationTime, F32, 2, 2, "() - seconds played")
{
   return object->getController().getAnimationTime();
}

ConsoleMethod(qelAnimatedSprite, setFrameChangeCallback, void, 3, 3, "(bool)")
{
   // Off until asked for; neither copySpriteTo nor saveVersion4 carries it, so a copied or newly
   // loaded sprite has to ask again.
   object->setFrameChangeCallback(Platform::atob(argv[2]));
}
