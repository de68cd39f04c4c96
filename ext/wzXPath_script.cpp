// wzXPath_script.cpp -- the script face of wzXPath.
#include "bindings/core/streamObject.h"
#include "console/console.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "ext/wzRegister.h"
#include "ext/wzXPath.h"

using namespace Ferrowyn;

// Lets scripts create, load and query XPath objects. The loaders return nothing, so a script sees
// a failure only through the console's error lines and later query results.
ConsoleFunction(wzXPathCreate, S32, 1, 1, "() A new XPath object without a document.")
{
   return S32(wzRegister(new wzXPath));
}

ConsoleMethod(wzXPath, loadFromFile, void, 3, 3, "(path) Loads an XML file.")
{
   object->loadFromFile(argv[2]);
}

ConsoleMethod(wzXPath, loadFromStream, void, 3, 3, "(streamObject) Loads XML from the rest of a stream object's stream.")
{
   StreamObject* stream = nullptr;
   // Being a stream object is not enough: it must also have a stream at the moment, as that is
   // dereferenced below.
   if (!Sim::findObject(argv[2], stream) || !stream->getStream())
   {
      Con::errorf("wzXPath::loadFromStream - '%s' is not a stream object.", argv[2]);
      return;
   }
   object->loadFromStream(*stream->getStream(), stream->getSourceName());
}

ConsoleMethod(wzXPath, xpath, const char*, 3, 3, "(expression) The expression's value as text.")
{
   // The string is a temporary that dies with this statement, hence the copy.
   return Con::copyToReturnBuffer(object->xpath(argv[2]).c_str());
}
