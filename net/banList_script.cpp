// banList_script.cpp -- the BanList script functions over the one global list.
#include "net/banList.h"

#include "console/consoleRegistration.h"
#include "platform/platformString.h"

// Opens the global ban list to scripts: each function converts its arguments, which start at
// argv[1], and forwards them to BanList::global().
ConsoleNamespaceFunction(BanList, addAbsolute, void, 4, 4, "(id, address, until) Bans the id until that time (seconds since 1970; 0 for ever).")
{
   BanList::global().addBanAbsolute(Platform::atoi(argv[1]), argv[2], Platform::atoi(argv[3]));
}

ConsoleNamespaceFunction(BanList, add, void, 4, 4, "(id, address, seconds) Bans the id for that long; -1 for ever.")
{
   BanList::global().addBan(Platform::atoi(argv[1]), argv[2], Platform::atoi(argv[3]));
}

// The argument count demands an address, but only the id decides which entry goes.
ConsoleNamespaceFunction(BanList, removeBan, void, 3, 3, "(id, address) Lifts the id's ban.")
{
   BanList::global().removeBan(Platform::atoi(argv[1]));
}

// Not a pure query: entries that ran out are erased as the search passes them.
ConsoleNamespaceFunction(BanList, isBanned, bool, 3, 3, "(id, address) Whether the id is banned now.")
{
   return BanList::global().isBanned(Platform::atoi(argv[1]));
}

ConsoleNamespaceFunction(BanList, export, void, 2, 2, "(file) Writes the list as script lines that re-create it.")
{
   BanList::global().exportToFile(argv[1]);
}
