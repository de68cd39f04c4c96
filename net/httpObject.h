// httpObject.h -- HTTPObject: a TCPObject that fetches one resource with HTTP/1.1 and hands its body to script line by line.
#pragma once

#include "net/httpReplyReader.h"
#include "net/tcpObject.h"

#include <string>

/// Size of the request target buffer, terminator included.
constexpr U32 HttpTargetCapacity = 8192;

/// The target with these bytes written as '%' and two upper-case hex digits:
/// 0 to 32, 128 to 255 and " # $ % & ' + - _ ~; every other byte is copied.
/// Before each input byte at least four bytes of `HttpTargetCapacity` must be
/// free, else the text is cut there (and `cut`, when given, is set).
std::string httpUrlEscape(const char* target, bool* cut = nullptr);

/// The host text sent in the "Host" header: the address without a leading
/// "ip:" (any case) and cut at its first ':'.
std::string httpHostOf(const char* address);

/// The request bytes.  Without post data (null):
///   "GET <target> HTTP/1.1\r\nHost: <host>\r\n\r\n"
/// with it:
///   "POST <target> HTTP/1.1\r\nHost: <host>\r\nContent-Type:
///   application/x-www-form-urlencoded\r\nContent-Length: <n>\r\n\r\n<data>"
/// The target is the path, or "path?query" when a query is given (empty
/// included), escaped as a whole.
std::string httpBuildRequest(const char* address, const char* path, const char* query, const char* postData);

/// One request at a time: `get` or `post` stores the request and connects;
/// the request goes out when the connection is established.  The script sees
/// onConnected, onDNSResolved, onDNSFailed, onConnectFailed, onDisconnect and
/// onLine with the lines of the reply's body (status and headers are dropped).
/// The object never closes the connection itself; a chunked body ends at its
/// last chunk, any other with the connection.
class HTTPObject : public TCPObject
{
   typedef TCPObject Parent;

public:
   DECLARE_CONOBJECT(HTTPObject);

   static void initPersistFields();

   /// A query of null sends the path alone.
   void get(const char* address, const char* path, const char* query);
   /// An empty query is not sent; the post data travels as the body.
   void post(const char* address, const char* path, const char* query, const char* postData);

   U32 consumeReceivedBytes(const U8* bytes, U32 length) override;
   /// The script's "onConnected" first, then the request is sent.
   void onConnected() override;
   void onConnectFailed() override;
   void onDisconnect() override;

   HttpReplyReader::State getReplyState() const { return mReply.getState(); }

private:
   void startRequest(const char* address, const char* path, const char* query, const char* postData);
   void forgetRequest();

   /// Passes body lines to `TCPObject::onLine` (the script's "onLine").
   class BodySink : public LineSink
   {
   public:
      explicit BodySink(HTTPObject& owner) : mOwner(owner) {}
      void takeLine(const char* line) override { mOwner.Parent::onLine(line); }

   private:
      HTTPObject& mOwner;
   };

   std::string mHost;
   std::string mPath;
   std::string mQuery;
   std::string mPostData;
   bool mHasRequest = false;
   bool mHasQuery = false;
   bool mHasPostData = false;
   HttpReplyReader mReply;
   BodySink mBody{*this};
};
