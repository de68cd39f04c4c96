// pathFindingTest.cpp -- the path finders give the path of the plain list search: a sorted open list walked
// from its head (equal f in insertion order) and a closed list searched node by node.
#include "ext/wzList.h"
#include "ext/wzMatrix2D.h"
#include "ext/wzPathFinders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Ferrowyn;

namespace
{
   struct Step
   {
      S32 place;
      F32 cost;
      F32 estimate;
   };
   using Successors = std::function<std::vector<Step>(S32 place)>;

   /// The search as the list algorithm states it, node by node.
   std::vector<S32> listSearch(const Successors& successors, S32 start, S32 goal)
   {
      struct Node
      {
         Node* parent;
         S32 place;
         F32 g;
         F32 f;
      };
      std::vector<std::unique_ptr<Node>> made;
      std::list<Node*> open;
      std::list<Node*> closed;
      auto findSame = [&closed](S32 place) -> Node* {
         for (Node* node : closed)
            if (node->place == place)
               return node;
         return nullptr;
      };
      made.emplace_back(new Node{nullptr, start, 0.0f, 0.0f});
      open.push_back(made.back().get());
      while (!open.empty())
      {
         Node* cur = open.front();
         open.pop_front();
         if (cur->place == goal)
         {
            std::vector<S32> path;
            for (Node* node = cur; node; node = node->parent)
               path.insert(path.begin(), node->place);
            return path;
         }
         if (findSame(cur->place))
            continue;
         closed.push_back(cur);
         for (const Step& step : successors(cur->place))
         {
            const F32 g = cur->g + step.cost;
            if (Node* same = findSame(step.place))
            {
               if (g < same->g)
               {
                  same->parent = cur;
                  same->g = g;
               }
               continue;
            }
            made.emplace_back(new Node{cur, step.place, g, g + step.estimate});
            Node* node = made.back().get();
            auto after = open.begin();
            while (after != open.end() && !((*after)->f > node->f))
               ++after;
            open.insert(after, node);
         }
      }
      return {};
   }

   std::vector<std::string> texts(const std::vector<S32>& places, const std::function<std::string(S32)>& describe)
   {
      std::vector<std::string> out;
      for (S32 place : places)
         out.push_back(describe(place));
      return out;
   }

   void fillMap(wzMapNodeBased& map, const std::vector<std::string>& values, S32 count)
   {
      wzList list;
      for (const std::string& value : values)
         list.addTailText(value.c_str());
      map.setNodes(list, count);
   }
}

// Random grids, a quarter of the cells blocked (the start may be one), and
// a few open ones where nearly every cell ties on f.
TEST(wzMatrixBased, PathIsTheListSearchs)
{
   std::mt19937 random(81);
   for (S32 round = 0; round < 400; ++round)
   {
      const bool open = round % 10 == 0;
      const S32 rows = 1 + S32(random() % (open ? 24 : 9));
      const S32 cols = 1 + S32(random() % (open ? 24 : 9));
      std::unique_ptr<wzMatrixBased> grid(wzMatrixBased::create(rows, cols));
      for (S32 r = 0; r < rows; ++r)
         for (S32 c = 0; c < cols; ++c)
            grid->setActive(r, c, open || random() % 4 != 0);
      const S32 startRow = S32(random() % U32(rows)), startCol = S32(random() % U32(cols));
      const S32 goalRow = S32(random() % U32(rows)), goalCol = S32(random() % U32(cols));

      const Successors successors = [&](S32 place) {
         const S32 row = place / cols, col = place % cols;
         std::vector<Step> steps;
         for (auto [dr, dc] : {std::pair{-1, 0}, {0, -1}, {0, 1}, {1, 0}})
            if (grid->isWalkable(row + dr, col + dc))
               steps.push_back({(row + dr) * cols + col + dc, 1.0f,
                                F32(std::abs(col + dc - goalCol) + std::abs(row + dr - goalRow))});
         return steps;
      };
      const auto expected = texts(listSearch(successors, startRow * cols + startCol, goalRow * cols + goalCol),
                                  [&](S32 place) { return std::to_string(place % cols) + " " + std::to_string(place / cols); });
      ASSERT_EQ(grid->findPath(startRow, startCol, goalRow, goalCol), expected)
         << rows << " x " << cols << " from " << startRow << "," << startCol << " to " << goalRow << "," << goalCol;
   }
}

// Random maps: estimates far above the link costs (so closed nodes get a
// cheaper parent later), zero costs, equal costs, links to themselves and
// twice to one node, inactive nodes.
TEST(wzMapNodeBased, PathIsTheListSearchs)
{
   std::mt19937 random(103);
   for (S32 round = 0; round < 2000; ++round)
   {
      const S32 count = 1 + S32(random() % 12);
      struct Record
      {
         F32 x, y;
         bool active;
         std::vector<std::pair<S32, F32>> links;
      };
      std::vector<Record> records(static_cast<size_t>(count));
      std::vector<std::string> values;
      for (Record& record : records)
      {
         record = {F32(random() % 9) * 0.5f, F32(random() % 5), random() % 5 != 0, {}};
         const S32 links = S32(random() % 4);
         for (S32 k = 0; k < links; ++k)
            record.links.push_back({S32(random() % U32(count)), F32(random() % 4) * 0.25f});
         values.insert(values.end(), {std::to_string(record.x), std::to_string(record.y),
                                      record.active ? "1" : "0", std::to_string(links)});
         for (const auto& [target, cost] : record.links)
            values.insert(values.end(), {std::to_string(target), std::to_string(cost)});
      }
      wzMapNodeBased map;
      fillMap(map, values, count);
      const S32 start = S32(random() % U32(count)), goal = S32(random() % U32(count));

      const Successors successors = [&](S32 place) {
         std::vector<Step> steps;
         for (const auto& [target, cost] : records[size_t(place)].links)
            if (records[size_t(target)].active)
               steps.push_back({target, cost,
                                std::fabs(records[size_t(target)].x - records[size_t(goal)].x) +
                                   std::fabs(records[size_t(target)].y - records[size_t(goal)].y)});
         return steps;
      };
      const auto expected = texts(listSearch(successors, start, goal), [](S32 place) { return std::to_string(place); });
      ASSERT_EQ(map.findPath(start, goal), expected) << "round " << round;
   }
}

// A closed node reached again more cheaply takes the new parent, and the
// path found through it follows that parent: 0 -> 1 -> 3 closes 3 at g 6
// before 2 (far from the goal, so taken late) reaches 3 at g 0.
TEST(wzMapNodeBased, ClosedNodeTakesACheaperParent)
{
   wzMapNodeBased map;
   fillMap(map,
           {"0", "0", "1", "2", "1", "1", "2", "0", // 0
            "0", "0", "1", "1", "3", "5",           // 1
            "10", "0", "1", "1", "3", "0",          // 2
            "0", "0", "1", "1", "4", "10",          // 3
            "0", "0", "1", "0"},                    // 4, the goal
           5);
   EXPECT_EQ(map.findPath(0, 4), (std::vector<std::string>{"0", "2", "3", "4"}));
}
