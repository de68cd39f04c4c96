// connectDigest.h -- the stateless challenge digest of the connect handshake.
#pragma once

#include "platform/netAddress.h"
#include "platform/types.h"

/// The MD5 compression function (RFC 1321, the four rounds over one 64-byte
/// block given as 16 little-endian words), added into state as MD5 does
/// after each block.  No padding or length.
void md5Transform(U32 state[4], const U32 block[16]);

/// The digest a server hands a client that asked for a challenge: MD5's
/// initial state compressed once over {address type, the IPv4 address as a
/// big-endian word, port, connect sequence, the 12 secret words}.  Only the
/// server knows the secret words, so it can recompute the digest for a
/// connect request instead of remembering it.
void computeConnectDigest(const NetAddress& address, U32 connectSequence, const U32 secret[12], U32 digest[4]);
