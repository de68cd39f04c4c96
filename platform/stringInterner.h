// stringInterner.h -- how the platform layer keeps the texts it hands out for the whole run.
#pragma once

#include "platform/types.h"

namespace Platform
{
   /// Interns a text: the same pointer for every equal text (ASCII case
   /// ignored unless caseSensitive; the first spelling wins), valid until
   /// the program ends.  Null text counts as "".
   typedef StringTableEntry (*StringInterner)(const char* text, bool caseSensitive);

   /// The engine's string table installs itself, so that platform texts and
   /// engine names compare by pointer.  Null puts back the default, which
   /// keeps its own never-freed copies.
   void setStringInterner(StringInterner interner);

   /// The text through the installed interner; never null.
   StringTableEntry internString(const char* text, bool caseSensitive = false);
}
