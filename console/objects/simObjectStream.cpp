// simObjectStream.cpp -- objects in binary streams: records of class, name, fields and members, and their restore.
//
// One object record (strings: U8 length + bytes, at most 255; integers little-endian):
//    string        class name        (written by Sim::saveObjectStream)
//    string        object name       "" when unnamed
//    U32           field count       number of pairs that follow
//    count x       (string, string)  field name, value text
//    U32           member count      SimSet and derived classes only
//    count x       object record     each member, recursively
//
// Restoring trusts nothing in the stream: the first read that fails ends the
// restore with a failure, and records nest at most MaxNesting deep.
#include "console/objects/simObject.h"

#include "console/consoleOutput.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

namespace
{
   const U32 MaxNesting = 256;
   U32 gRestoreDepth = 0;
   /// Sets being written, outermost first.
   Vector<SimSet*> gStreamWritePath;

   /// A length byte and that many bytes into a 256-byte buffer; false when
   /// the stream ends or fails before all of them arrived.
   bool readRecordString(Stream* stream, char buffer[Stream::StringBufferSize])
   {
      buffer[0] = 0;
      U8 length;
      if (!stream->readU8(&length))
         return false;
      for (U32 i = 0; i < length; ++i)
      {
         U8 c;
         if (!stream->readU8(&c))
         {
            buffer[i] = 0;
            return false;
         }
         buffer[i] = char(c);
      }
      buffer[length] = 0;
      return true;
   }

   bool writeSucceeded(Stream* stream)
   {
      return stream->getStatus() == Stream::Ok || stream->getStatus() == Stream::EOS;
   }
}

bool SimObject::writeObject(Stream* stream)
{
   SimObjectPin pin(this);   // buildFilterList runs script code
   clearFieldFilters();
   buildFilterList();

   stream->writeString(mObjectName ? mObjectName : "");
   const AbstractClassRep::FieldList& fields = getClassRep()->getFieldList();
   U32 countPosition = stream->getPosition();
   U32 count = fields.size();
   stream->writeU32(count);
   for (const AbstractClassRep::Field& field : fields)
   {
      if (field.type < 0 || isFiltered(field.fieldName))
      {
         count--;
         continue;
      }
      stream->writeString(field.fieldName);
      stream->writeString(getDataField(field.fieldName, nullptr));
   }
   if (mFieldDictionary && mCanSaveFieldDictionary)
   {
      Vector<const DynamicFieldTable::Entry*> entries;
      mFieldDictionary->getEntries(entries);
      for (const DynamicFieldTable::Entry* entry : entries)
      {
         if (isFiltered(entry->name()))
            continue;
         stream->writeString(entry->name());
         stream->writeString(entry->getValue());
         count++;
      }
   }
   U32 endPosition = stream->getPosition();
   stream->setPosition(countPosition);
   stream->writeU32(count);
   stream->setPosition(endPosition);
   return writeSucceeded(stream);
}

bool SimObject::readObject(Stream* stream)
{
   char name[Stream::StringBufferSize];
   if (!readRecordString(stream, name))
      return false;
   if (name[0])
      assignName(StringTable::insert(name, true));
   U32 count;
   if (!stream->readU32(&count))
      return false;
   for (U32 i = 0; i < count; ++i)
   {
      char field[Stream::StringBufferSize];
      char value[Stream::StringBufferSize];
      if (!readRecordString(stream, field) || !readRecordString(stream, value))
      {
         Con::errorf("SimObject::readObject - the stream ends inside the fields of %s.", getClassName());
         return false;
      }
      // The value is copied as read: interning it would fold its case into
      // that of any name spelled alike.
      setDataField(StringTable::insert(field), nullptr, value);
   }
   return true;
}

bool SimSet::writeObject(Stream* stream)
{
   if (gStreamWritePath.contains(this))
   {
      Con::errorf("SimSet::writeObject - %d holds itself through its members; it cannot be written.", S32(getId()));
      return false;
   }
   if (!Parent::writeObject(stream))
      return false;
   // Members may be deleted by their own script callbacks while being written.
   Vector<SimObject*> members = mObjectList;
   for (SimObject* member : members)
      member->incPin();
   gStreamWritePath.pushBack(this);
   stream->writeU32(members.size());
   bool ok = true;
   for (SimObject* member : members)
      if (ok && !Sim::saveObjectStream(member, stream))
         ok = false;
   gStreamWritePath.popBack();
   for (SimObject* member : members)
      member->decPin();
   return ok;
}

bool SimSet::readObject(Stream* stream)
{
   if (!Parent::readObject(stream))
      return false;
   U32 count;
   if (!stream->readU32(&count))
      return false;
   for (U32 i = 0; i < count; ++i)
   {
      SimObject* member = Sim::restoreObjectStream(stream);
      if (!member)
         return false;
      addObject(member);
   }
   return true;
}

namespace Sim
{
   bool saveObjectStream(SimObject* object, Stream* stream)
   {
      if (!object || !stream)
         return false;
      stream->writeString(object->getClassName());
      return object->writeObject(stream);
   }

   SimObject* restoreObjectStream(Stream* stream)
   {
      if (!stream)
         return nullptr;
      char className[Stream::StringBufferSize];
      bool haveName = readRecordString(stream, className);
      StringTableEntry name = StringTable::insert(className, true);
      ConsoleObject* created = haveName ? ConsoleObject::createByName(name) : nullptr;
      if (!created)
      {
         Con::errorf("Sim::restoreObjectStream - Could not create object of class \"%s\"", name);
         return nullptr;
      }
      SimObject* object = dynamic_cast<SimObject*>(created);
      if (!object)
      {
         Con::errorf("Sim::restoreObjectStream - Object of class \"%s\" is not a SimObject", name);
         delete created;
         return nullptr;
      }
      if (gRestoreDepth >= MaxNesting)
      {
         Con::errorf("Sim::restoreObjectStream - objects nest deeper than %u levels; the restore stops.", MaxNesting);
         delete object;
         return nullptr;
      }
      gRestoreDepth++;
      bool read = object->readObject(stream);
      gRestoreDepth--;
      if (!read)
      {
         delete object;
         return nullptr;
      }
      // onAdd may run script code that deletes the object again.
      object->incPin();
      bool registered = object->registerObject();
      if (!registered)
      {
         Con::errorf("Sim::restoreObjectStream - Could not register object of class \"%s\"", name);
         object->deleteObject();
      }
      bool alive = registered && !object->isDeleted();
      object->decPin();
      return alive ? object : nullptr;
   }
}
