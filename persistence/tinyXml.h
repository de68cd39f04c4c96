// tinyXml.h -- the XML document model behind SimXMLDocument: nodes, attributes, the lenient parser and the stream printer.
#pragma once

#include "platform/types.h"

#include <string>

class Stream;
class TiXmlDocument;

/// The tree: a node owns its children (deleting a node deletes its subtree,
/// without recursion, so no tree is too deep to free).  Every name, value and
/// attribute lookup compares exactly (case-sensitive); only end tags match
/// their start tag ignoring case.
///
/// Parsing is lenient (see TiXmlDocument::parse); printing writes three
/// blanks per depth and CR LF line ends:
///
///   | node        | printed as                                          |
///   |-------------|-----------------------------------------------------|
///   | element     | <name a="v" /> ; <name>text</name> ; <name> CR LF    |
///   |             |   children (depth + 1) CR LF indent </name>         |
///   | text        | the encoded text, no indentation                    |
///   | CDATA       | <![CDATA[encoded content]]>, no indentation         |
///   | comment     | indent <!--text-->  (text unchanged)                |
///   | unknown     | indent <value>                                      |
///   | declaration | <?xml version="..." encoding="..." standalone="..." ?> |
///
/// Entity encoding: & < > " ' as &amp; &lt; &gt; &quot; &apos;, bytes below
/// 0x20 or above 0x7E as &#xHH; (capital hex); a reference "&#x", hex
/// digits, ";" already in the text is copied as it stands.  Reading drops NUL
/// bytes, written or referenced (they would cut every text they reach).
class TiXmlBase
{
public:
   /// Error codes of a document (getErrorDesc gives the text).
   enum ErrorCode
   {
      TIXML_NO_ERROR = 0,
      TIXML_ERROR,
      TIXML_ERROR_OPENING_FILE,
      TIXML_ERROR_OUT_OF_MEMORY,
      TIXML_ERROR_PARSING_ELEMENT,
      TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME,
      TIXML_ERROR_READING_ELEMENT_VALUE,
      TIXML_ERROR_READING_ATTRIBUTES,
      TIXML_ERROR_PARSING_EMPTY,
      TIXML_ERROR_READING_END_TAG,
      TIXML_ERROR_PARSING_UNKNOWN,
      TIXML_ERROR_PARSING_COMMENT,
      TIXML_ERROR_PARSING_CDATA,
      TIXML_ERROR_PARSING_DECLARATION,
      TIXML_ERROR_DOCUMENT_EMPTY,
      /// Elements nested deeper than MaxDepth: the parser stops there
      /// instead of recursing without bound.
      TIXML_ERROR_TOO_DEEP,
      TIXML_ERROR_STRING_COUNT
   };

   /// Elements may nest this deep in a parsed document.
   static constexpr U32 MaxDepth = 256;

   TiXmlBase() = default;
   virtual ~TiXmlBase() = default;
   TiXmlBase(const TiXmlBase&) = delete;
   TiXmlBase& operator=(const TiXmlBase&) = delete;

   /// Prints the node at depth (three blanks each) to the stream.
   void print(Stream& stream, U32 depth) const;
   /// The same, appended to out.
   virtual void printText(std::string& out, U32 depth) const = 0;
   /// Parses the node starting at p (inside text that ends at end); returns
   /// the position after it, or null after setting the document's error.
   /// depth counts the elements around the node.
   virtual const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) = 0;

   /// Whitespace: blank, tab, LF, vertical tab, form feed, CR.
   static bool isWhiteSpace(char c);
   static const char* skipWhiteSpace(const char* p, const char* end);
   /// The entity encoding above, appended to out.
   static void encodeString(const std::string& text, std::string& out);
   /// The text of an error code; "" outside the table.
   static const char* getErrorText(S32 code);

   // Reading helpers of the parser.
   /// Reads a name (a letter or '_' first, then letters, digits, '_', '-',
   /// '.', ':') into name; returns the position after it, or null when none.
   static const char* readName(const char* p, const char* end, std::string& name);
   /// Decodes the text from p up to the first occurrence of terminator (not
   /// included) into out; returns the position after the terminator, or null
   /// when the text ends first.  Whitespace is kept.
   static const char* readText(const char* p, const char* end, const char* terminator, std::string& out);
   /// One character at p, entity-decoded, appended to out; returns the
   /// position after it.
   static const char* getChar(const char* p, const char* end, std::string& out);
   /// Whether the text at p starts with tag (ignoring case when asked).
   static bool startsWith(const char* p, const char* end, const char* tag, bool ignoreCase);
};

class TiXmlAttribute;
class TiXmlElement;

/// A node: its kind, value, parent and children (first/last), siblings.
class TiXmlNode : public TiXmlBase
{
public:
   enum NodeType
   {
      DOCUMENT = 0,
      ELEMENT = 1,
      COMMENT = 2,
      UNKNOWN = 3,
      TEXT = 4,
      DATA = 5,
      DECLARATION = 6,
   };

   ~TiXmlNode() override;

   virtual NodeType type() const = 0;
   /// A deep copy without parent; the caller owns it.
   virtual TiXmlNode* clone() const = 0;

   const std::string& value() const { return mValue; }
   void setValue(const std::string& value) { mValue = value; }

   TiXmlNode* parent() const { return mParent; }
   TiXmlNode* firstChild() const { return mFirstChild; }
   TiXmlNode* lastChild() const { return mLastChild; }
   TiXmlNode* previousSibling() const { return mPrev; }
   TiXmlNode* nextSibling() const { return mNext; }

   /// The first child element with that name (any name when name is empty).
   TiXmlElement* firstChildElement(const char* name = "") const;
   /// The next sibling element with that name (any name when empty).
   TiXmlElement* nextSiblingElement(const char* name = "") const;
   /// The index-th child element (0 = first), null past the end.
   TiXmlElement* childElement(U32 index) const;
   /// The index-th child of any kind, null past the end.
   TiXmlNode* childAt(U32 index) const;

   /// Appends node (which must have no parent) as the last child; takes it.
   TiXmlNode* linkEndChild(TiXmlNode* node);
   /// Appends a clone of node; returns the clone.
   TiXmlNode* insertEndChild(const TiXmlNode& node);
   /// Unlinks and deletes one child; false when it is not a child.
   bool removeChild(TiXmlNode* child);
   /// Deletes every child.
   void clear();

   TiXmlElement* toElement();
   const TiXmlElement* toElement() const;

   /// The document at the root of the tree, null for a detached subtree.
   TiXmlDocument* getDocument();

protected:
   TiXmlNode() = default;
   /// Copies the value and deep copies of the children into target.
   void copyChildrenTo(TiXmlNode* target) const;

   TiXmlNode* mParent = nullptr;
   std::string mValue;
   TiXmlNode* mFirstChild = nullptr;
   TiXmlNode* mLastChild = nullptr;
   TiXmlNode* mPrev = nullptr;
   TiXmlNode* mNext = nullptr;
};

/// One attribute of an element.  Lives in its element's list.
class TiXmlAttribute
{
public:
   TiXmlAttribute() = default;
   TiXmlAttribute(const std::string& name, const std::string& value) : mName(name), mValue(value) {}

   const std::string& name() const { return mName; }
   const std::string& value() const { return mValue; }
   void setName(const std::string& name) { mName = name; }
   void setValue(const std::string& value) { mValue = value; }

   /// The neighbours in the element's list; null at either end.
   TiXmlAttribute* next() const;
   TiXmlAttribute* previous() const;

   /// name="value", or name='value' when the value holds a double quote;
   /// both entity-encoded.
   void print(std::string& out) const;
   /// name, optional whitespace, '=', optional whitespace, then a quoted
   /// value (entity-decoded) or an unquoted one up to whitespace, '/' or '>'.
   /// Null (and error 7 on document) when malformed.
   const char* parse(const char* p, const char* end, TiXmlDocument* document);

private:
   friend class TiXmlAttributeSet;
   std::string mName;
   std::string mValue;
   TiXmlAttribute* mPrev = nullptr;
   TiXmlAttribute* mNext = nullptr;
   bool mSentinel = false;
};

/// The ordered attributes of an element: a circular list around a sentinel.
/// Names are unique.
class TiXmlAttributeSet
{
public:
   TiXmlAttributeSet();
   ~TiXmlAttributeSet();
   TiXmlAttributeSet(const TiXmlAttributeSet&) = delete;
   TiXmlAttributeSet& operator=(const TiXmlAttributeSet&) = delete;

   /// Appends (takes the attribute).
   void add(TiXmlAttribute* attribute);
   void remove(TiXmlAttribute* attribute);
   TiXmlAttribute* find(const std::string& name) const;
   TiXmlAttribute* first() const { return mSentinel.mNext == &mSentinel ? nullptr : mSentinel.mNext; }
   TiXmlAttribute* last() const { return mSentinel.mPrev == &mSentinel ? nullptr : mSentinel.mPrev; }

private:
   TiXmlAttribute mSentinel;
};

class TiXmlElement : public TiXmlNode
{
public:
   explicit TiXmlElement(const std::string& name = "") { mValue = name; }

   NodeType type() const override { return ELEMENT; }
   TiXmlNode* clone() const override;
   void printText(std::string& out, U32 depth) const override;
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;

   /// The attribute's value, null when absent.
   const std::string* attribute(const std::string& name) const;
   /// Replaces the value or appends a new attribute.
   void setAttribute(const std::string& name, const std::string& value);
   void removeAttribute(const std::string& name);
   TiXmlAttribute* firstAttribute() const { return mAttributes.first(); }
   TiXmlAttribute* lastAttribute() const { return mAttributes.last(); }

private:
   const char* readChildren(const char* p, const char* end, TiXmlDocument* document, U32 depth);
   TiXmlAttributeSet mAttributes;
};

class TiXmlComment : public TiXmlNode
{
public:
   NodeType type() const override { return COMMENT; }
   TiXmlNode* clone() const override;
   void printText(std::string& out, U32 depth) const override;
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;
};

class TiXmlText : public TiXmlNode
{
public:
   explicit TiXmlText(const std::string& text = "") { mValue = text; }
   NodeType type() const override { return TEXT; }
   TiXmlNode* clone() const override;
   void printText(std::string& out, U32 depth) const override;
   /// Text up to the next '<', entity-decoded, whitespace runs condensed.
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;
   /// Whether the text has nothing but whitespace.
   bool isBlank() const;
};

/// A CDATA section; its value is the decoded content.
class TiXmlData : public TiXmlNode
{
public:
   explicit TiXmlData(const std::string& data = "") { mValue = data; }
   NodeType type() const override { return DATA; }
   TiXmlNode* clone() const override;
   void printText(std::string& out, U32 depth) const override;
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;
};

class TiXmlDeclaration : public TiXmlNode
{
public:
   TiXmlDeclaration() = default;
   TiXmlDeclaration(const std::string& version, const std::string& encoding, const std::string& standalone)
      : mVersion(version), mEncoding(encoding), mStandalone(standalone)
   {
   }
   NodeType type() const override { return DECLARATION; }
   TiXmlNode* clone() const override;
   void printText(std::string& out, U32 depth) const override;
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;

   const std::string& version() const { return mVersion; }
   const std::string& encoding() const { return mEncoding; }
   const std::string& standalone() const { return mStandalone; }

private:
   std::string mVersion;
   std::string mEncoding;
   std::string mStandalone;
};

/// Anything between angle brackets that no other kind matches ("<!DOCTYPE
/// x>" keeps "!DOCTYPE x").
class TiXmlUnknown : public TiXmlNode
{
public:
   NodeType type() const override { return UNKNOWN; }
   TiXmlNode* clone() const override;
   void printText(std::string& out, U32 depth) const override;
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;
};

/// The root: its top-level nodes and the error state of the last parse.  Its
/// value is the name of the file last loaded.
class TiXmlDocument : public TiXmlNode
{
public:
   TiXmlDocument() = default;
   explicit TiXmlDocument(const std::string& name) { mValue = name; }

   NodeType type() const override { return DOCUMENT; }
   TiXmlNode* clone() const override;
   /// Each top-level node at depth 0, each followed by CR LF.
   void printText(std::string& out, U32 depth) const override;
   const char* parse(const char* p, const char* end, TiXmlDocument* document, U32 depth) override;

   /// Parses text (size bytes; need not be terminated) and appends what it
   /// reads to the document.  Skips whitespace, then node after node until
   /// the text ends or something other than '<' comes; a node that fails
   /// stays (with what it read) and stops the parse with the error set.
   /// Empty text (whitespace only) is error 14.  True without error.
   bool parseText(const char* text, U32 size);
   /// Reads the whole stream from its position (readWholeStream: a read that
   /// fails is reported as who's, naming name) and parses it; a failed read
   /// sets error 2 and parses nothing.
   bool loadStream(Stream& stream, const char* who, const char* name);

   /// The node that starts at p ('<' expected), made but not parsed; null
   /// when p is not at '<'.
   TiXmlNode* identify(const char* p, const char* end);

   bool error() const { return mError; }
   S32 errorId() const { return mErrorId; }
   const std::string& errorDesc() const { return mErrorDesc; }
   void setError(S32 code);
   void clearError();

private:
   bool mError = false;
   S32 mErrorId = 0;
   std::string mErrorDesc;
};
