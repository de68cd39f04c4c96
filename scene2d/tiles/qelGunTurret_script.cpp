// qelGunTurret_script.cpp -- script methods of gun turret tiles.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"
#include "scene2d/tiles/qelGunTurret.h"

// Exposes the turret's setters to script, converting text arguments to frame numbers and objects;
// an omitted frame means 0, and setTrackObject also passes the name as typed, for use in its
// warning.
ConsoleMethod(qelGunTurret, setImageMap, bool, 3, 4, "(imageMap, [frame])")
{
   return object->setImageMap(argv[2], argc > 3 ? Platform::atoi(argv[3]) : 0);
}

ConsoleMethod(qelGunTurret, setFrame, bool, 3, 3, "(frame)") { return object->setFrame(Platform::atoi(argv[2])); }

ConsoleMethod(qelGunTurret, setTrackObject, bool, 3, 3, "(sceneObject)")
{
   return object->setTrackObject(Sim::findObject(argv[2]), argv[2]);
}
