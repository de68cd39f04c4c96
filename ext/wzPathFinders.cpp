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
   // Finds paths on two kinds of map with one A* search. A small adapter per kind, wzMatrixNode or
   // wzBasedNode, numbers the places and reports each place's successors with step cost and
   // estimated distance to the goal. Both findPath methods check their positions first, build the
   // adapter, and let findTexts run the search and turn the resulting places into texts. The
   // adapters only borrow the map, and they index it unchecked, so those checks have to come
   // before them.
   IMPLEMENT_CONOBJECT(wzMatrixBased);
   IMPLEMENT_CONOBJECT(wzMapNodeBased);

   namespace
   {
      /// The cells of a grid as places, numbered col + row * cols; a cell's
      /// successors are its walkable neighbours up, left, right and down,
      /// step cost 1, estimate the row and column distance to the goal.
      class wzMatrixNode
      {
      public:
         wzMatrixNode(const wzMatrix2D& grid, S32 goalRow, S32 goalCol)
            : mGrid(grid), mRows(grid.getRows()), mCols(grid.getCols()), mGoalRow(goalRow), mGoalCol(goalCol)
         {
         }

         S32 placeCount() const { return mRows * mCols; }
         S32 place(S32 row, S32 col) const { return col + row * mCols; }
         template <class Visit>
         void forEachSuccessor(S32 place, Visit&& visit) const
         {
            // Undoes place: with 5 columns, place 13 is row 2, column 3. The division needs at
            // least one column, which holds because findPath has already found the start inside
            // the grid.
            const S32 row = place / mCols;
            const S32 col = place - row * mCols;
            // The test is on the cell stepped into, not on the one being left. Steps go in four
            // directions at cost 1, so the row plus column distance never exceeds the true cost:
            // from (2, 3) to (0, 0) it is 5.
            auto step = [&](S32 r, S32 c) {
               if (mGrid.word(r, c) != 0)
                  visit(c + r * mCols, 1.0f, F32(std::abs(c - mGoalCol) + std::abs(r - mGoalRow)));
            };
            if (row > 0)
               step(row - 1, col);
            if (col > 0)
               step(row, col - 1);
            if (col + 1 < mCols)
               step(row, col + 1);
            if (row + 1 < mRows)
               step(row + 1, col);
         }
         /// "col row".
         std::string describe(S32 place) const
         {
            // Column comes first, the reverse of the argument order elsewhere: place 13 with 5
            // columns gives "3 2". Two 32-bit numbers, a space and the terminator need at most 24
            // bytes.
            char text[32];
            std::snprintf(text, sizeof(text), "%d %d", place % mCols, place / mCols);
            return text;
         }

      private:
         const wzMatrix2D& mGrid;
         S32 mRows;
         S32 mCols;
         S32 mGoalRow;
         S32 mGoalCol;
      };

      /// The points of a map as places, numbered by index; a point's
      /// successors lie along its links to active points, in the stored
      /// order, estimate the x and y distance to the goal.
      class wzBasedNode
      {
      public:
         // Keeps a reference to the goal's record, so goal must be a valid index and the table
         // must not be refilled while this object lives.
         wzBasedNode(const wzMapNodeBased& map, S32 goal) : mMap(map), mGoal(map.record(goal)) {}

         S32 placeCount() const { return mMap.getNodeCount(); }
         template <class Visit>
         void forEachSuccessor(S32 place, Visit&& visit) const
         {
            for (const wzMapNodeBased::Link& link : mMap.record(place).links)
            {
               // setNodes drops links that leave the table, so the target needs no range check
               // here. Activity is read at search time, so setActive affects the next search
               // without touching the links.
               const wzMapNodeBased::Record& target = mMap.record(link.target);
               if (target.active)
                  visit(link.target, link.cost, std::fabs(target.x - mGoal.x) + std::fabs(target.y - mGoal.y));
            }
         }
         std::string describe(S32 place) const { return std::to_string(place); }

      private:
         const wzMapNodeBased& mMap;
         const wzMapNodeBased::Record& mGoal;
      };

      /// The texts of the path from start to goal, empty when there is none.
      template <class Kind>
      std::vector<std::string> findTexts(const Kind& kind, S32 start, S32 goal)
      {
         wzAStar search;
         std::vector<std::string> texts;
         for (S32 place : search.search(kind, start, goal))
            texts.push_back(kind.describe(place));
         return texts;
      }
   }

   // ---- wzMatrixBased ----------------------------------------------------------------

   wzMatrixBased::~wzMatrixBased()
   {
      delete mGrid;
   }

   wzMatrixBased* wzMatrixBased::create(S32 rows, S32 cols)
   {
      // The grid is made first, so a refused size leaves nothing to clean up. The name passed
      // along makes the warning mention the function the script called.
      wzMatrix2D* grid = wzMatrix2D::create(rows, cols, "wzMatrixBasedCreate");
      if (!grid)
         return nullptr;
      wzMatrixBased* object = new wzMatrixBased;
      object->setGrid(grid);
      return object;
   }

   void wzMatrixBased::setGrid(wzMatrix2D* grid)
   {
      // The object owns its grid. The old one is deleted before the new one is stored, so grid
      // must not be the one already held.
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
      // Only the presence of a text matters, not its content: a cell holding "0" would be walkable
      // too. Blocking therefore has to remove the text instead of storing another one.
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
      // Evaluation stops at the first bad cell, so a call with two bad positions warns once.
      if (!checkCell(startRow, startCol, "getPath") || !checkCell(goalRow, goalCol, "getPath"))
         return {};
      const wzMatrixNode cells(*mGrid, goalRow, goalCol);
      return findTexts(cells, cells.place(startRow, startCol), cells.place(goalRow, goalCol));
   }

   // ---- wzMapNodeBased ---------------------------------------------------------------

   namespace
   {
      /// A finite, or 0 with a warning.
      F32 finiteOr0(F32 value, const char* what, S32 record)
      {
         // Catches the infinities as well as NaN. A NaN position would make every estimate
         // computed from it NaN, and comparisons with NaN are false, so the search could not order
         // its places.
         if (std::isfinite(value))
            return value;
         Con::warnf("wzMapNodeBased::setNodes - record %d: %s is not a number; 0 is used.", record, what);
         return 0.0f;
      }
   }

   void wzMapNodeBased::setNodes(const wzList& list, S32 count)
   {
      // Clearing before the count is tested means a bad count leaves an empty map, not the
      // previous one.
      mRecords.clear();
      const S32 maxRecords = 1 << 20;
      if (count < 0 || count > maxRecords)
      {
         Con::warnf("wzMapNodeBased::setNodes - bad node count %d (0 to %d).", count, maxRecords);
         return;
      }
      // All records exist before the first is read, so a link may point forward to a later record.
      // Records the list does not reach keep their defaults: inactive, at (0, 0), without links.
      mRecords.resize(size_t(count));
      const wzListNode* cursor = list.getHeadNode();
      // Returns the current text and moves on. The cursor must not be null, so callers test it
      // first.
      auto take = [&cursor]() -> const char* {
         const char* text = wzList::textOf(cursor->value);
         cursor = cursor->next;
         return text;
      };
      S32 filled = 0;
      // With count 2, the texts 0 0 1 1 1 2.5 3 4 1 0 give record 0 at (0, 0), active, with one
      // link to node 1 at cost 2.5, and record 1 at (3, 4), active, without links.
      for (; cursor && filled < count; ++filled)
      {
         Record& record = mRecords[size_t(filled)];
         const char* fields[4] = {"", "", "", ""};
         S32 got = 0;
         while (got < 4 && cursor)
            fields[got++] = take();
         // A record with fewer than four fields keeps its defaults, since nothing is stored before
         // this test.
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
            // A link takes two texts, so a lone target at the end also counts as a cut-off list.
            // Links already read stay. The null cursor ends the outer loop too and silences the
            // warning about surplus texts.
            if (!cursor || !cursor->next)
            {
               Con::warnf("wzMapNodeBased::setNodes - the list ends inside record %d.", filled);
               cursor = nullptr;
               break;
            }
            const S32 target = Platform::atoi(take());
            F32 cost = F32(std::atof(take()));
            // Both texts of the pair have been taken by now, so skipping the link leaves the
            // cursor at the start of the next one.
            if (target < 0 || target >= count)
            {
               Con::warnf("wzMapNodeBased::setNodes - record %d links to node %d, which does not exist.", filled, target);
               continue;
            }
            // Written as a negation so that NaN, for which every comparison is false, is caught
            // along with negative costs.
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
      // Both indexes must pass before the adapter is built, because its constructor fetches the
      // goal's record unchecked.
      if (!checkIndex(start, "getPath") || !checkIndex(goal, "getPath"))
         return {};
      return findTexts(wzBasedNode(*this, goal), start, goal);
   }
}
