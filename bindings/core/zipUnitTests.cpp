// zipUnitTests.cpp -- the compiled-in zip checks "Zip/Misc", "Zip/Read" and "Zip/Write" over files in unitTests/zip.
#include "console/unitTesting.h"
#include "core/crc.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "core/zip/zipArchive.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <string>

// They work below the script root, in "unitTests/zip":
//   zipUnitTestBaseline.zip  provided: at least "test.txt", "console.log" and
//                            "folder/OpenAL32.dll", readable with good CRCs
//   zipUnitTestWorking.zip   a copy of the baseline / an archive they write
//   zipUnitTest.zip          made and changed by the checks
//   WriteTons.zip            5000 small entries

namespace
{
   using Zip::ZipArchive;

   // Checks ZipArchive by writing, reading, deleting and extracting entries in real archives below
   // the script root. The three checks share a base class that holds the paths, clears old
   // archives, copies the baseline and has helpers to write one entry or read one back against its
   // CRC. Each run starts with cleanup, so it does not depend on archives left by an earlier run,
   // though the baseline must be there for Zip/Misc and Zip/Read. check hands its condition back,
   // which lets a run stop where later steps would make no sense. Static registrations at the end
   // give the checks their names.
   const char* const sTestFileText =
      "This is a test file for reading from a zip created with the zip code.\r\n"
      "It is pointless by itself, but needs to be long enough that it gets compressed.\r\n";

   /// Common set-up and steps of the three checks.
   class ZipTestBase : public UnitTesting::UnitTest
   {
   protected:
      ZipTestBase()
      {
         mBaselinePath = pathOf("zipUnitTestBaseline.zip");
         mWorkingPath = pathOf("zipUnitTestWorking.zip");
         mZipPath = pathOf("zipUnitTest.zip");
      }

      // Interned because the std::string ends with this call, while the members keep the pointer
      // for the life of the check.
      static StringTableEntry pathOf(const char* name)
      {
         std::string path = std::string(Platform::scriptRootDirectory()) + "/unitTests/zip/" + name;
         return StringTable::insert(path.c_str(), true);
      }

      /// Removes what an earlier run left.
      void cleanup()
      {
         // The baseline is not in this list: it is provided, and no check could make it again.
         for (StringTableEntry path : {mZipPath, mWorkingPath})
            if (Platform::pathIsFile(path))
               Platform::removePath(path);
      }

      /// The working copy of the baseline.
      bool makeTestZip()
      {
         FileStream baseline;
         if (!baseline.open(mBaselinePath, FileStream::Read))
         {
            fail("Failed to open baseline zip for read");
            return false;
         }
         // Opened only after the baseline was, so a missing baseline does not leave an empty
         // working file.
         FileStream working;
         if (!working.open(mWorkingPath, FileStream::Write))
         {
            fail("Failed to open working zip for write");
            return false;
         }
         if (!working.copyFrom(&baseline))
         {
            fail("Failed to copy baseline zip");
            return false;
         }
         // Both streams are locals and are gone before the caller opens the copy as an archive.
         return true;
      }

      /// Writes one entry with the given line (CR LF after it).
      static bool writeFile(ZipArchive& zip, const char* name, const char* text = sTestFileText)
      {
         Stream* stream = zip.openFile(name, ZipArchive::Write);
         if (!stream)
            return false;
         const bool written = stream->writeLine(text);
         // closeFile stands first so that the entry is closed even when the write failed; an entry
         // left open would stay locked against the next open.
         return zip.closeFile(stream) && written;
      }

      /// Reads an entry whole and checks its CRC against its record.
      bool testReadFile(ZipArchive& zip, const char* name)
      {
         Stream* stream = zip.openFile(name, ZipArchive::Read);
         // Returns false without calling fail, which lets readEntriesOf use this method to show
         // that a missing entry does not open.
         if (!stream)
            return false;
         const Zip::CentralDir* record = zip.findFileInfo(name);
         if (!record)
         {
            fail("testReadFile - File opened successfully, but couldn't find central directory. This is bad.");
            zip.closeFile(stream);
            return false;
         }
         U32 crc = InitialCrc32;
         U8 block[1024];
         bool ok = true;
         // Reads in blocks of at most 1024 bytes: an entry of 2500 bytes takes 1024, 1024 and 452.
         // An empty entry skips the loop and goes straight to the CRC comparison.
         while (stream->getStatus() != Stream::EOS && stream->getPosition() < stream->getStreamSize())
         {
            const U32 before = stream->getPosition();
            const U32 want = std::min<U32>(sizeof(block), stream->getStreamSize() - before);
            // A read that reports success without moving the position counts as a failure too,
            // otherwise the loop would never end.
            if (!stream->read(want, block) || stream->getPosition() <= before)
            {
               fail("testReadFile - Couldn't read from stream");
               ok = false;
               break;
            }
            // Counts the bytes by how far the position moved, not by how many were asked for, so a
            // short read adds only what arrived.
            crc = crc32Buffer(block, stream->getPosition() - before, crc);
         }
         zip.closeFile(stream);
         // The running value is carried from block to block and complemented once at the end to
         // match the stored form. An entry that ends too early is caught here as well, since its
         // bytes give another CRC. After a read error the comparison is skipped, so one fault
         // gives one message.
         if (ok && ~crc != record->mCRC32)
         {
            fail("testReadFile - File failed CRC check");
            ok = false;
         }
         return ok;
      }

      StringTableEntry mBaselinePath;
      StringTableEntry mWorkingPath;
      StringTableEntry mZipPath;
   };

   // ---- Zip/Misc ---------------------------------------------------------------------

   class ZipTestMisc : public ZipTestBase
   {
   public:
      // Works on a copy of the baseline, because it deletes an entry. The entry is extracted
      // first, while it still exists.
      void run() override
      {
         cleanup();
         if (!check(makeTestZip(), "Failed to create test zip"))
            return;
         ZipArchive zip;
         if (!check(zip.openArchive(mWorkingPath, ZipArchive::ReadWrite), "Unable to open zip file"))
            return;

         // An entry can be opened for reading or for writing but not for both, so null is the
         // result wanted here.
         Stream* both = zip.openFile("readWriteTest.txt", ZipArchive::ReadWrite);
         check(both == nullptr, "File opened successfully as read/write");
         if (both)
            zip.closeFile(both);

         // Taken before the deletion and compared after the archive was closed and opened again,
         // since closing is what writes the changed archive.
         const S32 sizeBefore = Platform::fileSizeOf(mWorkingPath);
         const Zip::CentralDir* largest = nullptr;
         for (ZipArchive::ZipEntry* entry : zip.getFileList())
            if (!largest || entry->mCD.mUncompressedSize > largest->mUncompressedSize)
               largest = &entry->mCD;
         if (!check(zip.getFileEntryCount() > 0, "Baseline zip has no files."))
            return;
         if (!check(largest != nullptr && largest->getFilename(), "Couldn't find a file to delete?!"))
            return;

         // Copied, since the record belongs to the entry that deleteFile is about to remove.
         const std::string name = largest->getFilename();
         const size_t slash = name.rfind('/');
         // Only the part after the last slash is kept, so "folder/OpenAL32.dll" is extracted as
         // "OpenAL32.dll" and needs no folder of its own.
         const std::string extracted = std::string(Platform::scriptRootDirectory()) + "/unitTests/zip/" +
                                       (slash == std::string::npos ? name : name.substr(slash + 1));
         check(zip.extractFile(name.c_str(), extracted.c_str()), "Failed to extract file.");
         check(zip.deleteFile(name.c_str()), "ZipArchive::deleteFile() failed?!");
         zip.closeArchive();

         if (!check(zip.openArchive(mWorkingPath, ZipArchive::ReadWrite), "Unable to re-open zip file?!"))
            return;
         check(Platform::fileSizeOf(mWorkingPath) != sizeBefore, "Zip file size didn't change when deleting a file ?!");
         zip.closeArchive();
      }
   };

   // ---- Zip/Read ---------------------------------------------------------------------

   const char* const sNamedEntries[] = {"test.txt", "console.log", "folder/OpenAL32.dll"};

   // Reads named entries from the provided archive and from one written here, then tests reading
   // and writing within one open archive.
   class ZipTestRead : public ZipTestBase
   {
   public:
      void run() override
      {
         cleanup();
         readEntriesOf(mBaselinePath);

         // An archive written here holds the same names and reads the same way.
         {
            ZipArchive zip;
            if (check(zip.openArchive(mWorkingPath, ZipArchive::Write), "Failed to make test zip"))
            {
               // Each entry gets the same default text under a baseline name, so readEntriesOf
               // serves both archives unchanged.
               for (const char* name : sNamedEntries)
                  check(writeFile(zip, name), "Failed to write file into test zip");
               check(zip.closeArchive(), "Failed to make test zip");
               readEntriesOf(mWorkingPath);
            }
         }

         ZipArchive zip;
         // cleanup removed this file, so ReadWrite has to create an archive where none exists.
         if (!check(zip.openArchive(mZipPath, ZipArchive::ReadWrite), "Unable to open zip file"))
            return;
         if (check(writeFile(zip, "test.txt"), "Failed to write file to test zip"))
            check(testReadFile(zip, "test.txt"), "Failed to read file back from test zip");
         Stream* writing = zip.openFile("writeTest.txt", ZipArchive::Write);
         if (check(writing != nullptr, "Could not open file for write"))
         {
            writing->writeLine("Test text to make a valid file");
            // writing is still open at this point, and that is what must make the second open
            // fail. Closing it earlier would turn this into an ordinary read.
            Stream* reading = zip.openFile("writeTest.txt", ZipArchive::Read);
            check(reading == nullptr, "Succeeded in opening a file for read that's already open for write");
            if (reading)
               zip.closeFile(reading);
            zip.closeFile(writing);
         }
         zip.closeArchive();
      }

   private:
      // Opens the archive at path by itself in read mode, so what it finds comes from the file and
      // not from the state of the archive object that wrote it.
      void readEntriesOf(const char* path)
      {
         ZipArchive zip;
         if (!check(zip.openArchive(path, ZipArchive::Read), "Unable to open zip file"))
            return;
         for (const char* name : sNamedEntries)
         {
            const std::string message = std::string("Failed to read file ") + name;
            check(testReadFile(zip, name), message.c_str());
         }
         check(!testReadFile(zip, "hopefullyDoesntExist.bla.bla.foo"), "Opening a file the didn't exist succeeded");
         zip.closeArchive();
      }
   };

   // ---- Zip/Write --------------------------------------------------------------------

   class ZipTestWrite : public ZipTestBase
   {
   public:
      // The order of modes is part of the check. The first Read finds no archive and may fail to
      // open, and ReadWrite must then create one. After the second cleanup Write creates it
      // instead, and the later passes meet an archive that already exists.
      void run() override
      {
         cleanup();
         writeSequence(mZipPath, ZipArchive::Read);
         writeSequence(mZipPath, ZipArchive::ReadWrite);
         cleanup();
         writeSequence(mZipPath, ZipArchive::Write);
         writeSequence(mZipPath, ZipArchive::ReadWrite);
         writeSequence(mZipPath, ZipArchive::Write);
         writeSequence(mZipPath, ZipArchive::Read);
         writeTons();
      }

   private:
      // Writes an entry under an unused name, overwrites it, reopens the archive and overwrites it
      // again, then tries to open one entry for writing twice. In read mode the same calls are
      // made but their results are ignored, so there it shows only that they do no harm.
      void writeSequence(const char* path, ZipArchive::AccessMode mode)
      {
         const bool reading = mode == ZipArchive::Read;
         ZipArchive zip;
         if (!zip.openArchive(path, mode))
         {
            if (!reading)
               fail("Unable to open zip file");
            return;
         }

         char name[64];
         // Tries testWriteNew.txt.0001, then .0002 and so on until a name is free. The counter has
         // 16 bits, so after 65535 it wraps to 0, which is never a valid start and ends the search
         // as a failure.
         for (U16 counter = 1;; counter++)
         {
            if (counter == 0)
            {
               fail("writeFile - got stuck in an infinite loop looking for a unique filename");
               return;
            }
            std::snprintf(name, sizeof(name), "%s.%04x", "testWriteNew.txt", unsigned(counter));
            if (!zip.findFileInfo(name))
               break;
         }

         // A read-mode archive never stores what is written: only the writes
         // of the other modes are checked.
         auto expect = [&](bool ok, const char* message) {
            if (!reading)
               check(ok, message);
         };
         expect(writeFile(zip, name, "This is a test of writing to a file."), "Couldn't write to a file that didn't already exist");
         expect(writeFile(zip, name, "This is a test of overwriting the file."), "Couldn't write to a file that we've already written to");
         zip.closeArchive();
         if (!zip.openArchive(path, mode))
         {
            fail("Unable to re-open zip file. Strange!");
            return;
         }
         expect(writeFile(zip, name, "This is a test of overwriting the file again."), "Couldn't write to a file that already existed");

         Stream* first = zip.openFile("writeLockTest.txt", ZipArchive::Write);
         if (first)
            first->writeLine("Test text to make a valid file");
         // first must stay open until this attempt has been made, as it holds the entry that the
         // second open should be refused.
         Stream* second = zip.openFile("writeLockTest.txt", ZipArchive::Write);
         expect(second == nullptr, "Opening a file for write multiple times should have failed");
         if (second)
            zip.closeFile(second);
         if (first)
            zip.closeFile(first);
         zip.closeArchive();
      }

      // Stores 5000 entries in one archive, named file0000.txt to file1387.txt, since the number
      // is written in hex and 4999 is 1387.
      void writeTons()
      {
         ZipArchive zip;
         if (!check(zip.openArchive(pathOf("WriteTons.zip"), ZipArchive::Write), "Unable to open zip file"))
            return;
         for (U32 i = 0; i < 5000; i++)
         {
            char name[32];
            std::snprintf(name, sizeof(name), "file%04x.txt", unsigned(i));
            if (!writeFile(zip, name))
            {
               const std::string message = std::string("Failed to write file ") + name;
               fail(message.c_str());
               // Stops at the first failure, so a broken archive gives one message and not
               // thousands.
               break;
            }
         }
         zip.closeArchive();
      }
   };

   // These objects register the checks while static data is initialised; nothing else in the code
   // refers to them.
   UnitTesting::TestRegistration<ZipTestMisc> sZipTestMisc("Zip/Misc");
   UnitTesting::TestRegistration<ZipTestRead> sZipTestRead("Zip/Read");
   UnitTesting::TestRegistration<ZipTestWrite> sZipTestWrite("Zip/Write");
}
