// resourcePath.cpp -- path texts of the resource tree.
#include "core/resourcePath.h"

#include "platform/platformPaths.h"

#include <cstring>

namespace ResourcePath
{

namespace
{
   /// Builds a normal-form path component by component.
   class PathBuilder
   {
   public:
      // Writes two bytes unconditionally, so the callers turn away a size below 2 first. With no
      // component added, the buffer already reads "/".
      PathBuilder(char* buffer, U32 size) : mBuffer(buffer), mSize(size)
      {
         mBuffer[0] = '/';
         mBuffer[1] = 0;
      }

      /// Adds the components of text (length bytes); ".." pops one unless
      /// refuseParent is set, in which case it fails.
      bool add(const char* text, U32 length, bool refuseParent = false)
      {
         // Each round skips separators, then takes the run up to the next one. For "a/./b\..\c" it
         // pushes a, skips ".", pushes b, pops it and pushes c, giving "/a/c".
         U32 i = 0;
         while (i < length)
         {
            while (i < length && isSeparator(text[i]))
               i++;
            U32 start = i;
            while (i < length && !isSeparator(text[i]))
               i++;
            const U32 count = i - start;
            if (count == 0 || (count == 1 && text[start] == '.'))
               continue;
            if (count == 2 && text[start] == '.' && text[start + 1] == '.')
            {
               // Fails without setting mOverflow, which lets joinArchiveEntry tell a refused name
               // from one that is too long.
               if (refuseParent)
                  return false;
               pop();
               continue;
            }
            if (!push(text + start, count))
            {
               mOverflow = true;
               return false;
            }
         }
         return true;
      }

      bool overflowed() const { return mOverflow; }
      // The root counts as 1 for its slash. A pushed component makes the length at least 2, so a
      // result of 1 means that nothing is left.
      U32  length() const { return mLength == 0 ? 1 : mLength; }

   private:
      static bool isSeparator(char c) { return c == '/' || c == '\\'; }

      bool push(const char* component, U32 count)
      {
         // Counts the slash, the component and the NUL, in 64 bits so the sum cannot wrap. With
         // mLength 4 and size 8, "ab" just fits (8) and "abc" does not (9). A refused push leaves
         // the buffer as it was.
         if (U64(mLength) + 1 + count + 1 > mSize)
            return false;
         // Overwrites the old NUL, or at mLength 0 the root's own slash, so the first component
         // gives "/a" and not "//a".
         mBuffer[mLength] = '/';
         std::memcpy(mBuffer + mLength + 1, component, count);
         mLength += 1 + count;
         mBuffer[mLength] = 0;
         return true;
      }

      void pop()
      {
         // Walks back to the last slash, then drops that too: "/a/bc" goes from length 5 to 3,
         // then to 2, leaving "/a". At the root neither step runs.
         while (mLength > 0 && mBuffer[mLength - 1] != '/')
            mLength--;
         if (mLength > 0)
            mLength--;
         if (mLength == 0)
         {
            mBuffer[0] = '/';
            mBuffer[1] = 0;
         }
         else
            mBuffer[mLength] = 0;
      }

      char* mBuffer;
      U32   mSize;
      U32   mLength = 0;     ///< 0 stands for the root "/"
      bool  mOverflow = false;
   };

   void clear(char* buffer, U32 size)
   {
      if (size > 0)
         buffer[0] = 0;
   }
}

bool normalize(const char* path, char* buffer, U32 size, const char* base)
{
   if (size < 2)
   {
      clear(buffer, size);
      return false;
   }
   path = path ? path : "";
   PathBuilder builder(buffer, size);
   // The base goes in first so that ".." in path can climb out of it: base "/game" with "../x"
   // gives "/x". Neither text may overlap buffer, which the builder has already begun to
   // overwrite.
   if (path[0] != '/' && path[0] != '\\')
   {
      const char* start = base ? base : Platform::workingDirectory();
      start = start ? start : "";
      if (!builder.add(start, U32(std::strlen(start))))
      {
         clear(buffer, size);
         return false;
      }
   }
   if (!builder.add(path, U32(std::strlen(path))))
   {
      clear(buffer, size);
      return false;
   }
   return true;
}

bool split(const char* path, char* directory, char* name, U32 size)
{
   // Both outputs are emptied before path is read, so every failure leaves them empty, and path
   // must not share memory with either.
   clear(directory, size);
   clear(name, size);
   const char* slash = path ? std::strrchr(path, '/') : nullptr;
   if (!slash || !slash[1])
      return false;
   // For a file at the root the slash itself is the folder: "/a" gives "/" and "a", while "/a/b"
   // gives "/a" and "b".
   const U32 directoryLength = slash == path ? 1 : U32(slash - path);
   const U32 nameLength = U32(std::strlen(slash + 1));
   if (directoryLength >= size || nameLength >= size)
      return false;
   std::memcpy(directory, path, directoryLength);
   directory[directoryLength] = 0;
   std::memcpy(name, slash + 1, nameLength + 1);
   return true;
}

bool join(const char* folder, const char* name, char* buffer, U32 size)
{
   folder = folder ? folder : "";
   name = name ? name : "";
   const U32 folderLength = U32(std::strlen(folder));
   const U32 nameLength = U32(std::strlen(name));
   // An empty folder gets no slash, so the name stays relative. The parts are copied as they
   // stand, and a ".." in them survives.
   const bool slash = folderLength > 0 && folder[folderLength - 1] != '/';
   if (U64(folderLength) + (slash ? 1 : 0) + nameLength + 1 > size)
   {
      clear(buffer, size);
      return false;
   }
   std::memcpy(buffer, folder, folderLength);
   U32 length = folderLength;
   if (slash)
      buffer[length++] = '/';
   std::memcpy(buffer + length, name, nameLength + 1);
   return true;
}

bool isInside(const char* path, const char* folder)
{
   if (!path || !folder || !*folder)
      return false;
   // The general test below would look for a slash or NUL at path[1] and so reject "/a".
   if (folder[0] == '/' && folder[1] == 0)
      return path[0] == '/';
   const dsize_t length = std::strlen(folder);
   // The character after the match keeps "/game/data2" out of "/game/data". Equal prefixes mean
   // path has at least length characters, so path[length] is within the text.
   return std::strncmp(path, folder, length) == 0 && (path[length] == 0 || path[length] == '/');
}

EntryJoin joinArchiveEntry(const char* archiveDirectory, const char* archiveName, const char* entryName,
                           char* buffer, U32 size)
{
   if (size < 2)
   {
      clear(buffer, size);
      return EntryJoin::TooLong;
   }
   entryName = entryName ? entryName : "";
   // Must be tested here, because add skips leading separators and would turn "/x" into an
   // ordinary "x".
   if (entryName[0] == '/' || entryName[0] == '\\')
   {
      clear(buffer, size);
      return EntryJoin::Unsafe;
   }

   // The entry's own components first: an unsafe name is refused before
   // anything about the archive is looked at.
   PathBuilder entry(buffer, size);
   if (!entry.add(entryName, U32(std::strlen(entryName)), true))
   {
      const bool tooLong = entry.overflowed();
      clear(buffer, size);
      return tooLong ? EntryJoin::TooLong : EntryJoin::Unsafe;
   }
   if (entry.length() <= 1)
   {
      clear(buffer, size);
      return EntryJoin::Empty;
   }

   archiveDirectory = archiveDirectory ? archiveDirectory : "";
   archiveName = archiveName ? archiveName : "";
   // Only the last extension goes: "data.tar.gz" gives the stem "data.tar". A name without a dot
   // is used whole.
   const char* dot = std::strrchr(archiveName, '.');
   const U32 stemLength = dot ? U32(dot - archiveName) : U32(std::strlen(archiveName));

   // Starts again in the same buffer, discarding the trial path built above. The directory may
   // contain "..", but the stem and the entry may not, so neither can pop a folder that was added
   // before it.
   PathBuilder joined(buffer, size);
   const bool ok = joined.add(archiveDirectory, U32(std::strlen(archiveDirectory))) &&
                   joined.add(archiveName, stemLength, true) &&
                   joined.add(entryName, U32(std::strlen(entryName)), true);
   if (!ok)
   {
      const bool tooLong = joined.overflowed();
      clear(buffer, size);
      return tooLong ? EntryJoin::TooLong : EntryJoin::Unsafe;
   }
   return EntryJoin::Joined;
}

} // namespace ResourcePath
