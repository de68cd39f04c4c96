// screenShot.h -- writes a picture read back from the screen as a PNG or JPEG file.
#pragma once

#include "platform/types.h"

/// The file side of the script function screenShot: the caller reads the
/// back buffer (bottom row first, width x 3 bytes per row, tightly packed)
/// and hands the rows here.  The picture is written upright: the last row
/// given becomes the first row of the file.  format "JPEG" (exactly) writes
/// a JPEG, anything else a PNG.
///
/// A file outside the folders the game may write is refused with a message
/// (ResourceManager::checkWrite).  Prints "Failed to open file '%s'." and
/// returns false when the file cannot be opened; image writer failures are returned (the writers print them).
bool writeScreenShot(const char* fileName, const char* format, U32 width, U32 height, const U8* bottomUpRows);
