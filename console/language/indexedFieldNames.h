// indexedFieldNames.h -- the interned names of indexed fields (%obj.c[i] with i a count), kept by base name and index.
//
// `%obj.c[17]` is the dynamic field "c17": the base name followed by the
// index text, interned.  For an index that is a count (kept as KeptByIndex
// keeps) the interpreter keeps the interned joined name by base name and index, so an
// access neither writes the digits nor interns them again.  Interned names
// never change or go away while scripts run, so a kept name stays right.
#pragma once

#include "console/language/keptByIndex.h"

using IndexedFieldNames = KeptByIndex<StringTableEntry>;

/// The interpreter's names (one set per process, as the string table).
IndexedFieldNames& indexedFieldNames();
