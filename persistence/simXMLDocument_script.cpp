// simXMLDocument_script.cpp -- the script methods of SimXMLDocument.
#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"
#include "console/objects/simManager.h"
#include "bindings/core/streamObject.h"
#include "persistence/simXMLDocument.h"
#include "platform/platform.h"

#include <string>

namespace
{
   // Exposes SimXMLDocument to scripts, for the most part by passing arguments on to the method of
   // the same name. The counts in each registration include two leading entries, so the script's
   // own arguments begin at argv[2]. Texts come back from the object as std::string temporaries
   // and go through toReturnBuffer, which copies them before they are destroyed. Stream arguments
   // are names of StreamObjects and are looked up before the document is touched. The object keeps
   // its element stack and current attribute between calls, so what a call acts on depends on the
   // pushes and pops made before it.
   const char* toReturnBuffer(const std::string& text)
   {
      return Con::copyToReturnBuffer(text.c_str());
   }

   /// The stream of the named StreamObject, null when there is none.
   Stream* findScriptStream(const char* name)
   {
      StreamObject* object = nullptr;
      // The object pointer is used only after a successful lookup; a StreamObject without a stream
      // gives null just like an unknown name.
      return Sim::findObject(name, object) ? object->getStream() : nullptr;
   }
}

ConsoleMethod(SimXMLDocument, reset, void, 2, 2, "() Deletes every node and empties the element stack.")
{
   object->reset();
}

ConsoleMethod(SimXMLDocument, clear, void, 2, 2, "() Deletes every node and empties the element stack.")
{
   // Does the same as the reset method above, under a second name.
   object->reset();
}

ConsoleMethod(SimXMLDocument, loadFile, S32, 3, 3, "(fileName) Reads and parses a file; 1 when it parsed without error.")
{
   // The bool becomes 1 or 0 through the S32 return type.
   return object->loadFile(argv[2]);
}

ConsoleMethod(SimXMLDocument, saveFile, S32, 3, 3, "(fileName) Writes the document into the preferences folder; 1 on success.")
{
   return object->saveFile(argv[2]);
}

ConsoleMethod(SimXMLDocument, loadStream, S32, 3, 3, "(streamObject) Parses the rest of a stream object's stream; 1 without error.")
{
   StreamObject* stream = nullptr;
   // Checked before loadStream, whose first step is a reset, so a bad argument returns 0 and
   // leaves the current document intact.
   if (!Sim::findObject(argv[2], stream) || !stream->getStream())
      return 0;
   // The source name is needed besides the stream, which is why the StreamObject is looked up here
   // and not through findScriptStream.
   return object->loadStream(*stream->getStream(), stream->getSourceName());
}

ConsoleMethod(SimXMLDocument, saveStream, S32, 3, 3, "(streamObject) Writes the document to a stream object's stream.")
{
   Stream* stream = findScriptStream(argv[2]);
   if (!stream)
      return 0;
   object->saveStream(*stream);
   // Tells the script that the stream was found and the document printed to it; saveStream itself
   // has no result.
   return 1;
}

ConsoleMethod(SimXMLDocument, parse, S32, 3, 3, "(text) Parses text into the document; see getErrorDesc.")
{
   object->parse(argv[2]);
   // Returned whatever the parse gave, so a script learns of a parse error through getErrorDesc.
   return 1;
}

ConsoleMethod(SimXMLDocument, getErrorDesc, const char*, 2, 2, "() The text of the last parse error, empty when none.")
{
   return toReturnBuffer(object->getErrorDesc());
}

ConsoleMethod(SimXMLDocument, clearError, void, 2, 2, "() Forgets the last parse error.")
{
   object->clearError();
}

ConsoleMethod(SimXMLDocument, pushFirstChildElement, bool, 3, 3, "(name) Pushes the first child element of that name (any for \"\").")
{
   return object->pushFirstChildElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, pushChildElement, bool, 3, 3, "(index) Pushes the index-th child element.")
{
   // Counts child elements only, from 0; a negative index is refused by the object.
   return object->pushChildElement(Platform::atoi(argv[2]));
}

ConsoleMethod(SimXMLDocument, nextSiblingElement, bool, 3, 3, "(name) Moves the top of the stack to its next sibling element of that name.")
{
   // On failure the top entry becomes empty but stays on the stack, so a script loop over siblings
   // still ends with one popElement.
   return object->nextSiblingElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, elementValue, const char*, 2, 2, "() The name of the current element.")
{
   return toReturnBuffer(object->elementValue());
}

ConsoleMethod(SimXMLDocument, popElement, void, 2, 2, "() Pops the current element.")
{
   object->popElement();
}

ConsoleMethod(SimXMLDocument, attribute, const char*, 3, 3, "(name) The value of an attribute of the current element.")
{
   return toReturnBuffer(object->attribute(argv[2]));
}

ConsoleMethod(SimXMLDocument, attributeF32, F32, 3, 3, "(name) An attribute of the current element read as a number.")
{
   // The temporary string lives until the whole expression ends, so its c_str stays valid during
   // the conversion. A missing attribute arrives as empty text; attributeExists distinguishes that
   // case.
   return Platform::atof(object->attribute(argv[2]).c_str());
}

ConsoleMethod(SimXMLDocument, attributeS32, S32, 3, 3, "(name) An attribute of the current element read as an integer.")
{
   return Platform::atoi(object->attribute(argv[2]).c_str());
}

ConsoleMethod(SimXMLDocument, attributeExists, bool, 3, 3, "(name) Whether the current element has that attribute.")
{
   return object->attributeExists(argv[2]);
}

ConsoleMethod(SimXMLDocument, firstAttribute, const char*, 2, 2, "() Makes the first attribute current; its name.")
{
   return toReturnBuffer(object->firstAttribute());
}

ConsoleMethod(SimXMLDocument, lastAttribute, const char*, 2, 2, "() Makes the last attribute current; its name.")
{
   return toReturnBuffer(object->lastAttribute());
}

ConsoleMethod(SimXMLDocument, nextAttribute, const char*, 2, 2, "() Moves to the next attribute; its name.")
{
   return toReturnBuffer(object->nextAttribute());
}

ConsoleMethod(SimXMLDocument, prevAttribute, const char*, 2, 2, "() Moves to the previous attribute; its name.")
{
   return toReturnBuffer(object->prevAttribute());
}

ConsoleMethod(SimXMLDocument, setAttribute, void, 4, 4, "(name, value) Sets an attribute of the current element.")
{
   object->setAttribute(argv[2], argv[3]);
}

ConsoleMethod(SimXMLDocument, setObjectAttributes, void, 3, 3, "(object) Writes an object's name and fields into the current element.")
{
   // An unknown object gives null, which setObjectAttributes ignores.
   object->setObjectAttributes(Sim::findObject(argv[2]));
}

ConsoleMethod(SimXMLDocument, pushNewElement, void, 3, 3, "(name) Appends a new element to the current one and pushes it.")
{
   // Has no result: when the object refuses the push, the stack and the document stay as they
   // were.
   object->pushNewElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, addNewElement, void, 3, 3, "(name) Appends a new sibling of the current element and makes it current.")
{
   object->addNewElement(argv[2]);
}

ConsoleMethod(SimXMLDocument, addHeader, void, 2, 2, "() Appends an XML declaration to the document.")
{
   object->addHeader();
}

ConsoleMethod(SimXMLDocument, addComment, void, 3, 3, "(text) Appends a comment to the document.")
{
   object->addComment(argv[2]);
}

ConsoleMethod(SimXMLDocument, readComment, const char*, 3, 3, "(index) The text of a child comment of the current element.")
{
   // The index counts every child node, not just comments, and a child of another kind gives empty
   // text.
   return toReturnBuffer(object->readComment(Platform::atoi(argv[2])));
}

ConsoleMethod(SimXMLDocument, addText, void, 3, 3, "(text) Appends a text node to the current element.")
{
   object->addText(argv[2]);
}

ConsoleMethod(SimXMLDocument, getText, const char*, 2, 2, "() The current element's text.")
{
   return toReturnBuffer(object->getText());
}

ConsoleMethod(SimXMLDocument, removeText, void, 2, 2, "() Deletes the current element's text.")
{
   object->removeText();
}

ConsoleMethod(SimXMLDocument, addData, void, 3, 3, "(text) Appends a CDATA section to the current element.")
{
   object->addData(argv[2]);
}

ConsoleMethod(SimXMLDocument, getData, const char*, 2, 2, "() The content of the current element's CDATA section.")
{
   return toReturnBuffer(object->getData());
}
