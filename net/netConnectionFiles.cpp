// netConnectionFiles.cpp -- a connection's file transfer: the client's download rounds and the server's chunked uploads.
#include "net/netConnection.h"

#include "console/consoleCalls.h"
#include "console/consoleOutput.h"
#include "console/consoleVariables.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "net/connectionMessageEvent.h"
#include "net/fileChunkEvent.h"
#include "net/fileDownloadRequestEvent.h"
#include "net/fileTransferPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
   // The first burst queues this many chunks. A file needing fewer, say 10, is sent by the first
   // 10 calls and closed by the 11th, all within handleFileDownloadRequest.
   enum { ChunksInFlight = 32 };

   bool existsLocally(const std::string& path)
   {
      ResourceManager* manager = ResourceManager::get();
      return manager && manager->find(path.c_str()) != nullptr;
   }
}

// The stream goes back to the resource manager while one exists. The pointer is cleared either
// way, so a repeated call does nothing.
void FileUploadState::close()
{
   if (stream && ResourceManager::get())
      ResourceManager::get()->closeStream(stream);
   stream = nullptr;
}

//-----------------------------------------------------------------------------
// Client

void NetConnection::beginFileDownloads(const std::vector<std::string>& paths)
{
   // The pending error must be copied before it is cleared: loadNextGhostAlwaysObject reports it
   // again if this round fetches nothing.
   std::snprintf(mDownload.lastFileError, sizeof(mDownload.lastFileError), "%s", mLastError);
   mLastError[0] = 0;
   mDownload.filesDownloaded = 0;
   // Paths are appended, so anything still queued from before stays ahead of the new ones.
   mDownload.missingFiles.insert(mDownload.missingFiles.end(), paths.begin(), paths.end());
   sendNextFileDownloadRequest();
}

// Asks for the whole remaining list in one request, after dropping refused paths and leading ones
// already present. With nothing left it ends the round and hands control back to
// updateGhostAlways.
void NetConnection::sendNextFileDownloadRequest()
{
   std::vector<std::string>& missing = mDownload.missingFiles;
   // A server must never be able to plant scripts or files outside the game.
   missing.erase(std::remove_if(missing.begin(), missing.end(),
                                [](const std::string& path) {
                                   const char* why = fileTransferRefusal(path.c_str());
                                   if (why)
                                      Con::warnf("Not downloading '%s': %s.", path.c_str(), why);
                                   return why != nullptr;
                                }),
                 missing.end());
   const bool never = Con::getBoolVariable("$NetConnection::neverDownloadFiles");
   // Only the front is tested. For a list of a, b, c with a and c present locally, the request
   // still names b and c, and c is dropped once it reaches the front.
   while (!missing.empty() && (never || existsLocally(missing.front())))
      missing.erase(missing.begin());

   if (missing.empty())
   {
      mDownload.requestOutstanding = false;
      mDownload.lastRequest.clear();
      updateGhostAlways();
      return;
   }
   FileDownloadRequestEvent* request = new FileDownloadRequestEvent(missing);
   // Must be read before the event is posted. This is the list handleFileTransferMessage removes
   // when the server ends the request.
   mDownload.lastRequest = request->paths();
   mDownload.requestOutstanding = true;
   postNetEvent(request);
}

// For types other than SendNextDownloadRequest, the sequence argument is taken as the size in
// bytes of the file at the front of missingFiles.
void NetConnection::handleFileTransferMessage(U32 type, U32 sequence)
{
   if (!isConnectionToServer())
      return;
   if (type == ConnectionMessageEvent::SendNextDownloadRequest)
   {
      // The end of the request: whatever of it is still missing was declined,
      // and asking again would only be declined again.
      if (!mDownload.requestOutstanding)
         return;
      // Clearing the flag makes a second end message for the same request a no-op.
      mDownload.requestOutstanding = false;
      std::vector<std::string>& missing = mDownload.missingFiles;
      for (const std::string& asked : mDownload.lastRequest)
         missing.erase(std::remove(missing.begin(), missing.end(), asked), missing.end());
      sendNextFileDownloadRequest();
      return;
   }

   if (mDownload.missingFiles.empty())
      return;   // nothing was asked for
   // A negative setting counts as 0, which lets only empty files through.
   const U32 limit = U32(std::max(FileTransferSettings::maxDownloadSize, 0));
   if (sequence > limit)
   {
      Con::errorf("The server offers %s with %u bytes, more than $Pref::Net::MaxDownloadSize (%u).",
                  mDownload.missingFiles.front().c_str(), sequence, limit);
      setLastError("File from server is too large.");
      return;
   }
   mDownload.downloadSize = sequence;
   // The full size is allocated up front, so chunkReceived can copy each chunk straight to its
   // offset.
   mDownload.buffer.assign(sequence, 0);
   mDownload.bytesReceived = 0;
   if (sequence == 0)
      saveDownloadedFile();   // no chunk will follow
}

// Chunks carry no name, so the data belongs to the front of missingFiles. A zero length means the
// server cannot send that file: the entry is dropped and no new request is made.
void NetConnection::chunkReceived(const U8* data, U32 length)
{
   std::vector<std::string>& missing = mDownload.missingFiles;
   if (length == 0)
   {
      mDownload.buffer = std::vector<U8>();
      mDownload.downloadSize = mDownload.bytesReceived = 0;
      if (!missing.empty())
         missing.erase(missing.begin());
      return;
   }
   // The sum is made in 64 bits so that it cannot wrap. With 960 of 1000 bytes received, a chunk
   // of 64 gives 1024 and is rejected before the copy.
   if (missing.empty() || U64(mDownload.bytesReceived) + length > mDownload.downloadSize)
   {
      setLastError("Invalid file chunk from server.");
      return;
   }
   std::memcpy(mDownload.buffer.data() + mDownload.bytesReceived, data, length);
   mDownload.bytesReceived += length;
   // The last chunk goes directly to saving, so the script callback below runs only for partial
   // progress.
   if (mDownload.bytesReceived == mDownload.downloadSize)
   {
      saveDownloadedFile();
      return;
   }
   char received[16], size[16];
   std::snprintf(received, sizeof(received), "%u", mDownload.bytesReceived);
   std::snprintf(size, sizeof(size), "%u", mDownload.downloadSize);
   Con::executef(4, "onFileChunkReceived", missing.front().c_str(), received, size);
}

// Needs a non-empty missingFiles; both callers test that first. On failure the path stays queued
// and the last error is set.
void NetConnection::saveDownloadedFile()
{
   std::vector<std::string>& missing = mDownload.missingFiles;
   const std::string path = missing.front();
   Con::printf("Saving file %s.", path.c_str());
   FileStream file;
   if (fileTransferRefusal(path.c_str()) || !ResourceManager::openSave(file, path.c_str(), FileStream::Write))
   {
      setLastError("Couldn't open file downloaded by server.");
      return;
   }
   // The file counts as saved only if finish() succeeds as well as the write.
   const bool saved = file.write(U32(mDownload.buffer.size()), mDownload.buffer.data()) && file.finish();
   if (!saved)
   {
      setLastError("Couldn't save file downloaded by server.");
      return;
   }
   missing.erase(missing.begin());
   // updateGhostAlways reads this count to tell whether the round brought anything new.
   mDownload.filesDownloaded++;
   mDownload.buffer = std::vector<U8>();
   mDownload.downloadSize = mDownload.bytesReceived = 0;
   sendNextFileDownloadRequest();
}

//-----------------------------------------------------------------------------
// Server

bool NetConnection::handleFileDownloadRequest(const char* path)
{
   // Answering with the end of the request makes the client drop every path it asked for instead
   // of waiting.
   if (!path || Con::getBoolVariable("$NetConnection::neverUploadFiles"))
   {
      postConnectionMessage(ConnectionMessageEvent::SendNextDownloadRequest, 0, 0);
      return false;
   }
   // A connection has one upload at a time, so a new request abandons the stream still open.
   mUpload.close();
   ResourceManager* manager = ResourceManager::get();
   const char* refusal = fileTransferRefusal(path);
   if (refusal)
      Con::warnf("Refusing to send '%s': %s.", path, refusal);
   mUpload.stream = refusal || !manager ? nullptr : manager->openStreamByName(path);
   if (!mUpload.stream)
   {
      Con::printf("No such file '%s'.", path);
      // An empty chunk is the sign for the client to give up on this file.
      postNetEvent(new FileChunkEvent());
      return false;
   }
   Con::printf("Sending file '%s'.", path);
   mUpload.uploadSize = mUpload.stream->getStreamSize();
   mUpload.bytesSent = 0;
   // The size has to be posted ahead of the chunks, because the client allocates its buffer when
   // it arrives.
   postConnectionMessage(ConnectionMessageEvent::FileDownloadSizeMessage, mUpload.uploadSize, 0);
   for (U32 i = 0; i < ChunksInFlight; i++)
      sendNextFileChunk();
   return true;
}

// Sends at most one chunk per call. The stream is closed by the call after the last chunk, not by
// the one that sends it.
void NetConnection::sendNextFileChunk()
{
   if (!mUpload.stream)
      return;
   if (mUpload.bytesSent >= mUpload.uploadSize)
   {
      mUpload.close();
      return;
   }
   U8 chunk[FileChunkEvent::ChunkSize];
   const U32 length = std::min<U32>(FileChunkEvent::ChunkSize, mUpload.uploadSize - mUpload.bytesSent);
   if (!mUpload.stream->read(length, chunk))
   {
      Con::errorf("Could not read the file being sent: the client's download stops here.");
      mUpload.close();
      return;
   }
   mUpload.bytesSent += length;
   postNetEvent(new FileChunkEvent(chunk, length));
}
