// streamObject.h -- script objects over engine streams: StreamObject (any stream, made by the engine) and FileStreamObject (a file scripts open).
#pragma once

#include "bindings/core/scriptSave.h"
#include "console/objects/simObject.h"
#include "core/fileStream.h"

#include <string>

/// Typed reads and writes on a stream it does not own.  Every script method
/// does nothing and returns 0, false or "" while there is no stream.  Scripts
/// cannot create one: only engine code that gives it a stream registers it
/// (zip entries, see ZipObject).
class StreamObject : public SimObject
{
   typedef SimObject Parent;

public:
   DECLARE_CONOBJECT(StreamObject);

   StreamObject() = default;
   /// Borrows stream (null for none); sourceName says what it reads, for
   /// the read error message.
   explicit StreamObject(Stream* stream, const char* sourceName = "") : mStream(stream), mSourceName(sourceName) {}

   /// Refuses registration without a stream, with an error.
   bool onAdd() override;

   Stream* getStream() const { return mStream; }
   void setStream(Stream* stream, const char* sourceName = "");
   /// What the stream reads, for messages; "a stream" when nobody said.
   const char* getSourceName() const { return mSourceName.empty() ? "a stream" : mSourceName.c_str(); }

   /// The status name ("Ok", "IOError", "EOS", "IllegalCall", "Closed",
   /// "UnknownError"); "" without a stream.
   const char* getStatus() const;
   /// True without a stream, at its end, or once it failed: a stream in an
   /// error state has nothing more to give, and a reading loop must end.
   /// A failure is reported once per stream, naming its source.
   bool isEOS();

   /// The next line (at most 255 characters) in a return buffer; "" without stream.
   const char* readLine();
   /// A string stored with a U32 length of at most maxLength characters, in
   /// a return buffer.  "" for a negative maximum, a longer stored length or
   /// a failed read; the buffer never exceeds what is left in the stream, so
   /// a huge maximum makes no huge allocation.
   const char* readLongString(S32 maxLength);
   /// A string with a one-byte length; maxLength is held to 0..255.
   void writeString(const char* text, S32 maxLength);

protected:
   Stream* mStream = nullptr;

private:
   std::string mSourceName;
   bool mReportedFailure = false;
};

/// A StreamObject over a file of its own, opened by path and mode.  Reading
/// may open any file; writing modes only open files the resource manager's
/// write rule allows, as saves that cannot be cut: the file keeps its old
/// contents until close (or the object's deletion) puts the new ones in
/// place, and only when every write succeeded ("readwrite" and
/// "writeappend" work on a copy of the old bytes).  The file closes with the
/// object; a stop of the scripts abandons a save still open (ScriptSave).
class FileStreamObject : public StreamObject, private ScriptSave
{
   typedef StreamObject Parent;

public:
   DECLARE_CONOBJECT(FileStreamObject);

   FileStreamObject() = default;
   ~FileStreamObject() override;

   bool onAdd() override;

   /// mode: "read", "write", "readwrite" or "writeappend" in any case; the
   /// name's "~/" and "./" expand.  Closes what was open first.  False with an
   /// error for another mode or a writing mode outside the write paths;
   /// false when the file does not open.
   bool open(const char* fileName, const char* mode);
   void close();

private:
   const char* savedFileName() const override { return mFileStream.getSaveTarget(); }
   void dropSave() override;

   FileStream mFileStream;
};
