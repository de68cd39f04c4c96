// qelStreamBlocks.cpp -- shared pieces of the 2D stream blocks: the deprecation switch and short strings.
#include "scene2d/qelStreamBlocks.h"

#include "core/fileStream.h"
#include "core/resourceManager.h"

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
