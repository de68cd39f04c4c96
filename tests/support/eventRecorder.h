// eventRecorder.h -- a game interface for tests that keeps a copy of every dispatched event.
#pragma once

#include "platform/gameInterface.h"

#include <cstring>
#include <vector>

/// Becomes the global game interface while it lives; `dispatchEvent` keeps a
/// byte copy of each record instead of routing it.
class EventRecorder : public GameInterface
{
public:
   struct Record
   {
      std::vector<U8> bytes;

      U16 type() const { return reinterpret_cast<const PlatformEvent*>(bytes.data())->type; }
      U16 size() const { return reinterpret_cast<const PlatformEvent*>(bytes.data())->size; }
      template <typename T> T as() const
      {
         T event;
         std::memcpy(static_cast<void*>(&event), bytes.data(), bytes.size() < sizeof(T) ? bytes.size() : sizeof(T));
         return event;
      }
   };

   std::vector<Record> records;

   void dispatchEvent(const PlatformEvent* event) override
   {
      const U8* bytes = reinterpret_cast<const U8*>(event);
      records.push_back(Record{std::vector<U8>(bytes, bytes + event->size)});
   }

   /// Records of one type, in dispatch order.
   std::vector<Record> ofType(U16 type) const
   {
      std::vector<Record> out;
      for (const Record& r : records)
         if (r.type() == type)
            out.push_back(r);
      return out;
   }
};
