// packetPipe.h -- test helper: an in-memory datagram pipe between two ends, optionally lossy (drop, duplicate, delay) from a seed, and delivery of what it holds.
#pragma once

#include "core/bitStream.h"
#include "platform/types.h"

#include <deque>
#include <random>
#include <vector>

/// Datagrams in flight in one direction.  A lossy pipe drops, duplicates and
/// holds back packets (which then arrive after newer ones) by a fixed seed,
/// so a failing run repeats exactly.
class PacketPipe
{
public:
   struct Conditions
   {
      double drop, duplicate, delay;
      Conditions(double drop = 0, double duplicate = 0, double delay = 0) : drop(drop), duplicate(duplicate), delay(delay) {}
   };

   explicit PacketPipe(U32 seed = 1, Conditions conditions = Conditions()) : mRandom(seed), mConditions(conditions) {}

   void send(const U8* data, U32 size)
   {
      std::vector<U8> packet(data, data + size);
      if (chance(mConditions.drop))
         return;
      if (chance(mConditions.duplicate))
         mInFlight.push_back(packet);
      if (chance(mConditions.delay))
         mHeld.push_back(packet);
      else
         mInFlight.push_back(packet);
   }

   /// The next datagram to deliver; held-back ones come out now and then
   /// behind newer ones.  False when nothing is in flight.
   bool next(std::vector<U8>& out)
   {
      if (!mHeld.empty() && (mInFlight.empty() || chance(0.3)))
      {
         out = mHeld.front();
         mHeld.pop_front();
         return true;
      }
      if (mInFlight.empty())
         return false;
      out = mInFlight.front();
      mInFlight.pop_front();
      return true;
   }

   bool empty() const { return mInFlight.empty() && mHeld.empty(); }

private:
   bool chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(mRandom) < p; }

   std::mt19937 mRandom;
   Conditions mConditions;
   std::deque<std::vector<U8>> mInFlight, mHeld;
};

/// Hands every datagram in the pipe to the receiving end (a connection or a
/// bare protocol end: anything with receiveRawPacket).
template <typename Receiver>
void deliver(PacketPipe& pipe, Receiver& to)
{
   std::vector<U8> packet;
   while (pipe.next(packet))
   {
      BitStream stream(packet.data(), S32(packet.size()));
      to.receiveRawPacket(stream);
   }
}
