// remoteCommandEvent.cpp -- packing remote command arguments compactly and calling the script command on arrival.
#include "net/remoteCommandEvent.h"

#include "console/console.h"
#include "core/bitStream.h"
#include "net/netConnection.h"
#include "platform/platformString.h"

#include <cstdio>
#include <cstring>

// Carries a script call across a connection. sendRemoteCommand copies the arguments into an event
// and swaps local tag ids for connection string indices; packData and unpackData move each
// argument in one of four coded forms; process turns the indices into local tagged strings,
// expands them and calls the script function. The sending event holds a handle on its tagged
// strings, so they keep a reference for as long as the event exists.
IMPLEMENT_CO_NETEVENT(RemoteCommandEvent, NetEvent::DirAny);

namespace
{
   enum ArgumentCode
   {
      EmptyString = 0,
      PlainString = 1,
      TaggedString = 2,
      Integer = 3,
   };

   enum { IntegerMagnitudeBits = 31 };

   /// True when the text is exactly what "%d" prints for its value and the
   /// magnitude fits the widest packed form: -2147483648 does not (its
   /// magnitude needs 32 bits), so it travels as text.
   bool isIntegerText(const char* text, S32* value)
   {
      if (text[0] != '-' && (text[0] < '0' || text[0] > '9'))
         return false;
      *value = Platform::atoi(text);
      if (*value == S32(0x80000000u))
         return false;
      char printed[16];
      std::snprintf(printed, sizeof(printed), "%d", *value);
      // Comparing the printed value with the text rejects forms that a number would not restore:
      // "012" and "12abc" both give 12 and a lone "-" gives 0, so all three travel as text.
      return std::strcmp(printed, text) == 0;
   }

   enum { ExpandBufferSize = 1024 };
}

void RemoteCommandEvent::sendRemoteCommand(NetConnection* connection, S32 argc, const char** argv)
{
   if (argc < 1 || argv[0][0] != 1)
   {
      Con::errorf("Remote Command Error - command must be a tag.");
      return;
   }
   // Trailing empty arguments are not sent, so the receiving function gets a shorter argument
   // list; the command itself stays.
   while (argc > 1 && argv[argc - 1][0] == 0)
      argc--;
   if (argc > MaxRemoteCommandArgs)
      argc = MaxRemoteCommandArgs;
   for (S32 i = 0; i < argc; i++)
      connection->checkString(argv[i]);

   RemoteCommandEvent* event = new RemoteCommandEvent;
   event->mArgc = argc;
   for (S32 i = 0; i < argc; i++)
   {
      if (argv[i][0] != 1)
      {
         event->mArgv[i] = argv[i];
         continue;
      }
      event->mTagged[i] = NetStringHandle::fromId(U32(Platform::atoi(argv[i] + 1)));
      char tagged[16];
      // Local ids mean nothing to the peer, so the argument is rewritten as byte 1 and the
      // connection's index for the string.
      std::snprintf(tagged, sizeof(tagged), "%c%u", 1, connection->mapString(event->mTagged[i]));
      event->mArgv[i] = tagged;
   }
   connection->postNetEvent(event);
}

void packRemoteArgument(BitStream* stream, const char* text)
{
   S32 value = 0;
   if (!text[0])
      stream->writeInt(EmptyString, 2);
   else if (text[0] == 1)
   {
      stream->writeInt(TaggedString, 2);
      stream->writeInt(Platform::atoi(text + 1), 5);
   }
   else if (isIntegerText(text, &value))
   {
      stream->writeInt(Integer, 2);
      // Negates in unsigned arithmetic: -5 becomes 4294967291, and 0 minus that wraps to 5.
      const U32 magnitude = value < 0 ? 0u - U32(value) : U32(value);
      stream->writeBool(value < 0);
      // The result of writeBool picks the width. For 200 the first flag is clear, the second is
      // set and 15 bits follow; for 40000 both are clear and 31 bits follow.
      if (stream->writeBool(magnitude < 128))
         stream->writeInt(S32(magnitude), 7);
      else if (stream->writeBool(magnitude < 32768))
         stream->writeInt(S32(magnitude), 15);
      else
         stream->writeInt(S32(magnitude), IntegerMagnitudeBits);
   }
   else
   {
      stream->writeInt(PlainString, 2);
      stream->writeString(text);
   }
}

void unpackRemoteArgument(BitStream* stream, char (&text)[RemoteArgumentSize])
{
   switch (stream->readInt(2))
   {
   case EmptyString:
      text[0] = 0;
      break;
   case PlainString:
      stream->readString(text);
      break;
   case TaggedString:
      std::snprintf(text, sizeof(text), "%c%d", 1, stream->readInt(5));
      break;
   default:
   {
      const bool negative = stream->readBool();
      S32 magnitude;
      if (stream->readBool())
         magnitude = stream->readInt(7);
      else if (stream->readBool())
         magnitude = stream->readInt(15);
      else
         magnitude = stream->readInt(IntegerMagnitudeBits);
      std::snprintf(text, sizeof(text), "%d", negative ? -magnitude : magnitude);
      break;
   }
   }
}

void RemoteCommandEvent::packData(NetConnection*, BitStream* stream)
{
   stream->writeInt(mArgc, CommandArgsBits);
   for (S32 i = 0; i < mArgc; i++)
      packRemoteArgument(stream, mArgv[i].c_str());
}

void RemoteCommandEvent::unpackData(NetConnection* connection, BitStream* stream)
{
   mArgc = stream->readInt(CommandArgsBits);
   // Five bits can carry up to 31, more than the 20 slots of mArgv. Clearing mArgc makes process
   // return at once for such an event.
   if (mArgc > MaxRemoteCommandArgs)
   {
      mArgc = 0;
      connection->setLastError("Invalid packet.");
      return;
   }
   char text[RemoteArgumentSize];
   for (S32 i = 0; i < mArgc; i++)
   {
      unpackRemoteArgument(stream, text);
      mArgv[i] = text;
   }
}

void RemoteCommandEvent::process(NetConnection* connection)
{
   if (mArgc < 1)
      return;
   // Tagged arguments become the receiver's own tagged values, expanded
   // with the arguments behind them.
   static char expanded[MaxRemoteCommandArgs][ExpandBufferSize];
   const char* args[MaxRemoteCommandArgs + 1];
   for (S32 i = 0; i < mArgc; i++)
      args[i] = mArgv[i].c_str();
   // Runs from the last argument to the first because a string's %n takes the argument n places
   // behind it, which must already be expanded. With a command, a tag for "%1 wins" and "Bob",
   // index 1 becomes "Bob wins" after its tag header.
   for (S32 i = mArgc - 1; i >= 0; i--)
   {
      if (mArgv[i][0] != 1)
         continue;
      const NetStringHandle string = connection->translateRemoteString(U32(Platform::atoi(args[i] + 1)));
      NetStringTable::global().expandString(string.getIndex(), expanded[i], ExpandBufferSize, mArgc - i, args + i);
      args[i] = expanded[i];
   }

   // An expanded tag reads as byte 1, id, blank, text, so the command name starts behind the first
   // blank.
   const char* blank = std::strchr(args[0], ' ');
   const char* name = blank ? blank + 1 : args[0];
   char function[ExpandBufferSize + 16];
   const char* callArgs[MaxRemoteCommandArgs + 2];
   S32 callCount = 0;
   char idText[16];
   if (connection->isConnectionToServer())
   {
      std::snprintf(function, sizeof(function), "clientCmd%s", name);
      callArgs[callCount++] = function;
   }
   else
   {
      std::snprintf(function, sizeof(function), "serverCmd%s", name);
      std::snprintf(idText, sizeof(idText), "%u", connection->getId());
      callArgs[callCount++] = function;
      callArgs[callCount++] = idText;
   }
   for (S32 i = 1; i < mArgc; i++)
      callArgs[callCount++] = args[i];
   Con::executeFunction(callCount, callArgs);
}
