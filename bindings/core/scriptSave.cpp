// scriptSave.cpp -- the list of saves script objects hold open, and their abandonment at a stop.
#include "bindings/core/scriptSave.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
   /// Every object with mListed set, in order of opening.
   std::vector<ScriptSave*>& openSaves()
   {
      static std::vector<ScriptSave*> saves;
      return saves;
   }

   const bool gHookInstalled = (Con::setRunsStoppedHook(&ScriptSave::abandonAll), true);
}

ScriptSave::~ScriptSave()
{
   saveClosed();
}

void ScriptSave::saveOpened()
{
   if (mListed)
      return;
   openSaves().push_back(this);
   mListed = true;
}

void ScriptSave::saveClosed()
{
   if (!mListed)
      return;
   std::vector<ScriptSave*>& saves = openSaves();
   saves.erase(std::find(saves.begin(), saves.end(), this));
   mListed = false;
}

void ScriptSave::abandonAll()
{
   // Each save leaves the list before it is dropped, so dropping may close
   // whatever it likes.
   while (!openSaves().empty())
   {
      ScriptSave* save = openSaves().front();
      const std::string name = save->savedFileName();
      save->saveClosed();
      save->dropSave();
      Con::warnf("'%s' was not saved: the script writing it was stopped, and the file keeps what it held before.",
                 name.c_str());
   }
}

unsigned ScriptSave::openCount()
{
   return unsigned(openSaves().size());
}
