// wzMatrix2D.h -- wzMatrix2D: a rows x cols table of texts.
#pragma once

#include "console/objects/simObject.h"
#include "console/objects/simObjectPtr.h"
#include "ext/wzTextCells.h"

namespace Ferrowyn
{
   /// Cells are row-major: (row, col) is cell col + row*cols.  Every access
   /// outside 0..rows-1, 0..cols-1 is refused with a warning.
   class wzMatrix2D : public SimObject
   {
      typedef SimObject Parent;

   public:
      DECLARE_CONOBJECT(wzMatrix2D);

      wzMatrix2D(S32 rows = 0, S32 cols = 0) : mCells(rows * cols), mRows(rows), mCols(cols) {}

      /// Refuses negative sizes and more than wzMaxCells cells with a warning: null.
      static wzMatrix2D* create(S32 rows, S32 cols, const char* caller = "wzMatrix2DCreate");

      void setElem(S32 row, S32 col, const char* text);
      /// "" for an empty cell or a bad position.
      const char* getElem(S32 row, S32 col) const;
      void removeElem(S32 row, S32 col);
      /// True for an empty cell (and a bad position).
      bool isEmpty(S32 row, S32 col) const;
      S32 getRows() const { return mRows; }
      S32 getCols() const { return mCols; }
      bool contains(S32 row, S32 col) const { return row >= 0 && row < mRows && col >= 0 && col < mCols; }

      /// The cell as a cursor word (null when empty); the position must be inside.
      wzWord word(S32 row, S32 col) const { return mCells.word(col + row * mCols); }

   private:
      bool checkCell(S32 row, S32 col, const char* method) const;

      wzTextCells mCells;
      S32 mRows;
      S32 mCols;
   };

   /// Visits every cell row by row, empty ones too (as null); cannot remove.
   class wzMatrix2DIterator : public wzIteratorInterface
   {
   public:
      explicit wzMatrix2DIterator(wzMatrix2D* matrix) : mMatrix(matrix) {}
      bool hasNext() override;
      wzWord next() override;
      void remove() override {}

   private:
      SimObjectPtr<wzMatrix2D> mMatrix;
      S32 mRow = 0;
      S32 mCol = 0;
   };
}
