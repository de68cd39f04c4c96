// qelAnimationDatablock_script.cpp -- script methods of animation datablocks.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "scene2d/animation/qelAnimationDatablock.h"

// Lets scripts rebuild the frame list and frame time of an existing animation after changing its
// fields.
ConsoleMethod(qelAnimationDatablock, calculateAnimation, void, 2, 2, "() - rebuilds the frame list from animationFrames")
{
   object->calculateAnimation();
}
