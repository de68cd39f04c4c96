// extLibraryTest.cpp -- the extension library's rules that scripts cannot see whole: the key hash, the graph's node limit, the XPath number text.
#include "ext/wzGraph.h"
#include "ext/wzHashtable.h"
#include "ext/wzXPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Ferrowyn;

TEST(wzHashtable, KeyHash)
{
   EXPECT_EQ(wzHashtable::hashOf(""), 0xAAAAAAAAu);
   // One byte, even position: h ^ ((h << 7) ^ c ^ (h >> 3)).
   const U32 h = 0xAAAAAAAAu;
   EXPECT_EQ(wzHashtable::hashOf("a"), h ^ ((h << 7) ^ U32('a') ^ (h >> 3)));
   // A byte of 128 or more counts as negative, extended to 32 bits.
   const U32 c = U32(S32(-23)); // 0xE9
   EXPECT_EQ(wzHashtable::hashOf("\xE9"), h ^ ((h << 7) ^ c ^ (h >> 3)));
   const U32 first = h ^ ((h << 7) ^ U32('a') ^ (h >> 3));
   EXPECT_EQ(wzHashtable::hashOf("ab"), first ^ ~((first << 11) ^ U32('b') ^ (first >> 5)));

   wzHashtable table(7);
   EXPECT_EQ(table.bucketOf(""), 0xAAAAAAAAu % 7);
}

TEST(wzGraph, GrowthStopsAtTheNodeLimit)
{
   wzGraph graph;
   for (S32 i = 0; i < wzGraph::MaxNodes; ++i)
      ASSERT_EQ(graph.createNode("n"), i);
   graph.connect(0, wzGraph::MaxNodes - 1);
   EXPECT_EQ(graph.createNode("one too many"), -1);
   EXPECT_EQ(graph.getNodeCount(), wzGraph::MaxNodes);
   EXPECT_EQ(graph.getCapacity(), wzGraph::MaxNodes);
   EXPECT_EQ(graph.getWeight(0, wzGraph::MaxNodes - 1), wzPlainEdge);
}

TEST(wzXPath, NumberText)
{
   const double inf = std::numeric_limits<double>::infinity();
   const struct
   {
      double value;
      const char* text;
   } cases[] = {
      {3.0, "3"}, {-0.0, "0"}, {-7.0, "-7"}, {2.5, "2.5"}, {0.25, "0.25"}, {-0.125, "-0.125"},
      {1e12, "1000000000000"}, {std::nan(""), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"},
   };
   for (const auto& c : cases)
      EXPECT_EQ(wzXPath::formatNumber(c.value), c.text) << c.value;
}
