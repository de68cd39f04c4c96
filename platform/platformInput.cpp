// platformInput.cpp -- the input settings and their one-time publication.
#include "platform/platformInput.h"

namespace
{
   Platform::InputSettingsPublisher gPublisher = nullptr;
   bool gPublished = false;
}

namespace Platform
{
   InputSettings& inputSettings()
   {
      static InputSettings settings;
      return settings;
   }

   void setInputSettingsPublisher(InputSettingsPublisher publisher)
   {
      gPublisher = publisher;
   }

   void publishInputSettings()
   {
      if (gPublished)
         return;
      // Set before the call, so a publisher that calls back in here returns at once. With no
      // publisher installed the one run is spent too: a later one never runs.
      gPublished = true;
      if (gPublisher)
         gPublisher();
   }
}
