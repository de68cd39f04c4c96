// qelStreamBlocks.h -- the versioned blocks of the 2D binary files: the block head, version tables and the shared save and load steps.
#pragma once

#include "console/console.h"
#include "core/stream.h"
#include "core/vector.h"
#include "math/color.h"
#include "math/point.h"

#include <functional>

class qelSceneGraph;
class qelSceneObject;

/// The head of every block:
///
///   | offset | type | value                                             |
///   |--------|------|---------------------------------------------------|
///   | 0      | S32  | block id, its four ASCII characters in file order |
///   | 4      | S32  | version of the body that follows                  |
///
/// All values of the 2D files are little-endian; a flag is one byte (any
/// non-zero byte reads as true); a colour is four bytes red, green, blue, alpha.
struct qelStreamHeader
{
   S32 id = 0;
   S32 version = 0;

   bool write(Stream& stream) const { return stream.writeS32(id) && stream.writeS32(version); }
   bool read(Stream& stream) { return stream.readS32(&id) && stream.readS32(&version); }
};

/// The S32 whose little-endian bytes are the four characters of `text`.
constexpr S32 qelBlockId(const char (&text)[5])
{
   return S32(U32(U8(text[0])) | U32(U8(text[1])) << 8 | U32(U8(text[2])) << 16 | U32(U8(text[3])) << 24);
}

/// What a load hands down to every block it reads: the scene the objects
/// join, the scene objects read so far in this load (searched by serial id
/// for mount parents; null or empty for copies) and whether an object keeps
/// the layer order key the scene gave it instead of the stream's.
struct qelStreamLoadContext
{
   qelSceneGraph* graph = nullptr;
   Vector<qelSceneObject*>* loaded = nullptr;
   bool keepLayerOrderKey = false;
};

/// One row of a class's version table; the table is searched in order.
template <class T>
struct qelStreamVersionEntry
{
   S32 version;
   bool deprecated;
   bool (*load)(T& object, Stream& stream, const qelStreamLoadContext& context);
   bool (*save)(T& object, Stream& stream, U32 saveKey, S32 serialId);
};

/// "$pref::QEL::warnFileDeprecated" (false when unset).
bool qelWarnFileDeprecated();

/// The row of `version`, or null.
template <class T, size_t N>
const qelStreamVersionEntry<T>* qelFindStreamVersion(const qelStreamVersionEntry<T> (&table)[N], S32 version)
{
   for (size_t i = 0; i < N; i++)
      if (table[i].version == version)
         return &table[i];
   return nullptr;
}

/// Writes the head of `version` and runs its save handler.  The caller has
/// already dealt with the save key (and, for scene objects, the serial id).
/// Messages name `className`.
template <class T, size_t N>
bool qelSaveStreamBlock(const char* className, S32 blockId, S32 version, const qelStreamVersionEntry<T> (&table)[N],
                        T& object, Stream& stream, U32 saveKey, S32 serialId)
{
   qelStreamHeader header;
   header.id = blockId;
   header.version = version;
   if (!header.write(stream))
   {
      Con::warnf("%s::saveStream() - Couldn't Save Stream Header/Version!", className);
      return false;
   }
   const qelStreamVersionEntry<T>* entry = qelFindStreamVersion(table, version);
   if (!entry)
   {
      Con::warnf("%s::saveStream() - Could not find handler for Version %d!", className, version);
      return false;
   }
   if (entry->deprecated && qelWarnFileDeprecated())
      Con::warnf("%s::saveStream() - Saving Deprecated Version %d!", className, version);
   return entry->save(object, stream, saveKey, serialId);
}

/// Reads a head, checks its id and runs the load handler of its version.
/// A head that cannot be read fails without a message.
template <class T, size_t N>
bool qelLoadStreamBlock(const char* className, S32 blockId, const qelStreamVersionEntry<T> (&table)[N], T& object,
                        Stream& stream, const qelStreamLoadContext& context)
{
   qelStreamHeader header;
   if (!header.read(stream))
      return false;
   if (header.id != blockId)
   {
      Con::warnf("%s::loadStream() - Invalid Stream Header ID!", className);
      return false;
   }
   const qelStreamVersionEntry<T>* entry = qelFindStreamVersion(table, header.version);
   if (!entry)
   {
      Con::warnf("%s::loadStream() - Could not find handler for Version %d!", className, header.version);
      return false;
   }
   if (entry->deprecated && qelWarnFileDeprecated())
      Con::warnf("%s::loadStream() - Loading Deprecated Version %d! (Save as higher version!)", className,
                 header.version);
   return entry->load(object, stream, context);
}

// ---- Typed helpers for the block bodies ------------------------------------------------
// Each returns false on the first value that cannot be moved, so a body reads
// as a chain of && and fails before anything is applied.

inline bool qelReadPoint(Stream& stream, Point2F& point) { return stream.readF32(&point.x) && stream.readF32(&point.y); }
inline bool qelWritePoint(Stream& stream, const Point2F& point) { return stream.writeF32(point.x) && stream.writeF32(point.y); }
/// The typed helpers behind one interface, so that one template lists a
/// body's fields in file order for both directions (`transfer(io, record)`
/// with a reader or a writer).
struct qelStreamReader
{
   Stream& s;
   bool flag(bool& v) { return s.readBool(&v); }
   bool f32(F32& v) { return s.readF32(&v); }
   bool s32(S32& v) { return s.readS32(&v); }
   bool u32(U32& v) { return s.readU32(&v); }
   bool point(Point2F& v) { return qelReadPoint(s, v); }
   bool color(ColorF& v) { return s.readColorF(&v); }
};
struct qelStreamWriter
{
   Stream& s;
   bool flag(bool& v) { return s.writeBool(v); }
   bool f32(F32& v) { return s.writeF32(v); }
   bool s32(S32& v) { return s.writeS32(v); }
   bool u32(U32& v) { return s.writeU32(v); }
   bool point(Point2F& v) { return qelWritePoint(s, v); }
   bool color(ColorF& v) { return s.writeColorF(v); }
};

/// A U8 length and that many bytes (at most 255); the text is cut to fit.
bool qelWriteShortString(Stream& stream, const char* text);
/// A U8 length and that many bytes into buffer (256 bytes); false when any byte is missing.
bool qelReadShortString(Stream& stream, char buffer[Stream::StringBufferSize]);

// ---- Files of the 2D blocks --------------------------------------------------------------

/// The name expanded as a script path ("./", "~/") into buffer, or the name
/// unchanged when it does not expand.
const char* qelExpandFileName(char (&buffer)[1024], const char* name);
/// A read stream over a file through the resource manager (a plain file
/// when there is none); null when it cannot be opened.  Close it with
/// qelCloseReadStream.
Stream* qelOpenReadStream(const char* path);
void qelCloseReadStream(Stream* stream);

/// The body of a file: reads or writes it whole, true when it could.
typedef std::function<bool(Stream& stream)> qelFileBody;

/// Opens `file` (already expanded) with qelOpenReadStream, runs `loadBody`
/// on it and closes it before returning.  The two failures print their
/// warning, a format whose one argument is the file name (a message may
/// leave it out): `cannotOpen` when the file does not open (`loadBody` is
/// not run), `cannotRead` when `loadBody` fails.  When `loadBody` fails and
/// `whatIsWrong` is given, a second warning says in the file's terms what
/// stopped it: `whatIsWrong` is a format of the file name and a text such as
/// "is cut short at byte 700" or "holds a value out of range before byte 96".
/// True when the body loaded.
bool qelLoadFile(const char* file, const char* cannotOpen, const char* cannotRead, const qelFileBody& loadBody,
                 const char* whatIsWrong = nullptr);

/// Opens `file` (already expanded) for a save, runs `saveBody` on it and
/// finishes it: only a complete body replaces the old file.  Warnings as
/// for qelLoadFile: `cannotOpen` when the file does not open (`saveBody` is
/// not run), `cannotWrite` when the body or the file's finish fails.
bool qelSaveFile(const char* file, const char* cannotOpen, const char* cannotWrite, const qelFileBody& saveBody);
