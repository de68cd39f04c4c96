// asyncHostLookup.h -- host-name look-ups on worker threads, answered on the main thread (socket layer only).
#pragma once

#include "platform/types.h"

/// One finished look-up.
struct AsyncHostLookupResult
{
   U32 requestId;
   bool found;
   U8 address[4];   ///< first IPv4 address in dotted order, when found
};

/// Starts resolving `hostName` on a new detached worker thread and returns its
/// request id (never 0; ids are never reused), or 0 when no thread could be
/// started.  The name is copied.
U32 asyncHostLookupStart(const char* hostName);

/// Takes the next finished look-up, oldest first; false when none is waiting.
/// Answers of look-ups the caller no longer wants are simply ignored by it:
/// a worker cannot be stopped inside the resolver, so cancelling is the
/// caller forgetting the id.
bool asyncHostLookupTakeFinished(AsyncHostLookupResult* out);
