// qelNameTables.h -- the name tables of blend factors, world-limit modes and the physics modes.
#pragma once

#include "platform/types.h"

/// One row of a name table: a script name and its value.
struct qelNameEntry
{
   const char* name;
   S32 value;
};

/// A table searched in order, names compared ignoring case.
struct qelNameTable
{
   const qelNameEntry* entries;
   U32 count;

   /// The value of `name`, or `missing` when the table has no such name (or the name is null).
   S32 valueOf(const char* name, S32 missing) const;
   /// The table's own spelling of `value`'s name (static text); the empty text when the table has no such value.
   const char* nameOf(S32 value) const;
   /// `valueOf` for a name a script gave: an absent name also gets the warning that lists the table's names.
   S32 valueOrWarn(const char* name, S32 missing) const;
   /// Warns that `given` is none of the table's names, listing them.
   void warnInvalid(const char* given) const;
   /// The row of `name`; null when absent.
   const qelNameEntry* find(const char* name) const;
};

extern const qelNameTable gQelSrcBlendFactors;   ///< GL source blend factors
extern const qelNameTable gQelDstBlendFactors;   ///< GL destination blend factors
extern const qelNameTable gQelWorldLimitModes;   ///< "OFF" 0 .. "KILL" 6

/// GL value of a source blend factor name, -1 when absent.
S32 qelSrcBlendFactorFromName(const char* name);
const char* qelSrcBlendFactorToName(S32 value);
S32 qelDstBlendFactorFromName(const char* name);
const char* qelDstBlendFactorToName(S32 value);
/// World-limit mode of a name; 7 (one past the table) when absent.
S32 qelWorldLimitModeFromName(const char* name);
const char* qelWorldLimitModeToName(S32 value);
