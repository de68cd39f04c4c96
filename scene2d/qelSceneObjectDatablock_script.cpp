// qelSceneObjectDatablock_script.cpp -- script access to scene objects' config datablocks and the default datablock.
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "platform/platformString.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelSceneObjectDatablock.h"

// Connects scripts to the config datablock code: a missing argument or "NONE" becomes a null name,
// a config is reported by its name, and the default is looked up before it is stored.
ConsoleMethod(qelSceneObject, setConfigDatablock, void, 2, 3, "([datablock]) - none or \"NONE\" clears the config")
{
   if (argc < 3 || Platform::stricmp(argv[2], "NONE") == 0)
      object->setConfigDatablock(nullptr);
   else
      object->setConfigDatablock(argv[2]);
}

ConsoleMethod(qelSceneObject, getConfigDatablock, const char*, 2, 2, "() - the config's name, \"\" when none")
{
   const qelSceneObjectDatablock* config = object->getConfigDatablock();
   // A config that has no name also gives empty text.
   return config && config->getName() ? config->getName() : "";
}

ConsoleFunction(setDefaultSceneObjectDatablock, void, 2, 2, "(datablock) - the default config of scene objects")
{
   qelSceneObjectDatablock* datablock = nullptr;
   // If the lookup fails, the current default stays.
   if (Sim::findObject(argv[1], datablock))
      qelSceneObjectDatablock::setDefault(datablock);
}
