// httpObject.cpp -- HTTPObject: a TCPObject that fetches one resource with HTTP/1.1 and hands its body to script line by line.
#include "net/httpObject.h"

#include "console/console.h"
#include "platform/log.h"
#include "platform/platformString.h"

#include <cstring>

// Turns a get or post into one HTTP request over a TCP connection and feeds the reply back to the
// script. startRequest copies the arguments and connects; onConnected later builds the request
// from those copies and sends it. Received bytes go through mReply, which hands the body's lines
// to mBody and so to the script's onLine. onConnectFailed and onDisconnect drop the stored request
// before they call the parent, so a request the script starts from those callbacks is not wiped.
IMPLEMENT_CONOBJECT(HTTPObject);

namespace
{
   bool mustEscape(U8 c)
   {
      // '/', '?' and '=' pass unchanged but '%' does not, so text that is already escaped is
      // escaped again: "%20" becomes "%2520".
      return c <= 32 || c >= 128 || std::strchr("\"#$%&'+-_~", char(c)) != nullptr;
   }

   /// Free bytes the escaped target must leave before each input byte.
   constexpr U32 EscapeReserve = 4;
}

std::string httpUrlEscape(const char* target, bool* cut)
{
   static const char Hex[] = "0123456789ABCDEF";
   std::string out;
   if (cut)
      *cut = false;
   for (const U8* walk = reinterpret_cast<const U8*>(target); *walk; walk++)
   {
      // An escape takes three bytes and the terminator one. With 8188 bytes written four are free,
      // and a last escape ends at 8191; from 8189 on the loop stops, even when the next byte would
      // be copied as it is.
      if (HttpTargetCapacity - out.size() < EscapeReserve)
      {
         if (cut)
            *cut = true;
         break;
      }
      if (mustEscape(*walk))
      {
         out += '%';
         out += Hex[*walk >> 4];
         out += Hex[*walk & 15];
      }
      else
         out += char(*walk);
   }
   return out;
}

std::string httpHostOf(const char* address)
{
   if (Platform::strnicmp(address, "ip:", 3) == 0)
      address += 3;
   const char* colon = std::strchr(address, ':');
   return colon ? std::string(address, colon) : std::string(address);
}

std::string httpBuildRequest(const char* address, const char* path, const char* query, const char* postData)
{
   std::string target = path;
   if (query)
   {
      target += '?';
      target += query;
   }
   // The joined target is held in a buffer of the same capacity.
   if (target.size() > HttpTargetCapacity - 1)
      target.resize(HttpTargetCapacity - 1);
   bool cut = false;
   std::string escaped = httpUrlEscape(target.c_str(), &cut);
   if (cut)
      Log::warnf("HTTPObject - the request target does not fit in %u bytes once escaped; it was cut",
                 HttpTargetCapacity);

   std::string request = postData ? "POST " : "GET ";
   request += escaped;
   request += " HTTP/1.1\r\nHost: ";
   request += httpHostOf(address);
   request += "\r\n";
   if (postData)
   {
      request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
      // Counts the bytes appended below, which go out unescaped.
      request += std::to_string(std::strlen(postData));
      request += "\r\n\r\n";
      request += postData;
   }
   else
      request += "\r\n";
   return request;
}

void HTTPObject::initPersistFields()
{
   Parent::initPersistFields();
}

void HTTPObject::get(const char* address, const char* path, const char* query)
{
   startRequest(address, path, query, nullptr);
}

void HTTPObject::post(const char* address, const char* path, const char* query, const char* postData)
{
   // Unlike get, where an empty query still adds a '?' to the path.
   startRequest(address, path, query && query[0] ? query : nullptr, postData);
}

void HTTPObject::startRequest(const char* address, const char* path, const char* query, const char* postData)
{
   mHost = address;
   mPath = path;
   // Once copied into a string, null and empty look the same; the flags keep them apart for
   // httpBuildRequest.
   mHasQuery = query != nullptr;
   mQuery = query ? query : "";
   mHasPostData = postData != nullptr;
   mPostData = postData ? postData : "";
   mHasRequest = true;
   connect(address);
}

void HTTPObject::forgetRequest()
{
   mHost.clear();
   mPath.clear();
   mQuery.clear();
   mHasQuery = false;
   mHasRequest = false;
}

U32 HTTPObject::consumeReceivedBytes(const U8* bytes, U32 length)
{
   return mReply.consume(bytes, length, mBody);
}

void HTTPObject::onConnected()
{
   Parent::onConnected();
   // The script may have let the connection go or asked for another one.
   if (!mHasRequest || getSocket() == InvalidSocket || isDeleted())
      return;
   const std::string request = httpBuildRequest(mHost.c_str(), mPath.c_str(), mHasQuery ? mQuery.c_str() : nullptr,
                                                mHasPostData ? mPostData.c_str() : nullptr);
   send(reinterpret_cast<const U8*>(request.data()), U32(request.size()));
   // Drops whatever an earlier reply left in the reader and waits for a status line again.
   mReply.reset();
}

void HTTPObject::onConnectFailed()
{
   forgetRequest();
   Parent::onConnectFailed();
}

void HTTPObject::onDisconnect()
{
   forgetRequest();
   // An unfinished last line reaches onLine before the script hears of the disconnect.
   mReply.finish(mBody);
   Parent::onDisconnect();
}
