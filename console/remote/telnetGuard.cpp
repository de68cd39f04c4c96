// telnetGuard.cpp -- password checks in constant time, per-address waits and lockouts, and the admission of telnet connections.
#include "console/remote/telnetGuard.h"

#include "console/consoleOutput.h"
#include "console/objects/consoleTypes.h"
#include "console/consoleVariables.h"

#include <algorithm>
#include <cstring>

namespace
{
   // Script-bound preferences; see the table in telnetGuard.h.
   S32 gFailDelay = 500;
   S32 gMaxFailDelay = 4000;
   S32 gLockoutFailures = 10;
   S32 gLockoutWindow = 60000;
   S32 gLockoutTime = 300000;
   S32 gMaxConnections = 16;
   S32 gLoginTimeout = 30000;
   S32 gDebuggerIdleTimeout = 10000;

   // Without this a preference of -1 would turn into 4294967295 when cast, a wait of about 49
   // days.
   U32 atLeastZero(S32 value)
   {
      return value > 0 ? U32(value) : 0;
   }

   U32 addressKey(const NetAddress& address)
   {
      return U32(address.netNum[0]) << 24 | U32(address.netNum[1]) << 16 | U32(address.netNum[2]) << 8 |
             U32(address.netNum[3]);
   }
}

// ---- Passwords ------------------------------------------------------------------------------------------

void TelnetPassword::set(const char* text)
{
   // Clearing the whole buffer removes the tail of a longer earlier password. It also leaves the
   // last byte zero, which strncpy does not write when the text has 32 characters or more.
   std::memset(mText, 0, sizeof(mText));
   if (text)
      std::strncpy(mText, text, TelnetPasswordLength);
   mLength = std::strlen(mText);
}

bool TelnetPassword::matches(const char* typed, size_t length) const
{
   // Every byte of the padded password is compared, whatever the lengths.
   U32 difference = length != mLength ? 1 : 0;
   for (size_t i = 0; i < TelnetPasswordLength + 1; i++)
   {
      // Past the end of the typed bytes a zero stands in, so nothing beyond `length` is read. A
      // guess longer than the buffer already failed on the length comparison.
      U8 guess = i < length ? U8(typed[i]) : 0;
      difference |= U32(guess ^ U8(mText[i]));
   }
   // The length test is what makes an empty password match nothing; an empty guess would otherwise
   // show no difference.
   return mLength && difference == 0;
}

// ---- Settings ------------------------------------------------------------------------------------------

void TelnetSettings::registerPrefs()
{
   Con::addVariable("Pref::Telnet::FailDelay", TypeS32, &gFailDelay);
   Con::addVariable("Pref::Telnet::MaxFailDelay", TypeS32, &gMaxFailDelay);
   Con::addVariable("Pref::Telnet::LockoutFailures", TypeS32, &gLockoutFailures);
   Con::addVariable("Pref::Telnet::LockoutWindow", TypeS32, &gLockoutWindow);
   Con::addVariable("Pref::Telnet::LockoutTime", TypeS32, &gLockoutTime);
   Con::addVariable("Pref::Telnet::MaxConnections", TypeS32, &gMaxConnections);
   Con::addVariable("Pref::Telnet::LoginTimeout", TypeS32, &gLoginTimeout);
   Con::addVariable("Pref::Telnet::DebuggerIdleTimeout", TypeS32, &gDebuggerIdleTimeout);
}

TelnetSettings TelnetSettings::current()
{
   TelnetSettings settings;
   settings.failDelay = atLeastZero(gFailDelay);
   settings.maxFailDelay = atLeastZero(gMaxFailDelay);
   settings.lockoutFailures = atLeastZero(gLockoutFailures);
   settings.lockoutWindow = atLeastZero(gLockoutWindow);
   settings.lockoutTime = atLeastZero(gLockoutTime);
   // A limit of 0 would make `admit` refuse every connection, since `open >= limit` would always
   // hold.
   settings.maxConnections = std::max<U32>(1, atLeastZero(gMaxConnections));
   settings.loginTimeout = atLeastZero(gLoginTimeout);
   settings.debuggerIdleTimeout = atLeastZero(gDebuggerIdleTimeout);
   return settings;
}

// ---- Per-address bookkeeping ------------------------------------------------------------------------------------------

TelnetGuard::Record* TelnetGuard::find(const NetAddress& address)
{
   // The returned pointer points into the vector, so adding or erasing records invalidates it.
   // Callers therefore prune first and look up afterwards.
   U32 key = addressKey(address);
   for (Record& record : mRecords)
      if (record.address == key)
         return &record;
   return nullptr;
}

void TelnetGuard::forgetStale(U32 now)
{
   TelnetSettings settings = TelnetSettings::current();
   mRecords.erase(std::remove_if(mRecords.begin(), mRecords.end(),
                                 [&](const Record& record) {
                                    // A lock outlasts the failure window. Once it ends the whole
                                    // record goes, so the address starts again with no failures.
                                    if (record.locked)
                                       return telnetTimeReached(now, record.lockedUntil);
                                    // Both conditions are needed: dropping a record early would
                                    // cancel a wait still running or lose failures that count
                                    // towards a lockout.
                                    return telnetTimeReached(now, record.nextTry) &&
                                           now - record.windowStart >= settings.lockoutWindow;
                                 }),
                  mRecords.end());
}

TelnetGuard::Verdict TelnetGuard::check(const NetAddress& address, U32 now)
{
   forgetStale(now);
   Record* record = find(address);
   if (!record)
      return Allow;
   // No time check is needed here, because the pruning above has already removed locks that ran
   // out.
   if (record->locked)
      return Refuse;
   return telnetTimeReached(now, record->nextTry) ? Allow : Wait;
}

void TelnetGuard::noteFailure(const NetAddress& address, U32 now)
{
   report(address, "gave a wrong password.");
   TelnetSettings settings = TelnetSettings::current();
   forgetStale(now);
   Record* record = find(address);
   if (!record)
   {
      if (mRecords.size() >= MaxRecords)
      {
         // Forget the address whose window began longest ago.
         auto stalest = std::max_element(mRecords.begin(), mRecords.end(), [now](const Record& a, const Record& b) {
            // Compares ages, not start times, so the order survives the counter wrapping. With now
            // = 100, a start of 4294967196 gives an age of 200.
            return now - a.windowStart < now - b.windowStart;
         });
         mRecords.erase(stalest);
      }
      mRecords.push_back(Record{ addressKey(address), now, 0, now, now, false });
      record = &mRecords.back();
   }
   // A record can outlive its window when its wait is longer than the window. The count then
   // restarts, and this failure becomes the first of a new window.
   if (now - record->windowStart >= settings.lockoutWindow)
   {
      record->windowStart = now;
      record->failures = 0;
   }
   record->failures++;

   // The shift stops at 31 however many failures pile up, and the 64-bit product below cannot
   // overflow. With the defaults the waits run 500, 1000, 2000, 4000, then stay at 4000.
   U32 shift = std::min<U32>(record->failures - 1, 31);
   U64 delay = std::min<U64>(U64(settings.failDelay) << shift, settings.maxFailDelay);
   record->nextTry = now + U32(delay);
   // A setting of 0 turns lockouts off and leaves only the growing waits.
   if (settings.lockoutFailures && record->failures >= settings.lockoutFailures)
   {
      record->locked = true;
      record->lockedUntil = now + settings.lockoutTime;
      report(address, "is locked out: too many wrong passwords.");
   }
}

// Forgets the address's failures, but a locked record stays, so a right password does not end a
// lockout early.
void TelnetGuard::noteSuccess(const NetAddress& address)
{
   U32 key = addressKey(address);
   mRecords.erase(std::remove_if(mRecords.begin(), mRecords.end(),
                                 [key](const Record& record) { return record.address == key && !record.locked; }),
                  mRecords.end());
}

bool TelnetGuard::admit(const NetAddress& address, NetSocket socket, U32 open, U32 limit, U32 now)
{
   // Only a lockout refuses here. An address that still has to wait is let in, and the wait must
   // be enforced with `check` before its password is read.
   if (check(address, now) == Refuse)
      report(address, "refused: too many wrong passwords; try again later.");
   else if (open >= limit)
      report(address, "refused: too many connections.");
   else if (netDescriptorsRunningLow(socket, TelnetDescriptorReserve))
      report(address, "refused: too few file descriptors left.");
   else
      return true;
   return false;
}

// ---- Messages ------------------------------------------------------------------------------------------

void TelnetGuard::report(const NetAddress& address, const char* what) const
{
   Con::warnf("%s connection from %i.%i.%i.%i %s", mService, address.netNum[0], address.netNum[1], address.netNum[2],
              address.netNum[3], what);
}

void TelnetGuard::reportTimeout(const NetAddress& address, const char* what, U32 ms) const
{
   // Dividing by 1000.0 keeps fractions: 30000 prints as 30 and 2500 as 2.5.
   Con::warnf("%s connection from %i.%i.%i.%i closed: %s within %g seconds.", mService, address.netNum[0],
              address.netNum[1], address.netNum[2], address.netNum[3], what, ms / 1000.0);
}

void TelnetGuard::warnIfListeningEverywhere(NetSocket listenSocket, S32 port) const
{
   NetAddress local;
   if (netGetLocalAddress(listenSocket, &local) != NoError)
      return;
   if (local.netNum[0] | local.netNum[1] | local.netNum[2] | local.netNum[3])
      return;
   Con::warnf("%s port %d is open on every network interface; set $Pref::Net::BindAddress to \"127.0.0.1\" "
              "before opening it to keep it on this machine.",
              mService, port);
}
