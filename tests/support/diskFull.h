// diskFull.h -- test helper: file writes that fail as on a full disk.
#pragma once

#include "platform/platformFile.h"

/// While alive every file write fails once `bytes` more bytes are written,
/// as on a full disk (what still fitted is written).
class DiskFullAfter
{
public:
   explicit DiskFullAfter(U64 bytes) { File::limitWritesForTests(bytes); }
   ~DiskFullAfter() { File::limitWritesForTests(File::NoWriteLimit); }
   DiskFullAfter(const DiskFullAfter&) = delete;
   DiskFullAfter& operator=(const DiskFullAfter&) = delete;
};
