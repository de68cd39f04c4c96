// resourceTestSupport.h -- temporary folders, real zip tools and console capture for the resource and zip tests.
#pragma once

#include "console/console.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "support/diskFull.h"
#include "support/pythonInterpreter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace resourceTest
{
   namespace fs = std::filesystem;

   /// A fresh folder under the system's temporary folder, removed with its
   /// contents at the end of the test.
   class TempFolder
   {
   public:
      TempFolder()
      {
         std::string pattern = (fs::temp_directory_path() / "ombrastel-res-XXXXXX").string();
         std::vector<char> buffer(pattern.begin(), pattern.end());
         buffer.push_back(0);
         const char* made = ::mkdtemp(buffer.data());
         mPath = made ? made : "";
      }
      ~TempFolder()
      {
         std::error_code ignored;
         fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ignored);
         fs::remove_all(mPath, ignored);
      }
      const std::string& path() const { return mPath; }
      std::string operator/(const std::string& name) const { return mPath + "/" + name; }

   private:
      std::string mPath;
   };

   inline void writeFile(const std::string& path, const std::string& bytes)
   {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream out(path, std::ios::binary);
      out << bytes;
   }

   /// The names of the ".tmp" files below folder (saves left half-done).
   inline std::vector<std::string> tempFilesBelow(const std::string& folder)
   {
      std::vector<std::string> names;
      std::error_code ignored;
      for (fs::recursive_directory_iterator it(folder, ignored), end; it != end; it.increment(ignored))
         if (it->path().extension() == ".tmp")
            names.push_back(it->path().string());
      return names;
   }

   inline std::string readFile(const std::string& path)
   {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
   }

   inline std::string quoted(const std::string& text)
   {
      std::string out = "'";
      for (char c : text)
         out += c == '\'' ? std::string("'\\''") : std::string(1, c);
      return out + "'";
   }

   /// Runs a shell command of the test (never engine code); its exit status.
   inline int run(const std::string& command)
   {
      const int status = std::system((command + " >/dev/null 2>&1").c_str());
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   }

   /// Runs a command and returns what it printed on standard output.
   inline std::string output(const std::string& command)
   {
      std::string text;
      if (FILE* pipe = ::popen(command.c_str(), "r"))
      {
         char block[4096];
         size_t n;
         while ((n = std::fread(block, 1, sizeof(block), pipe)) > 0)
            text.append(block, n);
         ::pclose(pipe);
      }
      return text;
   }

   /// Runs a python script given as text.
   inline int python(const std::string& script)
   {
      return run(std::string(pythonInterpreter()) + " -c " + quoted(script));
   }

   /// Writes a zip of one deflated entry made by python's zipfile, then
   /// overwrites the entry's size fields in its local header and its
   /// directory record with the values given (negative: left as made): an
   /// archive that lies about its entry.
   inline int zipWithClaimedSizes(const std::string& path, const std::string& name, const std::string& bytes,
                                  long long uncompressed, long long compressed = -1)
   {
      fs::create_directories(fs::path(path).parent_path());
      std::string hex;
      for (unsigned char c : bytes)
      {
         static const char digits[] = "0123456789abcdef";
         hex += digits[c >> 4];
         hex += digits[c & 15];
      }
      return python("import io, struct, zipfile\n"
                    "buffer = io.BytesIO()\n"
                    "with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                    "  z.writestr('" + name + "', bytes.fromhex('" + hex + "'))\n"
                    "b = bytearray(buffer.getvalue())\n"
                    "central = b.find(b'PK\\x01\\x02')\n"
                    "for value, fields in ((" + std::to_string(compressed) + ", (18, central + 20)), (" +
                    std::to_string(uncompressed) + ", (22, central + 24))):\n"
                    "  for at in fields:\n"
                    "    if value >= 0: struct.pack_into('<I', b, at, value)\n"
                    "open('" + path + "', 'wb').write(b)\n");
   }

   /// Text that deflates well but is not trivial.
   inline std::string sampleText(int lines, const std::string& tag)
   {
      std::string text;
      for (int i = 0; i < lines; i++)
         text += tag + " line " + std::to_string(i) + " of the sample text, with some words to compress.\n";
      return text;
   }

   /// Bytes that barely compress (a fixed pseudo-random sequence).
   inline std::string noiseBytes(size_t count, unsigned seed)
   {
      std::string bytes(count, 0);
      for (size_t i = 0; i < count; i++)
      {
         seed = seed * 1103515245u + 12345u;
         bytes[i] = char(seed >> 16);
      }
      return bytes;
   }

   /// Reads a stream from its position to its size in blocks; fails the
   /// test when a read fails before the end (unless allowFailure).
   inline std::string readAll(Stream* stream, bool* ok = nullptr)
   {
      std::string bytes;
      char block[1000];
      bool good = true;
      while (stream->getPosition() < stream->getStreamSize())
      {
         const U32 before = stream->getPosition();
         const U32 want = std::min<U32>(sizeof(block), stream->getStreamSize() - before);
         if (!stream->read(want, block))
         {
            good = false;
            break;
         }
         const U32 got = stream->getPosition() - before;
         bytes.append(block, got);
         if (got == 0)
         {
            good = false;
            break;
         }
      }
      if (ok)
         *ok = good;
      return bytes;
   }

   /// Records what the console prints while alive.
   class ConsoleLog
   {
   public:
      ConsoleLog()
      {
         Con::init();
         lines().clear();
         Con::addConsumer(&record);
      }
      ~ConsoleLog() { Con::removeConsumer(&record); }

      static std::vector<std::pair<S32, std::string>>& lines()
      {
         static std::vector<std::pair<S32, std::string>> recorded;
         return recorded;
      }
      bool saw(const std::string& text) const
      {
         for (const auto& line : lines())
            if (line.second == text)
               return true;
         return false;
      }
      /// Lines at a level that contain part.
      int countContaining(const std::string& part, S32 level) const
      {
         int n = 0;
         for (const auto& line : lines())
            if (line.first == level && line.second.find(part) != std::string::npos)
               n++;
         return n;
      }
      int countAtLevel(S32 level) const
      {
         int n = 0;
         for (const auto& line : lines())
            n += line.first == level;
         return n;
      }
      void clear() { lines().clear(); }

   private:
      static void record(S32 level, const char* text) { lines().emplace_back(level, text); }
   };

   /// The global resource manager for one test.
   class ManagerScope
   {
   public:
      ManagerScope() { ResourceManager::create(); }
      ~ManagerScope() { ResourceManager::destroy(); }
      ResourceManager* operator->() const { return ResourceManager::get(); }
      ResourceManager& operator*() const { return *ResourceManager::get(); }
   };
} // namespace resourceTest
