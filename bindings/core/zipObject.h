// zipObject.h -- ZipObject: a script object that opens a zip archive and hands out StreamObjects for its entries.
#pragma once

#include "bindings/core/scriptSave.h"
#include "bindings/core/streamObject.h"
#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"

#include <list>


namespace Zip
{
   class ZipArchive;
}

/// Owns at most one open archive and the StreamObjects it made for entry
/// streams.  A StreamObject whose entry is closed keeps no stream and is
/// reused for the next entry; all of them are deleted when the archive
/// closes.  Without an archive every method does nothing and returns 0,
/// false or "".
///
/// Archives opened for writing ("write", "readwrite") must lie where the
/// resource manager's write rule allows.  Such an archive is one save: a
/// stop of the scripts while it is open abandons it whole (ScriptSave),
/// entries already closed included, and the archive file keeps what it held.
class ZipObject : public SimObject, private ScriptSave
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(ZipObject);

   ZipObject() = default;
   ~ZipObject() override;

   /// mode: "read", "write" or "readwrite" in any case; anything else reads.
   bool openArchive(const char* fileName, const char* mode);
   /// Closes the entry streams, deletes their objects (those an abandoned
   /// archive left too), and closes the archive (which writes a changed one).
   void closeArchive();

   Zip::ZipArchive* getArchive() const { return mArchive; }

   /// The id of a StreamObject over the stream of entry name; 0 for null.
   S32 wrapEntryStream(Stream* stream, const char* name);
   /// Closes the entry of one of this object's StreamObjects; false (with an
   /// error) for any other object.
   bool closeEntry(const char* streamObject);

   /// "name\tsize\tcompressed size\tmethod\tcrc" of file index; "" past the end.
   const char* getFileEntry(S32 index) const;

private:
   const char* savedFileName() const override;
   void dropSave() override;

   Zip::ZipArchive* mArchive = nullptr;
   /// Pointers that clear when a script deletes one of the objects; a list
   /// keeps each pointer at its address, as its delete notification needs.
   std::list<SimObjectPtr<StreamObject>> mStreamObjects;
};
