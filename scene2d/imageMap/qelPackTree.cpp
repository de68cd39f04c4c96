// qelPackTree.cpp -- rectangle placement by binary splitting.
#include "scene2d/imageMap/qelPackTree.h"

// Fills a page by cutting free rectangles in two until a leaf has exactly the size asked for.
// reset must come first, as inserting starts from the root at position 0. Each insert then marks
// one leaf used or changes nothing, and allocNode supplies the children from a pool that only
// grows until it is emptied.
void qelPackTree::clear()
{
   mNodes.clear();
   mNextFree = 0;
}

void qelPackTree::reset(S32 x, S32 y, S32 width, S32 height)
{
   mNodes.clear();
   qelPackNode root;
   root.x = x;
   root.y = y;
   root.width = width;
   root.height = height;
   mNodes.pushBack(root);
   mNextFree = 1;
}

S32 qelPackTree::allocNode()
{
   // Grows in twos because insert takes nodes in pairs.
   if (U32(mNextFree) >= mNodes.size())
      for (S32 i = 0; i < 2; ++i)
      {
         qelPackNode fresh;
         fresh.index = S32(mNodes.size());
         mNodes.pushBack(fresh);
      }
   mNodes[U32(mNextFree)].index = mNextFree;
   return mNextFree++;
}

S32 qelPackTree::insert(S32 n, S32 w, S32 h)
{
   for (;;)
   {
      if (mNodes[U32(n)].first != -1)
      {
         const S32 placed = insert(mNodes[U32(n)].first, w, h);
         if (placed != -1)
            return placed;
         n = mNodes[U32(n)].second;
         continue;
      }
      qelPackNode& leaf = mNodes[U32(n)];
      if (leaf.used || leaf.width < w || leaf.height < h)
         return -1;
      if (leaf.width == w && leaf.height == h)
      {
         leaf.used = true;
         return n;
      }
      const S32 a = allocNode();
      const S32 b = allocNode();
      // The pool may have grown: address the nodes afresh.
      qelPackNode& parent = mNodes[U32(n)];
      qelPackNode& first = mNodes[U32(a)];
      qelPackNode& second = mNodes[U32(b)];
      const S32 dw = parent.width - w;
      const S32 dh = parent.height - h;
      // Cutting 30 x 30 from a 256 x 64 leaf leaves 226 and 34: a 30 x 64 column is split off, the
      // next pass cuts it to an exact 30 x 30, and 226 x 64 stays free.
      if (dw > dh)
      {
         first.x = parent.x, first.y = parent.y, first.width = w, first.height = parent.height;
         second.x = parent.x + w, second.y = parent.y, second.width = dw, second.height = parent.height;
      }
      else
      {
         first.x = parent.x, first.y = parent.y, first.width = parent.width, first.height = h;
         second.x = parent.x, second.y = parent.y + h, second.width = parent.width, second.height = dh;
      }
      parent.first = a;
      parent.second = b;
      n = a;
   }
}
