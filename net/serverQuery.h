// serverQuery.h -- LAN and master-server queries: the script settings they read.
#pragma once

/// Binds `$MasterServerAddress` (empty by default), the master server the
/// queries ask.  Game start-up calls it once.
void serverQueryInit();
