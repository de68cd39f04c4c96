// zipArchive.cpp -- fuzz target: the zip directory reader and every entry reader (stored, deflated, encrypted) on arbitrary bytes.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipCryptStream.h"
#include "core/zip/zipSubStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
   // Reading stops here per entry, so a small archive that claims gigabytes
   // of output does not turn into a time-out.
   constexpr uint32_t MaxBytesPerEntry = 1 << 20;
   constexpr uint32_t MaxEntries = 256;

   void setUp()
   {
      static bool done = false;
      if (done)
         return;
      done = true;
      FrameAllocator::init(FrameAllocator::DefaultCapacity);
      StringTable::create();
      // The corpus's encrypted entries use this password.
      Zip::setPassword("fuzz");
   }

   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Reads an entry the way loaders do, then moves back and forth in it.
   void readEntry(Stream* stream)
   {
      uint8_t block[4096];
      const uint32_t size = stream->getStreamSize();
      uint32_t total = 0;
      while (total < MaxBytesPerEntry && stream->getPosition() < size)
      {
         const uint32_t before = stream->getPosition();
         const uint32_t want = size - before < sizeof(block) ? size - before : uint32_t(sizeof(block));
         if (!stream->read(want, block))
            break;
         const uint32_t got = stream->getPosition() - before;
         check(got <= want);
         if (got == 0)
            break;
         total += got;
      }
      if (size > 0 && size <= MaxBytesPerEntry)
      {
         stream->setPosition(size / 2);
         stream->read(sizeof(block) < size / 2 + 1 ? uint32_t(sizeof(block)) : size / 2 + 1, block);
         stream->setPosition(0);
         stream->read(16, block);
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   std::vector<uint8_t> bytes(data, data + size);
   MemStream stream(uint32_t(bytes.size()), bytes.empty() ? nullptr : bytes.data(), true, false);

   Zip::ZipArchive archive;
   if (!archive.openArchive(&stream, Zip::ZipArchive::Read))
      return 0;

   const uint32_t count = archive.getFileEntryCount();
   for (uint32_t i = 0; i < count && i < MaxEntries; i++)
   {
      const Zip::CentralDir* record = archive.getFileEntry(i);
      check(record != nullptr);
      Stream* entry = archive.openFileForRead(record);
      if (entry)
      {
         // Readers size memory by an entry's size: never more than its data can give.
         check(record->mCompressMethod != Zip::MethodDeflated ||
               entry->getStreamSize() <= ZipSubRStream::mostOutputOf(record->mCompressedSize));
         readEntry(entry);
         archive.closeFile(entry);
      }
   }
   check(archive.getFileEntry(count) == nullptr);
   archive.closeArchive();
   return 0;
}
