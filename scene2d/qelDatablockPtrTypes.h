// qelDatablockPtrTypes.h -- console types of fields that hold a 2D datablock by name.
#pragma once

#include "console/objects/consoleTypes.h"

/// Text in: one name, path or id of a datablock of the type's class (or, for
/// the base type, of any 2D datablock); "" clears the pointer silently.  Any
/// other object prints "Object '%s' is not a member of the '%s' data block
/// class" and leaves the pointer null; more than one argument prints "Cannot
/// set multiple args to a single pointer." and stores nothing.
/// Text out: the datablock's name, "" for null or an unnamed datablock.
DefineConsoleType(TypeqelBaseDatablockPtr)
DefineConsoleType(TypeqelImageMapDatablockPtr)
