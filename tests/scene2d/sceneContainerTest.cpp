// sceneContainerTest.cpp -- the wrapping bin grid: bin ranges, overflow and scope lists, queries against brute force.
#include "containerTestSupport.h"

#include "console/consoleCapture.h"
#include "scene2d/physics/qelPhysics.h"
#include "scene2d/qelGeometry.h"
#include "scene2d/qelSceneContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <vector>

// Counts heap allocations while armed, to show that warm queries allocate nothing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace
{
   std::atomic<bool> gCountAllocations{ false };
   std::atomic<int> gAllocations{ 0 };
}

void* operator new(std::size_t size)
{
   if (gCountAllocations)
      gAllocations++;
   if (void* p = std::malloc(size ? size : 1))
      return p;
   throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace
{
   struct Box : qelContainerObject
   {
      qelPhysics physics;
      explicit Box(const RectF& r)
      {
         physics.initialise(nullptr, "box");
         body = &physics;
         place(r);
      }
      void place(const RectF& r)
      {
         spatialRect = r;
         worldClipRect = r;
         physics.setSize(r.extent);
         physics.setPosition(r.point + r.extent * 0.5f);
      }
   };

   std::vector<qelContainerObject*> sorted(std::vector<qelContainerObject*> v)
   {
      std::sort(v.begin(), v.end());
      return v;
   }

   bool overlaps(const RectF& a, const RectF& b)
   {
      RectF r = a;
      return r.intersect(b);
   }
}

TEST(QelSceneContainer, BinRangesWrap)
{
   qelSceneContainer c;
   c.initialise(20.0f, 256);
   struct Case
   {
      F32 min, max;
      U32 first, last;
   };
   const Case cases[] = {
      { 5110.0f, 5130.0f, 255, 256 },        // crosses the wrapping edge
      { -5120.0f, -5120.0f, 0, 0 },          // exactly one period below zero
      { -0.0001f, -0.0001f, 255, 255 },      // just below zero: the last bin
      { 10.0f, 6000.0f, 0, 255 },            // wider than the period: all columns from the first
      { 30.0f, 5150.0f, 1, 256 },            // exactly one period: all columns too
      { 45.0f, 59.0f, 2, 2 },
   };
   for (const Case& k : cases)
   {
      U32 first, last;
      c.getBinRange(k.min, k.max, first, last);
      EXPECT_EQ(first, k.first) << k.min;
      EXPECT_EQ(last, k.last) << k.min;
   }
}

TEST(QelSceneContainer, RefusesBadGridSettings)
{
   ConsoleCapture capture;
   qelSceneContainer c;
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   struct Case
   {
      F32 size;
      U32 count;
   };
   // Past the count limit (3647 x 3647 bins took 222 MB); a period that is no finite number.
   const Case cases[] = { { 0.0f, 16 },  { -3.0f, 16 },   { nan, 16 },   { 10.0f, 0 },
                          { 10.0f, 5000 }, { 10.0f, 3647 }, { 1e38f, 1024 } };
   for (const Case& k : cases)
   {
      capture.clear();
      c.initialise(k.size, k.count);
      EXPECT_EQ(capture.count(), 1u) << k.size << " " << k.count;
      EXPECT_EQ(c.getBinSize(), 20.0f);
      EXPECT_EQ(c.getBinCount(), 256u);
   }
   capture.clear();
   c.initialise(8.0f, qelSceneContainer::MaxBinCount);
   EXPECT_EQ(capture.count(), 0u);
   EXPECT_EQ(c.getTotalSize(), 8.0f * qelSceneContainer::MaxBinCount);
}

TEST(QelSceneContainer, OverflowScopeAndFilters)
{
   qelSceneContainer c;
   c.initialise(10.0f, 8);   // period 80
   Box huge(RectF(0, 0, 200, 200));
   Box scope(RectF(1000, 1000, 1, 1));
   scope.skipViewTest = true;
   Box hidden(RectF(5, 5, 2, 2));
   hidden.visible = false;
   Box far(RectF(85, 5, 2, 2));            // wraps onto the same bin as (5, 5)
   Box layered(RectF(5, 5, 2, 2));
   layered.layerMask = 4;
   Box lost(RectF(std::numeric_limits<F32>::infinity(), 0, 1, 1));
   Box ring(RectF(25, 25, 79, 1));         // its x range comes back round to its first bin
   for (Box* b : { &huge, &scope, &hidden, &far, &layered, &lost, &ring })
      c.addSceneObject(b);
   EXPECT_EQ(c.getEntryCount(), 13u);   // the huge box costs one overflow entry, not 64; the ring 8

   std::vector<qelContainerObject*> found;
   c.findObjectsInArea(RectF(4, 4, 4, 4), 1, ~0u, false, true, collect, &found, nullptr, false);
   EXPECT_EQ(sorted(found), sorted({ &huge, &scope }));
   found.clear();
   c.findObjectsInArea(RectF(4, 4, 4, 4), ~0u, ~0u, true, true, collect, &found, &huge, false);
   EXPECT_EQ(sorted(found), sorted({ &scope, &hidden, &layered }));
   for (const RectF& area : { RectF(0, 20, 80, 10), RectF(24, 24, 3, 3), RectF(-100, 25.5f, 300, 0.1f) })
   {
      found.clear();
      c.findObjectsInArea(area, ~0u, ~0u, true, true, collect, &found, &huge, false);
      EXPECT_EQ(std::count(found.begin(), found.end(), &ring), 1) << area.point.x;
   }

   // Scope-list objects are never found by lines or collision sweeps.
   found.clear();
   c.findObjectsAlongLine(Point2F(-1000, 1000.5f), Point2F(2000, 1000.5f), ~0u, ~0u, true, collect, &found, nullptr);
   EXPECT_TRUE(found.empty());

   // A disabled object keeps its entries until it is enabled and moves again.
   far.enabled = false;
   far.place(RectF(45, 45, 2, 2));
   c.updateSceneObject(&far);
   far.enabled = true;
   found.clear();
   c.findObjectsInArea(RectF(84, 4, 4, 4), ~0u, ~0u, true, true, collect, &found, nullptr, false);
   EXPECT_EQ(std::count(found.begin(), found.end(), &far), 0);   // tested against its new rectangle
   c.updateSceneObject(&far);
   EXPECT_EQ(c.getBinRelocations(), 1u);

   // Queries that are not finite find nothing.
   const F32 inf = std::numeric_limits<F32>::infinity();
   EXPECT_EQ(c.findObjectsInArea(RectF(0, 0, inf, 1), ~0u, ~0u, true, true, collect, &found, nullptr, false), 0u);
   EXPECT_EQ(c.findObjectsAlongLine(Point2F(0, 0), Point2F(inf, 1), ~0u, ~0u, true, collect, &found, nullptr), 0u);

   for (Box* b : { &huge, &scope, &hidden, &far, &layered, &lost, &ring })
   {
      c.removeSceneObject(b);
      EXPECT_FALSE(b->isInContainer());
   }
}

TEST(QelSceneContainer, EntriesFollowFlagUpdates)
{
   // The bins hold copies of the filter fields: each change reaches every
   // entry of an object once its owner reports it, and is undone the same way.
   qelSceneContainer c;
   c.initialise(10.0f, 16);
   Box single(RectF(2, 2, 2, 2));
   Box shared(RectF(8, 8, 4, 4));   // four bins
   c.addSceneObject(&single);
   c.addSceneObject(&shared);
   struct Case
   {
      const char* field;
      void (*set)(Box& b, bool on);
   };
   const Case cases[] = {
      { "visible", [](Box& b, bool on) { b.visible = on; } },
      { "queryable", [](Box& b, bool on) { b.queryable = on; } },
      { "enabled", [](Box& b, bool on) { b.enabled = on; } },
      { "pendingDelete", [](Box& b, bool on) { b.pendingDelete = !on; } },
      { "layerMask", [](Box& b, bool on) { b.layerMask = on ? 1 : 2; } },
      { "groupMask", [](Box& b, bool on) { b.groupMask = on ? 1 : 2; } },
   };
   auto find = [&](const RectF& area) {
      std::vector<qelContainerObject*> found;
      c.findObjectsInArea(area, 1, 1, false, true, collect, &found, nullptr, false);
      return sorted(found);
   };
   for (const Case& k : cases)
      for (bool on : { false, true })
      {
         for (Box* b : { &single, &shared })
         {
            k.set(*b, on);
            c.updateSceneObjectFlags(b);
         }
         const std::vector<qelContainerObject*> none, both = sorted({ &single, &shared }), last = { &shared };
         EXPECT_EQ(find(RectF(0, 0, 20, 20)), on ? both : none) << k.field;
         EXPECT_EQ(find(RectF(10.5f, 10.5f, 5, 5)), on ? last : none) << k.field << " in the last bin";
      }
   c.removeSceneObject(&single);
   c.removeSceneObject(&shared);
}

TEST(QelSceneContainer, CrowdedBinFollowsMovesAndRemovals)
{
   qelSceneContainer c;
   c.initialise(20.0f, 8);
   // Forty boxes in bin (0, 0), every fourth also reaching into bin (1, 0).
   std::vector<std::unique_ptr<Box>> boxes;
   for (int i = 0; i < 40; i++)
   {
      boxes.emplace_back(new Box(RectF(F32(i % 10), F32(i / 10), i % 4 == 0 ? 15.0f : 1.0f, 1.0f)));
      c.addSceneObject(boxes.back().get());
   }
   auto expectFound = [&](const RectF& area, const char* step) {
      std::vector<qelContainerObject*> found, expected;
      c.findObjectsInArea(area, ~0u, ~0u, true, true, collect, &found, nullptr, false);
      for (auto& b : boxes)
         if (b->isInContainer() && overlaps(area, b->spatialRect))
            expected.push_back(b.get());
      EXPECT_EQ(sorted(found), sorted(expected)) << step;
   };
   // A move inside the same bins is tested at its new place.
   boxes[5]->place(RectF(12, 12, 1, 1));
   c.updateSceneObject(boxes[5].get());
   EXPECT_EQ(c.getBinRelocations(), 0u);
   expectFound(RectF(11.5f, 11.5f, 2, 2), "moved within its bin");
   expectFound(RectF(4.5f, 0.5f, 1, 1), "left its old place");
   // Removals from the front, middle and back of the bins, interleaved with
   // relocations, keep every remaining entry findable.
   for (int i : { 0, 39, 17, 4, 8, 38, 1, 20, 12 })
   {
      c.removeSceneObject(boxes[i].get());
      boxes[(i + 7) % 40]->place(RectF(F32(i % 5) + 25.0f, 2, 1, 1));
      c.updateSceneObject(boxes[(i + 7) % 40].get());
      expectFound(RectF(0, 0, 40, 20), "after a removal");
   }
   // Emptying the crowded bin gives back its storage on the way down and
   // keeps the entries found until the last.
   for (size_t i = 0; i < boxes.size(); i++)
   {
      c.removeSceneObject(boxes[i].get());
      if (i % 8 == 0)
         expectFound(RectF(0, 0, 40, 20), "emptying");
   }
   expectFound(RectF(0, 0, 40, 20), "emptied");
   EXPECT_EQ(c.getEntryCount(), 0u);
}

TEST(QelSceneContainer, ResultOrderFollowsBinsAndEntries)
{
   // A query reports bin by bin, and within a bin in entry order: entries
   // are appended, and a removal moves the bin's last entry into the gap.
   // Scripts see this order from picks; it holds while a bin's storage grows.
   qelSceneContainer c;
   c.initialise(20.0f, 8);
   std::vector<std::unique_ptr<Box>> boxes;
   for (int i = 0; i < 14; i++)
   {
      // Boxes 0..11 in bin (0, 0); 12 and 13 in bin (1, 0).
      const F32 x = i < 12 ? F32(i) : 21.0f + F32(i - 12);
      boxes.emplace_back(new Box(RectF(x, 1, 0.5f, 0.5f)));
      c.addSceneObject(boxes.back().get());
   }
   auto order = [&] {
      std::vector<qelContainerObject*> found;
      c.findObjectsInArea(RectF(0, 0, 40, 20), ~0u, ~0u, true, true, collect, &found, nullptr, false);
      std::vector<int> indexes;
      for (qelContainerObject* o : found)
         for (size_t i = 0; i < boxes.size(); i++)
            if (boxes[i].get() == o)
               indexes.push_back(int(i));
      return indexes;
   };
   EXPECT_EQ(order(), (std::vector<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }));
   c.removeSceneObject(boxes[2].get());
   c.removeSceneObject(boxes[0].get());
   c.removeSceneObject(boxes[12].get());
   EXPECT_EQ(order(), (std::vector<int>{ 10, 1, 11, 3, 4, 5, 6, 7, 8, 9, 13 }));
   // Re-added and relocated boxes go to the end of their new bin.
   c.addSceneObject(boxes[2].get());
   boxes[13]->place(RectF(5, 2, 0.5f, 0.5f));
   c.updateSceneObject(boxes[13].get());
   boxes[4]->place(RectF(25, 2, 0.5f, 0.5f));
   c.updateSceneObject(boxes[4].get());
   EXPECT_EQ(order(), (std::vector<int>{ 10, 1, 11, 3, 13, 5, 6, 7, 8, 9, 2, 4 }));
   for (auto& b : boxes)
      c.removeSceneObject(b.get());
}

TEST(QelSceneContainer, CallbacksMayMoveObjects)
{
   // A callback that moves what it finds, and crowds the bins being walked,
   // must leave the query safe and each object reported at most once.
   qelSceneContainer c;
   c.initialise(10.0f, 16);
   std::vector<std::unique_ptr<Box>> boxes;
   for (int i = 0; i < 12; i++)
   {
      boxes.emplace_back(new Box(RectF(F32(i % 4) * 2.0f, F32(i / 4) * 2.0f, 1.5f, 1.5f)));
      c.addSceneObject(boxes.back().get());
   }
   struct Mover
   {
      qelSceneContainer* container;
      std::vector<std::unique_ptr<Box>>* boxes;
      std::vector<qelContainerObject*> seen;
   } mover{ &c, &boxes, {} };
   auto moveAway = [](qelContainerObject* object, void* data) {
      Mover& m = *static_cast<Mover*>(data);
      m.seen.push_back(object);
      Box* box = static_cast<Box*>(object);
      box->place(RectF(box->spatialRect.point.x + 60.0f, box->spatialRect.point.y, 1.5f, 1.5f));
      m.container->updateSceneObject(box);
      // Enough newcomers to make the walked bin grow, outside the area.
      for (int k = 0; k < 8 && m.seen.size() <= 3; k++)
      {
         m.boxes->emplace_back(new Box(RectF(8.5f, 8.5f, 0.5f, 0.5f)));
         m.container->addSceneObject(m.boxes->back().get());
      }
   };
   c.findObjectsInArea(RectF(0, 0, 8, 6), ~0u, ~0u, true, true, moveAway, &mover, nullptr, false);
   std::vector<qelContainerObject*> seen = sorted(mover.seen);
   EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
   EXPECT_FALSE(seen.empty());

   // Moves ahead of the walk, into bins still to come, alone or across
   // several, and moves that stay in their bins: still once each.
   auto moveAhead = [](qelContainerObject* object, void* data) {
      Mover& m = *static_cast<Mover*>(data);
      m.seen.push_back(object);
      Box* box = static_cast<Box*>(object);
      const size_t n = m.seen.size();
      RectF r = n % 3 == 0 ? RectF(box->spatialRect.point + Point2F(0.1f, 0.1f), box->spatialRect.extent)
                           : RectF(F32(n % 3) * 12.0f + 31.0f, 25.0f, n % 2 ? 1.0f : 12.0f, 1.0f);
      box->place(r);
      m.container->updateSceneObject(box);
   };
   for (size_t i = 0; i < boxes.size(); i++)
   {
      boxes[i]->place(RectF(F32(i % 5) * 10.0f + 3.0f, F32(i / 5) * 1.5f, 9.0f, 1.0f));   // two bins each
      c.updateSceneObject(boxes[i].get());
   }
   mover.seen.clear();
   c.findObjectsInArea(RectF(0, 0, 60, 30), ~0u, ~0u, true, true, moveAhead, &mover, nullptr, false);
   seen = sorted(mover.seen);
   EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
   EXPECT_FALSE(seen.empty());
   for (auto& b : boxes)
      c.removeSceneObject(b.get());
}

TEST(QelSceneContainer, QueriesEqualBruteForce)
{
   std::mt19937 rng(77);
   std::uniform_real_distribution<F32> unit(0.0f, 1.0f);
   auto range = [&](F32 lo, F32 hi) { return lo + (hi - lo) * unit(rng); };
   qelSceneContainer c;
   c.initialise(16.0f, 32);   // period 512: the layout below wraps several times
   std::vector<std::unique_ptr<Box>> boxes;
   for (int i = 0; i < 600; i++)
   {
      F32 w = unit(rng) < 0.05f ? range(100, 700) : range(1, 30);
      F32 h = unit(rng) < 0.05f ? range(100, 700) : range(1, 30);
      boxes.emplace_back(new Box(RectF(range(-1500, 1500), range(-1500, 1500), w, h)));
      Box& b = *boxes.back();
      b.layerMask = 1u << (i % 4);
      b.groupMask = 1u << (i % 3);
      b.visible = i % 7 != 0;
      b.queryable = i % 11 != 0;
      b.physics.setLinearVelocity(Point2F(range(-300, 300), range(-300, 300)));
      c.addSceneObject(&b);
   }
   // Move some, so relocation and node recycling are part of it.
   for (int i = 0; i < 600; i += 3)
   {
      RectF r = boxes[i]->spatialRect;
      r.point += Point2F(range(-60, 60), range(-60, 60));
      boxes[i]->place(r);
      c.updateSceneObject(boxes[i].get());
   }
   for (int i = 1; i < 600; i += 5)
   {
      boxes[i]->visible = !boxes[i]->visible;
      boxes[i]->layerMask = 1u << (i % 3);
      c.updateSceneObjectFlags(boxes[i].get());
   }
   // Remove some (other objects' entries take their places) and put a few back.
   std::vector<bool> present(boxes.size(), true);
   for (size_t i = 2; i < boxes.size(); i += 4)
   {
      c.removeSceneObject(boxes[i].get());
      present[i] = false;
   }
   for (size_t i = 2; i < boxes.size(); i += 16)
   {
      c.addSceneObject(boxes[i].get());
      present[i] = true;
   }
   auto isIn = [&](const std::unique_ptr<Box>& b) { return present[&b - &boxes[0]]; };

   std::vector<qelContainerObject*> found;
   found.reserve(1000);
   for (int q = 0; q < 300; q++)
   {
      U32 layers = 1u + U32(unit(rng) * 15), groups = 1u + U32(unit(rng) * 7);
      bool invisible = q % 2 == 0;
      RectF area(range(-1600, 1600), range(-1600, 1600), range(0.5f, q % 10 == 0 ? 900 : 120), range(0.5f, 120));
      found.clear();
      c.findObjectsInArea(area, layers, groups, invisible, true, collect, &found, nullptr, false);
      std::vector<qelContainerObject*> expected;
      for (auto& b : boxes)
         if (isIn(b) && b->queryable && (b->visible || invisible) && (b->layerMask & layers) &&
             (b->groupMask & groups) && overlaps(area, b->spatialRect))
            expected.push_back(b.get());
      ASSERT_EQ(sorted(found), sorted(expected)) << "area query " << q;

      Point2F start(range(-1600, 1600), range(-1600, 1600));
      Point2F end = q % 5 == 0 ? start + Point2F(range(-1500, 1500), range(-20, 20))
                               : start + Point2F(range(-300, 300), range(-300, 300));
      if (q % 13 == 0)
         end.x = start.x;   // vertical
      found.clear();
      c.findObjectsAlongLine(start, end, layers, groups, invisible, collect, &found, nullptr);
      expected.clear();
      for (auto& b : boxes)
      {
         Point2F normal;
         F32 time;
         const RectF& r = b->spatialRect;
         if (isIn(b) && b->queryable && (b->visible || invisible) && (b->layerMask & layers) &&
             (b->groupMask & groups) && qelSegmentBoxEntry(start, end, r.point, r.point + r.extent) && b->physics.castLine(start, end, normal, time))
            expected.push_back(b.get());
      }
      ASSERT_EQ(sorted(found), sorted(expected)) << "line query " << q;

      Box& mover = *boxes[q % boxes.size()];
      mover.collisionLayers = layers;
      mover.collisionGroups = groups;
      RectF sweep;
      found.clear();
      c.findCollisionCandidates(&mover, 0.032f, collect, &found, sweep);
      expected.clear();
      for (auto& b : boxes)
         if (isIn(b) && b.get() != &mover && (b->layerMask & layers) && (b->groupMask & groups) &&
             overlaps(sweep, b->spatialRect))
            expected.push_back(b.get());
      ASSERT_EQ(sorted(found), sorted(expected)) << "candidate query " << q;
      Point2F move = mover.physics.getLinearVelocity() * 0.032f;
      EXPECT_NEAR(sweep.extent.x, mover.spatialRect.extent.x + std::fabs(move.x), 1e-3f);
   }

   // Warm queries and moves allocate nothing (the counter itself does count).
   gCountAllocations = true;
   std::unique_ptr<int> probe(new int(1));
   gCountAllocations = false;
   ASSERT_EQ(gAllocations.load(), 1);
   gAllocations = 0;
   gCountAllocations = true;
   for (int q = 0; q < 50; q++)
   {
      found.clear();
      c.findObjectsInArea(RectF(F32(q * 10), 0, 300, 300), ~0u, ~0u, true, false, collect, &found, nullptr, true);
      c.findObjectsAlongLine(Point2F(-500, F32(q)), Point2F(500, F32(q * 3)), ~0u, ~0u, true, collect, &found, nullptr);
      RectF r = boxes[q]->spatialRect;
      r.point.x += 1.0f;
      boxes[q]->spatialRect = r;
      c.updateSceneObject(boxes[q].get());
   }
   gCountAllocations = false;
   EXPECT_EQ(gAllocations.load(), 0);

   for (auto& b : boxes)
      c.removeSceneObject(b.get());
}
