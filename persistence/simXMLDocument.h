// simXMLDocument.h -- SimXMLDocument: a script object holding one XML document, walked like a cursor.
#pragma once

#include "console/objects/simObject.h"
#include "core/vector.h"
#include "persistence/tinyXml.h"

#include <string>

/// One XML document and a cursor over it: a stack of elements (the top is
/// the current element) and a current attribute.  "Parent" below means the
/// top element, or the document itself when the stack is empty.
///
/// Invariants:
///  - the document exists from registration to removal;
///  - every stack entry is an element of the document, or null after a
///    failed sibling step (then that level has no element until popped);
///    the top element lies no deeper in the tree than the stack is high, so
///    capping the stack caps the depth of script-built trees;
///  - every method that deletes nodes empties the stack first, and every
///    method that changes the stack clears the current attribute.
///
/// Only saveFile prints to the console; scripts ask getErrorDesc for parse
/// errors.  Texts come back by value; the script methods copy them into
/// return buffers.
class SimXMLDocument : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(SimXMLDocument);

   SimXMLDocument() = default;
   ~SimXMLDocument() override;

   bool onAdd() override;
   void onRemove() override;

   TiXmlDocument* getDocument() const { return mDocument; }

   // ---- Whole documents ----------------------------------------------------------------
   /// Deletes every node, empties the stack, clears the current attribute.
   void reset();
   /// reset, then reads the file: the name after script-path expansion, from
   /// the preferences folder when the resource manager knows that copy, else
   /// from where the expanded name points.  True when read and parsed
   /// without error.
   bool loadFile(const char* fileName);
   /// Prints the document into the preferences-folder copy of the expanded
   /// name (the write rule applies).  False, with "Unable to open file '%s
   /// for writing." when it cannot be opened, and for names the preferences
   /// folder refuses.
   bool saveFile(const char* fileName);
   /// reset, then parses the stream's bytes from its position to its end;
   /// name (what the stream reads) is for the message of a read that fails.
   /// True without parse error.
   bool loadStream(Stream& stream, const char* name);
   void saveStream(Stream& stream) const;
   /// reset, then parses text; errors land in getErrorDesc.
   void parse(const char* text);
   /// The error text, "" without an error.
   std::string getErrorDesc() const;
   void clearError();

   // ---- The element stack ------------------------------------------------------------------
   /// Pushes the parent's first child element of that name (any for "").
   bool pushFirstChildElement(const char* name);
   /// Pushes the parent's index-th child element.
   bool pushChildElement(S32 index);
   /// Replaces the top with its next sibling element of that name (any for
   /// ""); without one the top becomes empty.  False then, and with an empty stack.
   bool nextSiblingElement(const char* name);
   /// The top element's name; "" when none.
   std::string elementValue() const;
   void popElement();
   /// Appends a new element to the parent and pushes it.  Refused (nothing
   /// happens) when the stack is already MaxDepth deep or its top is empty.
   void pushNewElement(const char* name);
   /// With two or more entries: appends a new element to the one below the
   /// top and makes it the new top; else appends to the document and pushes.
   void addNewElement(const char* name);

   // ---- Attributes of the top element ---------------------------------------------------------
   /// The value, "" when absent.
   std::string attribute(const char* name) const;
   bool attributeExists(const char* name) const;
   /// Makes the first/last attribute current; its name, "" when none.
   std::string firstAttribute();
   std::string lastAttribute();
   /// Moves the current attribute; its name, "" at the end or without one.
   std::string nextAttribute();
   std::string prevAttribute();
   void setAttribute(const char* name, const char* value);
   /// The top element gets "Name" (the object's name) and one "Property"
   /// child per single-valued field of the object's class that the object
   /// agrees to write: attributes "name", "type" (the console type's name)
   /// and "data" (the value with script escapes).  Nothing without a top
   /// element or object.
   void setObjectAttributes(SimObject* object);

   // ---- Other nodes ----------------------------------------------------------------------------
   /// A declaration: version 1.0, encoding utf-8, standalone yes, appended to the document.
   void addHeader();
   /// A comment, always appended to the document.
   void addComment(const char* text);
   /// The parent's index-th child (any kind) when it is a comment; else "".
   std::string readComment(S32 index) const;
   /// A text node / CDATA node appended to the top element.
   void addText(const char* text);
   void addData(const char* text);
   /// The top element's first child when it is a text / CDATA node; else "".
   std::string getText() const;
   std::string getData() const;
   /// Deletes the top element's first child when it is a text node.
   void removeText();

private:
   /// The top element; null for an empty stack or an empty top entry.
   TiXmlElement* top() const;
   /// The top element, or the document when the stack is empty; null when
   /// the top entry is empty.
   TiXmlNode* parentNode() const;
   void emptyStack();

   TiXmlDocument* mDocument = nullptr;
   Vector<TiXmlElement*> mElementStack;
   TiXmlAttribute* mCurrentAttribute = nullptr;
};
