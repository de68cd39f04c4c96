// materialPropertyMap_script.cpp -- the addMaterialMapping script function.
#include "dgl/materialPropertyMap.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"

// Forwards a script call to the object named MaterialPropertyMap, dropping the function name so
// that the material name becomes argv[0].
ConsoleFunction(addMaterialMapping, bool, 2, 99, "(materialName, [parameter, ...])")
{
   // The cast also gives null when an object of another class has this name.
   MaterialPropertyMap* map = dynamic_cast<MaterialPropertyMap*>(Sim::findObject("MaterialPropertyMap"));
   if (!map)
   {
      Con::errorf("Error, cannot find the global material map object");
      return false;
   }
   return map->addMapping(argc - 1, argv + 1);
}
