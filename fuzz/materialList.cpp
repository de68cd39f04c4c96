// materialList.cpp -- fuzz target: the material list reader on arbitrary bytes, then a copy of what it read.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/materialList.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
   }
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(size), bytes.empty() ? nullptr : bytes.data(), true, false);
   MaterialList list;
   list.read(stream);

   // Whatever was read is whole: names without folders, each at most one line.
   for (U32 i = 0; i < list.size(); ++i)
   {
      const char* name = list.getMaterialName(i);
      if (std::strchr(name, '/') || std::strchr(name, '\\') || std::strchr(name, '\n') || std::strlen(name) > 1023)
         std::abort();
   }
   MaterialList copy(list);
   if (copy.size() != list.size())
      std::abort();
   return 0;
}
