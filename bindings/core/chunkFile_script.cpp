// chunkFile_script.cpp -- the script functions that load and save chunk files.
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "bindings/core/chunkFile.h"

// Lets scripts handle chunk trees by object id. Loading goes through the resource manager and
// hands back the root's id; saving looks the root up and writes it through a temporary ChunkFile.
ConsoleFunction(loadChunkFile, S32, 2, 2, "(path) Loads a chunk file; the id of its root chunk, 0 on failure.")
{
   ResourceManager* manager = ResourceManager::get();
   ResourceObject* entry = manager ? manager->load(argv[1]) : nullptr;
   ChunkFile* file = entry ? dynamic_cast<ChunkFile*>(entry->instance) : nullptr;
   if (!file)
   {
      // The path may have loaded as another resource type; that entry is locked too and has to be
      // released.
      if (entry)
         manager->unlock(entry);
      Con::errorf("loadChunkFile - failed to open '%s'", argv[1]);
      return 0;
   }
   // The root lives on in "ChunkFileGroup"; the resource need not stay locked.
   SimChunk* root = file->getRoot();
   // Taken before the unlock, after which the file must not be used. The root is null when it was
   // deleted while the resource stayed loaded.
   const S32 id = root ? S32(root->getId()) : 0;
   manager->unlock(entry);
   return id;
}

ConsoleFunction(saveChunkFile, bool, 3, 3, "(root, path) Saves the chunk tree under root to a chunk file.")
{
   SimChunk* root = dynamic_cast<SimChunk*>(Sim::findObject(argv[1]));
   if (!root)
   {
      Con::errorf("writeChunkFile - Unable to locate root chunk '%s'", argv[1]);
      return false;
   }
   ChunkFile file(root);
   if (!file.save(argv[2]))
   {
      Con::errorf("writeChunkFile - Failed to save '%s' to '%s'", argv[1], argv[2]);
      return false;
   }
   return true;
}
