// fileObject.cpp -- FileObject: whole-file reads by line, writes into the preferences folder, and its script methods.
#include "bindings/core/fileObject.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "core/wholeStream.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

// Backs a script object that either reads or writes. A read takes the whole file into mFileText
// and moves mCurPos along it, while a write goes through mStream until close. Both ways of opening
// call close before they open anything, so the two states never mix. From saveOpened to saveClosed
// a write is listed with ScriptSave, where a stop of the scripts can find and drop it.
IMPLEMENT_CONOBJECT(FileObject);

FileObject::~FileObject()
{
   // Done here because mStream still exists; the ScriptSave destructor could only unlist the
   // object.
   close();
}

void FileObject::close()
{
   saveClosed();
   mStream.close();
   // Swapping with a temporary frees the text's memory, which clear() may keep.
   std::string().swap(mFileText);
   mCurPos = 0;
}

bool FileObject::readMemory(const char* fileName)
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[1024];
   // A name that does not resolve returns before close, so whatever was open stays open.
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), fileName))
      return false;
   StringTableEntry prefs = getPrefsPath(expanded);
   // A non-empty prefs path is not enough: a file never saved has such a path but no copy there,
   // and is then read from its own place.
   StringTableEntry path = prefs && prefs[0] && manager && manager->find(prefs) ? prefs : StringTable::insert(expanded);

   close();
   Stream* stream = manager ? manager->openStreamByName(path) : nullptr;
   if (!stream)
      return false;
   // Found but unreadable (a damaged archive entry, a file too large to
   // hold): unlike a missing file, worth a word, which the read gives.
   const bool ok = readWholeStream(*stream, "FileObject::openForRead", path, mFileText);
   // The stream goes back to the manager whether or not the read succeeded.
   manager->closeStream(stream);
   mCurPos = 0;
   return ok;
}

bool FileObject::openForWrite(const char* fileName, U32 mode)
{
   ResourceManager* manager = ResourceManager::get();
   char expanded[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), fileName))
      return false;
   StringTableEntry path = getPrefsPath(expanded);
   close();
   // This test follows close, so a refused name still ends the previous read or write.
   if (!path || !path[0] || !manager || !ResourceManager::checkWrite("FileObject::openForWrite", path))
      return false;
   if (manager->openForWrite(mStream, path, mode))
   {
      // Listed only after the open succeeded, because ScriptSave will ask the stream for its
      // target's name.
      saveOpened();
      return true;
   }
   Con::errorf("FileObject::openForWrite - could not open '%s' for writing.", path);
   return false;
}

U32 FileObject::lineEnd() const
{
   U32 end = mCurPos;
   while (end < bufferSize() && mFileText[end] != '\r' && mFileText[end] != '\n')
      end++;
   return end;
}

const char* FileObject::readLine()
{
   // An empty line gives "" as well; isEOF tells the two apart.
   if (mCurPos >= bufferSize())
      return "";
   U32 end = lineEnd();
   // One byte more than the line, for the final zero. With "ab", CR LF, "cd", the first call finds
   // the end at 2, takes 3 bytes and moves the cursor to 4; the second ends at 6, the end of the
   // text, with no terminator to skip.
   char* line = Con::allocReturnBuffer(end - mCurPos + 1);
   std::memcpy(line, mFileText.data() + mCurPos, end - mCurPos);
   line[end - mCurPos] = 0;
   mCurPos = end;
   if (mCurPos < bufferSize())
   {
      // CR LF is one terminator.
      if (mFileText[mCurPos] == '\r' && mCurPos + 1 < bufferSize() && mFileText[mCurPos + 1] == '\n')
         mCurPos++;
      mCurPos++;
   }
   return line;
}

const char* FileObject::peekLine()
{
   char* line = Con::allocReturnBuffer(512);
   line[0] = 0;
   if (mCurPos >= bufferSize())
      return line;
   // 511 characters and the zero fill the buffer: of a 600-character line this shows the first
   // 511, while readLine returns them all.
   U32 length = std::min<U32>(lineEnd() - mCurPos, 511);
   std::memcpy(line, mFileText.data() + mCurPos, length);
   line[length] = 0;
   return line;
}

void FileObject::writeLine(const char* text)
{
   mStream.write(U32(Platform::strlen(text)), text);
   mStream.write(2, "\r\n");
}

// ---- Script methods ----------------------------------------------------------------------

ConsoleMethod(FileObject, openForRead, bool, 3, 3, "(fileName)")
{
   return object->readMemory(argv[2]);
}

ConsoleMethod(FileObject, openForWrite, bool, 3, 3, "(fileName)")
{
   return object->openForWrite(argv[2], FileStream::Write);
}

ConsoleMethod(FileObject, openForAppend, bool, 3, 3, "(fileName)")
{
   return object->openForWrite(argv[2], FileStream::WriteAppend);
}

ConsoleMethod(FileObject, isEOF, bool, 2, 2, "()")
{
   return object->isEOF();
}

ConsoleMethod(FileObject, readLine, const char*, 2, 2, "()")
{
   return object->readLine();
}

ConsoleMethod(FileObject, peekLine, const char*, 2, 2, "()")
{
   return object->peekLine();
}

ConsoleMethod(FileObject, writeLine, void, 3, 3, "(text)")
{
   object->writeLine(argv[2]);
}

ConsoleMethod(FileObject, close, void, 2, 2, "()")
{
   object->close();
}

ConsoleMethod(FileObject, writeObject, void, 3, 4, "(object [, prefix])")
{
   SimObject* target = Sim::findObject(argv[2]);
   if (!target)
   {
      Con::printf("FileObject::writeObject - Invalid Object!");
      return;
   }
   // With no prefix given, a CR LF goes out ahead of the object.
   const char* prefix = argc > 3 ? argv[3] : "\r\n";
   object->getWriteStream().write(U32(Platform::strlen(prefix)), prefix);
   target->write(object->getWriteStream(), 0);
}
