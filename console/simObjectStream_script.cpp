// simObjectStream_script.cpp -- script functions that save and load objects as binary streams in files.
#include "console/simObject.h"

#include "console/consoleRegistration.h"
#include "console/simManager.h"
#include "core/fileStream.h"

// Saves one object to a file and loads one back, through a FileStream opened for that single call.
// Script sees failure as a false or 0 result, whether the object, the file or the stream operation
// failed.
ConsoleFunction(saveObject, bool, 3, 3, "(object, fileName)")
{
   SimObject* object = Sim::findObject(argv[1]);
   if (!object)
      return false;
   FileStream stream;
   if (!stream.open(argv[2], FileStream::Write))
      return false;
   bool saved = Sim::saveObjectStream(object, &stream);
   stream.close();
   return saved;
}

ConsoleFunction(loadObject, S32, 2, 2, "(fileName)")
{
   FileStream stream;
   if (!stream.open(argv[1], FileStream::Read))
      return 0;
   SimObject* object = Sim::restoreObjectStream(&stream);
   stream.close();
   return object ? S32(object->getId()) : 0;
}
