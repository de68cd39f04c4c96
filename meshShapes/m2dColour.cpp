// m2dColour.cpp -- colour mode names and colour texts of the mesh shapes.
#include "meshShapes/m2dColour.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleValidValues.h"
#include "platform/platformString.h"
#include "scene2d/qelText.h"

namespace
{
   // Converts colour modes to and from their names, and colours to and from script text. A mode's
   // number is its index in this table, so the order must match m2dColourMode; both lookups take
   // their limit from the table's size.
   const char* const ModeNames[] = { "NONE", "FILL", "GRADIENT", "RAISE", "DROP" };
   constexpr S32 ModeCount = S32(sizeof(ModeNames) / sizeof(ModeNames[0]));
}

S32 m2dColour::modeFromName(const char* name)
{
   for (S32 mode = 0; mode < ModeCount; mode++)
      if (!Platform::stricmp(name, ModeNames[mode]))
         return mode;
   Con::warnInvalidValue(name, U32(ModeCount), [](U32 i) { return ModeNames[i]; });
   return m2dModeNone;
}

const char* m2dColour::modeName(S32 mode)
{
   return mode >= 0 && mode < ModeCount ? ModeNames[mode] : "";
}

bool m2dColour::parse(const char* text, const char* origin, ColorF& out)
{
   const U32 words = qelGetWordCount(text);
   if (words < 3)
   {
      Con::warnf("%s - Invalid Number of Elements! (%s)", origin, text);
      return false;
   }
   // Alpha starts at 255 because the loop leaves it alone when only three words are given; a fifth
   // word and later ones are ignored.
   U8 channels[4] = { 0, 0, 0, 255 };
   for (U32 i = 0; i < 4 && i < words; i++)
      channels[i] = U8(Platform::atoi(qelGetWord(text, S32(i))) & 0xFF);
   out = ColorI(channels[0], channels[1], channels[2], channels[3]).toColorF();
   return true;
}

const char* m2dColour::toText(const ColorF& colour)
{
   const ColorI c = colour.toColorI();
   // Four values of at most three digits, three spaces and the terminator take 16 bytes.
   char* buffer = Con::allocReturnBuffer(32);
   Platform::sprintf(buffer, 32, "%d %d %d %d", c.red, c.green, c.blue, c.alpha);
   return buffer;
}
