// tinyXml.cpp -- the XML document model: node links, attributes, cloning and printing.
#include "persistence/tinyXml.h"

#include "core/stream.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// ---- Base ---------------------------------------------------------------------------

namespace
{
   // Implements the tree behind the XML classes. Nodes form doubly linked child lists owned by
   // their parent; an element also owns a ring of attributes closed by a sentinel. insertEndChild
   // always stores a clone, while linkEndChild takes over the node it is given. Printing builds
   // the whole text in a string through the printText overrides, then writes it to the stream in
   // one call. The error texts here are indexed by error code, so their order must follow the
   // codes, and a missing entry would be a null pointer that setError assigns to a std::string.
   const char* const sErrorTexts[TiXmlBase::TIXML_ERROR_STRING_COUNT] = {
      "No error",
      "Error",
      "Failed to open file",
      "Memory allocation failed.",
      "Error parsing Element.",
      "Failed to read Element name",
      "Error reading Element value.",
      "Error reading Attributes.",
      "Error: empty tag.",
      "Error reading end tag.",
      "Error parsing Unknown.",
      "Error parsing Comment.",
      "Error parsing CDATA.",
      "Error parsing Declaration.",
      "Error document empty.",
      "Error: elements nested too deeply.",
   };

   const char* const sLineEnd = "\r\n";

   void indent(std::string& out, U32 depth)
   {
      // Three spaces per level, so depth 2 gives six.
      out.append(size_t(depth) * 3, ' ');
   }
}

const char* TiXmlBase::getErrorText(S32 code)
{
   // Codes arrive as plain S32, so both ends are checked; a code outside the table gives empty
   // text.
   return code >= 0 && code < TIXML_ERROR_STRING_COUNT ? sErrorTexts[code] : "";
}

bool TiXmlBase::isWhiteSpace(char c)
{
   return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* TiXmlBase::skipWhiteSpace(const char* p, const char* end)
{
   while (p < end && isWhiteSpace(*p))
      p++;
   // Equals end when nothing but white space is left, so callers compare with end before reading.
   return p;
}

// Appends to out without clearing it, which lets callers build markup around the encoded text.
void TiXmlBase::encodeString(const std::string& text, std::string& out)
{
   const size_t length = text.size();
   for (size_t i = 0; i < length; i++)
   {
      // Unsigned, because a negative char would sign-extend and format as eight hex digits below.
      const U8 c = U8(text[i]);
      // A character reference already written ("&#x", hex digits, ";")
      // stays as it is.  Only a well-formed one: copying up to any ';' would
      // carry quotes and '<' into the output unencoded.
      if (c == '&' && i + 2 < length && text[i + 1] == '#' && text[i + 2] == 'x')
      {
         size_t j = i + 3;
         while (j < length && std::isxdigit(U8(text[j])))
            j++;
         // For "&#x41;" at i = 0, j stops at 5, six characters are copied, and the loop goes on at
         // 6. "&#x;" has no digits, leaves j at i + 3, and so gets its '&' encoded as usual.
         if (j > i + 3 && j < length && text[j] == ';')
         {
            out.append(text, i, j - i + 1);
            i = j;
            continue;
         }
      }
      switch (c)
      {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
         // Control characters are written as references too: a newline becomes "&#x0A;".
         if (c < 0x20 || c > 0x7E)
         {
            // The longest result, "&#xFF;", takes six characters plus the terminator.
            char reference[8];
            std::snprintf(reference, sizeof(reference), "&#x%02X;", unsigned(c));
            out += reference;
         }
         else
            out += char(c);
      }
   }
}

void TiXmlBase::print(Stream& stream, U32 depth) const
{
   std::string text;
   printText(text, depth);
   // A document without children produces no text, and then nothing is written.
   if (!text.empty())
      stream.write(U32(text.size()), text.data());
}

// ---- Nodes --------------------------------------------------------------------------

TiXmlNode::~TiXmlNode()
{
   clear();
}

void TiXmlNode::clear()
{
   // Children are freed through an explicit list rather than by recursion:
   // each node's subtree is spliced onto the work list before it goes, so a
   // tree of any depth frees in constant stack.
   TiXmlNode* work = mFirstChild;
   mFirstChild = mLastChild = nullptr;
   while (work)
   {
      TiXmlNode* node = work;
      work = node->mNext;
      if (node->mFirstChild)
      {
         // The last child is linked to the rest of the work list, so the subtree joins in one
         // step. With A (children a1, a2) followed by B, the list after A is a1, a2, B.
         node->mLastChild->mNext = work;
         work = node->mFirstChild;
         // Without this, the delete below would run clear on children that are now on the work
         // list and free them twice.
         node->mFirstChild = node->mLastChild = nullptr;
      }
      node->mParent = nullptr;
      node->mNext = node->mPrev = nullptr;
      delete node;
   }
}

// Takes ownership: the node must come from new and belong to no other parent, because clear
// deletes it later.
TiXmlNode* TiXmlNode::linkEndChild(TiXmlNode* node)
{
   node->mParent = this;
   node->mPrev = mLastChild;
   node->mNext = nullptr;
   if (mLastChild)
      mLastChild->mNext = node;
   else
      mFirstChild = node;
   mLastChild = node;
   return node;
}

// The caller keeps its own node, so locals and temporaries may be passed. The result is the stored
// clone, not the argument.
TiXmlNode* TiXmlNode::insertEndChild(const TiXmlNode& node)
{
   return linkEndChild(node.clone());
}

bool TiXmlNode::removeChild(TiXmlNode* child)
{
   // Refuses null and nodes of another parent, whose links would otherwise be mixed into this
   // list.
   if (!child || child->mParent != this)
      return false;
   if (child->mPrev)
      child->mPrev->mNext = child->mNext;
   else
      mFirstChild = child->mNext;
   if (child->mNext)
      child->mNext->mPrev = child->mPrev;
   else
      mLastChild = child->mPrev;
   child->mParent = child->mPrev = child->mNext = nullptr;
   // Frees the child with its whole subtree, so pointers to any of these nodes end here.
   delete child;
   return true;
}

TiXmlElement* TiXmlNode::toElement()
{
   return type() == ELEMENT ? static_cast<TiXmlElement*>(this) : nullptr;
}

const TiXmlElement* TiXmlNode::toElement() const
{
   return type() == ELEMENT ? static_cast<const TiXmlElement*>(this) : nullptr;
}

TiXmlElement* TiXmlNode::firstChildElement(const char* name) const
{
   // A null or empty name matches every element; otherwise the comparison is exact, including
   // case.
   for (TiXmlNode* node = mFirstChild; node; node = node->mNext)
      if (node->type() == ELEMENT && (!name || !name[0] || node->mValue == name))
         return static_cast<TiXmlElement*>(node);
   return nullptr;
}

TiXmlElement* TiXmlNode::nextSiblingElement(const char* name) const
{
   // Starts after this node, so repeated calls visit each later match once.
   for (TiXmlNode* node = mNext; node; node = node->mNext)
      if (node->type() == ELEMENT && (!name || !name[0] || node->mValue == name))
         return static_cast<TiXmlElement*>(node);
   return nullptr;
}

TiXmlElement* TiXmlNode::childElement(U32 index) const
{
   // Only elements are counted, from 0. An index past the last one ends the loop with null.
   TiXmlElement* element = firstChildElement();
   for (U32 i = 0; element && i < index; i++)
      element = element->nextSiblingElement();
   return element;
}

TiXmlNode* TiXmlNode::childAt(U32 index) const
{
   TiXmlNode* node = mFirstChild;
   for (U32 i = 0; node && i < index; i++)
      node = node->mNext;
   return node;
}

TiXmlDocument* TiXmlNode::getDocument()
{
   // The search includes the node itself; a tree not attached to a document gives null.
   for (TiXmlNode* node = this; node; node = node->mParent)
      if (node->type() == DOCUMENT)
         return static_cast<TiXmlDocument*>(node);
   return nullptr;
}

void TiXmlNode::copyChildrenTo(TiXmlNode* target) const
{
   target->mValue = mValue;
   // Each clone copies its own children through this method, so recursion goes as deep as the
   // tree. Children the target already has are kept.
   for (const TiXmlNode* node = mFirstChild; node; node = node->mNext)
      target->linkEndChild(node->clone());
}

// ---- Attributes -----------------------------------------------------------------------

TiXmlAttribute* TiXmlAttribute::next() const
{
   // The sentinel marks the end of the ring and is hidden from callers as null.
   return mNext && !mNext->mSentinel ? mNext : nullptr;
}

TiXmlAttribute* TiXmlAttribute::previous() const
{
   return mPrev && !mPrev->mSentinel ? mPrev : nullptr;
}

void TiXmlAttribute::print(std::string& out) const
{
   TiXmlBase::encodeString(mName, out);
   // A value containing a double quote is wrapped in single quotes: a"b prints as 'a&quot;b'.
   const char quote = mValue.find('"') == std::string::npos ? '"' : '\'';
   out += '=';
   out += quote;
   TiXmlBase::encodeString(mValue, out);
   out += quote;
}

TiXmlAttributeSet::TiXmlAttributeSet()
{
   mSentinel.mSentinel = true;
   // An empty ring points at itself, so add and remove need no case for an empty set.
   mSentinel.mNext = mSentinel.mPrev = &mSentinel;
}

TiXmlAttributeSet::~TiXmlAttributeSet()
{
   while (TiXmlAttribute* attribute = first())
   {
      // Unlinked before the delete, so the ring stays whole and first moves on to the next
      // attribute.
      remove(attribute);
      delete attribute;
   }
}

void TiXmlAttributeSet::add(TiXmlAttribute* attribute)
{
   attribute->mNext = &mSentinel;
   attribute->mPrev = mSentinel.mPrev;
   // Has to come before the next line, which overwrites the old last link. In an empty set that
   // link is the sentinel itself, so its mNext becomes the new attribute.
   mSentinel.mPrev->mNext = attribute;
   mSentinel.mPrev = attribute;
}

void TiXmlAttributeSet::remove(TiXmlAttribute* attribute)
{
   attribute->mPrev->mNext = attribute->mNext;
   attribute->mNext->mPrev = attribute->mPrev;
   // Only unlinks; freeing the attribute is left to the caller.
   attribute->mNext = attribute->mPrev = nullptr;
}

TiXmlAttribute* TiXmlAttributeSet::find(const std::string& name) const
{
   for (TiXmlAttribute* attribute = mSentinel.mNext; attribute != &mSentinel; attribute = attribute->mNext)
      if (attribute->mName == name)
         return attribute;
   return nullptr;
}

// ---- Elements -------------------------------------------------------------------------

const std::string* TiXmlElement::attribute(const std::string& name) const
{
   TiXmlAttribute* found = mAttributes.find(name);
   // Points into the stored attribute, so it is valid only while that attribute exists.
   return found ? &found->value() : nullptr;
}

void TiXmlElement::setAttribute(const std::string& name, const std::string& value)
{
   if (TiXmlAttribute* found = mAttributes.find(name))
      found->setValue(value);
   else
      mAttributes.add(new TiXmlAttribute(name, value));
}

void TiXmlElement::removeAttribute(const std::string& name)
{
   if (TiXmlAttribute* found = mAttributes.find(name))
   {
      mAttributes.remove(found);
      delete found;
   }
}

TiXmlNode* TiXmlElement::clone() const
{
   TiXmlElement* copy = new TiXmlElement;
   copyChildrenTo(copy);
   // Attributes live outside the child list, so copyChildrenTo does not bring them along; adding
   // them in order keeps the print order.
   for (TiXmlAttribute* attribute = firstAttribute(); attribute; attribute = attribute->next())
      copy->setAttribute(attribute->name(), attribute->value());
   return copy;
}

void TiXmlElement::printText(std::string& out, U32 depth) const
{
   indent(out, depth);
   out += '<';
   out += mValue;
   for (TiXmlAttribute* attribute = firstAttribute(); attribute; attribute = attribute->next())
   {
      out += ' ';
      attribute->print(out);
   }
   if (!mFirstChild)
   {
      out += " />";
      return;
   }
   // A lone text child stays on the tag's line, as in <a>hi</a>, because added line ends or
   // indentation would become part of the text.
   if (mFirstChild == mLastChild && mFirstChild->type() == TEXT)
   {
      out += '>';
      mFirstChild->printText(out, depth + 1);
      out += "</";
      out += mValue;
      out += '>';
      return;
   }
   out += '>';
   for (const TiXmlNode* node = mFirstChild; node; node = node->nextSibling())
   {
      // The line end goes before each child that is not text. An element a with empty children b
      // and c prints as four lines: <a>, indented <b />, indented <c />, and </a>.
      if (node->type() != TEXT)
         out += sLineEnd;
      node->printText(out, depth + 1);
   }
   out += sLineEnd;
   indent(out, depth);
   out += "</";
   out += mValue;
   out += '>';
}

// ---- The other kinds ---------------------------------------------------------------------

TiXmlNode* TiXmlComment::clone() const
{
   TiXmlComment* copy = new TiXmlComment;
   copyChildrenTo(copy);
   return copy;
}

void TiXmlComment::printText(std::string& out, U32 depth) const
{
   indent(out, depth);
   out += "<!--";
   out += mValue;
   out += "-->";
}

TiXmlNode* TiXmlText::clone() const
{
   TiXmlText* copy = new TiXmlText;
   copyChildrenTo(copy);
   return copy;
}

void TiXmlText::printText(std::string& out, U32 depth) const
{
   // Ignores depth, since indentation would change the content.
   encodeString(mValue, out);
}

bool TiXmlText::isBlank() const
{
   for (char c : mValue)
      if (!isWhiteSpace(c))
         return false;
   // Empty text counts as blank too.
   return true;
}

TiXmlNode* TiXmlData::clone() const
{
   TiXmlData* copy = new TiXmlData;
   copyChildrenTo(copy);
   return copy;
}

void TiXmlData::printText(std::string& out, U32 depth) const
{
   out += "<![CDATA[";
   encodeString(mValue, out);
   out += "]]>";
}

TiXmlNode* TiXmlDeclaration::clone() const
{
   // The three fields go through the constructor, since copyChildrenTo copies only the value and
   // the children.
   TiXmlDeclaration* copy = new TiXmlDeclaration(mVersion, mEncoding, mStandalone);
   copyChildrenTo(copy);
   return copy;
}

void TiXmlDeclaration::printText(std::string& out, U32 depth) const
{
   out += "<?xml ";
   // XML fixes this order. Version 1.0, encoding utf-8 and standalone yes print as <?xml
   // version="1.0" encoding="utf-8" standalone="yes" ?>, and empty fields are left out.
   const std::pair<const char*, const std::string*> fields[] = {
      {"version", &mVersion}, {"encoding", &mEncoding}, {"standalone", &mStandalone}};
   for (const auto& field : fields)
   {
      if (field.second->empty())
         continue;
      // Encoded like attribute values, so a quote inside cannot end the value early.
      out += field.first;
      out += "=\"";
      encodeString(*field.second, out);
      out += "\" ";
   }
   out += "?>";
}

TiXmlNode* TiXmlUnknown::clone() const
{
   TiXmlUnknown* copy = new TiXmlUnknown;
   copyChildrenTo(copy);
   return copy;
}

void TiXmlUnknown::printText(std::string& out, U32 depth) const
{
   indent(out, depth);
   out += '<';
   out += mValue;
   out += '>';
}

// ---- Document ---------------------------------------------------------------------------

TiXmlNode* TiXmlDocument::clone() const
{
   TiXmlDocument* copy = new TiXmlDocument;
   copyChildrenTo(copy);
   // The error state is not part of the tree, so it is copied separately.
   copy->mError = mError;
   copy->mErrorId = mErrorId;
   copy->mErrorDesc = mErrorDesc;
   return copy;
}

void TiXmlDocument::printText(std::string& out, U32 depth) const
{
   for (const TiXmlNode* node = mFirstChild; node; node = node->nextSibling())
   {
      // Top-level nodes start at depth 0 whatever depth was passed. Nodes do not end their own
      // last line, so the line end is added here.
      node->printText(out, 0);
      out += sLineEnd;
   }
}

void TiXmlDocument::setError(S32 code)
{
   // Set even for a code outside the table, which then has an empty description.
   mError = true;
   mErrorId = code;
   mErrorDesc = getErrorText(code);
}

void TiXmlDocument::clearError()
{
   mError = false;
   mErrorId = 0;
   mErrorDesc.clear();
}
