// wzPathFinders.h -- shortest paths on a grid of walkable cells (wzMatrixBased) and on a map of linked points (wzMapNodeBased).
#pragma once

#include "console/objects/simObject.h"
#include "ext/wzAStar.h"

#include <string>
#include <vector>

namespace Ferrowyn
{
   class wzList;
   class wzMatrix2D;

   /// A grid whose cells are walkable or blocked (all blocked at first).
   /// Cells outside the grid are refused with a warning.
   class wzMatrixBased : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzMatrixBased);

      wzMatrixBased() = default;
      ~wzMatrixBased() override;

      /// Null with a warning for a bad size.
      static wzMatrixBased* create(S32 rows, S32 cols);
      /// Takes grid (its cells empty for blocked, holding text for walkable);
      /// the old grid is deleted.
      void setGrid(wzMatrix2D* grid);

      void setActive(S32 row, S32 col, bool walkable);
      bool isActive(S32 row, S32 col) const;
      /// Inside the grid and walkable, without warnings.
      bool isWalkable(S32 row, S32 col) const;
      /// The cells from start to goal as "col row" texts, start first; empty
      /// when no path exists or a cell lies outside the grid.
      std::vector<std::string> findPath(S32 startRow, S32 startCol, S32 goalRow, S32 goalCol) const;

   private:
      bool checkCell(S32 row, S32 col, const char* method) const;

      wzMatrix2D* mGrid = nullptr;
   };

   /// Points joined by one-way links with costs.  Link costs below zero (or
   /// not numbers) count as 0 and positions that are not numbers as 0, each
   /// with a warning, so every search ends.
   class wzMapNodeBased : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzMapNodeBased);

      struct Link
      {
         S32 target;
         F32 cost;
      };
      struct Record
      {
         F32 x = 0.0f;
         F32 y = 0.0f;
         bool active = false;
         std::vector<Link> links;
      };

      /// Replaces the table with count records read from the list's texts:
      /// x, y, active, k, then k pairs of target and cost per record.  Link
      /// targets outside the table, a list that ends inside a record and
      /// texts beyond count records are reported and dropped.
      void setNodes(const wzList& list, S32 count);
      void setActive(S32 index, bool active);
      bool isActive(S32 index) const;
      S32 getNodeCount() const { return S32(mRecords.size()); }
      const Record& record(S32 index) const { return mRecords[size_t(index)]; }
      /// The node indexes from start to goal as texts; empty when no path
      /// exists or an index lies outside the table.
      std::vector<std::string> findPath(S32 start, S32 goal) const;

   private:
      bool checkIndex(S32 index, const char* method) const;

      std::vector<Record> mRecords;
   };
}
