// objectScriptText.h -- the pieces of the text form of saved objects, shared by every class that writes itself.
#pragma once

#include "platform/types.h"

class SimObject;
class Stream;

/// Lines end CR LF; one indentation level is three blanks.
namespace ObjectScriptText
{
   void writeText(Stream& stream, const char* text);
   void writeIndent(Stream& stream, U32 tabStop);
   /// Indentation, prefix, the value escaped as in script literals, then "\";" CR LF.
   void writeFieldLine(Stream& stream, U32 tabStop, const char* prefix, const char* value);
   /// "new %s(%s) {" with the class and object name (empty when unnamed), cut to 1024 bytes.
   void writeHead(Stream& stream, U32 tabStop, SimObject* object);
   /// "};"
   void writeEnd(Stream& stream, U32 tabStop);
}
