// wzXPath.cpp -- wzXPath over the pugixml document model and XPath evaluator.
#include "ext/wzXPath.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/stream.h"
#include "core/wholeStream.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <exception>
#include <new>

namespace Ferrowyn
{
   // Loads XML into a pugixml document and answers XPath queries as text. Both loaders end in
   // readAndParse, which reads the whole stream into memory and hands it to parse. Each load puts
   // a new document in place, so after a failure queries no longer see the previous content. xpath
   // picks the conversion by the type of the expression's result.
   IMPLEMENT_CONOBJECT(wzXPath);

   wzXPath::wzXPath() = default;
   wzXPath::~wzXPath() = default;

   bool wzXPath::parse(std::string& text)
   {
      mDocument.reset(new (std::nothrow) pugi::xml_document);
      if (!mDocument)
         return false;
      // Comments are kept because pugixml's default options drop them and comment() would find
      // nothing. load_buffer works on its own copy, so text may go away afterwards.
      const pugi::xml_parse_result result =
         mDocument->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
      return bool(result);
   }

   bool wzXPath::readAndParse(Stream& stream, const char* name)
   {
      std::string text;
      if (readWholeStream(stream, "wzXPath", name, text))
         return parse(text);
      // A failed load replaces the document all the same.
      mDocument.reset(new (std::nothrow) pugi::xml_document);
      return false;
   }

   bool wzXPath::loadFromFile(const char* path)
   {
      // Replaced before the path is resolved, so a file that cannot be opened still discards the
      // old document.
      mDocument.reset(new (std::nothrow) pugi::xml_document);
      mName = path;
      char expanded[1024];
      FileStream stream;
      bool ok = false;
      if (Con::resolveScriptPath(expanded, sizeof(expanded), path) && stream.open(expanded, FileStream::Read))
      {
         ok = readAndParse(stream, expanded);
         stream.close();
      }
      if (!ok)
         Con::errorf("wzXPath::wzXPath - Error loading XML file \"%s\"\n", path);
      return ok;
   }

   bool wzXPath::loadFromStream(Stream& stream, const char* name)
   {
      // A document from a stream has no file name, so a query that selects the document node gives
      // "".
      mName.clear();
      const bool ok = readAndParse(stream, name);
      if (!ok)
         Con::errorf("wzXPath::wzXPath - Error loading XML file");
      return ok;
   }

   std::string wzXPath::formatNumber(double value)
   {
      if (std::isnan(value))
         return "NaN";
      if (std::isinf(value))
         return value > 0 ? "Infinity" : "-Infinity";
      // Has to hold the largest double written out in full, which is 309 digits and a sign.
      char text[512];
      if (value == std::floor(value))
      {
         // Converting a double outside the int range is undefined, so larger whole numbers are
         // printed as doubles: 1e10 gives "10000000000".
         if (value >= -2147483648.0 && value <= 2147483647.0)
            std::snprintf(text, sizeof(text), "%d", int(value));
         else
            std::snprintf(text, sizeof(text), "%.0f", value);
         return text;
      }
      std::snprintf(text, sizeof(text), "%f", value);
      std::string result = text;
      // 2.5 goes from "2.500000" to "2.5". 0.0000001 prints as "0.000000", shrinks to "0." and
      // loses its point below, giving "0".
      result.erase(result.find_last_not_of('0') + 1);
      if (!result.empty() && result.back() == '.')
         result.pop_back();
      return result;
   }

   namespace
   {
      /// A node as text: an attribute's value, an element's name, the text
      /// of a text, comment or instruction node; the document gives its name.
      std::string nodeText(const pugi::xpath_node& node, const std::string& documentName)
      {
         // An XPath result holds either an attribute or a node, and node() is null for an
         // attribute, so this test comes first.
         if (node.attribute())
            return node.attribute().value();
         const pugi::xml_node n = node.node();
         switch (n.type())
         {
         case pugi::node_element:
            return n.name();
         case pugi::node_document:
            return documentName;
         default:
            return n.value();
         }
      }
   }

   std::string wzXPath::xpath(const char* expression) const
   {
      if (!mDocument)
      {
         Con::errorf("wzXPath::xpath - no document is loaded");
         return "";
      }
      pugi::xml_node context = mDocument->document_element();
      if (!context)
         context = *mDocument;
      try
      {
         // A malformed expression such as "item[" throws here. The handler is empty so that this
         // case and an unknown result type share the error line at the end.
         const pugi::xpath_query query(expression);
         switch (query.return_type())
         {
         case pugi::xpath_type_boolean:
            return query.evaluate_boolean(context) ? "true" : "false";
         case pugi::xpath_type_number:
            return formatNumber(query.evaluate_number(context));
         case pugi::xpath_type_string:
            return query.evaluate_string(context);
         case pugi::xpath_type_node_set:
         {
            pugi::xpath_node_set nodes = query.evaluate_node_set(context);
            if (nodes.empty())
               return "";
            // Only the first node in document order counts: with root <a><b/><c/></a>, the
            // expression "c | b" gives "b".
            nodes.sort();
            return nodeText(nodes.first(), mName);
         }
         default:
            break;
         }
      }
      catch (const std::exception&)
      {
      }
      Con::errorf("wzXPath::xpath - Error while evaluating XPath expression");
      return "";
   }
}
