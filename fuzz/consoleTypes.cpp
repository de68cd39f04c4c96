// consoleTypes.cpp -- fuzz target: script texts parsed by every general console type, then formatted and parsed again.
#include "console/console.h"
#include "console/objects/consoleTypes.h"
#include "core/vector.h"
#include "math/color.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Storage large and aligned enough for any general type's value.
   union Value
   {
      const char* text;
      S32 i;
      F32 f;
      bool b;
      U8 byte;
      ColorF colorF;
      ColorI colorI;
      Value() : colorF() {}
   };

   const EnumTable::Enums gEnums[] = {{0, "zero"}, {1, "one"}, {2, "two"}};
   EnumTable gEnumTable(3, gEnums);
}

// Input: the arguments, separated by NUL bytes (one to six of them).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Con::init();
   std::string input(reinterpret_cast<const char*>(data), size);
   std::vector<std::string> parts;
   size_t start = 0;
   while (parts.size() < 6)
   {
      size_t end = input.find('\0', start);
      parts.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos)
         break;
      start = end + 1;
   }
   std::vector<const char*> argv;
   for (const std::string& part : parts)
      argv.push_back(part.c_str());
   S32 argc = S32(argv.size());

   const S32 scalarTypes[] = {TypeString, TypeCaseString, TypeFilename, TypeS8, TypeS32, TypeF32,
                              TypeBool, TypeEnum, TypeFlag, TypeColorF, TypeColorI};
   for (S32 type : scalarTypes)
   {
      Value value;
      Con::parseTypedValue(type, &value, 0, argc, argv.data(), &gEnumTable, 0x5);
      std::string text = Con::formatTypedValue(type, &value, 0, &gEnumTable, 0x5);
      // No text reads as NaN; only numbers beyond the float range read as
      // infinity (and those do not read back).
      bool finite = true;
      if (type == TypeF32)
         finite = std::isfinite(value.f);
      if (type == TypeColorF)
         finite = std::isfinite(value.colorF.red) && std::isfinite(value.colorF.green) &&
                  std::isfinite(value.colorF.blue) && std::isfinite(value.colorF.alpha);
      if (type == TypeF32 || type == TypeColorF)
         check(text.find("nan") == std::string::npos);
      // A formatted value parses back to the same text.
      const char* again[] = {text.c_str()};
      Value copy;
      Con::parseTypedValue(type, &copy, 0, 1, again, &gEnumTable, 0x5);
      if (finite && type != TypeFlag && type != TypeEnum)
         check(text == Con::formatTypedValue(type, &copy, 0, &gEnumTable, 0x5));
   }

   Vector<S32> ints;
   Vector<F32> floats;
   Vector<bool> bools;
   Con::parseTypedValue(TypeS32Vector, &ints, 0, argc, argv.data(), nullptr, 0);
   Con::parseTypedValue(TypeF32Vector, &floats, 0, argc, argv.data(), nullptr, 0);
   Con::parseTypedValue(TypeBoolVector, &bools, 0, argc, argv.data(), nullptr, 0);
   std::string boolText = Con::formatTypedValue(TypeBoolVector, &bools, 0, nullptr, 0);
   check(boolText.size() == (bools.empty() ? 0 : bools.size() * 2 - 1));
   Con::formatTypedValue(TypeS32Vector, &ints, 0, nullptr, 0);
   Con::formatTypedValue(TypeF32Vector, &floats, 0, nullptr, 0);
   return 0;
}
