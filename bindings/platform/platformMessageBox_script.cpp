// platformMessageBox_script.cpp -- the script function messageBox, its name tables and the result globals.
#include "platform/platformMessageBox.h"

#include "console/consoleRegistration.h"
#include "console/consoleVariables.h"
#include "platform/platformLifecycle.h"
#include "platform/platformString.h"

namespace
{
   // Lets scripts show a message box by naming its buttons and icon. The names go through two
   // tables that share one case-insensitive search, and the resulting numbers go on to the
   // platform's box. The values a script compares the answer with become globals when the platform
   // calls the hook that a static object installs.
   struct NamedValue
   {
      const char* name;
      S32 value;
   };

   const NamedValue ButtonNames[] = {
      {"Ok", Platform::MBOk},
      {"OkCancel", Platform::MBOkCancel},
      {"RetryCancel", Platform::MBRetryCancel},
      {"SaveDontSave", Platform::MBSaveDontSave},
      {"SaveDontSaveCancel", Platform::MBSaveDontSaveCancel},
   };

   const NamedValue IconNames[] = {
      {"Warning", Platform::MIWarning},
      {"Information", Platform::MIInformation},
      {"Question", Platform::MIQuestion},
      {"Stop", Platform::MIStop},
   };

   /// Both tables fall back to 1: OK/Cancel buttons, the information icon.
   template <size_t N>
   S32 lookUp(const NamedValue (&table)[N], const char* name)
   {
      // An omitted script argument arrives as null and so ends at the same default as an unknown
      // name; "okcancel" still finds OkCancel.
      if (name)
         for (const NamedValue& entry : table)
            if (Platform::stricmp(entry.name, name) == 0)
               return entry.value;
      return 1;
   }
}

namespace
{
   struct InstallInitializeHook
   {
      InstallInitializeHook() { Platform::setInitializeHook(&Platform::registerMessageBoxResults); }
   } gInstallInitializeHook;
}

namespace Platform
{
   void registerMessageBoxResults()
   {
      Con::setIntVariable("$MROk", MROk);
      Con::setIntVariable("$MRCancel", MRCancel);
      Con::setIntVariable("$MRRetry", MRRetry);
      Con::setIntVariable("$MRDontSave", MRDontSave);
   }

   S32 messageBoxButtonsByName(const char* name)
   {
      return lookUp(ButtonNames, name);
   }

   S32 messageBoxIconByName(const char* name)
   {
      return lookUp(IconNames, name);
   }
}

ConsoleFunction(messageBox, S32, 3, 5, "(title, message, [buttons], [icon])")
{
   // With only a title and a message argc is 3, because argv[0] is not a script argument; both
   // names are then null and the defaults apply.
   return Platform::showMessageBox(argv[1], argv[2], Platform::messageBoxButtonsByName(argc > 3 ? argv[3] : nullptr),
                                   Platform::messageBoxIconByName(argc > 4 ? argv[4] : nullptr));
}
