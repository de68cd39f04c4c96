// telnetGuard.h -- what lets the telnet console and debugger stay open safely: password checks, per-address throttling, connection limits.
//
// Both services answer anyone who can reach their port, and a full-access
// login runs any script.  The guard slows password guessing down to a few
// tries a minute per address and keeps idle or hostile connections from
// taking every socket.
//
// Preferences (milliseconds for times; defaults in brackets), read whenever
// they are needed, so a change applies at once:
//
//   $Pref::Telnet::FailDelay            [500]    wait after an address's first wrong password;
//                                                doubles with each further failure in the window
//   $Pref::Telnet::MaxFailDelay         [4000]   the longest such wait
//   $Pref::Telnet::LockoutFailures      [10]     failures within the window that lock an address out
//   $Pref::Telnet::LockoutWindow        [60000]  the window failures are counted in
//   $Pref::Telnet::LockoutTime          [300000] how long a locked-out address is refused
//   $Pref::Telnet::MaxConnections       [16]     telnet console connections open at once
//   $Pref::Telnet::LoginTimeout         [30000]  a connection without a right password closes after this
//   $Pref::Telnet::DebuggerIdleTimeout  [10000]  a debugger peer without a right password that sends
//                                                nothing this long is closed (frees the one slot)
//
// Which interface the services listen on is `$Pref::Net::BindAddress` (every
// interface when empty); "127.0.0.1" keeps them on this machine.
#pragma once

#include "platform/net.h"
#include "platform/types.h"

#include <cstddef>
#include <vector>

/// Longest password kept by the telnet services; longer ones are cut.
constexpr U32 TelnetPasswordLength = 32;

/// Descriptors a new telnet connection must leave free for the engine's own
/// files; a connection that would eat into them is refused.
constexpr U32 TelnetDescriptorReserve = 64;

/// A service password.  Kept zero-padded to its full size so that a check
/// reads every byte whatever the lengths: the time a check takes tells
/// nothing about how much of a guess was right.
class TelnetPassword
{
public:
   TelnetPassword() { set(nullptr); }

   /// Keeps the first TelnetPasswordLength characters; null is empty.
   void set(const char* text);
   /// An empty password grants nothing.
   bool isEmpty() const { return !mText[0]; }
   /// True when the password is not empty and equals the `length` bytes at
   /// `typed`.  Takes the same time for every guess.
   bool matches(const char* typed, size_t length) const;

private:
   char mText[TelnetPasswordLength + 1];
   size_t mLength;
};

/// The current values of the preferences above (negative values read as 0).
struct TelnetSettings
{
   U32 failDelay;
   U32 maxFailDelay;
   U32 lockoutFailures;
   U32 lockoutWindow;
   U32 lockoutTime;
   U32 maxConnections;   ///< at least 1
   U32 loginTimeout;
   U32 debuggerIdleTimeout;

   /// Binds the preferences to script variables (harmless when repeated).
   static void registerPrefs();
   static TelnetSettings current();
};

/// Wrong-password bookkeeping per peer address, and the decision to take or
/// refuse a connection.  Messages name the service ("Telnet", "Debugger") and
/// the address, never what was typed.  Times are `Platform::systemMilliseconds`
/// readings; nothing here waits.
class TelnetGuard
{
public:
   explicit TelnetGuard(const char* service) : mService(service) {}

   enum Verdict
   {
      Allow,    ///< a password from this address may be checked now
      Wait,     ///< not yet: the address's wait after its last failure runs
      Refuse,   ///< the address is locked out
   };

   /// Whether a password from `address` may be checked at `now`.
   Verdict check(const NetAddress& address, U32 now);

   /// A wrong password from `address`: its next check waits FailDelay, doubled
   /// for each earlier failure in the window (at most MaxFailDelay), and
   /// LockoutFailures within the window lock it out for LockoutTime.
   /// Prints "<service> connection from a.b.c.d gave a wrong password.".
   void noteFailure(const NetAddress& address, U32 now);
   /// A right password: the address starts afresh.
   void noteSuccess(const NetAddress& address);

   /// Decides on a connection just accepted on `socket`, with `open` others
   /// already open out of `limit`.  False (with a console message) when it
   /// must be closed at once: the address is locked out, the service is full,
   /// or descriptors are running low.
   bool admit(const NetAddress& address, NetSocket socket, U32 open, U32 limit, U32 now);

   /// Prints "<service> connection from a.b.c.d <what>" as a warning.
   void report(const NetAddress& address, const char* what) const;
   /// Prints "<service> connection from a.b.c.d closed: <what> within N
   /// seconds." for a time limit of `ms`.
   void reportTimeout(const NetAddress& address, const char* what, U32 ms) const;

   /// Warns when `listenSocket` (open on `port`) is reachable from every
   /// network interface.
   void warnIfListeningEverywhere(NetSocket listenSocket, S32 port) const;

   /// Addresses remembered at most; the stalest is forgotten first.
   enum { MaxRecords = 1024 };

private:
   struct Record
   {
      U32 address;       ///< the four address bytes
      U32 windowStart;   ///< first failure of the current window
      U32 failures;      ///< failures in the current window
      U32 nextTry;       ///< no check before this
      U32 lockedUntil;   ///< meaningful while `locked`
      bool locked;
   };

   Record* find(const NetAddress& address);
   /// Drops records that no longer hold anything back.
   void forgetStale(U32 now);

   const char* mService;
   std::vector<Record> mRecords;
};

/// True when `now` has reached `moment` (both wrap-around millisecond counts
/// less than half their range apart).
inline bool telnetTimeReached(U32 now, U32 moment)
{
   return S32(now - moment) >= 0;
}
