// fileDownloadRequestEvent.h -- a client's request for resource files it lacks.
#pragma once

#include "net/netEvent.h"

#include <string>
#include <vector>

/// Wire form: the count as a ranged integer 0..31 (5 bits), then each path
/// as a bit stream string (at most 255 characters).  The server answers the
/// paths in order until one file can be sent (NetConnection::
/// handleFileDownloadRequest); when none can, it says so once.
class FileDownloadRequestEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   DECLARE_CONOBJECT(FileDownloadRequestEvent);

   enum { MaxFileNames = 31 };

   FileDownloadRequestEvent() = default;
   /// The first 31 paths, printing "Sending request for file %s" for each.
   explicit FileDownloadRequestEvent(const std::vector<std::string>& paths);

   const std::vector<std::string>& paths() const { return mPaths; }

   void packData(NetConnection* connection, BitStream* stream) override;
   void unpackData(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

private:
   std::vector<std::string> mPaths;
};
