// resourceManager_script.cpp -- script functions and preference variables of the resource tree.
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"
#include "core/resourceManager.h"
#include "core/vector.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipCryptStream.h"
#include "platform/platformString.h"

#include <cstring>

namespace
{
   /// $Pref::ResourceManager::excludedDirectories, $Pref::Zip::Verbose and
   /// $Pref::Zip::Password (a secret variable) stand for the settings
   /// themselves while the manager lives.
   void bindScriptVariables(ResourceManager* manager)
   {
      // Bound to the manager's own storage: an assignment in a script changes the setting
      // directly, and the address must stay valid until unbindScriptVariables.
      Con::addVariable("Pref::ResourceManager::excludedDirectories", TypeCaseString, manager->getExcludedDirectoriesSetting());
      Con::addVariable("Pref::Zip::Verbose", TypeBool, &Zip::ZipArchive::smVerbose);
      Con::addSecretVariable("Pref::Zip::Password", TypeCaseString, Zip::passwordSetting());
   }

   void unbindScriptVariables(ResourceManager* manager)
   {
      // The text stays a plain variable with its last value; the manager's
      // memory must no longer be reachable from scripts.
      const StringTableEntry excluded = manager->getExcludedDirectories();
      // The removal has to come before setVariable, which would otherwise write through to the
      // manager's storage instead of making a plain variable. The two Zip variables stay bound, as
      // neither was bound through the manager.
      Con::removeVariable("Pref::ResourceManager::excludedDirectories");
      Con::setVariable("Pref::ResourceManager::excludedDirectories", excluded);
   }

   struct ScriptVariablesRegistrar
   {
      // Runs during static initialization, so the hooks are in place before main can create a
      // manager.
      ScriptVariablesRegistrar() { ResourceManager::setLifeHooks(&bindScriptVariables, &unbindScriptVariables); }
   } sScriptVariablesRegistrar;
}

ConsoleFunction(addResPath, void, 2, 3, "(path [, noZips])")
{
   if (ResourceManager* manager = ResourceManager::get())
      manager->addResPath(argv[1], argc > 2 && Platform::atob(argv[2]));
}

ConsoleFunction(removeResPath, void, 2, 2, "(pattern)")
{
   if (ResourceManager* manager = ResourceManager::get())
      manager->removePath(argv[1]);
}

ConsoleFunction(setModPaths, void, 2, 2, "(paths)")
{
   ResourceManager* manager = ResourceManager::get();
   if (!manager)
      return;
   char text[512];
   // A private copy, because the loop overwrites each separator with a zero. At most 511
   // characters are kept, and the next line ends the text whatever strncpy did.
   Platform::strncpy(text, argv[1], sizeof(text) - 1);
   text[sizeof(text) - 1] = 0;
   Vector<const char*> names;
   // Cuts the text at each ';' and skips empty parts: "base;;mods" gives "base", then nothing for
   // the empty middle, then "mods", where no separator is left and the loop ends.
   for (char* part = text; part;)
   {
      char* separator = std::strchr(part, ';');
      if (separator)
         *separator = 0;
      if (*part)
         names.pushBack(part);
      part = separator ? separator + 1 : nullptr;
   }
   // The names point into text, which lives only until this function returns.
   manager->setModPaths(names.size(), names.address());
}

ConsoleFunction(getModPaths, const char*, 1, 1, "()")
{
   ResourceManager* manager = ResourceManager::get();
   // Without a manager the result is an empty string, not null.
   return Con::copyToReturnBuffer(manager ? manager->getModPaths() : "");
}

ConsoleFunction(isUsingVFS, bool, 1, 1, "()")
{
   return false;
}
