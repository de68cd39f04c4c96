// qelStaticSprite_script.cpp -- script methods of static sprites.
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "platform/platformString.h"
#include "scene2d/sprites/qelStaticSprite.h"

// Lets scripts choose and query a static sprite's map and frame, passing on the sprite's own
// verdict on whether a change was accepted.
ConsoleMethod(qelStaticSprite, setImageMap, bool, 3, 4, "(imageMap, [frame]) - true when the map and frame were taken")
{
   // Leaving out the frame picks frame 0, whereas assigning the imageMap field keeps the current
   // frame.
   return object->setImageMap(argv[2], argc > 3 ? Platform::atoi(argv[3]) : 0);
}

ConsoleMethod(qelStaticSprite, setFrame, bool, 3, 3, "(frame)")
{
   return object->setFrame(Platform::atoi(argv[2]));
}

ConsoleMethod(qelStaticSprite, getImageMap, const char*, 2, 2, "() - the map's name, \"\" without one")
{
   const char* name = object->getImageMap();
   // The sprite reports a missing map as null, but the script is to get a string.
   return name ? name : "";
}
