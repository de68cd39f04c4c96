// streamBlockTest.cpp -- the 2D stream blocks: the body's "2DPM" and the object's "2DSO" block, their layouts, old versions and refusals.
#include "../console/simTestFixture.h"
#include "core/bitStream.h"
#include "core/memStream.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"
#include "scene2d/qelStreamBlocks.h"

#include <cstring>
#include <vector>

namespace
{
   typedef std::vector<U8> Bytes;

   /// A growing stream for writing, read back through a MemStream.
   struct Buffer
   {
      InfiniteBitStream stream;
      Stream& out() { return stream; }
      // Copies just the part written so far, so later writes to the stream do not change the
      // result.
      Bytes bytes() const { return Bytes(stream.getBuffer(), stream.getBuffer() + stream.getPosition()); }
   };

   // Values in a block sit at offsets such as 38 that are not aligned for a float, so they are
   // copied out and not read through a cast pointer. The caller must make sure that four bytes
   // exist at the offset; the same goes for s32At and putS32.
   F32 f32At(const Bytes& b, size_t offset)
   {
      F32 v;
      std::memcpy(&v, &b[offset], 4);
      return v;
   }
   S32 s32At(const Bytes& b, size_t offset)
   {
      S32 v;
      std::memcpy(&v, &b[offset], 4);
      return v;
   }
   void putS32(Bytes& b, size_t offset, S32 v) { std::memcpy(&b[offset], &v, 4); }

   class StreamBlockTest : public SimTest
   {
   protected:
      void SetUp() override
      {
         SimTest::SetUp();
         eval("new qelSceneGraph(Scene);");
         scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
         ASSERT_NE(scene, nullptr);
      }
      // The fields text is pasted into the creation block, so each field in it needs its own
      // closing semicolon. The script returns the new object's id, which is then looked up; the
      // result is null if that finds no scene object.
      qelSceneObject* make(const char* fields = "")
      {
         std::string text = std::string("return new qelSceneObject() { scenegraph = Scene; ") + fields + " };";
         return dynamic_cast<qelSceneObject*>(Sim::findObject(Con::evaluate(text.c_str(), false, nullptr)));
      }
      // The current version goes through saveStream, which writes its own header. An older one
      // gets its header written here first, because the savers for single versions write only what
      // comes after it.
      Bytes saveBody(qelPhysics& body, S32 version = qelPhysics::StreamVersion)
      {
         Buffer buffer;
         if (version == qelPhysics::StreamVersion)
            EXPECT_TRUE(body.saveStream(buffer.out(), scene->nextSaveKey(), 1));
         else
         {
            qelStreamHeader head{ qelBlockId("2DPM"), version };
            head.write(buffer.out());
            bool (*const savers[])(qelPhysics&, Stream&, U32, S32) = { &qelPhysics::saveVersion2,
                                                                       &qelPhysics::saveVersion3,
                                                                       &qelPhysics::saveVersion4 };
            // The table starts at version 2, so version 4 uses entry 2. Only 2, 3 and 4 may be
            // passed besides the current version.
            EXPECT_TRUE(savers[version - 2](body, buffer.out(), 0, 1));
         }
         return buffer.bytes();
      }
      bool loadBody(qelPhysics& body, Bytes bytes)
      {
         MemStream in(U32(bytes.size()), bytes.data(), true, false);
         qelStreamLoadContext context;
         context.graph = scene;
         return body.loadStream(in, context);
      }
      Bytes saveObject(qelSceneObject* object, S32 version = qelSceneObject::StreamVersion)
      {
         Buffer buffer;
         if (version == qelSceneObject::StreamVersion)
            EXPECT_TRUE(object->saveStream(buffer.out(), scene->nextSaveKey(), 1));
         else
         {
            // An object record starts with its serial id, ahead of the block header, so the older
            // forms need it written by hand as well.
            buffer.out().writeS32(1);
            qelStreamHeader head{ qelBlockId("2DSO"), version };
            head.write(buffer.out());
            bool (*const savers[])(qelSceneObject&, Stream&, U32, S32) = {
               &qelSceneObject::saveVersion8, &qelSceneObject::saveVersion9, &qelSceneObject::saveVersion10
            };
            // Version 8 is entry 0 and version 10 entry 2; other old versions have no entry.
            EXPECT_TRUE(savers[version - 8](*object, buffer.out(), scene->nextSaveKey(), 1));
         }
         return buffer.bytes();
      }
      // With keepKey the object holds on to its own layer order key; without it the key in the
      // record replaces it.
      bool loadObject(qelSceneObject* object, Bytes bytes, bool keepKey = false)
      {
         MemStream in(U32(bytes.size()), bytes.data(), true, false);
         qelStreamLoadContext context;
         context.graph = scene;
         context.keepLayerOrderKey = keepKey;
         return object->loadStream(in, context);
      }

      qelSceneGraph* scene = nullptr;
   };
}

TEST_F(StreamBlockTest, BodyBlockLayoutAndRoundTrip)
{
   // Automatic mass is off so that the given mass and inertia stand and can be found again in the
   // bytes.
   qelSceneObject* o = make("Position = \"1.5 -2\"; Size = \"4 6\"; Rotation = 30; AutoMassInertia = false; "
                            "Mass = 3; Inertia = 7; LinearVelocity = \"2 0\"; MaxLinearVelocity = 50;");
   ASSERT_NE(o, nullptr);
   qelPhysics& body = o->getBody();
   body.setReferenceName("hull");
   const Point2F triangle[3] = { Point2F(0.0f, -1.0f), Point2F(1.0f, 1.0f), Point2F(-1.0f, 1.0f) };
   body.setCollisionPolyCustom(3, triangle);
   Bytes bytes = saveBody(body);

   // The part before the points takes 153 bytes, three points take 8 each, and the name is one
   // length byte plus four letters: 153 + 24 + 1 + 4 = 182. The offsets below are fixed by the
   // format, so moving one would break files already saved.
   ASSERT_EQ(bytes.size(), 153u + 8u * 3u + 1u + 4u);
   EXPECT_EQ(std::memcmp(bytes.data(), "2DPM", 4), 0);
   EXPECT_EQ(s32At(bytes, 4), 5);
   EXPECT_EQ(s32At(bytes, 8), 3);
   EXPECT_EQ(f32At(bytes, 38), 1.5f);
   EXPECT_EQ(f32At(bytes, 42), -2.0f);
   EXPECT_EQ(f32At(bytes, 54), 30.0f);
   EXPECT_EQ(bytes[91], 0);   // auto mass/inertia off
   EXPECT_EQ(f32At(bytes, 92), 3.0f);
   EXPECT_EQ(f32At(bytes, 112), 2.0f);
   EXPECT_EQ(f32At(bytes, 132), 50.0f);
   // The name starts right after the points, so its place depends on their number: 153 + 3 * 8 =
   // 177.
   EXPECT_EQ(bytes[153 + 24], 4);
   EXPECT_EQ(std::memcmp(&bytes[153 + 25], "hull", 4), 0);

   // A second save in the same pass writes nothing.
   Buffer again;
   const U32 key = scene->nextSaveKey();
   EXPECT_TRUE(body.saveStream(again.out(), key, 1));
   const U32 first = again.stream.getPosition();
   EXPECT_TRUE(body.saveStream(again.out(), key, 1));
   EXPECT_EQ(again.stream.getPosition(), first);

   qelSceneObject* copy = make();
   ASSERT_TRUE(loadBody(copy->getBody(), bytes));
   // Saving the copy again must give the same bytes, which covers the fields that are not looked
   // at one by one.
   EXPECT_EQ(saveBody(copy->getBody()), bytes);
   EXPECT_STREQ(copy->getBody().getReferenceName(), "hull");
   EXPECT_EQ(copy->getBody().getInverseMass(), 1.0f / 3.0f);
}

TEST_F(StreamBlockTest, OlderBodyVersionsLoad)
{
   // The values differ from those of the targets below, so a loaded field can be told from one
   // that was left alone.
   qelSceneObject* o = make("AngularVelocity = 180; CollisionCircleScale = 0.8; AutoMassInertia = false; Mass = 2;"
                            "Friction = 0.7;");
   qelPhysics& body = o->getBody();
   for (S32 version = 2; version <= 4; version++)
   {
      SCOPED_TRACE(version);
      Bytes bytes = saveBody(body, version);
      if (version == 4)
      {
         EXPECT_EQ(f32At(bytes, 24), 0.0001f);   // the second circle scale
      }
      // Mass 9 against the source's 2 shows which happened: 9 remains when the version carries no
      // mass, 2 arrives when it does.
      qelSceneObject* target = make("AutoMassInertia = false; Mass = 9;");
      ASSERT_TRUE(loadBody(target->getBody(), bytes));
      EXPECT_NEAR(target->getBody().getAngularVelocity(), 180.0f, 0.001f);
      EXPECT_FLOAT_EQ(target->getBody().getFriction(), 0.7f);
      // Version 2 has no mass; versions 3 and 4 do.
      EXPECT_FLOAT_EQ(target->getBody().getMass(), version == 2 ? 9.0f : 2.0f);
      EXPECT_FLOAT_EQ(target->getBody().getCollisionCircleScale(), version == 4 ? 0.8f : 1.0f);
   }
   // Version 4 keeps the larger of its two circle scales.
   Bytes v4 = saveBody(body, 4);
   // The source's first scale is 0.8. Beside the 0.0001 written by default the first one won; with
   // 1.2 in second place the second must win.
   const F32 larger = 1.2f;
   std::memcpy(&v4[24], &larger, 4);
   qelSceneObject* target = make();
   ASSERT_TRUE(loadBody(target->getBody(), v4));
   EXPECT_FLOAT_EQ(target->getBody().getCollisionCircleScale(), 1.2f);
}

TEST_F(StreamBlockTest, BodyBlocksOutsideTheirTablesAreRefused)
{
   qelSceneObject* o = make();
   const Bytes good = saveBody(o->getBody());
   struct Case
   {
      const char* name;
      size_t offset;
      S32 value;
      const char* message;
   };
   // The table holds integers, so the two floats are carried over as their bit patterns and not
   // converted. NaN needs its own case because every ordered comparison with it is false, so a
   // test for below -1 or above 1 would let it through.
   const F32 outside = 1.5f, nan = std::nanf("");
   S32 outsideBits, nanBits;
   std::memcpy(&outsideBits, &outside, 4);
   std::memcpy(&nanBits, &nan, 4);
   // Versions 1 and 6 lie directly on either side of the readable 2 to 5, and 65 is one point
   // above the maximum. The last two cases replace the x of the first point at 153, and its y of
   // -1 still appears in the message.
   const Case cases[] = {
      { "id", 0, qelBlockId("2DPX"), "qelPhysics::loadStream() - Invalid Stream Header ID!" },
      { "version 1", 4, 1, "qelPhysics::loadStream() - Could not find handler for Version 1!" },
      { "version 6", 4, 6, "qelPhysics::loadStream() - Could not find handler for Version 6!" },
      { "65 points", 8, 65, "qelPhysics::loadStream() - Cannot load a 65 edged collision polygon.  Maximum is 64!" },
      { "response", 144, 9, "qelPhysics::loadStream() - Invalid collision response mode (9)!" },
      { "detection", 148, 4, "qelPhysics::loadStream() - Invalid collision detection mode (4)!" },
      { "point range", 153, outsideBits,
        "qelPhysics::loadStream() - Invalid Polygon Coordinate range; Must be -1 to +1! '(1.500000,-1.000000)'" },
      { "point nan", 153, nanBits,
        "qelPhysics::loadStream() - Invalid Polygon Coordinate range; Must be -1 to +1! '(nan,-1.000000)'" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      Bytes bytes = good;
      putS32(bytes, c.offset, c.value);
      qelSceneObject* target = make("Mass = 5; AutoMassInertia = false;");
      capture.clear();
      EXPECT_FALSE(loadBody(target->getBody(), bytes));
      EXPECT_TRUE(capture.saw(c.message));
      // Mass sits at offset 92, before the response mode at 144 and the points at 153. A loader
      // that applied fields while reading could have replaced the 5 before it met the bad value.
      EXPECT_EQ(target->getBody().getMass(), 5.0f);
   }
}

TEST_F(StreamBlockTest, PolygonsFromFilesGoThroughTheConvexityCheck)
{
   qelSceneObject* o = make();
   const Point2F quad[4] = { Point2F(-1.0f, -1.0f), Point2F(1.0f, -1.0f), Point2F(1.0f, 1.0f), Point2F(-1.0f, 1.0f) };
   o->getBody().setCollisionPolyCustom(4, quad);
   Bytes bytes = saveBody(o->getBody());
   // The points become (-1,-1), (1,-1), (0,-0.5), (-1,1). The turn at the second point is 2 * 0.5
   // - 0 * -1 = 1 and at the third -1 * 1.5 - 0.5 * -1 = -1, so the signs differ and the shape is
   // not convex.
   const Point2F dent(0.0f, -0.5f);   // the third point moves in below the centre
   std::memcpy(&bytes[153 + 16], &dent.x, 4);
   std::memcpy(&bytes[153 + 20], &dent.y, 4);
   qelSceneObject* target = make();
   capture.clear();
   // Unlike a point out of range, a dent does not refuse the block: the load succeeds, prints the
   // message and puts a quad in place of the polygon.
   ASSERT_TRUE(loadBody(target->getBody(), bytes));
   EXPECT_TRUE(capture.saw("qelPhysics::setCollisionPolyCustom() - Polygon is not convex!  Defaulting to Quad! (" +
                           std::to_string(target->getId()) + ")"));
   EXPECT_EQ(target->getBody().getBasisPolygon().size(), 4u);

   // A point on an edge (a collinear corner) is no dent, in either winding:
   // the polygon reads back as it was written.
   const Point2F edgePoint[5] = { Point2F(-1.0f, -1.0f), Point2F(0.0f, -1.0f), Point2F(1.0f, -1.0f),
                                  Point2F(1.0f, 1.0f), Point2F(-1.0f, 1.0f) };
   o->getBody().setCollisionPolyCustom(5, edgePoint);
   // Five points show that the polygon was accepted, since the fallback quad would have four.
   ASSERT_EQ(o->getBody().getBasisPolygon().size(), 5u);
   bytes = saveBody(o->getBody());
   ASSERT_TRUE(loadBody(target->getBody(), bytes));
   EXPECT_EQ(saveBody(target->getBody()), bytes);
}

TEST_F(StreamBlockTest, ObjectBlockLayoutAndOnceEachPass)
{
   qelSceneObject* o = make("Layer = 7; GraphGroup = 3; SortPoint = \"0.25 -0.5\"; BlendColor = \"0.5 0.5 0.5 1\";"
                            "UseMouseEvents = true;");
   ASSERT_NE(o, nullptr);
   Buffer buffer;
   const U32 key = scene->nextSaveKey();
   ASSERT_TRUE(o->saveStream(buffer.out(), key, 42));
   const U32 first = buffer.stream.getPosition();
   EXPECT_TRUE(o->saveStream(buffer.out(), key, 42));
   EXPECT_EQ(buffer.stream.getPosition(), first);   // not even the serial id
   Bytes bytes = buffer.bytes();
   // The serial id fills the first four bytes, so every offset below is 4 plus the place within
   // the block. Layer, at 26 in the block, is at byte 30 of the record.
   EXPECT_EQ(s32At(bytes, 0), 42);
   EXPECT_EQ(std::memcmp(&bytes[4], "2DSO", 4), 0);
   EXPECT_EQ(s32At(bytes, 8), 11);
   EXPECT_EQ(f32At(bytes, 4 + 18), 0.25f);
   EXPECT_EQ(s32At(bytes, 4 + 26), 7);
   EXPECT_EQ(s32At(bytes, 4 + 30), 3);
   // Colours are stored as one byte per channel and rounded: 0.5 * 255 = 127.5 becomes 128, and
   // alpha 1 becomes 255.
   EXPECT_EQ(bytes[4 + 86], 128);
   EXPECT_EQ(bytes[4 + 89], 255);
   EXPECT_EQ(bytes[4 + 94], 1);
   // The body's block is nested inside the object's, complete with its own id.
   EXPECT_EQ(std::memcmp(&bytes[4 + 95], "2DPM", 4), 0);
   EXPECT_EQ(bytes.back(), 0);   // not mounted
   // Saving also leaves the serial id on the object.
   EXPECT_EQ(o->getSerialId(), 42);
}

TEST_F(StreamBlockTest, OlderObjectVersionsKeepWhatTheyLack)
{
   qelSceneObject* source = make("Paused = true; UseMouseEvents = true; SortPoint = \"0.5 0.5\"; Layer = 9;");
   struct Case
   {
      S32 version;
      bool paused, mouse, sortPoint;
   };
   // Paused is first carried by version 10, and none of the three carries the sort point. What a
   // version lacks stays as the fresh target had it: not paused, and a sort point of 0 0.
   const Case cases[] = { { 8, false, false, false }, { 9, false, true, false }, { 10, true, true, false } };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.version);
      Bytes bytes = saveObject(source, c.version);
      qelSceneObject* target = make();
      // The warning about old versions is printed only when this preference is set, so it is on
      // just for the load.
      Con::setBoolVariable("$pref::QEL::warnFileDeprecated", true);
      capture.clear();
      ASSERT_TRUE(loadObject(target, bytes));
      Con::setBoolVariable("$pref::QEL::warnFileDeprecated", false);
      EXPECT_EQ(capture.saw("qelSceneObject::loadStream() - Loading Deprecated Version 8! (Save as higher version!)"),
                c.version == 8);
      EXPECT_EQ(target->getLayer(), 9);
      EXPECT_EQ(target->getPaused(), c.paused);
      EXPECT_EQ(target->getSortPoint(), c.sortPoint ? Point2F(0.5f, 0.5f) : Point2F(0.0f, 0.0f));
      EXPECT_EQ(target->getCollisionCallback(), source->getCollisionCallback());
   }
}

TEST_F(StreamBlockTest, ObjectRecordsOutsideTheirTablesAreRefusedBeforeAnythingApplies)
{
   qelSceneObject* source = make("Layer = 4;");
   const Bytes good = saveObject(source);
   struct Case
   {
      const char* name;
      size_t offset;
      S32 value;
      const char* message;
   };
   // Versions 7 and 12 lie directly outside the readable 8 to 11. The other values replace one
   // field each, at 4 plus its place in the block.
   const Case cases[] = {
      { "id", 4, qelBlockId("2DSX"), "qelSceneObject::loadStream() - Invalid Stream Header ID!" },
      { "version 7", 8, 7, "qelSceneObject::loadStream() - Could not find handler for Version 7!" },
      { "version 12", 8, 12, "qelSceneObject::loadStream() - Could not find handler for Version 12!" },
      { "layer", 4 + 26, 32, "qelSceneObject::loadStream() - Invalid Layer (32)!" },
      { "group", 4 + 30, -1, "qelSceneObject::loadStream() - Invalid GraphGroup (-1)!" },
      { "world limit", 4 + 38, 7, "qelSceneObject::loadStream() - Invalid WorldLimitMode (7)!" },
      { "blend", 4 + 78, 12345, "qelSceneObject::loadStream() - Invalid SrcBlendFactor (12345)!" },
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      Bytes bytes = good;
      putS32(bytes, c.offset, c.value);
      qelSceneObject* target = make("Layer = 2;");
      capture.clear();
      EXPECT_FALSE(loadObject(target, bytes));
      EXPECT_TRUE(capture.saw(c.message));
      // The source has layer 4 and the target 2. In the blend case the valid layer at 26 comes
      // before the bad factor at 78, so the 2 survives only if nothing is applied until the whole
      // block has been checked.
      EXPECT_EQ(target->getLayer(), 2);
   }
}

TEST_F(StreamBlockTest, LayerOrderKeyAndMissingMountParent)
{
   qelSceneObject* parent = make();
   qelSceneObject* child = make();
   // A result of -1 means that the mount failed. Without a real mount the record would name no
   // parent and the test would prove nothing.
   ASSERT_NE(child->mountAtOffset(parent, Point2F(0.5f, 0.0f), 0.0f, true, false, true, true), -1);
   Bytes bytes = saveObject(child);

   // The parent is not among the loaded objects: the record loads unmounted.
   qelSceneObject* target = make();
   // The key given to the new object is remembered here because the second load replaces it. That
   // is why the load that keeps the key has to come first.
   const S32 assigned = target->getLayerOrderKey();
   ASSERT_TRUE(loadObject(target, bytes, true));
   EXPECT_FALSE(target->isMounted());
   EXPECT_EQ(target->getLayerOrderKey(), assigned);
   ASSERT_TRUE(loadObject(target, bytes, false));
   EXPECT_EQ(target->getLayerOrderKey(), child->getLayerOrderKey());
}
