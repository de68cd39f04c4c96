// graphFieldTest.cpp -- graph fields: bounds corrections, key editing, evaluation with repeat and scale, sampling, copies and the "2DGF" block.
#include "../console/simTestFixture.h"
#include "core/bitStream.h"
#include "core/memStream.h"
#include "math/random.h"
#include "scene2d/particles/qelGraphField.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstring>
#include <string>

namespace
{
   // Builds a standard two-key graph and moves graphs to and from byte strings, so that the tests
   // can measure, cut and alter a saved block directly.
   class GraphFieldTest : public SimTest
   {
   protected:
      /// Keys (0, 0) and (10, 100) on max time 10, range 0..100.
      static qelGraphField ramp()
      {
         // setBounds leaves one key at time 0 holding the default value, its last argument, so
         // only the key at time 10 has to be added. The graph's value is then ten times the time.
         qelGraphField graph;
         graph.setBounds(10.0f, 0.0f, 100.0f, 0.0f);
         graph.addDataKey(10.0f, 100.0f);
         return graph;
      }
      // The key names the save pass, and a second save under the same key yields an empty string.
      // The length is passed explicitly because the block contains zero bytes.
      static std::string save(qelGraphField& graph, U32 key)
      {
         InfiniteBitStream out;
         graph.saveStream(out, key, 1);
         return std::string(reinterpret_cast<const char*>(out.getBuffer()), out.getPosition());
      }
      // The bytes are taken by value because the stream needs a writable buffer. Taking the
      // address of element 0 is valid even for an empty string, which the truncation loop passes
      // in.
      static bool load(qelGraphField& graph, std::string bytes)
      {
         MemStream in(U32(bytes.size()), &bytes[0], true, false);
         return graph.loadStream(in, qelStreamLoadContext());
      }
   };

   TEST_F(GraphFieldTest, BoundsCorrectBadRangesWithMessages)
   {
      qelGraphField graph;
      // Each bad bound is corrected and not refused: max time 0 becomes 1, and the range 5..1 is
      // swapped. The default is checked after the swap, as its message shows 1 and 5, and 9 is
      // replaced by the minimum, 1.
      graph.setBounds(0.0f, 5.0f, 1.0f, 9.0f);
      EXPECT_TRUE(capture.saw("qelGraphField::setBounds() - Max Time is not valid! (maxTime:0.000000"));
      EXPECT_TRUE(capture.saw("qelGraphField::setBounds() - Value Range is not normalised! (minValue:5.000000 / "
                              "maxValue:1.000000)"));
      EXPECT_TRUE(capture.saw("qelGraphField::setBounds() - Default Value is out of range! (minValue:1.000000 / "
                              "maxValue:5.000000 / defaultValue:9.000000)"));
      EXPECT_EQ(graph.getMaxTime(), 1.0f);
      EXPECT_EQ(graph.getMinValue(), 1.0f);
      EXPECT_EQ(graph.getMaxValue(), 5.0f);
      EXPECT_EQ(graph.getGraphValue(0.5f), 1.0f);

      // An empty range is widened by raising the maximum by 0.001, which keeps the range from
      // being zero.
      graph.setBounds(1.0f, 2.0f, 2.0f, 2.0f);
      EXPECT_TRUE(capture.saw("qelGraphField::setBounds() - Value Range has no scale! (minValue:2.000000 / "
                              "maxValue:2.000000)"));
      EXPECT_FLOAT_EQ(graph.getMaxValue(), 2.001f);
   }

   TEST_F(GraphFieldTest, KeysStaySortedAndRefuseBadIndices)
   {
      qelGraphField graph = ramp();
      // The return value is the index at which the key now stands, or -1 if it was refused.
      EXPECT_EQ(graph.addDataKey(5.0f, 1.0f), 1);
      EXPECT_EQ(graph.addDataKey(10.0f, 7.0f), 2);   // same time: the value changes
      EXPECT_EQ(graph.addDataKey(10.5f, 7.0f), -1);
      EXPECT_TRUE(capture.saw("qelGraphField::addDataKey() - Time is out of bounds! (time:10.500000)"));
      // Only times above the maximum are refused. This key moves the others up by one, leaving
      // times -1, 0, 5 and 10.
      EXPECT_EQ(graph.addDataKey(-1.0f, 3.0f), 0);   // below zero sorts first
      ASSERT_EQ(graph.getDataKeyCount(), 4u);
      EXPECT_EQ(graph.getDataKeyValue(3), 7.0f);

      EXPECT_TRUE(graph.removeDataKey(0) == false);
      EXPECT_TRUE(capture.saw("removeDataKey() - Cannot remove first Data-Key!"));
      // There are four keys, so 4 is the first bad index. The message gives the last valid index,
      // 3, not the count.
      EXPECT_FALSE(graph.removeDataKey(4));
      EXPECT_TRUE(capture.saw("removeDataKey() - Index out of range! (4 of 3)"));
      EXPECT_FALSE(graph.setDataKeyValue(U32(-1), 1.0f));
      EXPECT_TRUE(capture.saw("setDataKeyValue() - Index out of range! (-1 of 3)"));
      // A read with a bad index gives 0 along with the message, so a caller cannot tell it from a
      // real key at time 0 by the value alone.
      EXPECT_EQ(graph.getDataKeyTime(9), 0.0f);
      EXPECT_TRUE(capture.saw("getDataKeyTime() - Index out of range! (9 of 3)"));
      // Removes the key at time 0, so the one at 5 moves down into index 1.
      EXPECT_TRUE(graph.removeDataKey(1));
      EXPECT_EQ(graph.getDataKeyTime(1), 5.0f);

      graph.clearDataKeys();
      // One key remains after clearing, so the graph can still be evaluated.
      EXPECT_EQ(graph.getDataKeyCount(), 1u);
      EXPECT_FALSE(graph.setTimeRepeat(-1.0f));
      EXPECT_TRUE(capture.saw("qelGraphField::setTimeRepeat() - Invalid Time Repeat! (-1.000000)"));
      EXPECT_FALSE(graph.setValueScale(-2.0f));
      EXPECT_TRUE(capture.saw("qelGraphField::setValueScale() - Invalid Value Scale! (-2.000000)"));
   }

   TEST_F(GraphFieldTest, EvaluationInterpolatesWrapsAndScales)
   {
      struct Case
      {
         F32 repeat, scale, time, expected;
      };
      // The time is first multiplied by repeat + 1, then looked up on the ramp and scaled. At
      // repeat 1, time 6 becomes 12 and wraps to 1.9999, giving 19.999. Time 5 becomes exactly 10,
      // just under the wrap length of 10.0001, and so still shows the last key.
      const Case cases[] = {
         { 0, 1, 5.0f, 50.0f },        // halfway
         { 0, 1, 0.00005f, 0.0f },     // near zero takes key 0
         { 0, 1, 20.0f, 100.0f },      // clamped to max time, last key
         { 1, 1, 5.0f, 100.0f },       // x = 10: last key
         { 1, 1, 6.0f, 19.999f },      // x = fmod(12, 10.0001)
         { 0, 2, 5.0f, 100.0f },       // scale applies
         { 0, 2, 0.0f, 0.0f },
      };
      for (const Case& c : cases)
      {
         qelGraphField graph = ramp();
         graph.setTimeRepeat(c.repeat);
         graph.setValueScale(c.scale);
         EXPECT_NEAR(graph.getGraphValue(c.time), c.expected, 0.001f) << "repeat " << c.repeat << " time " << c.time;
      }
      qelGraphField flat;
      // With only the first key present, every time tested must give its value, including 5000,
      // which lies past the maximum of 1000.
      flat.setBounds(1000.0f, 0.0f, 100.0f, 1.0f);
      for (F32 t : { 0.0f, 3.0f, 999.0f, 5000.0f })
         EXPECT_EQ(flat.getGraphValue(t), 1.0f);
   }

   TEST_F(GraphFieldTest, SamplingClampsToTheBaseRange)
   {
      qelGraphField base, var, scale;
      base.setBounds(1.0f, 0.0f, 10.0f, 8.0f);
      var.setBounds(1.0f, 0.0f, 100.0f, 0.0f);
      scale.setBounds(1.0f, 0.0f, 100.0f, 3.0f);
      // A variation of 0 leaves the base value exactly as it is, so equality can be tested.
      EXPECT_EQ(qelGraphField::sampleBaseVar(base, var, 0.0f), 8.0f);
      EXPECT_EQ(qelGraphField::sampleBaseVarScale(base, var, scale, 0.0f), 10.0f);   // 24 clamped
      // The variation is the full width of the spread: 4 around a base of 8 means 8 - 2 to 8 + 2.
      // Treating it as plus or minus 4 would allow values down to 4 and break the lower check.
      var.setDataKeyValue(0, 4.0f);
      gSceneRandom.setSeed(7);
      for (int i = 0; i < 50; i++)
      {
         const F32 v = qelGraphField::sampleBaseVar(base, var, 0.0f);
         EXPECT_GE(v, 6.0f);
         EXPECT_LE(v, 10.0f);
      }
   }

   TEST_F(GraphFieldTest, CopyKeepsTheTargetsOtherKeys)
   {
      qelGraphField source = ramp(), target;
      source.setTimeRepeat(3.0f);
      target.setBounds(10.0f, 0.0f, 100.0f, 0.0f);
      target.addDataKey(4.0f, 40.0f);
      target.addDataKey(10.0f, 1.0f);
      // Keys are matched by time. The source's key at 10 overwrites the target's value of 1 with
      // 100, while the key at 4 has no counterpart and stays, which makes three keys.
      source.copyTo(target);
      EXPECT_EQ(target.getDataKeyCount(), 3u);
      EXPECT_EQ(target.getDataKeyValue(2), 100.0f);
      EXPECT_EQ(target.getDataKeyTime(1), 4.0f);
      EXPECT_EQ(target.getTimeRepeat(), 3.0f);
   }

   TEST_F(GraphFieldTest, BlockRoundTripsVersionsAndWritesOncePerPass)
   {
      qelGraphField graph = ramp();
      graph.setTimeRepeat(3.0f);
      graph.setValueScale(2.0f);
      const std::string bytes = save(graph, 5);
      // 8 bytes of ID and version, seven 4-byte values, then two keys of 8 bytes each: 52 in all.
      // A new field changes this sum and the offsets used below.
      ASSERT_EQ(bytes.size(), 8u + 7 * 4 + 2 * 8);
      EXPECT_EQ(bytes.substr(0, 4), "2DGF");
      F32 repeatFactor;
      std::memcpy(&repeatFactor, bytes.data() + 8, 4);
      // The stream holds the repeat plus one, so 3 is stored as 4, and loading has to take the one
      // off again.
      EXPECT_EQ(repeatFactor, 4.0f);
      EXPECT_EQ(save(graph, 5), "");   // already written in this pass

      qelGraphField copy;
      ASSERT_TRUE(load(copy, bytes));
      EXPECT_EQ(copy.getValueScale(), 2.0f);
      EXPECT_EQ(copy.getTimeRepeat(), 3.0f);
      EXPECT_EQ(copy.getDataKeyCount(), 2u);
      // Time 1.25 times 4 is 5, where the ramp gives 50, and the scale doubles it to 100. Repeat
      // and scale thus both take part in the comparison.
      EXPECT_EQ(copy.getGraphValue(1.25f), graph.getGraphValue(1.25f));

      // Version 1: no value scale.
      std::string v1 = bytes.substr(0, 12) + bytes.substr(16);
      // Byte 4 is the low byte of the version. The line above cut out bytes 12 to 15, the value
      // scale, so the layout now matches version 1.
      v1[4] = 1;
      ASSERT_TRUE(load(copy, v1));
      // The copy still held a scale of 2 from the load before, so reading 1 proves that an old
      // block resets the scale.
      EXPECT_EQ(copy.getValueScale(), 1.0f);
      EXPECT_EQ(copy.getDataKeyValue(1), 100.0f);

      // Cuts the block at 0, 3, 6 and so on up to 51 bytes, all short of the full 52, so each load
      // must report failure wherever the data ends.
      for (size_t cut = 0; cut < bytes.size(); cut += 3)
         EXPECT_FALSE(load(copy, bytes.substr(0, cut))) << cut;
      std::string wrong = bytes;
      wrong[4] = 9;
      EXPECT_FALSE(load(copy, wrong));
      EXPECT_TRUE(capture.saw("qelGraphField::loadStream() - Could not find handler for Version 9!"));
      // Starts again from the good bytes so that the ID is the only thing wrong and the message
      // cannot stem from the version.
      wrong = bytes;
      wrong[0] = 'X';
      EXPECT_FALSE(load(copy, wrong));
      EXPECT_TRUE(capture.saw("qelGraphField::loadStream() - Invalid Stream Header ID!"));
   }
}
