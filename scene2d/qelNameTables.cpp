// qelNameTables.cpp -- the blend-factor and world-limit name tables.
#include "scene2d/qelNameTables.h"

#include "console/consoleValidValues.h"
#include "platform/platformString.h"

namespace
{
   // Values are the OpenGL enum numbers, so a looked-up factor can go to glBlendFunc unconverted.
   // Source and destination rows differ: DST_COLOR and SRC_ALPHA_SATURATE appear only here,
   // SRC_COLOR only in the destination table.
   const qelNameEntry gSrcBlendRows[] = {
      { "ZERO", 0 },          { "ONE", 1 },
      { "DST_COLOR", 774 },   { "ONE_MINUS_DST_COLOR", 775 },
      { "SRC_ALPHA", 770 },   { "ONE_MINUS_SRC_ALPHA", 771 },
      { "DST_ALPHA", 772 },   { "ONE_MINUS_DST_ALPHA", 773 },
      { "SRC_ALPHA_SATURATE", 776 },
   };
   const qelNameEntry gDstBlendRows[] = {
      { "ZERO", 0 },          { "ONE", 1 },
      { "SRC_COLOR", 768 },   { "ONE_MINUS_SRC_COLOR", 769 },
      { "SRC_ALPHA", 770 },   { "ONE_MINUS_SRC_ALPHA", 771 },
      { "DST_ALPHA", 772 },   { "ONE_MINUS_DST_ALPHA", 773 },
   };
   const qelNameEntry gWorldLimitRows[] = {
      { "OFF", 0 }, { "NULL", 1 }, { "RIGID", 2 }, { "BOUNCE", 3 }, { "CLAMP", 4 }, { "STICKY", 5 }, { "KILL", 6 },
   };

   // N is deduced from the array, so adding a row updates the table's count by itself.
   template <U32 N>
   constexpr qelNameTable table(const qelNameEntry (&rows)[N]) { return qelNameTable{ rows, N }; }
}

const qelNameTable gQelSrcBlendFactors = table(gSrcBlendRows);
const qelNameTable gQelDstBlendFactors = table(gDstBlendRows);
const qelNameTable gQelWorldLimitModes = table(gWorldLimitRows);

// Linear scan that returns the first match as a pointer into the static rows; a null name and an
// unknown one both give null.
const qelNameEntry* qelNameTable::find(const char* name) const
{
   if (name)
      for (U32 i = 0; i < count; i++)
         if (Platform::stricmp(entries[i].name, name) == 0)
            return &entries[i];
   return nullptr;
}

S32 qelNameTable::valueOf(const char* name, S32 missing) const
{
   const qelNameEntry* entry = find(name);
   return entry ? entry->value : missing;
}

// Values are unique within each table, so a name found in any case comes back in the table's
// spelling: "src_alpha" gives 770, and 770 gives "SRC_ALPHA".
const char* qelNameTable::nameOf(S32 value) const
{
   for (U32 i = 0; i < count; i++)
      if (entries[i].value == value)
         return entries[i].name;   // not interned: the table folds case and may hand back a script's spelling
   return "";
}

// Tests the row rather than the value, so a valid name whose value happens to equal `missing` does
// not trigger the warning.
S32 qelNameTable::valueOrWarn(const char* name, S32 missing) const
{
   if (const qelNameEntry* entry = find(name))
      return entry->value;
   warnInvalid(name);
   return missing;
}

void qelNameTable::warnInvalid(const char* given) const
{
   Con::warnInvalidValue(given, count, [this](U32 i) { return entries[i].name; });
}

// Absence needs -1 here because 0 is a real factor, ZERO.
S32 qelSrcBlendFactorFromName(const char* name) { return gQelSrcBlendFactors.valueOf(name, -1); }
const char* qelSrcBlendFactorToName(S32 value) { return gQelSrcBlendFactors.nameOf(value); }
S32 qelDstBlendFactorFromName(const char* name) { return gQelDstBlendFactors.valueOf(name, -1); }
const char* qelDstBlendFactorToName(S32 value) { return gQelDstBlendFactors.nameOf(value); }
// Modes take 0 to 6, so 7 cannot be mistaken for one; passed back to the name look-up, it gives
// the empty text.
S32 qelWorldLimitModeFromName(const char* name) { return gQelWorldLimitModes.valueOf(name, 7); }
const char* qelWorldLimitModeToName(S32 value) { return gQelWorldLimitModes.nameOf(value); }
