// streamRead.cpp -- fuzz target: the same reads on a MemStream and a FileStream over arbitrary bytes must agree.
#include "core/fileStream.h"
#include "core/filterStream.h"
#include "core/memStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{
   void check(bool ok)
   {
      if (!ok)
         std::abort();
   }

   /// Control bytes are taken from the input's start, cycling; the input is
   /// also the content of both streams.
   struct Control
   {
      const uint8_t* data;
      size_t size;
      size_t at = 0;
      U32 next() { return size ? data[at++ % size] : 0; }
      U32 next16() { return next() | (next() << 8); }
   };

   /// One read or move, applied to one stream; what it delivered.
   std::string apply(Stream& s, U32 op, U32 a, U32 b)
   {
      const U32 before = s.getPosition();
      std::string out;
      switch (op % 6)
      {
         case 0:
         {
            std::string bytes(a * 64 + b, '\0');
            s.read(U32(bytes.size()), &bytes[0]);
            const U32 got = s.getPosition() - before;
            check(got <= bytes.size());
            out = bytes.substr(0, got);
            break;
         }
         case 1:
         {
            const U32 size = 1 + b;
            std::string line(size + 8, '\x7f');
            s.readLine(&line[0], size);
            const size_t length = std::strlen(line.c_str());
            check(length < size);
            check(line[size] == '\x7f');          // nothing past the buffer
            out = line.substr(0, length);
            break;
         }
         case 2:
         {
            char text[Stream::StringBufferSize + 1];
            text[Stream::StringBufferSize] = '\x7f';
            s.readString(text);
            check(text[Stream::StringBufferSize] == '\x7f');
            out = text;
            break;
         }
         case 3:
         {
            U32 value = 0xA5A5A5A5;
            const bool ok = s.readU32(&value);
            check(ok ? s.getPosition() - before == 4 : value == 0xA5A5A5A5);
            out = ok ? std::to_string(value) : "fail";
            break;
         }
         case 4:
         {
            std::string text(b + 2, '\x7f');
            if (s.readLongString(b, &text[0]))
               out = text.substr(0, std::strlen(text.c_str()));
            else
               out = "fail";
            check(text[b + 1] == '\x7f');
            break;
         }
         case 5:
            s.setPosition(a <= s.getStreamSize() ? a : s.getStreamSize());
            break;
      }
      out += "@" + std::to_string(s.getPosition());
      return out;
   }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size > 1 << 16)
      return 0;

   char path[] = "/tmp/ombrastel-fuzz-stream-XXXXXX";
   const int fd = mkstemp(path);
   if (fd < 0)
      return 0;
   check(size == 0 || write(fd, data, size) == ssize_t(size));
   close(fd);

   std::string copy(reinterpret_cast<const char*>(data), size);
   MemStream memory(U32(size), size ? &copy[0] : nullptr, true, false);
   FileStream file;
   check(file.open(path, FileStream::Read));

   Control control{data, size};
   for (int step = 0; step < 64; step++)
   {
      const U32 op = control.next();
      const U32 a = control.next16() % (U32(size) + 2);
      const U32 b = control.next();
      // Reads past the end differ in their result and status by design;
      // what they deliver must be the same.  Moving resets both statuses.
      if (memory.getStatus() != Stream::Ok || file.getStatus() != Stream::Ok)
      {
         memory.setPosition(memory.getPosition());
         file.setPosition(memory.getPosition());
      }
      check(apply(memory, op, a, b) == apply(file, op, a, b));
   }

   // A window over the file stream reads what the window covers.
   const U32 start = size ? U32(data[0] % size) : 0;
   ResizeFilterStream window(&file, start, U32(size) - start);
   if (size)
   {
      std::string bytes(size, '\0');
      window.read(U32(size), &bytes[0]);
      check(bytes.compare(0, size - start, copy, start, size - start) == 0);
   }

   file.close();
   unlink(path);
   return 0;
}
