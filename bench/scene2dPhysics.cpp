// scene2dPhysics.cpp -- 2D body stepping and scene-container queries, timed side by side with the Box2D peer on the same seeded layouts.
#include "scene2d/physics/qelPhysics.h"
#include "scene2d/qelSceneContainer.h"

#ifdef OMBRASTEL_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <time.h>
#include <string>
#include <vector>

namespace
{
   constexpr F32 TickSeconds = 0.032f;
   constexpr F32 Spacing = 10.0f;   ///< one box per Spacing^2 of world: sparse
   constexpr F32 BoxSide = 1.0f;

   struct Layout
   {
      std::vector<Point2F> positions, velocities;
   };

   // The square world grows with n to keep the density fixed: n = 100 gives a side of 10 * 10 =
   // 100, so one box per 100 square units. Callers hand the same Layout to the engine and to
   // Box2D, so both work on identical places and velocities.
   Layout makeLayout(U32 n, U32 seed, F32 speed)
   {
      std::mt19937 rng(seed);
      F32 side = std::sqrt(F32(n)) * Spacing;
      std::uniform_real_distribution<F32> where(0.0f, side), how(-speed, speed);
      Layout layout;
      for (U32 i = 0; i < n; i++)
      {
         layout.positions.emplace_back(where(rng), where(rng));
         layout.velocities.emplace_back(how(rng), how(rng));
      }
      return layout;
   }

   // Wall time on a clock that never steps back. The mover runs use it; the query runs go through
   // bestPerProbe() and thread time instead.
   double secondsSince(std::chrono::steady_clock::time_point t0)
   {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
   }

   /// This thread's processor time in seconds: unlike the wall clock it does
   /// not count the time the shared machine gives to other work.
   double threadSeconds()
   {
      timespec now;
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
      return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
   }

   /// Seconds per probe of the quickest of a few passes over all the probes:
   /// the machine is shared, and the quickest pass is the least disturbed.
   /// Each pass meets the probes in the same scattered order, so what one
   /// probe brings into cache is mostly gone when the next pass comes back.
   template <typename Probe>
   double bestPerProbe(const std::vector<Point2F>& probes, Probe probe)
   {
      // Larger than any real pass, so the first round always replaces it.
      double best = 1e30;
      for (int round = 0; round < 5; round++)
      {
         double t0 = threadSeconds();
         for (const Point2F& p : probes)
            probe(p);
         best = std::min(best, threadSeconds() - t0);
      }
      return best / double(probes.size());
   }

   // Joins a physics body to the container entry that stands for it. The two hold separate state,
   // and sync() is what brings the entry's rectangles up to date with the body.
   struct Mover : qelContainerObject
   {
      qelPhysics physics;
      // Must run after the body is placed or moved and before the container is given the object. A
      // body at (5, 5) with half size 0.5 gets the rectangle from (4.5, 4.5), 1 wide and 1 high.
      void sync()
      {
         const Point2F& p = physics.getPosition();
         const Point2F& h = physics.getHalfSize();
         spatialRect = RectF(p.x - h.x, p.y - h.y, h.x * 2.0f, h.y * 2.0f);
         worldClipRect = spatialRect;
      }
   };

   // Container callback. The cast is unchecked, so the data pointer passed with it must be a
   // Vector of qelContainerObject pointers; results are appended, and callers clear the vector
   // between queries.
   void collect(qelContainerObject* object, void* data)
   {
      static_cast<Vector<qelContainerObject*>*>(data)->pushBack(object);
   }

   /// The engine: each mover sweeps against its candidates and stops at the earliest hit (RIGID).
   double engineMovers(const Layout& layout, U32 steps)
   {
      U32 n = U32(layout.positions.size());
      qelSceneContainer container;
      container.initialise(20.0f, 256);
      // Held by pointer so that a Mover keeps its address when the vector grows: the container is
      // given that address, and body points into the Mover itself.
      std::vector<std::unique_ptr<Mover>> movers;
      for (U32 i = 0; i < n; i++)
      {
         movers.emplace_back(new Mover);
         Mover& m = *movers.back();
         m.physics.initialise(nullptr, nullptr);
         m.physics.setSize(Point2F(BoxSide, BoxSide));
         m.physics.setCollisionResponse(qelPhysics::ResponseRigid);
         m.physics.setPosition(layout.positions[i]);
         m.physics.setLinearVelocity(layout.velocities[i]);
         // Collision tests reach the other mover's physics through this pointer, as other->body.
         m.body = &m.physics;
         m.sync();
         container.addSceneObject(&m);
      }
      Vector<qelContainerObject*> candidates;
      candidates.reserve(64);
      auto t0 = std::chrono::steady_clock::now();
      // Movers are handled one after another, not all at once: a mover later in the list sees the
      // new places of those before it in the same step.
      for (U32 s = 0; s < steps; s++)
         for (auto& mp : movers)
         {
            Mover& m = *mp;
            candidates.clear();
            RectF sweep;
            container.findCollisionCandidates(&m, TickSeconds, collect, &candidates, sweep);
            qelCollisionStatus best, status;
            // Starts beyond any real impact time, so the first hit found is taken. After that only
            // a strictly earlier one replaces it: of hits at 0.02 and then 0.01 the second wins,
            // and a tie keeps the first.
            best.timeOfImpact = 1e30f;
            for (qelContainerObject* other : candidates)
            {
               // One status object serves all the candidates, so both bodies and the response
               // flags are set again before each test.
               status.srcPhysics = &m.physics;
               status.dstPhysics = other->body;
               status.srcReceivesResponse = status.dstReceivesResponse = true;
               if (m.physics.calculateCollision(TickSeconds, status) && status.timeOfImpact < best.timeOfImpact)
                  best = status;
            }
            // A mover takes one of two paths in a step: its earliest hit is resolved, or, with no
            // hit, it is integrated over the whole tick.
            if (best.collided)
               qelPhysics::resolveCollision(best);
            else
               m.physics.integrate(TickSeconds);
            m.physics.advanceTickPositions();
            // The rectangles have to be refreshed before the container update, or the next movers
            // would search against the old place.
            m.sync();
            container.updateSceneObject(&m);
         }
      // Mean wall time per step; building the scene lies before t0 and is left out.
      return secondsSince(t0) / steps;
   }

   /// Static boxes for the query runs.
   struct Field
   {
      qelSceneContainer container;
      std::vector<std::unique_ptr<Mover>> boxes;
   };

   // Needs an empty Field. The boxes get no velocity and are never stepped, so only the
   // container's search is measured.
   void fillField(Field& f, const Layout& layout)
   {
      f.container.initialise(20.0f, 256);
      for (const Point2F& p : layout.positions)
      {
         f.boxes.emplace_back(new Mover);
         Mover& m = *f.boxes.back();
         m.physics.initialise(nullptr, nullptr);
         m.physics.setSize(Point2F(BoxSide, BoxSide));
         m.physics.setPosition(p);
         m.body = &m.physics;
         m.sync();
         f.container.addSceneObject(&m);
      }
   }

   // Times are seconds per probe. The hit count is a total over all probes, filled by
   // engineQueries() only; box2dQueries() leaves it 0.
   struct QueryTimes
   {
      double rect, line;
      U32 hits;
   };

   QueryTimes engineQueries(const Layout& layout, const std::vector<Point2F>& probes)
   {
      Field f;
      fillField(f, layout);
      Vector<qelContainerObject*> found;
      found.reserve(1024);
      QueryTimes t{ 0, 0, 0 };
      // Hits are counted in a pass of their own, outside the timing, so the five timed rounds do
      // not multiply the total.
      for (const Point2F& p : probes)
      {
         found.clear();
         t.hits += f.container.findObjectsInArea(RectF(p.x, p.y, 50.0f, 50.0f), ~0u, ~0u, true, false, collect, &found,
                                                 nullptr, false);
      }
      t.rect = bestPerProbe(probes, [&](const Point2F& p) {
         found.clear();
         f.container.findObjectsInArea(RectF(p.x, p.y, 50.0f, 50.0f), ~0u, ~0u, true, false, collect, &found, nullptr,
                                       false);
      });
      // The offset (40, 30) makes a line of length 50, since 1600 + 900 = 2500.
      t.line = bestPerProbe(probes, [&](const Point2F& p) {
         found.clear();
         f.container.findObjectsAlongLine(p, p + Point2F(40.0f, 30.0f), ~0u, ~0u, true, collect, &found, nullptr);
      });
      return t;
   }

#ifdef OMBRASTEL_HAVE_BOX2D
   double box2dMovers(const Layout& layout, U32 steps)
   {
      b2World world(b2Vec2(0.0f, 0.0f));
      b2PolygonShape shape;
      // SetAsBox takes half extents, so half of BoxSide gives the same 1 x 1 box as the engine's
      // setSize().
      shape.SetAsBox(BoxSide * 0.5f, BoxSide * 0.5f);
      for (size_t i = 0; i < layout.positions.size(); i++)
      {
         b2BodyDef def;
         def.type = b2_dynamicBody;
         def.position.Set(layout.positions[i].x, layout.positions[i].y);
         def.linearVelocity.Set(layout.velocities[i].x, layout.velocities[i].y);
         b2Body* body = world.CreateBody(&def);
         body->CreateFixture(&shape, 1.0f);
      }
      auto t0 = std::chrono::steady_clock::now();
      // One Step call moves every body, with 8 velocity and 3 position iterations, where
      // engineMovers() goes mover by mover.
      for (U32 s = 0; s < steps; s++)
         world.Step(TickSeconds, 8, 3);
      return secondsSince(t0) / steps;
   }

   struct CountHits : b2QueryCallback
   {
      U32 hits = 0;
      // Returning true lets the query go on; false would stop it at the first fixture.
      bool ReportFixture(b2Fixture*) override { hits++; return true; }
   };
   struct AllRayHits : b2RayCastCallback
   {
      U32 hits = 0;
      // Returning 1 leaves the ray at full length, so fixtures further along are reported too.
      // Returning the hit's fraction would clip the ray there and time a nearest-hit search
      // instead.
      float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override { hits++; return 1.0f; }
   };

   QueryTimes box2dQueries(const Layout& layout, const std::vector<Point2F>& probes)
   {
      b2World world(b2Vec2(0.0f, 0.0f));
      b2PolygonShape shape;
      shape.SetAsBox(BoxSide * 0.5f, BoxSide * 0.5f);
      for (const Point2F& p : layout.positions)
      {
         b2BodyDef def;
         // A b2BodyDef is static unless its type is set, which matches the unmoving boxes of
         // fillField().
         def.position.Set(p.x, p.y);
         world.CreateBody(&def)->CreateFixture(&shape, 0.0f);
      }
      world.Step(TickSeconds, 8, 3);   // builds the broad phase
      QueryTimes t{ 0, 0, 0 };
      CountHits counter;
      t.rect = bestPerProbe(probes, [&](const Point2F& p) {
         b2AABB box;
         box.lowerBound.Set(p.x, p.y);
         box.upperBound.Set(p.x + 50.0f, p.y + 50.0f);
         world.QueryAABB(&counter, box);
      });
      AllRayHits rays;
      t.line = bestPerProbe(probes, [&](const Point2F& p) {
         world.RayCast(&rays, b2Vec2(p.x, p.y), b2Vec2(p.x + 40.0f, p.y + 30.0f));
      });
      return t;
   }
#endif
}

static void runMovers()
{
   std::printf("Sparse movers (1x1 boxes, one per %gx%g, %g s ticks): microseconds per step\n", Spacing, Spacing,
               TickSeconds);
   std::printf("%8s %12s %12s %8s\n", "N", "engine", "Box2D", "ratio");
   for (U32 n : { 100u, 1000u, 5000u, 10000u })
   {
      // At a speed of at most 5 on each axis, a mover covers up to 5 * 0.032 = 0.16 units a tick,
      // about a sixth of its side. The seed depends on n, so each size has its own repeatable
      // layout.
      Layout layout = makeLayout(n, 1234 + n, 5.0f);
      // Larger scenes take fewer steps to keep the run short; the results are per step, so the
      // rows still compare.
      U32 steps = n <= 1000 ? 300 : 100;
      double ours = engineMovers(layout, steps) * 1e6;
#ifdef OMBRASTEL_HAVE_BOX2D
      double peer = box2dMovers(layout, steps) * 1e6;
      std::printf("%8u %12.1f %12.1f %8.2f\n", n, ours, peer, ours / peer);
#else
      std::printf("%8u %12.1f %12s %8s\n", n, ours, "-", "-");
#endif
   }
}

static void runQueries(const std::vector<U32>& sizes)
{
   std::printf("\nQueries on static boxes (50x50 rectangles, 50-unit lines): nanoseconds per query\n");
   std::printf("%8s %6s %10s %10s %7s %10s %10s %7s\n", "N", "hits", "rect", "B2 rect", "ratio", "line", "B2 line",
               "ratio");
   for (U32 n : sizes)
   {
      Layout layout = makeLayout(n, 99 + n, 0.0f);
      // Must follow the same formula as makeLayout(), so that the probes fall where the boxes are.
      F32 side = std::sqrt(F32(n)) * Spacing;
      std::mt19937 rng(7);
      // A probe is the low corner of its rectangle and the start of its line, so 50 is taken off
      // to keep both inside the world. For n = 1000 the side is about 316, and probes start below
      // about 266.
      std::uniform_real_distribution<F32> where(0.0f, side - 50.0f);
      std::vector<Point2F> probes;
      for (int i = 0; i < 20000; i++)
         probes.emplace_back(where(rng), where(rng));
      QueryTimes ours = engineQueries(layout, probes);
      // With one box per 100 square units, a 50 x 50 rectangle should find about 25, whatever n
      // is; a figure far from that points to a changed layout or query.
      const double hits = double(ours.hits) / double(probes.size());
#ifdef OMBRASTEL_HAVE_BOX2D
      QueryTimes peer = box2dQueries(layout, probes);
      // The ratios are engine time over Box2D time, so below 1 the engine is the quicker.
      std::printf("%8u %6.1f %10.0f %10.0f %7.2f %10.0f %10.0f %7.2f\n", n, hits, ours.rect * 1e9, peer.rect * 1e9,
                  ours.rect / peer.rect, ours.line * 1e9, peer.line * 1e9, ours.line / peer.line);
#else
      std::printf("%8u %6.1f %10.0f %10s %7s %10.0f %10s %7s\n", n, hits, ours.rect * 1e9, "-", "-", ours.line * 1e9,
                  "-", "-");
#endif
   }
}

/// With the argument "queries" only the query table runs (for profiling),
/// for the box counts that follow it, if any.
int main(int argc, char** argv)
{
   const bool queriesOnly = argc > 1 && std::string(argv[1]) == "queries";
   std::vector<U32> sizes;
   // Sizes are read only after "queries": "queries 1000 5000" runs those two. Without that word
   // further arguments are ignored, and the default sizes below apply.
   for (int i = 2; queriesOnly && i < argc; i++)
      sizes.push_back(U32(std::strtoul(argv[i], nullptr, 10)));
   if (sizes.empty())
      sizes = { 1000u, 10000u, 50000u };
   if (!queriesOnly)
      runMovers();
   runQueries(sizes);
   return 0;
}
