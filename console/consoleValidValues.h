// consoleValidValues.h -- the warning for a name that is none of the values a setting takes.
#pragma once

#include "platform/types.h"

#include <string>

namespace Con
{
   /// Warns "'<given>' is not a valid value; the valid ones are: <valid>." (`valid` already joined;
   /// a null `given` reads as the empty text).
   void warnInvalidValue(const char* given, const char* valid);

   /// The same warning, listing `labelAt(0)` .. `labelAt(count - 1)` joined by ", ".  Every
   /// lookup of a name (an enum field, a method's mode or factor argument) that finds none
   /// reports through here, so the message reads the same everywhere.
   template <class LabelAt>
   void warnInvalidValue(const char* given, U32 count, LabelAt labelAt)
   {
      std::string valid;
      for (U32 i = 0; i < count; ++i)
      {
         if (i)
            valid += ", ";
         valid += labelAt(i);
      }
      warnInvalidValue(given, valid.c_str());
   }
}
