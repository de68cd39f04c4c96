// zipObject.cpp -- ZipObject: zip archives for scripts, with its script methods.
#include "bindings/core/zipObject.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/resourceManager.h"
#include "bindings/core/streamObject.h"
#include "core/stringTable.h"
#include "core/zip/zipArchive.h"
#include "platform/platform.h"

#include <string>

// Opens zip archives for scripts and presents open entries as StreamObjects that scripts address
// by id. The openFileFor methods ask the archive for a stream, and wrapEntryStream puts it into a
// new or idle StreamObject listed in mStreamObjects. closeEntry gives the stream back but keeps
// the object for reuse, while closeArchive gives back those still open and deletes the objects.
// The streams belong to the archive, so the StreamObjects must let go of them before it is
// deleted; dropSave keeps the same rule when it abandons a save.
IMPLEMENT_CONOBJECT(ZipObject);

ZipObject::~ZipObject()
{
   closeArchive();
}

bool ZipObject::openArchive(const char* fileName, const char* mode)
{
   Zip::ZipArchive::AccessMode access = Zip::ZipArchive::Read;
   if (mode && Platform::stricmp(mode, "write") == 0)
      access = Zip::ZipArchive::Write;
   else if (mode && Platform::stricmp(mode, "readwrite") == 0)
      access = Zip::ZipArchive::ReadWrite;

   char expanded[512];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), fileName))
      return false;
   // From here the previous archive is closed whatever happens next; a path that did not resolve
   // has left it open.
   closeArchive();
   if (access != Zip::ZipArchive::Read)
   {
      if (!ResourceManager::checkWrite("ZipObject::openArchive", expanded))
         return false;
   }
   mArchive = new Zip::ZipArchive();
   if (!mArchive->openArchive(expanded, access))
   {
      // The script methods test only the pointer, so a non-null mArchive must mean an open
      // archive.
      delete mArchive;
      mArchive = nullptr;
      return false;
   }
   if (access != Zip::ZipArchive::Read)
      saveOpened();
   return true;
}

void ZipObject::closeArchive()
{
   // Runs even without an archive, since openArchive and the destructor come here unconditionally.
   saveClosed();
   // The pointers are copied out and the list emptied before any object is deleted, so the
   // deletions cannot disturb a list being walked. Null pointers belong to objects a script has
   // already deleted.
   Vector<StreamObject*> objects;
   for (StreamObject* stream : mStreamObjects)
      if (stream)
         objects.pushBack(stream);
   mStreamObjects.clear();
   for (StreamObject* stream : objects)
   {
      // After dropSave there is neither an archive nor a stream, and only the deletion of the
      // objects is left to do.
      if (mArchive && stream->getStream())
         mArchive->closeFile(stream->getStream());
      stream->setStream(nullptr);
      stream->deleteObject();
   }
   if (!mArchive)
      return;
   mArchive->closeArchive();
   delete mArchive;
   mArchive = nullptr;
}

const char* ZipObject::savedFileName() const
{
   return mArchive ? mArchive->getFilename() : "";
}

void ZipObject::dropSave()
{
   if (!mArchive)
      return;
   // No script runs now: the StreamObjects only lose their streams (the
   // archive drops those); closeArchive or the object's deletion deletes them.
   for (StreamObject* stream : mStreamObjects)
      if (stream)
         stream->setStream(nullptr);
   mArchive->abandonArchive();
   delete mArchive;
   mArchive = nullptr;
}

S32 ZipObject::wrapEntryStream(Stream* stream, const char* name)
{
   // A failed openFile arrives here as null, and the script gets 0 instead of an id.
   if (!stream)
      return 0;
   // isEOS names this source when a read fails, for example "data.zip, entry a.txt".
   std::string source = std::string(mArchive->getFilename()) + ", entry " + name;
   // Drops the pointers to objects that scripts deleted, so the loop below can use each one
   // without a null test.
   mStreamObjects.remove_if([](const SimObjectPtr<StreamObject>& object) { return object.isNull(); });
   for (StreamObject* object : mStreamObjects)
      if (!object->getStream())
      {
         // The id stays the same on reuse: a script that opens and closes entries one at a time
         // keeps getting one id, and an old id it kept then means the new entry.
         object->setStream(stream, source.c_str());
         return S32(object->getId());
      }
   StreamObject* object = new StreamObject(stream, source.c_str());
   if (!object->registerObject())
   {
      // Without an id no script could close this entry, so its stream goes back to the archive at
      // once.
      mArchive->closeFile(stream);
      delete object;
      return 0;
   }
   mStreamObjects.emplace_back(object);
   return S32(object->getId());
}

bool ZipObject::closeEntry(const char* streamObject)
{
   StreamObject* object = nullptr;
   // Only streams this archive handed out may go back to it.
   bool ours = false;
   // Finding a StreamObject is not enough, as a FileStreamObject is one too; the object must be in
   // this archive's list.
   if (Sim::findObject(streamObject, object))
      for (StreamObject* listed : mStreamObjects)
         ours = ours || listed == object;
   if (!ours)
   {
      Con::errorf("ZipObject::closeFile - Invalid stream specified");
      return false;
   }
   // Closing the same object twice is no error: the second time it has no stream, and the call
   // still returns true.
   if (object->getStream())
      mArchive->closeFile(object->getStream());
   object->setStream(nullptr);
   return true;
}

const char* ZipObject::getFileEntry(S32 index) const
{
   if (index < 0)
      return "";
   const Zip::CentralDir* record = mArchive->getFileEntry(U32(index));
   if (!record)
      return "";
   // 64 covers all that follows the name: three numbers of at most 11 characters, four tabs, 8 hex
   // digits and the NUL make 46.
   char* buffer = Con::allocReturnBuffer(U32(Platform::strlen(record->getFilename())) + 64);
   Platform::sprintf(buffer, Platform::strlen(record->getFilename()) + 64, "%s\t%d\t%d\t%d\t%08x", record->getFilename(),
                     S32(record->mUncompressedSize), S32(record->mCompressedSize), S32(record->mCompressMethod),
                     record->mCRC32);
   // Interned with its case kept, so the text outlives the return buffer and names differing only
   // in case stay apart.
   return StringTable::insert(buffer, true);
}

// ---- Script methods ----------------------------------------------------------------------

ConsoleMethod(ZipObject, openArchive, bool, 3, 4, "(fileName [, mode])")
{
   return object->openArchive(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(ZipObject, closeArchive, void, 2, 2, "()")
{
   object->closeArchive();
}

ConsoleMethod(ZipObject, openFileForRead, S32, 3, 3, "(nameInZip)")
{
   if (!object->getArchive())
      return 0;
   return object->wrapEntryStream(object->getArchive()->openFile(argv[2], Zip::ZipArchive::Read), argv[2]);
}

ConsoleMethod(ZipObject, openFileForWrite, S32, 3, 4, "(nameInZip [, encrypt])")
{
   if (!object->getArchive())
      return 0;
   bool encrypt = argc > 3 && Platform::atob(argv[3]);
   return object->wrapEntryStream(object->getArchive()->openFile(argv[2], Zip::ZipArchive::Write, encrypt), argv[2]);
}

ConsoleMethod(ZipObject, closeFile, void, 3, 3, "(streamObject)")
{
   if (object->getArchive())
      object->closeEntry(argv[2]);
}

ConsoleMethod(ZipObject, addFile, bool, 4, 6, "(fileName, nameInZip [, replace [, encrypt]])")
{
   if (!object->getArchive())
      return false;
   // Left out, replace counts as true and encrypt as false.
   bool replace = argc > 4 ? Platform::atob(argv[4]) : true;
   bool encrypt = argc > 5 && Platform::atob(argv[5]);
   return object->getArchive()->addFile(argv[2], argv[3], replace, encrypt);
}

ConsoleMethod(ZipObject, extractFile, bool, 4, 4, "(nameInZip, fileName)")
{
   return object->getArchive() && object->getArchive()->extractFile(argv[2], argv[3]);
}

ConsoleMethod(ZipObject, deleteFile, bool, 3, 3, "(nameInZip)")
{
   Zip::ZipArchive* archive = object->getArchive();
   if (!archive || archive->getMode() == Zip::ZipArchive::Read)
      return false;
   return archive->deleteFile(argv[2]);
}

ConsoleMethod(ZipObject, getFileEntryCount, S32, 2, 2, "()")
{
   return object->getArchive() ? S32(object->getArchive()->getFileEntryCount()) : 0;
}

ConsoleMethod(ZipObject, getFileEntry, const char*, 3, 3, "(index)")
{
   return object->getArchive() ? object->getFileEntry(Platform::atoi(argv[2])) : "";
}
