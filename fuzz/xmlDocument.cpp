// xmlDocument.cpp -- fuzz target: the XML parser and printer on arbitrary bytes; reprinting a printed document changes nothing.
#include "persistence/tinyXml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   /// Parses text and prints the result; false when the parse failed.
   bool reprint(const std::string& text, std::string& out)
   {
      TiXmlDocument document;
      const bool ok = document.parseText(text.data(), U32(text.size()));
      out.clear();
      document.printText(out, 0);
      return ok;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   std::string first;
   if (!reprint(std::string(reinterpret_cast<const char*>(data), size), first) || first.empty())
      return 0;
   // One round may still normalise (a "&#x.." copied into the output reads
   // back as its byte); after that the printed form is a fixed point.
   std::string second;
   std::string third;
   if (!reprint(first, second) || !reprint(second, third) || second != third)
      std::abort();
   return 0;
}
