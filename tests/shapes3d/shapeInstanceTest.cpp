// shapeInstanceTest.cpp -- shape instances and threads: keyframes, node and object animation, transitions, triggers, lists, fading.
#include "shapeTestSupport.h"

#include "shapes3d/tsMaterialList.h"
#include "shapes3d/tsShapeInstance.h"
#include "shapes3d/tsThread.h"

#include <cmath>

using namespace shapeWriter;
using shapeTest::readShape;

namespace
{
   constexpr U32 Cyclic = 0x10, Blend = 0x08, MakeTriggers = 0x20;

   /// simpleShape whose "spin" sequence has four keyframes moving the root
   /// up by 1 per key (translations 0, 1, 2, 3), with the given flags.
   ShapeModel fourKeys(U32 flags)
   {
      ShapeModel m = simpleShape();
      m.sequences[0].flags = flags;
      m.sequences[0].keyframes = 4;
      // The rotation set and the rotation keys go together: a sequence that still claimed to turn
      // a node would look for keys that are no longer there.
      m.sequences[0].rot.clear();
      m.nodeRotations.clear();
      m.nodeTranslations = {P3{0, 0, 0}, P3{0, 0, 1}, P3{0, 0, 2}, P3{0, 0, 3}};
      return m;
   }

   // Valid after animate(); setting a position or advancing a thread does not by itself move the
   // nodes.
   Point3F rootPosition(const TSShapeInstance& inst) { return inst.nodeTransforms[0].getPosition(); }
}

TEST(ShapeThread, KeyframesOfCyclicAndPlainSequences)
{
   ConsoleCapture console;
   std::unique_ptr<TSShape> cyclic = readShape(fourKeys(Cyclic));
   std::unique_ptr<TSShape> plain = readShape(fourKeys(0));
   ASSERT_TRUE(cyclic && plain);
   // The instances hold plain pointers to the shapes. The shapes are declared first and so are
   // destroyed last.
   TSShapeInstance a(cyclic.get()), b(plain.get());
   TSThread* ta = a.addThread();
   TSThread* tb = b.addThread();
   ASSERT_TRUE(ta && tb);

   // A cyclic sequence has as many intervals as keys, the last leading back to key 0: 0.9 x 4 =
   // 3.6 is key 3 blending toward key 0 at 0.6.
   a.setSequence(ta, 0, 0.9f);
   EXPECT_EQ(ta->keyNum1, 3);
   EXPECT_EQ(ta->keyNum2, 0);
   EXPECT_NEAR(ta->keyPos, 0.6f, 1e-5f);
   // The end of a cycle is the same as its start, so the position is held just below 1 and never
   // reaches it.
   a.setSequence(ta, 0, 1.0f);
   EXPECT_FLOAT_EQ(ta->getPos(), 0.9999f);

   // A plain sequence reaches its last key at position 1, where both keys are key 3 and nothing is
   // left to blend.
   b.setSequence(tb, 0, 1.0f);
   EXPECT_EQ(tb->keyNum1, 3);
   EXPECT_EQ(tb->keyNum2, 3);
   EXPECT_EQ(tb->keyPos, 0.0f);
   // Four keys span three intervals here: 0.5 x 3 = 1.5 is halfway from key 1 to key 2, and so z =
   // 1.5.
   b.setSequence(tb, 0, 0.5f);
   EXPECT_EQ(tb->keyNum1, 1);
   EXPECT_EQ(tb->keyNum2, 2);
   EXPECT_FLOAT_EQ(tb->keyPos, 0.5f);
   b.animate();
   EXPECT_EQ(rootPosition(b), Point3F(0, 0, 1.5f));
}

TEST(ShapeThread, AdvancingWrapsOrClamps)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(Cyclic);
   m.sequences[0].duration = 2.0f;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();
   // 2.5 s of a 2 s cycle is 1.25 cycles, which wraps to 0.25.
   t->advanceTime(2.5f);
   EXPECT_NEAR(t->getPos(), 0.25f, 1e-5f);
   t->setTimeScale(-1.0f);
   // Backwards by half a cycle: 0.25 - 0.5 = -0.25 wraps to 0.75, and 0.75 x 4 keys is key 3.
   t->advanceTime(1.0f);
   EXPECT_NEAR(t->getPos(), 0.75f, 1e-5f);
   inst.animate();
   EXPECT_NEAR(rootPosition(inst).z, 3.0f, 1e-5f);  // key 3 exactly
}

TEST(ShapeThread, NextToNoDurationStaysInsideTheSequence)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(Cyclic | MakeTriggers);
   // One second at this duration is a step of about 1e38 cycles: still finite, but so large that
   // its fraction means nothing. The position must come out in the range from 0 to below 1 all the
   // same.
   m.sequences[0].duration = 1e-38f;
   // Gives the trigger handling something to look at during these extreme steps too.
   m.triggers = {{0x80000001u, 0.5f}};
   m.sequences[0].numTriggers = 1;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();
   t->setTimeScale(-1.0f);
   t->advanceTime(1.0f);
   EXPECT_GE(t->getPos(), 0.0f);
   EXPECT_LT(t->getPos(), 1.0f);
   t->setTimeScale(1e30f);
   // The product 1e60 overflows to infinity, which must not get into the position.
   t->advanceTime(1e30f);  // beyond a float: no move
   EXPECT_LT(t->getPos(), 1.0f);
   // Picks keyframes from the position left behind, so a position out of range would read outside
   // the keys.
   inst.animate();
}

TEST(ShapeThread, TriggersFireInOrderAcrossTheWrap)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(Cyclic | MakeTriggers);
   // States 1-4 at 0.1, 0.5, 0.9 and 0.95; each sets its state.
   m.triggers = {{0x80000001u, 0.1f}, {0x80000002u, 0.5f}, {0x80000004u, 0.9f}, {0x80000008u, 0.95f}};
   m.sequences[0].numTriggers = 4;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();
   inst.setSequence(t, 0, 0.85f);
   // From 0.85 through the end to 0.05, passing 0.9 and 0.95. The trigger at 0.1 is not reached
   // until the next step.
   t->advancePos(0.2f);
   EXPECT_NEAR(t->getPos(), 0.05f, 1e-5f);
   EXPECT_EQ(inst.triggerStates, 0x4u | 0x8u);
   t->advancePos(0.1f);
   EXPECT_TRUE(inst.getTriggerState(1));
   EXPECT_FALSE(inst.getTriggerState(1));  // cleared by the first answer
   // States are counted from 1, so 0 names none, even while states 3 and 4 are still on.
   EXPECT_FALSE(inst.getTriggerState(0));
}

TEST(ShapeThread, TriggerInvertedWhenPlayedBackwards)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(MakeTriggers);
   // 0x40000000 makes the trigger do the opposite when it is passed backwards, so this one
   // switches state 1 on going forward and off going back.
   m.triggers = {{0x80000000u | 0x40000000u | 1u, 0.5f}};
   m.sequences[0].numTriggers = 1;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();
   t->advancePos(0.6f);
   // The false leaves the state as it is. Clearing it here would make the check after the backward
   // step pass without testing anything.
   EXPECT_TRUE(inst.getTriggerState(1, false));
   t->advancePos(-0.3f);
   EXPECT_FALSE(inst.getTriggerState(1, false));
}

TEST(ShapeThread, TransitionsHoldOrPlayAndRunBackOut)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(0);
   Sequence second = m.sequences[0];
   // A name is an index into the shape's name table; entry 2 exists and merely differs from the
   // first sequence's.
   second.name = 2;
   m.sequences.push_back(second);
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();

   // Goes to sequence 1 at position 0.2 over half a second; the last argument says whether the
   // target plays meanwhile. After 0.25 s the transition is half done while the position stays at
   // 0.2.
   inst.transitionToSequence(t, 1, 0.2f, 0.5f, false);
   EXPECT_TRUE(t->isTransitioning());
   t->advanceTime(0.25f);
   EXPECT_FLOAT_EQ(t->transitionPos, 0.5f);
   EXPECT_FLOAT_EQ(t->getPos(), 0.2f);  // held
   // 0.25 + 0.3 s is more than the 0.5 s transition, so it ends here.
   t->advanceTime(0.3f);
   EXPECT_FALSE(t->isTransitioning());

   inst.setSequence(t, 0, 0.0f);
   inst.transitionToSequence(t, 1, 0.2f, 0.5f, true);
   t->advanceTime(0.25f);
   EXPECT_NEAR(t->getPos(), 0.2f + 0.25f, 1e-5f);  // the sequence's own duration (1 s)

   // Backwards out of the start: back to the old sequence and position.
   inst.setSequence(t, 0, 0.7f);
   inst.transitionToSequence(t, 1, 0.2f, 0.5f, true);
   // The transition has only just begun, so a step backward falls out of its start and cancels it.
   t->setTimeScale(-1.0f);
   t->advanceTime(0.1f);
   EXPECT_FALSE(t->isTransitioning());
   EXPECT_EQ(t->getSequenceIndex(), 0);
}

TEST(ShapeThread, TransitionBlendsFromTheSnapshot)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(0);
   Sequence second = m.sequences[0];
   second.name = 2;
   m.sequences.push_back(second);
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();
   inst.setSequence(t, 0, 0.0f);
   inst.animate();
   // The target is held at its last key, z = 3, so only the blend weight moves: 0.25 of one second
   // gives 0.25 x 3 = 0.75.
   inst.transitionToSequence(t, 1, 1.0f, 1.0f, false);
   t->advanceTime(0.25f);
   inst.animate();
   // A quarter of the way from z = 0 to z = 3.
   EXPECT_NEAR(rootPosition(inst).z, 0.75f, 1e-5f);
}

TEST(ShapeThread, SnapshotOfRotationsOffTheUnitSphereSaturates)
{
   // A file's rotations need not be unit length: halfway between two keys of (1, 1, 1, 1) the
   // blend gives about 3.6 in each component, which the 16-bit snapshot must hold at its limit.
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.nodeRotations = {Q16{32767, 32767, 32767, 32767}, Q16{32767, 32767, 32767, 32767}};
   Sequence second = m.sequences[0];
   second.name = 2;
   m.sequences.push_back(second);
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* t = inst.addThread();
   // Position 0.25 in a cycle of two keys is 0.25 x 2 = 0.5, halfway between them.
   inst.setSequence(t, 0, 0.25f);
   inst.transitionToSequence(t, 1, 0.5f, 0.5f, true);
   // Starting the transition takes the snapshot itself, without an animate() call before it; one
   // node gives one rotation.
   ASSERT_EQ(inst.snapshotRotations.size(), 1u);
   const Quat16& q = inst.snapshotRotations[0];
   EXPECT_EQ(q.x, 32767);
   EXPECT_EQ(q.w, 32767);

   Quat16 edges;
   // Converting a float outside the 16-bit range, or NaN, to an integer is undefined in C++, so
   // set() has to limit first: -2 goes to the lowest value, NaN to 0, and 0.5 x 32767 = 16383.5
   // loses its fraction.
   edges.set(QuatF(-2.0f, std::nanf(""), 0.5f, 1.0f));
   EXPECT_EQ(edges.x, -32767);
   EXPECT_EQ(edges.y, 0);
   EXPECT_EQ(edges.z, 16383);
   EXPECT_EQ(edges.w, 32767);
}

TEST(ShapeInstanceAnimation, ThreadOrderDecidesWhoMovesANode)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(0);
   Sequence other = m.sequences[0];
   other.name = 2;
   // Both sequences read the same four translations, so the height tells which thread's position
   // was used.
   other.baseTrans = 0;
   other.priority = 5;
   m.sequences.push_back(other);
   m.sequences[0].priority = 1;
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* low = inst.addThread();
   TSThread* high = inst.addThread();
   inst.setSequence(low, 0, 1.0f);   // z = 3
   inst.setSequence(high, 1, 0.0f);  // z = 0
   inst.animate();
   EXPECT_EQ(rootPosition(inst).z, 0.0f);
   high->priority = 0;
   // The priority was written straight into the thread, so the instance does not know of it.
   // ThreadDirty has the threads sorted again and TransformDirty has the nodes worked out anew.
   inst.setDirty(TSShapeInstance::ThreadDirty | TSShapeInstance::TransformDirty);
   inst.animate();
   EXPECT_EQ(rootPosition(inst).z, 3.0f);
}

TEST(ShapeInstanceAnimation, BlendThreadAddsToTheParentChain)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(0);
   m.names.push_back("arm");
   m.nodes.push_back({4, 0});
   m.defaultTranslations = {P3{}, P3{1, 0, 0}};
   m.subShapes[0].numNodes = 2;
   Sequence nudge = m.sequences[0];
   nudge.name = 2;
   nudge.flags = Blend;
   nudge.keyframes = 1;
   nudge.trans = {1};
   // The first sequence owns translations 0 to 3; the nudge's only key is the one appended after
   // them, at index 4.
   nudge.baseTrans = 4;
   m.nodeTranslations.push_back(P3{0, 2, 0});
   m.sequences.push_back(nudge);
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   TSThread* move = inst.addThread();
   TSThread* blend = inst.addThread();
   inst.setSequence(move, 0, 1.0f);
   inst.setSequence(blend, 1, 0.0f);
   inst.animate();
   // The arm's default offset gives x = 1, the blend thread adds y = 2 in the arm's own frame, and
   // the root's last key lifts the whole chain to z = 3.
   EXPECT_EQ(inst.nodeTransforms[1].getPosition(), Point3F(1, 2, 3));
}

TEST(ShapeInstanceAnimation, VisibilitySteppedOrBlended)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(0);
   m.sequences[0].keyframes = 2;
   m.nodeTranslations.resize(2);
   m.sequences[0].vis = {0};
   // State 0 is the object's default; the sequence's two keys are states 1 and 2, which the loop
   // overwrites.
   m.sequences[0].baseObjectState = 1;
   m.objectStates = {{1.0f, 0, 0}, {0.0f, 0, 0}, {1.0f, 0, 0}};
   struct Case { F32 p, q, pos, expected; };
   // Between fully hidden and fully shown the object switches at the halfway point, so 0.49 still
   // gives 0. Partial values blend: midway between 0.2 and 0.8 is 0.5.
   for (const Case& c : {Case{0, 1, 0.49f, 0}, Case{0, 1, 0.5f, 1}, Case{0.2f, 0.8f, 0.5f, 0.5f}})
   {
      m.objectStates[1].vis = c.p;
      m.objectStates[2].vis = c.q;
      std::unique_ptr<TSShape> shape = readShape(m);
      ASSERT_TRUE(shape);
      TSShapeInstance inst(shape.get());
      inst.setSequence(inst.addThread(), 0, c.pos);
      inst.animate();
      EXPECT_NEAR(inst.meshObjects[0].visible, c.expected, 1e-5f) << c.p << " " << c.q << " " << c.pos;
   }
}

TEST(ShapeInstanceAnimation, DetailAndThreadEdges)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.sequences.clear();
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   TSShapeInstance inst(shape.get());
   // With no sequence to play there can be no thread, so callers must be ready for null;
   // destroyThread() accepts that null.
   EXPECT_EQ(inst.addThread(), nullptr);
   inst.destroyThread(nullptr);
   // The fraction is clamped to 0..1 even though detail 2 does not exist.
   inst.setCurrentDetail(2, 1.7f);
   EXPECT_EQ(inst.getCurrentIntraDetail(), 1.0f);
   inst.setCurrentDetail(2, -0.3f);
   EXPECT_EQ(inst.getCurrentIntraDetail(), 0.0f);
   inst.animate();  // a detail that does not exist does nothing
   EXPECT_EQ(inst.getNumDetails(), 1);
}

TEST(ShapeInstanceAnimation, CollisionMeshNames)
{
   ConsoleCapture console;
   for (const char* name : {"Box", "colBox", "LOSColBox", "loscolX", "LOSBox"})
   {
      ShapeModel m = simpleShape();
      // Name 1 belongs to the object and name 2 to the detail. The collision detail name is what
      // brings the naming rule into play.
      m.names = {"root", name, "Collision-1", "spin"};
      std::unique_ptr<TSShape> shape = readShape(m);
      ASSERT_TRUE(shape);
      console.clear();
      TSShapeInstance inst(shape.get());
      const std::string message = std::string(".dts - Collision mesh names should start with Col or LOSCol, "
                                              "encountered '") + name + "' in detail level 0";
      // The prefix is matched without regard to case, so "colBox" and "loscolX" pass; "LOSBox"
      // fails because "Col" must follow "LOS".
      const bool bad = std::string(name) == "Box" || std::string(name) == "LOSBox";
      EXPECT_EQ(console.saw(message), bad) << name;
   }
}

TEST(ShapeInstanceAnimation, ImageFileListFrameByTime)
{
   ConsoleCapture console;
   ShapeModel m = fourKeys(0);
   m.names.push_back("anim.ifl");
   m.ifls = {{4, 0}};
   m.sequences[0].ifl = {0};
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   // Three frames ending at 0.1, 0.2 and 0.3 s.
   for (F32 t : {0.1f, 0.2f, 0.3f})
   {
      shape->materialList->push("frame", TSMaterialList::IflFrame);
      shape->iflFrameOffTimes.pushBack(t);
   }
   // Name 4, material slot 0, frames from material 1 on since the shape's own material is 0, off
   // times from index 0, three frames.
   shape->iflMaterials[0] = {4, 0, 1, 0, 3};
   // Marks the lists as already read, so the entries made by hand here stand and no anim.ifl file
   // is needed.
   shape->flags |= TSShape::IflInit;
   TSShapeInstance inst(shape.get(), true);
   ASSERT_EQ(inst.iflMaterials.size(), 1u);
   // 0.45 s into a list lasting 0.3 s wraps to 0.15 s, which falls in the second frame, shown from
   // 0.1 to 0.2 s.
   inst.setSequence(inst.addThread(), 0, 0.45f);
   inst.animate();
   EXPECT_EQ(inst.iflMaterials[0].frame, 1);
}

namespace
{
   /// Records the detail draws instead of drawing.
   class RecordingInstance : public TSShapeInstance
   {
   public:
      using TSShapeInstance::TSShapeInstance;
      struct Draw { S32 detail; F32 fraction, opacity; };
      std::vector<Draw> draws;
      void renderDetail(S32 detail, F32 intraDetail, F32) override
      {
         // The opacity counts only while translucent is set; otherwise the draw is recorded as
         // fully opaque whatever value the field still holds.
         draws.push_back({detail, intraDetail, translucent ? opacity : 1.0f});
      }
   };
}

TEST(ShapeRender, FadeTowardTheBillboard)
{
   ConsoleCapture console;
   ShapeModel m = simpleShape();
   m.details.push_back({2, -1, 0, 20.0f});
   std::unique_ptr<TSShape> shape = readShape(m);
   ASSERT_TRUE(shape);
   RecordingInstance inst(shape.get());
   // The fade runs over fractions from 0.25 down to 0: the billboard comes in over the first 0.15,
   // then the detail goes out over the last 0.1. At 0.2 the billboard is at (0.25 - 0.2) / 0.15 =
   // 1/3.
   inst.setCurrentDetail(0, 0.2f);
   inst.render();
   ASSERT_EQ(inst.draws.size(), 2u);
   EXPECT_EQ(inst.draws[0].detail, 1);
   EXPECT_NEAR(inst.draws[0].opacity, 1.0f / 3.0f, 1e-5f);
   EXPECT_EQ(inst.draws[1].detail, 0);
   EXPECT_EQ(inst.draws[1].opacity, 1.0f);

   inst.draws.clear();
   // Below 0.1 the billboard is fully in and the detail is going out: 0.05 / 0.1 = 0.5. The
   // billboard is still drawn first.
   inst.setCurrentDetail(0, 0.05f);
   inst.render();
   ASSERT_EQ(inst.draws.size(), 2u);
   EXPECT_EQ(inst.draws[0].opacity, 1.0f);
   EXPECT_NEAR(inst.draws[1].opacity, 0.5f, 1e-5f);
   EXPECT_FALSE(inst.translucent);  // the instance's own opacity is back

   inst.draws.clear();
   // Above 0.25 the fade has not begun and the billboard is not drawn.
   inst.setCurrentDetail(0, 0.9f);
   inst.render();
   ASSERT_EQ(inst.draws.size(), 1u);
}
