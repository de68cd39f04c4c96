// fileObjectZip.cpp -- fuzz target: arbitrary bytes as a zip archive in a game folder, every entry read whole through FileObject (the resource manager's road) and then line by line.
#include "bindings/core/fileObject.h"
#include "console/objects/simManager.h"
#include "core/memStream.h"
#include "core/resourceManager.h"
#include "core/zip/zipArchive.h"
#include "core/zip/zipCryptStream.h"
#include "scriptFuzzSupport.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
   constexpr uint32_t MaxEntries = 64;

   std::filesystem::path gFolder;

   void removeFolder()
   {
      std::error_code ignored;
      std::filesystem::remove_all(gFolder, ignored);
   }

   void setUp()
   {
      ScriptFuzz::start();
      static bool done = false;
      if (done)
         return;
      done = true;
      Sim::init();
      // The corpus's encrypted entries use this password.
      Zip::setPassword("fuzz");
      gFolder = std::filesystem::temp_directory_path() / ("ombrastel-filezipfuzz-" + std::to_string(::getpid()));
      std::filesystem::create_directories(gFolder);
      std::atexit(removeFolder);
   }

   /// The names of the archive's file entries, read from the same bytes.
   std::vector<std::string> entryNames(std::vector<uint8_t>& bytes)
   {
      std::vector<std::string> names;
      MemStream stream(uint32_t(bytes.size()), bytes.empty() ? nullptr : bytes.data(), true, false);
      Zip::ZipArchive archive;
      if (!archive.openArchive(&stream, Zip::ZipArchive::Read))
         return names;
      for (uint32_t i = 0; i < archive.getFileEntryCount() && i < MaxEntries; i++)
         if (const char* name = archive.getFileEntry(i)->getFilename())
            names.push_back(name);
      return names;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   setUp();
   std::vector<uint8_t> bytes(data, data + size);
   const std::vector<std::string> names = entryNames(bytes);
   if (names.empty())
      return 0;

   // A fresh resource tree per input: the archive is scanned as a game's would be.
   ResourceManager::destroy();
   {
      std::ofstream file(gFolder / "pack.zip", std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   }
   ResourceManager::create();
   ResourceManager::get()->addResPath(gFolder.c_str());

   FileObject* object = new FileObject;
   object->registerObject();
   for (const std::string& name : names)
   {
      const std::string path = (gFolder / "pack").string() + "/" + name;
      if (!object->readMemory(path.c_str()))
         continue;
      object->peekLine();
      while (!object->isEOF())
         object->readLine();
      object->readLine();
   }
   object->deleteObject();
   return 0;
}
