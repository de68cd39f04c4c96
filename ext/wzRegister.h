// wzRegister.h -- registering the objects the extension library's create functions make.
#pragma once

#include "console/objects/simObject.h"

namespace Ferrowyn
{
   /// Registers object with the Sim and returns its id; 0 for null or when
   /// registration fails (the object is then deleted).
   inline SimObjectId wzRegister(SimObject* object)
   {
      if (!object)
         return 0;
      if (!object->registerObject())
      {
         delete object;
         return 0;
      }
      return object->getId();
   }
}
