// posixFile.cpp -- File over POSIX file descriptors.
#include "platform/platformFile.h"
#include "platform/platformPaths.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
   /// Bytes that may still be written before writes fail (File::limitWritesForTests).
   std::atomic<U64> gWritesLeft{File::NoWriteLimit};
   // Atomic because it can be replaced while other threads open files; noteWritten loads it once,
   // so the null check and the call see the same pointer.
   std::atomic<File::WriteListener> gWriteListener{nullptr};

   /// How many of count bytes the write budget lets through; spends them.
   U32 takeWriteBudget(U32 count)
   {
      U64 left = gWritesLeft.load();
      // A failed exchange reloads left, so the grant is worked out again and two threads cannot
      // spend the same bytes. With 10 left, a request for 16 gets 10 and the next one gets 0.
      // NoWriteLimit skips the loop and is never counted down.
      while (left != File::NoWriteLimit)
      {
         const U64 granted = left < count ? left : count;
         if (gWritesLeft.compare_exchange_weak(left, left - granted))
            return U32(granted);
      }
      return count;
   }

   /// The process's file creation mask, read without changing it (setting
   /// umask to read it would race with other threads creating files).
   mode_t creationMask()
   {
      // The fallback when the status file cannot be opened or has no Umask line.
      mode_t mask = 022;
      if (FILE* status = std::fopen("/proc/self/status", "r"))
      {
         char line[256];
         while (std::fgets(line, sizeof(line), status))
         {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1)
            {
               mask = mode_t(value);
               break;
            }
         }
         std::fclose(status);
      }
      return mask;
   }
}

void File::limitWritesForTests(U64 bytes)
{
   gWritesLeft.store(bytes);
}

void File::setWriteListener(WriteListener listener)
{
   gWriteListener.store(listener);
}

void File::noteWritten(const char* path)
{
   if (const WriteListener listener = gWriteListener.load())
      listener(path);
}

File::~File()
{
   closeHandle();
}

File::Status File::statusFromLastError()
{
   // Depends on errno, so nothing that may change it can run between the failed call and this one.
   switch (errno)
   {
      case ENOENT:
      case ENOTDIR:
      case ENAMETOOLONG:
      case EMFILE:
      case ENFILE:
      case EBADF:
      case EACCES:
      case EPERM:
      case EROFS:
      case EISDIR:
      case ENOSPC:
      case EDQUOT:
      case EFBIG:
      case EIO:
      case EEXIST:
      case ELOOP:
         mStatus = IOError;
         break;
      default:
         mStatus = UnknownError;
         break;
   }
   return mStatus;
}

File::Status File::openPath(const char* path, AccessMode mode)
{
   if (mHandle >= 0)
      closeHandle();
   // Cleared before the first check, so a failed open leaves no capabilities from the previous
   // file.
   mCapabilities = 0;

   if (!path || !*path || std::strlen(path) > MaxPathLength)
      return mStatus = IOError;

   char real[MaxPathLength + 1];
   Platform::resolveOnDiskPath(path, real, sizeof(real));

   int flags = O_CLOEXEC | O_NONBLOCK;
   U32 capabilities = 0;
   switch (mode)
   {
      case Read:        flags |= O_RDONLY;                   capabilities = FileRead; break;
      case Write:       flags |= O_WRONLY | O_CREAT | O_TRUNC; capabilities = FileWrite; break;
      case ReadWrite:   flags |= O_RDWR | O_CREAT;           capabilities = FileRead | FileWrite; break;
      case WriteAppend: flags |= O_WRONLY | O_CREAT;         capabilities = FileWrite; break;
      case ReadWriteNew:
         // O_EXCL makes the open fail when the name exists, even as a symbolic link, so this mode
         // cannot pick up a file somebody else made. Mode 0600 below keeps the new file to its
         // owner.
         flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
         capabilities = FileRead | FileWrite;
         break;
      default:          return mStatus = IllegalCall;
   }

   // O_NONBLOCK keeps a FIFO from blocking the open; only plain files are
   // accepted, and they are then switched back to blocking I/O.
   int fd;
   do
      fd = ::open(real, flags, mode == ReadWriteNew ? 0600 : 0666);
   while (fd < 0 && errno == EINTR);
   if (fd < 0)
      return statusFromLastError();

   struct stat info;
   // Asks the open descriptor rather than the path, so the answer is about the very file that was
   // opened even if the name has since been replaced.
   if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
   {
      ::close(fd);
      return mStatus = IOError;
   }
   ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
   // Just created, so nobody else holds it: the lock is granted at once.
   if (mode == ReadWriteNew)
      ::flock(fd, LOCK_EX | LOCK_NB);

   mHandle = fd;
   mCapabilities = capabilities;
   mStatus = Ok;
   // Reported at opening, not at the first write, because O_CREAT or O_TRUNC may already have
   // changed the disk.
   if (mode != Read && mode != ReadWriteNew)
      noteWritten(real);
   return mStatus;
}

File::Status File::readBytes(U32 count, char* buffer, U32* bytesRead)
{
   if (bytesRead)
      *bytesRead = 0;
   // EOS stops reads too: after a short read, a seek to a position before the end has to restore
   // Ok first.
   if (mStatus != Ok || count == 0)
      return mStatus;

   U32 total = 0;
   while (total < count)
   {
      const ssize_t got = ::read(mHandle, buffer + total, count - total);
      if (got < 0)
      {
         if (errno == EINTR)
            continue;
         if (bytesRead)
            *bytesRead = total;
         return statusFromLastError();
      }
      if (got == 0)
         break;
      total += U32(got);
   }
   if (bytesRead)
      *bytesRead = total;
   // A request for 100 bytes with 60 left delivers 60, sets bytesRead to 60 and returns EOS;
   // asking for exactly 60 returns Ok.
   return mStatus = (total == count) ? Ok : EOS;
}

File::Status File::writeBytes(U32 count, const char* buffer, U32* bytesWritten)
{
   if (bytesWritten)
      *bytesWritten = 0;
   // Unlike reading, writing goes on from EOS, since the end of the file is where it grows.
   if ((mStatus != Ok && mStatus != EOS) || count == 0)
      return mStatus;

   // The budget is spent before writing, so bytes lost to a failed write are not given back.
   const U32 allowed = takeWriteBudget(count);
   U32 total = 0;
   while (total < allowed)
   {
      const ssize_t put = ::write(mHandle, buffer + total, allowed - total);
      if (put < 0)
      {
         if (errno == EINTR)
            continue;
         if (bytesWritten)
            *bytesWritten = total;
         return statusFromLastError();
      }
      total += U32(put);
   }
   if (bytesWritten)
      *bytesWritten = total;
   if (allowed < count)
   {
      // An exhausted budget is made to look like a full disk: the allowed part has been written
      // and counted, and the status becomes IOError.
      errno = ENOSPC;
      return statusFromLastError();
   }
   return mStatus = Ok;
}

File::Status File::seekTo(U32 position, bool absolute)
{
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;

   // A relative position carries a signed offset in its unsigned type: 0xFFFFFFFC moves back 4
   // bytes.
   const off_t target = absolute ? off_t(position) : off_t(S32(position));
   const off_t now = ::lseek(mHandle, target, absolute ? SEEK_SET : SEEK_CUR);
   if (now < 0)
      return statusFromLastError();

   struct stat info;
   if (::fstat(mHandle, &info) != 0)
      return statusFromLastError();
   // In a file of 100 bytes, position 99 gives Ok and 100 or beyond gives EOS; an empty file is at
   // EOS even at position 0.
   return mStatus = (now < info.st_size) ? Ok : EOS;
}

U32 File::tell() const
{
   if (mHandle < 0)
      return 0;
   const off_t now = ::lseek(mHandle, 0, SEEK_CUR);
   return now < 0 ? 0 : U32(now);
}

U64 File::byteSize() const
{
   // Callers get 0 for a closed or failed file as well as for an empty one.
   if (mHandle < 0 || (mStatus != Ok && mStatus != EOS))
      return 0;
   struct stat info;
   if (::fstat(mHandle, &info) != 0)
      return 0;
   return U64(info.st_size);
}

File::Status File::syncToDisk()
{
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;
   int result;
   do
      result = ::fsync(mHandle);
   while (result != 0 && errno == EINTR);
   // Success leaves mStatus alone, so a file at its end stays at EOS.
   return result == 0 ? mStatus : statusFromLastError();
}

File::Status File::takePermissionsOf(const char* path)
{
   if (mStatus != Ok && mStatus != EOS)
      return mStatus;
   struct stat info;
   bool existing = false;
   if (path && std::strlen(path) <= MaxPathLength)
   {
      char real[MaxPathLength + 1];
      Platform::resolveOnDiskPath(path, real, sizeof(real));
      existing = ::stat(real, &info) == 0 && S_ISREG(info.st_mode);
   }
   mode_t rights = existing ? (info.st_mode & 07777) : 0666;
   // fchmod does not apply the creation mask as open does, so it is taken off by hand: 0666 with
   // mask 022 gives 0644. Rights copied from an existing file are used as they are.
   if (!existing)
      rights &= ~creationMask();
   return ::fchmod(mHandle, rights) == 0 ? mStatus : statusFromLastError();
}

File::Status File::closeHandle()
{
   if (mHandle < 0)
      return mStatus = Closed;

   // POSIX leaves the descriptor closed even when close reports an error, so
   // it is never retried.
   const int result = ::close(mHandle);
   // Forgotten whatever close reported: the number may soon belong to another file, and a second
   // closeHandle must not close that one.
   mHandle = -1;
   mCapabilities = 0;
   if (result != 0 && errno != EINTR)
      return statusFromLastError();
   return mStatus = Closed;
}
