// indexedFieldKey.h -- the dynamic field a field access names by a field name and an index text.
#pragma once

#include "console/objects/dynamicFieldKey.h"

/// The joined name of slotName (interned) and a short index text (not
/// empty), cut to the longest field name and interned; the names of the
/// index texts met last are kept by their text, so an index that comes
/// again writes and interns nothing.
StringTableEntry indexedFieldName(StringTableEntry slotName, const char* index);

/// The key of the dynamic field that an access of slotName (interned) with
/// index (null or "" for none) reaches: the key of the joined name.
inline DynamicFieldKey indexedFieldKey(StringTableEntry slotName, const char* index)
{
   return DynamicFieldKey::of(index && *index ? indexedFieldName(slotName, index) : slotName);
}
