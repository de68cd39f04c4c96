// redBookDrives.cpp -- CD drives for CD audio: none on this platform, so every redbook call reports that no device exists.
#include "platform/redBook.h"

void RedBookDevice::enumerateDrives()
{
   // Linux desktops no longer route CD audio through a playback device of
   // the drive; the list stays empty, exactly as on a machine without drives.
}
