// fuzzTargets.h -- the table of fuzz targets (generated into fuzzTargets.cpp by fuzz/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzTarget
{
   const char* name;
   int (*run)(const uint8_t* data, size_t size);
};

/// Every target, ended by an entry with no name.
extern const FuzzTarget kFuzzTargets[];

/// The target called `name`, or nullptr.
inline const FuzzTarget* findFuzzTarget(const char* name)
{
   for (const FuzzTarget* t = kFuzzTargets; name && t->name; t++)
      if (std::strcmp(t->name, name) == 0)
         return t;
   return nullptr;
}
