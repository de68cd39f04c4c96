// swfValue.h -- the values ActionScript works on: undefined, null, booleans, numbers, texts and functions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace swf
{
   /// A name as the movie compares them: variables, targets and labels ignore ASCII case.
   std::string lowerName(std::string text);

   struct ScriptFunction
   {
      std::vector<std::string> parameters;
      std::vector<uint8_t> code;
   };

   struct Value
   {
      enum Type
      {
         Undefined,
         Null,
         Boolean,
         Number,
         String,
         Function,
      };
      Type type = Undefined;
      double number = 0;
      std::string text;
      std::shared_ptr<ScriptFunction> function;

      static Value ofNumber(double n)
      {
         Value v;
         v.type = Number;
         v.number = n;
         return v;
      }
      static Value ofString(std::string s)
      {
         Value v;
         v.type = String;
         v.text = std::move(s);
         return v;
      }
      static Value ofBool(bool b)
      {
         Value v;
         v.type = Boolean;
         v.number = b ? 1 : 0;
         return v;
      }
      /// NaN for texts that are no number (an empty text is 0).
      double toNumber() const;
      /// Numbers as ActionScript prints them: integers without a point, "NaN", "Infinity".
      std::string toString() const;
      bool toBool() const;
   };
}
