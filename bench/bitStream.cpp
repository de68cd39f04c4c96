// bitStream.cpp -- speed of packing packets: ranged ints, floats and compressed strings.
#include "core/bitStream.h"
#include "core/unicode.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{
   // The string benchmark picks from these with i % 6, so that divisor must follow the number of
   // texts.
   const char* const kTexts[] = {
      "MissionGroup", "PlayerData", "The quick brown fox jumps over the lazy dog",
      "SceneObject_2451", "onCollision", "$pref::Audio::masterVolume",
   };
}

static void BitStreamPackFields(benchmark::State& state)
{
   U8 packet[BitStream::PacketSize];
   for (auto _ : state)
   {
      // A new stream per pass writes from the packet's start again, so the passes don't add up and
      // fill it.
      BitStream s(packet, sizeof(packet));
      for (int i = 0; i < 100; i++)
      {
         s.writeIntInRange(i, 0, 1023);
         s.writeSignedUnitFloat(0.25f, 12);
         s.writeBool(i & 1);
      }
      benchmark::DoNotOptimize(s.getPosition());
   }
   state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BitStreamPackFields);

static void BitStreamStringsRoundTrip(benchmark::State& state)
{
   U8 packet[BitStream::PacketSize];
   char writeLast[256], readLast[256], buffer[256];
   const bool prefix = state.range(0) != 0;
   for (auto _ : state)
   {
      // Writer and reader both start each pass with an empty last string, so no text carries over
      // from the pass before.
      writeLast[0] = readLast[0] = 0;
      BitStream out(packet, sizeof(packet));
      out.setLastStringBuffer(prefix ? writeLast : nullptr);
      for (int i = 0; i < 20; i++)
         out.writeString(kTexts[i % 6]);
      // Reads the same bytes back in the order written. The reader keeps its own last-string
      // buffer, as the far end of a connection would, and must have one exactly when the writer
      // does.
      BitStream in(packet, sizeof(packet));
      in.setLastStringBuffer(prefix ? readLast : nullptr);
      for (int i = 0; i < 20; i++)
         in.readString(buffer);
      benchmark::DoNotOptimize(buffer[0]);
   }
   state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BitStreamStringsRoundTrip)->Arg(0)->Arg(1);

static void Utf8ToUtf16(benchmark::State& state)
{
   std::string text;
   // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
   // the "e" is one. Each repeat is 12 bytes of UTF-8 but 8 UTF-16 units.
   for (int i = 0; i < 200; i++)
      text += "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC ";
   // UTF-16 never needs more units than UTF-8 has bytes, so the byte count plus one for the
   // terminator is enough.
   std::vector<UTF16> units(text.size() + 1);
   for (auto _ : state)
      benchmark::DoNotOptimize(utf8ToUtf16(text.c_str(), units.data(), U32(units.size())));
   state.SetBytesProcessed(state.iterations() * S64(text.size()));
}
BENCHMARK(Utf8ToUtf16);
