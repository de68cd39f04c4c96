// fileTransferState.h -- what a connection keeps while it fetches missing resource files from its server or sends them to a client.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

class Stream;

/// Client side.  Every request strictly shrinks `missingFiles` or ends the
/// round, so a server that keeps declining cannot make the client ask
/// for ever.
struct FileDownloadState
{
   std::vector<std::string> missingFiles;   ///< still to fetch, in order
   std::vector<U8> buffer;                  ///< the file being received
   U32 downloadSize = 0;
   U32 bytesReceived = 0;
   U32 filesDownloaded = 0;                 ///< saved in the current round
   char lastFileError[256] = {};            ///< the error that started the round
   std::vector<std::string> lastRequest;    ///< the paths of the request in flight
   bool requestOutstanding = false;         ///< the server has not ended that request yet
};

/// Server side: the file being sent.  The stream is closed when the file is
/// done, when another request replaces it and with the connection.
struct FileUploadState
{
   Stream* stream = nullptr;
   U32 uploadSize = 0;
   U32 bytesSent = 0;

   FileUploadState() = default;
   FileUploadState(const FileUploadState&) = delete;
   FileUploadState& operator=(const FileUploadState&) = delete;
   ~FileUploadState() { close(); }
   void close();
};
