// simXMLDocument.cpp -- SimXMLDocument: loading, saving and walking one XML document.
#include "persistence/simXMLDocument.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/language/scriptScanner.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

// Keeps one TiXmlDocument and lets callers walk and build it through a stack of element pointers
// plus a current attribute. Loading and parsing start with reset, which drops those pointers
// before the nodes behind them are freed. Pushes start from parentNode, which is the document
// while the stack is empty; attribute and text calls use top and do nothing, or return empty text,
// without an element. A typical walk is pushFirstChildElement, then nextSiblingElement until it
// fails, then popElement, because the failed step leaves an empty entry behind.
IMPLEMENT_CONOBJECT(SimXMLDocument);

SimXMLDocument::~SimXMLDocument()
{
   // Already null when onRemove has run, so this frees a document only if that step was skipped.
   delete mDocument;
}

bool SimXMLDocument::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!mDocument)
      mDocument = new TiXmlDocument;
   return true;
}

void SimXMLDocument::onRemove()
{
   Parent::onRemove();
   // Stack entries and the current attribute point into the document, so they go before it is
   // deleted.
   emptyStack();
   delete mDocument;
   // The destructor deletes this pointer as well, and onAdd creates a document only when it is
   // null.
   mDocument = nullptr;
}

TiXmlElement* SimXMLDocument::top() const
{
   // The last entry can itself be null after a failed sibling step, so callers test the result
   // even when the stack has entries.
   return mElementStack.empty() ? nullptr : mElementStack.last();
}

TiXmlNode* SimXMLDocument::parentNode() const
{
   if (mElementStack.empty())
      return mDocument;
   // A null top is passed on as null rather than replaced by the document; otherwise a push after
   // a failed sibling step would start again at the root level.
   return mElementStack.last();
}

void SimXMLDocument::emptyStack()
{
   mElementStack.clear();
   mCurrentAttribute = nullptr;
}

// ---- Whole documents ------------------------------------------------------------------

void SimXMLDocument::reset()
{
   emptyStack();
   if (mDocument)
   {
      mDocument->clear();
      // TiXmlNode::clear frees nodes only, so the error of an earlier parse has to be dropped
      // separately.
      mDocument->clearError();
   }
}

bool SimXMLDocument::loadFile(const char* fileName)
{
   // Runs before the checks, so a load that fails still discards the old content.
   reset();
   if (!mDocument)
      return false;
   char expanded[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), fileName))
      return false;
   ResourceManager* manager = ResourceManager::get();
   if (!manager)
      return false;
   // A copy in the preferences folder wins over the game's own file.
   StringTableEntry prefs = getPrefsPath(expanded);
   const char* path = prefs && prefs[0] && manager->find(prefs) ? prefs : expanded;
   // The document's value takes the path before the open, so it is set even when the open fails.
   mDocument->setValue(path);
   Stream* stream = manager->openStreamByName(path);
   if (!stream)
   {
      mDocument->setError(TiXmlBase::TIXML_ERROR_OPENING_FILE);
      return false;
   }
   // The result is held in a variable because the stream goes back to the manager whether or not
   // the parse worked.
   const bool ok = mDocument->loadStream(*stream, "SimXMLDocument::loadFile", path);
   manager->closeStream(stream);
   return ok;
}

bool SimXMLDocument::saveFile(const char* fileName)
{
   if (!mDocument)
      return false;
   char expanded[1024];
   if (!Con::resolveScriptPath(expanded, sizeof(expanded), fileName))
      return false;
   StringTableEntry path = getPrefsPath(expanded);
   ResourceManager* manager = ResourceManager::get();
   if (!path || !path[0] || !manager)
      return false;
   FileStream stream;
   if (!manager->openForWrite(stream, path, FileStream::Write))
   {
      Con::errorf("Unable to open file '%s for writing.", path);
      return false;
   }
   mDocument->print(stream, 0);
   // print returns nothing, so the result of finish alone decides success.
   return stream.finish();
}

bool SimXMLDocument::loadStream(Stream& stream, const char* name)
{
   reset();
   return mDocument && mDocument->loadStream(stream, "SimXMLDocument::loadStream", name);
}

void SimXMLDocument::saveStream(Stream& stream) const
{
   if (mDocument)
      mDocument->print(stream, 0);
}

void SimXMLDocument::parse(const char* text)
{
   reset();
   // Null text leaves the document empty and without an error.
   if (mDocument && text)
      mDocument->parseText(text, U32(std::strlen(text)));
}

std::string SimXMLDocument::getErrorDesc() const
{
   if (!mDocument)
      return "No document";
   return mDocument->error() ? mDocument->errorDesc() : std::string();
}

void SimXMLDocument::clearError()
{
   if (mDocument)
      mDocument->clearError();
}

// ---- The element stack ---------------------------------------------------------------------

bool SimXMLDocument::pushFirstChildElement(const char* name)
{
   mCurrentAttribute = nullptr;
   TiXmlNode* parent = parentNode();
   TiXmlElement* element = parent ? parent->firstChildElement(name) : nullptr;
   // A failed push leaves the stack as it was, so a caller pops only after a push that returned
   // true.
   if (!element)
      return false;
   mElementStack.pushBack(element);
   return true;
}

bool SimXMLDocument::pushChildElement(S32 index)
{
   mCurrentAttribute = nullptr;
   TiXmlNode* parent = parentNode();
   // The sign is tested before the cast: -1 would become 4294967295 and walk the whole child list.
   TiXmlElement* element = parent && index >= 0 ? parent->childElement(U32(index)) : nullptr;
   if (!element)
      return false;
   mElementStack.pushBack(element);
   return true;
}

bool SimXMLDocument::nextSiblingElement(const char* name)
{
   mCurrentAttribute = nullptr;
   if (mElementStack.empty())
      return false;
   // A reference into the stack, so the assignment below replaces the entry in place and the
   // height stays the same on success and failure.
   TiXmlElement*& entry = mElementStack.last();
   entry = entry ? entry->nextSiblingElement(name) : nullptr;
   return entry != nullptr;
}

std::string SimXMLDocument::elementValue() const
{
   TiXmlElement* element = top();
   return element ? element->value() : std::string();
}

void SimXMLDocument::popElement()
{
   mCurrentAttribute = nullptr;
   if (!mElementStack.empty())
      mElementStack.popBack();
}

void SimXMLDocument::pushNewElement(const char* name)
{
   mCurrentAttribute = nullptr;
   TiXmlNode* parent = parentNode();
   // The depth cap keeps script-built trees as shallow as parsed ones, so
   // printing and copying them stays within the stack.
   if (!parent || mElementStack.size() >= TiXmlBase::MaxDepth)
      return;
   TiXmlElement element(name ? name : "");
   // insertEndChild stores a clone and returns it. The stack must hold that clone, since the local
   // element is destroyed on return.
   mElementStack.pushBack(static_cast<TiXmlElement*>(parent->insertEndChild(element)));
}

void SimXMLDocument::addNewElement(const char* name)
{
   mCurrentAttribute = nullptr;
   TiXmlElement element(name ? name : "");
   // With the stack [a, b], a new c is appended to a and the stack becomes [a, c]. If the entry
   // below the top is null, nothing changes.
   if (mElementStack.size() >= 2)
   {
      TiXmlElement* below = mElementStack[mElementStack.size() - 2];
      if (below)
         mElementStack.last() = static_cast<TiXmlElement*>(below->insertEndChild(element));
      return;
   }
   // Reached with no entry or one: [a] becomes [a, b], both children of the document. This push
   // never lifts the stack above two, so it needs no depth test.
   if (mDocument)
      mElementStack.pushBack(static_cast<TiXmlElement*>(mDocument->insertEndChild(element)));
}

// ---- Attributes ---------------------------------------------------------------------------

std::string SimXMLDocument::attribute(const char* name) const
{
   TiXmlElement* element = top();
   const std::string* value = element ? element->attribute(name ? name : "") : nullptr;
   // An absent attribute and one with an empty value look alike here; attributeExists tells them
   // apart.
   return value ? *value : std::string();
}

bool SimXMLDocument::attributeExists(const char* name) const
{
   TiXmlElement* element = top();
   return element && element->attribute(name ? name : "");
}

std::string SimXMLDocument::firstAttribute()
{
   TiXmlElement* element = top();
   mCurrentAttribute = element ? element->firstAttribute() : nullptr;
   return mCurrentAttribute ? mCurrentAttribute->name() : std::string();
}

std::string SimXMLDocument::lastAttribute()
{
   TiXmlElement* element = top();
   mCurrentAttribute = element ? element->lastAttribute() : nullptr;
   return mCurrentAttribute ? mCurrentAttribute->name() : std::string();
}

std::string SimXMLDocument::nextAttribute()
{
   if (!mCurrentAttribute)
      return std::string();
   // Stepping past the end makes this null, after which both directions return empty text until
   // firstAttribute or lastAttribute is called.
   mCurrentAttribute = mCurrentAttribute->next();
   return mCurrentAttribute ? mCurrentAttribute->name() : std::string();
}

std::string SimXMLDocument::prevAttribute()
{
   if (!mCurrentAttribute)
      return std::string();
   mCurrentAttribute = mCurrentAttribute->previous();
   return mCurrentAttribute ? mCurrentAttribute->name() : std::string();
}

void SimXMLDocument::setAttribute(const char* name, const char* value)
{
   if (TiXmlElement* element = top())
      element->setAttribute(name ? name : "", value ? value : "");
}

void SimXMLDocument::setObjectAttributes(SimObject* object)
{
   TiXmlElement* element = top();
   if (!element || !object)
      return;
   element->setAttribute("Name", object->getName() ? object->getName() : "");
   for (const AbstractClassRep::Field& field : object->getClassRep()->getFieldList())
   {
      if (field.type < 0 || field.elementCount != 1)
         continue;
      const std::string value = object->getDataField(field.fieldName, nullptr);
      if (!object->shouldWriteField(field.fieldName, value.c_str()))
         continue;
      // Room for four output characters per input byte plus the terminator: a value of 3 bytes
      // gets 13.
      std::string escaped(value.size() * 4 + 1, '\0');
      Con::expandEscape(&escaped[0], value.c_str());
      // Cuts the unused tail, which would otherwise be stored in the attribute as zero bytes.
      escaped.resize(std::strlen(escaped.c_str()));
      // The object is asked twice, about the raw and the escaped value, and a refusal of either
      // skips the field.
      if (!object->shouldWriteField(field.fieldName, escaped.c_str()))
         continue;
      ConsoleBaseType* type = ConsoleBaseType::getType(field.type);
      TiXmlElement property("Property");
      property.setAttribute("name", field.fieldName);
      property.setAttribute("type", type ? type->getTypeName() : "TypeString");
      property.setAttribute("data", escaped);
      // Inserting clones the element, so its attributes have to be set before this call.
      element->insertEndChild(property);
   }
}

// ---- Other nodes -----------------------------------------------------------------------------

void SimXMLDocument::addHeader()
{
   // Appended like other nodes, so it comes first in the output only when called on an empty
   // document.
   if (mDocument)
      mDocument->insertEndChild(TiXmlDeclaration("1.0", "utf-8", "yes"));
}

void SimXMLDocument::addComment(const char* text)
{
   if (!mDocument)
      return;
   TiXmlComment comment;
   comment.setValue(text ? text : "");
   mDocument->insertEndChild(comment);
}

std::string SimXMLDocument::readComment(S32 index) const
{
   TiXmlNode* parent = parentNode();
   // The index counts children of every kind. Under a parent holding element a, a comment and
   // element b, index 1 is the comment here, while pushChildElement(1) reaches b.
   TiXmlNode* node = parent && index >= 0 ? parent->childAt(U32(index)) : nullptr;
   return node && node->type() == TiXmlNode::COMMENT ? node->value() : std::string();
}

void SimXMLDocument::addText(const char* text)
{
   if (TiXmlElement* element = top())
      element->insertEndChild(TiXmlText(text ? text : ""));
}

void SimXMLDocument::addData(const char* text)
{
   if (TiXmlElement* element = top())
      element->insertEndChild(TiXmlData(text ? text : ""));
}

std::string SimXMLDocument::getText() const
{
   TiXmlElement* element = top();
   TiXmlNode* first = element ? element->firstChild() : nullptr;
   // Looks at the first child only; text that follows another node is not found.
   return first && first->type() == TiXmlNode::TEXT ? first->value() : std::string();
}

std::string SimXMLDocument::getData() const
{
   TiXmlElement* element = top();
   TiXmlNode* first = element ? element->firstChild() : nullptr;
   return first && first->type() == TiXmlNode::DATA ? first->value() : std::string();
}

void SimXMLDocument::removeText()
{
   TiXmlElement* element = top();
   TiXmlNode* first = element ? element->firstChild() : nullptr;
   if (first && first->type() == TiXmlNode::TEXT)
      element->removeChild(first);
}
