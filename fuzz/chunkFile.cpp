// chunkFile.cpp -- fuzz target: chunk files of arbitrary bytes loaded as a tree, saved again and reloaded.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "bindings/core/chunkFile.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   void setUp()
   {
      static bool done = false;
      if (done)
         return;
      done = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      Con::init();
      Sim::init();
   }

   /// Loads a chunk file from bytes; the root or null.
   SimChunk* load(std::vector<uint8_t>& bytes)
   {
      MemStream stream(U32(bytes.size()), bytes.data(), true, false);
      ChunkFile* file = static_cast<ChunkFile*>(ChunkFile::createFromStream(stream));
      SimChunk* root = file ? file->getRoot() : nullptr;
      delete file;
      return root;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   std::vector<uint8_t> input(data, data + size);
   SimChunk* root = load(input);
   if (!root)
      return 0;

   // Whatever loaded saves and loads again.  (Old text chunks grow by their
   // new length fields, so the buffer has room for that.)
   std::vector<uint8_t> saved(size * 8 + 65536);
   MemStream out(U32(saved.size()), saved.data(), false, true);
   out.writeU32(ChunkFile::FileMagic);
   out.writeU32(ChunkFile::FileVersion);
   ChunkFile file(root);
   const bool ok = file.saveInner(out, root);
   root->deleteObject();
   if (!ok || out.getStatus() != Stream::Ok)
      std::abort();
   saved.resize(out.getPosition());
   SimChunk* again = load(saved);
   if (!again)
      std::abort();
   again->deleteObject();
   return 0;
}
