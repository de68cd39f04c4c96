// fileTransferPath.h -- which files may travel over a connection, and how large a download may be.
#pragma once

#include "platform/types.h"

/// The settings of file transfer (script: $Pref::Net::MaxDownloadSize,
/// $Pref::Net::AllowScriptTransfer).
struct FileTransferSettings
{
   enum { DefaultMaxDownloadSize = 16 * 1024 * 1024 };
   /// Bytes; a larger announced file ends the connection before anything is
   /// allocated.  Values below 0 read as 0.
   static S32 maxDownloadSize;
   /// Off: script and compiled-script files are neither sent nor saved.
   static bool allowScriptTransfer;
};

/// Why the path may not be sent by a server or saved by a client, or null
/// when it may.  Refused always: empty and absolute paths (also "C:..."),
/// ".." components and paths in the preferences folder; refused unless
/// allowScriptTransfer: the script extensions ".cs", ".gui", ".mis" and the
/// compiled ".dso" and ".edso" (any letter case).
const char* fileTransferRefusal(const char* path);
