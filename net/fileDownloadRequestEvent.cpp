// fileDownloadRequestEvent.cpp -- packing a file request and answering it on the server.
#include "net/fileDownloadRequestEvent.h"

#include "console/consoleOutput.h"
#include "core/bitStream.h"
#include "net/netConnection.h"

// Carries a client's list of wanted files to the server and answers it there. The sender caps the
// list, packData and unpackData agree on the count and order, and process offers the paths to the
// connection one by one.
IMPLEMENT_CO_NETEVENT(FileDownloadRequestEvent, NetEvent::DirClientToServer);

FileDownloadRequestEvent::FileDownloadRequestEvent(const std::vector<std::string>& paths)
{
   for (const std::string& path : paths)
   {
      // Keeps the count within the range packData can write: of 40 paths, the first 31 are
      // announced and sent.
      if (mPaths.size() == MaxFileNames)
         break;
      Con::printf("Sending request for file %s", path.c_str());
      mPaths.push_back(path);
   }
}

void FileDownloadRequestEvent::packData(NetConnection*, BitStream* stream)
{
   stream->writeIntInRange(S32(mPaths.size()), 0, MaxFileNames);
   for (const std::string& path : mPaths)
      stream->writeString(path.c_str());
}

void FileDownloadRequestEvent::unpackData(NetConnection*, BitStream* stream)
{
   const S32 count = stream->readIntInRange(0, MaxFileNames);
   char path[256];
   // A stream error ends the loop early, so a false count cannot keep it reading.
   for (S32 i = 0; i < count && !stream->hasError(); i++)
   {
      stream->readString(path);
      mPaths.push_back(path);
   }
}

void FileDownloadRequestEvent::process(NetConnection* connection)
{
   for (const std::string& path : mPaths)
      if (connection->handleFileDownloadRequest(path.c_str()))
         return;
   // Reached when no path was accepted, or the list was empty; the null path makes that one
   // refusal.
   connection->handleFileDownloadRequest(nullptr);
}
