// simObjectStream_script.cpp -- script functions that save and load objects as binary streams in files.
#include "console/objects/simObject.h"

#include "console/consoleOutput.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"

// Files go through the resource tree and its write rule; without a resource
// manager (tools and tests that run the console alone) they open directly.

ConsoleFunction(saveObject, bool, 3, 3, "(object, fileName)")
{
   SimObject* object = Sim::findObject(argv[1]);
   if (!object || !ResourceManager::checkWrite("saveObject", argv[2]))
      return false;
   FileStream stream;
   if (!ResourceManager::openSave(stream, argv[2], FileStream::Write))
   {
      Con::errorf("saveObject - could not open '%s' for writing.", argv[2]);
      return false;
   }
   return stream.finish(Sim::saveObjectStream(object, &stream));
}

ConsoleFunction(loadObject, S32, 2, 2, "(fileName)")
{
   ResourceManager* manager = ResourceManager::get();
   Stream* stream = nullptr;
   FileStream direct;
   if (manager)
      stream = manager->openStreamByName(argv[1]);
   else if (direct.open(argv[1], FileStream::Read))
      stream = &direct;
   if (!stream)
      return 0;
   SimObject* object = Sim::restoreObjectStream(stream);
   if (manager)
      manager->closeStream(stream);
   return object ? S32(object->getId()) : 0;
}
