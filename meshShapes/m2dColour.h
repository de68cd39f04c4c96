// m2dColour.h -- the colour modes of the mesh shapes and the colour texts their script methods read and write.
#pragma once

#include "math/color.h"
#include "platform/types.h"

/// One enumeration serves fill modes, line modes and the line strip's
/// colour mode.  RAISE and DROP mean two-tone borders where a kind has
/// them; everywhere else they draw as FILL does.
enum m2dColourMode : S32
{
   m2dModeNone = 0,
   m2dModeFill = 1,
   m2dModeGradient = 2,
   m2dModeRaise = 3,
   m2dModeDrop = 4,
};

namespace m2dColour
{
   /// The mode whose name ("NONE", "FILL", "GRADIENT", "RAISE", "DROP")
   /// equals the text ignoring case; NONE for any other text, after a warning listing the names.
   S32 modeFromName(const char* name);
   /// The mode's name; "" for a value outside the table.
   const char* modeName(S32 mode);

   /// Reads three or four words of integers 0-255 (red, green, blue, alpha
   /// 255 when missing); each word's low eight bits are used, so 256 reads
   /// as 0 and -1 as 255.  Fewer than three words print
   /// "<origin> - Invalid Number of Elements! (<text>)" and give false,
   /// leaving `out` as it was.
   bool parse(const char* text, const char* origin, ColorF& out);
   /// "r g b a" as integers 0-255, in a script return buffer.
   const char* toText(const ColorF& colour);
}
