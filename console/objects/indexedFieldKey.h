// indexedFieldKey.h -- the dynamic field a field access names by a field name and an index text.
#pragma once

#include "console/objects/dynamicFieldKey.h"

/// The key of the dynamic field that an access of slotName (interned) with
/// index (null or "" for none) reaches: the key of the joined name (cut to
/// the longest field name), interned on first use; the keys of the short
/// index texts met last are kept by their text, so an index that comes
/// again writes and interns nothing.
DynamicFieldKey indexedFieldKey(StringTableEntry slotName, const char* index);
