// fileObject.h -- FileObject: a script object that reads a whole text file line by line or writes lines into the preferences folder.
#pragma once

#include "bindings/core/scriptSave.h"
#include "console/objects/simObject.h"
#include "core/fileStream.h"

#include <string>

/// Holds at most one open thing: a read buffer or a write stream; every
/// open closes the previous one.
///
/// Reading takes the file's copy in the preferences folder when the
/// resource manager knows one, else the file itself; the whole file is read
/// at once.  Writing always lands in the preferences folder, under the
/// resource manager's write rule, as a save that cannot be cut: the file
/// keeps its old contents until close (or deletion) puts the lines in place,
/// and only when every write succeeded; appending works on a copy.  A stop
/// of the scripts abandons a write still open (ScriptSave).
class FileObject : public SimObject, private ScriptSave
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(FileObject);

   FileObject() = default;
   ~FileObject() override;

   /// Reads the whole file (readWholeStream).  False, quietly, when there is
   /// no such file; with a console error when it exists but cannot be read
   /// whole (a damaged archive entry, a file of 4 GiB or more).
   bool readMemory(const char* fileName);
   /// mode: FileStream::Write or FileStream::WriteAppend.  False when the
   /// name has no place in the preferences folder or cannot be written.
   bool openForWrite(const char* fileName, U32 mode);
   void close();

   /// True when nothing is open or the read cursor is at the end.
   bool isEOF() const { return mCurPos >= bufferSize(); }
   /// The next line without its terminator (CR, LF or CR LF), in a return
   /// buffer; the cursor moves past the terminator.  "" at the end.
   const char* readLine();
   /// The next line without moving, at most 511 characters.
   const char* peekLine();
   /// text, then CR LF; nothing without a write stream.
   void writeLine(const char* text);
   FileStream& getWriteStream() { return mStream; }

private:
   const char* savedFileName() const override { return mStream.getSaveTarget(); }
   void dropSave() override { mStream.finish(false); }
   /// The end of the line that starts at the cursor (before its terminator).
   U32 lineEnd() const;

   /// Whole-stream reads hold at most MaxWholeStreamBytes, so the size fits a U32.
   U32 bufferSize() const { return U32(mFileText.size()); }

   std::string mFileText;   ///< the whole file read; empty when none
   U32 mCurPos = 0;
   FileStream mStream;
};
