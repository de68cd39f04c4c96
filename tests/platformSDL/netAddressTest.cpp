// netAddressTest.cpp -- address texts: parsing, printing, round trips, comparison and socket-address conversion.
#include "platform/netAddress.h"
#include "platformSDL/posixNetAddress.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <string>

namespace
{
   // One row of the parse table. When ok is false the other fields are only fillers, since the
   // test doesn't look at them.
   struct ParseCase
   {
      const char* text;
      bool ok;
      U32 type;
      U8 net[4];
      U8 node[6];
      U16 port;
   };

   // Cases that succeed check every field a parse writes; IP cases leave the
   // node zeroed.  The record is pre-filled with 7s: the IPX broadcast forms
   // must zero the network number rather than keep what was there.
   const ParseCase ParseCases[] = {
      {"IP:Broadcast:28000", true, NetAddress::IPAddress, {255, 255, 255, 255}, {}, 28000},
      {"ip:broadcast", true, NetAddress::IPAddress, {255, 255, 255, 255}, {}, 28000},
      {"broadcast", true, NetAddress::IPAddress, {255, 255, 255, 255}, {}, 28000},
      {"BROADCAST:1234", true, NetAddress::IPAddress, {255, 255, 255, 255}, {}, 1234},
      {"127.0.0.1", true, NetAddress::IPAddress, {127, 0, 0, 1}, {}, 28000},
      {"ip:10.0.0.1:5000", true, NetAddress::IPAddress, {10, 0, 0, 1}, {}, 5000},
      {"IP:192.168.1.20:0", true, NetAddress::IPAddress, {192, 168, 1, 20}, {}, 0},
      {"localhost:80", true, NetAddress::IPAddress, {127, 0, 0, 1}, {}, 80},
      {"ipx:broadcast:28001", true, NetAddress::IPXAddress, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 28001},
      {"IPX:broadcast", true, NetAddress::IPXAddress, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 28000},
      {"ipx:0102030a:0b0c0d0e0f10", true, NetAddress::IPXAddress, {1, 2, 3, 10}, {11, 12, 13, 14, 15, 16}, 28000},
      {"ipx:DEADBEEF:00A0C9000001:7", true, NetAddress::IPXAddress, {0xDE, 0xAD, 0xBE, 0xEF},
       {0x00, 0xA0, 0xC9, 0x00, 0x00, 0x01}, 7},
      // Malformed texts fail without harm.
      {"ipx:ghijklmn:opqrstuvwxyz", false, 0, {}, {}, 0},
      {"ipx:0102", false, 0, {}, {}, 0},
      {"ipx:", false, 0, {}, {}, 0},
      {"", false, 0, {}, {}, 0},
      {"ip:", false, 0, {}, {}, 0},
      {":28000", false, 0, {}, {}, 0},
      {"bad name!:80", false, 0, {}, {}, 0},
   };

   // Filling by bytes makes a field the parser forgets to write stand out: an untouched port would
   // read 0x0707, which is 1799, and not the default 28000.
   NetAddress prefilled()
   {
      NetAddress a;
      std::memset(&a, 7, sizeof(a));
      return a;
   }
}

TEST(NetAddress, ParsesTheTextForms)
{
   for (const ParseCase& c : ParseCases)
   {
      SCOPED_TRACE(c.text);
      NetAddress a = prefilled();
      // A wrong verdict ends the whole test, so the rows after it don't run; the trace above names
      // the text that caused it.
      ASSERT_EQ(netStringToAddress(c.text, &a), c.ok);
      // What a failed parse leaves in the record is not part of the contract, so nothing more is
      // checked.
      if (!c.ok)
         continue;
      EXPECT_EQ(a.type, c.type);
      EXPECT_EQ(0, std::memcmp(a.netNum, c.net, 4));
      // For IP texts the node bytes are left unchecked, as they may still hold the 7s;
      // netCompareAddresses ignores them as well.
      if (c.type == NetAddress::IPXAddress)
      {
         EXPECT_EQ(0, std::memcmp(a.nodeNum, c.node, 6));
      }
      EXPECT_EQ(a.port, c.port);
   }
}

TEST(NetAddress, RefusesTextsOf256CharactersOrMore)
{
   std::string host(255, '1');
   NetAddress a;
   // 255 digits plus one make 256 characters, the shortest length refused. With "ip:" in front the
   // text has 259, so the prefix doesn't get it past the limit.
   EXPECT_FALSE(netStringToAddress((host + "1").c_str(), &a));
   EXPECT_FALSE(netStringToAddress(("ip:" + host + "1").c_str(), &a));
   // 255 characters are allowed through to the host parse (which then fails:
   // not a dotted address, not a name).
   EXPECT_FALSE(netStringToAddress(host.c_str(), &a));
   // A null text is an ordinary failure, not a crash.
   EXPECT_FALSE(netStringToAddress(nullptr, &a));
}

TEST(NetAddress, PrintsAndParsesBack)
{
   // Pairs an accepted text with its one printed form: the prefix and port are written out even
   // when the input left them off, and hex digits are upper case.
   struct PrintCase
   {
      const char* text;
      const char* printed;
   } cases[] = {
      {"broadcast", "IP:Broadcast:28000"},
      {"127.0.0.1:65535", "IP:127.0.0.1:65535"},
      {"ip:10.0.0.1:5000", "IP:10.0.0.1:5000"},
      {"ipx:0102030a:0b0c0d0e0f10:99", "IPX:0102030A:0B0C0D0E0F10:99"},
      {"ipx:broadcast:28001", "IPX:00000000:FFFFFFFFFFFF:28001"},
   };
   for (const PrintCase& c : cases)
   {
      SCOPED_TRACE(c.text);
      NetAddress a;
      std::memset(&a, 0, sizeof(a));
      ASSERT_TRUE(netStringToAddress(c.text, &a));
      // The printer is given no length, so the buffer must have the full NetAddressTextSize.
      char text[NetAddressTextSize];
      netAddressToString(a, text);
      EXPECT_STREQ(text, c.printed);

      NetAddress back;
      // Filled differently from the first record, so the two compare equal only if the parser
      // writes every field that counts and the comparison skips those that don't.
      std::memset(&back, 0x55, sizeof(back));
      ASSERT_TRUE(netStringToAddress(text, &back));
      EXPECT_TRUE(netCompareAddresses(a, back));
   }
}

TEST(NetAddress, NodeNumbersCountOnlyForIpx)
{
   NetAddress a, b;
   std::memset(&a, 0, sizeof(a));
   // The type stays at the zero set by memset, which is not the IPX type, so the node difference
   // made below must not matter yet.
   a.netNum[0] = 10;
   a.port = 5;
   b = a;
   b.nodeNum[3] = 9;
   EXPECT_TRUE(netCompareAddresses(a, b));
   // Only the type changes here; the same node difference now makes the addresses unequal.
   a.type = b.type = NetAddress::IPXAddress;
   EXPECT_FALSE(netCompareAddresses(a, b));

   b = a;
   // The copy made just before wipes out the node difference, so the port alone decides.
   b.port = 6;
   EXPECT_FALSE(netCompareAddresses(a, b));
   b = a;
   // Equal bytes under different types are still different addresses.
   b.type = NetAddress::IPAddress;
   EXPECT_FALSE(netCompareAddresses(a, b));
}

TEST(NetAddress, ConvertsToAndFromSocketAddresses)
{
   NetAddress a;
   ASSERT_TRUE(netStringToAddress("192.168.3.4:28000", &a));
   sockaddr_in in;
   netAddressToSockAddr(a, &in);
   EXPECT_EQ(in.sin_family, AF_INET);
   EXPECT_EQ(ntohs(in.sin_port), 28000);
   // Byte by byte 192 is C0, 168 is A8, then 03 and 04. The address and port are stored in network
   // order, so both are turned back before comparing.
   EXPECT_EQ(ntohl(in.sin_addr.s_addr), 0xC0A80304u);

   NetAddress back;
   // Junk in every field shows that the conversion sets the type and port itself and doesn't rely
   // on a cleared record.
   std::memset(&back, 0x55, sizeof(back));
   sockAddrToNetAddress(in, &back);
   EXPECT_EQ(back.type, U32(NetAddress::IPAddress));
   EXPECT_EQ(back.port, 28000);
   EXPECT_TRUE(netCompareAddresses(a, back));
}
