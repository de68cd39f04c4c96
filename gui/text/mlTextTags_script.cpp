// mlTextTags_script.cpp -- the script face of the tagged text language.
#include "gui/text/mlTextTags.h"

#include "console/consoleCalls.h"
#include "console/consoleRegistration.h"

ConsoleFunction(StripMLControlChars, const char*, 2, 2, "(text) the text without its layout tags, at most 63 bytes")
{
   constexpr U32 ResultSize = 64;
   char* result = Con::allocReturnBuffer(ResultSize);
   MLText::stripControlChars(argv[1], result, ResultSize);
   return result;
}
