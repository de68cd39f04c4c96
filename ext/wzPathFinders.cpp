// wzPathFinders.cpp -- the grid and node-map path finders and their search nodes.
#include "ext/wzPathFinders.h"

#include "console/console.h"
#include "ext/wzList.h"
#include "ext/wzMatrix2D.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Ferrowyn
{
   IMPLEMENT_CONOBJECT(wzMatrixBased);
   IMPLEMENT_CONOBJECT(wzMapNodeBased);

   namespace
   {
      /// A grid cell; neighbours up, left, right, down, step cost 1.
      class wzMatrixNode : public wzGenericNode
      {
      public:
         wzMatrixNode(wzGenericNode* parent, F32 stepCost, S32 row, S32 col, const wzMatrixBased& owner)
            : wzGenericNode(parent, stepCost), row(row), col(col), owner(owner)
         {
         }

         void estimateTo(const wzGenericNode& goal) override
         {
            if (const wzMatrixNode* other = dynamic_cast<const wzMatrixNode*>(&goal))
            {
               if (!parent)
               {
                  g = h = f = 0.0f;
                  return;
               }
               h = F32(std::abs(col - other->col) + std::abs(row - other->row));
               f = g + h;
            }
         }
         bool isSameAs(const wzGenericNode& other) const override
         {
            const wzMatrixNode* node = dynamic_cast<const wzMatrixNode*>(&other);
            return node && node->row == row && node->col == col;
         }
         void getSuccessors(std::vector<wzGenericNode*>& successors) override
         {
            static const S32 steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
            for (const auto& step : steps)
               if (owner.isWalkable(row + step[0], col + step[1]))
                  successors.push_back(new wzMatrixNode(this, 1.0f, row + step[0], col + step[1], owner));
         }
         S64 placeKey() const override { return (S64(row) << 32) | U32(col); }
         std::string describe() const override
         {
            char text[32];
            std::snprintf(text, sizeof(text), "%d %d", col, row);
            return text;
         }

         S32 row;
         S32 col;
         const wzMatrixBased& owner;
      };

      /// A node of the map; successors along the links to active nodes.
      class wzBasedNode : public wzGenericNode
      {
      public:
         wzBasedNode(wzGenericNode* parent, F32 stepCost, S32 index, const wzMapNodeBased& owner)
            : wzGenericNode(parent, stepCost), index(index), owner(owner)
         {
         }

         void estimateTo(const wzGenericNode& goal) override
         {
            if (const wzBasedNode* other = dynamic_cast<const wzBasedNode*>(&goal))
            {
               if (!parent)
               {
                  g = h = f = 0.0f;
                  return;
               }
               const wzMapNodeBased::Record& a = owner.record(index);
               const wzMapNodeBased::Record& b = owner.record(other->index);
               h = std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
               f = g + h;
            }
         }
         bool isSameAs(const wzGenericNode& other) const override
         {
            const wzBasedNode* node = dynamic_cast<const wzBasedNode*>(&other);
            return node && node->index == index;
         }
         void getSuccessors(std::vector<wzGenericNode*>& successors) override
         {
            for (const wzMapNodeBased::Link& link : owner.record(index).links)
               if (owner.record(link.target).active)
                  successors.push_back(new wzBasedNode(this, link.cost, link.target, owner));
         }
         S64 placeKey() const override { return index; }
         std::string describe() const override { return std::to_string(index); }

         S32 index;
         const wzMapNodeBased& owner;
      };

      std::vector<std::string> runSearch(wzGenericNode* start, wzGenericNode* goal)
      {
         wzAStar search;
         return search.pathTo(search.search(start, goal));
      }
   }

   // ---- wzMatrixBased ----------------------------------------------------------------

   wzMatrixBased::~wzMatrixBased()
   {
      delete mGrid;
   }

   wzMatrixBased* wzMatrixBased::create(S32 rows, S32 cols)
   {
      wzMatrix2D* grid = wzMatrix2D::create(rows, cols, "wzMatrixBasedCreate");
      if (!grid)
         return nullptr;
      wzMatrixBased* object = new wzMatrixBased;
      object->setGrid(grid);
      return object;
   }

   void wzMatrixBased::setGrid(wzMatrix2D* grid)
   {
      delete mGrid;
      mGrid = grid;
   }

   bool wzMatrixBased::checkCell(S32 row, S32 col, const char* method) const
   {
      if (mGrid && mGrid->contains(row, col))
         return true;
      Con::warnf("wzMatrixBased::%s - cell (%d, %d) is outside the %d x %d grid.", method, row, col,
                 mGrid ? mGrid->getRows() : 0, mGrid ? mGrid->getCols() : 0);
      return false;
   }

   bool wzMatrixBased::isWalkable(S32 row, S32 col) const
   {
      return mGrid && mGrid->contains(row, col) && mGrid->word(row, col) != 0;
   }

   void wzMatrixBased::setActive(S32 row, S32 col, bool walkable)
   {
      if (!checkCell(row, col, "setActive"))
         return;
      if (walkable)
         mGrid->setElem(row, col, "1");
      else
         mGrid->removeElem(row, col);
   }

   bool wzMatrixBased::isActive(S32 row, S32 col) const
   {
      return checkCell(row, col, "isActive") && isWalkable(row, col);
   }

   std::vector<std::string> wzMatrixBased::findPath(S32 startRow, S32 startCol, S32 goalRow, S32 goalCol) const
   {
      if (!checkCell(startRow, startCol, "getPath") || !checkCell(goalRow, goalCol, "getPath"))
         return {};
      return runSearch(new wzMatrixNode(nullptr, 0.0f, startRow, startCol, *this),
                       new wzMatrixNode(nullptr, 0.0f, goalRow, goalCol, *this));
   }

   // ---- wzMapNodeBased ---------------------------------------------------------------

   namespace
   {
      /// A finite, or 0 with a warning.
      F32 finiteOr0(F32 value, const char* what, S32 record)
      {
         if (std::isfinite(value))
            return value;
         Con::warnf("wzMapNodeBased::setNodes - record %d: %s is not a number; 0 is used.", record, what);
         return 0.0f;
      }
   }

   void wzMapNodeBased::setNodes(const wzList& list, S32 count)
   {
      mRecords.clear();
      const S32 maxRecords = 1 << 20;
      if (count < 0 || count > maxRecords)
      {
         Con::warnf("wzMapNodeBased::setNodes - bad node count %d (0 to %d).", count, maxRecords);
         return;
      }
      mRecords.resize(size_t(count));
      const wzListNode* cursor = list.getHeadNode();
      auto take = [&cursor]() -> const char* {
         const char* text = wzList::textOf(cursor->value);
         cursor = cursor->next;
         return text;
      };
      S32 filled = 0;
      for (; cursor && filled < count; ++filled)
      {
         Record& record = mRecords[size_t(filled)];
         const char* fields[4] = {"", "", "", ""};
         S32 got = 0;
         while (got < 4 && cursor)
            fields[got++] = take();
         if (got < 4)
         {
            Con::warnf("wzMapNodeBased::setNodes - the list ends inside record %d.", filled);
            break;
         }
         record.x = finiteOr0(F32(std::atof(fields[0])), "x", filled);
         record.y = finiteOr0(F32(std::atof(fields[1])), "y", filled);
         record.active = Platform::atoi(fields[2]) != 0;
         const S32 links = Platform::atoi(fields[3]);
         for (S32 k = 0; k < links; ++k)
         {
            if (!cursor || !cursor->next)
            {
               Con::warnf("wzMapNodeBased::setNodes - the list ends inside record %d.", filled);
               cursor = nullptr;
               break;
            }
            const S32 target = Platform::atoi(take());
            F32 cost = F32(std::atof(take()));
            if (target < 0 || target >= count)
            {
               Con::warnf("wzMapNodeBased::setNodes - record %d links to node %d, which does not exist.", filled, target);
               continue;
            }
            if (!(cost >= 0.0f))
            {
               Con::warnf("wzMapNodeBased::setNodes - record %d: link cost %g counts as 0.", filled, cost);
               cost = 0.0f;
            }
            record.links.push_back({target, cost});
         }
      }
      if (cursor && filled == count)
         Con::warnf("wzMapNodeBased::setNodes - the list holds more than %d records; the rest is ignored.", count);
   }

   bool wzMapNodeBased::checkIndex(S32 index, const char* method) const
   {
      if (index >= 0 && index < getNodeCount())
         return true;
      Con::warnf("wzMapNodeBased::%s - no node %d (the map has %d).", method, index, getNodeCount());
      return false;
   }

   void wzMapNodeBased::setActive(S32 index, bool active)
   {
      if (checkIndex(index, "setActive"))
         mRecords[size_t(index)].active = active;
   }

   bool wzMapNodeBased::isActive(S32 index) const
   {
      return checkIndex(index, "isActive") && mRecords[size_t(index)].active;
   }

   std::vector<std::string> wzMapNodeBased::findPath(S32 start, S32 goal) const
   {
      if (!checkIndex(start, "getPath") || !checkIndex(goal, "getPath"))
         return {};
      return runSearch(new wzBasedNode(nullptr, 0.0f, start, *this), new wzBasedNode(nullptr, 0.0f, goal, *this));
   }
}
