// wzMatrix2D.cpp -- wzMatrix2D and its cursor.
#include "ext/wzMatrix2D.h"

#include "console/console.h"

namespace Ferrowyn
{
   // Bounds-checked access to a table of texts, plus a cursor that walks it. create refuses a bad
   // size before any cell is allocated. The cell methods go through checkCell, which warns, and
   // only then turn row and column into an index, since the cells below do no checking.
   IMPLEMENT_CONOBJECT(wzMatrix2D);

   wzMatrix2D* wzMatrix2D::create(S32 rows, S32 cols, const char* caller)
   {
      // Dividing the limit keeps the test itself from overflowing: for 4096 columns, 16777216 /
      // 4096 = 4096, so 4097 rows are refused. Zero columns skip the division.
      if (rows < 0 || cols < 0 || (cols > 0 && rows > wzMaxCells / cols))
      {
         Con::warnf("%s - bad size %d x %d (at most %d cells).", caller, rows, cols, wzMaxCells);
         return nullptr;
      }
      return new wzMatrix2D(rows, cols);
   }

   bool wzMatrix2D::checkCell(S32 row, S32 col, const char* method) const
   {
      if (contains(row, col))
         return true;
      Con::warnf("wzMatrix2D::%s - cell (%d, %d) outside the %d x %d table.", method, row, col, mRows, mCols);
      return false;
   }

   void wzMatrix2D::setElem(S32 row, S32 col, const char* text)
   {
      if (checkCell(row, col, "setElem"))
         mCells.set(col + row * mCols, text);
   }

   const char* wzMatrix2D::getElem(S32 row, S32 col) const
   {
      return checkCell(row, col, "getElem") ? mCells.get(col + row * mCols) : "";
   }

   void wzMatrix2D::removeElem(S32 row, S32 col)
   {
      if (checkCell(row, col, "removeElem"))
         mCells.remove(col + row * mCols);
   }

   bool wzMatrix2D::isEmpty(S32 row, S32 col) const
   {
      return !checkCell(row, col, "isEmpty") || mCells.isEmpty(col + row * mCols);
   }

   bool wzMatrix2DIterator::hasNext()
   {
      return mMatrix && mMatrix->contains(mRow, mCol);
   }

   wzWord wzMatrix2DIterator::next()
   {
      if (!hasNext())
         return 0;
      const wzWord word = mMatrix->word(mRow, mCol);
      // In a 2 x 3 table (1, 2) is followed by (2, 0), which contains refuses, so the walk ends.
      if (++mCol >= mMatrix->getCols())
      {
         mCol = 0;
         ++mRow;
      }
      return word;
   }
}
