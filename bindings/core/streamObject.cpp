// streamObject.cpp -- StreamObject and FileStreamObject, with their script methods.
#include "bindings/core/streamObject.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <algorithm>

// Lets scripts read and write engine streams through objects that hold a borrowed Stream pointer.
// The script methods at the end test for a stream and pass the call on, directly or through a
// StreamObject method. FileStreamObject has a FileStream of its own: open points the borrowed
// pointer at it and close clears the pointer again. A file opened for writing is also announced as
// a save, which close completes and dropSave abandons.
IMPLEMENT_CONOBJECT(StreamObject);
IMPLEMENT_CONOBJECT(FileStreamObject);

// ---- StreamObject -----------------------------------------------------------------------

bool StreamObject::onAdd()
{
   if (!mStream)
   {
      Con::errorf("StreamObject::onAdd - StreamObject can not be instantiated from script.");
      return false;
   }
   return Parent::onAdd();
}

const char* StreamObject::getStatus() const
{
   if (!mStream)
      return "";
   switch (mStream->getStatus())
   {
      case Stream::Ok:           return "Ok";
      case Stream::IOError:      return "IOError";
      case Stream::EOS:          return "EOS";
      case Stream::IllegalCall:  return "IllegalCall";
      case Stream::Closed:       return "Closed";
      case Stream::UnknownError: return "UnknownError";
   }
   // Reached only for a status outside the cases above.
   return "Invalid";
}

void StreamObject::setStream(Stream* stream, const char* sourceName)
{
   mStream = stream;
   mSourceName = sourceName;
   // isEOS reports a failure once per setStream, so a reused object can report again for its next
   // stream.
   mReportedFailure = false;
}

bool StreamObject::isEOS()
{
   // One test settles two cases: without a stream the result is true, with status Ok it is false.
   // Below it there is a stream whose status is not Ok.
   if (!mStream || mStream->getStatus() == Stream::Ok)
      return !mStream;
   // A plain end is normal and stays silent. Other states are logged once only, because reading
   // loops call this again and again.
   if (mStream->getStatus() != Stream::EOS && !mReportedFailure)
   {
      mReportedFailure = true;
      Con::errorf("StreamObject - reading %s failed (%s); it ends here.", getSourceName(), getStatus());
   }
   return true;
}

const char* StreamObject::readLine()
{
   if (!mStream)
      return "";
   char* buffer = Con::allocReturnBuffer(256);
   mStream->readLine(buffer, 256);
   return buffer;
}

const char* StreamObject::readLongString(S32 maxLength)
{
   if (!mStream || maxLength < 0)
      return "";
   // The length word takes 4 of the bytes left; no stored string can be longer than the rest.
   U32 position = mStream->getPosition();
   U32 size = mStream->getStreamSize();
   // At position 10 of a 30-byte stream 16 bytes can follow the length word, so a maxLength of
   // 1000 becomes a limit of 16 and a buffer of 17. With 4 bytes or fewer left the limit is 0;
   // comparing first keeps the unsigned subtraction from wrapping.
   U32 left = size > position + 4 ? size - position - 4 : 0;
   U32 limit = std::min(U32(maxLength), left);
   char* buffer = Con::allocReturnBuffer(limit + 1);
   buffer[0] = 0;
   if (!mStream->readLongString(limit, buffer))
      return "";
   return buffer;
}

void StreamObject::writeString(const char* text, S32 maxLength)
{
   // 300 becomes 255 and -5 becomes 0, the range a one-byte length can hold.
   if (mStream)
      mStream->writeString(text, std::clamp<S32>(maxLength, 0, 255));
}

// ---- FileStreamObject ------------------------------------------------------------------

FileStreamObject::~FileStreamObject()
{
   // mFileStream still exists here, since members are destroyed only after this body.
   close();
}

// Goes past StreamObject::onAdd, which would refuse an object that has no stream yet.
bool FileStreamObject::onAdd()
{
   // Scripts create these without a stream; open gives them one.
   return SimObject::onAdd();
}

// Mode and path are settled before anything is closed, so a wrong mode or a path that does not
// resolve leaves the current file open. After the close, a failure leaves the object without a
// stream.
bool FileStreamObject::open(const char* fileName, const char* mode)
{
   FileStream::AccessMode access;
   if (Platform::stricmp(mode, "read") == 0)
      access = FileStream::Read;
   else if (Platform::stricmp(mode, "write") == 0)
      access = FileStream::Write;
   else if (Platform::stricmp(mode, "readwrite") == 0)
      access = FileStream::ReadWrite;
   else if (Platform::stricmp(mode, "writeappend") == 0)
      access = FileStream::WriteAppend;
   else
   {
      Con::errorf("FileStreamObject::open - Mode must be one of Read, Write, ReadWrite or WriteAppend.");
      return false;
   }

   char expanded[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), fileName))
      return false;
   // The same mFileStream serves every open, so the previous file must be finished before it is
   // used again.
   close();
   if (access != FileStream::Read)
   {
      if (!ResourceManager::checkWrite("FileStreamObject::open", expanded))
         return false;
      // A save that closing puts in place (so a failed write keeps the old file).
      if (!ResourceManager::openSave(mFileStream, expanded, access))
      {
         Con::errorf("FileStreamObject::open - could not open '%s' for writing.", expanded);
         return false;
      }
      // Announced only once openSave has succeeded, so a stop of the scripts finds a real save to
      // drop. Read mode has nothing to save and skips this.
      saveOpened();
   }
   else if (!mFileStream.open(expanded, access))
      return false;
   // expanded is a local buffer; setStream copies it into a std::string, so the name outlives this
   // call.
   setStream(&mFileStream, expanded);
   return true;
}

void FileStreamObject::close()
{
   // Also runs with nothing open: open calls close on a fresh object, and the destructor calls it
   // after a script already has.
   saveClosed();
   mFileStream.close();
   // mFileStream itself lives on, so only the cleared pointer tells the script methods that the
   // object is closed.
   setStream(nullptr);
}

void FileStreamObject::dropSave()
{
   mFileStream.finish(false);
   setStream(nullptr);
}

// ---- Script methods ----------------------------------------------------------------------

ConsoleMethod(StreamObject, getStatus, const char*, 2, 2, "()")
{
   return object->getStatus();
}

ConsoleMethod(StreamObject, isEOS, bool, 2, 2, "()")
{
   return object->isEOS();
}

ConsoleMethod(StreamObject, isEOF, bool, 2, 2, "()")
{
   // The same test as isEOS, so it is also true without a stream and after a read error.
   return object->isEOS();
}

ConsoleMethod(StreamObject, getPosition, S32, 2, 2, "()")
{
   return object->getStream() ? S32(object->getStream()->getPosition()) : 0;
}

ConsoleMethod(StreamObject, setPosition, bool, 3, 3, "(position)")
{
   return object->getStream() && object->getStream()->setPosition(U32(Platform::atoi(argv[2])));
}

ConsoleMethod(StreamObject, getStreamSize, S32, 2, 2, "()")
{
   return object->getStream() ? S32(object->getStream()->getStreamSize()) : 0;
}

ConsoleMethod(StreamObject, readLine, const char*, 2, 2, "()")
{
   return object->readLine();
}

ConsoleMethod(StreamObject, writeLine, void, 3, 3, "(text)")
{
   if (object->getStream())
      object->getStream()->writeLine(argv[2]);
}

ConsoleMethod(StreamObject, readSTString, const char*, 2, 3, "([caseSensitive])")
{
   if (!object->getStream())
      return "";
   return object->getStream()->readInternedString(argc > 2 && Platform::atob(argv[2]));
}

ConsoleMethod(StreamObject, readString, const char*, 2, 2, "()")
{
   if (!object->getStream())
      return "";
   char* buffer = Con::allocReturnBuffer(Stream::StringBufferSize);
   object->getStream()->readString(buffer);
   return buffer;
}

ConsoleMethod(StreamObject, readLongString, const char*, 3, 3, "(maxLength)")
{
   return object->readLongString(Platform::atoi(argv[2]));
}

ConsoleMethod(StreamObject, writeLongString, void, 4, 4, "(maxLength, text)")
{
   // Held at 0 before the cast, since -1 turned straight into a U32 would be a maximum of
   // 4294967295.
   if (object->getStream())
      object->getStream()->writeLongString(U32(std::max(0, Platform::atoi(argv[2]))), argv[3]);
}

ConsoleMethod(StreamObject, writeString, void, 3, 4, "(text [, maxLength])")
{
   object->writeString(argv[2], argc > 3 ? Platform::atoi(argv[3]) : 255);
}

ConsoleMethod(StreamObject, copyFrom, bool, 3, 3, "(streamObject)")
{
   StreamObject* other = nullptr;
   // The order matters: other is still null until findObject has succeeded.
   if (!object->getStream() || !Sim::findObject(argv[2], other) || !other->getStream())
      return false;
   return object->getStream()->copyFrom(other->getStream());
}

ConsoleMethod(FileStreamObject, open, bool, 4, 4, "(fileName, mode)")
{
   return object->open(argv[2], argv[3]);
}

ConsoleMethod(FileStreamObject, close, void, 2, 2, "()")
{
   object->close();
}
