// qelStreamBlocks.cpp -- shared pieces of the 2D stream blocks: the deprecation switch, short strings and the files they fill.
#include "scene2d/qelStreamBlocks.h"

#include "core/fileStream.h"
#include "core/resourceManager.h"

#include <cstdio>
#include <cstring>

bool qelWarnFileDeprecated()
{
   return Con::getBoolVariable("$pref::QEL::warnFileDeprecated", false);
}

bool qelWriteShortString(Stream& stream, const char* text)
{
   const size_t length = text ? std::strlen(text) : 0;
   const U8 count = U8(length > 255 ? 255 : length);
   return stream.writeU8(count) && (count == 0 || stream.write(count, text));
}

bool qelReadShortString(Stream& stream, char buffer[Stream::StringBufferSize])
{
   buffer[0] = 0;
   U8 count = 0;
   if (!stream.readU8(&count))
      return false;
   // A typed read of the bytes, so a short read fails on every stream.
   for (U32 i = 0; i < count; i++)
   {
      U8 c = 0;
      if (!stream.readU8(&c))
      {
         buffer[0] = 0;
         return false;
      }
      buffer[i] = char(c);
   }
   buffer[count] = 0;
   return true;
}

const char* qelExpandFileName(char (&buffer)[1024], const char* name)
{
   return Con::resolveScriptPath(buffer, sizeof(buffer), name) ? buffer : name;
}

Stream* qelOpenReadStream(const char* path)
{
   if (ResourceManager* manager = ResourceManager::get())
      return manager->openStreamByName(path);
   FileStream* file = new FileStream();
   if (file->open(path, FileStream::Read))
      return file;
   delete file;
   return nullptr;
}

void qelCloseReadStream(Stream* stream)
{
   if (ResourceManager* manager = ResourceManager::get())
      manager->closeStream(stream);
   else
      delete stream;
}

bool qelLoadFile(const char* file, const char* cannotOpen, const char* cannotRead, const qelFileBody& loadBody,
                 const char* whatIsWrong)
{
   Stream* stream = qelOpenReadStream(file);
   if (!stream)
   {
      Con::warnf(cannotOpen, file);
      return false;
   }
   const bool loaded = loadBody(*stream);
   // A read past the end leaves EOS; anything else stopped on a value the
   // blocks refused (their own warning names it) just before the position.
   char fault[96];
   if (stream->getStatus() == Stream::EOS)
      std::snprintf(fault, sizeof(fault), "is cut short at byte %u", stream->getStreamSize());
   else
      std::snprintf(fault, sizeof(fault), "holds a value out of range before byte %u", stream->getPosition());
   qelCloseReadStream(stream);
   if (!loaded)
   {
      Con::warnf(cannotRead, file);
      if (whatIsWrong)
         Con::warnf(whatIsWrong, file, fault);
   }
   return loaded;
}

bool qelSaveFile(const char* file, const char* cannotOpen, const char* cannotWrite, const qelFileBody& saveBody)
{
   FileStream stream;
   if (!ResourceManager::openSave(stream, file, FileStream::Write))
   {
      Con::warnf(cannotOpen, file);
      return false;
   }
   const bool written = saveBody(stream);
   if (!stream.finish(written) || !written)
   {
      Con::warnf(cannotWrite, file);
      return false;
   }
   return true;
}
