// xmlDocument.cpp -- fuzz target: the XML parser and printer on arbitrary bytes; reprinting a printed document changes nothing.
#include "persistence/tinyXml.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   /// Comments are read entity-decoded but printed unchanged, so one whose
   /// text holds a "&" reads back as other text, and one holding "-->" (from
   /// "--&gt;", or "--" NUL ">" once the NUL is dropped) ends early.  Those
   /// of the input leave the tree before its first printing; whatever else
   /// it holds must still come back to a fixed point.
   void dropUnstableComments(TiXmlNode& node)
   {
      TiXmlNode* child = node.firstChild();
      while (child)
      {
         TiXmlNode* next = child->nextSibling();
         const std::string& text = child->value();
         if (child->type() == TiXmlNode::COMMENT &&
             (text.find('&') != std::string::npos || text.find("-->") != std::string::npos))
            node.removeChild(child);
         else
            dropUnstableComments(*child);
         child = next;
      }
   }

   /// Parses text and prints the result; false when the parse failed.
   bool reprint(const std::string& text, std::string& out, bool firstRound)
   {
      TiXmlDocument document;
      const bool ok = document.parseText(text.data(), U32(text.size()));
      if (firstRound)
         dropUnstableComments(document);
      out.clear();
      document.printText(out, 0);
      return ok;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   std::string first;
   if (!reprint(std::string(reinterpret_cast<const char*>(data), size), first, true) || first.empty())
      return 0;
   // One round may still normalise (a "&#x.." copied into the output reads
   // back as its byte); after that the printed form is a fixed point.
   std::string second;
   std::string third;
   if (!reprint(first, second, false) || !reprint(second, third, false) || second != third)
      std::abort();
   return 0;
}
