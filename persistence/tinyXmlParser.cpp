// tinyXmlParser.cpp -- the lenient XML parser: node identification, entity decoding and each node kind's parse.
#include "persistence/tinyXml.h"

#include "core/stream.h"
#include "core/wholeStream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// Every read is bounded by the end of the text (texts need not be
// terminated), and elements nest at most MaxDepth deep, so no input can read
// past its buffer or exhaust the stack.

namespace
{
   // The U8 cast matters because the ctype functions take only values of an unsigned char or EOF,
   // and a plain char holding a byte above 0x7F may be negative. The same holds for the calls in
   // isNameChar and startsWith.
   bool isNameStart(char c)
   {
      return std::isalpha(U8(c)) || c == '_';
   }

   bool isNameChar(char c)
   {
      return std::isalnum(U8(c)) || c == '_' || c == '-' || c == '.' || c == ':';
   }

   // Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else, so callers
   // must test the sign before combining digits.
   S32 hexValue(char c)
   {
      if (c >= '0' && c <= '9')
         return c - '0';
      if (c >= 'a' && c <= 'f')
         return c - 'a' + 10;
      if (c >= 'A' && c <= 'F')
         return c - 'A' + 10;
      return -1;
   }

   struct Entity
   {
      const char* text;
      char value;
   };
   const Entity sEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
}

bool TiXmlBase::startsWith(const char* p, const char* end, const char* tag, bool ignoreCase)
{
   // Needs p <= end, since a negative distance would turn into a huge size_t and pass the length
   // test. Testing the length first lets the loop index p without further bounds checks, even when
   // the text stops in the middle of a tag.
   const size_t length = std::strlen(tag);
   if (size_t(end - p) < length)
      return false;
   for (size_t i = 0; i < length; i++)
   {
      if (ignoreCase ? std::tolower(U8(p[i])) != std::tolower(U8(tag[i])) : p[i] != tag[i])
         return false;
   }
   return true;
}

const char* TiXmlBase::readName(const char* p, const char* end, std::string& name)
{
   name.clear();
   if (p >= end || !isNameStart(*p))
      return nullptr;
   const char* start = p;
   while (p < end && isNameChar(*p))
      p++;
   name.assign(start, p);
   return p;
}

// Needs p < end, as it reads *p at once. It moves forward by at least one character whatever it
// finds, and the loops in readText and TiXmlText::parse rely on that to finish. Decoding is a
// single pass: "&amp;lt;" yields "&lt;", because the position moves past the whole entity and the
// produced '&' is not looked at again.
const char* TiXmlBase::getChar(const char* p, const char* end, std::string& out)
{
   if (*p != '&')
   {
      // A NUL would cut every text the value later passes through.
      if (*p)
         out += *p;
      return p + 1;
   }
   for (const Entity& entity : sEntities)
   {
      if (startsWith(p, end, entity.text, false))
      {
         out += entity.value;
         return p + std::strlen(entity.text);
      }
   }
   // "&#x" and two hexadecimal digits give that byte; the ';' after them is
   // taken too.  (Only a ';': any other character stays text, so a reference
   // cut short never swallows a closing quote or '<'.)
   if (startsWith(p, end, "&#x", false) && end - p >= 5)
   {
      // The length test above makes p[3] and p[4] readable. For "&#x41;" the digits are 4 and 1,
      // giving 4 * 16 + 1 = 65, the letter 'A', and p ends after the ';'.
      const S32 high = hexValue(p[3]);
      const S32 low = hexValue(p[4]);
      if (high >= 0 && low >= 0)
      {
         const char byte = char(high * 16 + low);
         if (byte)
            out += byte;
         p += 5;
         if (p < end && *p == ';')
            p++;
         return p;
      }
   }
   // An '&' that starts no known reference is kept as plain text, and the characters after it are
   // read one by one by later calls. "a & b" therefore comes through unchanged.
   out += '&';
   return p + 1;
}

const char* TiXmlBase::readText(const char* p, const char* end, const char* terminator, std::string& out)
{
   out.clear();
   while (p < end)
   {
      // The terminator is looked for in the raw text, before decoding. An encoded one, such as
      // &quot; inside a double-quoted value, therefore becomes content and does not end the text.
      // When the terminator is missing, out keeps everything decoded up to the end.
      if (startsWith(p, end, terminator, false))
         return p + std::strlen(terminator);
      p = getChar(p, end, out);
   }
   return nullptr;
}

// ---- Identification and the document -----------------------------------------------------

TiXmlNode* TiXmlDocument::identify(const char* p, const char* end)
{
   // The order of the tests decides the kind. A name start after '<' means an element; "<!--" and
   // "<![CDATA[" are tried next, and what is left, such as "<!DOCTYPE" or a stray "</a>" at top
   // level, becomes an unknown node. The caller owns the result until it links it.
   if (p >= end || *p != '<')
      return nullptr;
   if (startsWith(p, end, "<?xml", false))
      return new TiXmlDeclaration;
   if (end - p >= 2 && isNameStart(p[1]))
      return new TiXmlElement;
   if (startsWith(p, end, "<!--", true))
      return new TiXmlComment;
   if (startsWith(p, end, "<![CDATA[", true))
      return new TiXmlData;
   return new TiXmlUnknown;
}

bool TiXmlDocument::parseText(const char* text, U32 size)
{
   const char* p = text;
   const char* end = text + size;
   clearError();
   p = skipWhiteSpace(p, end);
   // Whitespace alone has to be caught here, because the loop in parse would simply stop at the
   // end and leave no error.
   if (p >= end)
   {
      setError(TIXML_ERROR_DOCUMENT_EMPTY);
      return false;
   }
   parse(p, end, this, 0);
   return !mError;
}

const char* TiXmlDocument::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   while (p)
   {
      p = skipWhiteSpace(p, end);
      TiXmlNode* node = identify(p, end);
      if (!node)
         break;
      // Linked before it is parsed, so the tree owns the node even when its parse fails, and the
      // part already read stays reachable. A failed parse returns null, which ends the loop.
      linkEndChild(node);
      p = node->parse(p, end, this, depth);
   }
   return p;
}

bool TiXmlDocument::loadStream(Stream& stream, const char* who, const char* name)
{
   std::string text;
   if (!readWholeStream(stream, who, name, text))
   {
      setError(TIXML_ERROR_OPENING_FILE);
      return false;
   }
   // The buffer may go away after this call, since the nodes copy what they read into their own
   // strings.
   return parseText(text.data(), U32(text.size()));
}

// ---- Elements -----------------------------------------------------------------------------

const char* TiXmlAttribute::parse(const char* p, const char* end, TiXmlDocument* document)
{
   p = TiXmlBase::readName(p, end, mName);
   if (!p)
   {
      document->setError(TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES);
      return nullptr;
   }
   p = TiXmlBase::skipWhiteSpace(p, end);
   if (p >= end || *p != '=')
   {
      document->setError(TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES);
      return nullptr;
   }
   p = TiXmlBase::skipWhiteSpace(p + 1, end);
   if (p >= end)
   {
      document->setError(TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES);
      return nullptr;
   }
   if (*p == '"' || *p == '\'')
   {
      // A one-character terminator built from the opening quote, so the value may hold the other
      // kind of quote: 'say "hi"' reads as say "hi".
      const char quote[2] = {*p, 0};
      p = TiXmlBase::readText(p + 1, end, quote, mValue);
      if (!p)
         document->setError(TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES);
      return p;
   }
   // An unquoted value is taken raw, without entity decoding. Stopping at '/' and '>' leaves the
   // tag's end to the element: <a b=x/> gives b the value x, and the element then sees "/>".
   const char* start = p;
   while (p < end && !TiXmlBase::isWhiteSpace(*p) && *p != '/' && *p != '>')
      p++;
   mValue.assign(start, p);
   mValue.erase(std::remove(mValue.begin(), mValue.end(), '\0'), mValue.end());
   return p;
}

const char* TiXmlElement::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   // Top-level elements have depth 0 and each level of children adds one, so depths 0 to 255 are
   // accepted and the 257th nested element fails. This bounds the recursion through readChildren.
   if (depth >= MaxDepth)
   {
      document->setError(TIXML_ERROR_TOO_DEEP);
      return nullptr;
   }
   p = skipWhiteSpace(p, end);
   if (p >= end || *p != '<')
   {
      document->setError(TIXML_ERROR_PARSING_ELEMENT);
      return nullptr;
   }
   p = readName(p + 1, end, mValue);
   if (!p)
   {
      document->setError(TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME);
      return nullptr;
   }

   // Each round handles either the tag's end or one attribute. Whitespace between attributes is
   // optional, so a="1"b="2" gives two.
   while (true)
   {
      p = skipWhiteSpace(p, end);
      if (p >= end)
      {
         document->setError(TIXML_ERROR_READING_ATTRIBUTES);
         return nullptr;
      }
      if (*p == '/')
      {
         if (p + 1 >= end || p[1] != '>')
         {
            document->setError(TIXML_ERROR_PARSING_EMPTY);
            return nullptr;
         }
         return p + 2;
      }
      if (*p == '>')
         return readChildren(p + 1, end, document, depth);

      TiXmlAttribute* attribute = new TiXmlAttribute;
      // The attribute belongs to this function until add takes it. The duplicate check has to come
      // before add, or find would meet the new attribute itself; on either failure it is deleted
      // here, while attributes added earlier stay.
      p = attribute->parse(p, end, document);
      // Names are unique within an element: a repeated one is malformed.
      if (p && mAttributes.find(attribute->name()))
      {
         document->setError(TIXML_ERROR_READING_ATTRIBUTES);
         p = nullptr;
      }
      if (!p)
      {
         delete attribute;
         return nullptr;
      }
      mAttributes.add(attribute);
   }
}

const char* TiXmlElement::readChildren(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   while (true)
   {
      p = skipWhiteSpace(p, end);
      if (p >= end)
      {
         document->setError(TIXML_ERROR_READING_ELEMENT_VALUE);
         return nullptr;
      }
      if (*p != '<')
      {
         TiXmlText* text = new TiXmlText;
         // Text parsing cannot fail and returns a position in the source, not in the node, so p
         // stays valid when the text is deleted. Written whitespace is already skipped above; a
         // blank text comes from references such as "&#x20;" or from dropped NUL bytes.
         p = text->parse(p, end, document, depth + 1);
         if (text->isBlank())
            delete text;
         else
            linkEndChild(text);
         continue;
      }
      if (startsWith(p, end, "</", false))
      {
         std::string name;
         const char* after = readName(p + 2, end, name);
         // The end tag matches ignoring case; blanks may precede its '>'.
         if (after)
            after = skipWhiteSpace(after, end);
         // Comparing the sizes first makes the prefix test an exact match: without it "</items>"
         // would close <item>. "</ITEM >" does close it.
         if (!after || after >= end || *after != '>' || name.size() != mValue.size() ||
             !startsWith(name.c_str(), name.c_str() + name.size(), mValue.c_str(), true))
         {
            document->setError(TIXML_ERROR_READING_END_TAG);
            return nullptr;
         }
         return after + 1;
      }
      // p is at '<' here, so identify returns a node. As in the document, linking comes before
      // parsing, so a failure deep inside leaves the partial tree attached all the way up.
      TiXmlNode* node = document->identify(p, end);
      linkEndChild(node);
      p = node->parse(p, end, document, depth + 1);
      if (!p)
         return nullptr;
   }
}

// ---- The other kinds -----------------------------------------------------------------------

const char* TiXmlText::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   // The text runs to the next '<' (which stays for the caller) or the end.
   const char* stop = static_cast<const char*>(std::memchr(p, '<', size_t(end - p)));
   if (!stop)
      stop = end;
   std::string decoded;
   // Bounding getChar by stop rather than end keeps a reference cut short by a tag from reading
   // into that tag.
   while (p < stop)
      p = getChar(p, stop, decoded);
   // Then runs of whitespace become one blank, written only when more text
   // follows, so leading and trailing whitespace go.  (Condensing after
   // decoding treats a referenced blank like a written one, as a printed
   // text reads back.)
   mValue.clear();
   bool pendingBlank = false;
   for (char c : decoded)
   {
      if (isWhiteSpace(c))
      {
         // Stays false while nothing has been written, which drops leading whitespace. For "  a \n
         // b " the value becomes "a b": the last blank is pending when the loop ends and is never
         // written.
         pendingBlank = !mValue.empty();
         continue;
      }
      if (pendingBlank)
      {
         mValue += ' ';
         pendingBlank = false;
      }
      mValue += c;
   }
   return stop;
}

const char* TiXmlComment::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   // Skips the four characters of "<!--" that identify has matched. Entities are decoded in
   // comments too, so "a &amp; b" is stored as "a & b".
   p = readText(p + 4, end, "-->", mValue);
   if (!p)
      document->setError(TIXML_ERROR_PARSING_COMMENT);
   return p;
}

const char* TiXmlData::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   // Skips the nine characters of "<![CDATA[". Since readText tests the raw text, "]]&gt;" inside
   // the section is content and decodes to "]]>".
   p = readText(p + 9, end, "]]>", mValue);
   if (!p)
      document->setError(TIXML_ERROR_PARSING_CDATA);
   return p;
}

const char* TiXmlUnknown::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   const char* close = static_cast<const char*>(std::memchr(p, '>', size_t(end - p)));
   if (!close)
   {
      // Without a '>' the rest of the text becomes the value, so the failed node still shows what
      // was read. Neither case decodes entities.
      mValue.assign(p + 1, end);
      document->setError(TIXML_ERROR_PARSING_UNKNOWN);
      return nullptr;
   }
   mValue.assign(p + 1, close);
   return close + 1;
}

const char* TiXmlDeclaration::parse(const char* p, const char* end, TiXmlDocument* document, U32 depth)
{
   p += 5;  // "<?xml"
   while (true)
   {
      p = skipWhiteSpace(p, end);
      if (p >= end)
      {
         document->setError(TIXML_ERROR_PARSING_DECLARATION);
         return nullptr;
      }
      if (*p == '>')
         return p + 1;

      // Only the start of the word is compared; the attribute parse below then reads the full
      // name, the '=' and the value. The fields may come in any order, and a repeated one
      // overwrites the earlier value.
      std::string* field = nullptr;
      if (startsWith(p, end, "version", false))
         field = &mVersion;
      else if (startsWith(p, end, "encoding", false))
         field = &mEncoding;
      else if (startsWith(p, end, "standalone", false))
         field = &mStandalone;
      if (field)
      {
         TiXmlAttribute attribute;
         p = attribute.parse(p, end, document);
         if (!p)
         {
            document->setError(TIXML_ERROR_PARSING_DECLARATION);
            return nullptr;
         }
         *field = attribute.value();
         continue;
      }
      // Any other word is skipped.
      while (p < end && *p != '>' && !isWhiteSpace(*p))
         p++;
   }
}
