// wzXPath.h -- wzXPath: an XML document loaded from a file or a stream and queried with XPath 1.0.
#pragma once

#include "console/objects/simObject.h"

#include <memory>
#include <string>

class Stream;

namespace pugi
{
   class xml_document;
}

namespace Ferrowyn
{
   /// Every load replaces the document, whether it parses or not; queries
   /// run against the last one.  Errors are printed; no call throws.
   class wzXPath : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzXPath);

      wzXPath();
      ~wzXPath() override;

      /// Reads and parses the file (script path forms such as "~/" work).
      /// False, with "wzXPath::wzXPath - Error loading XML file \"path\"", when
      /// it does not open or parse.
      bool loadFromFile(const char* path);
      /// Parses the stream's bytes from its position to its end; name (what
      /// the stream reads) is for the message of a read that fails.
      bool loadFromStream(Stream& stream, const char* name);

      /// The expression's value as text (rules at formatResult in the .cpp);
      /// relative paths start at the root element.  "" with an error line
      /// when there is no document or the expression does not evaluate.
      std::string xpath(const char* expression) const;

      /// An XPath number as this object prints it: whole numbers as integers,
      /// others with "%f" less its trailing zeros; NaN and the infinities as
      /// XPath spells them.
      static std::string formatNumber(double value);

   private:
      /// Replaces the document with one parsed from text.
      bool parse(std::string& text);
      /// Parses the stream's bytes from its position to its end
      /// (readWholeStream, whose messages name name).
      bool readAndParse(Stream& stream, const char* name);

      std::unique_ptr<pugi::xml_document> mDocument;
      std::string mName; ///< the file the document came from, "" for a stream
   };
}
